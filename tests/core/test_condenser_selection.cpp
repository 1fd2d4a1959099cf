// The condenser selection: the derived mass flow and duty against CoolProp enthalpies, the
// ordered checks at their edges, the pre-filter's tests, and the run on the demo list (every row
// rated as a single rating of the same design would be, the same on one and on two threads,
// sorted, with its proposed row, grid and technical table); the inner-finning text and the
// configured design.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "modules/CondenserSelection.h"
#include "DemoRefrigerants.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

using testdata::Refrigerant;

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string cell; std::getline(s, cell, ',');) out.push_back(cell);
  return out;
}

// CoolProp's h of the saturated liquid at `t` °C (the saturation sheet, kJ/kg) in J/kg.
double SaturatedLiquidH(const std::string& name, const std::string& t) {
  std::ifstream f(std::string(COOLSEL_SHARED_DATA) + "/refrigerants/" + name + "/sheet1.csv");
  for (std::string line; std::getline(f, line);)
    if (const auto c = Cells(line); c.size() > 5 && c[0] == t) return std::stod(c[5]) * 1000;
  ADD_FAILURE() << name << " " << t;
  return 0;
}

// CoolProp's h of the vapour at 83 °C on the 45 °C dew isobar (the checkpoints), J/kg.
double VapourH83At45(const std::string& name) {
  std::ifstream f(std::string(COOLSEL_TEST_DATA) + "/refrigerants/checkpoints.csv");
  for (std::string line; std::getline(f, line);)
    if (const auto c = Cells(line); c.size() > 6 && c[0] == name && c[1] == "EnthalpyVap" && c[2] == "83")
      return std::stod(c[4]);
  ADD_FAILURE() << name;
  return 0;
}

CondenserList Demo() {
  CondenserList list;
  std::string error;
  EXPECT_EQ(ReadCNListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kCNListMain, list, error), ReadStatus::Ok)
      << error;
  return list;
}

// The window's defaults with the refrigerant it chooses when it shows, the mass flow derived.
struct Defaults : CNInputs {
  explicit Defaults(const TRef& ref) {
    CNDeriveAsShown(*this, CNDerived::MassFlow, ref);
  }
};

std::string DefaultName() {
  const auto names = ListRefrigerants(std::string(COOLSEL_DATA_ROOT) + "/" + kRefdataFolder);
  const auto i = CNDefaultRefrigerant(names.size());
  EXPECT_TRUE(i.has_value());
  return i ? names[*i] : std::string();
}

}  // namespace

TEST(CondenserSelection, DefaultRefrigerantIsTheSeventhOrTheLast) {
  EXPECT_FALSE(CNDefaultRefrigerant(0));
  EXPECT_EQ(CNDefaultRefrigerant(1), 0u);
  EXPECT_EQ(CNDefaultRefrigerant(6), 5u);
  EXPECT_EQ(CNDefaultRefrigerant(7), 6u);
  EXPECT_EQ(CNDefaultRefrigerant(12), 6u);
  // The demo folder's names sorted: R1234yf, R1234ze(E), R134a, R22, R290, R32, R404A, ...
  EXPECT_EQ(DefaultName(), "R404A");
}

// Pure fluids, where the bubble point of the 45 °C dew pressure is 45 °C: Δh is CoolProp's
// h(83 °C) on that isobar minus the saturated liquid's at 45 °C.
TEST(CondenserSelection, DerivedMassFlowAndDutyMatchCoolProp) {
  for (const std::string name : {"R134a", "R22", "R290", "R717"}) {
    SCOPED_TRACE(name);
    const TRef& ref = Refrigerant(name);
    const double dh = VapourH83At45(name) - SaturatedLiquidH(name, "45");
    EXPECT_NEAR(CNDeltaH(ref, 83, 45), dh, 2e-4 * dh);

    CNInputs in;
    in.tVapIn = 83;
    in.tCondDew = 45;
    in.duty = 150000;
    ASSERT_TRUE(CNDeriveAsShown(in, CNDerived::MassFlow, ref));
    EXPECT_NEAR(in.massFlow, 150000 / dh, 5e-5 + 2e-4 * 150000 / dh);
    // The field shows four decimals.
    EXPECT_DOUBLE_EQ(in.massFlow * 1e4, std::round(in.massFlow * 1e4));

    in.massFlow = 0.75;
    ASSERT_TRUE(CNDeriveAsShown(in, CNDerived::Duty, ref));
    EXPECT_NEAR(in.DutykW, 0.75 * dh / 1000, 0.05 + 2e-4 * 0.75 * dh / 1000);
    EXPECT_DOUBLE_EQ(in.duty, in.DutykW * 1000);
    EXPECT_DOUBLE_EQ(in.DutykW * 10, std::round(in.DutykW * 10));
  }
  // The subcooling does not enter.
  CNInputs a, b;
  b.tSC = 8;
  const TRef& ref = Refrigerant("R134a");
  EXPECT_EQ(CNDerivedValue(a, CNDerived::MassFlow, ref), CNDerivedValue(b, CNDerived::MassFlow, ref));
}

