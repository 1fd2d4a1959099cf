// coolsel-cli drycooler energy and condenser energy on the demo start lists: one bin at the design
// point with the duty the design's own full-speed capacity costs the fan power `rate` prints ×
// the hours; a colder year costs less; the climate's checks and exit codes.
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

json JsonOf(const std::string& args) {
  const CliRun r = Cli("--format json " + args);
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

// A climate file in a folder of the test's own.
struct ClimateFiles {
  fs::path dir = fs::temp_directory_path() / ("coolsel-energy-" + std::to_string(getpid()));
  ClimateFiles() { fs::create_directories(dir); }
  ~ClimateFiles() { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return "'" + (dir / name).string() + "'";
  }
};

// A year of five bins around the design air, and the same year 10 K colder.
std::string Year(double shift) {
  std::string s = "t,hours,rh\n";
  const double t[] = {-15, -5, 5, 15, 25}, h[] = {1000, 2000, 3000, 2000, 760};
  for (int i = 0; i < 5; ++i) s += std::to_string(t[i] + shift) + "," + std::to_string(h[i]) + ",70\n";
  return s;
}

struct Family {
  const char* group;
  const char* capacityKey;  // what `rate` calls its capacity, W
};

}  // namespace

TEST(CliEnergy, OneBinAtTheDesignPointCostsTheRatedFanPower) {
  ClimateFiles f;
  for (const Family& fam : {Family{"drycooler", "Capacity"}, Family{"condenser", "Capacity"}}) {
    SCOPED_TRACE(fam.group);
    const json rate = JsonOf(std::string(fam.group) + " rate --index 0 --tair 25");
    ASSERT_TRUE(rate.contains(fam.capacityKey));
    const double Q = rate[fam.capacityKey], P = rate["CoilPower"];
    ASSERT_GT(Q, 0);
    ASSERT_GT(P, 0);
    const std::string one = f.Write(std::string(fam.group) + "-one.csv", "t,hours\n25,1000\n");
    char duty[64];
    std::snprintf(duty, sizeof duty, "%.9g", Q / 1000);
    for (const char* control : {"ec", "steps"}) {
      const json y = JsonOf(std::string(fam.group) + " energy --index 0 --tair 25 --duty " + duty +
                            " --climate " + one + " --control " + control + " --price 0.2 --co2 0.4");
      ASSERT_EQ(y["bins"].size(), 1u) << control;
      EXPECT_NEAR(y["kWh"].get<double>(), P * 1000, 0.01 * P * 1000) << control;
      EXPECT_TRUE(y["bins"][0]["held"].get<bool>()) << control;
      if (y["bins"][0].contains("speed")) {
        EXPECT_GT(y["bins"][0]["speed"].get<double>(), 99.5);
      }
      EXPECT_EQ(y["hours"], 1000.0);
      EXPECT_NEAR(y["cost"].get<double>(), 0.2 * y["kWh"].get<double>(), 1e-9);
      EXPECT_NEAR(y["co2_kg"].get<double>(), 0.4 * y["kWh"].get<double>(), 1e-9);
    }
  }
}

// Over a year at 80 % of the design's capacity at 30 °C: below full power over the year, and
// 10 K colder uses less (EC), never more (steps).
TEST(CliEnergy, ColderYearCostsLess) {
  ClimateFiles f;
  const std::string warm = f.Write("warm.csv", Year(0)), cold = f.Write("cold.csv", Year(-10));
  for (const char* group : {"drycooler", "condenser"}) {
    SCOPED_TRACE(group);
    const json rate = JsonOf(std::string(group) + " rate --index 0");
    const double Q = rate["Capacity"], P = rate["CoilPower"];
    const std::string args = std::string(group) + " energy --index 0 --min-speed 1 --duty " + std::to_string(0.8 * Q / 1000) + " --climate ";
    const json a = JsonOf(args + warm), b = JsonOf(args + cold);
    EXPECT_EQ(a["hours"], 8760.0);
    EXPECT_LT(a["kWh"].get<double>(), P * 8760);
    EXPECT_LT(b["kWh"].get<double>(), a["kWh"].get<double>());
    for (std::size_t i = 0; i < a["bins"].size(); ++i) {
      EXPECT_LE(b["bins"][i]["speed"].get<double>(), a["bins"][i]["speed"].get<double>());
      EXPECT_DOUBLE_EQ(a["bins"][i]["rh"].get<double>(), 70);
    }
    const json s = JsonOf(args + warm + " --control steps"), sc = JsonOf(args + cold + " --control steps");
    EXPECT_LE(sc["kWh"].get<double>(), s["kWh"].get<double>());
    EXPECT_TRUE(s["bins"][0].contains("fans_on"));
  }
}

// The part-load line lowers the duty below the design air and with it the energy.
TEST(CliEnergy, LoadLineAndFloatingCondensing) {
  ClimateFiles f;
  const std::string year = f.Write("year.csv", Year(0));
  const json full = JsonOf("drycooler energy --index 0 --duty 3 --climate " + year);
  const json part = JsonOf("drycooler energy --index 0 --duty 3 --load 40@-15 --climate " + year);
  EXPECT_NEAR(part["bins"][0]["duty_kW"].get<double>(), 1.2, 1e-12);
  EXPECT_NEAR(part["bins"][4]["duty_kW"].get<double>(), 3 * (0.4 + 0.6 * 40 / 45.0), 1e-12);
  EXPECT_LT(part["kWh"].get<double>(), full["kWh"].get<double>());
  // Floating: never more energy than holding the design's condensing temperature.
  const json fixed = JsonOf("condenser energy --index 0 --duty 5 --climate " + year);
  const json floating = JsonOf("condenser energy --index 0 --duty 5 --tcond-min 25 --climate " + year);
  EXPECT_GE(floating["kWh"].get<double>(), fixed["kWh"].get<double>());
  EXPECT_EQ(floating["bins"][0]["tcond"], 25.0);
}

TEST(CliEnergy, BadClimateAndOptions) {
  ClimateFiles f;
  const std::string bad = f.Write("bad.csv", "t,hours\n1,2\n3,x\n");
  CliRun r = Cli("drycooler energy --index 0 --climate " + bad);
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("строка 3"), std::string::npos) << r.err;
  r = Cli("condenser energy --index 0 --climate '" + (f.dir / "none.csv").string() + "'");
  EXPECT_EQ(r.code, 3) << r.err;
  r = Cli("drycooler energy --index 0 --climate atlantis");
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("atlantis"), std::string::npos);
  const std::string good = f.Write("good.csv", "t,hours\n1,2\n");
  for (const std::string opt : {"--load 40", "--load 140@0", "--load 40@35", "--control pwm", "--price -1"}) {
    r = Cli("drycooler energy --index 0 --climate " + good + " " + opt);
    EXPECT_EQ(r.code, 2) << opt << ": " << r.err;
  }
  r = Cli("condenser energy --index 0 --climate " + good + " --tcond-min 50");
  EXPECT_EQ(r.code, 2) << r.err;
}
