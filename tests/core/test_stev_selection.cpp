// The evaporator selection: the pre-filter on a small table of designs, the derived quantities
// and the four liquid cases, the checks in both languages, the run (acceptance, sort by margin,
// proposed row) on the demo list, the grid of a failed rating and the configuration's derived
// fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DemoLiquids.h"
#include "modules/STEvSelection.h"
#include "modules/STEvSheets.h"
#include "DemoRefrigerants.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

const TRef& R134a() { return testdata::Refrigerant("R134a"); }

TLiquid Water() {
  for (const liq& x : testdata::Liquids())
    if (x.NameEng == "Water") return TLiquid(x);
  ADD_FAILURE() << "no water in the catalogue";
  return TLiquid();
}

const STEvList& Demo() {
  static const STEvList list = [] {
    STEvList l;
    std::string error;
    EXPECT_EQ(ReadSTEvListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kSTEvListMain, l, error), ReadStatus::Ok)
        << error;
    return l;
  }();
  return list;
}

// The window's conditions at `dutykW` with the flow derived, as after ChangeInputs.
STEvInputs Conditions(double dutykW, TLiquid& water) {
  STEvInputs in;
  in.Duty = dutykW * 1000;
  EXPECT_TRUE(STEvDeriveAsShown(in, STEvDerived::Flow, water));
  STEvSetMassFlow(in, R134a());
  return in;
}

}  // namespace

TEST(STEvSelection, PreFilterRulesOnATableOfDesigns) {
  TLiquid water = Water();
  const STEvInputs base = Conditions(1000, water);
  struct Case {
    const char* what;
    std::function<void(MainProperty&)> design;
    std::function<void(STEvFilters&, STEvInputs&)> setup;
    STEvFilterStep expected;
  };
  auto none = [](STEvFilters&, STEvInputs&) {};
  auto keep = [](MainProperty&) {};
  auto onePass = [](MainProperty& d) {
    d.NPassesX = 1;
    d.TypeSTEv = "I";
  };
  using S = STEvFilterStep;
  const std::vector<Case> cases = {
      {"current U design, all ticked", keep, none, S::Passed},
      {"not current", [](MainProperty& d) { d.aktual = 0; }, none, S::Actual},
      {"not current, \"Актуальные\" unticked", [](MainProperty& d) { d.aktual = 0; },
       [](STEvFilters& f, STEvInputs&) { f.OnlyActual = false; }, S::Passed},
      {"U unticked", keep, [](STEvFilters& f, STEvInputs&) { f.Types = {true, false}; }, S::Type},
      {"I unticked", onePass, [](STEvFilters& f, STEvInputs&) { f.Types = {false, true}; }, S::Type},
      {"I design, one pass ticked", onePass, [](STEvFilters& f, STEvInputs&) { f.Types = {true, false}; },
       S::Passed},
      {"superheat 8 K over 0.7 · 10 K: U excluded", keep, [](STEvFilters&, STEvInputs& in) { in.tsh = 8; },
       S::USuperheat},
      {"superheat 8 K: I still passes", onePass, [](STEvFilters&, STEvInputs& in) { in.tsh = 8; }, S::Passed},
      {"superheat 7 K, exactly the limit", keep, [](STEvFilters&, STEvInputs& in) { in.tsh = 7; }, S::Passed},
      {"copper-nickel, its item unticked", [](MainProperty& d) { d.DensityTr = 8899; },
       [](STEvFilters& f, STEvInputs&) { f.Materials = {true, false, true}; }, S::Material},
      {"copper-nickel, only its item ticked", [](MainProperty& d) { d.DensityTr = 8899; },
       [](STEvFilters& f, STEvInputs&) { f.Materials = {false, true, false}; }, S::Passed},
      {"density 8899.5 matches no item", [](MainProperty& d) { d.DensityTr = 8899.5; }, none, S::Material},
      {"stainless, copper only", [](MainProperty& d) { d.DensityTr = 8000; },
       [](STEvFilters& f, STEvInputs&) { f.Materials = {true, false, false}; }, S::Material},
      {"one circuit unticked", [](MainProperty& d) { d.CircuitX = 1; },
       [](STEvFilters& f, STEvInputs&) { f.Circuits = {false, true}; }, S::Circuits},
      {"three circuits: no item", [](MainProperty& d) { d.CircuitX = 3; }, none, S::Circuits},
      {"liquid pressure-drop limit 0", keep, [](STEvFilters& f, STEvInputs&) { f.LiqDP = 0; }, S::LiquidDrop},
      {"liquid limit not a number reads 0", keep, [](STEvFilters& f, STEvInputs&) { f.LiqDP.reset(); },
       S::LiquidDrop},
      {"refrigerant pressure-drop limit 0", keep, [](STEvFilters& f, STEvInputs&) { f.RefDP = 0; }, S::RefDrop},
      {"liquid leaves below the evaporation", keep, [](STEvFilters&, STEvInputs& in) { in.tLiqOut = 1.5; },
       S::StartTemperature},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainProperty rec;
    rec.aktual = 1;
    c.design(rec);
    STEvFilters f;
    f.LiqDP = 1e6;  // only the case's own limit filters
    f.RefDP = 1e6;
    STEvInputs in = base;
    if (c.setup) c.setup(f, in);
    STEvProperty d(rec);
    EXPECT_EQ(STEvPresuitableStep(d, R134a(), in, water, f), c.expected)
        << STEvFilterStepText(STEvPresuitableStep(d, R134a(), in, water, f));
    EXPECT_TRUE(std::isfinite(d.LPD) && d.LPD > 0);
  }
}