TEST(CondenserSelection, ChecksInTheirOrderAtTheirEdges) {
  const TRef& ref = Refrigerant("R404A");
  const Defaults base(ref);
  EXPECT_EQ(CNCheckMainInputs(base, ref, ',').Message(), "");

  struct Case {
    const char* what;
    void (*set)(CNInputs&);
    std::vector<std::string> texts;
  };
  const std::string outletOrder = "Температура на выходе должна быть меньше температуры на входе";
  const std::string airOutlet = "Температура воздуха должна быть меньше температуры жидкости на выходе";
  const Case cases[] = {
      // An inlet equal to the dew temperature is not "below" it, but not above either.
      {"inlet at the dew point", [](CNInputs& in) { in.tVapIn = 45; }, {outletOrder}},
      {"inlet below the dew point", [](CNInputs& in) { in.tVapIn = 40; }, {"Температура на входе ниже температуры конденсации45°C;", outletOrder}},
      {"air 44 °C with 1 K subcooling", [](CNInputs& in) { in.tAirIn = 44; }, {airOutlet}},
      {"air at -80 °C", [](CNInputs& in) { in.tAirIn = -80; }, {"Температура воздуха ниже допустимой рабочей температуры вентилятора!"}},
      {"air at -80.1 °C", [](CNInputs& in) { in.tAirIn = -80.1; }, {"Температура воздуха ниже допустимой!", "Температура воздуха ниже допустимой рабочей температуры вентилятора!"}},
      {"no mass flow", [](CNInputs& in) { in.massFlow = 0; }, {"Расход должен быть больше нуля!"}},
      {"no duty", [](CNInputs& in) { in.duty = 0; }, {"Требуемая производительность должна быть больше 0!"}},
      {"humidity above 100 %", [](CNInputs& in) { in.humidity = 1.01; }, {"Относительная влажность не должна первышать 100%"}},
      {"vapour hotter than the tables", [](CNInputs& in) { in.tVapIn = 151; }, {"Температура на входе выше максимально определенной150°C;"}},
  };
  for (const Case& c : cases) {
    CNInputs in = base;
    c.set(in);
    const InputChecks checks = CNCheckMainInputs(in, ref, ',');
    EXPECT_EQ(checks.Texts(), c.texts) << c.what;
    EXPECT_EQ(checks.Failed(), c.texts.size() > 1 || c.texts.front().find("вентилятора") == std::string::npos)
        << c.what;
  }
  // Above the critical point: the limit in the general format with the window's separator.
  CNInputs hot = base;
  hot.tCondDew = 80;
  const std::string critical = CNCheckMainInputs(hot, ref, ',').Texts().front();
  EXPECT_EQ(critical, "Указанная температура выше критической =" + FormatGeneral(ref.SatProp.CPTemperature, ',') + "°C;");

  // With the inlet at the dew point the mass flow cannot be derived: the field keeps its value.
  CNInputs same = base;
  same.tVapIn = 45;
  EXPECT_FALSE(CNDeriveAsShown(same, CNDerived::MassFlow, ref));
  EXPECT_EQ(same.massFlow, base.massFlow);

  // Without a refrigerant nothing is asked of it.
  const TRef none;
  EXPECT_TRUE(CNCheckMainInputs(base, none, ',').Failed());
}

