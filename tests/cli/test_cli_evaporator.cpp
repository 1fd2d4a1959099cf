// coolsel-cli evaporator rate: the window's defaults (the flow derived from the duty), both
// ratings, the conditions as options, the sheets in both languages, an entry of the demo list,
// the window's checks and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "CliRun.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
  return "'" + std::string(COOLSEL_TEST_DATA) + "/evaporator/" + name + "'";
}

json RateJson(const std::string& args) {
  const CliRun r = Cli("--format json evaporator rate " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

double Num(const json& j, const char* key) { return j.at(key).get<double>(); }

}  // namespace

// The window's initial fields: the seventh refrigerant, 2 °C evaporating, 45 °C condensing, 1 K
// subcooling, 5 K superheat, 1000 kW, water 12 → 7 °C with the flow derived, fouling 0.43·10⁻⁴.
TEST(CliEvaporator, DefaultsAndTheDerivedFlow) {
  const json j = RateJson("--design " + Fixture("u2_684.json"));
  ASSERT_TRUE(j.contains("Margin"));
  EXPECT_EQ(j["ref"], "R404A");
  EXPECT_EQ(j["Duty"], 1e6);
  EXPECT_EQ(j["TEvapDew"], 2.0);
  EXPECT_EQ(j["tCond"], 45.0);
  EXPECT_EQ(j["tsc"], 1.0);
  EXPECT_EQ(j["tsh"], 5.0);
  EXPECT_NEAR(Num(j, "Foulingliq"), 0.43e-4, 1e-18);
  EXPECT_EQ(j["flowDerived"], true);
  // 1000 kW over 5 K of water: about 171.6 m³/h, kept with two decimals as the window's field.
  const double flow = Num(j, "VolFlowLiqIn") * 3600;
  EXPECT_NEAR(flow, 171.6, 0.5);
  EXPECT_NEAR(flow * 100, std::round(flow * 100), 1e-6);
  EXPECT_EQ(j["method"], "zone");
  EXPECT_EQ(j["codemistake"], 0);
  EXPECT_NEAR(Num(j, "Capacity"), 1e6, 1e-6);
  EXPECT_NEAR(Num(j, "AreaNeed"), Num(j, "ExtArea") * (1 - Num(j, "Margin") / 100), 1e-9);
  for (const char* k : {"MassflowRef", "MassflowLiq", "RefPD", "HPD", "LPD", "wRefOut", "wRefIn", "wRefStrat", "wLiqM",
                        "AlfaR", "AlfaL"})
    EXPECT_GT(Num(j, k), 0) << k;
  EXPECT_NEAR(Num(j, "MassflowLiq"), Num(j, "VolFlowLiqIn") * 1000, 2);
}

TEST(CliEvaporator, BothMethodsAndTheElementGrid) {
  const std::string design = "--design " + Fixture("u4_8baffles.json") + " --ref R134a --duty 300";
  const json zone = RateJson(design);
  const json element = RateJson(design + " --method element --elements");
  EXPECT_EQ(element["method"], "element");
  ASSERT_TRUE(element.contains("elements"));
  EXPECT_EQ(element["elements"].size(), 4u * 9u);
  double q = 0;
  for (const json& e : element["elements"]) q += e["q"].get<double>();
  EXPECT_NEAR(q, 300e3, 1e-3);
  EXPECT_TRUE(std::isfinite(Num(element, "Margin")));
  EXPECT_NE(Num(element, "Margin"), Num(zone, "Margin"));
  EXPECT_GE(element["NumIteration"].get<int>(), 1);
  EXPECT_LE(element["NumIteration"].get<int>(), 21);
  // The same liquid side in both.
  EXPECT_DOUBLE_EQ(Num(element, "LPD"), Num(zone, "LPD"));
  EXPECT_DOUBLE_EQ(Num(element, "wLiqM"), Num(zone, "wLiqM"));
}

TEST(CliEvaporator, ConditionsMoveTheMargin) {
  const std::string design = "--design " + Fixture("u2_684.json") + " --ref R134a";
  const json base = RateJson(design + " --duty 400");
  const json more = RateJson(design + " --duty 500");
  const json flow = RateJson(design + " --duty 400 --flow 80 --tliq-out 7.7 --fouling-liq 1e-4 --fouling-ref 1e-4");
  const json chen = RateJson(design + " --duty 400 --chen");
  EXPECT_LT(Num(more, "Margin"), Num(base, "Margin"));
  EXPECT_EQ(flow["flowDerived"], false);
  EXPECT_NEAR(Num(flow, "VolFlowLiqIn"), 80.0 / 3600, 1e-15);
  EXPECT_NEAR(Num(flow, "FoulingRef"), 1e-4, 1e-18);
  EXPECT_EQ(chen["AlfaEvCalculateMethod"], 1);
  EXPECT_NE(Num(chen, "AlfaR"), Num(base, "AlfaR"));
}

TEST(CliEvaporator, Sheets) {
  const std::string design = "--design " + Fixture("u2_684.json") + " --ref R134a --duty 400";
  const json ru = RateJson(design + " --report short");
  ASSERT_TRUE(ru.contains("shortReport"));
  EXPECT_EQ(ru["shortReport"][1]["parameter"], "Требуемая холодопроизводительность, кВт");
  EXPECT_EQ(ru["shortReport"][1]["value"], "400,00");
  const json en = RateJson(design + " --report full --lang en");
  ASSERT_TRUE(en.contains("fullReport"));
  EXPECT_EQ(en["fullReport"][1]["parameter"], "Required cooling capacity, kW");
  EXPECT_EQ(en["fullReport"][1]["value"], "400.00");
  bool pageBreak = false;
  for (const json& l : en["fullReport"]) pageBreak = pageBreak || l["parameter"] == "np";
  EXPECT_TRUE(pageBreak);
  const CliRun table = Cli("evaporator rate " + design + " --report short");
  EXPECT_EQ(table.code, 0) << table.err;
  EXPECT_NE(table.out.find("Запас, %"), std::string::npos);
}

TEST(CliEvaporator, EntryOfTheDemoList) {
  const std::string list = std::string(COOLSEL_DATA_ROOT) + "/STEvaparators/STEvaparators/Main.STEvList";
  const json j = RateJson("--list '" + list + "' --index 0 --ref R134a --duty 100");
  ASSERT_TRUE(j.contains("Name"));
  EXPECT_TRUE(std::isfinite(Num(j, "Margin")));
  const CliRun r = Cli("evaporator rate --list '" + list + "' --index 100000");
  EXPECT_EQ(r.code, 2);
}

// Without a spacing in the file the window's rule applies: 3570 mm tubes with end spaces of 349
// and 309 mm give 1456 mm between three baffles; one baffle sits at the middle, 1785 mm.
TEST(CliEvaporator, BaffleSpacingDerivedAsTheWindowDoes) {
  const fs::path dir = fs::temp_directory_path() / ("coolsel-stev-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (auto [baffles, spacing] : {std::pair{3, 1.456}, std::pair{1, 1.785}, std::pair{21, 0.1456}}) {
    const fs::path file = dir / ("b" + std::to_string(baffles) + ".json");
    std::ofstream(file) << "{\"NBaffles\": " << baffles << "}";
    const json j = RateJson("--design '" + file.string() + "' --ref R134a --duty 300");
    EXPECT_NEAR(Num(j, "BaffleDistance"), spacing, 1e-12) << baffles;
  }
  fs::remove_all(dir);
}

TEST(CliEvaporator, ChecksAndBadInput) {
  const std::string design = "--design " + Fixture("u2_684.json");
  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {design + " --tcond 5 --tevap 2", 2, "выше температуры конденсации"},
      {design + " --duty 0", 2, "Требуемая производительность должна быть больше 0!"},
      {design + " --flow 0", 2, "Расход жидкости должен быть больше нуля"},
      {design + " --tliq-out 1", 2, "выше температуры кипения"},
      {design + " --tevap 500", 2, "максимально допустимая для расчетов."},
      {design + " --method element --ref R134a --duty 300 --index 1", 2, ""},
      {"--design " + Fixture("u4_8baffles.json") + " --method nodal", 2, ""},
      {"--design /nonexistent.json", 3, ""},
      {"--design " + Fixture("bad_wall.json"), 3, "WallTickX"},
      {"--design " + Fixture("three_passes.json") + " --method element --ref R134a --duty 300", 2, "1, 2 и 4"},
      {design + " --ref R999", 2, "R999"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("evaporator rate " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    if (!c.message.empty()) {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n"
                                                          << r.err;
    }
  }
  // The superheat warning of U-tube designs: printed, and the rating still runs.
  const CliRun w = Cli("--format json evaporator rate " + design + " --superheat 8 --ref R134a --duty 300");
  EXPECT_EQ(w.code, 0) << w.err;
  EXPECT_NE(w.err.find("для U-образных моделей"), std::string::npos) << w.err;
}
