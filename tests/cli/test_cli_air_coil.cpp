#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "correlations/AirSide.h"
#include "correlations/TubeSide.h"
#include "properties/AirSpecifity.h"
#include "properties/LiquidCatalogue.h"

using namespace coolsel;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kDesign = std::string(COOLSEL_TEST_DATA) + "/designs/dc_staggered_plain.json";

struct CliRun {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class CliAirCoil : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("coolsel_air_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  CliRun Cli(const std::string& args) {
    const fs::path err = dir_ / "stderr.txt";
    const std::string cmd = std::string("'") + COOLSEL_CLI + "' --data '" + COOLSEL_DATA_ROOT + "' " +
                            args + " 2>'" + err.string() + "'";
    CliRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = Slurp(err);
    return r;
  }

  Json CliJson(const std::string& args) {
    const CliRun r = Cli("--format json " + args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.code == 0 ? Json::parse(r.out) : Json::object();
  }

  // A copy of the reference design with one change, written to the test's folder.
  std::string Variant(const std::function<void(Json&)>& change, const std::string& text = "") {
    const fs::path p = dir_ / "design.json";
    std::ofstream f(p);
    if (text.empty()) {
      Json d = Json::parse(Slurp(kDesign));
      change(d);
      f << d.dump(2);
    } else {
      f << text;
    }
    return p.string();
  }

  static Geometry Reference() {
    Geometry g;
    g.Sdx = 0.0217, g.Sfx = 0.025, g.Nrowsx = 4, g.Ntubex = 10, g.InCountX = 5;
    g.FinLengthx = 1.0, g.FinStepX = 0.0025, g.DnarX = 0.0095, g.WallTickX = 0.00035;
    g.TicknessLamX = 0.00012, g.Configurationx = 0, g.LamelTypex = 0;
    g.ThermocondTr = 385, g.ThermocondLam = 230, g.DensityTr = 8900, g.DensityLam = 2710;
    return g;
  }

  fs::path dir_;
};

}  // namespace

TEST_F(CliAirCoil, AirPropsPrintsEveryFunctionAtFullPrecision) {
  const Json j = CliJson("air props --t 23.5 --rh 65 --alt 0.8");
  const double phi = 0.65, t = 23.5, H = 0.8;
  EXPECT_EQ(j.size(), 32u);
  EXPECT_EQ(j.at("AirPressure").get<double>(), AirPressure(H, t));
  EXPECT_EQ(j.at("MoistureContent").get<double>(), MoistureContent(phi, t, H));
  EXPECT_EQ(j.at("DewPoint").get<double>(), DewPoint(phi, t, H));
  EXPECT_EQ(j.at("AirDensity").get<double>(), AirDensity(phi, t, H));
  EXPECT_EQ(j.at("AirEnthalpy").get<double>(), AirEnthalpy(phi, t, H));
  EXPECT_EQ(j.at("AirThermoCond").get<double>(), AirThermoCond(phi, t, H));
  EXPECT_EQ(j.at("AirPrandtl").get<double>(), AirPrandtl(phi, t, H));
  EXPECT_EQ(j.at("VapourThermoCond").get<double>(), VapourThermoCond(t));
  EXPECT_NEAR(j.at("RelHumidity").get<double>(), phi, 1e-14);
  EXPECT_NEAR(j.at("AirTempFromEnthalpy").get<double>(), t, 0.05);
  EXPECT_NEAR(j.at("AirTempFromEnthalpyX").get<double>(), t, 0.005);

  EXPECT_EQ(Cli("air props --t 20 --rh 120").code, 2);
  EXPECT_EQ(Cli("air props --rh 50").code, 2);
}

TEST_F(CliAirCoil, GeometryOfTheReferenceBlock) {
  const Json j = CliJson("coil geometry --design '" + kDesign + "'");
  EXPECT_NEAR(j.at("ExtArea").get<double>(), 16.260605462470814, 1e-12);  // worked by hand
  EXPECT_EQ(j.at("CollLength").get<double>(), 0.25);
  EXPECT_EQ(j.at("TubesPerCoil").get<int>(), 40);
  EXPECT_EQ(j.at("TubesPerCircuit").get<int>(), 8);
  EXPECT_EQ(j.at("FinsPerCoil").get<double>(), 400);
  EXPECT_EQ(j.at("InletVolume").get<double>(), Reference().InletVolume(0.042, 0.054, 1, 1));
  const Json two = CliJson("coil geometry --coils 2 --design '" + kDesign + "'");
  EXPECT_EQ(two.at("ExtArea").get<double>(), 2 * j.at("ExtArea").get<double>());
}