TEST(STEvSelection, DerivedQuantitiesAndTheFourLiquidCases) {
  TLiquid water = Water();
  STEvInputs in;  // the window's initial fields: 1000 kW, water 12 → 7 °C
  const STEvCycleShown s = STEvCycle(R134a(), in);
  // R134a saturation pressures: 3.15 bar at 2 °C, 11.60 bar at 45 °C.
  EXPECT_NEAR(s.PEvBar, 3.15, 0.03);
  EXPECT_NEAR(s.PcondBar, 11.60, 0.06);
  EXPECT_NEAR(s.TStart, 2, 0.05);  // a pure refrigerant has no glide
  EXPECT_NEAR(s.Tmean, 2, 0.05);
  // Liquid at 44 °C (262.9 kJ/kg) throttled to 2 °C (202.6 … 400.7 kJ/kg).
  EXPECT_NEAR(s.X, 0.304, 0.01);
  ASSERT_TRUE(s.MassFlow);
  EXPECT_EQ(*s.MassFlow, std::round(*s.MassFlow * 1e4) / 1e4);
  STEvSetMassFlow(in, R134a());
  EXPECT_DOUBLE_EQ(in.MassFlow, *s.MassFlow / 3600);
  STEvInputs warm = in;
  warm.TEvapDew = 50;  // not below the condensation: the mass-flow field stays as it was
  EXPECT_FALSE(STEvCycle(R134a(), warm).MassFlow);

  // Flow from the duty: 1000 kW over 5 K of water is about 172 m³/h, kept with two decimals.
  const std::optional<double> flow = STEvDeriveAsShown(in, STEvDerived::Flow, water);
  ASSERT_TRUE(flow);
  EXPECT_NEAR(*flow, 1000 / (4.19 * 5) * 3.6, 1);
  EXPECT_DOUBLE_EQ(in.VolFlowLiqIn, *flow / 3600);
  EXPECT_EQ(*flow, std::round(*flow * 100) / 100);
  // The other three come back to the typed values within the two decimals of the flow.
  // The duty within 0.1 %: the balance takes the density at the inlet one way and the mean the
  // other, besides the two decimals of the flow.
  STEvInputs d = in;
  ASSERT_TRUE(STEvDeriveAsShown(d, STEvDerived::Duty, water));
  EXPECT_NEAR(d.Duty, 1000e3, 1000);
  STEvInputs o = in;
  ASSERT_TRUE(STEvDeriveAsShown(o, STEvDerived::TLiqOut, water));
  EXPECT_NEAR(o.tLiqOut, 7, 0.011);
  STEvInputs i = in;
  ASSERT_TRUE(STEvDeriveAsShown(i, STEvDerived::TLiqIn, water));
  EXPECT_NEAR(i.tLiqIn, 12, 0.011);

  // What the balance cannot give leaves the conditions as they are.
  STEvInputs up = in;
  up.tLiqOut = 14;
  EXPECT_FALSE(STEvDeriveAsShown(up, STEvDerived::Flow, water));
  EXPECT_FALSE(STEvDeriveAsShown(up, STEvDerived::Duty, water));
  EXPECT_EQ(up.VolFlowLiqIn, in.VolFlowLiqIn);
  STEvInputs noDuty = in;
  noDuty.Duty = 0;
  EXPECT_FALSE(STEvDeriveAsShown(noDuty, STEvDerived::TLiqOut, water));
  EXPECT_FALSE(STEvDeriveAsShown(noDuty, STEvDerived::TLiqIn, water));
}

