// The PostgreSQL database of shell/Database.h, built as the module "coolsel-pg" (see PgDatabase.h).
#include "shell/PgDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>

#include "numerics/LazyModule.h"

namespace coolsel {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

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
    Result r = Run(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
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
      Result cols = Run(
          "SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = "
          "current_schema() AND table_name = $1 ORDER BY ordinal_position",
          {name}, name);
      for (int i = 0; i < PQntuples(cols.get()); ++i) {
        const std::string col = PQgetvalue(cols.get(), i, 0);
        if (col == kPosColumn) positioned = true;
        else
          t.columns.push_back({col, FromPgType(PQgetvalue(cols.get(), i, 1))});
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
            row[k] = std::string(s) == "t" ? 1 : std::string(s) == "f" ? 0
                                                                       : std::int64_t(std::strtoll(s, nullptr, 10));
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
        else if (auto* i = std::get_if<std::int64_t>(&v))
          params[k + 1] = std::to_string(*i);
        else
          params[k + 1] = DbText(v);
      }
      Run(insert + ")", params, t.name, nulls, binary);
    }
  }

  std::string masked_;
  PGconn* conn_ = nullptr;
};

}  // namespace

}  // namespace coolsel

COOLSEL_MODULE_ENTRY coolsel::Database* coolsel_pg_open(const std::string& address) {
  return new coolsel::PgDatabase(address);
}
