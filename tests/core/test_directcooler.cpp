// The catalogue air coolers: the count and record files (byte for byte, a short table
// zero-filled, damaged files refused), the factor tables at their nodes, the eight checks with
// their edges, the filter (fin pitch 4.05 against 4.1, "стар", the evaporating range), the ΔT
// search with its three rounds, the R23 capacities written into the catalogue until it is read
// again, the proposal, the switching rules and the demo catalogue.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engines/DirectCooler.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

Cooler Model(const std::string& name, const std::string& type, double capasity, double price, double fin = 4) {
  Cooler c;
  c.Name = name;
  c.CoolerType = type;
  c.Capasity = capasity;
  c.Price = price;
  c.FinSpacing = fin;
  c.t0min = -40;
  c.t0max = 10;
  c.Airflow = capasity / 2;
  c.Throw = 12;
  c.Dp = 180;
  c.NumberFans = 2;
  c.FunPower = 150;
  c.NoiseLevel = 48;
  return c;
}

std::vector<std::string> Names(const CoolersMass& coolers, const CoolerSelection& s) {
  std::vector<std::string> out;
  for (int k : s.Rows) out.push_back(coolers[std::size_t(k)].Name);
  return out;
}

std::string Temp(const std::string& name) { return (fs::temp_directory_path() / name).string(); }

void Save(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

TEST(CoolerFile, RecordsAreWrittenBackByteForByteAtTheirOffsets) {
  CoolersMass coolers{Model("NKW 252-4", "NKW", 2880, 700), Model("Воздухоохладитель стар", "NKP", 30000, 4000, 7)};
  coolers[1].ImageLink = "Drawings/x.pdf";
  coolers[1].Capm60 = 4.5;
  coolers[1].PoleNumber = 4;
  // Noise in the padding and behind the texts survives a read and a write.
  std::mt19937 rng(3);
  coolers[0].Image.resize(kCoolerRecordSize);
  for (char& c : coolers[0].Image) c = static_cast<char>(rng() & 0xff);
  std::string length, table, err;
  ASSERT_TRUE(CoolerTableImages(coolers, length, table, err)) << err;
  ASSERT_EQ(length, std::string("\x02\0\0\0", 4));
  ASSERT_EQ(table.size(), 2u * 1128);
  EXPECT_EQ(static_cast<unsigned char>(table[1128]), std::string("Воздухоохладитель стар").size() / 2 + 1);
  double v;
  std::memcpy(&v, table.data() + 1128 + 104, 8);
  EXPECT_EQ(v, 30000);
  std::memcpy(&v, table.data() + 1128 + 488, 8);
  EXPECT_EQ(v, 7);
  std::memcpy(&v, table.data() + 1128 + 1120, 8);
  EXPECT_EQ(v, 4.5);
  EXPECT_EQ(static_cast<unsigned char>(table[1128 + 824]), 4);
  EXPECT_EQ(table.substr(1128 + 957, 4), std::string("\x03NKP"));
  EXPECT_EQ(table.substr(1128 + 856, 15), std::string("\x0e") + "Drawings/x.pdf");

  const std::string lp = Temp("coolsel_Length.dat"), tp = Temp("coolsel_Coolertable.dat");
  Save(lp, length);
  Save(tp, table);
  CoolersMass back;
  ASSERT_EQ(ReadCoolerTable(lp, tp, back, err), ReadStatus::Ok) << err;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].Name, "Воздухоохладитель стар");
  EXPECT_EQ(back[1].ImageLink, "Drawings/x.pdf");
  std::string length2, table2;
  ASSERT_TRUE(CoolerTableImages(back, length2, table2, err));
  EXPECT_TRUE(table2 == table);
  fs::remove(lp);
  fs::remove(tp);
}

