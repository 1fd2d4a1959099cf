// coolsel-cli db import|tables|export|copy: the catalogue databases. Access files are imported
// into SQLite; --db names an SQLite file or a PostgreSQL server (postgresql://...; default
// $COOLSEL_DB).
#include <cstdlib>
#include <iostream>

#include "cli/Cli.h"
#include "shell/AccessImport.h"
#include "shell/DataSources.h"

namespace coolsel::cli {
namespace {

// The database named by --db, else by the setting.
std::string Where(const std::string& given) {
  if (!given.empty()) return given;
  const char* env = std::getenv(kDatabaseVariable);
  if (env && *env) return env;
  throw InputError(std::string("не указана база данных: --db FILE или ") + kDatabaseVariable);
}

std::unique_ptr<Database> Open(const std::string& where, bool create = false) {
  try {
    return OpenDatabase(where, create);
  } catch (const DbError& e) {
    throw FileError(e.what());
  }
}

Json Value(const DbValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) return *d;
  return DbText(v);  // texts; blobs as hex
}

Json Summary(Database& db) {
  Json rows = Json::array();
  for (const std::string& name : db.Tables()) {
    const DbTable t = db.ReadTable(name);
    rows.push_back(Json{{"table", name}, {"rows", t.rows.size()}, {"columns", t.columns.size()}});
  }
  return rows;
}

struct DbArgs {
  std::string file, to, db, table, from;
  std::vector<std::string> tables;
};

template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const DbError& e) {
    throw FileError(e.what());
  }
}

const bool reg = RegisterCommands(85, {"db"}, [](CLI::App& app, Context& ctx) {
  CLI::App* db = app.add_subcommand("db", "Catalogue databases: Access import, listing, export, copying to a server");
  db->require_subcommand(1);
  auto args = std::make_shared<DbArgs>();

  CLI::App* import = db->add_subcommand("import", "Copies every table of an Access file (.mdb, .accdb) into an SQLite file");
  import->add_option("file", args->file, "The Access file (read only)")->required();
  import->add_option("--to", args->to, "The SQLite file to write (replaced atomically)")->required();
  import->callback([&ctx, args] {
    Guarded([&] {
      ImportAccess(args->file, args->to);
  PrintRows(Summary(*Open(args->to)), ctx, std::cout);
});
});

CLI::App* tables = db->add_subcommand("tables", "The tables of a database with their row and column counts");
tables->add_option("--db", args->db, "SQLite file or postgresql:// address (default $COOLSEL_DB)");
tables->callback([&ctx, args] { Guarded([&] { PrintRows(Summary(*Open(Where(args->db))), ctx, std::cout); }); });

CLI::App* exp = db->add_subcommand("export", "One table, a row per record, columns in their order");
exp->add_option("--db", args->db, "SQLite file or postgresql:// address (default $COOLSEL_DB)");
exp->add_option("--table", args->table, "Table name")->required();
exp->callback([&ctx, args] {
  Guarded([&] {
    auto d = Open(Where(args->db));
    if (!d->HasTable(args->table))
      throw InputError("в базе данных " + d->Describe() + " нет таблицы \"" + args->table + "\"");
    const DbTable t = d->ReadTable(args->table);
    Json rows = Json::array();
    for (const auto& r : t.rows) {
      Json row = Json::object();
      for (std::size_t k = 0; k < t.columns.size(); ++k) row[t.columns[k].name] = Value(r[k]);
      rows.push_back(std::move(row));
    }
    PrintRows(rows, ctx, std::cout);
  });
});

CLI::App* copy = db->add_subcommand("copy", "Copies tables from one database to another (a file to a server, say)");
copy->add_option("--from", args->from, "Source: SQLite file or postgresql:// address")->required();
copy->add_option("--to", args->to, "Target: SQLite file (created when missing) or postgresql:// address")->required();
copy->add_option("--table", args->tables, "Only these tables (default all)");
copy->callback([&ctx, args] {
  Guarded([&] {
    auto src = Open(args->from);
    std::vector<std::string> names = args->tables.empty() ? src->Tables() : args->tables;
    std::vector<DbTable> tables;
    for (const std::string& name : names) {
      if (!src->HasTable(name))
        throw InputError("в базе данных " + src->Describe() + " нет таблицы \"" + name + "\"");
      tables.push_back(src->ReadTable(name));
    }
    auto dst = Open(args->to, true);
    dst->WriteTables(tables);
    PrintRows(Summary(*dst), ctx, std::cout);
  });
});
});

}  // namespace
}  // namespace coolsel::cli
