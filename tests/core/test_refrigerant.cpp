// The refrigerant engine: CoolProp values at states between the table points, the lookups
// against the direct interpolation, the state rules at their edges, an empty object, and the
// refrigerant file (byte-identical round trip, refusal of damaged files, the folder listing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "properties/RefFile.h"
#include "properties/Refrigerant.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kAll = {"R134a", "R404A", "R407C", "R410A", "R507A", "R22",
                                       "R717", "R290", "R32", "R1234yf", "R1234ze(E)", "R744"};

std::string RefPath(const std::string& name) {
  return RefFilePath(std::string(COOLSEL_DATA_ROOT) + "/" + kRefdataFolder, name);
}

// Each refrigerant of the data root, loaded once.
const TRef& Ref(const std::string& name) {
  static std::map<std::string, TRef> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end()) {
    TRef r;
    std::string error;
    EXPECT_EQ(r.ReadFromFile(RefPath(name), error), ReadStatus::Ok) << error;
    it = loaded.emplace(name, std::move(r)).first;
  }
  return it->second;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Checkpoint {
  std::string ref, quantity;
  double t = 0, p = 0, value = 0;
};

std::vector<Checkpoint> Checkpoints() {
  std::ifstream in(std::string(COOLSEL_TEST_DATA) + "/refrigerants/checkpoints.csv");
  std::vector<Checkpoint> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    if (f.size() < 5) continue;
    rows.push_back({f[0], f[1], f[2].empty() ? 0 : std::stod(f[2]), f[3].empty() ? 0 : std::stod(f[3]), std::stod(f[4])});
  }
  return rows;
}

// A small pure fluid whose tables are simple functions, for the rules at their edges.
TRef Synthetic(int tables = 8) {
  TRef r;
  r.SetSPLenght(41);
  auto& s = r.SatProp;
  s.RefName = "Test";
  s.CPPressure = 4000;  // kPa
  s.CPTemperature = 100;
  s.MolarMass = 100;
  for (int k = 0; k < 41; ++k) {
    const double t = -60 + 4 * k;
    s.Temperature[k] = t;
    s.LiqPressure[k] = s.VapPressure[k] = 1e5 * std::exp(0.035 * (t + 30));
    s.LiqEnthalpy[k] = 200000 + 1300 * t;
    s.VapEnthalpy[k] = 400000 + 300 * t;
    s.LiqDensity[k] = 1300 - 3 * t;
    s.VapDensity[k] = 2 + 0.2 * (t + 60);
    s.LiqCp[k] = 1300 + t;
    s.VapCp[k] = 900 + t;
  }
  r.SetPropLenghts(tables, 20);
  for (int i = 0; i < tables; ++i) {
    const double p = 1e5 * std::exp(0.035 * (-40 + 10 * i + 30));
    const double tsat = -40 + 10 * i;
    for (int k = 0; k < 20; ++k) {
      const bool vapour = k >= 10;
      const double t = vapour ? tsat + 2 + 8 * (k - 10) : tsat - 2 - 8 * (9 - k);
      r.Prop.Temperature[i][k] = t;
      r.Prop.Pressure[i][k] = p;
      r.Prop.Entalpy[i][k] = vapour ? 400000 + 300 * tsat + 1000 * (t - tsat) : 200000 + 1300 * t;
      r.Prop.Density[i][k] = vapour ? 3 + 0.1 * i - 0.01 * (t - tsat) : 1300 - 3 * t;
    }
  }
  r.PrepareLookups();
  return r;
}

}  // namespace

// ---------------------------------------------------------------- CoolProp checkpoints

