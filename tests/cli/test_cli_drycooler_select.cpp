// coolsel-cli drycooler select: the same rows, values and proposed row as the selection itself
// (the window calls the same function with the same fields), the filters as options, the
// explanation of every design left out, the thread count changing nothing, and bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "../data/dcselect/FixtureList.h"
#include "engines/FanCatalogue.h"
#include "modules/DrycoolerSelection.h"
#include "numerics/UnitUtil.h"
#include "properties/LiquidCatalogue.h"

#include "CliRun.h"

using nlohmann::json;
using namespace coolsel;
namespace fs = std::filesystem;

namespace {

json SelectJson(const std::string& args) {
  const CliRun r = Cli("--format json drycooler select " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? json::parse(r.out) : json::array();
}

std::vector<std::string> Names(const json& rows) {
  std::vector<std::string> n;
  for (const json& r : rows) n.push_back(r["Name"]);
  return n;
}

std::string DefaultName(const json& rows) {
  for (const json& r : rows)
    if (r["default"] == true) return r["Name"];
  return "";
}

// The fixture list of the selection tests, written where the command can read it.
class CliDrycoolerSelectList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FanArray fans;
    std::string error;
    ASSERT_EQ(ReadFanFile(std::string(COOLSEL_DATA_ROOT) + "/" + kFanFileName, fans, error), ReadStatus::Ok);
    path_ = (fs::temp_directory_path() / ("coolsel-dcsel-" + std::to_string(::getpid()) + ".DCList")).string();
    ASSERT_TRUE(WriteDCListFile(path_, dcfixture::List(fans), error)) << error;
  }
  static void TearDownTestSuite() { fs::remove(path_); }
  static std::string List() { return "--list '" + path_ + "'"; }
  static std::string path_;
};
std::string CliDrycoolerSelectList::path_;

}  // namespace

// The demo list at the window's defaults: the command's rows are the selection's rows, value for
// value, its grid cells the window's and the proposed row the same.
TEST(CliDrycoolerSelect, DemoListEqualsTheSelectionAtTheWindowDefaults) {
  DCListArray list;
  std::string error;
  ASSERT_EQ(ReadDCListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kDCListMain, list, error), ReadStatus::Ok);
  std::vector<liq> liquids;
  LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, liquids, error);
  ASSERT_FALSE(liquids.empty());
  DCInputs in;
  in.Liquid = TLiquid(liquids[0]);
  in.TLiqOut = 40.65;  // the outlet field after the balance, two decimals
  DCFilters f;
  const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, ',');
  ASSERT_GT(run.Rows(), 10);

  const json rows = SelectJson("");
  ASSERT_EQ(int(rows.size()), run.Rows());
  for (int r = 0; r < run.Rows(); ++r) {
    const DrycoolerProperty& d = list[std::size_t(run.Position(r))];
    SCOPED_TRACE(d.Name);
    EXPECT_EQ(rows[r]["row"], r + 1);
    EXPECT_EQ(rows[r]["Name"], d.Name);
    EXPECT_EQ(rows[r]["Capacity"].get<double>(), d.Capacity);
    EXPECT_EQ(rows[r]["SecRes"].get<double>(), d.SecRes);
    EXPECT_EQ(rows[r]["LPD"].get<double>(), d.LPD);
    EXPECT_EQ(rows[r]["default"], r == run.DefaultRow);
  }

  // Table and CSV show the grid's texts under its headings; the proposed row is marked.
  const CliRun csv = Cli("--format csv drycooler select --threads 1");
  ASSERT_EQ(csv.code, 0) << csv.err;
  const auto grid = DCGridRows(list, run, f, ',');
  const std::string header = csv.out.substr(0, csv.out.find('\n'));
  EXPECT_EQ(header,
            "row,Название,\"Теплопередача,кВт\",\"Потр_мощность,кВт\",\"Тжидк_вых, °C\",\"Расх_возд, куб.м/ч\","
            "\"Dp по возд., Па\",\"Dp по жидк., кПа\",\"Уровень шума, дБа\",\"Стоимость, евро\",default");
  std::string expected = header + "\n";
  for (int r = 0; r < run.Rows(); ++r) {
    expected += std::to_string(r + 1);
    for (const std::string& cell : grid[std::size_t(r)]) expected += "," + (cell.find(',') != std::string::npos ? "\"" + cell + "\"" : cell);
    expected += std::string(",") + (r == run.DefaultRow ? "*" : "") + "\n";
  }
  EXPECT_EQ(csv.out, expected);
}

