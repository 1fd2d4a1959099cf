// The reading of Access files (shell/AccessImport.h) through libmdb, built as the module
// "coolsel-mdb" (see AccessTables.h).
#include "shell/AccessTables.h"

#include <mdbtools.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "numerics/LazyModule.h"

namespace coolsel {

namespace {

constexpr std::size_t kBindSize = 256 * 1024;  // long memo texts come over whole

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

DbType KindOf(int mdbType) {
  switch (mdbType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return DbType::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: return DbType::Real;
    case MDB_OLE:
    case MDB_BINARY: return DbType::Blob;
    default: return DbType::Text;  // text, memo, date, replication id
  }
}

struct Handle {
  MdbHandle* mdb;
  ~Handle() {
    if (mdb) mdb_close(mdb);
  }
};

DbTable ReadTable(MdbHandle* mdb, MdbCatalogEntry* entry, const std::string& path) {
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> table(mdb_read_table(entry), mdb_free_tabledef);
  if (!table || !mdb_read_columns(table.get()))
    throw DbError("Файл Access " + Quoted(path) + ": таблица " + Quoted(entry->object_name) + " не читается");
  DbTable t;
  t.name = entry->object_name;
  const unsigned n = table->num_cols;
  std::vector<std::vector<char>> bufs(n, std::vector<char>(kBindSize));
  std::vector<int> lens(n);
  for (unsigned k = 0; k < n; ++k) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, k));
    t.columns.push_back({col->name, KindOf(col->col_type)});
    mdb_bind_column(table.get(), int(k + 1), bufs[k].data(), &lens[k]);  // OLE too: its reader starts from the bound header
  }
  mdb_rewind_table(table.get());
  while (mdb_fetch_row(table.get())) {
    std::vector<DbValue> row(n);
    for (unsigned k = 0; k < n; ++k) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, k));
      if (lens[k] <= 0) continue;  // libmdb's NULL
      if (col->col_type == MDB_OLE) {
        std::size_t size = 0;
        if (void* p = mdb_ole_read_full(mdb, col, &size)) {
          row[k] = DbBlob{std::string(static_cast<const char*>(p), size)};
          std::free(p);
        }
        continue;
      }
      const std::string text(bufs[k].data(), std::size_t(lens[k]));
      switch (t.columns[k].type) {
        case DbType::Integer: row[k] = std::int64_t(std::strtoll(text.c_str(), nullptr, 10)); break;
        case DbType::Real: row[k] = std::strtod(text.c_str(), nullptr); break;
        case DbType::Blob: row[k] = DbBlob{text}; break;
        case DbType::Text: row[k] = text; break;
      }
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

std::vector<DbTable> ReadTables(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw DbError("Файл Access " + Quoted(path) + " не найден");
  Handle h{mdb_open(path.c_str(), MDB_NOFLAGS)};
  if (!h.mdb) throw DbError("Файл " + Quoted(path) + " не открывается как база Access");
  mdb_set_date_fmt(h.mdb, "%Y-%m-%d %H:%M:%S");
  mdb_set_shortdate_fmt(h.mdb, "%Y-%m-%d");
  mdb_set_boolean_fmt_numbers(h.mdb);
  mdb_set_bind_size(h.mdb, kBindSize);
  if (!mdb_read_catalog(h.mdb, MDB_TABLE)) throw DbError("Файл Access " + Quoted(path) + ": каталог таблиц не читается");
  std::vector<DbTable> tables;
  for (unsigned i = 0; i < h.mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h.mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
    tables.push_back(ReadTable(h.mdb, entry, path));
  }
  return tables;
}

}  // namespace

}  // namespace coolsel

COOLSEL_MODULE_ENTRY void coolsel_access_tables(const std::string& path, std::vector<coolsel::DbTable>& tables) {
  tables = coolsel::ReadTables(path);
}