// Every checkpoint of every refrigerant: states off the grids of the tables, so this is the
// whole chain (import, file, splines, branches, isobar windows) against published values.
TEST(RefrigerantCheckpoints, AgreeWithCoolProp) {
  const std::vector<Checkpoint> rows = Checkpoints();
  ASSERT_EQ(rows.size(), 265u);
  std::map<std::string, int> perRef;
  for (const Checkpoint& c : rows) {
    const TRef& r = Ref(c.ref);
    ASSERT_FALSE(r.Empty()) << c.ref;
    const std::string at = c.ref + " " + c.quantity + " T=" + std::to_string(c.t) + " P=" + std::to_string(c.p);
    const std::string& q = c.quantity;
    double got = 0, tol = 0;
    if (q == "LiqPressFromT") got = r.LiqPressFromT(c.t), tol = 1e-5 * c.value;
    else if (q == "VapPressFromT")
      got = r.VapPressFromT(c.t), tol = 1e-5 * c.value;
    else if (q == "EnthalpyBubbleFromT")
      got = r.EnthalpyBubbleFromT(c.t), tol = 2;
    else if (q == "EnthalpyDewFromT")
      got = r.EnthalpyDewFromT(c.t), tol = 2;
    else if (q == "DensityBubbleFromP")
      got = r.DensityBubbleFromP(c.p), tol = 1e-5 * c.value;
    else if (q == "DensityDewFromP")
      got = r.DensityDewFromP(c.p), tol = 1e-5 * c.value;
    else if (q == "TbubbleFromP")
      got = r.TbubbleFromP(c.p), tol = 1e-3;
    else if (q == "TDewFromP")
      got = r.TDewFromP(c.p), tol = 1e-3;
    else if (q == "EnthalpyVap")
      got = r.EnthalpyVap(c.t, c.p), tol = 4e-6 * c.value;
    else if (q == "EnthalpyLiq")
      got = r.EnthalpyLiq(c.t, c.p), tol = 4e-6 * c.value;
    else if (q == "EnthalpyGas")
      got = r.EnthalpyGas(c.t, c.p), tol = 4e-6 * c.value;
    else if (q == "Density")
      got = r.Density(c.t, c.p), tol = 3e-3 * c.value;
    else
      ADD_FAILURE() << "unknown quantity " << q;
    EXPECT_NEAR(got, c.value, tol) << at;
    // The general entry points reach the same values.
    if (q == "EnthalpyVap" || q == "EnthalpyLiq" || q == "EnthalpyGas") {
      double x = 0.5;
      EXPECT_NEAR(r.Enthalpy(c.t, c.p, x), c.value, tol) << at;
      EXPECT_EQ(x, q == "EnthalpyLiq" ? 0.0 : 1.0) << at;
    }
    // Vapour temperature back from enthalpy through the isobars: within 0.02 K.
    if (q == "EnthalpyVap") {
      EXPECT_NEAR(r.TFromPH(c.p, c.value), c.t, 0.02) << at;
    }
    ++perRef[c.ref];
  }
  EXPECT_EQ(perRef.size(), kAll.size());
}

// ---------------------------------------------------------------- lookups

// The precomputed splines give the doubles the direct interpolation gives, for every operation,
// inside and outside the tables.
TEST(RefrigerantLookups, EqualTheDirectInterpolation) {
  for (const char* name : {"R134a", "R407C", "R744"}) {
    const TRef& fast = Ref(name);
    ASSERT_TRUE(fast.HasLookups());
    TRef slow = fast;
    slow.DropLookups();
    const double pc = fast.SatProp.CPPressure * 1000;
    auto same = [&](double a, double b, const std::string& what) {
      EXPECT_LE(std::fabs(a - b), 1e-12 * std::max(std::fabs(b), 1e-300)) << name << " " << what << " " << a << " " << b;
    };
    for (double t = -75; t <= 160; t += 2.9) {
      const double p = fast.VapPressFromT(std::min(t, fast.SatProp.CPTemperature - 1));
      const std::string at = "t=" + std::to_string(t);
      same(fast.LiqPressFromT(t), slow.LiqPressFromT(t), "LiqPressFromT " + at);
      same(fast.VapPressFromT(t), slow.VapPressFromT(t), "VapPressFromT " + at);
      same(fast.EnthalpyBubbleFromT(t), slow.EnthalpyBubbleFromT(t), "EnthalpyBubbleFromT " + at);
      same(fast.EnthalpyDewFromT(t), slow.EnthalpyDewFromT(t), "EnthalpyDewFromT " + at);
      for (double pp : {p, 0.37 * pc, 1.21 * pc, 2e4}) {
        const std::string ap = at + " p=" + std::to_string(pp);
        using Op = double (TRef::*)(double) const;
        for (Op op : {&TRef::TbubbleFromP, &TRef::TDewFromP, &TRef::EnthalpyBubbleFromP, &TRef::EnthalpyDewFromP,
                      &TRef::CpBubble, &TRef::CpDew, &TRef::DensityBubbleFromP, &TRef::DensityDewFromP,
                      &TRef::ViscosityBubbleFromP, &TRef::ViscosityDewFromP, &TRef::ThermalConductivityBubbleFromP,
                      &TRef::ThermalConductivityDewFromP, &TRef::PrandtlBubbleP, &TRef::PrandtlDewP,
                      &TRef::LiqSurfaceTension})
          same((fast.*op)(pp), (slow.*op)(pp), "saturation " + ap);
        same(fast.EnthalpyLiq(t, pp), slow.EnthalpyLiq(t, pp), "EnthalpyLiq " + ap);
        same(fast.EnthalpyVap(t, pp), slow.EnthalpyVap(t, pp), "EnthalpyVap " + ap);
        same(fast.EnthalpyGas(t, pp), slow.EnthalpyGas(t, pp), "EnthalpyGas " + ap);
        same(fast.Density(t, pp), slow.Density(t, pp), "Density " + ap);
        double x1 = 0.4, x2 = 0.4;
        same(fast.Enthalpy(t, pp, x1), slow.Enthalpy(t, pp, x2), "Enthalpy " + ap);
        const double h = fast.EnthalpyBubbleFromT(-40) + (t + 75) * 1500;
        same(fast.TFromPH(pp, h), slow.TFromPH(pp, h), "TFromPH " + ap);
        same(fast.LiqPressFromH(h), slow.LiqPressFromH(h), "LiqPressFromH " + ap);
        same(fast.xVap(pp, h), slow.xVap(pp, h), "xVap " + ap);
      }
    }
  }
}

