// Catalogue tables in a database: an SQLite file (the default, embedded) or a PostgreSQL server
// (one copy of technical data and prices shared by a company). The catalogue modules read tables
// by field position, so a table here is its columns in order and its rows in stored order.
//
//   std::unique_ptr<Database> db = OpenDatabase("TD.sqlite");          // or "postgresql://host/db"
//   DbTable t = db->ReadTable("out");     // t.columns[k].name, t.rows[r][k]
//   db->WriteTables({t});                 // replaces the table, in one transaction
//
// Contract:
// - `where` is a server address when it starts with "postgresql://" or "postgres://", else a file
//   path. A file is opened only if it exists unless `create` is set; a server is reached with a
//   connect time-out of 10 s unless the address sets its own.
// - Table and column names are passed as quoted identifiers and values as bound parameters, never
//   pasted into SQL text, so any name or value is safe.
// - Row order: SQLite keeps its row order; on the server every table this layer writes carries a
//   hidden position column "coolsel_pos" that reads order by and never shows.
// - WriteTables replaces each named table (drop, create, insert) inside one transaction: after a
//   failure the database is as before.
// - Every failure throws DbError with one line naming the file or server and the table; a server's
//   password never appears in a message.
// - A Database object is used from one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace coolsel {

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class DbType { Integer,
                    Real,
                    Text,
                    Blob };
const char* DbTypeName(DbType t);  // "INTEGER", "REAL", "TEXT", "BLOB"

struct DbBlob {
  std::string bytes;
  bool operator==(const DbBlob&) const = default;
};
// NULL, integer, real, UTF-8 text, binary.
using DbValue = std::variant<std::monostate, std::int64_t, double, std::string, DbBlob>;

struct DbColumn {
  std::string name;
  DbType type = DbType::Text;
};

struct DbTable {
  std::string name;
  std::vector<DbColumn> columns;
  std::vector<std::vector<DbValue>> rows;  // each row has columns.size() values
};

// A value as text for listings: NULL empty, reals in their shortest exact form, blobs as hex.
std::string DbText(const DbValue& v);
// A value as a number where the catalogue wants one: integers and reals as they are, text parsed
// ("," or "." as the decimal separator), NULL and anything else 0.
double DbNumber(const DbValue& v);

class Database {
 public:
  virtual ~Database() = default;
  // The file or the server (host, port, database; no password), for messages.
  virtual std::string Describe() const = 0;
  // User tables, sorted by name.
  virtual std::vector<std::string> Tables() = 0;
  bool HasTable(const std::string& name);
  virtual DbTable ReadTable(const std::string& name) = 0;
  virtual void WriteTables(const std::vector<DbTable>& tables) = 0;
};

bool IsServerAddress(const std::string& where);
std::unique_ptr<Database> OpenDatabase(const std::string& where, bool create = false);
// The address with a password replaced by "***".
std::string MaskPassword(const std::string& where);

}  // namespace coolsel