TEST(CoolerFile, MissingShortAndDamagedFiles) {
  const std::string lp = Temp("coolsel_Length2.dat"), tp = Temp("coolsel_Coolertable2.dat");
  fs::remove(lp);
  fs::remove(tp);
  CoolersMass coolers{Model("x", "NKW", 1, 1)};
  std::string err, note;
  // No count file: an empty catalogue, no message.
  ASSERT_EQ(ReadCoolerTable(lp, tp, coolers, err), ReadStatus::Ok);
  EXPECT_TRUE(coolers.empty());
  // Three announced, one and a half in the table: the rest zero-filled, and said so.
  std::string length, table;
  ASSERT_TRUE(CoolerTableImages({Model("a", "NKW", 1000, 1), Model("b", "NKW", 2000, 1)}, length, table, err));
  Save(lp, std::string("\x03\0\0\0", 4));
  Save(tp, table.substr(0, 1128 + 600));
  ASSERT_EQ(ReadCoolerTable(lp, tp, coolers, err, &note), ReadStatus::Ok) << err;
  ASSERT_EQ(coolers.size(), 3u);
  EXPECT_EQ(coolers[1].Name, "b");  // the part that is there is read as it is
  EXPECT_EQ(coolers[1].Price, 0);   // beyond the end: zero
  EXPECT_EQ(coolers[2].CoolerType, "");
  EXPECT_NE(note.find("недостающие записи пустые"), std::string::npos) << note;
  // Damaged: a count of two bytes, a negative count, a text longer than its field.
  const struct {
    std::string length, table, expect;
  } bad[] = {{std::string("\x01\0", 2), table, "4 байта"},
             {std::string("\xff\xff\xff\xff", 4), table, "-1"},
             {std::string("\x02\0\0\0", 4), std::string(table).replace(1128 + 168, 1, "\x70"), "Dimentions"}};
  for (const auto& b : bad) {
    coolers = {Model("keep", "NKW", 1, 1)};
    Save(lp, b.length);
    Save(tp, b.table);
    EXPECT_EQ(ReadCoolerTable(lp, tp, coolers, err), ReadStatus::Failed) << b.expect;
    EXPECT_NE(err.find(b.expect), std::string::npos) << err;
    EXPECT_EQ(coolers.size(), 1u);
  }
  fs::remove(lp);
  fs::remove(tp);
}

TEST(CoolerFactors, TablesAtTheirNodesAndBetweenLiquidTemperatures) {
  EXPECT_NEAR(CoolerDutyFactor(40, 0, -8), 1.0, 1e-9);  // the rating point
  EXPECT_NEAR(CoolerDutyFactor(20, 0, -8), 0.992, 1e-9);
  EXPECT_NEAR(CoolerDutyFactor(30, 0, -8), 0.996, 1e-9);
  EXPECT_NEAR(CoolerDutyFactor(40, -30, -40), 0.781, 1e-9);
  EXPECT_NEAR(CoolerDutyFactor(20, 16, 10), 0.875, 1e-9);  // 6 K at +10 °C, 20 °C liquid
  EXPECT_NEAR(CoolerDutyFactor(40, 5, -5), 1.273, 1e-9);
  EXPECT_NEAR(CoolerRefFactor(CoolerRef::R404a, -23), 1, 0);
  EXPECT_NEAR(CoolerRefFactor(CoolerRef::R134a, -8), 0.813, 1e-12);
  EXPECT_NEAR(CoolerRefFactor(CoolerRef::R407C, 10), 1.072, 1e-12);
  EXPECT_NEAR(CoolerRefFactor(CoolerRef::R22, -37.5), (1.170 + 1.127) / 2, 1e-12);
  EXPECT_NEAR(CoolerRefFactor(CoolerRef::R410A, 2.5), (0.844 + 0.836) / 2, 1e-12);
}

