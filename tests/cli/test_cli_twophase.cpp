// coolsel-cli twophase and chart boiling: every value as the correlations give it for the data
// root's refrigerant file (argument order included), the chart's defaults, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "correlations/BoilingChart.h"
#include "correlations/TwoPhase.h"

#include "CliRun.h"

using nlohmann::json;
using namespace coolsel;
namespace fs = std::filesystem;

namespace {

TRef Load(const std::string& name) {
  TRef ref;
  std::string error;
  EXPECT_EQ(ref.ReadFromFile(std::string(COOLSEL_DATA_ROOT) + "/Refdata/mass" + name + ".ref", error), ReadStatus::Ok)
      << error;
  return ref;
}

}  // namespace

TEST(CliTwoPhase, EveryCorrelationAtOneState) {
  // A zeotropic blend, so bubble and dew values differ and a swapped argument shows.
  const TRef ref = Load("R407C");
  const double P = 450000, x = 0.35, G = 180, D = 0.0092, Tw = 3.5, rel = 0.001, s = 0.4, x2 = 0.8, L = 2.5, R = 0.012;
  const int n = 7;
  CliRun r = Cli(
      "--format json twophase --ref R407C --p 450000 --x 0.35 --g 180 --d 0.0092 --tw 3.5 --roughness 0.001 "
      "--angle 0.4 --x2 0.8 --length 2.5 --n 7 --bend-radius 0.012 --bend-angle 90 "
      "--finning '60;0,3;0,2;18;1;' --fouling 0.0001");
  ASSERT_EQ(r.code, 0) << r.err;
  const json o = json::parse(r.out);
  const double hb = ref.EnthalpyBubbleFromP(P), hd = ref.EnthalpyDewFromP(P);
  const double h = hb + x * (hd - hb), Ts = ref.TFromPX(P, x);
  EXPECT_EQ(o["h"], h);
  EXPECT_EQ(o["Ts"], Ts);
  TFinning f;
  std::string error;
  ASSERT_TRUE(f.Create(D, "60;0,3;0,2;18;1;", error));
  Geometry g;
  g.DnarX = D;
  const std::pair<const char*, double> expected[] = {
      {"ReLiq", ReLiq(ref, D, P, G)},
      {"ReVap", ReVap(ref, D, P, G)},
      {"PrandtlLiq", PrandtlLiq(ref, P)},
      {"PrandtlVap", PrandtlVap(ref, P)},
      {"MartinelliXtt", MartinelliXtt(ref, P, x)},
      {"ChenF", ChenF(ref, P, x)},
      {"ReLiqTP", ReLiqTP(ref, D, P, x, G)},
      {"ReTP", ReTP(ref, D, P, x, G)},
      {"ChenS", ChenS(ref, D, P, x, G)},
      {"ChenConvective", ChenConvective(ref, D, P, x, G)},
      {"TwoPhaseVelocity", TwoPhaseVelocity(ref, P, x, G)},
      {"StratificationVelocity", StratificationVelocity(ref, 0, D, P)},
      {"VoidFraction", VoidFraction(ref, D, G, P, x)},
      {"TwoPhaseFriction", TwoPhaseFriction(ref, s, rel, D, x, P, G)},
      {"TwoPhaseGradient", TwoPhaseGradient(ref, s, rel, D, x, P, G)},
      {"TwoPhaseGradientAtH", TwoPhaseGradientAtH(ref, s, rel, D, h, P, G)},
      {"TwoPhaseDP", TwoPhaseDP(ref, n, s, rel, D, L, P, G, x2, x)},
      {"MSHGradient", MSHGradient(ref, s, rel, D, x, P, G)},
      {"MSHDP", MSHDP(ref, n, s, rel, D, L, P, G, x2, x)},
      {"AccelerationDP", AccelerationDP(ref, D, G, P, x2, x)},
      {"TwoPhaseBendDzeta", TwoPhaseBendDzeta(ref, 90, R, D, P, x, G)},
      {"TwoPhaseBendDP", TwoPhaseBendDP(ref, R, D, P, x, G)},
      {"KoefInCondPriv", KoefInCondPriv(g, ref, f, Ts, Tw, 0.0001)},
      {"PoolBoilingAlpha", PoolBoilingAlpha(ref, D, Tw, Ts, P, G)},
      {"ChenNucleate", ChenNucleate(ref, Tw, P, D, x, G)},
      {"ChenAlpha", ChenAlpha(ref, Tw, P, D, x, G)},
      {"EvapAlpha", EvapAlpha(ref, L, Tw, P, D, h, G)},
      {"EvapAlphaMean", EvapAlphaMean(ref, n, Tw, P, D, x2, x, G)},
  };
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(o.contains(key)) << key;
    ASSERT_TRUE(std::isfinite(value)) << key;
    EXPECT_EQ(o[key].get<double>(), value) << key;  // JSON keeps every bit of a double
  }
  // The wall is above the saturation temperature here: no condensing film (infinite, null).
  EXPECT_TRUE(o["CondHorizontalTube"].is_null());

  // A colder wall condenses; without --tw the wall correlations are left out.
  r = Cli("--format json twophase --ref R407C --p 450000 --x 0.35 --g 180 --d 0.0092 --tw -6");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["CondHorizontalTube"].get<double>(), CondHorizontalTube(ref, -6, Ts, P, D));
  r = Cli("--format json twophase --ref R407C --p 450000 --x 0.35 --g 180 --d 0.0092");
  ASSERT_EQ(r.code, 0) << r.err;
  const json bare = json::parse(r.out);
  EXPECT_FALSE(bare.contains("ChenAlpha"));
  // Defaults: x2 = x, so the friction drop is length (1 m) times the gradient.
  EXPECT_NEAR(bare["TwoPhaseDP"].get<double>() / bare["TwoPhaseGradient"].get<double>(), 1, 1e-13);
}

