// The liquid-cooler selection on the demo list: the lowest fin pitch that follows the inlet, the
// derived quantity, the ordered checks, the filters at their edges (delivery codes, the "EC" item,
// the fin-pitch window), the run with its sort, proposed row, grid and technical table, and the
// same rows on one and on two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/LiqcoolerSelection.h"
#include "properties/LiquidCatalogue.h"

#include "DemoLiquids.h"

using namespace coolsel;

namespace {

using testdata::Liquids;

LiqCoolerList Demo() {
  LiqCoolerList list;
  std::string error;
  EXPECT_EQ(ReadLCListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kLCListMain, list, error), ReadStatus::Ok)
      << error;
  return list;
}

// The window's defaults with water, the outlet derived as the window shows it.
struct Defaults : LCInputs {
  Defaults() {
    Liquid = TLiquid(Liquids().at(0));
    LCDeriveAsShown(*this, LCDerived::TLiqOut, Liquid);
  }
};

const LiqcoolerProperty& Named(const LiqCoolerList& list, const std::string& name) {
  const int i = FindByName(list, name);
  EXPECT_GE(i, 0) << name;
  return list.at(std::size_t(i));
}

}  // namespace

TEST(LiqcoolerSelection, LowestFinPitchFollowsTheInlet) {
  const struct {
    double tin, pitch;
  } cases[] = {{7, 4}, {0, 4}, {-0.1, 6}, {-25, 6}, {-25.1, 9}, {-40, 9}};
  for (const auto& c : cases) EXPECT_EQ(LCMinFinPitch(c.tin), c.pitch) << c.tin;
}

TEST(LiqcoolerSelection, DerivedQuantityKeepsTheBalanceAndItsField) {
  ASSERT_FALSE(Liquids().empty());
  Defaults in;
  // 25 kW warm 5 m³/h of water by about 4.3 K: 7 → 11.3 °C, written with two decimals.
  EXPECT_NEAR(in.TLiqOut, 7 + 25000 / (4200 * 5.0 / 3600 * 1000), 0.05);
  EXPECT_EQ(in.TLiqOut, ShownWith2Decimals(in.TLiqOut));
  // Back the other ways from that outlet.
  const auto flow = LCDerivedValue(in, LCDerived::Flow, in.Liquid);
  const auto duty = LCDerivedValue(in, LCDerived::Duty, in.Liquid);
  const auto tin = LCDerivedValue(in, LCDerived::TLiqIn, in.Liquid);
  ASSERT_TRUE(flow && duty && tin);
  EXPECT_NEAR(*flow, 5, 0.01);
  EXPECT_NEAR(*duty, 25, 0.05);
  EXPECT_NEAR(*tin, 7, 0.02);

  // Outlet derived with no flow: the field keeps its value and the run is refused.
  LCInputs none = in;
  none.LiqVolFlow = 0;
  EXPECT_FALSE(LCDeriveAsShown(none, LCDerived::TLiqOut, none.Liquid));
  EXPECT_EQ(none.TLiqOut, in.TLiqOut);
  const InputChecks c = LCCheckMainInputs(none, LCDerived::TLiqOut, none.Liquid, ',');
  EXPECT_TRUE(c.Failed());
  EXPECT_EQ(c.Message(), "Расход должен быть больше 0\n");
  // Flow and duty need the outlet above the inlet.
  none = in;
  none.TLiqOut = none.TLiqIn;
  EXPECT_FALSE(LCDerivedValue(none, LCDerived::Flow, none.Liquid));
  EXPECT_FALSE(LCDerivedValue(none, LCDerived::Duty, none.Liquid));
}

