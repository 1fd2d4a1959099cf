// coolsel-cli drycooler rate: the window's defaults and order of calls, the three derived
// quantities, the design from a list file, fans too weak, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engines/FanCatalogue.h"
#include "modules/DCInputs.h"
#include "modules/DCList.h"

#include "CliRun.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
  return "'" + std::string(COOLSEL_TEST_DATA) + "/drycooler/" + name + "'";
}

json RateJson(const std::string& args) {
  const CliRun r = Cli("--format json drycooler rate " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

}  // namespace

// Defaults of the window: air 30 °C dry at sea level, water 45 °C at 20 m³/h, 100 kW; the
// outlet is derived, first from the duty (45 − Q/(cp·V·ρ) = 40.65 with the published water
// properties), then by the rating.
TEST(CliDrycooler, RatesTheWindowDefaultsInItsOrder) {
  const json j = RateJson("--design " + Fixture("dc_4row_fans.json"));
  for (const char* key : {"AirFlowx", "MassAirflow", "enable", "Capacity", "tliqinlet", "tliqoutlet",
                          "tairoutlet", "LiqVolFlow", "APD", "LPD", "HPD", "codemistake",
                          "messmistake", "CoilPower", "InletVolume", "ExtArea", "massFanandCoil",
                          "NoiseLevel", "NoiselevelfromDistance10"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["Liquid"], "Вода");
  EXPECT_EQ(j["TAir"], 30.0);
  EXPECT_EQ(j["TLiqIn"], 45.0);
  EXPECT_EQ(j["TLiqOut"], 40.65);
  EXPECT_DOUBLE_EQ(j["VolFlow"].get<double>(), 20.0 / 3600);
  EXPECT_EQ(j["Duty"], 100000.0);
  EXPECT_EQ(j["enable"], true);
  EXPECT_EQ(j["codemistake"], 0);
  EXPECT_EQ(j["messmistake"], "");
  EXPECT_EQ(j["tliqinlet"], 45.0);
  EXPECT_EQ(j["LiqVolFlow"], j["VolFlow"]);
  // The air carries the capacity away: m·cp·Δt with cp of dry air near 1006 J/(kg·K).
  const double Q = j["Capacity"];
  const double airSide = j["MassAirflow"].get<double>() * 1006 * (j["tairoutlet"].get<double>() - 30);
  EXPECT_NEAR(airSide, Q, 0.01 * Q);
  EXPECT_GT(j["LPD"].get<double>(), j["HPD"].get<double>());
  EXPECT_GT(j["HPD"].get<double>(), 0);
  // Three fans: their power, and the sound level of three sources (10·log10 3 + 56 → 61).
  EXPECT_DOUBLE_EQ(j["CoilPower"].get<double>(), 3 * 0.78);
  EXPECT_EQ(j["NoiseLevel"], 61.0);
  EXPECT_EQ(j["NoiselevelfromDistance10"], 61.0);
  const json far = RateJson("--distance 20 --design " + Fixture("dc_4row_fans.json"));
  EXPECT_NEAR(far["NoiselevelfromDistance10"].get<double>(), 61 - 20 * std::log10(2.0), 1e-12);

  const CliRun table = Cli("drycooler rate --design " + Fixture("dc_4row_fans.json"));
  EXPECT_EQ(table.code, 0);
  EXPECT_NE(table.out.find("Capacity"), std::string::npos);
}

TEST(CliDrycooler, EachDerivedQuantity) {
  const std::string design = "--design " + Fixture("dc_4row_airflow.json");
  const json tout = RateJson(design + " --derive tout --tair 25 --rh 50 --alt 0.5");
  const json flow = RateJson(design + " --derive flow --tair 25 --rh 50 --alt 0.5");
  const json tin = RateJson(design + " --derive tin --tair 25 --rh 50 --alt 0.5 --tliq-out 38");
  for (const json* j : {&tout, &flow, &tin}) {
    EXPECT_EQ((*j)["codemistake"], 0) << (*j)["derive"];
    EXPECT_EQ((*j)["AirFlowx"], 9.2639);  // given air flow, unchanged
    EXPECT_EQ((*j)["Humidity"], 0.5);
    EXPECT_EQ((*j)["Height"], 0.5);
    EXPECT_GT((*j)["Capacity"].get<double>(), 0);
  }
  EXPECT_LT(tout["tliqoutlet"].get<double>(), 45);
  EXPECT_EQ(flow["tliqoutlet"], 40.0);
  EXPECT_EQ(flow["tliqinlet"], 45.0);
  EXPECT_NE(flow["LiqVolFlow"], flow["VolFlow"]);  // the rated flow, not the duty's
  EXPECT_EQ(tin["tliqoutlet"], 38.0);
  EXPECT_GT(tin["tliqinlet"].get<double>(), 38);
  // The derived field of the conditions comes from the duty first, as in the window.
  EXPECT_NEAR(tin["TLiqIn"].get<double>(), 38 + 4.35, 0.05);
  // 100 kW over 45 → 40 °C: 100000 / (990.2129 · 4179.7 · 5) · 3600 = 17.395 m³/h, kept as the
  // window's field keeps it, to 2 decimals.
  EXPECT_NEAR(flow["VolFlow"].get<double>() * 3600, 17.40, 1e-9);
}

// A list holding the fixture's design rates exactly as the design file does, by index or name.
TEST(CliDrycooler, DesignFromAListFile) {
  using namespace coolsel;
  FanArray fans;
  std::string error;
  ASSERT_EQ(ReadFanFile(std::string(COOLSEL_DATA_ROOT) + "/" + kFanFileName, fans, error), ReadStatus::Ok);
  DrycoolerProperty d, other;
  d.Name = "ДК 4R-44x2500 3x800";
  d.Geom = DCInputs::DefaultGeometry();
  d.CoilNumber = 1;
  d.DiamColl = d.DiamInOutlet = 0.08;
  d.InletNumber = 1;
  d.TypeDC = "I";
  d.SetFans(fans[std::size_t(FindFan(fans, "ОВ-800-6-380"))], 3);
  d.NoiseLevel = 61;
  other = d;
  other.Name = "другой";
  other.CoilNumber = 2;
  const fs::path list = fs::temp_directory_path() / ("coolsel-dc-" + std::to_string(::getpid()) + ".DCList");
  ASSERT_TRUE(WriteDCListFile(list.string(), {other, d}, error)) << error;

  const json fromFile = RateJson("--design " + Fixture("dc_4row_fans.json"));
  const json byIndex = RateJson("--list '" + list.string() + "' --index 1");
  const json byName = RateJson("--list '" + list.string() + "' --name 'ДК 4R-44x2500 3x800'");
  EXPECT_EQ(byIndex, fromFile);
  EXPECT_EQ(byName, fromFile);

  const CliRun outOfRange = Cli("drycooler rate --list '" + list.string() + "' --index 2");
  EXPECT_EQ(outOfRange.code, 2);
  EXPECT_EQ(Cli("drycooler rate --list '" + list.string() + "' --name нет").code, 2);
  EXPECT_EQ(Cli("drycooler rate --list '" + list.string() + "'").code, 2);
  fs::remove(list);
  EXPECT_EQ(Cli("drycooler rate --list '" + list.string() + "' --index 0").code, 3);
}

TEST(CliDrycooler, FansTooWeakAreReportedAndTheRatingStops) {
  const CliRun r = Cli("--format json drycooler rate --design " + Fixture("dc_weak_fans.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["enable"], false);
  EXPECT_FALSE(j.contains("Capacity"));
  const std::string message =
      "Слишком высокое сопротивление теплообменной решетки для выбранных типа и количества "
      "вентиляторовДК 8R-8x400 1x500 слабый";
  EXPECT_EQ(j["messages"], json::array({message}));
  EXPECT_NE(r.err.find(message), std::string::npos);
}

TEST(CliDrycooler, BadInputIsRefused) {
  const std::string fans = " --design " + Fixture("dc_4row_fans.json");
  struct Case {
    std::string args;
    int code;
    std::string text;  // part of the message
  } cases[] = {
      {"", 2, "--design"},
      {fans + " --derive tout --tliq-out 38", 2, "--tliq-out"},
      {fans + " --derive nothing", 2, ""},
      {fans + " --tair 50", 2, "Температура воздуха должна быть меньше температуры жидкости на входе"},
      {fans + " --alt 4.01 --rh 101", 2, "превышает допустимых 4 км; Относительная влажность не должна первышать 100%"},
      {fans + " --derive flow --tliq-out 45", 2, "Температура на выходе должна быть меньше температуры на входе"},
      {fans + " --liquid Ртуть", 2, "Ртуть"},
      {" --design /nonexistent/dc.json", 3, "не найден"},
      {" --design " + Fixture("../designs/dc_staggered_plain.json") + " --index 1", 2, "--list"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("drycooler rate" + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << "\n"
                                                     << r.err;
  }
  // A design file whose fan is not in the catalogue, or whose curve is not a curve.
  const fs::path bad = fs::temp_directory_path() / ("coolsel-dc-bad-" + std::to_string(::getpid()) + ".json");
  std::ifstream in(std::string(COOLSEL_TEST_DATA) + "/drycooler/dc_4row_fans.json");
  json design = json::parse(in);
  design["FanName"] = "нет такого";
  std::ofstream(bad) << design.dump();
  CliRun r = Cli("drycooler rate --design '" + bad.string() + "'");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("нет такого"), std::string::npos) << r.err;
  design.erase("FanName");
  design["FanProp"] = {{"FanName", "свой"}, {"VFlow", {3000, 2000}}, {"Dp", {100, 0}}};
  std::ofstream(bad) << design.dump();
  r = Cli("drycooler rate --design '" + bad.string() + "'");
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("FanProp.VFlow"), std::string::npos) << r.err;
  // The same record with its curve in order rates.
  design["FanProp"]["VFlow"] = {5000, 16000};
  design["FanProp"]["Dp"] = {130, 0};
  std::ofstream(bad) << design.dump();
  r = Cli("--format json drycooler rate --design '" + bad.string() + "'");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["FanName"], "свой");
  fs::remove(bad);
}
