// coolsel-cli evaporator rate-list: the demo start list rated in list order, the same output on
// one and on two threads, each row equal to the single rating of that entry, designs the model
// cannot take kept as rows, and bad input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "CliRun.h"
#include "modules/STEvList.h"

using nlohmann::json;
using namespace coolsel;
namespace fs = std::filesystem;

namespace {

const std::string kDemo = std::string(COOLSEL_DATA_ROOT) + "/" + kSTEvListMain;

STEvList DemoList() {
  STEvList list;
  std::string error;
  EXPECT_EQ(ReadSTEvListFile(kDemo, list, error), ReadStatus::Ok) << error;
  return list;
}

fs::path Scratch() {
  const fs::path d = fs::temp_directory_path() / ("coolsel-cli-stevlist-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(CliEvaporatorList, DemoListInOrderSameOnOneAndTwoThreads) {
  const STEvList list = DemoList();
  const std::string conditions = " --ref R134a --duty 300";
  const CliRun one = Cli("--format json evaporator rate-list --threads 1" + conditions);
  const CliRun two = Cli("--format json evaporator rate-list --threads 2 --list '" + kDemo + "'" + conditions);
  ASSERT_EQ(one.code, 0) << one.err;
  ASSERT_EQ(two.code, 0) << two.err;
  EXPECT_EQ(one.out, two.out);  // the default list is the start list; the numbers do not depend on threads
  const json rows = json::parse(one.out);
  ASSERT_TRUE(rows.is_array());
  ASSERT_EQ(rows.size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(rows[i]["Name"], list[i].Name);
    EXPECT_EQ(rows[i]["method"], "zone");
    EXPECT_TRUE(rows[i]["Margin"].is_number());
  }
  // Each row is what the single rating of that entry gives.
  for (std::size_t i : {std::size_t(0), std::size_t(17), list.size() - 1}) {
    const CliRun single =
        Cli("--format json evaporator rate --list '" + kDemo + "' --name '" + list[i].Name + "'" + conditions);
    ASSERT_EQ(single.code, 0) << single.err;
    const json s = json::parse(single.out);
    for (const char* key : {"Margin", "RefPD", "LPD", "HPD", "tm", "wRefOut", "wLiqM", "MassflowRef"})
      EXPECT_EQ(rows[i][key], s[key]) << list[i].Name << " " << key;
  }

  // CSV: a header line and one line per design.
  const CliRun csv = Cli("--format csv evaporator rate-list --ref R134a --duty 300 --threads 2");
  ASSERT_EQ(csv.code, 0) << csv.err;
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), std::ptrdiff_t(list.size() + 1));
}

// A design the model cannot take (a wall thicker than the tube radius) keeps its row with the
// reason; the others are rated.
TEST(CliEvaporatorList, UnratableDesignKeepsItsRow) {
  const fs::path dir = Scratch();
  STEvList list = DemoList();
  list.resize(3);
  list[1].Name = "толстая стенка";
  list[1].WallTickX = list[1].DnarX;
  const std::string path = (dir / "x.STEvList").string();
  std::string error;
  ASSERT_TRUE(WriteSTEvListFile(path, list, error)) << error;
  const CliRun r = Cli("--format json evaporator rate-list --ref R134a --duty 50 --list '" + path + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  const json rows = json::parse(r.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1]["Name"], "толстая стенка");
  EXPECT_EQ(rows[1]["codemistake"], 1);
  EXPECT_NE(rows[1]["messmistake"].get<std::string>().find("WallTickX"), std::string::npos);
  EXPECT_EQ(rows[0]["codemistake"], 0);
  EXPECT_EQ(rows[2]["codemistake"], 0);
}

TEST(CliEvaporatorList, BadInput) {
  const fs::path dir = Scratch();
  const std::string damaged = (dir / "bad.STEvList").string();
  std::ofstream(damaged, std::ios::binary) << std::string("\x05\x00\x00\x00garbage", 11);
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--list '" + (dir / "none.STEvList").string() + "'", 3, "не найден"},
      {"--list '" + damaged + "'", 3, "bad.STEvList"},
      {"--threads -1", 2, "threads"},
      {"--ref NoSuchRef", 2, "NoSuchRef"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("evaporator rate-list " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}