TEST(LiqcoolerSelection, ChecksInTheirOrderWithTheirTexts) {
  struct Case {
    const char* what;
    void (*set)(LCInputs&);
    LCDerived derived;
    bool failed;
    std::string message;
  };
  const Case cases[] = {
      {"defaults", [](LCInputs&) {}, LCDerived::TLiqOut, false, ""},
      {"air colder than the inlet", [](LCInputs& in) { in.TAir = 7; }, LCDerived::TLiqOut, true,
       "Температура воздуха должна быть больше температуры жидкости на входе\n"},
      {"air colder than a given outlet", [](LCInputs& in) { in.TAir = 10; }, LCDerived::Flow, true,
       "Температура воздуха должна быть больше температуры жидкости на выходе\n"},
      {"derived flow, inlet not below the outlet",
       [](LCInputs& in) { in.TLiqOut = 7; }, LCDerived::Flow, true,
       "Температура на входе должна быть меньше температуры на выходе\n"},
      {"derived duty has no such check", [](LCInputs& in) { in.TLiqOut = 7; }, LCDerived::Duty, false, ""},
      {"humidity and duty, in order",
       [](LCInputs& in) {
         in.Humidity = 1.005;
         in.Duty = 0;
       },
       LCDerived::TLiqOut, true,
       "Относительная влажность не должна первышать 100%\nТребуемая производительность должна быть больше 0\n"},
      {"inlet below freezing", [](LCInputs& in) { in.TLiqIn = -1; }, LCDerived::TLiqOut, true,
       "Температура на входе ниже точки замерзания =0°C;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Defaults in;
    c.set(in);
    const InputChecks r = LCCheckMainInputs(in, c.derived, in.Liquid, ',');
    EXPECT_EQ(r.Failed(), c.failed);
    EXPECT_EQ(r.Message(), c.message);
  }
  // The fan warning starts below −45 °C and does not stop the run by itself.
  Defaults cold;
  cold.TAir = -45.1;
  EXPECT_EQ(LCCheckMainInputs(cold, LCDerived::TLiqOut, cold.Liquid, ',').Warnings(),
            "Температура воздуха ниже допустимой рабочей температуры вентилятора!\n");
  cold.TAir = -45;
  EXPECT_EQ(LCCheckMainInputs(cold, LCDerived::TLiqOut, cold.Liquid, ',').Warnings(), "");
  // Without a liquid nothing is asked of it.
  LCInputs empty;
  EXPECT_TRUE(LCCheckMainInputs(empty, LCDerived::TLiqOut, empty.Liquid, ',').Failed());
}

TEST(LiqcoolerSelection, DeliveryCodes) {
  using D = LCDelivery;
  const struct {
    int aktual;
    D delivery;
    bool passes;
  } cases[] = {{0, D::Fast, false}, {0, D::Standard, false}, {0, D::Old, false}, {1, D::Fast, true}, {2, D::Fast, false}, {2, D::Standard, true}, {3, D::Standard, false}, {3, D::Old, true}, {4, D::Old, true}};
  for (const auto& c : cases)
    EXPECT_EQ(LCDeliveryPasses(c.aktual, c.delivery), c.passes) << c.aktual << " " << int(c.delivery);
}

TEST(LiqcoolerSelection, PreFilterEdges) {
  const LiqCoolerList list = Demo();
  ASSERT_FALSE(list.empty());
  Defaults in;
  using S = LCFilterStep;
  auto step = [&](LiqcoolerProperty d, const LCFilters& f) { return LCPresuitableStep(d, in, in.Liquid, f); };
  LCFilters all;
  all.Delivery = LCDelivery::Old;
  all.MaxStep = 20;
  all.NoiseMax = 100;
  all.DP = 1000;

  // An EC fan matches none of "2" … "12": it is dropped even with every item ticked, while "EC"
  // admits the designs with a given air flow.
  const LiqcoolerProperty& ec = Named(list, "ZKH 2-630-5-EC");
  ASSERT_EQ(ec.FanProp.Pole, 0);
  EXPECT_EQ(step(ec, all), S::Poles);
  const LiqcoolerProperty* given = nullptr;
  for (const LiqcoolerProperty& d : list)
    if (d.AirMethod == kAirFlowGiven) given = &d;
  ASSERT_TRUE(given);
  EXPECT_EQ(step(*given, all), S::Passed);
  LCFilters noEC = all;
  noEC.Poles[5] = false;
  EXPECT_EQ(step(*given, noEC), S::Poles);
  LCFilters only4 = all;
  only4.Poles = {false, true, false, false, false, false};
  EXPECT_EQ(step(Named(list, "PT 1-450-4"), only4), S::Passed);
  EXPECT_EQ(step(Named(list, "ZKH 2-800-4"), only4), S::Poles);  // 6 poles

  // Series, supply, delivery.
  LCFilters noPT = all;
  noPT.Series[0] = false;
  EXPECT_EQ(step(Named(list, "PT 1-450-4"), noPT), S::Series);
  LCFilters only380 = all;
  only380.Supplies = {"380В/3ф/50Гц"};
  EXPECT_EQ(step(Named(list, "PT 2-500-7-220"), only380), S::Supply);
  EXPECT_EQ(step(Named(list, "WTN 2-500-9-220"), all), S::Delivery);  // aktual 0

  // The fin-pitch window is widened by 0.01 mm on both sides.
  LCFilters window = all;
  window.MinStep = 4;
  window.MaxStep = 7;
  LiqcoolerProperty d = Named(list, "PT 1-450-7");
  const struct {
    double mm;
    S step;
  } pitches[] = {{7.005, S::Passed}, {7.02, S::FinPitch}, {3.995, S::Passed}, {3.98, S::FinPitch}};
  for (const auto& p : pitches) {
    d.Geom.FinStepX = p.mm / 1000;
    EXPECT_EQ(step(d, window), p.step) << p.mm;
  }
  // Fields that are not numbers: 4 … 20 mm.
  window.MinStep.reset();
  window.MaxStep.reset();
  d.Geom.FinStepX = 0.02;
  EXPECT_EQ(step(d, window), S::Passed);
  d.Geom.FinStepX = 0.0039;
  EXPECT_EQ(step(d, window), S::FinPitch);
}

TEST(LiqcoolerSelection, DefaultRunOnTheDemoList) {
  LiqCoolerList list = Demo();
  Defaults in;
  const LCFilters f;
  const LCSelectionRun run = LCRunSelection(list, in, in.Liquid, f, ',');
  ASSERT_FALSE(run.Cancelled);
  ASSERT_GT(run.Rows(), 3);
  // Sorted by capacity; the proposed row meets 25 kW or is the cheapest within 22.5 … 37.5 kW.
  double last = 0;
  for (int r = 0; r < run.Rows(); ++r) {
    const LiqcoolerProperty& d = list[std::size_t(run.Position(r))];
    EXPECT_GE(d.Capacity, last);
    last = d.Capacity;
    // Standard delivery and pitches up to 10 mm only.
    EXPECT_TRUE(d.aktual == 1 || d.aktual == 2) << d.Name;
    EXPECT_LE(d.Geom.FinStepX, 0.01001) << d.Name;
  }
  ASSERT_GE(run.DefaultRow, 0);
  const LiqcoolerProperty& proposed = list[std::size_t(run.Position(run.DefaultRow))];
  for (int r = 0; r < run.Rows(); ++r) {
    const LiqcoolerProperty& d = list[std::size_t(run.Position(r))];
    const double q = d.Capacity / 1000;
    if (q >= 22.5 && q <= 37.5) {
      EXPECT_GE(d.Price, proposed.Price) << d.Name;
    }
  }
  EXPECT_GE(proposed.Capacity / 1000, 22.5);
  EXPECT_LE(proposed.Capacity / 1000, 37.5);
  // Every design is listed or has the reason it was dropped.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool listed = std::find(run.Suitable.begin(), run.Suitable.end(), int(i)) != run.Suitable.end();
    EXPECT_EQ(listed, run.Dropped[i] == LCFilterStep::Passed) << list[i].Name;
    EXPECT_EQ(std::string(LCFilterStepText(run.Dropped[i])).empty(), listed);
  }
  EXPECT_EQ(run.Dropped[std::size_t(FindByName(list, "ZKH 3-800-5-EC"))], LCFilterStep::Poles);

  // The grid: ten columns, "нет" for a design without a jet length.
  const auto rows = LCGridRows(list, run, f, ',');
  ASSERT_EQ(int(rows.size()), run.Rows());
  for (int r = 0; r < run.Rows(); ++r) {
    const LiqcoolerProperty& d = list[std::size_t(run.Position(r))];
    const auto& row = rows[std::size_t(r)];
    EXPECT_EQ(row[0], d.Name);
    EXPECT_EQ(row[1], FormatFixed(d.Capacity / 1000, 4, 1, ','));
    EXPECT_EQ(row[3], d.StreamLenght > 0 ? FormatFixed(d.StreamLenght, 7, 0, ',') : "нет");
    EXPECT_EQ(row[9], FormatGeneral(std::nearbyint(d.Price), ','));
  }

  // The technical table of the proposed row.
  LCTableTexts texts;
  texts.Height = "0";
  texts.Humidity = "10";
  texts.Distance = "10";
  texts.LiquidName = "Вода";
  LiqcoolerProperty& p = list[std::size_t(run.Position(run.DefaultRow))];
  const TTechar t = LCTechTable(p, in, in.Liquid, texts, f, ',');
  ASSERT_EQ(t.len(), kLCTechRows);
  EXPECT_EQ(t.list[14].parameter, "Название жидкостного воздухоохладителя");
  EXPECT_EQ(t.list[14].value, p.Name);
  EXPECT_EQ(t.list[27].parameter, "Уровень шума на расстояние 10,мдБа");
  EXPECT_EQ(t.list[28].value, p.TypeDC == "V" ? "V - Двухпоточный" : "Кубический потолочный");
  EXPECT_EQ(t.list[38].value, FormatFixed(p.Price - p.DefrostPrice, 7, 0, ','));
  EXPECT_EQ(t.list[49].parameter, "СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ");
  EXPECT_EQ(t.list[54].parameter, "Теплопроводность, Вт/(м*К)");
  EXPECT_TRUE(t.list[55].parameter.empty());
}