// The lookup of one curve against InterpolateDyn where the spline needs care: short curves,
// descending abscissae, equal or unordered abscissae, arguments beyond the ends and NaN.
TEST(RefrigerantLookups, CurvesOfEveryShape) {
  struct Case {
    realmass X, Y;
    int c;
  } cases[] = {
      {{}, {}, 0},
      {{1}, {5}, 1},
      {{1, 2}, {5, 7}, 2},
      {{1, 2, 4}, {5, 7, 4}, 3},
      {{1, 2, 4, 7, 11, 16}, {5, 7, 4, 9, 2, 3}, 6},
      {{16, 11, 7, 4, 2, 1}, {3, 2, 9, 4, 7, 5}, 6},
      {{1, 2, 2, 7, 11}, {5, 7, 4, 9, 2}, 5},
      {{1, 5, 3, 7, 11}, {5, 7, 4, 9, 2}, 5},
      {{1, 2, 4, 7, 11, 16}, {5, 7, 4, 9, 2, 3}, 4},  // fewer points in use than stored
      {{1, 2, 4, 7}, {5, 7, 4, 9, 2, 3}, 9},          // count beyond the arrays
  };
  for (const Case& k : cases) {
    const CurveLookup L(k.X, k.Y, k.c);
    for (double x = -3; x <= 20; x += 0.25) EXPECT_EQ(L(x), InterpolateDyn(k.X, k.Y, k.c, x)) << "c=" << k.c << " x=" << x;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double a = L(nan), b = InterpolateDyn(k.X, k.Y, k.c, nan);
    EXPECT_TRUE((std::isnan(a) && std::isnan(b)) || a == b) << "c=" << k.c;
  }
}

// One TRef serves several threads at once (nothing is computed lazily).
TEST(RefrigerantLookups, SharedBetweenThreads) {
  const TRef& r = Ref("R404A");
  auto work = [&r](int seed) {
    double sum = 0;
    for (int k = 0; k < 2000; ++k) {
      const double t = -40 + (k * 7 + seed) % 90;
      double x = 0;
      sum += r.Enthalpy(t + 10, r.VapPressFromT(t), x) + r.TFromPH(5e5, 3.5e5 + 10 * k);
    }
    return sum;
  };
  const double expected = work(3);
  std::vector<double> got(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { got[i] = work(3); });
  for (auto& t : threads) t.join();
  for (double g : got) EXPECT_EQ(g, expected);
}

// ---------------------------------------------------------------- state rules