TEST(STEvSelection, ChecksInTheirOrderInBothLanguages) {
  TLiquid water = Water();
  STEvInputs in = Conditions(1000, water);
  EXPECT_TRUE(STEvCheckMainInputs(R134a(), water, in, 0, ',').Texts().empty());

  in.tsh = 8;
  InputChecks w = STEvCheckMainInputs(R134a(), water, in, 0, ',');
  EXPECT_FALSE(w.Failed());
  EXPECT_EQ(w.Warnings(),
            "Указанный перегрев 8K, выше чем максимально допустимый для U-образных моделей 7K.\n"
            "Выбор будет происходить только среди однопроходных моделей!\n");

  in.tsh = 5;
  in.Duty = 0;
  in.TEvapDew = 50;
  STEvSetMassFlow(in, R134a());
  const InputChecks ru = STEvCheckMainInputs(R134a(), water, in, 0, ',');
  EXPECT_TRUE(ru.Failed());
  // Three failures, and the superheat warning (0.7 · (12 − 50) is below any superheat).
  ASSERT_EQ(ru.Texts().size(), 4u);
  EXPECT_EQ(ru.Texts()[0],
            "Температура паров хладагента на выходе из теплообменника = 55°C выше температуры "
            "конденсации =45°C;");
  EXPECT_EQ(ru.Texts()[1], "Расход жидкости должен быть больше нуля");
  EXPECT_EQ(ru.Texts()[2], "Требуемая производительность должна быть больше 0!");
  EXPECT_EQ(ru.Texts()[3].rfind("Указанный перегрев 5K, ", 0), 0u);
  const InputChecks en = STEvCheckMainInputs(R134a(), water, in, 1, '.');
  ASSERT_EQ(en.Texts().size(), 4u);
  EXPECT_EQ(en.Texts()[2], "Duty must be more than zero!");

  STEvInputs cold = Conditions(1000, water);
  cold.TEvapDew = -300;
  EXPECT_EQ(STEvCheckMainInputs(R134a(), water, cold, 0, ',').Texts().front().rfind("Температура кипения ниже чем ", 0),
            0u);
}

TEST(STEvSelection, RunAcceptsSortsByMarginAndProposesTheRow) {
  const STEvList& records = Demo();
  ASSERT_GE(records.size(), 3u);
  TLiquid water = Water();
  const STEvInputs in = Conditions(300, water);
  STEvFilters f;
  f.OnlyActual = false;
  f.MinPrice = false;
  STEvModels list = STEvModelsOf(records);
  const STEvSelectionRun run = STEvRunSelection(list, R134a(), in, water, f, {}, 1);
  ASSERT_GT(run.Rows(), 1);
  for (int r = 1; r < run.Rows(); ++r)
    EXPECT_LE(list[std::size_t(run.Position(r - 1))].Margin, list[std::size_t(run.Position(r))].Margin);
  for (int r = 0; r < run.Rows(); ++r) {
    const STEvProperty& d = list[std::size_t(run.Position(r))];
    EXPECT_GE(d.Margin, -100);
    EXPECT_GE(f.liqDP(), d.LPD / 1000);
  }
  // The first row from the band minimum (−10 %), or the last.
  const int a = run.DefaultRow;
  ASSERT_GE(a, 0);
  const double m = list[std::size_t(run.Position(a))].Margin;
  if (a > 0) {
    EXPECT_LT(list[std::size_t(run.Position(a - 1))].Margin, -10);
  }
  if (a < run.Rows() - 1) {
    EXPECT_GE(m, -10);
  }

  // The same run on two threads: the same rows in the same order.
  STEvModels again = STEvModelsOf(records);
  const STEvSelectionRun two = STEvRunSelection(again, R134a(), in, water, f, {}, 2);
  EXPECT_EQ(STEvGridRows(again, two, ','), STEvGridRows(list, run, ','));
  EXPECT_EQ(two.DefaultRow, run.DefaultRow);

  // "Из диапазона": only margins within the band; the rest were dropped by it.
  f.RangeOnly = true;
  f.MinPercent = 0;
  f.MaxPercent = 30;
  STEvModels band = STEvModelsOf(records);
  const STEvSelectionRun banded = STEvRunSelection(band, R134a(), in, water, f, {}, 2);
  int dropped = 0;
  for (int r = 0; r < banded.Rows(); ++r) {
    const double mr = band[std::size_t(banded.Position(r))].Margin;
    EXPECT_TRUE(mr >= 0 && mr <= 30) << mr;
  }
  for (STEvFilterStep s : banded.Dropped) dropped += s == STEvFilterStep::Band;
  EXPECT_EQ(banded.Rows() + dropped, run.Rows());

  // With "Мин. цена из диапазона" the cheapest row within the band, the later one on a tie.
  STEvFilters cheap;
  cheap.OnlyActual = false;
  STEvModels priced = STEvModelsOf(records);
  for (STEvProperty& d : priced) d.Main.Price = 1000;
  const STEvSelectionRun p = STEvRunSelection(priced, R134a(), in, water, cheap, {}, 1);
  int last = -1;
  for (int r = 0; r < p.Rows(); ++r) {
    const double mr = priced[std::size_t(p.Position(r))].Margin;
    if (mr >= -10 && mr <= 50) last = r;
  }
  ASSERT_GE(last, 0);
  EXPECT_EQ(p.DefaultRow, last);
}