TEST_F(CliDrycoolerSelectList, FiltersAsOptionsGiveTheWindowsRows) {
  struct Case {
    const char* args;
    std::vector<std::string> names;
    const char* proposed;
  } cases[] = {
      {"", {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"--poles 4,6,8,12", {"I-3-1500", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"--supply 380В/3ф/50Гц", {"I-3-1500", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"--types I", {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500"}, "I-4-2500"},
      {"--delivery any",
       {"I-3-1500", "I-3-2500-EC", "I-3-2500-0", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"},
       "V-3-2500"},
      {"--fins 1,2", {}, ""},
      {"--range band", {"V-4-1500", "V-3-2500"}, "V-3-2500"},
      {"--min-price no", {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-4-1500"},
      {"--duty 85 --derive tout",
       {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"},
       "I-4-2500-Q"},
      {"--max-dp 20", {"V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"--max-noise 58", {"I-3-1500", "I-4-2500-Q", "I-4-2500", "V-4-1500"}, "V-4-1500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const json rows = SelectJson(List() + " " + c.args);
    EXPECT_EQ(Names(rows), c.names);
    EXPECT_EQ(DefaultName(rows), c.proposed);
  }
}

TEST_F(CliDrycoolerSelectList, ThreadCountChangesNothing) {
  const CliRun one = Cli("--format json drycooler select --threads 1 --delivery any " + List());
  const CliRun four = Cli("--format json drycooler select --threads 4 --delivery any " + List());
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.out, four.out);
}

TEST_F(CliDrycoolerSelectList, ExplainNamesTheFilterOfEveryDesignLeftOut) {
  const CliRun r = Cli("--format json drycooler select --explain --range band --supply 380В/3ф/50Гц " + List());
  ASSERT_EQ(r.code, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(Names(j["rows"]), (std::vector<std::string>{"V-4-1500", "V-3-2500"}));
  std::map<std::string, std::pair<std::string, std::string>> why;
  for (const json& d : j["dropped"]) why[d["Name"]] = {d["filter"], d["value"]};
  EXPECT_EQ(why.size(), 9u);
  EXPECT_EQ(why["N-3-1500"].first, "тип не отмечен");
  EXPECT_EQ(why["N-3-1500"].second, "N");
  EXPECT_EQ(why["I-3-2500-0"].first, "срок поставки не короткий");
  EXPECT_EQ(why["I-3-2500-EC"].first, "напряжение питания не отмечено");
  EXPECT_EQ(why["I-6-3500"].first, "сопротивление по жидкости на входе больше допустимого");
  EXPECT_EQ(why["I-2-2500-N"].first, "уровень шума выше допустимого");
  EXPECT_EQ(why["I-2-2500-N"].second, "80 дБа");
  for (const char* band : {"I-3-1500", "I-4-2500", "V-4-2500", "I-4-2500-Q"})
    EXPECT_EQ(why[band].first, "производительность вне диапазона") << band;

  // The table lists the rows, then the designs left out.
  const CliRun t = Cli("drycooler select --explain --types V " + List());
  ASSERT_EQ(t.code, 0) << t.err;
  EXPECT_NE(t.out.find("I-3-1500"), std::string::npos);
  EXPECT_NE(t.out.find("тип не отмечен"), std::string::npos);
}

TEST_F(CliDrycoolerSelectList, BadInput) {
  struct Case {
    const char* args;
    int code;
    const char* err;
  } cases[] = {
      // The window's checks: all failures, then the warnings, exit 2.
      {"--tliq-in 25", 2, "Температура воздуха должна быть меньше температуры жидкости на входе"},
      {"--alt 4.01 --rh 101", 2, "Высота над уровнем моря превышает допустимых 4 км; Относительная влажность не должна первышать 100%"},
      {"--derive flow --tliq-out 46", 2, "Температура на выходе должна быть меньше температуры на входе"},
      {"--derive tout --tliq-out 30", 2, "--tliq-out"},
      {"--fins 3", 2, "--fins: \"3\""},
      {"--poles 5", 2, "--poles"},
      {"--threads -1", 2, "--threads"},
      {"--range some", 2, "--range"},
      {"--list /nonexistent/x.DCList", 3, "не найден"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string args = std::string(c.args).find("--list") == std::string::npos ? List() + " " + c.args : c.args;
    const CliRun r = Cli("drycooler select " + args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  // A warning alone goes to standard error and the run goes on.
  const CliRun w = Cli("--format json drycooler select --tair -36 --tliq-in 10 --duty 50 " + List());
  EXPECT_EQ(w.code, 0) << w.err;
  EXPECT_NE(w.err.find("Температура воздуха ниже допустимой рабочей температуры вентилятора!"), std::string::npos);
  EXPECT_TRUE(json::parse(w.out).is_array());
}
