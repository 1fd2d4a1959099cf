// coolsel-cli refrigerant: CoolProp values between the table points for every refrigerant, the
// list, the import into a folder, and bad input and damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CliRun.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json Json(const std::string& args) {
  const CliRun r = Cli("--format json " + args);
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Checkpoint {
  std::string quantity, t, p;
  double value = 0;
};

// The published CoolProp values, by refrigerant.
std::map<std::string, std::vector<Checkpoint>> Checkpoints() {
  std::ifstream in(std::string(COOLSEL_TEST_DATA) + "/refrigerants/checkpoints.csv");
  std::map<std::string, std::vector<Checkpoint>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    if (f.size() >= 5) rows[f[0]].push_back({f[1], f[2], f[3], std::stod(f[4])});
  }
  return rows;
}

class CliRefrigerant : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("coolsel-cliref-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

}  // namespace

// For every refrigerant, the saturation values at -23.3 C through `sat --t`, and a superheated, a
// subcooled (and for R744 a supercritical) state through `state`: pressures within 0.2 %,
// enthalpies within 1 kJ/kg, densities within 1 %.
TEST_F(CliRefrigerant, AgreesWithCoolPropCheckpoints) {
  const auto all = Checkpoints();
  ASSERT_EQ(all.size(), 12u);
  for (const auto& [ref, rows] : all) {
    const json sat = Json("refrigerant sat --ref '" + ref + "' --t -23.3");
    std::map<std::string, json> states;  // enthalpy and density checkpoints share their states
    auto state = [&](const Checkpoint& c) -> const json& {
      const std::string key = "--p " + c.p + " --t " + c.t;
      auto it = states.find(key);
      if (it == states.end()) it = states.emplace(key, Json("refrigerant state --ref '" + ref + "' " + key)).first;
      return it->second;
    };
    int checked = 0;
    for (const Checkpoint& c : rows) {
      if (c.t == "-23.3" && sat.contains(c.quantity)) {
        const double got = sat[c.quantity].get<double>();
        const bool pressure = c.quantity.find("Press") != std::string::npos;
        const bool enthalpy = c.quantity.find("Enthalpy") != std::string::npos;
        const double tol = pressure ? 0.002 * c.value : enthalpy ? 1000
                                                                 : 0.01 * c.value;
        EXPECT_NEAR(got, c.value, tol) << ref << " " << c.quantity;
        ++checked;
      } else if (c.t != "27" && c.t != "30" && c.t != "10.3" && c.t != "36.7") {
        continue;  // the engine test covers every state; here a sample of each kind
      } else if (c.quantity == "EnthalpyVap" || c.quantity == "EnthalpyGas" || c.quantity == "EnthalpyLiq") {
        const json& st = state(c);
        EXPECT_NEAR(st["Enthalpy"].get<double>(), c.value, 1000) << ref << " " << c.quantity << " " << c.t;
        EXPECT_EQ(st["x"], c.quantity == "EnthalpyLiq" ? 0.0 : 1.0);
        ++checked;
      } else if (c.quantity == "Density") {
        const json& st = state(c);
        EXPECT_NEAR(st["Density"].get<double>(), c.value, 0.01 * c.value) << ref << " Density " << c.t;
        ++checked;
      }
    }
    EXPECT_GE(checked, 9) << ref;
  }
  // Bubble and dew temperature of the blend at 1 234 567 Pa.
  const json p = Json("refrigerant sat --ref R407C --p 1234567");
  EXPECT_NEAR(p["TbubbleFromP"].get<double>(), 26.35908754, 0.01);
  EXPECT_NEAR(p["TDewFromP"].get<double>(), 31.75175697, 0.01);
}

