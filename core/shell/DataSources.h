// Where the database-backed catalogues lie below the data root, and the two data modules that hold
// their connections: the air-cooler catalogue ("Coolers", table "kelvoracoolers") and the technical
// data of the machine units ("TD", one table per unit kind, "out" first).
//
// The makers deliver Access files. Where only the Access file exists, the first use imports it into
// an SQLite file beside it ("Coolers.accdb" -> "Coolers.sqlite") and every later use reads that
// copy; the Access file is never written, and edits go to the SQLite copy. When a server address is
// configured (COOLSEL_DB=postgresql://..., or the programs' --db), both modules use the server
// instead, so one company shares one copy of technical data and prices.
//
// The modules open their connection at the first table they read, and keep it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/Database.h"

namespace coolsel {

// Relative to the data root.
inline constexpr const char* kCoolersDatabase = "Coolers.accdb";
inline constexpr const char* kTechDataDatabase = "TD.mdb";
inline constexpr const char* kMachineFolder = "KelvoraSelect/";
inline constexpr const char* kCoolersTable = "kelvoracoolers";
inline constexpr const char* kTechDataFirstTable = "out";
// The setting that names a shared server.
inline constexpr const char* kDatabaseVariable = "COOLSEL_DB";

// "dir/Coolers.accdb" -> "dir/Coolers.sqlite".
std::string SqliteCopyPath(const std::string& accessPath);
// The database of a catalogue: the server when `server` is not empty; else the SQLite copy of
// dataRoot/accessName, imported first when only the Access file exists. Throws DbError (no
// database at all, a damaged Access file, no connection).
std::unique_ptr<Database> OpenCatalogueDatabase(const std::string& dataRoot, const std::string& accessName,
                                                const std::string& server);

// A data module: one catalogue database and the table it shows.
class DataModule {
 public:
  DataModule(std::string dataRoot, std::string accessName, std::string server, std::string table)
      : root_(std::move(dataRoot)), access_(std::move(accessName)), server_(std::move(server)), table_(std::move(table)) {}
  const std::string& TableName() const { return table_; }
  // Opens the connection when needed; throws DbError.
  Database& Connection();
  // The current table, read whole.
  DbTable OpenTable() { return Connection().ReadTable(table_); }

 protected:
  void SetTableName(std::string table) { table_ = std::move(table); }

 private:
  std::string root_, access_, server_, table_;
  std::unique_ptr<Database> db_;
};

class TDataModule1 : public DataModule {
 public:
  TDataModule1(std::string dataRoot, std::string server)
      : DataModule(std::move(dataRoot), kCoolersDatabase, std::move(server), kCoolersTable) {}
};

class TDataModuleMachine1 : public DataModule {
 public:
  TDataModuleMachine1(std::string dataRoot, std::string server)
      : DataModule(std::move(dataRoot), kTechDataDatabase, std::move(server), kTechDataFirstTable) {}
  // The table of the unit kind shown.
  void SwitchTable(std::string kindTable) { SetTableName(std::move(kindTable)); }
  // The first row of the current table whose second field reads `name`; none when there is none.
  std::optional<std::vector<DbValue>> FindUnit(const std::string& name);
};

}  // namespace coolsel
