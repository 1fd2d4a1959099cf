// coolsel-cli liqcooler rate: the window's defaults and order of calls on a demo design, the
// humid rating and the two dry ones, frost, a design file, fans too weak, and bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "CliRun.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
  return " --design '" + std::string(COOLSEL_TEST_DATA) + "/liqcooler/" + name + "'";
}

std::string Demo(const std::string& name) {
  return " --list '" + std::string(COOLSEL_DATA_ROOT) + "/LiqCoolers/LiqCoolers/Main.DCList' --name '" +
         name + "'";
}

json RateJson(const std::string& args) {
  const CliRun r = Cli("--format json liqcooler rate" + args);
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

double D(const json& j, const char* key) { return j.at(key).get<double>(); }

}  // namespace

// The window's initial conditions: air 20 °C at 10 %, water 7 °C at 5 m³/h, 25 kW. The outlet is
// first set from the duty (CoolProp water: 7 + 25 000 / (5/3600 · 999.9 · 4 196.5) = 11.29 °C),
// then rated; the air stays dry.
TEST(CliLiqcooler, RatesTheWindowDefaultsInItsOrder) {
  const json j = RateJson(Demo("PT 2-500-7"));
  for (const char* key :
       {"MoistureContent", "AirPressure", "AirFlowx", "MassAirflow", "enable", "Capacity",
        "CapacitySensible", "Humidityinlet", "Humidityoutlet", "lostwatermassCoil", "tliqinlet",
        "tliqoutlet", "tairoutlet", "LiqVolFlow", "APD", "LPD", "HPD", "codemistake", "messmistake",
        "CoilPower", "InletVolume", "ExtArea", "massFanandCoil", "NoiselevelfromDistance10",
        "DefrostPower", "StreamLenght"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_EQ(j["SeriaDC"], "PT");
  EXPECT_EQ(j["Liquid"], "Вода");
  EXPECT_EQ(j["TAir"], 20.0);
  EXPECT_EQ(j["Humidity"], 0.1);
  EXPECT_EQ(j["TLiqIn"], 7.0);
  EXPECT_EQ(j["TLiqOut"], 11.29);
  EXPECT_DOUBLE_EQ(D(j, "VolFlow"), 5.0 / 3600);
  EXPECT_EQ(j["Duty"], 25000.0);
  EXPECT_EQ(j["Dfrost"], 0.0);
  // Humid air at 20 °C and 10 %, sea level (psychrometric tables: 1.44 g/kg, 101 325 Pa).
  EXPECT_NEAR(D(j, "MoistureContent"), 1.44e-3, 0.01e-3);
  EXPECT_NEAR(D(j, "AirPressure"), 101325, 10);
  EXPECT_EQ(j["enable"], true);
  EXPECT_EQ(j["codemistake"], 0);
  EXPECT_EQ(j["messmistake"], "");
  EXPECT_EQ(j["tliqinlet"], 7.0);
  EXPECT_EQ(j["LiqVolFlow"], j["VolFlow"]);
  EXPECT_GT(D(j, "tliqoutlet"), 7);
  // Dry fins: all of the heat is sensible, and it is the air's: m · (1005 + 1860 d) · Δt.
  EXPECT_EQ(j["lostwatermassCoil"], 0.0);
  EXPECT_NEAR(D(j, "CapacitySensible"), D(j, "Capacity"), 1e-9 * D(j, "Capacity"));
  const double cp = 1005 + 1860 * D(j, "MoistureContent");
  EXPECT_NEAR(D(j, "Capacity"), D(j, "MassAirflow") * cp * (20 - D(j, "tairoutlet")), 1e-3 * D(j, "Capacity"));
  EXPECT_GT(D(j, "LPD"), D(j, "HPD"));
  EXPECT_GT(D(j, "HPD"), 0);
  EXPECT_GT(D(j, "APD"), 0);
  EXPECT_EQ(j["CoilPower"], 2 * 0.29);
}

TEST(CliLiqcooler, EachDerivedQuantityHasItsRoutine) {
  // Outlet derived, humid air: condensate from the moisture drop.
  const json wet = RateJson(Fixture("lc_6row_airflow.json") + " --rh 80");
  ASSERT_EQ(wet["codemistake"], 0) << wet["messmistake"];
  EXPECT_EQ(wet["Name"], "ВО 6R-14x1250 6200 м3ч");
  EXPECT_EQ(wet["DefrostPower"], 2.5);
  EXPECT_EQ(wet["AirFlowx"], 1.7222222222222223);
  EXPECT_GT(D(wet, "Capacity"), D(wet, "CapacitySensible"));
  EXPECT_GT(D(wet, "lostwatermassCoil"), 0);
  EXPECT_EQ(wet["Humidityinlet"], 0.8);
  EXPECT_GT(D(wet, "Humidityoutlet"), 0.8);
  const double dout = D(wet, "MoistureContent") - D(wet, "lostwatermassCoil") / D(wet, "MassAirflow");
  EXPECT_GT(dout, 0);
  EXPECT_NEAR((D(wet, "Capacity") - D(wet, "CapacitySensible")) / D(wet, "lostwatermassCoil"), 2.5e6, 0.1e6);

  // Flow derived (dry air): the condition flow comes from the duty, the rating finds its own.
  const json flow = RateJson(Fixture("lc_6row_airflow.json") + " --derive flow --tliq-out 10");
  ASSERT_EQ(flow["codemistake"], 0) << flow["messmistake"];
  // 25 kW over 3 K of water: 25 000 / (999.9 · 4 197 · 3) m³/s = 7.15 m³/h.
  EXPECT_NEAR(D(flow, "VolFlow") * 3600, 7.15, 0.011);
  EXPECT_EQ(flow["tliqinlet"], 7.0);
  EXPECT_EQ(flow["tliqoutlet"], 10.0);
  EXPECT_GT(D(flow, "LiqVolFlow"), 0);
  EXPECT_NE(flow["LiqVolFlow"], flow["VolFlow"]);
  EXPECT_NEAR(D(flow, "Capacity"), D(flow, "LiqVolFlow") * 999.9 * 4197 * 3, 0.015 * D(flow, "Capacity"));
  EXPECT_EQ(flow["CapacitySensible"], 0.0);

  // Inlet derived: 10 − 4.29 °C from the duty, then the rating's inlet for the given flow.
  const json tin = RateJson(Fixture("lc_6row_airflow.json") + " --derive tin --tliq-out 10");
  ASSERT_EQ(tin["codemistake"], 0) << tin["messmistake"];
  EXPECT_EQ(tin["TLiqIn"], 5.71);
  EXPECT_EQ(tin["tliqoutlet"], 10.0);
  EXPECT_LT(D(tin, "tliqinlet"), 10);
  EXPECT_NEAR(D(tin, "Capacity"), 5.0 / 3600 * 999.9 * 4197 * (10 - D(tin, "tliqinlet")), 0.02 * D(tin, "Capacity"));
}

TEST(CliLiqcooler, FrostSlowsTheFansAndRaisesTheDrop) {
  const std::string cold = Demo("WTN 2-450-12") + " --liquid 2 --conc 50 --tair -18 --rh 90 --tliq-in -28 --duty 4";
  const json clean = RateJson(cold);
  const json iced = RateJson(cold + " --frost 1.5");
  ASSERT_EQ(clean["codemistake"], 0) << clean["messmistake"];
  ASSERT_EQ(iced["codemistake"], 0) << iced["messmistake"];
  EXPECT_EQ(iced["Dfrost"], 0.0015);
  EXPECT_LT(D(iced, "AirFlowx"), D(clean, "AirFlowx"));
  EXPECT_GT(D(iced, "APD"), D(clean, "APD"));
  EXPECT_GT(D(clean, "lostwatermassCoil"), 0);
}

TEST(CliLiqcooler, FansTooWeakStopTheRatingWithTheirMark) {
  const CliRun r = Cli("--format json liqcooler rate" + Fixture("lc_weak_fans.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["enable"], false);
  EXPECT_EQ(j["codemistake"], 1);
  EXPECT_EQ(j["messmistake"], "Высокое сопротивление");
  EXPECT_FALSE(j.contains("Capacity"));
  EXPECT_LT(D(j, "AirFlowx"), 1500.0 / 3600);
}

TEST(CliLiqcooler, BadInputIsRefused) {
  const std::string pt = Demo("PT 2-500-7");
  struct Case {
    std::string args;
    int code;
    std::string text;  // part of the message
  } cases[] = {
      {"", 2, "--design"},
      {pt + " --derive tout --tliq-out 9", 2, "--tliq-out"},
      {pt + " --tair 5", 2, "Температура воздуха должна быть больше температуры жидкости на входе"},
      {pt + " --derive flow --tliq-out 6", 2, "Температура на входе должна быть меньше температуры на выходе"},
      {pt + " --flow 0", 2, "Расход должен быть больше 0"},
      {pt + " --duty 0", 2, "Требуемая производительность должна быть больше 0"},
      {pt + " --rh 101", 2, "Относительная влажность не должна первышать 100%"},
      {pt + " --liquid 2 --conc 30 --tair 0 --tliq-in -20", 2, "Температура на входе ниже точки замерзания"},
      {pt + " --frost 3.5", 2, "--frost"},
      {pt + " --frost -1", 2, "--frost"},
      {" --list /nonexistent/Main.DCList --index 0", 3, "не найден"},
      {" --list '" + std::string(COOLSEL_DATA_ROOT) + "/LiqCoolers/LiqCoolers/Main.DCList' --index 99", 2, "--index"},
      {Demo("нет такого"), 2, "нет такого"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("liqcooler rate" + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << "\n"
                                                     << r.err;
  }
}
