#include "shell/Database.h"

#include <libpq-fe.h>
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
    Statement st(*this, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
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
        else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(ins.s, k + 1, *d);
        else if (auto* s = std::get_if<std::string>(&v))
          sqlite3_bind_text(ins.s, k + 1, s->data(), int(s->size()), SQLITE_TRANSIENT);
        else if (auto* b = std::get_if<DbBlob>(&v))
          sqlite3_bind_blob(ins.s, k + 1, b->bytes.data(), int(b->bytes.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(ins.s, k + 1);
      }
      ins.Step();
    }
  }

  std::string path_;
  sqlite3* db_ = nullptr;
};

// ---------------------------------------------------------------- PostgreSQL

const char* const kPosColumn = "coolsel_pos";

DbType FromPgType(const std::string& t) {
  if (t == "bigint" || t == "integer" || t == "smallint" || t == "boolean") return DbType::Integer;
  if (t == "double precision" || t == "real" || t == "numeric") return DbType::Real;
  if (t == "bytea") return DbType::Blob;
  return DbType::Text;
}

const char* PgTypeName(DbType t) {
  switch (t) {
    case DbType::Integer: return "bigint";
    case DbType::Real: return "double precision";
    case DbType::Blob: return "bytea";
    case DbType::Text: break;
  }
  return "text";
}

std::string FirstLine(const char* s) {
  std::string r = s ? s : "";
  r = r.substr(0, r.find('\n'));
  return r;
}

class PgDatabase final : public Database {
 public:
  explicit PgDatabase(const std::string& address) : masked_(MaskPassword(address)) {
    // Values given after the address's own would override them; the time-out goes first.
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {"10", address.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
      const std::string why = conn_ ? FirstLine(PQerrorMessage(conn_)) : "нет памяти";
      PQfinish(conn_);
      conn_ = nullptr;
      throw DbError("Нет соединения с сервером базы данных " + masked_ + ": " + why);
    }
    if (PQsetClientEncoding(conn_, "UTF8") != 0) {
      const std::string why = FirstLine(PQerrorMessage(conn_));
      PQfinish(conn_);  // no destructor runs for a constructor that throws
      throw DbError("Сервер базы данных " + masked_ + " не принимает UTF-8: " + why);
    }
  }
  ~PgDatabase() override { PQfinish(conn_); }

  std::string Describe() const override {
    return std::string("postgresql://") + PQhost(conn_) + ":" + PQport(conn_) + "/" + PQdb(conn_);
  }

  std::vector<std::string> Tables() override {
    Result r = Run("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                   "AND table_type = 'BASE TABLE' ORDER BY table_name COLLATE \"C\"",
                   {}, "");
    std::vector<std::string> names;
    for (int i = 0; i < PQntuples(r.get()); ++i) names.emplace_back(PQgetvalue(r.get(), i, 0));
    return names;
  }