TEST(CoolerChecks, EachCaseFailsExactlyItsChecks) {
  const struct {
    CoolerRef ref;
    double tevap, tair, tliq;
    bool rzm;
    std::vector<int> failed;  // 1-based check numbers
  } cases[] = {
      {CoolerRef::R23, -85, -75, -25, false, {1}},  // the −45 °C check does not apply to R23
      {CoolerRef::R404a, -10, -4, 40, true, {8}},
      {CoolerRef::R404a, -8, -6, 40, false, {}},  // exactly 2 K
      {CoolerRef::R404a, -8, 4, 40, false, {}},   // exactly 12 K
      {CoolerRef::R404a, -8, -6.5, 40, false, {5}},
      {CoolerRef::R404a, -8, 4.5, 40, false, {6}},
      {CoolerRef::R22, -46, -40, 40, false, {2}},
      {CoolerRef::R22, -46, -40, 40, true, {8}},  // RZM lifts the −45 °C check, then fails its own
      {CoolerRef::R134a, -30, -22, 40, false, {4}},
      {CoolerRef::R404a, 11, 15, 51, false, {3, 7}},
      {CoolerRef::R404a, -8, 0, 9.9, false, {7}},
      {CoolerRef::R23, -70, -62, -25, false, {}},
      {CoolerRef::R404a, -17.9, -15.9, 40, false, {}},  // 2 K as typed, 1.9999999999999982 in binary
  };
  const char* texts[] = {
      "Для R23 температура кипения не допускается ниже -80°C",
      "Температура кипения не допускается ниже -45°C",
      "Температура кипения не допускается выше +10°C",
      "Для R134a температура кипения не допускается ниже -25°C",
      "Температура воздуха на входе должна быть больше температуры кипения более чем на 2°C",
      "Температура воздуха на входе должна быть больше температуры кипения менее чем на 12°C",
      "Температура жидкости на входе в воздухоохладитель должна укладываться между+10°Cи+50°C",
      "Температура кипения хладагента для шокфростеров должна укладываться между-45°Cи-15°C",
  };
  for (const auto& c : cases) {
    CoolerInputs in;
    in.Ref = c.ref;
    in.Tevap = c.tevap;
    in.Tair = c.tair;
    in.Tliq = c.tliq;
    in.Series[kRZM] = c.rzm;
    const InputChecks checks = CoolerCheckInputs(in);
    std::vector<std::string> want;
    for (int k : c.failed) want.push_back(texts[k - 1]);
    EXPECT_EQ(checks.Texts(), want) << c.tevap << " " << c.tair;
    EXPECT_EQ(checks.Failed(), !want.empty());
  }
}

TEST(CoolerFilter, FinPitchOldNamesAndEvaporatingRange) {
  CoolerInputs in;
  in.Fins = {true, false, false, false, false, false};  // "4" only
  EXPECT_TRUE(CoolerPasses(Model("a", "NKW", 1, 1, 4.05), in));
  EXPECT_TRUE(CoolerPasses(Model("a", "NKW", 1, 1, 3.95), in));
  EXPECT_FALSE(CoolerPasses(Model("a", "NKW", 1, 1, 4.1), in));
  EXPECT_FALSE(CoolerPasses(Model("a", "NKW", 1, 1, 3.9), in));
  EXPECT_FALSE(CoolerPasses(Model("a", "NKW", 1, 1, 5), in));
  // "стар" anywhere in the name hides the model while "Только актуальные модели" is ticked.
  for (const char* name : {"NKW 302-5 (стар)", "старая NKW", "NKW-стар."}) {
    EXPECT_FALSE(CoolerPasses(Model(name, "NKW", 1, 1), in)) << name;
    CoolerInputs any = in;
    any.CurrentOnly = false;
    EXPECT_TRUE(CoolerPasses(Model(name, "NKW", 1, 1), any)) << name;
  }
  EXPECT_TRUE(CoolerPasses(Model("Старт", "NKW", 1, 1), in));  // a capital С is another letter
  // The permitted range includes its ends.
  Cooler c = Model("a", "NKW", 1, 1);
  c.t0min = -8;
  EXPECT_TRUE(CoolerPasses(c, in));
  c.t0min = -7.9;
  EXPECT_FALSE(CoolerPasses(c, in));
  in.T0Limits = false;
  EXPECT_TRUE(CoolerPasses(c, in));
  c.t0min = -40;
  c.t0max = -8;
  EXPECT_TRUE(CoolerPasses(c, CoolerInputs{}));
  // The series code must match exactly.
  EXPECT_FALSE(CoolerPasses(Model("a", "NKW ", 1, 1), CoolerInputs{}));
  EXPECT_FALSE(CoolerPasses(Model("a", "RZM", 1, 1), CoolerInputs{}));
}