TEST(RefrigerantStates, PureFluidAtSaturation) {
  const TRef& r = Ref("R134a");
  const double p = 4e5;
  const double ts = r.TbubbleFromP(p);
  ASSERT_EQ(ts, r.TDewFromP(p));
  const double hb = r.EnthalpyBubbleFromP(p), hd = r.EnthalpyDewFromP(p);
  double x = 0.3;
  EXPECT_DOUBLE_EQ(r.Enthalpy(ts, p, x), hb + 0.3 * (hd - hb));
  EXPECT_EQ(x, 0.3);
  // Saturated liquid at its own pressure is the saturation value itself.
  EXPECT_EQ(r.EnthalpyLiq(10, r.LiqPressFromT(10)), r.EnthalpyBubbleFromT(10));
  // Quality and two-phase temperature and density.
  EXPECT_DOUBLE_EQ(r.xVap(p, hb + 0.25 * (hd - hb)), 0.25);
  EXPECT_EQ(r.xVap(p, hb - 1), 0.0);
  EXPECT_EQ(r.xVap(p, hd + 1), 1.0);
  EXPECT_EQ(r.xVap(r.SatProp.CPPressure * 1000 * 1.01, hb), 1.0);
  EXPECT_DOUBLE_EQ(r.TFromPH(p, hb + 0.5 * (hd - hb)), ts);
  EXPECT_EQ(r.DensityVapLiqFromP(p, 1.2), r.DensityDewFromP(p));
  EXPECT_EQ(r.DensityVapLiqFromP(p, -0.1), r.DensityBubbleFromP(p));
  EXPECT_DOUBLE_EQ(r.DensityVapLiqFromP(p, 0.5), 1 / (0.5 / r.DensityDewFromP(p) + 0.5 / r.DensityBubbleFromP(p)));
  // Subcooled temperature from enthalpy: the saturation temperature of that liquid enthalpy.
  EXPECT_NEAR(r.TFromPH(p, r.EnthalpyBubbleFromT(-20)), -20, 1e-6);
}

TEST(RefrigerantStates, ZeotropicBlendGlide) {
  const TRef& r = Ref("R407C");
  const double p = 5e5;
  const double tb = r.TbubbleFromP(p), td = r.TDewFromP(p);
  ASSERT_GT(td - tb, 4);  // R407C glides by several kelvin
  EXPECT_EQ(r.TFromPX(p, 0), tb);
  EXPECT_EQ(r.TFromPX(p, 1), td);
  double x = 0.5;
  EXPECT_EQ(r.Enthalpy(tb, p, x), r.EnthalpyBubbleFromP(p));
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(r.Enthalpy(td, p, x), r.EnthalpyDewFromP(p));
  EXPECT_EQ(x, 1.0);
  // Inside the glide the isobars (which carry two-phase points) answer, with x = 1.
  x = 0;
  const double tm = (tb + td) / 2;
  EXPECT_EQ(r.Enthalpy(tm, p, x), r.EnthalpyGas(tm, p));
  EXPECT_EQ(x, 1.0);
  EXPECT_GT(r.EnthalpyGas(tm, p), r.EnthalpyBubbleFromP(p));
  EXPECT_LT(r.EnthalpyGas(tm, p), r.EnthalpyDewFromP(p));
  // Two-phase temperature linear in enthalpy between bubble and dew point.
  const double hb = r.EnthalpyBubbleFromP(p), hd = r.EnthalpyDewFromP(p);
  EXPECT_DOUBLE_EQ(r.TFromPH(p, hb + 0.25 * (hd - hb)), tb + 0.25 * (td - tb));
}

TEST(RefrigerantStates, BoilingFactors) {
  const TRef& r = Ref("R134a");
  const auto& s = r.SatProp;
  const double pc = s.CPPressure * 1000;
  EXPECT_DOUBLE_EQ(r.Pi0(pc / 4), 0.25);
  EXPECT_DOUBLE_EQ(TRef::F0(0.25), 0.14 + 0.25 * (1.6 + 0.4 / 0.75));
  EXPECT_NEAR(r.C0(), 550 * std::pow(0.01 * s.CPPressure, 0.25) * std::pow(s.CPTemperature + 273.15, -0.875) * std::pow(s.MolarMass, -0.125),
              1e-12);
  EXPECT_DOUBLE_EQ(r.A(pc / 4), r.C0() * TRef::F0(0.25));
  // Grows without bound toward the critical pressure; no finite factor at or above it.
  double last = 0;
  for (double f : {0.9, 0.99, 0.999, 0.99999}) {
    EXPECT_GT(r.A(f * pc), 5 * last);
    last = r.A(f * pc);
  }
  EXPECT_EQ(r.A(pc), std::numeric_limits<double>::infinity());
  EXPECT_EQ(TRef::F0(1.5), std::numeric_limits<double>::infinity());
}

