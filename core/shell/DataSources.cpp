#include "shell/DataSources.h"

#include <filesystem>

#include "shell/AccessImport.h"

namespace coolsel {

std::string SqliteCopyPath(const std::string& accessPath) {
  return std::filesystem::path(accessPath).replace_extension(".sqlite").string();
}

std::unique_ptr<Database> OpenCatalogueDatabase(const std::string& dataRoot, const std::string& accessName,
                                                const std::string& server) {
  if (!server.empty()) return OpenDatabase(server);
  const std::string access = (std::filesystem::path(dataRoot) / accessName).string();
  const std::string copy = SqliteCopyPath(access);
  std::error_code ec;
  if (!std::filesystem::exists(copy, ec)) {
    if (!std::filesystem::exists(access, ec))
      throw DbError("Нет базы данных \"" + access + "\" (ни ее копии \"" + copy + "\")");
    ImportAccess(access, copy);
  }
  return OpenDatabase(copy);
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
