// The catalogue database layer, the same tests on an SQLite file and on a live PostgreSQL server
// started for the tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "PgServer.h"
#include "shell/Database.h"

using namespace coolsel;

namespace {

class DatabaseLayer : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { pg_ = std::make_unique<PgServer>(); }
  static void TearDownTestSuite() { pg_.reset(); }
  void SetUp() override {
    if (GetParam() == "sqlite") {
      static std::atomic<int> serial{0};
      file_ = std::filesystem::temp_directory_path() /
              ("coolsel-db-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".sqlite");
      address_ = file_.string();
    } else {
      ASSERT_TRUE(pg_->running()) << pg_->error();
      address_ = pg_->CreateDatabase();
    }
  }
  void TearDown() override {
    std::error_code ec;
    if (!file_.empty()) std::filesystem::remove(file_, ec);
  }
  std::unique_ptr<Database> Open() { return OpenDatabase(address_, true); }

  static std::unique_ptr<PgServer> pg_;
  std::filesystem::path file_;
  std::string address_;
};
std::unique_ptr<PgServer> DatabaseLayer::pg_;

// Names a catalogue keeper might type, and some that would break SQL pasted as text.
DbTable Awkward() {
  DbTable t;
  t.name = "Order \"Details\"; DROP TABLE x; --";
  t.columns = {{"Имя", DbType::Text}, {"Price", DbType::Real}, {"n", DbType::Integer}, {"photo", DbType::Blob}, {"note with 'space'", DbType::Text}};
  for (int i = 0; i < 40; ++i)
    t.rows.push_back({std::string("Воздухоохладитель ") + std::to_string(40 - i), 1234.5 / (i + 1),
                      std::int64_t(-7) * (40 - i) * 1000000000LL, DbBlob{std::string("\0\xff\x01", 3) + char(i)},
                      i % 3 ? DbValue{std::string("it's \"quoted\"")} : DbValue{}});
  t.rows.push_back({DbValue{}, 1e-300, std::int64_t(0), DbValue{}, std::string()});
  return t;
}

TEST_P(DatabaseLayer, TablesComeBackAsWrittenInOrder) {
  const DbTable t = Awkward();
  Open()->WriteTables({t});
  auto db = Open();  // a second connection sees the committed table
  EXPECT_EQ(db->Tables(), std::vector<std::string>{t.name});
  const DbTable back = db->ReadTable(t.name);
  ASSERT_EQ(back.columns.size(), t.columns.size());
  for (std::size_t k = 0; k < t.columns.size(); ++k) {
    EXPECT_EQ(back.columns[k].name, t.columns[k].name);
    EXPECT_EQ(back.columns[k].type, t.columns[k].type) << t.columns[k].name;
  }
  ASSERT_EQ(back.rows.size(), t.rows.size());
  for (std::size_t r = 0; r < t.rows.size(); ++r) EXPECT_EQ(back.rows[r], t.rows[r]) << "row " << r;
}

// A failing write changes nothing: the first table of the batch is rolled back with it.
TEST_P(DatabaseLayer, WriteIsAllOrNothing) {
  DbTable a{"a", {{"x", DbType::Integer}}, {{std::int64_t(1)}, {std::int64_t(2)}, {std::int64_t(3)}}};
  DbTable b{"b", {{"y", DbType::Text}}, {{std::string("b")}}};
  Open()->WriteTables({a, b});
  DbTable shorter{"a", {{"x", DbType::Integer}}, {{std::int64_t(9)}}};
  DbTable broken{"c", {{"z", DbType::Text}, {"z", DbType::Text}}, {}};  // a column name twice
  EXPECT_THROW(Open()->WriteTables({shorter, broken}), DbError);
  auto db = Open();
  EXPECT_EQ(db->Tables(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(db->ReadTable("a").rows.size(), 3u);
  db->WriteTables({shorter});
  EXPECT_EQ(db->ReadTable("a").rows, shorter.rows);
  try {
    db->ReadTable("missing");
    ADD_FAILURE() << "no error";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("\"missing\""), std::string::npos) << e.what();
  }
  EXPECT_TRUE(db->HasTable("b"));
  EXPECT_FALSE(db->HasTable("B"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseLayer, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(Database, FailuresNameTheSourceButNeverAPassword) {
  try {
    OpenDatabase("postgresql://keeper:s3cret@127.0.0.1:1/catalogue?connect_timeout=2");
    ADD_FAILURE() << "no error";
  } catch (const DbError& e) {
    const std::string m = e.what();
    EXPECT_EQ(m.find("s3cret"), std::string::npos) << m;
    EXPECT_NE(m.find("127.0.0.1"), std::string::npos) << m;
  }
  EXPECT_EQ(MaskPassword("postgresql://u:pw@h/db?password=x&sslmode=require"),
            "postgresql://u:***@h/db?password=***&sslmode=require");

  const auto dir = std::filesystem::temp_directory_path();
  EXPECT_THROW(OpenDatabase((dir / "no-such-coolsel.sqlite").string()), DbError);
  const auto junk = dir / ("coolsel-junk-" + std::to_string(::getpid()) + ".sqlite");
  std::ofstream(junk) << std::string(4096, 'x');
  EXPECT_THROW(OpenDatabase(junk.string()), DbError);
  std::filesystem::remove(junk);
}

TEST(Database, NumbersFromCatalogueFields) {
  EXPECT_EQ(DbNumber(DbValue{std::int64_t(12)}), 12);
  EXPECT_EQ(DbNumber(DbValue{2.5}), 2.5);
  EXPECT_EQ(DbNumber(DbValue{std::string(" 3,75")}), 3.75);  // typed with a decimal comma
  EXPECT_EQ(DbNumber(DbValue{std::string("n/a")}), 0);
  EXPECT_EQ(DbNumber(DbValue{}), 0);
  EXPECT_EQ(DbText(DbValue{0.1}), "0.1");
  EXPECT_EQ(DbText(DbValue{DbBlob{"\x01\xab"}}), "01ab");
}

}  // namespace
