// coolsel-cli liqcooler select: the same rows, values and proposed row as the selection itself on
// the demo list, the filters as options with the window's defaults, the explanation of every
// design left out, the thread count changing nothing, and the checks' messages on bad input.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modules/LiqcoolerSelection.h"
#include "properties/LiquidCatalogue.h"

#include "CliRun.h"

using nlohmann::json;
using namespace coolsel;

namespace {

json SelectJson(const std::string& args) {
  const CliRun r = Cli("--format json liqcooler select " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? json::parse(r.out) : json::array();
}

struct Demo {
  LiqCoolerList list;
  LCInputs in;
  Demo() {
    std::string error;
    EXPECT_EQ(ReadLCListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kLCListMain, list, error), ReadStatus::Ok);
    std::vector<liq> liquids;
    LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, liquids, error);
    EXPECT_GT(liquids.size(), 2u);
    if (liquids.size() > 2) in.Liquid = TLiquid(liquids[2]);
  }
};

}  // namespace

// The window's defaults and a cold glycol case: the command's rows are the selection's rows,
// value for value, its grid cells the window's and the proposed row the same.
TEST(CliLiqcoolerSelect, DemoListEqualsTheSelection) {
  struct Case {
    std::string args;
    void (*set)(LCInputs&, LCFilters&);
  } cases[] = {
      {"", [](LCInputs&, LCFilters&) {}},
      {"--liquid 2 --conc 40 --tair 2 --rh 85 --tliq-in -8 --delivery old --fin-pitch-max 20 --series PT,WTN",
       [](LCInputs& in, LCFilters& f) {
         in.Concentration = 40;
         in.TAir = 2;
         in.Humidity = 0.85;
         in.TLiqIn = -8;
         f.Delivery = LCDelivery::Old;
         f.MaxStep = 20;
         f.Series = {true, false, true};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Demo demo;
    LCInputs& in = demo.in;
    LCFilters f;
    if (c.args.empty()) {
      std::vector<liq> liquids;
      std::string error;
      LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, liquids, error);
      in.Liquid = TLiquid(liquids.at(0));
    }
    c.set(in, f);
    ASSERT_TRUE(LCDeriveAsShown(in, LCDerived::TLiqOut, in.Liquid));
    f.MinStep = LCMinFinPitch(in.TLiqIn);
    const LCSelectionRun run = LCRunSelection(demo.list, in, in.Liquid, f, ',');
    ASSERT_GT(run.Rows(), 2);

    const json rows = SelectJson(c.args);
    ASSERT_EQ(int(rows.size()), run.Rows());
    for (int r = 0; r < run.Rows(); ++r) {
      const LiqcoolerProperty& d = demo.list[std::size_t(run.Position(r))];
      SCOPED_TRACE(d.Name);
      EXPECT_EQ(rows[r]["row"], r + 1);
      EXPECT_EQ(rows[r]["Name"], d.Name);
      EXPECT_EQ(rows[r]["Capacity"].get<double>(), d.Capacity);
      EXPECT_EQ(rows[r]["CapacitySensible"].get<double>(), d.CapacitySensible);
      EXPECT_EQ(rows[r]["LPD"].get<double>(), d.LPD);
      EXPECT_EQ(rows[r]["default"], r == run.DefaultRow);
    }

    // CSV shows the grid's texts under its headings; the proposed row is marked.
    const CliRun csv = Cli("--format csv liqcooler select --threads 1 " + c.args);
    ASSERT_EQ(csv.code, 0) << csv.err;
    const auto grid = LCGridRows(demo.list, run, f, ',');
    const std::string header = csv.out.substr(0, csv.out.find('\n'));
    EXPECT_EQ(header,
              "row,Название,\"Qх,кВт\",\"Потр_мощн.,кВт\",\"Lстр до 0,5м/с\",\"Тжидк_вых, °C\","
              "\"Расх_возд, куб.м/ч\",\"Dp по возд., Па\",\"Dp по жидк., кПа\",\"Уровень шума, дБа\","
              "\"Стоимость, евро\",default");
    std::string expected = header + "\n";
    for (int r = 0; r < run.Rows(); ++r) {
      expected += std::to_string(r + 1);
      for (const std::string& cell : grid[std::size_t(r)])
        expected += "," + (cell.find(',') != std::string::npos ? "\"" + cell + "\"" : cell);
      expected += std::string(",") + (r == run.DefaultRow ? "*" : "") + "\n";
    }
    EXPECT_EQ(csv.out, expected);
  }
}

TEST(CliLiqcoolerSelect, FiltersThreadsAndExplanation) {
  // One thread or two: the same output, byte for byte.
  const std::string args = "--format json liqcooler select --delivery old --fin-pitch-max 20 --explain";
  const CliRun one = Cli(args + " --threads 1"), two = Cli(args + " --threads 2");
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.out, two.out);

  // Every design is listed or explained; the EC fans are dropped by the pole list, the given air
  // flows pass with "EC" and go without it.
  const json all = json::parse(one.out);
  std::map<std::string, std::string> why;
  for (const json& d : all["dropped"]) why[d["Name"]] = d["filter"];
  EXPECT_EQ(why["ZKH 3-800-5-EC"], "полюсность не отмечена");
  EXPECT_EQ(why["WTN 2-500-9-220"], "срок поставки не подходит");
  EXPECT_EQ(all["rows"].size() + all["dropped"].size(), Demo().list.size());
  const json noEC = SelectJson("--delivery old --fin-pitch-max 20 --poles 2 4 6 8 12");
  const json withEC = SelectJson("--delivery old --fin-pitch-max 20 --poles EC");
  EXPECT_EQ(noEC.size() + withEC.size(), all["rows"].size());
  for (const json& r : withEC) EXPECT_EQ(r["StreamLenght"], 0) << r["Name"];

  // Narrowing filters keep a subset, in the same order.
  const json pt = SelectJson("--series PT --delivery fast --fin-pitch-min 6.99 --fin-pitch-max 7");
  ASSERT_FALSE(pt.empty());
  for (const json& r : pt) {
    EXPECT_EQ(r["SeriaDC"], "PT");
    EXPECT_NE(std::string(r["Name"]).find("-7"), std::string::npos) << r["Name"];
  }
}

TEST(CliLiqcoolerSelect, BadInput) {
  const struct {
    std::string args;
    int code;
    std::string text;
  } cases[] = {
      {"--tair 5", 2, "Температура воздуха должна быть больше температуры жидкости на входе"},
      {"--derive flow --tliq-out 6", 2, "Температура на входе должна быть меньше температуры на выходе"},
      {"--flow 0", 2, "Расход должен быть больше 0"},
      {"--derive tout --tliq-out 9", 2, "--tliq-out"},
      {"--series XX", 2, "--series"},
      {"--delivery slow", 2, "--delivery"},
      {"--frost -1", 2, "--frost"},
      {"--frost 5", 2, "закрывает проход воздуха"},
      {"--list /nonexistent.LCList", 3, "не найден"},
  };
  for (const auto& c : cases) {
    const CliRun r = Cli("liqcooler select " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << "\n"
                                                     << r.err;
  }
}