TEST(CliTwoPhase, ChartBoilingDefaultsAreTheWindows) {
  const TRef ref = Load("R134a");
  CliRun r = Cli("--format json chart boiling --ref R134a");
  ASSERT_EQ(r.code, 0) << r.err;
  const json o = json::parse(r.out);
  CliRun explicitRun = Cli("--format json chart boiling --ref R134a --t 2 --tw 4 --massflow 0,027 --d 8.5 --x1 0.3");
  ASSERT_EQ(explicitRun.code, 0) << explicitRun.err;
  EXPECT_EQ(json::parse(explicitRun.out), o);

  const double P = ref.VapPressFromT(2), D = 0.0085, G = 4 * 0.027 / (std::numbers::pi * D * D);
  EXPECT_EQ(o["P"].get<double>(), P);
  EXPECT_NEAR(o["G"].get<double>() / G, 1, 1e-15);
  EXPECT_EQ(o["EditVmin"].get<double>(), StratificationVelocity(ref, 0, D, P));
  EXPECT_EQ(o["EditV"].get<double>(), TwoPhaseVelocity(ref, P, 0.3, o["G"].get<double>()));
  const json& pts = o["points"];
  ASSERT_EQ(pts.size(), 101u);
  EXPECT_EQ(pts[0]["h"].get<double>(), ref.SatProp.LiqEnthalpy[0]);
  double x = 1;
  EXPECT_NEAR(pts[100]["h"].get<double>(), ref.Enthalpy(100, P, x), 1e-6);
  // Pool boiling does not depend on h; the in-tube curve runs liquid, two-phase, vapour.
  const double pool = PoolBoilingAlpha(ref, D, 4, 2, P, o["G"].get<double>());
  for (const json& p : pts) EXPECT_EQ(p["PoolBoilingAlpha"].get<double>(), pool);
  for (std::size_t i = 1; i < pts.size(); ++i) EXPECT_GT(pts[i]["h"].get<double>(), pts[i - 1]["h"].get<double>());
  const double h50 = pts[50]["h"].get<double>();
  ASSERT_GT(ref.xVap(P, h50), 0);
  ASSERT_LT(ref.xVap(P, h50), 1);
  EXPECT_EQ(pts[50]["EvapAlpha"].get<double>(), ChenAlpha(ref, 4, P, D, ref.xVap(P, h50), o["G"].get<double>()));

  // CSV: a header and one line per point.
  r = Cli("--format csv chart boiling --ref R134a");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 102);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "P,G,EditVmin,EditV,i,h,PoolBoilingAlpha,EvapAlpha");
}

TEST(CliTwoPhase, BadInputAndFiles) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  } cases[] = {
      {"twophase --ref R999 --p 3e5 --x 0.3 --g 200 --d 0.0085", 2, "R999"},
      {"twophase --ref R134a --p 3e5 --x 1.3 --g 200 --d 0.0085", 2, "--x"},
      {"twophase --ref R134a --p abc --x 0.3 --g 200 --d 0.0085", 2, "--p"},
      {"twophase --ref R134a --p 3e5 --x 0.3 --g 200 --d 0", 2, "--d"},
      {"twophase --ref R134a --p 3e5 --x 0.3 --g 200 --d 0.0085 --n 0", 2, "--n"},
      {"twophase --ref R134a --p 3e5 --x 0.3 --g 200 --d 0.0085 --tw 4 --finning '60;0,3;0,2;18;1'", 2, "60;0,3;0,2;18;1"},
      {"chart boiling --ref R134a --d 0", 2, "--d"},
      {"chart boiling --ref ../R134a", 2, "--ref"},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n"
                                                     << r.err;
  }
  // A damaged refrigerant file is a file error naming the file.
  const fs::path root = fs::temp_directory_path() / ("coolsel-tp-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Refdata");
  std::ofstream(root / "Refdata" / "massBad.ref") << "not a refrigerant";
  CliRun r = Cli("chart boiling --ref Bad", root.string());
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("massBad.ref"), std::string::npos) << r.err;
  fs::remove_all(root);
}