TEST(LiqcoolerSelection, TwoThreadsGiveTheRowsOfOne) {
  // A glycol below 0 °C: wet and frosting fins, the 6 mm pitch upwards.
  Defaults in;
  in.Liquid = TLiquid(Liquids().at(2));
  in.Concentration = 40;
  in.TLiqIn = -8;
  in.TAir = 2;
  in.Humidity = 0.85;
  ASSERT_TRUE(LCDeriveAsShown(in, LCDerived::TLiqOut, in.Liquid));
  ASSERT_FALSE(LCCheckMainInputs(in, LCDerived::TLiqOut, in.Liquid, ',').Failed());
  LCFilters f;
  f.Delivery = LCDelivery::Old;
  f.MinStep = LCMinFinPitch(in.TLiqIn);
  f.MaxStep = 20;
  LiqCoolerList one = Demo(), two = Demo();
  const LCSelectionRun a = LCRunSelection(one, in, in.Liquid, f, ',', {}, 1);
  const LCSelectionRun b = LCRunSelection(two, in, in.Liquid, f, ',', {}, 2);
  ASSERT_GT(a.Rows(), 0);
  EXPECT_EQ(a.Suitable, b.Suitable);
  EXPECT_EQ(a.SortIndex, b.SortIndex);
  EXPECT_EQ(a.DefaultRow, b.DefaultRow);
  EXPECT_EQ(LCGridRows(one, a, f, ','), LCGridRows(two, b, f, ','));
  for (std::size_t i = 0; i < one.size(); ++i)
    EXPECT_EQ(std::bit_cast<uint64_t>(one[i].Capacity), std::bit_cast<uint64_t>(two[i].Capacity)) << one[i].Name;
}
