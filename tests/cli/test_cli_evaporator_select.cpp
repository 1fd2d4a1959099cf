// coolsel-cli evaporator select: the same rows, margins and proposed row as the selection itself
// on the demo list, the filters as options, the grid in either language, the explanation of every
// design left out, and the checks' messages (in the chosen language) on bad input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modules/STEvSelection.h"
#include "properties/LiquidCatalogue.h"
#include "properties/RefFile.h"

#include "CliRun.h"

using nlohmann::json;
using namespace coolsel;

namespace {

json SelectJson(const std::string& args) {
  const CliRun r = Cli("--format json evaporator select --ref R134a --liquid Water " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? json::parse(r.out) : json::array();
}

struct Demo {
  STEvModels list;
  TRef ref;
  TLiquid water;
  Demo() {
    std::string error;
    STEvList records;
    EXPECT_EQ(ReadSTEvListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kSTEvListMain, records, error), ReadStatus::Ok);
    list = STEvModelsOf(records);
    EXPECT_EQ(ref.ReadFromFile(RefFilePath(std::string(COOLSEL_DATA_ROOT) + "/Refdata", "R134a"), error),
              ReadStatus::Ok);
    std::vector<liq> liquids;
    LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, liquids, error);
    for (const liq& x : liquids)
      if (x.NameEng == "Water") water = TLiquid(x);
  }
};

}  // namespace

// Two sets of conditions: the command's rows are the selection's rows in the same order, margin
// for margin, with the same proposed row.
TEST(CliEvaporatorSelect, DemoListEqualsTheSelection) {
  struct Case {
    std::string args;
    double dutykW, tevap, tliqIn, tliqOut;
    bool minPrice;
  } cases[] = {
      {"--duty 300 --all-designs --min-price no", 300, 2, 12, 7, false},
      {"--duty 150 --tevap 0 --tliq-in 10 --tliq-out 5 --all-designs", 150, 0, 10, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Demo demo;
    STEvInputs in;
    in.Duty = c.dutykW * 1000;
    in.TEvapDew = c.tevap;
    in.tLiqIn = c.tliqIn;
    in.tLiqOut = c.tliqOut;
    ASSERT_TRUE(STEvDeriveAsShown(in, STEvDerived::Flow, demo.water));
    STEvSetMassFlow(in, demo.ref);
    STEvFilters f;
    f.OnlyActual = false;
    f.MinPrice = c.minPrice;
    const STEvSelectionRun run = STEvRunSelection(demo.list, demo.ref, in, demo.water, f);
    ASSERT_GT(run.Rows(), 1);

    const json rows = SelectJson(c.args + " --threads 2");
    ASSERT_EQ(int(rows.size()), run.Rows());
    for (int r = 0; r < run.Rows(); ++r) {
      const STEvProperty& d = demo.list[std::size_t(run.Position(r))];
      EXPECT_EQ(rows[r]["row"], r + 1);
      EXPECT_EQ(rows[r]["Name"], d.Main.Name);
      EXPECT_DOUBLE_EQ(rows[r]["Margin"].get<double>(), d.Margin);
      EXPECT_DOUBLE_EQ(rows[r]["LPD"].get<double>(), d.LPD);
      EXPECT_EQ(rows[r]["default"], r == run.DefaultRow);
    }
  }
}

TEST(CliEvaporatorSelect, FiltersLanguageAndExplanation) {
  // The band filters the rows; the ticked type alone is listed.
  const json band = SelectJson("--duty 300 --all-designs --range band --band-min 0 --band-max 40");
  for (const json& row : band) {
    EXPECT_GE(row["Margin"].get<double>(), 0);
    EXPECT_LE(row["Margin"].get<double>(), 40);
  }
  const json onePass = SelectJson("--duty 300 --all-designs --types I");
  for (const json& row : onePass) EXPECT_EQ(row["TypeSTEv"], "I");
  const json cuNi = SelectJson("--duty 300 --all-designs --materials cupronickel");
  for (const json& row : cuNi) EXPECT_EQ(row["DensityTr"].get<double>(), 8899);

  // The grid's headings follow --lang; the explanation names what dropped each design.
  const CliRun en = Cli("--format csv evaporator select --ref R134a --liquid Water --duty 300 --lang en");
  ASSERT_EQ(en.code, 0) << en.err;
  EXPECT_NE(en.out.find("Margin, %"), std::string::npos) << en.out;
  EXPECT_NE(en.out.find("Heat ex. surf. m^2"), std::string::npos);
  const CliRun ru = Cli("--format csv evaporator select --ref R134a --liquid Water --duty 300");
  ASSERT_EQ(ru.code, 0) << ru.err;
  EXPECT_NE(ru.out.find("Запас, %"), std::string::npos) << ru.out;

  const CliRun x = Cli("--format json evaporator select --ref R134a --liquid Water --duty 300 --types I --explain");
  ASSERT_EQ(x.code, 0) << x.err;
  const json all = json::parse(x.out);
  ASSERT_TRUE(all.contains("dropped"));
  bool typeDropped = false;
  for (const json& d : all["dropped"])
    typeDropped = typeDropped || (d["filter"] == "тип не отмечен" && d["value"] == "U");
  EXPECT_TRUE(typeDropped) << all["dropped"].dump();
}

TEST(CliEvaporatorSelect, ChecksRefuseWithTheirMessages) {
  const CliRun hot = Cli("evaporator select --ref R134a --liquid Water --tevap 44");
  EXPECT_EQ(hot.code, 2);
  EXPECT_NE(hot.err.find("Температура паров хладагента на выходе из теплообменника = 49°C выше температуры "
                         "конденсации =45°C;"),
            std::string::npos)
      << hot.err;
  const CliRun noDuty = Cli("evaporator select --ref R134a --liquid Water --duty 0 --flow 20 --derive tout --lang en");
  EXPECT_EQ(noDuty.code, 2);
  EXPECT_NE(noDuty.err.find("Duty must be more than zero!"), std::string::npos) << noDuty.err;
  const CliRun both = Cli("evaporator select --ref R134a --liquid Water --flow 30");
  EXPECT_EQ(both.code, 2);
  EXPECT_NE(both.err.find("--derive flow"), std::string::npos) << both.err;
  // The superheat warning leaves the U-tubes out but the run goes on.
  const CliRun warm = Cli("--format json evaporator select --ref R134a --liquid Water --superheat 8 --all-designs");
  EXPECT_EQ(warm.code, 0) << warm.err;
  EXPECT_NE(warm.err.find("Выбор будет происходить только среди однопроходных моделей!"), std::string::npos);
  for (const json& row : json::parse(warm.out)) EXPECT_EQ(row["TypeSTEv"], "I");
}
