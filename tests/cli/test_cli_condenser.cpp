// coolsel-cli condenser rate: the window's defaults, the conditions as options, a fan design with
// inner grooving, weak fans, the window's checks, the sheet in both languages, entries of a
// condenser list (the demo start list by default) and bad input.
#include <gtest/gtest.h>

#include <cmath>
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
  return "'" + std::string(COOLSEL_TEST_DATA) + "/condenser/" + name + "'";
}

json RateJson(const std::string& args) {
  const CliRun r = Cli("--format json condenser rate " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

}  // namespace

// The window's initial fields: 30 °C dry air at sea level, 45 °C condensing, 80 °C vapour, 1 K
// subcooling, 100 kW, fouling 0.1·10⁻⁴ on both sides, the seventh refrigerant of the list.
TEST(CliCondenser, DefaultsAndBalances) {
  const json j = RateJson("--design " + Fixture("cn_flat_airflow.json"));
  ASSERT_TRUE(j.contains("Capacity"));
  EXPECT_EQ(j["ref"], "R404A");
  EXPECT_EQ(j["tAirIn"], 30.0);
  EXPECT_EQ(j["tCondDew"], 45.0);
  EXPECT_EQ(j["tVapIn"], 80.0);
  EXPECT_EQ(j["tSC"], 1.0);
  EXPECT_EQ(j["duty"], 100000.0);
  EXPECT_NEAR(j["foulingAir"].get<double>(), 1e-5, 1e-18);
  EXPECT_EQ(j["codemistake"], 0);
  const double Q = j["Capacity"], m = j["massflow"], qFull = j["qFull"];
  EXPECT_NEAR(Q, m * qFull, 1e-9 * Q);
  EXPECT_NEAR(j["aL"][3].get<double>(), j["InArea"].get<double>(), 0.01 * j["InArea"].get<double>());
  EXPECT_NEAR(j["PartSh"].get<double>() + j["PartCond"].get<double>() + j["PartSC"].get<double>(), 1, 1e-9);
  for (const char* k : {"APD", "LPD", "IPD", "OPD"}) EXPECT_GT(j[k].get<double>(), 0) << k;
  EXPECT_GT(j["TAirOut"].get<double>(), 30);
  EXPECT_LT(j["TAirOut"].get<double>(), 45);
}

TEST(CliCondenser, ConditionsAsOptions) {
  const json base = RateJson("--design " + Fixture("cn_flat_airflow.json") + " --ref R134a");
  const json hot = RateJson("--design " + Fixture("cn_flat_airflow.json") + " --ref R134a --tair 35");
  const json noSc = RateJson("--design " + Fixture("cn_flat_airflow.json") +
                             " --ref R134a --subcool 0 --tvap-in 60 --rh 50 --alt 1 --fouling-air 2 --fouling-ref 3");
  EXPECT_EQ(base["ref"], "R134a");
  EXPECT_LT(hot["Capacity"].get<double>(), base["Capacity"].get<double>());
  EXPECT_EQ(noSc["PartSC"], 0.0);
  EXPECT_EQ(noSc["TRefOut"], noSc["Tbubble"]);
  EXPECT_EQ(noSc["humidity"], 0.5);
  EXPECT_EQ(noSc["height"], 1.0);
  EXPECT_NEAR(noSc["foulingRef"].get<double>(), 3e-4, 1e-15);
}

// Two coils in V with three catalogue fans and grooved tubes.
TEST(CliCondenser, FanDesignWithGrooving) {
  const json j = RateJson("--design " + Fixture("cn_v_fans_grooved.json") + " --ref R410A");
  EXPECT_EQ(j["enable"], true);
  EXPECT_EQ(j["FinningEnable"], true);
  EXPECT_EQ(j["FanName"], "ОВ-800-6-380");
  EXPECT_GT(j["AirFlowx"].get<double>(), 0);
  EXPECT_GT(j["Capacity"].get<double>(), 0);
  EXPECT_GT(j["CoilPower"].get<double>(), 0);
}

TEST(CliCondenser, WeakFansReported) {
  const CliRun r = Cli("--format json condenser rate --design " + Fixture("cn_weak_fans.json"));
  ASSERT_EQ(r.code, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["enable"], false);
  ASSERT_TRUE(j.contains("messages"));
  EXPECT_NE(j["messages"][0].get<std::string>().find("Слишком высокое сопротивление"), std::string::npos);
  EXPECT_TRUE(std::isfinite(j["Capacity"].get<double>()));
}

// The window's checks refuse the rating with its texts (exit 2).
TEST(CliCondenser, WindowChecks) {
  struct Case {
    std::string args, text;
  };
  const Case cases[] = {
      {"--tvap-in 45", "Температура на выходе должна быть меньше температуры на входе"},
      {"--tair 44", "Температура воздуха должна быть меньше температуры жидкости на выходе"},
      {"--tvap-in 40", "Температура на входе ниже температуры конденсации45°C;"},
      {"--tcond 120 --tvap-in 130", "Указанная температура выше критической ="},
      {"--tair -80.1 --tcond 0 --tvap-in 20", "Температура воздуха ниже допустимой!"},
      {"--duty 0", "Требуемая производительность должна быть больше 0!"},
      {"--rh 101", "Относительная влажность не должна первышать 100%"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("condenser rate --design " + Fixture("cn_flat_airflow.json") + " " + c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << ": " << r.err;
  }
  // Equal temperatures fail only the not-above test.
  const CliRun r = Cli("condenser rate --design " + Fixture("cn_flat_airflow.json") + " --tvap-in 45");
  EXPECT_EQ(r.err.find("ниже температуры конденсации"), std::string::npos);
  // −80 °C is still allowed (the fan warning only).
  const CliRun cold = Cli("condenser rate --design " + Fixture("cn_flat_airflow.json") +
                          " --tair -80 --tcond -40 --tvap-in 0 --ref R404A");
  EXPECT_EQ(cold.err.find("Температура воздуха ниже допустимой!"), std::string::npos) << cold.err;
}

TEST(CliCondenser, ShortReportBothLanguages) {
  const json ru = RateJson("--design " + Fixture("cn_flat_airflow.json") + " --report ru");
  const json en = RateJson("--design " + Fixture("cn_flat_airflow.json") + " --report en");
  ASSERT_EQ(ru["shortReport"].size(), 36u);
  ASSERT_EQ(en["shortReport"].size(), 36u);
  EXPECT_EQ(ru["shortReport"][26]["value"], "Плоский");
  EXPECT_EQ(en["shortReport"][1]["parameter"], "");
  EXPECT_EQ(en["shortReport"][19]["parameter"], "Calculated heat capacity, kW");
  EXPECT_EQ(en["shortReport"][2]["value"], "100.00");
  EXPECT_EQ(ru["shortReport"][2]["value"], "100,00");
  const CliRun table = Cli("condenser rate --design " + Fixture("cn_flat_airflow.json") + " --report en");
  EXPECT_NE(table.out.find("Refrigerant side connections"), std::string::npos);
  const CliRun sheet = Cli("condenser rate --design " + Fixture("cn_flat_airflow.json") + " --sheet");
  EXPECT_NE(sheet.out.find("Присоединения по хладагенту"), std::string::npos);
}

TEST(CliCondenser, BadInput) {
  EXPECT_EQ(Cli("condenser rate").code, 2);
  EXPECT_EQ(Cli("condenser rate --design " + Fixture("cn_flat_airflow.json") + " --ref R999").code, 2);
  EXPECT_EQ(Cli("condenser rate --design " + Fixture("cn_flat_airflow.json") + " --report de").code, 2);
  EXPECT_EQ(Cli("condenser rate --design /nonexistent/x.json").code, 3);
}

// A list entry rates as the design file with the same fields: the headers, the connections and
// the grooving come through the list's slots. --index and --name without --list take the demo
// start list of the data root.
TEST(CliCondenser, ListEntryRatesAsItsDesignFile) {
  const std::string demo = "'" + std::string(COOLSEL_DATA_ROOT) + "/CNdensers/Condensers/Main.CNList'";
  const json file = RateJson("--design " + Fixture("cn_demo_cni63_2_3.json"));
  const json byName = RateJson("--name 'CNI 63.2.3'");
  const json byList = RateJson("--list " + demo + " --name 'CNI 63.2.3' --report en");
  ASSERT_TRUE(byName.contains("Capacity"));
  EXPECT_EQ(byName["Name"], "CNI 63.2.3");
  EXPECT_EQ(byName["FinningEnable"], true);
  EXPECT_EQ(byName["FanName"], "ОВ-630-6-380");
  for (const char* k : {"Capacity", "massflow", "AirFlowx", "LPD", "IPD", "OPD", "APD", "InletVolume", "ExtArea"})
    EXPECT_NEAR(byName[k].get<double>(), file[k].get<double>(), 1e-9 * std::abs(file[k].get<double>())) << k;
  EXPECT_EQ(byList["Capacity"], byName["Capacity"]);
  EXPECT_EQ(byList["shortReport"].size(), 36u);
  // The list's catalogue fields reach the output: the stored sound level and fan power.
  EXPECT_GT(byName["NoiseLevel"].get<double>(), 40);
  EXPECT_GT(byName["CoilPower"].get<double>(), 0);

  // The same entry by position; given air flow and plain tubes elsewhere in the list.
  const CliRun list = Cli("--format json condenser rate --index 0");
  ASSERT_EQ(list.code, 0) << list.err;
  const json first = json::parse(list.out);
  EXPECT_EQ(first["FinningEnable"], false);
  EXPECT_GT(first["Capacity"].get<double>(), 5e3);
  const json given = RateJson("--name 'CNV XL 160' --tair 25");
  EXPECT_EQ(given["AirMethod"], 0);
  EXPECT_NEAR(given["AirFlowx"].get<double>(), 160000.0 / 3600, 1e-9);
  EXPECT_EQ(given["tAirIn"], 25.0);
}

TEST(CliCondenser, ListErrors) {
  const std::string demo = "'" + std::string(COOLSEL_DATA_ROOT) + "/CNdensers/Condensers/Main.CNList'";
  struct Case {
    std::string args;
    int code;
    std::string text;
  };
  const Case cases[] = {
      {"--index 99", 2, "--index 99"},
      {"--index -1", 2, "--index -1"},
      {"--name 'КД нет такого'", 2, "КД нет такого"},
      {"--list " + demo, 2, "--index N"},
      {"--list " + demo + " --index 0 --name 'CNI 45.2.2'", 2, "--index N"},
      {"--design " + Fixture("cn_flat_airflow.json") + " --index 0", 2, "--list"},
      {"--design " + Fixture("cn_flat_airflow.json") + " --list " + demo, 2, "--design FILE"},
      {"--list /nonexistent/Main.CNList --index 0", 3, "не найден"},
      // Another kind of file.
      {"--list '" + std::string(COOLSEL_DATA_ROOT) + "/Fans.dcdat' --index 0", 3, "Fans.dcdat"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("condenser rate " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.args << ": " << r.err;
  }

  // A list whose second entry has a finning text the window could not read is refused whole.
  const fs::path dir = fs::temp_directory_path() / ("coolsel-cli-cn-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ifstream in(std::string(COOLSEL_DATA_ROOT) + "/CNdensers/Condensers/Main.CNList", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 4u + 2 * 3386);
  const std::string text = "60;0,2;0,15;18;да;";
  const std::string cp = std::string("60;0,2;0,15;18;\xe4\xe0;");
  bytes[4 + 3386 + 2878] = char(cp.size());
  bytes.replace(4 + 3386 + 2879, cp.size(), cp);
  const fs::path bad = dir / "bad.CNList";
  std::ofstream(bad, std::ios::binary) << bytes;
  const CliRun r = Cli("condenser rate --list '" + bad.string() + "' --index 0");
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("запись 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
  fs::remove_all(dir);
}