// Nothing loaded: every operation answers 0 and nothing faults; a file with too few isobars for
// the vapour window, or with no isobar above the saturation pressure, still answers.
TEST(RefrigerantStates, EmptyAndThinTables) {
  const TRef e;
  double x = 0.7;
  EXPECT_TRUE(e.Empty());
  EXPECT_EQ(e.LiqPressFromT(20), 0);
  EXPECT_EQ(e.TbubbleFromP(1e6), 0);
  EXPECT_EQ(e.LiqSurfaceTension(1e6), 0);
  EXPECT_EQ(e.Enthalpy(20, 1e6, x), 0);
  EXPECT_EQ(x, 0.7);
  for (double v : {e.EnthalpyLiq(20, 1e6), e.EnthalpyVap(20, 1e6), e.EnthalpyGas(20, 1e6), e.Density(20, 1e6),
                   e.TFromPH(1e6, 4e5), e.TFromPX(1e6, 0.5), e.TFromPHLiqVap(1e6, 3e5), e.xVap(1e6, 3e5),
                   e.DensityVapLiqFromP(1e6, 0.5), e.Pi0(1e6), e.C0(), e.A(1e6)})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(e.Tables(), 0);

  for (int tables : {1, 3, 8}) {
    const TRef s = Synthetic(tables);
    for (double t : {-50.0, 0.0, 30.0, 120.0})
      for (double p : {5e4, 4e5, 2e6, 5e6}) {
        double q = 0.5;
        EXPECT_TRUE(std::isfinite(s.Enthalpy(t, p, q))) << tables << " " << t << " " << p;
        EXPECT_TRUE(std::isfinite(s.EnthalpyVap(t, p)));
        EXPECT_TRUE(std::isfinite(s.TFromPH(p, 4e5)));
      }
  }
  // Above the highest isobar the liquid keeps its saturation enthalpy.
  const TRef s = Synthetic(2);
  EXPECT_EQ(s.EnthalpyLiq(60, 3.5e6), s.EnthalpyBubbleFromT(60));
}

// ---------------------------------------------------------------- the file

class RefFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("coolsel-ref-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(RefFileTest, WrittenAndReadBackByteForByte) {
  // A real file: read and written back unchanged.
  const std::string original = Slurp(RefPath("R134a"));
  ASSERT_EQ(EncodeRefFile(Ref("R134a")), original);

  // Every field lands where the layout puts it, and comes back.
  TRef t = Synthetic(2);
  t.SatProp.RefName = "R1234ze(E)";
  t.SatProp.ASHRAE = "A2L";
  t.SatProp.GWP = 7;
  const std::string bytes = EncodeRefFile(t);
  ASSERT_EQ(bytes.size(), kRefHeaderSize + 41 * kRefSatRowSize + 2 * 20 * kRefPointSize);
  int32_t head[3];
  std::memcpy(head, bytes.data(), 12);
  EXPECT_EQ(head[0], 41);
  EXPECT_EQ(head[1], 2);
  EXPECT_EQ(head[2], 20);
  EXPECT_EQ(bytes[12], 10);
  EXPECT_EQ(bytes.substr(13, 10), "R1234ze(E)");
  double v;
  std::memcpy(&v, bytes.data() + 12 + 201 + 4 * 8, 8);
  EXPECT_EQ(v, 4000);  // CPPressure, kPa
  EXPECT_EQ(bytes.substr(12 + 201 + 56, 4), std::string("\x03"
                                                        "A2L",
                                                        4));
  std::memcpy(&v, bytes.data() + kRefHeaderSize + kRefSatRowSize + 5 * 8, 8);
  EXPECT_EQ(v, t.SatProp.LiqEnthalpy[1]);
  std::memcpy(&v, bytes.data() + kRefHeaderSize + 41 * kRefSatRowSize + (20 + 3) * kRefPointSize + 3 * 8, 8);
  EXPECT_EQ(v, t.Prop.Entalpy[1][3]);

  std::string error;
  ASSERT_TRUE(t.Savetofile(path("a.ref"), error)) << error;
  TRef back;
  ASSERT_EQ(back.ReadFromFile(path("a.ref"), error), ReadStatus::Ok) << error;
  EXPECT_EQ(back.SatProp.RefName, "R1234ze(E)");
  EXPECT_EQ(back.SatProp.ASHRAE, "A2L");
  EXPECT_EQ(back.Prop.Density, t.Prop.Density);
  EXPECT_EQ(back.SatProp.VapCp, t.SatProp.VapCp);
  EXPECT_EQ(EncodeRefFile(back), bytes);

  // Leftover bytes inside a text field of a foreign file survive a read and a write.
  std::string foreign = bytes;
  foreign[13 + 10 + 5] = 'x';
  ASSERT_TRUE(DecodeRefFile("f", foreign, back, error)) << error;
  EXPECT_EQ(back.SatProp.RefName, "R1234ze(E)");
  EXPECT_EQ(EncodeRefFile(back), foreign);
}