TEST_F(CliRefrigerant, StateFromPressureAndEnthalpy) {
  const json sat = Json("refrigerant sat --ref R134a --t 5");
  const double p = sat["VapPressFromT"], hb = sat["EnthalpyBubbleFromT"], hd = sat["EnthalpyDewFromT"];
  const json mid = Json("refrigerant state --ref R134a --p " + json(p).dump() + " --h " + json((hb + hd) / 2).dump());
  EXPECT_NEAR(mid["TFromPH"].get<double>(), 5, 1e-9);
  EXPECT_NEAR(mid["xVap"].get<double>(), 0.5, 1e-12);
  EXPECT_TRUE(mid.contains("DensityVapLiqFromP"));
  // At the saturation temperature the caller's quality stays.
  const json st = Json("refrigerant state --ref R134a --p " + json(p).dump() + " --t 5 --x 0.25");
  EXPECT_EQ(st["x"], 0.25);
}

TEST_F(CliRefrigerant, ListAndImport) {
  const json list = Json("refrigerant list");
  ASSERT_EQ(list.size(), 12u);
  std::vector<std::string> names;
  for (const json& row : list) names.push_back(row["name"]);
  EXPECT_NE(std::find(names.begin(), names.end(), "R1234ze(E)"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "R134a"), names.end());

  // An import from the CSV pair writes the very file the build made from the .xlsx.
  const std::string book = std::string(COOLSEL_TEST_DATA) + "/../../data-src/refrigerants/R1234ze(E)/sheet1.csv";
  const json imp = Json("refrigerant import '" + book + "' --out '" + (dir_ / "Refdata").string() + "'");
  EXPECT_EQ(imp["RefName"], "R1234ze(E)");
  EXPECT_EQ(imp["ntables"], 66);
  const fs::path written = dir_ / "Refdata" / "massR1234ze(E).ref";
  EXPECT_EQ(fs::path(imp["file"].get<std::string>()), written);
  EXPECT_TRUE(Slurp(written.string()) == Slurp(std::string(COOLSEL_DATA_ROOT) + "/Refdata/massR1234ze(E).ref"));
  // ... and is then a refrigerant of that data root.
  const CliRun r = Cli("--format json refrigerant list", dir_.string());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)[0]["name"], "R1234ze(E)");
}

TEST_F(CliRefrigerant, BadInputAndDamagedFiles) {
  fs::create_directories(dir_ / "Refdata");
  std::ofstream(dir_ / "Refdata" / "massBroken.ref", std::ios::binary) << "not a refrigerant file";
  std::ofstream(dir_ / "notes.txt") << "hello";
  const struct {
    std::string args;
    int code;
    std::string message;
    std::string root;
  } cases[] = {
      {"refrigerant sat --ref R999 --t 0", 2, "R999", COOLSEL_DATA_ROOT},
      {"refrigerant sat --ref R134a", 2, "--t", COOLSEL_DATA_ROOT},
      {"refrigerant sat --ref R134a --t 0 --p 1e5", 2, "excludes", COOLSEL_DATA_ROOT},
      {"refrigerant sat --ref R134a --p -5", 2, "--p", COOLSEL_DATA_ROOT},
      {"refrigerant sat --ref R134a --t abc", 2, "не число", COOLSEL_DATA_ROOT},
      {"refrigerant state --ref R134a --p 1e5 --h 3e5 --x 0.5", 2, "--x", COOLSEL_DATA_ROOT},
      {"refrigerant state --ref R134a --p 1e5 --t 5 --x 2", 2, "0…1", COOLSEL_DATA_ROOT},
      {"refrigerant sat --ref Broken --t 0", 3, "massBroken.ref", dir_.string()},
      {"refrigerant import '" + (dir_ / "notes.txt").string() + "' --out '" + dir_.string() + "'", 3, "notes.txt",
       COOLSEL_DATA_ROOT},
  };
  for (const auto& c : cases) {
    const CliRun r = Cli(c.args, c.root);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n"
                                                        << r.err;
  }
  // A damaged file is left out of the list with a word on standard error.
  const CliRun r = Cli("--format json refrigerant list", dir_.string());
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(json::parse(r.out).size(), 0u);
  EXPECT_NE(r.err.find("massBroken.ref"), std::string::npos);
}
