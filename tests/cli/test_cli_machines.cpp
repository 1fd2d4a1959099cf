// coolsel-cli compressor rate, unit balance and unit list: ratings checked by hand on a small
// tree written here (compressors with simple coefficients, the demo refrigerant table), the
// demo tree's behaviour, and the exit codes for bad input and bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "CliRun.h"
#include "machines/Agregat.h"

using nlohmann::json;
using namespace coolsel;
namespace fs = std::filesystem;

namespace {

// A data root with KelvoraSelect/: "bock.dat" with compressor "T1" (block R404A) of capacity
// 20 + 0.6 to - 0.2 tc, power 3 + 0.1 tc, current 6 + 0.2 tc; the same in "bitzer.dat" with a
// discharge temperature of 70 C; the condenser "C20" of 20 kW (2 fans of 0.3 kW, 1.2 A); a
// condensing-unit list "outbockmiddle404a.dat" with "U1" (2 x T1 on 2 x C20) and "U2" (no
// condenser); and the demo R404A table.
fs::path Fixture() {
  static fs::path root;
  if (!root.empty()) return root;
  root = fs::temp_directory_path() / ("coolsel-cli-machines-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::atexit([] { fs::remove_all(root); });
  const fs::path k = root / "KelvoraSelect";
  fs::create_directories(k / "agrdata");
  std::string err;
  CompressorPolyRecord r;
  r.name = "T1";
  r.c = {20, 0.6, -0.2};
  r.cw = {3, 0, 0.1};
  r.ci = {6, 0, 0.2};
  r.env = Envelope{{-40, -15, 10, 10, -15, -40}, {20, 20, 20, 50, 60, 45}};
  CompressorPolyFile bock;
  bock.SetRecord(0, 1, r);
  EXPECT_TRUE(AtomicWriteFile((k / "bock.dat").string(), bock.Image(), err)) << err;
  r.mo = {70};
  CompressorPolyFile bitzer;
  bitzer.SetRecord(0, 1, r);
  EXPECT_TRUE(AtomicWriteFile((k / "bitzer.dat").string(), bitzer.Image(), err)) << err;
  Condenserprop c;
  c.name[0] = "C20";
  c.capacity[0] = 20;
  c.Numfuns[0] = 2;
  c.FunsCap[0] = 0.3;
  c.FunsCurrent[0] = 1.2;
  c.count = 1;
  EXPECT_TRUE(AtomicWriteFile((k / "condensators.dat").string(), EncodeCondensers(c), err)) << err;
  UnitListFile list;
  list.SetCell(0, 1, "U1");
  list.SetCell(3, 1, "1");
  list.SetCell(4, 1, "1");
  list.SetCell(5, 1, "2");
  list.SetCell(6, 1, "2");
  list.SetCell(0, 2, "U2");
  list.SetCell(3, 2, "1");
  EXPECT_TRUE(AtomicWriteFile((k / "agrdata/outbockmiddle404a.dat").string(), list.Image(), err)) << err;
  fs::copy_file(fs::path(COOLSEL_DATA_ROOT) / "KelvoraSelect/mass404a.dat", k / "mass404a.dat");
  return root;
}

json RunJson(const std::string& args, const fs::path& root) {
  CliRun r = Cli("--format json " + args, root.string());
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

// heat of 2 x T1 at to = -10 without a fourth set: 2 (14 - 0.2 tc) + 2 (3 + 0.1 tc) = 34 - 0.2 tc.
double Balance(double tair, int passes, double rated) {
  double dT = 10, tc = tair;
  for (int p = 0; p < passes; ++p) {
    tc = tair + dT;
    dT = 15 * (34 - 0.2 * tc) / rated;
  }
  return tc;
}

}  // namespace

TEST(CliCompressorRate, PolynomialRatingsByHand) {
  const fs::path root = Fixture();
  json j = RunJson("compressor rate --ref R404A --maker bock --compressor T1 --count 2 --tevap -10 --tcond 40", root);
  EXPECT_NEAR(j["capacity"].get<double>(), 12, 1e-12);
  EXPECT_NEAR(j["power"].get<double>(), 14, 1e-12);
  EXPECT_NEAR(j["current"].get<double>(), 28, 1e-12);
  EXPECT_NEAR(j["heat"].get<double>(), 26, 1e-12);  // capacity x F_sh + power
  EXPECT_EQ(j["F_sh"].get<double>(), 1.0);
  EXPECT_NEAR(j["cop"].get<double>(), 12.0 / 14, 1e-12);
  EXPECT_TRUE(j["inside"].get<bool>());
  EXPECT_TRUE(j["discharge_temp"].is_null());
  // Mass flow = capacity over the refrigerating effect of the table (R404A, about 100 kJ/kg).
  const double effect = j["refrigerating_effect"].get<double>();
  EXPECT_GT(effect, 90);
  EXPECT_LT(effect, 120);
  EXPECT_NEAR(j["mass_flow"].get<double>(), 12 / effect, 1e-12);

  // Balanced on two 20 kW condensers: six passes from dT = 10.
  j = RunJson("compressor rate --ref R507 --maker bock --compressor T1 --count 2 --tevap -10 --tair 30 --condenser C20 --ncond 2",
              root);
  EXPECT_NEAR(j["tcond"].get<double>(), Balance(30, 6, 40), 1e-9);
  EXPECT_NEAR(j["capacity"].get<double>(), 2 * (14 - 0.2 * j["tcond"].get<double>()), 1e-9);

  // Bitzer: the fourth set is the discharge temperature, fed to the cycle heat.
  j = RunJson("compressor rate --ref R404A --maker bitzer --compressor T1 --tevap -10 --tcond 40", root);
  EXPECT_EQ(j["discharge_temp"].get<double>(), 70);
  EXPECT_GT(j["heat"].get<double>(), j["capacity"].get<double>());
  // Subcooling raises the capacity through F_sc.
  j = RunJson("compressor rate --ref R404A --maker bock --compressor T1 --tevap -10 --tcond 40 --subcool 5", root);
  EXPECT_GT(j["F_sc"].get<double>(), 1.0);
  EXPECT_NEAR(j["capacity"].get<double>(), 6 * j["F_sc"].get<double>(), 1e-9);
}

TEST(CliCompressorRate, BadInputAndFiles) {
  const fs::path root = Fixture();
  const std::string base = "compressor rate --ref R404A --maker bock --compressor T1 ";
  struct Case {
    std::string args;
    int code;
  } cases[] = {
      {base + "--tcond 40 --tair 30 --condenser C20", 2},
      {base, 2},
      {base + "--tair 30", 2},
      {base + "--tcond 40 --count 11", 2},
      {base + "--tair 30 --condenser C20 --ncond 7", 2},
      {base + "--tair 30 --condenser NONE", 2},
      {"compressor rate --ref R404A --maker bock --compressor NONE --tcond 40", 2},
      {"compressor rate --ref R410A --maker bock --compressor T1 --tcond 40", 2},
      {"compressor rate --ref R404A --maker scroll --level high --compressor T1 --tcond 40", 2},
      {"compressor rate --ref R999 --maker bock --compressor T1 --tcond 40", 2},
      {"compressor rate --ref R22 --maker bock --compressor T1 --tcond 40", 3},      // no mass22.dat
      {"compressor rate --ref R404A --maker stream --compressor T1 --tcond 40", 3},  // no dwmcopeland.dat
      {"compressor rate --ref R404A --maker scroll --level medium --compressor T1 --tcond 40", 3},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(c.args, root.string());
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  // A short polynomial file is refused, naming it.
  const fs::path bad = fs::temp_directory_path() / ("coolsel-cli-machines-bad-" + std::to_string(::getpid()));
  fs::remove_all(bad);
  fs::copy(root, bad, fs::copy_options::recursive);
  fs::resize_file(bad / "KelvoraSelect/bock.dat", 1000);
  CliRun r = Cli(base + "--tcond 40", bad.string());
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("bock.dat"), std::string::npos);
  fs::remove_all(bad);
}

TEST(CliUnitBalance, FixtureUnitsByHand) {
  const fs::path root = Fixture();
  json j = RunJson("unit balance --maker bock --level medium --ref R404A --model U1 --tevap -10 --tair 30", root);
  const double tc = Balance(30, 5, 40);
  EXPECT_NEAR(j["condensatetemp"].get<double>(), tc, 1e-9);
  EXPECT_NEAR(j["capacity"].get<double>(), 2 * (14 - 0.2 * tc), 1e-9);
  EXPECT_NEAR(j["fan_power"].get<double>(), 0.6, 1e-12);
  EXPECT_NEAR(j["fan_current"].get<double>(), 2.4, 1e-12);
  EXPECT_NEAR(j["list_power"].get<double>(), j["power"].get<double>() + 0.6, 1e-12);
  EXPECT_NEAR(j["outdoortemp"].get<double>(), 30, 0.05);
  // No condenser: the given temperature is the condensing temperature; no fans.
  j = RunJson("unit balance --maker bock --level medium --ref R404A --model U2 --tevap -10 --tair 35", root);
  EXPECT_EQ(j["condensatetemp"].get<double>(), 35);
  EXPECT_EQ(j["outdoortemp"].get<double>(), 35);
  EXPECT_EQ(j["fan_power"].get<double>(), 0);
  EXPECT_NEAR(j["capacity"].get<double>(), 14 - 7, 1e-9);

  EXPECT_EQ(Cli("unit balance --maker bock --level medium --ref R404A --model NONE", root.string()).code, 2);
  EXPECT_EQ(Cli("unit balance --maker bock --level medium --ref R404A --model U1 --kind lkma", root.string()).code, 2);
  EXPECT_EQ(Cli("unit balance --maker bock --level low --ref R404A --model U1", root.string()).code, 3);
}

TEST(CliUnitList, FixtureList) {
  const fs::path root = Fixture();
  json j = RunJson("unit list --maker bock,bitzer --ref R404A", root);
  ASSERT_EQ(j["count"].get<int>(), 2);
  const json& u = j["units"][0];
  EXPECT_EQ(u["name"], "U1");
  EXPECT_EQ(u["ncompressor"], 2);
  EXPECT_EQ(u["ncondensator"], 2);
  EXPECT_EQ(u["layer"], 2);
  EXPECT_EQ(u["agrtype"], 1);
  EXPECT_EQ(u["envelope"][4], json::array({-15, 60}));
  EXPECT_EQ(j["units"][1]["indconder"], 0);
  EXPECT_EQ(j["units"][1]["ncondensator"], 1);
  EXPECT_EQ(RunJson("unit list --ref R22", root)["count"], 0);
  EXPECT_EQ(Cli("unit list --maker york", root.string()).code, 2);
  EXPECT_EQ(Cli("unit list --racks 6", root.string()).code, 2);
}

// The demo tree: capacity falls and power rises with the condensing temperature for every maker's
// compressors, and the balanced condensing temperature rises with the ambient.
TEST(CliDemoMachines, RatingsBehaveLikeCompressors) {
  const fs::path demo = COOLSEL_DATA_ROOT;
  for (const char* args : {"--maker bock --compressor KB-M16", "--maker bitzer --compressor KZ-M20",
                           "--maker stream --compressor KS-M25", "--maker scroll --level medium --compressor SC-M12"}) {
    SCOPED_TRACE(args);
    double lastQ = 1e9, lastP = 0;
    for (double tc = 30; tc <= 50; tc += 10) {
      json j = RunJson(std::string("compressor rate --ref R404A --tevap -10 --tcond ") + std::to_string(tc) + " " + args, demo);
      EXPECT_LT(j["capacity"].get<double>(), lastQ) << tc;
      EXPECT_GT(j["power"].get<double>(), lastP) << tc;
      EXPECT_TRUE(j["inside"].get<bool>()) << tc;
      lastQ = j["capacity"].get<double>();
      lastP = j["power"].get<double>();
    }
  }
}

TEST(CliDemoMachines, EveryCondensingUnitBalancesAboveItsAmbient) {
  const fs::path demo = COOLSEL_DATA_ROOT;
  for (const char* maker : {"bock", "scroll", "bitzer", "stream"}) {
    json list = RunJson(std::string("unit list --kind out --level medium --ref R22 --maker ") + maker, demo);
    ASSERT_GT(list["count"].get<int>(), 0) << maker;
    const std::string name = list["units"][0]["name"];
    double last = -1e9;
    for (double tair = 20; tair <= 40; tair += 10) {
      json j = RunJson(std::string("unit balance --ref R22 --level medium --tevap -10 --maker ") + maker + " --model " + name +
                           " --tair " + std::to_string(tair),
                       demo);
      const double tc = j["condensatetemp"].get<double>();
      EXPECT_GT(tc, last) << maker << " " << tair;
      EXPECT_GT(tc, tair + 3) << maker;
      EXPECT_LT(tc, tair + 25) << maker;
      EXPECT_NEAR(j["outdoortemp"].get<double>(), tair, 0.5) << maker;
      EXPECT_GT(j["capacity"].get<double>(), 0);
      last = tc;
    }
  }
}

TEST(CliDemoMachines, ListsOfEveryKind) {
  const fs::path demo = COOLSEL_DATA_ROOT;
  for (const char* kind : {"out", "agr", "mka", "lkma", "lkmb", "lkmv", "lkmg", "lkpa", "lkpb", "lkpc"}) {
    json j = RunJson(std::string("unit list --ref R22 --kind ") + kind, demo);
    EXPECT_GT(j["count"].get<int>(), 0) << kind;
  }
  // Racks: only the five-compressor ones with --racks 5.
  json racks = RunJson("unit list --kind mka --ref R404A --racks 5", demo);
  ASSERT_GT(racks["count"].get<int>(), 0);
  for (const json& u : racks["units"]) EXPECT_EQ(u["ncompressor"].get<int>() + u["ncompressor2"].get<int>(), 5);
  // Chillers: the plate type keeps names ending in M (Latin or Cyrillic); every chiller has delta 5.
  json plate = RunJson("unit list --kind lkma --ref R22 --exchanger Пластинчатый", demo);
  ASSERT_GT(plate["count"].get<int>(), 0);
  json all = RunJson("unit list --kind lkma --ref R22", demo);
  EXPECT_LT(plate["count"].get<int>(), all["count"].get<int>());
  for (const json& u : all["units"]) EXPECT_EQ(u["delta"].get<double>(), 5);
}
