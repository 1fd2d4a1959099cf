// The air-cooler cache refresh from the Coolers database: the demo database reproduces the demo
// cache byte for byte, 120 records give 135 360 bytes, and every failure leaves the cache as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/CoolerRefresh.h"
#include "shell/DataSources.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class CoolerRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("coolsel-refresh-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    length_ = (dir_ / "Length.dat").string();
    table_ = (dir_ / "Coolertable.dat").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A cache that must survive a failed refresh.
  void OldCache() {
    std::ofstream(length_, std::ios::binary) << "old length";
    std::ofstream(table_, std::ios::binary) << "old table";
  }
  void ExpectOldCache() {
    EXPECT_EQ(Bytes(length_), "old length");
    EXPECT_EQ(Bytes(table_), "old table");
  }
  std::unique_ptr<Database> Store(const DbTable& t) {
    auto db = OpenDatabase((dir_ / "Coolers.sqlite").string(), true);
    db->WriteTables({t});
    return db;
  }
  fs::path dir_;
  std::string length_, table_;
};

TEST_F(CoolerRefresh, DemoDatabaseGivesTheDemoCache) {
  const std::string root = COOLSEL_DATA_ROOT;
  auto db = OpenCatalogueDatabase(root, kCoolersDatabase, "");
  int count = 0;
  std::string error;
  ASSERT_TRUE(RefreshCoolerCache(*db, length_, table_, count, error)) << error;
  EXPECT_GT(count, 90);
  EXPECT_EQ(Bytes(length_), Bytes(fs::path(root) / kCoolerLength));
  EXPECT_EQ(Bytes(table_), Bytes(fs::path(root) / kCoolerTable));
}

TEST_F(CoolerRefresh, HundredTwentyRecordsByFieldPosition) {
  CoolersMass coolers(120);
  for (int i = 0; i < 120; ++i) {
    coolers[i].Name = "ВО-" + std::to_string(i);
    coolers[i].Capasity = 1000.5 * (i + 1);
    coolers[i].PoleNumber = 4 + i % 3 * 2;
    coolers[i].CoolerType = "NKW";
    coolers[i].t0max = -i * 0.25;
  }
  coolers[0].Dimentions = "Ø 500 ✓";             // outside Windows-1251: "?"
  coolers[1].ImageLink = std::string(150, 'x');  // cut to its 100-character field
  DbTable t = CoolerCatalogueTable(coolers);
  t.rows[2][22] = 5.6;  // an integer field typed as a real rounds
  auto db = Store(t);
  int count = 0;
  std::string error;
  ASSERT_TRUE(RefreshCoolerCache(*db, length_, table_, count, error)) << error;
  EXPECT_EQ(count, 120);
  EXPECT_EQ(Bytes(length_), std::string("\x78\0\0\0", 4));
  EXPECT_EQ(fs::file_size(table_), 135360u);
  CoolersMass back;
  ASSERT_EQ(ReadCoolerTable(length_, table_, back, error), ReadStatus::Ok) << error;
  ASSERT_EQ(back.size(), 120u);
  EXPECT_EQ(back[119].Name, "ВО-119");
  EXPECT_EQ(back[119].Capasity, 1000.5 * 120);
  EXPECT_EQ(back[119].t0max, -119 * 0.25);
  EXPECT_EQ(back[1].PoleNumber, 6);
  EXPECT_EQ(back[2].PoleNumber, 6);
  EXPECT_EQ(back[0].Dimentions, "? 500 ?");
  EXPECT_EQ(back[1].ImageLink, std::string(100, 'x'));
}

TEST_F(CoolerRefresh, FailuresLeaveTheCacheAlone) {
  DbTable narrow = CoolerCatalogueTable(CoolersMass(3));
  narrow.columns.pop_back();
  for (auto& row : narrow.rows) row.pop_back();
  OldCache();
  int count = 0;
  std::string error;
  {
    auto db = Store(narrow);
    EXPECT_FALSE(RefreshCoolerCache(*db, length_, table_, count, error));
    EXPECT_NE(error.find("35"), std::string::npos) << error;
    ExpectOldCache();
  }
  {
    auto db = Store(DbTable{"other", {{"x", DbType::Integer}}, {}});
    fs::remove(dir_ / "Coolers.sqlite");
    db = Store(DbTable{"other", {{"x", DbType::Integer}}, {}});
    EXPECT_FALSE(RefreshCoolerCache(*db, length_, table_, count, error));
    EXPECT_NE(error.find(kCoolersTable), std::string::npos) << error;
    ExpectOldCache();
  }
  // The database breaks after it was opened: nothing is written.
  auto db = Store(CoolerCatalogueTable(CoolersMass(5)));
  std::fstream(dir_ / "Coolers.sqlite", std::ios::in | std::ios::out | std::ios::binary) << std::string(4096, 'z');
  EXPECT_FALSE(RefreshCoolerCache(*db, length_, table_, count, error));
  EXPECT_FALSE(error.empty());
  ExpectOldCache();
}

}  // namespace