TEST_F(CliAirCoil, AirsideMatchesTheCorrelations) {
  const Json j = CliJson("coil airside --design '" + kDesign +
                         "' --airflow 1.1 --tin 27 --tout 19 --twall 6 --rh 85 --alt 0.4 --row 2"
                         " --frost 0.0001 --fouling 0.0002");
  Geometry g = Reference();
  double tw = 0, twOld = 0;
  EXPECT_EQ(j.at("KoefExtPriv").get<double>(),
            KoefExtPriv(g, 1.1, 0.4, 0.85, 27, 19, 6, tw, 2, 0.0001, 0.0002));
  EXPECT_EQ(j.at("twallout").get<double>(), tw);
  EXPECT_EQ(j.at("KoefExtPrivOld").get<double>(),
            KoefExtPrivOld(g, 1.1, 0.4, 0.85, 27, 19, 6, twOld, 0.0001, 0.0002));
  EXPECT_EQ(j.at("AirPressureDrop").get<double>(), AirPressureDrop(g, 1.1, 27, 0.85, 0.4, 0.0001));

  // Frost that closes the 2.38 mm gap between the fins leaves no channel.
  const CliRun r = Cli("coil airside --design '" + kDesign +
                       "' --airflow 1 --tin 0 --tout -2 --twall -10 --rh 90 --frost 0.0012");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("--frost"), std::string::npos) << r.err;
}

TEST_F(CliAirCoil, LiquidsideMatchesTheCorrelations) {
  const Json j = CliJson("coil liquidside --design '" + kDesign +
                         "' --liquid 'Ethylene glycol' --conc 30 --tin 12 --tout 7 --massflow 0.4"
                         " --twall 15 --fouling 0.0001");
  std::vector<liq> list;
  std::string error;
  ASSERT_EQ(LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, list, error),
            ReadStatus::Ok)
      << error;
  const liq* glycol = nullptr;
  for (const liq& x : list)
    if (x.NameEng == "Ethylene glycol") glycol = &x;
  ASSERT_NE(glycol, nullptr);
  TLiquid L(*glycol);
  auto at = [&](double t) {
    FluidProps f;
    f.density = L.Density(t, 30);
    f.cinVisc = L.CinVisc(t, 30);
    f.dinVisc = L.DinVisc(t, 30);
    f.heatCapacity = L.HeatCapacity(t, 30);
    f.thermoCond = L.ThermoCond(t, 30);
    return f;
  };
  const Geometry g = Reference();
  EXPECT_EQ(j.at("Koefinpriv").get<double>(), Koefinpriv(g, at(9.5), at(15), 0.4, 0.0001));
  EXPECT_EQ(j.at("KoefinOnePhasepriv").get<double>(), KoefinOnePhasepriv(g, at(9.5), at(15), 0.4, 0.0001));

  EXPECT_EQ(Cli("coil liquidside --design '" + kDesign +
                "' --liquid 'Ethylene glycol' --tin 12 --tout 7 --massflow 0.4 --twall 15")
                .code,
            2);  // a solution needs its concentration
  EXPECT_EQ(Cli("coil liquidside --design '" + kDesign +
                "' --liquid Nothing --tin 12 --tout 7 --massflow 0.4 --twall 15")
                .code,
            2);
}

TEST_F(CliAirCoil, DesignFileProblemsNameTheKey) {
  struct Case {
    std::function<void(Json&)> change;
    std::string key;
  } cases[] = {
      {[](Json& d) { d["Geom"].erase("FinStepX"); }, "\"Geom.FinStepX\""},
      {[](Json& d) { d["Geom"]["Nrowsx"] = 4.5; }, "\"Geom.Nrowsx\""},
      {[](Json& d) { d["Geom"]["DnarX"] = "9.5"; }, "\"Geom.DnarX\""},
      {[](Json& d) { d["Geom"]["LamelTypex"] = 3; }, "\"Geom.LamelTypex\""},
      {[](Json& d) { d["Geom"]["WallTickX"] = 0.005; }, "\"Geom.WallTickX\""},
      {[](Json& d) { d["Geom"]["Sfx"] = 0.009; }, "\"Geom.Sfx\""},
      {[](Json& d) { d["Geom"]["InCountX"] = 41; }, "\"Geom.InCountX\""},
      {[](Json& d) { d["Geom"] = Json::array(); }, "\"Geom\""},
      {[](Json& d) { d.erase("DiamColl"); }, "\"DiamColl\""},
      {[](Json& d) { d["InletNumber"] = "one"; }, "\"InletNumber\""},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli("coil geometry --design '" + Variant(c.change) + "'");
    EXPECT_EQ(r.code, 3) << c.key;
    EXPECT_NE(r.err.find(c.key), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  const CliRun bad = Cli("coil geometry --design '" + Variant({}, "{\"Geom\": {") + "'");
  EXPECT_EQ(bad.code, 3);
  EXPECT_NE(bad.err.find("JSON"), std::string::npos) << bad.err;
  const CliRun none = Cli("coil geometry --design '" + (dir_ / "none.json").string() + "'");
  EXPECT_EQ(none.code, 3);
  EXPECT_NE(none.err.find("none.json"), std::string::npos) << none.err;
}