TEST_F(RefFileTest, DamagedFilesAreRefusedAndNothingChanges) {
  const std::string good = EncodeRefFile(Synthetic(2));
  auto withInt = [&](std::size_t at, int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  std::string longName = good;
  longName[12] = char(201);
  const std::pair<std::string, std::string> bad[] = {
      {good.substr(0, good.size() - 1), "обрезан"},
      {good + "x", "лишние"},
      {good.substr(0, 7), "обрывается"},
      {withInt(0, -1), "length"},
      {withInt(4, 2000000000), "ntables"},
      {withInt(8, 21), "размер"},
      {longName, "длина строки"},
      {std::string(), "обрывается"},
  };
  for (const auto& [bytes, what] : bad) {
    Spit(path("massBad.ref"), bytes);
    TRef r = Synthetic(3);
    std::string error;
    EXPECT_EQ(r.ReadFromFile(path("massBad.ref"), error), ReadStatus::Failed) << what;
    EXPECT_NE(error.find("massBad.ref"), std::string::npos) << error;
    EXPECT_NE(error.find(what), std::string::npos) << error;
    EXPECT_EQ(r.Tables(), 3);  // the object kept what it had
    EXPECT_TRUE(r.HasLookups());
  }
  TRef r;
  std::string error;
  EXPECT_EQ(r.ReadFromFile(path("none.ref"), error), ReadStatus::Missing);
  EXPECT_TRUE(r.Empty());
}

TEST_F(RefFileTest, FolderListingAndNames) {
  for (const char* f : {"massR134a.ref", "massR1234ze(E).ref", "massr22.ref", "massR32.ref.tmp", "R404A.ref",
                        ".massR410A.ref.Xy12ab", "mass.ref"})
    Spit(path(f), "x");
  fs::create_directories(dir_ / "massDir.ref");
  EXPECT_EQ(ListRefrigerants(dir_.string()), (std::vector<std::string>{"R1234ze(E)", "R134a", "r22"}));
  EXPECT_TRUE(ListRefrigerants(path("missing")).empty());

  std::string error;
  EXPECT_TRUE(CheckRefName("R1234ze(E)", error));
  EXPECT_EQ(RefFileName("R1234ze(E)"), "massR1234ze(E).ref");
  for (const char* bad : {"", "..", "R/22", "R\\22", "R:22", "R*"}) EXPECT_FALSE(CheckRefName(bad, error)) << bad;

  // Saving by name writes where the listing finds it, and replaces a file of that name.
  TRef t = Synthetic(2);
  t.SatProp.RefName = "R1234ze(E)";
  std::string saved;
  ASSERT_TRUE(SaveRefrigerant(t, path("Refdata"), saved, error)) << error;
  EXPECT_EQ(fs::path(saved).filename(), "massR1234ze(E).ref");
  EXPECT_EQ(Slurp(saved), EncodeRefFile(t));
  t.SatProp.GWP = 99;
  ASSERT_TRUE(SaveRefrigerant(t, path("Refdata"), saved, error)) << error;
  EXPECT_EQ(Slurp(saved), EncodeRefFile(t));
  EXPECT_EQ(ListRefrigerants(path("Refdata")), std::vector<std::string>{"R1234ze(E)"});
  t.SatProp.RefName = "../evil";
  EXPECT_FALSE(SaveRefrigerant(t, path("Refdata"), saved, error));
}
