// The machine engine: the polynomial and its fit, the envelope, the binary files of
// "KelvoraSelect/" byte for byte, the refrigerant-table lookups, and the unit ratings and balance.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "machines/Agregat.h"
#include "machines/TechData.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("coolsel-machines-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d / "agrdata");
  return d;
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Random bytes with every string field given a valid length and Windows-1251 letters, so that a
// decode and re-encode must reproduce the garbage after each string exactly.
std::string RandomImage(std::size_t size, const std::vector<std::pair<std::size_t, int>>& strings, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  for (auto [off, cap] : strings) {
    const int len = int(rng() % unsigned(cap + 1));
    s[off] = static_cast<char>(len);
    for (int i = 0; i < len; ++i) s[off + 1 + std::size_t(i)] = static_cast<char>(i % 2 ? 'A' + rng() % 26 : 0xC0 + rng() % 64);
  }
  return s;
}

}  // namespace

TEST(MachinePoly, EvaluatesTheTenTermsAsWritten) {
  // 1 + 2to + 3tc + 4to^2 + 5to tc + 6tc^2 + 7to^3 + 8tc to^2 + 9to tc^2 + 10tc^3 at (-10, 40),
  // summed by hand: 1 - 20 + 120 + 400 - 2000 + 9600 - 7000 + 32000 - 144000 + 640000.
  PolySet c{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(Poly10(c, -10, 40), 529101.0);
  // One term at a time picks out its own monomial.
  const double to = -7.5, tc = 43.25;
  const double mono[10] = {1, to, tc, to * to, to * tc, tc * tc, to * to * to, tc * to * to, to * tc * tc, tc * tc * tc};
  for (int j = 0; j < 10; ++j) {
    PolySet one{};
    one[std::size_t(j)] = 1;
    EXPECT_DOUBLE_EQ(Poly10(one, to, tc), mono[j]) << "term " << j + 1;
  }
}

TEST(MachinePoly, ExactFitReproducesItsTenPoints) {
  // A realistic capacity surface sampled at ten points of an envelope.
  const std::array<double, 10> to{-40, -30, -20, -10, -35, -20, -5, -30, -10, -25};
  const std::array<double, 10> tc{25, 25, 25, 25, 35, 35, 35, 45, 45, 55};
  std::array<double, 10> y{};
  for (int k = 0; k < 10; ++k) y[std::size_t(k)] = 20 * std::exp(0.035 * to[std::size_t(k)]) * (1 - 0.012 * (tc[std::size_t(k)] - 25));
  const PolySet c = FitPoly10(to, tc, y);
  for (int k = 0; k < 10; ++k)
    EXPECT_NEAR(Poly10(c, to[std::size_t(k)], tc[std::size_t(k)]), y[std::size_t(k)], 1e-8) << "point " << k;
  // A cubic is fitted exactly: its coefficients come back.
  PolySet known{3, -0.5, 0.2, 0.01, -0.003, 0.0004, 1e-5, -2e-6, 3e-6, -1e-6};
  for (int k = 0; k < 10; ++k) y[std::size_t(k)] = Poly10(known, to[std::size_t(k)], tc[std::size_t(k)]);
  const PolySet back = FitPoly10(to, tc, y);
  for (int j = 0; j < 10; ++j) EXPECT_NEAR(back[std::size_t(j)], known[std::size_t(j)], 1e-9 * std::max(1.0, std::fabs(known[std::size_t(j)])));
}

TEST(MachineEnvelope, EdgesAndVerticesCountAsInside) {
  Envelope e{{-40, -15, 10, 10, -15, -40}, {20, 20, 20, 50, 60, 45}};
  struct Case {
    double to, tc;
    bool inside;
  } cases[] = {
      {-15, 40, true},
      {-40, 20, true},
      {-15, 20, true},
      {10, 35, true},
      {-15, 60, true},
      {-15, 19.99, false},
      {10.01, 35, false},
      {-41, 30, false},
      {-15, 60.01, false},
      {12, 55, false},
  };
  for (const Case& c : cases) EXPECT_EQ(InsideEnvelope(e, c.to, c.tc), c.inside) << c.to << ", " << c.tc;
  // Listed clockwise, nothing is inside.
  Envelope cw = e;
  std::reverse(cw.x.begin(), cw.x.end());
  std::reverse(cw.y.begin(), cw.y.end());
  EXPECT_FALSE(InsideEnvelope(cw, -15, 40));
}

TEST(MachineFiles, EveryImageRoundTripsByteForByte) {
  const fs::path d = TempDir("roundtrip");
  std::string err;

  // Polynomial file: 4 blocks x 150 records, name fields of 55 characters.
  std::vector<std::pair<std::size_t, int>> polyStrings;
  for (std::size_t r = 0; r < 600; ++r) polyStrings.push_back({r * kPolyRecordSize, kPolyNameCapacity});
  const std::string polyImg = RandomImage(kPolyFileSize, polyStrings, 1);
  WriteBytes(d / "bock.dat", polyImg);
  CompressorPolyFile poly;
  ASSERT_EQ(ReadPolyFile((d / "bock.dat").string(), poly, err), ReadStatus::Ok) << err;
  for (int b = 0; b < kPolyBlocks; ++b)
    for (int k = 1; k <= kPolyRecords; ++k) poly.SetRecord(b, k, poly.Record(b, k));
  EXPECT_TRUE(poly.Image() == polyImg);
  ASSERT_TRUE(AtomicWriteFile((d / "bock2.dat").string(), poly.Image(), err)) << err;
  EXPECT_TRUE(ReadBytes(d / "bock2.dat") == polyImg);

  // Catalogue of tabulated compressors.
  std::vector<std::pair<std::size_t, int>> names;
  for (std::size_t i = 0; i < 100; ++i) names.push_back({i * 51, 50});
  const std::string catImg = RandomImage(kComprpropSize, names, 2);
  WriteBytes(d / "catal.dat", catImg);
  Comprprop cat;
  ASSERT_EQ(ReadCatalogueFile((d / "catal.dat").string(), cat, err), ReadStatus::Ok) << err;
  EXPECT_TRUE(EncodeCatalogue(cat) == catImg);

  // Condenser catalogue: names, then 4 bytes of padding, ..., designations.
  std::vector<std::pair<std::size_t, int>> cn = names;
  for (std::size_t i = 0; i < 100; ++i) cn.push_back({7908 + i * 51, 50});
  const std::string cnImg = RandomImage(kCondenserpropSize, cn, 3);
  WriteBytes(d / "condensators.dat", cnImg);
  Condenserprop cond;
  ASSERT_EQ(ReadCondenserFile((d / "condensators.dat").string(), cond, err), ReadStatus::Ok) << err;
  EXPECT_TRUE(EncodeCondensers(cond) == cnImg);

  // Unit list: 31 x 201 cells, column-major.
  std::vector<std::pair<std::size_t, int>> cells;
  for (std::size_t i = 0; i < 31 * 201; ++i) cells.push_back({i * 51, 50});
  const std::string listImg = RandomImage(kUnitListFileSize, cells, 4);
  WriteBytes(d / "agrdata/outbocklow404a.dat", listImg);
  UnitListFile list;
  ASSERT_EQ(ReadUnitListFile((d / "agrdata/outbocklow404a.dat").string(), list, err), ReadStatus::Ok) << err;
  for (int c = 0; c < kListColumns; ++c)
    for (int r = 0; r < kListRows; ++r) list.SetCell(c, r, list.Cell(c, r));
  EXPECT_TRUE(list.Image() == listImg);

  // 500 x 500 table.
  std::string tabImg(kTableFileSize, '\0');
  std::mt19937_64 rng(5);
  for (std::size_t i = 0; i < kTableFileSize / 8; ++i) {
    const double v = double(rng() % 100000) / 7.0 - 5000;
    std::memcpy(tabImg.data() + i * 8, &v, 8);
  }
  WriteBytes(d / "mass.dat", tabImg);
  Table500 tab;
  ASSERT_EQ(ReadTableFile((d / "mass.dat").string(), tab, err), ReadStatus::Ok) << err;
  EXPECT_TRUE(tab.Image() == tabImg);
  fs::remove_all(d);
}

TEST(MachineFiles, FieldsLieWhereTheLayoutSays) {
  CompressorPolyFile poly;
  CompressorPolyRecord r;
  r.name = "Компрессор";
  r.c[0] = 1.5;
  r.cw[9] = -2.5;
  r.mo[0] = 70;
  r.env.x[0] = -40;
  r.env.y[5] = 55;
  poly.SetRecord(2, 3, r);  // block 2 (R407C), record 3
  const std::size_t o = 2 * 70800 + 2 * 472;
  const std::string& img = poly.Image();
  EXPECT_EQ(static_cast<unsigned char>(img[o]), 10u);
  EXPECT_EQ(static_cast<unsigned char>(img[o + 1]), 0xCAu);  // "К" in Windows-1251
  double v;
  std::memcpy(&v, img.data() + o + 56, 8);
  EXPECT_EQ(v, 1.5);
  std::memcpy(&v, img.data() + o + 136 + 72, 8);
  EXPECT_EQ(v, -2.5);
  std::memcpy(&v, img.data() + o + 296, 8);
  EXPECT_EQ(v, 70);
  std::memcpy(&v, img.data() + o + 376, 8);
  EXPECT_EQ(v, -40);
  std::memcpy(&v, img.data() + o + 376 + 88, 8);
  EXPECT_EQ(v, 55);
  EXPECT_EQ(poly.Find(2, "Компрессор"), 3);
  EXPECT_EQ(poly.Find(1, "Компрессор"), 0);

  // A shorter name written over a longer one leaves the old characters after it.
  r.name = "AB";
  poly.SetRecord(2, 3, r);
  EXPECT_EQ(poly.Record(2, 3).name, "AB");
  EXPECT_EQ(static_cast<unsigned char>(poly.Image()[o + 3]), 0xECu);  // the "м" of "Компрессор"

  UnitListFile list;
  list.SetCell(3, 1, "2+1");
  EXPECT_EQ(list.Image()[3 * 10251 + 51], 3);
  EXPECT_EQ(list.Image()[3 * 10251 + 52], '2');
}

TEST(MachineFiles, ShortOrDamagedFilesAreRefusedWithTheirName) {
  const fs::path d = TempDir("bad");
  std::string err;
  WriteBytes(d / "bitzer.dat", std::string(kPolyFileSize - 1, '\0'));
  CompressorPolyFile poly;
  EXPECT_EQ(ReadPolyFile((d / "bitzer.dat").string(), poly, err), ReadStatus::Failed);
  EXPECT_NE(err.find("bitzer.dat"), std::string::npos);
  EXPECT_NE(err.find("283199"), std::string::npos);

  std::string bad(kCondenserpropSize, '\0');
  bad[51 * 7] = 60;  // name 8 claims 60 characters in a 50-character field
  WriteBytes(d / "condensators.dat", bad);
  Condenserprop cond;
  cond.count = 5;
  EXPECT_EQ(ReadCondenserFile((d / "condensators.dat").string(), cond, err), ReadStatus::Failed);
  EXPECT_NE(err.find("condensators.dat"), std::string::npos);
  EXPECT_NE(err.find("смещение 357"), std::string::npos);
  EXPECT_EQ(cond.count, 5);  // the caller's data stay as they were

  Table500 t;
  WriteBytes(d / "mass22.dat", std::string(1999992, '\0'));
  EXPECT_EQ(ReadTableFile((d / "mass22.dat").string(), t, err), ReadStatus::Failed);
  UnitListFile list;
  WriteBytes(d / "agrdata/outlow22.dat", std::string(1000, '\0'));
  EXPECT_EQ(ReadUnitListFile((d / "agrdata/outlow22.dat").string(), list, err), ReadStatus::Failed);
  Comprprop cat;
  EXPECT_EQ(ReadCatalogueFile((d / "none.dat").string(), cat, err), ReadStatus::Missing);
  fs::remove_all(d);
}

// --- the refrigerant table ---

namespace {

// A synthetic table whose lookups can be checked by hand: saturation h' = 200 + t,
// h'' = 400 + 0.5 t, p_bubble = p_dew = 300 + 10 t (t from -60 step 1 to +40, with a row at 0 C);
// isobars i with pressure 100 + 50 i, states T = -80 + k, h = 100 + 2 (T + 80) + 0 * p,
// density 10 - 0.01 T.
Table500 LinearTable() {
  Table500 t;
  int r = 3;
  for (int tt = -60; tt <= 40; ++tt, ++r) {
    t.set(r, 0, tt);
    t.set(r, 1, 300 + 10.0 * tt);
    t.set(r, 2, 300 + 10.0 * tt);
    t.set(r, 5, 200 + tt);
    t.set(r, 6, 400 + 0.5 * tt);
  }
  for (int i = 0; i < 26; ++i) {
    t.set(41, 3 + 6 * i, 100 + 50.0 * i);
    for (int k = 0; k < 200; ++k) {
      const double T = -80 + k;
      t.set(40 + k, 63 + 6 * i + 1, T);
      t.set(40 + k, 63 + 6 * i + 2, 100 + 2 * (T + 80));
      t.set(40 + k, 63 + 6 * i + 3, 10 - 0.01 * T);
    }
  }
  return t;
}

}  // namespace

TEST(MachineRefTable, LookupsOnALinearTable) {
  const MachineRefTable ref(LinearTable());
  // A row at 0 C does not end the saturation block: all 101 rows are read.
  EXPECT_EQ(ref.SaturationRows(), 101);
  EXPECT_NEAR(ref.SatProperty(5, 12.5), 212.5, 1e-9);
  EXPECT_NEAR(ref.SatProperty(6, -20), 390, 1e-9);
  EXPECT_NEAR(ref.SatProperty(2, 0.5), 305, 1e-9);
  // h(T) = 100 + 2 (T + 80) on every isobar; the secant finds it.
  EXPECT_NEAR(ref.EnthalpyAt(-10, 250, 300), 240, 1e-6);
  EXPECT_NEAR(ref.IsobarProperty(2, 3, 240, 250), 10.1, 1e-9);
  // Effect = h(to + sh) - h'(tc) = 100 + 2(to + sh + 80) - (200 + tc).
  EXPECT_NEAR(ref.RefrigeratingEffect(0, 10, 40, -10), 260 - 240, 1e-6);
  // Subcooling: h' - sc (h' - h(tc - 20)) / 20 with h(20) = 300, h' = 240 at tc = 40: 240 - 5*(-60)/20.
  EXPECT_NEAR(ref.LiquidEnthalpy(5, 40), 255, 1e-6);
  // Rated conditions give exactly the base, without reading the table.
  EXPECT_EQ(MachineRefTable().SuperheatFactor(0, 10, 40, -10, 1), 1.0);
  // Superheat 20: effect 40 against 20, density (10 + 0.0) / (10 - 0.0) at to + 20 = 10 vs to + 10 = 0.
  EXPECT_NEAR(ref.SuperheatFactor(0, 20, 40, -10, 1), (40.0 / 20.0) * ((10 - 0.1) / 10.0), 1e-6);
  // Discharge above 80 C rejects what 80 C does: m (h(80) - h') = (10 / 20) (420 - 240).
  EXPECT_NEAR(ref.CycleHeatRejection(0, 10, 40, -10, 10, 80), 90, 1e-6);
  EXPECT_EQ(ref.CycleHeatRejection(0, 10, 40, -10, 10, 95), ref.CycleHeatRejection(0, 10, 40, -10, 10, 80));
}

TEST(MachineRefTable, DemoTableAgreesWithCoolProp) {
  // mass404a.dat of the demo data root, built from the CoolProp tables of R404A.
  Table500 t;
  std::string err;
  ASSERT_EQ(ReadTableFile(std::string(COOLSEL_DATA_ROOT) + "/KelvoraSelect/mass404a.dat", t, err), ReadStatus::Ok) << err;
  const MachineRefTable ref(t);
  // CoolProp 8.0.0, R404A: h' (40 C) = 260.154 kJ/kg, h'' (-10 C) = 360.642 kJ/kg,
  // p_dew(-10 C) = 430.730 kPa.
  EXPECT_NEAR(ref.SatProperty(5, 40), 260.154, 0.01);
  EXPECT_NEAR(ref.SatProperty(6, -10), 360.642, 0.01);
  EXPECT_NEAR(ref.SatProperty(2, -10), 430.730, 0.01);
  // Vapour at 0 C on the -10 C dew isobar: 369.97 kJ/kg (between the CoolProp points at -0.86 C
  // and 2.38 C of that isobar, which the demo table does not hold: it lies between two of its 26).
  const double hs = ref.EnthalpyAt(0, ref.SatProperty(2, -10), ref.SatProperty(6, -10));
  EXPECT_NEAR(hs, 369.97, 0.5);
  EXPECT_NEAR(ref.RefrigeratingEffect(0, 10, 40, -10), hs - ref.SatProperty(5, 40), 1e-9);
  // More subcooling raises the effect, more superheat lowers the suction density.
  EXPECT_GT(ref.SuperheatFactor(5, 10, 40, -10, 1), 1.0);
}

// --- units ---

namespace {

// One polynomial maker file in memory with two compressors in block 0: capacity
// 20 + 0.6 to - 0.2 tc, power 3 + 0.1 tc, current 6 + 0.2 tc, and for the first a fourth set.
std::shared_ptr<CompressorPolyFile> TwoCompressors(double fourth) {
  auto f = std::make_shared<CompressorPolyFile>();
  CompressorPolyRecord a;
  a.name = "A";
  a.c = {20, 0.6, -0.2};
  a.cw = {3, 0, 0.1};
  a.ci = {6, 0, 0.2};
  a.mo = {fourth, 0, 0};
  a.env = {{-40, -15, 10, 10, -15, -40}, {20, 20, 20, 50, 60, 45}};
  f->SetRecord(0, 1, a);
  CompressorPolyRecord b = a;
  b.name = "B";
  b.c = {10, 0.3, -0.1};
  b.mo = {};
  f->SetRecord(0, 2, b);
  return f;
}

agregat OneUnit(int agrtype, double fourth, int n2 = 0) {
  agregat g;
  AgrUnit u;
  u.name = "U";
  u.indcompr = 1;
  u.ncompressor = 2;
  u.indcompr2 = n2 ? 2 : 0;
  u.ncompressor2 = n2;
  u.indconder = 1;
  u.ncondensator = 2;
  u.agrtype = agrtype;
  u.method = 1;
  u.p.poly = TwoCompressors(fourth);
  g.units.push_back(u);
  g.condenser.capacity[0] = 20;
  g.condenser.count = 1;
  return g;
}

}  // namespace

TEST(MachineUnits, RatingsFromTheCoefficients) {
  agregat g = OneUnit(kStream, 0, 1);
  // At (tc 40, to -10): A gives Q 6, P 7, I 14; B gives Q 3.
  EXPECT_NEAR(g.capacity(1, 40, -10), 2 * 6 + 3, 1e-12);
  EXPECT_NEAR(g.power(1, 40, -10), 2 * 7 + 7, 1e-12);
  EXPECT_NEAR(g.current(1, 40, -10), 2 * 14 + 14, 1e-12);
  EXPECT_NEAR(g.heat(1, 40, -10), 15 + 21, 1e-12);  // no fourth set: capacity + power
  g.conditions.Fsc = 0.9;
  EXPECT_NEAR(g.capacity(1, 40, -10), 15 * 0.9, 1e-12);
  // Bock: the fourth set is the heat per compressor, scaled by F_sh.
  agregat bock = OneUnit(kBock, 12);
  bock.conditions.Fsh = 1.1;
  EXPECT_NEAR(bock.heat(1, 40, -10), 2 * 12 * 1.1, 1e-12);
  // Out-of-range unit numbers rate 0.
  EXPECT_EQ(g.capacity(2, 40, -10), 0.0);
  // A single type ignores what the second record holds.
  agregat single = OneUnit(kStream, 0, 0);
  single.units[0].indcompr2 = 2;
  EXPECT_NEAR(single.capacity(1, 40, -10), 12, 1e-12);
}

TEST(MachineUnits, CondenserDeltaTRules) {
  EXPECT_NEAR(CondenserDeltaT(0.87, 100, 87), 15.04, 1e-12);  // R407C: 13.04 K at rated, plus 2
  EXPECT_NEAR(CondenserDeltaT(1.0, 100, 100), 15, 1e-12);
  EXPECT_NEAR(CondenserDeltaT(0.96, 100, 96), 15, 1e-12);
  EXPECT_EQ(CondenserDeltaT(1.0, 0, 50), 0.0);
}

TEST(MachineUnits, BalanceIsTheFifthPassAndRisesWithTheAmbient) {
  agregat g = OneUnit(kStream, 0);
  // By hand: heat(tc) = 2 (20 - 2 - 0.2 tc... at to = -10: Q = 14 - 0.2 tc, P = 3 + 0.1 tc, per compressor,
  // so the heat of two is 34 - 0.2 tc; rated 2 x 20 = 40 kW; dT = 15 (34 - 0.2 tc) / 40.
  const double tamb = 30;
  double dT = 10, tc = 0;
  for (int pass = 0; pass < 5; ++pass) {
    tc = tamb + dT;
    dT = 15 * (34 - 0.2 * tc) / 40;
  }
  EXPECT_NEAR(g.condensatetemp(1, tamb, -10), tc, 1e-9);
  EXPECT_NE(tamb + dT, tc);  // the fifth pass's dT is not applied
  // Monotonic in the ambient and consistent with outdoortemp at the balance.
  double last = -1e9;
  for (double ta = 10; ta <= 45; ta += 5) {
    const double t = g.condensatetemp(1, ta, -10);
    EXPECT_GT(t, last);
    EXPECT_GT(t, ta);
    EXPECT_NEAR(g.outdoortemp(1, t, -10), ta, 0.05);
    last = t;
  }
  // R407C reads block 2, which is empty here: no heat, and the R407C rule's 2 K remain.
  g.conditions.ref = MachineRef::R407C;
  EXPECT_NEAR(g.condensatetemp(1, 30, -10), 32, 1e-12);
}

TEST(MachineUnits, UnitsWithoutCondenserCondenseAtTheGivenTemperature) {
  for (auto [ind, n] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
    agregat g = OneUnit(kStream, 0);
    g.units[0].indconder = ind;
    g.units[0].ncondensator = n;
    EXPECT_EQ(g.condensatetemp(1, 32, -10), 32.0);
    EXPECT_EQ(g.outdoortemp(1, 45, -10), 45.0);
  }
  // A condenser of nominal capacity 0 gives dT 0.
  agregat g = OneUnit(kStream, 0);
  g.condenser.capacity[0] = 0;
  EXPECT_EQ(g.condensatetemp(1, 32, -10), 32.0);
}

TEST(MachineUnits, TabulatedDataInterpolateTheirGrid) {
  // One scroll compressor at position 5: to -25, -15, -5; tc 30, 40, 50; Q = 12 + 0.3 to - 0.1 tc,
  // P = 2 + 0.05 tc, H = Q + P + 1, I = 5.
  auto table = std::make_shared<Table500>();
  const double tos[] = {-25, -15, -5}, tcs[] = {30, 40, 50};
  const int pos = 5;
  for (int b : {2, 32, 47, 62}) {
    for (int i = 0; i < 3; ++i) table->set(pos - 1, b + i, tos[i]);
    for (int j = 0; j < 3; ++j) {
      table->set(pos + j, b - 1, tcs[j]);
      for (int i = 0; i < 3; ++i) {
        const double Q = 12 + 0.3 * tos[i] - 0.1 * tcs[j], P = 2 + 0.05 * tcs[j];
        table->set(pos + j, b + i, b == 2 ? Q : b == 32 ? P
                                            : b == 47   ? Q + P + 1
                                                        : 5);
      }
    }
  }
  auto catal = std::make_shared<Comprprop>();
  catal->name[0] = "S1";
  catal->position[0] = pos;
  catal->count = 1;
  agregat g;
  AgrUnit u;
  u.indcompr = 1;
  u.ncompressor = 3;
  u.method = 0;
  u.agrtype = kScroll;
  u.p.table = table;
  u.p.catal = catal;
  g.units.push_back(u);
  // With F_sh = 1 the heat is the tabulated heat; at a grid point everything is exact.
  EXPECT_NEAR(g.capacity(1, 40, -15), 3 * 3.5, 1e-9);
  EXPECT_NEAR(g.heat(1, 40, -15), 3 * (3.5 + 4 + 1), 1e-9);
  EXPECT_NEAR(g.current(1, 40, -15), 15, 1e-9);
  // Between grid points of a plane the interpolation stays on the plane.
  EXPECT_NEAR(g.capacity(1, 35, -10), 3 * (12 - 3 - 3.5), 1e-9);
  g.conditions.Fsh = 1.2;
  EXPECT_NEAR(g.heat(1, 40, -15), 3 * 8.5 + 10.5 * 0.2, 1e-9);
}

TEST(MachineUnitLists, RowsBecomeUnits) {
  const fs::path d = TempDir("lists");
  std::string err;
  // Racks for R404A, Bock, low level: "1+2" / "3+2" (five compressors), "1" with count "" (one).
  UnitListFile rack;
  rack.SetCell(12, 0, "Шумоглушитель");
  rack.SetCell(13, 0, "Ресивер");
  const char* rows[][7] = {{"MKA-1", "1+2", "3+2", "1", "", "1000", "50"},
                           {"MKA-2", "2", "2", "0", "", "800", ""},
                           {"MKA-3", "1", "4", "1", "2", "900", "10"}};
  for (int r = 0; r < 3; ++r) {
    rack.SetCell(0, r + 1, rows[r][0]);
    rack.SetCell(3, r + 1, rows[r][1]);
    rack.SetCell(5, r + 1, rows[r][2]);
    rack.SetCell(4, r + 1, rows[r][3]);
    rack.SetCell(6, r + 1, rows[r][4]);
    rack.SetCell(10, r + 1, rows[r][5]);
    rack.SetCell(12, r + 1, rows[r][6]);
  }
  ASSERT_TRUE(AtomicWriteFile((d / "agrdata/mkabocklow404a.dat").string(), rack.Image(), err));
  CompressorDataSet data;
  for (int level = 0; level < 3; ++level) data.links[0][level].poly = TwoCompressors(0);

  agregat g;
  UnitListResult res;
  UnitListQuery q;
  q.kind = UnitKind::Mka;
  ASSERT_TRUE(LoadUnitLists(q, d.string() + "/", data, g, res, err)) << err;
  EXPECT_TRUE(res.anyFile);
  ASSERT_EQ(res.count, 3);
  const AgrUnit& a = g.units[0];
  EXPECT_EQ(a.indcompr, 1);
  EXPECT_EQ(a.indcompr2, 2);
  EXPECT_EQ(a.ncompressor, 3);
  EXPECT_EQ(a.ncompressor2, 2);
  EXPECT_EQ(a.ncondensator, 1);
  EXPECT_EQ(a.optionName[0], "Шумоглушитель");
  EXPECT_EQ(a.optionPrice[0], "50");
  EXPECT_EQ(a.method, 1);
  EXPECT_EQ(a.layer, 1);
  EXPECT_EQ(a.agrtype, kBock);
  EXPECT_EQ(a.lim.y[4], 60);  // the envelope of compressor record 1
  EXPECT_EQ(g.units[1].ncompressor, 2);
  EXPECT_EQ(g.units[1].indcompr2, 0);
  EXPECT_EQ(g.units[1].indconder, 0);
  EXPECT_EQ(g.units[2].ncondensator, 2);
  EXPECT_EQ(g.order, (std::vector<int32_t>{1, 2, 3}));

  // The 3+2 rack only while 5 is checked.
  q.racks = {2, 3, 4};
  ASSERT_TRUE(LoadUnitLists(q, d.string() + "/", data, g, res, err));
  ASSERT_EQ(res.count, 2);
  EXPECT_EQ(g.units[0].name, "MKA-2");
  EXPECT_EQ(g.units[1].name, "MKA-3");

  // No list of the combination at all.
  q.ref = MachineRef::R22;
  ASSERT_TRUE(LoadUnitLists(q, d.string() + "/", data, g, res, err));
  EXPECT_FALSE(res.anyFile);
  EXPECT_EQ(res.count, 0);
  fs::remove_all(d);
}

TEST(MachineUnitLists, NamesAndChillerLetters) {
  EXPECT_EQ(UnitListName(UnitKind::Out, kBock, 1, MachineRef::R404A), "agrdata/outbocklow404a.dat");
  EXPECT_EQ(UnitListName(UnitKind::Out, kScroll, 2, MachineRef::R22), "agrdata/outmiddle22.dat");
  EXPECT_EQ(UnitListName(UnitKind::Lkpc, kStream, 3, MachineRef::R507), "agrdata/lkpccophigh404a.dat");
  EXPECT_EQ(KindTable(UnitKind::Lkpc), "lkpd");
  EXPECT_TRUE(ExchangerMatches("Пластинчатый", "ЛКМА-20М"));
  EXPECT_TRUE(ExchangerMatches("Пластинчатый", "LKMA-20M"));
  EXPECT_TRUE(ExchangerMatches("Кожухотрубный", "ЛКМА-20K"));
  EXPECT_FALSE(ExchangerMatches("Погружной", "ЛКМА-20К"));
  EXPECT_TRUE(ExchangerMatches("Все", "ЛКМА-20"));
  EXPECT_EQ(ChillerDelta("ЛКМА-20К"), 5);
  EXPECT_EQ(ChillerDelta("ЛКМА-20B"), 5);
  EXPECT_EQ(ChillerDelta("ЛКМА-20"), 0);
}

// The demo tree: inside its envelope every compressor of every file, refrigerant and level gives
// positive capacity that falls, and power that rises, with the condensing temperature.
TEST(MachineDemoData, CompressorsBehaveInsideTheirEnvelopes) {
  const std::string folder = std::string(COOLSEL_DATA_ROOT) + "/KelvoraSelect/";
  int checked = 0;
  for (MachineRef ref : {MachineRef::R404A, MachineRef::R22, MachineRef::R407C, MachineRef::R134a, MachineRef::R410A}) {
    CompressorDataSet data;
    std::string err;
    ASSERT_TRUE(LoadAllCompressorData(folder, ref, data, err)) << err;
    for (int maker = 1; maker <= 4; ++maker)
      for (int level = 1; level <= 3; ++level) {
        const CompressorLinks& l = data.at(maker, level);
        const bool tab = maker == kScroll;
        if (tab && !ScrollFiles(ref, level)) continue;
        if (!tab && (PolyBlock(ref) < 0 || level > 1)) continue;  // one pass over a polynomial file
        const int n = tab ? l.catal->count : kPolyRecords;
        for (int k = 1; k <= n; ++k) {
          if (!tab && l.poly->Record(PolyBlock(ref), k).name.empty()) continue;
          const Envelope e = CompressorEnvelope(l, tab, PolyBlock(ref), k);
          for (double to = e.x[0]; to <= e.x[2]; to += 5) {
            double lastQ = 1e9, lastP = -1e9;
            for (double tc = 20; tc <= 60; tc += 2.5) {
              if (!InsideEnvelope(e, to, tc)) continue;
              const CompressorPoint p = RateCompressor(l, tab, PolyBlock(ref), k, tc, to);
              SCOPED_TRACE(RefTableFileName(ref) + " maker " + std::to_string(maker) + " #" + std::to_string(k) +
                           " to " + std::to_string(to) + " tc " + std::to_string(tc));
              EXPECT_GT(p.Q, 0);
              EXPECT_LT(p.Q, lastQ);
              EXPECT_GT(p.P, lastP);
              lastQ = p.Q;
              lastP = p.P;
              ++checked;
            }
          }
        }
      }
  }
  EXPECT_GT(checked, 1000);
}

// The demo technical data: every kind has its table in TD.sqlite, and a unit of the demo lists is
// found by its name in the second field (the chiller type "lkpc" reads the table "lkpd").
TEST(MachineDemoData, TechnicalDataOfAListedUnit) {
  const std::string root = COOLSEL_DATA_ROOT;
  CompressorDataSet data;
  std::string err;
  ASSERT_TRUE(LoadAllCompressorData(root + "/KelvoraSelect/", MachineRef::R22, data, err)) << err;
  TDataModuleMachine1 td(root, "");
  for (UnitKind kind : {UnitKind::Out, UnitKind::Mka, UnitKind::Lkpc}) {
    agregat g;
    UnitListResult res;
    UnitListQuery q;
    q.kind = kind;
    q.ref = MachineRef::R22;
    ASSERT_TRUE(LoadUnitLists(q, root + "/KelvoraSelect/", data, g, res, err)) << err;
    ASSERT_GT(res.count, 0) << KindPrefix(kind);
    const std::string name = g.units.back().name;
    const auto row = FindTechData(td, kind, name);
    ASSERT_TRUE(row.has_value()) << name;
    EXPECT_EQ(DbText((*row)[1]), name);
    EXPECT_FALSE(FindTechData(td, kind, name + "-нет").has_value());
  }
}