TEST(CoolerDeltaT, SmallLargeAndThreeRoundsOfRegulaFalsi) {
  CoolerInputs in;
  in.QRequired = 10000;
  EXPECT_EQ(DeltaTfromNumber(Model("small", "NKW", 2000, 1), in), 100);
  EXPECT_EQ(DeltaTfromNumber(Model("large", "NKW", 100000, 1), in), 0);
  // Blast freezers: in proportion to the 6 K rating.
  EXPECT_DOUBLE_EQ(DeltaTfromNumber(Model("b", "RZM", 7500, 1), in), 8);

  // A model of 10 kW at 8 K needs 8 K; the search stops after three rounds near it.
  const Cooler c = Model("m", "NKW", 10000, 1);
  auto F = [&](double x) { return 10000 * CoolerDutyFactor(40, -8 + x, -8); };
  double u = 2, t = 21, x = 0;
  std::vector<double> xs;
  for (int round = 0; round < 4; ++round) {
    x = u + (t - u) / (F(t) - F(u)) * (10000 - F(u));
    xs.push_back(x);
    (F(x) > 10000 ? t : u) = x;
  }
  ASSERT_GT(std::fabs(xs[2] - xs[3]), 1e-6);  // a fourth round would still move
  EXPECT_DOUBLE_EQ(DeltaTfromNumber(c, in), xs[2]);
  EXPECT_NEAR(DeltaTfromNumber(c, in), 8, 1.5);
}

TEST(CoolerSelection, DefaultsListCatalogueCapacitiesAndProposeByPrice) {
  CoolersMass coolers{Model("9500", "NKW", 9500, 1000), Model("5000", "NKP", 5000, 900),
                      Model("12000", "WXT", 12000, 1100), Model("8000", "NKV", 8000, 1200),
                      Model("7000", "JNX-TR", 7000, 1000), Model("blast", "RZM", 6000, 10)};
  CoolerInputs in;
  in.QRequired = 7500;
  CoolerSelection s = CoolerSelect(coolers, in);
  EXPECT_EQ(Names(coolers, s), (std::vector<std::string>{"5000", "7000", "8000", "9500", "12000"}));
  EXPECT_NEAR(s.CapFactor, 1, 1e-9);
  EXPECT_EQ(s.Grid[2][1], "8000");
  EXPECT_EQ(s.Grid[2][5], "300");
  EXPECT_EQ(s.Grid[2][7], "1200");
  EXPECT_EQ(s.Grid[2][8], "");
  // First covering: 8000 (1200 EUR); in 90…150 % the 7000 for 1000 and then the 9500 for 1000.
  EXPECT_EQ(s.Current, 3);
  in.MinPrice = false;
  EXPECT_EQ(CoolerSelect(coolers, in).Current, 2);
  // Above every capacity: the largest, unless a cheaper one lies in the window.
  in.QRequired = 13000;
  EXPECT_EQ(CoolerSelect(coolers, in).Current, 4);
  in.MinPrice = true;
  EXPECT_EQ(CoolerSelect(coolers, in).Current, 4);  // 11700…19500: the 12000 alone
  in.BandMin = 70;
  EXPECT_EQ(CoolerSelect(coolers, in).Current, 3);  // 9100…19500: the 9500 for 1000 EUR
  in.T0Limits = false;
  EXPECT_EQ(CoolerSelect(coolers, in).Grid[0][8], "от -40 до 10");
}

