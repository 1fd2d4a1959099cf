#include "shell/Database.h"
#include "shell/PgDatabase.h"

#include "numerics/LazyModule.h"
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace coolsel {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// ---------------------------------------------------------------- SQLite

std::string SqliteIdentifier(const std::string& name) {
  std::string r = "\"";
  for (char c : name) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

// The column kind from a declared type, by SQLite's own affinity rules.
DbType FromDeclared(std::string decl) {
  std::transform(decl.begin(), decl.end(), decl.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  if (decl.find("INT") != std::string::npos) return DbType::Integer;
  if (decl.find("CHAR") != std::string::npos || decl.find("CLOB") != std::string::npos ||
      decl.find("TEXT") != std::string::npos)
    return DbType::Text;
  if (decl.empty() || decl.find("BLOB") != std::string::npos) return DbType::Blob;
  return DbType::Real;
}

class SqliteDatabase final : public Database {
 public:
  SqliteDatabase(const std::string& path, bool create) : path_(path) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "нет памяти";
      sqlite3_close(db_);
      db_ = nullptr;
      throw DbError("База данных " + Quoted(path) + " не открывается: " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    // A file that is not a database shows only at the first read.
    try {
      Exec("SELECT count(*) FROM sqlite_master", "");
    } catch (...) {
      sqlite3_close(db_);  // no destructor runs for a constructor that throws
      throw;
    }
  }
  ~SqliteDatabase() override { sqlite3_close(db_); }

  std::string Describe() const override { return Quoted(path_); }

  std::vector<std::string> Tables() override {
    std::vector<std::string> names;
    Statement st(*this,
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                 "ORDER BY name",
                 "");
    while (st.Step()) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    return names;
  }

  DbTable ReadTable(const std::string& name) override {
    DbTable t;
    t.name = name;
    {
      Statement info(*this, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid", name);
      sqlite3_bind_text(info.s, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
      while (info.Step()) {
        const auto* decl = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 1));
        t.columns.push_back({reinterpret_cast<const char*>(sqlite3_column_text(info.s, 0)), FromDeclared(decl ? decl : "")});
      }
    }
    if (t.columns.empty()) throw DbError("В базе данных " + Describe() + " нет таблицы " + Quoted(name));
    Statement st(*this, "SELECT * FROM " + SqliteIdentifier(name) + " ORDER BY rowid", name);
    while (st.Step()) {
      std::vector<DbValue> row(t.columns.size());
      for (int k = 0; k < int(row.size()); ++k) {
        switch (sqlite3_column_type(st.s, k)) {
          case SQLITE_INTEGER: row[k] = std::int64_t(sqlite3_column_int64(st.s, k)); break;
          case SQLITE_FLOAT: row[k] = sqlite3_column_double(st.s, k); break;
          case SQLITE_TEXT:
            row[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.s, k)),
                                 std::size_t(sqlite3_column_bytes(st.s, k)));
            break;
          case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st.s, k));
            row[k] = DbBlob{std::string(p ? p : "", std::size_t(sqlite3_column_bytes(st.s, k)))};
            break;
          }
          default: break;
        }
      }
      t.rows.push_back(std::move(row));
    }
    return t;
  }

  void WriteTables(const std::vector<DbTable>& tables) override {
    Exec("BEGIN IMMEDIATE", "");
    try {
      for (const DbTable& t : tables) Write(t);
      Exec("COMMIT", "");
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }

 private:
  struct Statement {
    Statement(SqliteDatabase& d, const std::string& sql, const std::string& table) : db(d), what(table) {
      if (sqlite3_prepare_v2(d.db_, sql.c_str(), int(sql.size()), &s, nullptr) != SQLITE_OK) d.Fail(what);
    }
    ~Statement() { sqlite3_finalize(s); }
    bool Step() {
      const int rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) return true;
      if (rc != SQLITE_DONE) db.Fail(what);
      return false;
    }
    SqliteDatabase& db;
    std::string what;
    sqlite3_stmt* s = nullptr;
  };

  [[noreturn]] void Fail(const std::string& table) {
    throw DbError("База данных " + Describe() + (table.empty() ? "" : ", таблица " + Quoted(table)) + ": " +
                  sqlite3_errmsg(db_));
  }

  void Exec(const std::string& sql, const std::string& table) {
    Statement st(*this, sql, table);
    while (st.Step()) {
    }
  }

  void Write(const DbTable& t) {
    Exec("DROP TABLE IF EXISTS " + SqliteIdentifier(t.name), t.name);
    std::string create = "CREATE TABLE " + SqliteIdentifier(t.name) + " (";
    std::string insert = "INSERT INTO " + SqliteIdentifier(t.name) + " VALUES (";
    for (std::size_t k = 0; k < t.columns.size(); ++k) {
      create += (k ? ", " : "") + SqliteIdentifier(t.columns[k].name) + " " + DbTypeName(t.columns[k].type);
      insert += (k ? ", ?" : "?");
    }
    Exec(create + ")", t.name);
    Statement ins(*this, insert + ")", t.name);
    for (const auto& row : t.rows) {
      sqlite3_reset(ins.s);
      for (int k = 0; k < int(row.size()); ++k) {
        const DbValue& v = row[k];
        if (auto* i = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(ins.s, k + 1, *i);
        else if (auto* d = std::get_if<double>(&v))
          sqlite3_bind_double(ins.s, k + 1, *d);
        else if (auto* s = std::get_if<std::string>(&v))
          sqlite3_bind_text(ins.s, k + 1, s->data(), int(s->size()), SQLITE_TRANSIENT);
        else if (auto* b = std::get_if<DbBlob>(&v))
          sqlite3_bind_blob(ins.s, k + 1, b->bytes.data(), int(b->bytes.size()), SQLITE_TRANSIENT);
        else
          sqlite3_bind_null(ins.s, k + 1);
      }
      ins.Step();
    }
  }

  std::string path_;
  sqlite3* db_ = nullptr;
};

}  // namespace

const char* DbTypeName(DbType t) {
  switch (t) {
    case DbType::Integer: return "INTEGER";
    case DbType::Real: return "REAL";
    case DbType::Blob: return "BLOB";
    case DbType::Text: break;
  }
  return "TEXT";
}


double DbNumber(const DbValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* s = std::get_if<std::string>(&v)) {
    std::string t = *s;
    std::replace(t.begin(), t.end(), ',', '.');
    const char* b = t.data();
    while (*b == ' ') ++b;
    double r = 0;
    std::from_chars(b, t.data() + t.size(), r);
    return r;
  }
  return 0;
}

bool Database::HasTable(const std::string& name) {
  const std::vector<std::string> names = Tables();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsServerAddress(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}


std::unique_ptr<Database> OpenDatabase(const std::string& where, bool create) {
  if (IsServerAddress(where)) {
    // The server's client library and its own dependencies load only when a server is named.
    std::string error;
    auto open = reinterpret_cast<PgOpen>(LazyModuleSymbol("coolsel-pg", kPgOpenSymbol, error));
    if (!open) throw DbError("Нет соединения с сервером базы данных " + MaskPassword(where) + ": " + error);
    return std::unique_ptr<Database>(open(where));
  }
  std::error_code ec;
  if (!create && !std::filesystem::exists(where, ec))
    throw DbError("Файл базы данных " + Quoted(where) + " не найден");
  return std::make_unique<SqliteDatabase>(where, create);
}

}  // namespace coolsel
