#include "shell/DataSources.h"

#include <filesystem>

#include "numerics/BinaryIO.h"
#include "shell/AccessImport.h"
#include "shell/DataRoot.h"

namespace coolsel {

std::string SqliteCopyPath(const std::string& accessPath) {
  return std::filesystem::path(accessPath).replace_extension(".sqlite").string();
}

namespace {

// A catalogue file opened where it is read. Below an installed shared root that is the shared copy
// until the first write, which first copies the file into the user's folder and goes on there, so
// the shared copy is never changed; elsewhere it is written in place.
class CatalogueFile final : public Database {
 public:
  explicit CatalogueFile(std::string path) : path_(std::move(path)), db_(OpenDatabase(path_)) {}
  std::string Describe() const override { return db_->Describe(); }
  std::vector<std::string> Tables() override { return db_->Tables(); }
  DbTable ReadTable(const std::string& name) override { return db_->ReadTable(name); }
  void WriteTables(const std::vector<DbTable>& tables) override {
    if (!settled_) {
      std::string target, bytes, error;
      if (!DataFileToWrite(path_, target, error)) throw DbError(error);
      if (target != path_) {
        if (ReadWholeFile(path_, bytes, error) != ReadStatus::Ok || !AtomicWriteFile(target, bytes, error))
          throw DbError(error.empty() ? "База данных \"" + path_ + "\" не копируется" : error);
        db_ = OpenDatabase(target);
        path_ = target;
      }
      settled_ = true;
    }
    db_->WriteTables(tables);
  }

 private:
  std::string path_;
  std::unique_ptr<Database> db_;
  bool settled_ = false;
};

}  // namespace

std::unique_ptr<Database> OpenCatalogueDatabase(const std::string& dataRoot, const std::string& accessName,
                                                const std::string& server) {
  if (!server.empty()) return OpenDatabase(server);
  const std::string access = (std::filesystem::path(dataRoot) / accessName).string();
  const std::string copy = SqliteCopyPath(access);
  // Below an installed shared root: the user's copy when there is one, and an import goes there.
  const std::string readCopy = DataFileToRead(copy);
  std::error_code ec;
  if (!std::filesystem::exists(readCopy, ec)) {
    const std::string readAccess = DataFileToRead(access);
    if (!std::filesystem::exists(readAccess, ec))
      throw DbError("Нет базы данных \"" + access + "\" (ни ее копии \"" + copy + "\")");
    std::string writeCopy, error;
    if (!DataFileToWrite(copy, writeCopy, error)) throw DbError(error);
    ImportAccess(readAccess, writeCopy);
    return OpenDatabase(writeCopy);
  }
  return std::make_unique<CatalogueFile>(readCopy);
}

Database& DataModule::Connection() {
  if (!db_) db_ = OpenCatalogueDatabase(root_, access_, server_);
  return *db_;
}

std::optional<std::vector<DbValue>> TDataModuleMachine1::FindUnit(const std::string& name) {
  const DbTable t = OpenTable();
  for (const auto& row : t.rows)
    if (row.size() > 1 && DbText(row[1]) == name) return row;
  return std::nullopt;
}

}  // namespace coolsel