TEST(CoolerSelection, R23CapacitiesReplaceTheCatalogueUntilItIsReadAgain) {
  Cooler a = Model("A", "NKY", 5000, 2000, 7), b = Model("B", "NKY", 3000, 1500, 7);
  a.t0min = b.t0min = -80;
  a.t0max = b.t0max = -55;
  a.Capm80 = 1, a.Capm75 = 1.5, a.Capm70 = 2, a.Capm65 = 2.5, a.Capm60 = 3;
  b.Capm80 = 2, b.Capm75 = 3, b.Capm70 = 4, b.Capm65 = 5, b.Capm60 = 6;
  CoolersMass coolers{a, b};
  std::string length, table, err;
  ASSERT_TRUE(CoolerTableImages(coolers, length, table, err));

  CoolerInputs in;
  in.Ref = CoolerRef::R23;
  in.Series = {false, false, false, false, true, false, false, false};
  in.Tevap = -70;
  in.Tair = -60;  // 10 K
  in.Tliq = -25;
  in.QRequired = 3000;
  ASSERT_FALSE(CoolerCheckInputs(in).Failed());
  CoolerSelection s = CoolerSelect(coolers, in);
  // Sorted by the file's capacities (B 3000, A 5000), then written with the entered conditions.
  EXPECT_EQ(Names(coolers, s), (std::vector<std::string>{"B", "A"}));
  EXPECT_NEAR(coolers[1].Capasity, 10 * 4.0 / 8 * 1000, 1e-6);
  EXPECT_NEAR(coolers[0].Capasity, 10 * 2.0 / 8 * 1000, 1e-6);
  EXPECT_EQ(s.Grid[0][1], "5000");
  EXPECT_EQ(s.Grid[0][2], "6");  // 3000 / 4000 × 8
  EXPECT_EQ(s.Grid[1][2], "12");
  EXPECT_EQ(s.Current, 0);  // B's 5000 W is the first to cover 3000 W… and cheaper
  // A second selection without reading again sorts by what the first one wrote.
  EXPECT_EQ(Names(coolers, CoolerSelect(coolers, in)), (std::vector<std::string>{"A", "B"}));
  // Reading the catalogue again undoes it.
  const std::string lp = Temp("coolsel_Length3.dat"), tp = Temp("coolsel_Coolertable3.dat");
  Save(lp, length);
  Save(tp, table);
  ASSERT_EQ(ReadCoolerTable(lp, tp, coolers, err), ReadStatus::Ok);
  EXPECT_EQ(Names(coolers, CoolerSelect(coolers, in)), (std::vector<std::string>{"B", "A"}));
  // "мал" above 20 K (A needs 40, B exactly 20), "велик" below 4 K. (A comes first now: the
  // records hold the capacities of the last selection.)
  in.QRequired = 10000;
  s = CoolerSelect(coolers, in);
  EXPECT_EQ(s.Grid[0][2], "мал");
  EXPECT_EQ(s.Grid[1][2], "20");
  in.QRequired = 1000;
  coolers = {a, b};
  s = CoolerSelect(coolers, in);
  EXPECT_EQ(s.Grid[0][2], "велик");  // 2 K
  EXPECT_EQ(s.Grid[1][2], "4");
  fs::remove(lp);
  fs::remove(tp);
}