TEST(CondenserSelection, PreFilterTests) {
  CondenserList list = Demo();
  const auto fan = std::find_if(list.begin(), list.end(), [](const CondProperty& d) {
    return d.AirMethod == kAirFlowFans && d.FanProp.Pole == 4 && d.TypeCN == "I";
  });
  ASSERT_NE(fan, list.end());
  CondProperty d = *fan;
  d.LPD = 50000;
  d.aktual = 1;
  CNFilters f;
  f.NoiseMax = 200;
  ASSERT_EQ(CNPresuitableStep(d, f), CNFilterStep::Passed);

  struct Case {
    const char* what;
    void (*change)(CondProperty&, CNFilters&);
    CNFilterStep step;
  };
  const Case cases[] = {
      {"stored drop above the limit", [](CondProperty&, CNFilters& f) { f.DP = 49.9; }, CNFilterStep::LiquidDrop},
      {"flat not ticked", [](CondProperty&, CNFilters& f) { f.Flat = false; }, CNFilterStep::Type},
      {"unknown type", [](CondProperty& d, CNFilters&) { d.TypeCN = "M"; }, CNFilterStep::Type},
      {"4 poles not ticked", [](CondProperty&, CNFilters& f) { f.Poles[0] = false; }, CNFilterStep::Poles},
      {"an EC fan passes no pole item", [](CondProperty& d, CNFilters&) { d.FanProp.Pole = 0; }, CNFilterStep::Poles},
      {"given air flow without EC",
       [](CondProperty& d, CNFilters& f) {
         d.AirMethod = kAirFlowGiven;
         f.Poles = {true, true, true, true, false};
       },
       CNFilterStep::Poles},
      {"supply not ticked", [](CondProperty&, CNFilters& f) { f.Supplies = {"220В/1ф/50ГЦ"}; }, CNFilterStep::Supply},
      {"too loud", [](CondProperty&, CNFilters& f) { f.NoiseMax = 0; }, CNFilterStep::Noise},
      {"long delivery", [](CondProperty& d, CNFilters&) { d.aktual = 4; }, CNFilterStep::Delivery},
      {"long delivery, any", [](CondProperty& d, CNFilters& f) { d.aktual = 4, f.ShortDelivery = false; },
       CNFilterStep::Passed},
  };
  for (const Case& c : cases) {
    CondProperty x = d;
    CNFilters g = f;
    c.change(x, g);
    EXPECT_EQ(CNPresuitableStep(x, g), c.step) << c.what;
  }
}

TEST(CondenserSelection, RunRatesEveryCandidateAsASingleRating) {
  const TRef& ref = Refrigerant(DefaultName());
  const Defaults in(ref);
  CNFilters f;
  f.NoiseMax = 200;
  f.ShortDelivery = false;
  f.MinPrice = false;
  const CondenserList original = Demo();
  CondenserList list = original, other = original;
  int progressCalls = 0;
  const CNSelectionRun run = CNRunSelection(
      list, in, ref, f, [&](int, int) { ++progressCalls; }, 2);
  ASSERT_GE(run.Rows(), 3);
  EXPECT_EQ(progressCalls, int(run.PreSuitable.size()) + 1);

  for (int r = 0; r < run.Rows(); ++r) {
    const int i = run.Position(r);
    const CondProperty& rated = list[std::size_t(i)];
    CondProperty single = original[std::size_t(i)];
    single.ipts = in;
    single.Ref = &ref;
    single.MainSolveM();
    SCOPED_TRACE(single.Name);
    EXPECT_EQ(rated.Capacity, single.Capacity);
    EXPECT_EQ(rated.LPD, single.LPD);
    EXPECT_EQ(rated.SecRes, single.TRefOut);
    EXPECT_GT(rated.Capacity, 0);
    EXPECT_EQ(rated.Ref, original[std::size_t(i)].Ref);  // the binding given back
    if (r > 0) {
      EXPECT_LE(list[std::size_t(run.Position(r - 1))].Capacity, rated.Capacity);
    }
  }
  // The proposal: the first row that meets the duty, else the last.
  int expected = run.Rows() - 1;
  for (int r = run.Rows() - 1; r >= 0; --r)
    if (list[std::size_t(run.Position(r))].Capacity / 1000 >= in.DutykW) expected = r;
  EXPECT_EQ(run.DefaultRow, expected);

  // One thread gives the same.
  const CNSelectionRun one = CNRunSelection(other, in, ref, f, {}, 1);
  EXPECT_EQ(one.Suitable, run.Suitable);
  EXPECT_EQ(CNGridRows(other, one, f, ','), CNGridRows(list, run, f, ','));

  // The grid's outlet column is the refrigerant outlet, the drop column LPD in kPa.
  const auto rows = CNGridRows(list, run, f, ',');
  const CondProperty& first = list[std::size_t(run.Position(0))];
  EXPECT_EQ(rows[0][0], first.Name);
  EXPECT_EQ(rows[0][3], FormatFixed(first.TRefOut, 7, 2, ','));
  EXPECT_EQ(rows[0][6], FormatFixed(first.LPD / 1000, 7, 2, ','));

  // The technical table of a row.
  const TTechar t = CNTechTable(first, in, {"0", "0", "", "R404A", false}, ',');
  EXPECT_EQ(t.len(), kCNTechRows);
  auto line = [&t](int row) { return t.getString(row - 1); };  // rows counted from 1
  EXPECT_EQ(line(9).parameter, "Название жидкости");
  EXPECT_EQ(line(9).value, "");
  EXPECT_EQ(line(12).value, FormatFixed(in.massFlow * 3600, 7, 2, ','));
  EXPECT_EQ(line(17).value, FormatFixed(first.TRefOut, 7, 2, ','));
  EXPECT_EQ(line(20).value, FormatFixed(first.IPD / 1000, 7, 0, ','));
  EXPECT_EQ(line(43).parameter, "");

  // A tight drop limit: after rating, the designs above it are dropped.
  CNFilters tight = f;
  tight.DP = first.LPD / 1000 * 0.999;
  CondenserList again = original;
  const CNSelectionRun cut = CNRunSelection(again, in, ref, tight, {}, 2);
  EXPECT_LT(cut.Rows(), run.Rows());
  for (std::size_t i = 0; i < again.size(); ++i)
    if (cut.Dropped[i] == CNFilterStep::RatedLiquidDrop) {
      EXPECT_GT(again[i].LPD / 1000, *tight.DP);
    }
}