  DbTable ReadTable(const std::string& name) override {
    DbTable t;
    t.name = name;
    bool positioned = false;
    {
      Result cols = Run("SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = "
                        "current_schema() AND table_name = $1 ORDER BY ordinal_position",
                        {name}, name);
      for (int i = 0; i < PQntuples(cols.get()); ++i) {
        const std::string col = PQgetvalue(cols.get(), i, 0);
        if (col == kPosColumn) positioned = true;
        else t.columns.push_back({col, FromPgType(PQgetvalue(cols.get(), i, 1))});
      }
    }
    if (t.columns.empty()) throw DbError("В базе данных " + Describe() + " нет таблицы " + Quoted(name));
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < t.columns.size(); ++k) sql += (k ? ", " : "") + Identifier(t.columns[k].name);
    sql += " FROM " + Identifier(name);
    if (positioned) sql += std::string(" ORDER BY ") + kPosColumn;
    Result r = Run(sql, {}, name);
    for (int i = 0; i < PQntuples(r.get()); ++i) {
      std::vector<DbValue> row(t.columns.size());
      for (int k = 0; k < int(row.size()); ++k) {
        if (PQgetisnull(r.get(), i, k)) continue;
        const char* s = PQgetvalue(r.get(), i, k);
        switch (t.columns[k].type) {
          case DbType::Integer:
            row[k] = std::string(s) == "t" ? 1 : std::string(s) == "f" ? 0 : std::int64_t(std::strtoll(s, nullptr, 10));
            break;
          case DbType::Real: row[k] = std::strtod(s, nullptr); break;
          case DbType::Blob: {
            std::size_t n = 0;
            unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(s), &n);
            row[k] = DbBlob{std::string(reinterpret_cast<const char*>(b), n)};
            PQfreemem(b);
            break;
          }
          case DbType::Text: row[k] = std::string(s, std::size_t(PQgetlength(r.get(), i, k))); break;
        }
      }
      t.rows.push_back(std::move(row));
    }
    return t;
  }

  void WriteTables(const std::vector<DbTable>& tables) override {
    Run("BEGIN", {}, "");
    try {
      for (const DbTable& t : tables) Write(t);
      Run("COMMIT", {}, "");
    } catch (...) {
      PQclear(PQexec(conn_, "ROLLBACK"));
      throw;
    }
  }

 private:
  using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

  std::string Identifier(const std::string& name) {
    char* q = PQescapeIdentifier(conn_, name.c_str(), name.size());
    if (!q) throw DbError("Сервер базы данных " + Describe() + ": имя " + Quoted(name) + " не годится");
    std::string r = q;
    PQfreemem(q);
    return r;
  }

  // Text parameters; binary ones (blobs) are flagged in `binary`.
  Result Run(const std::string& sql, const std::vector<std::string>& params, const std::string& table,
             const std::vector<bool>& nulls = {}, const std::vector<bool>& binary = {}) {
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (std::size_t k = 0; k < params.size(); ++k) {
      values[k] = k < nulls.size() && nulls[k] ? nullptr : params[k].c_str();
      lengths[k] = int(params[k].size());
      formats[k] = k < binary.size() && binary[k] ? 1 : 0;
    }
    Result r(PQexecParams(conn_, sql.c_str(), int(params.size()), nullptr, values.data(), lengths.data(),
                          formats.data(), 0),
             PQclear);
    const ExecStatusType st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
      throw DbError("Сервер базы данных " + Describe() + (table.empty() ? "" : ", таблица " + Quoted(table)) + ": " +
                    FirstLine(PQerrorMessage(conn_)));
    return r;
  }

  void Write(const DbTable& t) {
    const std::string id = Identifier(t.name);
    Run("DROP TABLE IF EXISTS " + id, {}, t.name);
    std::string create = "CREATE TABLE " + id + " (" + kPosColumn + " bigint";
    std::string insert = "INSERT INTO " + id + " VALUES ($1";
    for (std::size_t k = 0; k < t.columns.size(); ++k) {
      if (t.columns[k].name == kPosColumn)
        throw DbError("Сервер базы данных " + Describe() + ", таблица " + Quoted(t.name) + ": имя столбца " +
                      Quoted(kPosColumn) + " занято");
      create += ", " + Identifier(t.columns[k].name) + " " + PgTypeName(t.columns[k].type);
      insert += ", $" + std::to_string(k + 2);
    }
    Run(create + ")", {}, t.name);
    const std::size_t n = t.columns.size() + 1;
    std::vector<std::string> params(n);
    std::vector<bool> nulls(n), binary(n);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      params[0] = std::to_string(r);
      for (std::size_t k = 0; k < t.columns.size(); ++k) {
        const DbValue& v = t.rows[r][k];
        nulls[k + 1] = std::holds_alternative<std::monostate>(v);
        binary[k + 1] = std::holds_alternative<DbBlob>(v);
        if (auto* b = std::get_if<DbBlob>(&v)) params[k + 1] = b->bytes;
        else if (auto* i = std::get_if<std::int64_t>(&v)) params[k + 1] = std::to_string(*i);
        else params[k + 1] = DbText(v);
      }
      Run(insert + ")", params, t.name, nulls, binary);
    }
  }

  std::string masked_;
  PGconn* conn_ = nullptr;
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

std::string DbText(const DbValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, res.ptr);
  }
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* b = std::get_if<DbBlob>(&v)) {
    static const char hex[] = "0123456789abcdef";
    std::string r;
    for (unsigned char c : b->bytes) r += {hex[c >> 4], hex[c & 15]};
    return r;
  }
  return {};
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

std::string MaskPassword(const std::string& where) {
  // scheme://user:password@host...  and  ...?password=...
  std::string r = where;
  const std::size_t scheme = r.find("://");
  if (scheme != std::string::npos) {
    const std::size_t at = r.find('@', scheme + 3);
    const std::size_t colon = r.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at) r.replace(colon + 1, at - colon - 1, "***");
  }
  for (std::size_t p = r.find("password="); p != std::string::npos; p = r.find("password=", p + 1)) {
    const std::size_t end = r.find('&', p);
    r.replace(p + 9, (end == std::string::npos ? r.size() : end) - p - 9, "***");
  }
  return r;
}

std::unique_ptr<Database> OpenDatabase(const std::string& where, bool create) {
  if (IsServerAddress(where)) return std::make_unique<PgDatabase>(where);
  std::error_code ec;
  if (!create && !std::filesystem::exists(where, ec))
    throw DbError("Файл базы данных " + Quoted(where) + " не найден");
  return std::make_unique<SqliteDatabase>(where, create);
}

}  // namespace coolsel
