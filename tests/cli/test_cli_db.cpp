// coolsel-cli db: an Access file imported into SQLite, listed, exported, copied to a live
// PostgreSQL server started for the test, and read back from there the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "../core/PgServer.h"
#include "CliRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kNwind = COOLSEL_SHARED_DATA "/access/nwind.mdb";

class CliDb : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("coolsel-clidb-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    copy_ = (dir_ / "nwind.sqlite").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string copy_;
};

TEST_F(CliDb, ImportListsEveryTableWithItsRows) {
  const CliRun r = Cli("--format json db import '" + kNwind + "' --to '" + copy_ + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  // The counts mdb-count reports for the same file.
  const std::map<std::string, int> expected = {{"Categories", 8}, {"Customers", 91}, {"Employees", 9}, {"Order Details", 2155}, {"Orders", 830}, {"Products", 77}, {"Shippers", 3}, {"Suppliers", 29}, {"Umsätze", 830}};
  std::map<std::string, int> got;
  for (const json& t : json::parse(r.out)) got[t["table"]] = t["rows"];
  EXPECT_EQ(got, expected);

  const CliRun csv = Cli("--format csv db export --db '" + copy_ + "' --table Shippers");
  EXPECT_EQ(csv.out,
            "ShipperID,CompanyName,Phone\n1,Speedy Express,(503) 555-9831\n2,United Package,(503) 555-3199\n"
            "3,Federal Shipping,(503) 555-9931\n");
}

TEST_F(CliDb, ServerHoldsTheSameTables) {
  PgServer pg;
  ASSERT_TRUE(pg.running()) << pg.error();
  ASSERT_EQ(Cli("db import '" + kNwind + "' --to '" + copy_ + "'").code, 0);
  const std::string server = pg.CreateDatabase();
  const CliRun up = Cli("db copy --from '" + copy_ + "' --to '" + server + "' --table Employees --table 'Order Details'");
  ASSERT_EQ(up.code, 0) << up.err;
  for (const char* table : {"Employees", "Order Details"}) {
    const CliRun file = Cli("--format json db export --db '" + copy_ + "' --table '" + table + "'");
    ::setenv("COOLSEL_DB", server.c_str(), 1);  // the setting instead of --db
    const CliRun shared = Cli(std::string("--format json db export --table '") + table + "'");
    ::unsetenv("COOLSEL_DB");
    ASSERT_EQ(shared.code, 0) << shared.err;
    EXPECT_EQ(json::parse(shared.out), json::parse(file.out)) << table;
  }
}

TEST_F(CliDb, BadInputAndBadSources) {
  ASSERT_EQ(Cli("db import '" + kNwind + "' --to '" + copy_ + "'").code, 0);
  const struct {
    std::string args;
    int code;
    const char* message;
  } cases[] = {
      {"db export --db '" + copy_ + "' --table Nope", 2, "Nope"},
      {"db tables --db '" + (dir_ / "none.sqlite").string() + "'", 3, "не найден"},
      {"db import '" + copy_ + "' --to '" + (dir_ / "x.sqlite").string() + "'", 3, "Access"},
      {"db tables --db 'postgresql://keeper:s3cret@127.0.0.1:1/db?connect_timeout=2'", 3, "127.0.0.1"},
  };
  for (const auto& c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("s3cret"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.sqlite"));
}

}  // namespace

namespace {

// "Обн базу" from the command line: the demo database rewrites the cache; a missing database
// fails with exit 3 and leaves it alone.
TEST_F(CliDb, AirCoolerCacheRefresh) {
  const std::string cache = "--length '" + (dir_ / "Length.dat").string() + "' --table '" +
                            (dir_ / "Coolertable.dat").string() + "'";
  const CliRun ok = Cli("--format json aircooler refresh " + cache);
  ASSERT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(json::parse(ok.out)["records"], 102);
  EXPECT_EQ(fs::file_size(dir_ / "Coolertable.dat"), 102u * 1128u);

  fs::resize_file(dir_ / "Coolertable.dat", 7);
  const CliRun missing = Cli("aircooler refresh --db '" + (dir_ / "none.sqlite").string() + "' " + cache);
  EXPECT_EQ(missing.code, 3);
  EXPECT_NE(missing.err.find("none.sqlite"), std::string::npos) << missing.err;
  EXPECT_EQ(fs::file_size(dir_ / "Coolertable.dat"), 7u);
}

}  // namespace