TEST(CoolerSwitching, FamiliesAndRefrigerantsMoveTheOtherControls) {
  CoolerControls c;
  c.In.Series[kNKY] = true;
  CoolerSeriesClicked(c, kNKY, ',');
  EXPECT_EQ(c.In.Ref, CoolerRef::R23);
  EXPECT_EQ(c.In.Series, (std::array<bool, 8>{false, false, false, false, true, false, false, false}));
  EXPECT_EQ(c.Tevap, "-72");
  EXPECT_EQ(c.Tair, "-62");
  EXPECT_EQ(c.QRequired, "25000");  // not above 25000
  EXPECT_EQ(c.Tliq, "-25");
  EXPECT_TRUE(c.TliqReadOnly);
  EXPECT_EQ(c.In.Tevap, -72);

  c.In.Series[kNKP] = true;
  CoolerSeriesClicked(c, kNKP, ',');
  EXPECT_EQ(c.In.Ref, CoolerRef::R404a);
  EXPECT_FALSE(c.In.Series[kNKY]);
  EXPECT_EQ(c.Tevap, "-8");
  EXPECT_EQ(c.Tliq, "40");
  EXPECT_FALSE(c.TliqReadOnly);

  c.In.Series[kVYH] = true;
  CoolerSeriesClicked(c, kVYH, ',');
  EXPECT_EQ(c.Column4, kCoolerDpHeader);
  EXPECT_EQ(c.In.Series, (std::array<bool, 8>{false, false, false, false, false, false, true, false}));
  EXPECT_EQ(c.Tevap, "-31");
  EXPECT_EQ(c.Tair, "-25");
  EXPECT_TRUE(c.TliqReadOnly);

  // R404a keeps the blast freezers and ticks the standard series beside them; R22 drops them.
  c.In.Ref = CoolerRef::R404a;
  CoolerRefChanged(c, ',');
  EXPECT_EQ(c.In.Series, (std::array<bool, 8>{true, true, true, false, false, true, true, false}));
  c.In.Ref = CoolerRef::R22;
  CoolerRefChanged(c, ',');
  EXPECT_EQ(c.In.Series, (std::array<bool, 8>{true, true, true, false, false, true, false, false}));
  c.QRequired = "40000";
  c.In.Ref = CoolerRef::R23;
  CoolerRefChanged(c, ',');
  EXPECT_EQ(c.QRequired, "3000");
  EXPECT_TRUE(c.In.Series[kNKY]);
}

TEST(CoolerDemo, CatalogueCoversTheSeriesFinsAndOldModels) {
  CoolersMass coolers;
  std::string err;
  const std::string root = COOLSEL_DATA_ROOT;
  ASSERT_EQ(ReadCoolerTable(root + "/" + kCoolerLength, root + "/" + kCoolerTable, coolers, err), ReadStatus::Ok)
      << err;
  EXPECT_GE(coolers.size(), 90u);
  std::set<std::string> series;
  std::set<double> fins;
  int old = 0;
  for (const Cooler& c : coolers) {
    series.insert(c.CoolerType);
    fins.insert(c.FinSpacing);
    old += c.Name.find("стар") != std::string::npos;
    EXPECT_TRUE(fs::exists(root + "/" + CoolerDrawingPath(c))) << c.Name;
  }
  EXPECT_EQ(series.size(), 8u);
  for (double f : kCoolerFins) EXPECT_TRUE(fins.count(f)) << f;
  EXPECT_GE(old, 2);
  for (const CoolerSeries& s : kCoolerSeries) EXPECT_TRUE(fs::exists(root + "/" + s.Description)) << s.Code;
  // With the window's defaults the factor is 1 and column 1 is each model's catalogue capacity.
  CoolersMass copy = coolers;
  const CoolerSelection s = CoolerSelect(copy, CoolerInputs{});
  ASSERT_GT(s.Rows.size(), 10u);
  EXPECT_NEAR(s.CapFactor, 1, 1e-9);
  for (std::size_t i = 0; i < s.Rows.size(); ++i)
    EXPECT_EQ(s.Grid[i][1], FormatGeneral(std::nearbyint(coolers[std::size_t(s.Rows[i])].Capasity), ','));
  EXPECT_GE(s.Current, 0);
}