TEST(CondenserSelection, WithoutARefrigerantNothingIsRated) {
  CondenserList list = Demo();
  const TRef none;
  const CNSelectionRun run = CNRunSelection(list, CNInputs{}, none, CNFilters{}, {}, 1);
  EXPECT_EQ(run.Rows(), 0);
  ASSERT_EQ(run.Dropped.size(), list.size());
  for (CNFilterStep s : run.Dropped) EXPECT_EQ(s, CNFilterStep::NoLiquid);
}

TEST(CondenserSelection, FinningTextAndConfiguredDesign) {
  CNFinningFields fields;
  EXPECT_EQ(CNFinningText(fields), "62;0,2;0,15;30;0;");
  fields.Use = true;
  const std::string text = CNFinningText(fields);
  EXPECT_EQ(text, "62;0,2;0,15;30;1;");

  const TRef& ref = Refrigerant("R404A");
  Defaults in(ref);
  CNConfiguration c;
  c.Name = "КД-проба";
  c.CoilNumber = 2;
  c.Price = 1234;
  const CondProperty d = InsertCondenser(c, in, ref, text);
  EXPECT_EQ(d.Name, "КД-проба");
  EXPECT_EQ(d.TypeCN, "V");
  EXPECT_EQ(d.FinningRecord, text);
  EXPECT_TRUE(d.Finning.Enable);
  EXPECT_DOUBLE_EQ(d.Geom.FinStepX, 0.0024);
  EXPECT_DOUBLE_EQ(d.Geom.WallTickX, 0.00034);
  EXPECT_DOUBLE_EQ(d.AirFlowx, 33350.0 / 3600);
  // The fields written back from the design build the same text.
  EXPECT_EQ(CNFinningText(CNFinningFieldsOf(d.Finning, ',')), text);

  CondProperty rated = d;
  const CNSingleResult r = CNRateConfigured(rated, in, ref, 3.5);
  ASSERT_TRUE(r.Rated);
  EXPECT_GT(rated.Capacity, 0);
  EXPECT_DOUBLE_EQ(rated.CoilPower, 3.5);
  EXPECT_DOUBLE_EQ(r.Pressure, ref.VapPressFromT(45));
  EXPECT_DOUBLE_EQ(r.LiqDensity, ref.DensityBubbleFromP(r.Pressure));
  EXPECT_DOUBLE_EQ(r.GasDensity, ref.DensityDewFromP(r.Pressure));
  EXPECT_GT(r.APD, 0);
  EXPECT_FALSE(r.FanNoise);
}