TEST(STEvSelection, GridShowsTheModelsMessageForAFailedRating) {
  STEvModels list(2, STEvProperty(MainProperty{}));
  list[0].codemistake = 2;
  list[0].messmistake = "нет теплообмена";
  list[0].Main.Price = 1234.4;
  list[0].Main.Currency = "EUR";
  list[1].Margin = 12.345;
  list[1].LPD = 45678;
  STEvSelectionRun run;
  run.Suitable = {0, 1};
  run.SortIndex = {0, 1};
  const auto rows = STEvGridRows(list, run, ',');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][1], "нет теплообмена");
  for (int c = 2; c <= 6; ++c) EXPECT_EQ(rows[0][std::size_t(c)], "") << c;
  EXPECT_EQ(rows[0][10], "1234 EUR");
  EXPECT_EQ(rows[1][1], "12,3");
  EXPECT_EQ(rows[1][4], "45,68");
  EXPECT_EQ(STEvGridHeadings(0)[0], "Название");
  EXPECT_EQ(STEvGridHeadings(1)[4], "DP liqid, kPa");
}

TEST(STEvSelection, ConfigurationDerivedFields) {
  EXPECT_DOUBLE_EQ(STEvAutoStepDeep(13), 11.2583);
  EXPECT_NEAR(STEvBaffleDistance(3.57, 0.349, 0.309, 3), 1.456, 1e-12);
  EXPECT_NEAR(STEvBaffleDistance(3.57, 0.349, 0.309, 1), 1.785, 1e-12);
  EXPECT_DOUBLE_EQ(STEvBaffleDistance(3.57, 0.349, 0.309, 0), 3.57);
  EXPECT_EQ(STEvTypeCode(1), "I");
  EXPECT_EQ(STEvTypeCode(4), "U");
}

TEST(STEvSelection, ReportSheetInTheReportLanguageWithPageMarks) {
  TTechar report;
  report.add("A", "1");
  report.add("np", "");
  report.add("B", "");
  const Sheet s = STEvReportSheet("EV-1", report, 1, "13.12.2026 10:00:00");
  EXPECT_EQ(s.Title, "EV-1_calculated_13.12.2026 10:00:00");
  const SheetMeasures m{20, 12, 0, 0, 2400, 3400};
  const SheetTextWidth width = [](const std::string& t, int h) { return Utf8Length(t) * h / 2; };
  const SheetLayout l = LayoutSheet(s, m, RussianLetterhead(), "13.12.2026 10:00:00", width);
  ASSERT_EQ(l.pages.size(), 2u);
  auto find = [](const SheetPage& p, const std::string& text) -> const SheetText* {
    for (const SheetText& t : p.texts)
      if (t.text == text) return &t;
    return nullptr;
  };
  const std::string maker = LetterheadIn(1).words[0];
  for (const SheetPage& p : l.pages) {
    EXPECT_TRUE(find(p, maker)) << "English letterhead on every page";
    EXPECT_FALSE(find(p, "np"));
  }
  const SheetText* date = find(l.pages[0], "CALCULATION DATE & TIME: ");
  const SheetText* name = find(l.pages[0], "EV-1");
  ASSERT_TRUE(date && name);
  EXPECT_EQ(name->y, date->y + 2 * m.h + m.half());
  EXPECT_FALSE(find(l.pages[0], kSheetResultTitle));
  EXPECT_TRUE(find(l.pages[0], "A") && find(l.pages[0], "1"));
  EXPECT_TRUE(find(l.pages[1], "B"));
  EXPECT_FALSE(find(l.pages[0], "B"));
}
