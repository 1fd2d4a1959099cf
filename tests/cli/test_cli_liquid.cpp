// coolsel-cli liquid: values at the published table points, means, the list, and bad input.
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

json Source(const std::string& file) {
  std::ifstream in(std::string(COOLSEL_TEST_DATA) + "/../../data-src/liquids/" + file);
  return json::parse(in);
}

}  // namespace

// At a table point the command line gives the published value itself (the JSON numbers read back
// to the same doubles); viscosity in Pa s is the published centipoise / 1000.
TEST(CliLiquid, PublishedValuesAtTablePoints) {
  struct Point {
    const char* file;
    const char* liquid;
    std::size_t t, c;  // row and column in the source
  } points[] = {
      {"water.json", "Water", 0, 0},
      {"water.json", "Вода", 30, 0},
      {"water.json", "0", 4, 0},
      {"ethylene_glycol.json", "Ethylene glycol", 6, 4},
      {"ethylene_glycol.json", "1", 28, 10},
      {"ethylene_glycol.json", "Этиленгликоль", 12, 0},
      {"propylene_glycol.json", "2", 8, 2},
      {"calcium_chloride.json", "Calcium chloride", 16, 3},
      {"potassium_formate.json", "4", 0, 7},
  };
  for (const Point& pt : points) {
    const json src = Source(pt.file);
    const double t = src["temperatures"][pt.t], p = src["concentrations"][pt.c];
    const bool solution = src["kind"] == 0;
    std::string args = "--format json liquid props --liquid '" + std::string(pt.liquid) + "' --t " + json(t).dump();
    if (solution) args += " --conc " + json(p).dump();
    const CliRun r = Cli(args);
    ASSERT_EQ(r.code, 0) << args << "\n"
                         << r.err;
    const json got = json::parse(r.out);
    EXPECT_EQ(got["NameEng"], src["name_en"]);
    EXPECT_EQ(got["Density"].get<double>(), src["density"][pt.t][pt.c].get<double>()) << args;
    EXPECT_EQ(got["HeatCapacity"].get<double>(), src["specific_heat"][pt.t][pt.c].get<double>()) << args;
    EXPECT_EQ(got["ThermoCond"].get<double>(), src["conductivity"][pt.t][pt.c].get<double>()) << args;
    EXPECT_EQ(got["DinVisc"].get<double>(), src["viscosity_cP"][pt.t][pt.c].get<double>() / 1000) << args;
    EXPECT_EQ(got["CinVisc"].get<double>(), got["DinVisc"].get<double>() / got["Density"].get<double>());
    EXPECT_EQ(got["FrozenPoint"].get<double>(), src["freeze_point"][pt.c].get<double>()) << args;
    EXPECT_EQ(got["VapPoint"].get<double>(), src["boil_point"][pt.c].get<double>()) << args;
    EXPECT_FALSE(got.contains("MiddleDensity"));
  }
}

TEST(CliLiquid, MeansOverAnIntervalAndTheList) {
  const CliRun r = Cli("--format json liquid props --liquid 'Propylene glycol' --conc 40 --t 20 --t2 20");
  ASSERT_EQ(r.code, 0) << r.err;
  const json got = json::parse(r.out);
  for (const char* k : {"Density", "HeatCapacity", "DinVisc", "CinVisc", "ThermoCond"})
    EXPECT_EQ(got[std::string("Middle") + k], got[k]) << k;  // an empty interval: the point value

  const CliRun m = Cli("--format json liquid props --liquid Water --t 10 --t2 60");
  ASSERT_EQ(m.code, 0) << m.err;
  const json w = json::parse(m.out);
  // Water's density falls monotonically from 999.7025 (10 C) to 983.1958 (60 C).
  EXPECT_LT(w["MiddleDensity"].get<double>(), 999.7025);
  EXPECT_GT(w["MiddleDensity"].get<double>(), 983.1958);
  EXPECT_EQ(w["Density"].get<double>(), 999.7025);

  const CliRun l = Cli("--format json liquid list");
  ASSERT_EQ(l.code, 0) << l.err;
  const json rows = json::parse(l.out);
  ASSERT_EQ(rows.size(), 5u);
  const char* names[] = {"Вода", "Этиленгликоль", "Пропиленгликоль", "Хлорид кальция", "Формиат калия"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i]["Name"], names[i]);
    EXPECT_EQ(rows[i]["index"], i);
    EXPECT_EQ(rows[i]["id"], i + 1);
  }
  EXPECT_EQ(rows[1]["Pmax"], 60);
  EXPECT_EQ(rows[3]["Tmax"], 40);

  const CliRun table = Cli("liquid props --liquid Water --t 20");
  ASSERT_EQ(table.code, 0);
  EXPECT_NE(table.out.find("Density"), std::string::npos);
  EXPECT_NE(table.out.find("998.2072"), std::string::npos);
}

TEST(CliLiquid, BadInputIsRefusedWithAMessage) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"--liquid Glycerol --t 20", 2, "Glycerol"},
      {"--liquid 7 --t 20", 2, "\"7\""},
      {"--liquid 1 --conc 120 --t 20", 2, "120"},
      {"--liquid 1 --conc -1 --t 20", 2, "--conc"},
      {"--liquid 1 --conc abc --t 20", 2, "abc"},
      {"--liquid 1 --t 20", 2, "--conc"},
      {"--liquid 0 --t 2O", 2, "2O"},
      {"--liquid 0 --t 20 --t2 nan", 2, "nan"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("liquid props " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }

  // A damaged catalogue: exit 3, the file named, the file left as it was.
  const fs::path dir = fs::temp_directory_path() / ("coolsel-liq-cli-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string damaged("\x05\x00\x00\x00garbage", 11);
  std::ofstream(dir / "LiqsProperty.dcdat", std::ios::binary) << damaged;
  const CliRun r = Cli("liquid list", dir.string());
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("LiqsProperty.dcdat"), std::string::npos) << r.err;
  std::ifstream in(dir / "LiqsProperty.dcdat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
  fs::remove_all(dir);
}
