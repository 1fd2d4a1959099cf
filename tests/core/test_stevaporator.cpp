// The shell-and-tube evaporator model: the cycle helpers against the published saturation data
// of R134a, the bundle geometry against the circular-segment formula, the zone rating's response
// to the design and the duty, the element rating's balances (the redistributed duties add up to
// the duty, the liquid loses exactly that heat), the refused and impossible cases, the sheets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engines/STEvaporator.h"
#include "properties/LiquidCatalogue.h"
#include "DemoRefrigerants.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

using testdata::Refrigerant;

TLiquid Water() {
  static const std::vector<liq> list = [] {
    std::vector<liq> l;
    std::string error;
    LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, l, error);
    return l;
  }();
  for (const liq& x : list)
    if (x.NameEng == "Water") return TLiquid(x);
  ADD_FAILURE() << "no water in the catalogue";
  return TLiquid();
}

// The window's conditions with the flow that carries `dutyW` from 12 to 7 °C (water, cp ≈ 4.2 kJ/(kg·K)).
STEvInputs Conditions(double dutyW = 300e3) {
  STEvInputs in;
  in.Duty = dutyW;
  in.VolFlowLiqIn = dutyW / (4195.0 * 999.6 * 5);
  return in;
}

MainProperty Design(int tubes = 360, int passes = 2, int baffles = 8) {
  MainProperty d;
  d.Name = "test";
  d.Ntubex = tubes;
  d.NRowsx = 20;
  d.NPassesX = passes;
  d.CircuitX = 1;
  d.TubeLength = 2.5;
  d.NBaffles = baffles;
  d.FirstBaffleDistance = d.LastBaffleDistance = 0.3;
  d.BaffleDistance = baffles > 1 ? (d.TubeLength - 0.6) / (baffles - 1) : d.TubeLength / 2;
  d.ShellDiameter = 0.325;
  d.ShellWallThickness = 0.008;
  d.ShellLength = 2.7;
  d.TypeSTEv = passes == 1 ? "I" : "U";
  return d;
}

STEvProperty Rated(const MainProperty& d, const STEvInputs& in, bool element, const std::string& ref = "R134a") {
  STEvProperty e(d, Refrigerant(ref), Water(), in);
  if (element)
    e.MSolve();
  else
    e.MainSolve();
  return e;
}

}  // namespace

// Saturated R134a at 45 and 2 °C (CoolProp): h' = 263.942938 and 202.6924149 kJ/kg, h'' at 2 °C
// 399.7660881 kJ/kg.
TEST(STEvCycle, HelpersAgreeWithPublishedSaturationData) {
  const TRef& r = Refrigerant("R134a");
  const double x = (263.942938 - 202.6924149) / (399.7660881 - 202.6924149);
  EXPECT_NEAR(InletQuality(r, 2, 0, 45), x, 2e-4);
  // The specific effect is the enthalpy rise, positive.
  EXPECT_NEAR(EvapEnthalpyDiff(r, 0, 0, 45, 2), (399.7660881 - 263.942938) * 1000, 100);
  EXPECT_NEAR(RefMassFlowEvap(r, 100e3, 0, 0, 45, 2), 100 / (399.7660881 - 263.942938), 1e-3);
  // A pure fluid has no glide.
  EXPECT_NEAR(InletTemperature(r, 2, 1, 45), 2, 1e-6);
  EXPECT_NEAR(MeanEvapTemperature(r, 2, 1, 45), 2, 1e-6);
  EXPECT_NEAR(SuperheatEnthalpy(r, 2, 0), 0, 1e-9);
  EXPECT_GT(SuperheatEnthalpy(r, 2, 5), 3000);  // cp'' ≈ 0.9 kJ/(kg·K)
  // Subcooling lowers the inlet quality and raises the effect.
  EXPECT_LT(InletQuality(r, 2, 5, 45), x);
  EXPECT_GT(EvapEnthalpyDiff(r, 5, 5, 45, 2), EvapEnthalpyDiff(r, 5, 0, 45, 2));
  // A blend glides: the inlet is colder than the dew point.
  const TRef& b = Refrigerant("R407C");
  EXPECT_LT(InletTemperature(b, 2, 1, 45), 2 - 1);
}

TEST(STEvGeometry, BaffleWindowIsTheCircularSegment) {
  STEvProperty e(Design());
  for (double cut : {0.1, 0.25, 0.3, 0.5}) {
    e.Main.BaffleCut = cut;
    const double theta = 2 * std::acos(1 - 2 * cut);
    EXPECT_NEAR(e.AreaBuffleCutRel(), (theta - std::sin(theta)) / (2 * std::numbers::pi), 1e-12) << cut;
  }
}

TEST(STEvGeometry, MaxTubeNumberIsAMultipleOfCircuitsTimesPasses) {
  for (int c : {1, 2, 3})
    for (int p : {1, 2, 4, 6}) {
      const int n = getMaxTubeNumber(0.406, 0.009525, 0.013, 0.011258, c, p);
      EXPECT_GT(n, 0);
      EXPECT_EQ(n % (c * p), 0) << c << " " << p;
    }
  // One pass, one circuit: the shell section over the area per tube.
  const double A = std::numbers::pi * 0.406 * 0.406 / 4, e = 0.013 * 0.011258;
  EXPECT_EQ(getMaxTubeNumber(0.406, 0, 0.013, 0.011258, 1, 1), int(std::nearbyint(A / e)));
  EXPECT_EQ(getMaxTubeNumber(0.406, 0, 0, 0.011258, 1, 1), 0);
}

TEST(STEvGeometry, SizesAndMass) {
  MainProperty d = Design();
  STEvProperty e(d);
  const double D = d.DnarX, din = D - 2 * d.WallTickX;
  EXPECT_NEAR(e.ExtArea(), std::numbers::pi * D * 360 * 2.5, 1e-12);
  EXPECT_NEAR(e.InTubesVolume(), std::numbers::pi * din * din / 4 * 2.5 * 360, 1e-12);
  // The window leaves ShellDensity at zero: the shell still weighs its material.
  d.ShellDensity = 0;
  const double withMaterial = STEvProperty(d).massCalculated();
  d.ShellDensity = d.DensityShell;
  EXPECT_DOUBLE_EQ(STEvProperty(d).massCalculated(), withMaterial);
  d.DensityShell = 0;
  d.ShellDensity = 0;
  EXPECT_LT(STEvProperty(d).massCalculated(), withMaterial);
}

TEST(STEvZone, LargerDesignAndSmallerDutyGiveLargerMargin) {
  const STEvInputs in = Conditions();
  const STEvProperty small = Rated(Design(300), in, false);
  const STEvProperty large = Rated(Design(420), in, false);
  ASSERT_EQ(small.codemistake, 0) << small.messmistake;
  ASSERT_EQ(large.codemistake, 0) << large.messmistake;
  EXPECT_GT(large.Margin, small.Margin);
  double previous = 1e9;
  for (double duty : {200e3, 300e3, 400e3}) {
    STEvInputs c = in;
    c.Duty = duty;  // same liquid flow: the liquid leaves colder
    c.tLiqOut = 12 - duty / (4195.0 * 999.6 * in.VolFlowLiqIn);
    const STEvProperty e = Rated(Design(), c, false);
    ASSERT_TRUE(std::isfinite(e.Margin));
    EXPECT_LT(e.Margin, previous) << duty;
    previous = e.Margin;
  }
}

TEST(STEvZone, ResultsAreConsistentAndRepeatable) {
  const STEvInputs in = Conditions();
  STEvProperty e(Design(), Refrigerant("R134a"), Water(), in);
  e.MainSolve();
  ASSERT_EQ(e.codemistake, 0) << e.messmistake;
  const double margin = e.Margin, refPD = e.RefPD;
  EXPECT_NEAR(e.MassflowRef, RefMassFlowEvap(Refrigerant("R134a"), in.Duty, in.tsh, in.tsc, in.tCond, in.TEvapDew),
              1e-12);
  EXPECT_GT(e.RefPD, 0);
  EXPECT_GT(e.LPD, 0);
  EXPECT_GT(e.HPD, 0);
  EXPECT_GT(e.wRefOut, e.wRefIn);  // the vapour at the outlet is the lightest
  EXPECT_GT(e.AlfaR, 0);
  EXPECT_GT(e.AlfaL, 0);
  // The pressure drop raises the inlet: the mean evaporating temperature is above the outlet dew.
  EXPECT_GT(e.tm, in.TEvapDew);
  EXPECT_NEAR(e.DTDP, 2 * (e.tm - in.TEvapDew), 1e-5);
  EXPECT_GE(e.NumIteration, 1);
  EXPECT_LE(e.NumIteration, STEvProperty::kZonePasses);
  EXPECT_NEAR(e.partSh + e.partEvap, 1, 1e-12);
  EXPECT_GT(e.partSh, 0);
  // A second rating of the same object finds the same result (not one pass from the old margin).
  e.MainSolve();
  EXPECT_DOUBLE_EQ(e.Margin, margin);
  EXPECT_DOUBLE_EQ(e.RefPD, refPD);
  EXPECT_DOUBLE_EQ(e.SinRelative, 1);  // no grooving
}

TEST(STEvZone, WithoutSuperheatThereIsNoSuperheatZone) {
  STEvInputs in = Conditions();
  in.tsh = 0;
  const STEvProperty e = Rated(Design(), in, false);
  ASSERT_EQ(e.codemistake, 0) << e.messmistake;
  EXPECT_EQ(e.Qgaz, 0);
  EXPECT_EQ(e.partSh, 0);
}

TEST(STEvZone, GroovingEnlargesTheInsideSurface) {
  MainProperty d = Design();
  d.FinEnable = true;
  STEvProperty g(d);
  g.Din = d.DnarX - 2 * d.WallTickX;
  g.installFinning();
  EXPECT_GT(g.SinRelative, 1);
  EXPECT_NEAR(double(g.roughRel), double(d.FinHeight) / g.Din, 1e-15);
  const STEvInputs in = Conditions();
  EXPECT_GT(Rated(d, in, false).Margin, Rated(Design(), in, false).Margin);
}

TEST(STEvZone, ImpossibleConditionsGiveACodeNotNaN) {
  STEvInputs in = Conditions();
  in.tLiqOut = 1;  // below the evaporating temperature
  const STEvProperty e = Rated(Design(), in, false);
  EXPECT_EQ(e.codemistake, 2);
  EXPECT_FALSE(e.messmistake.empty());
  EXPECT_FALSE(e.enable);
  for (double v : {e.Margin, e.RefPD, e.LPD, e.HPD, e.wRefIn, e.tm, e.AlfaR, e.AlfaL}) EXPECT_TRUE(std::isfinite(v));
}

// Every element's heat after the last redistribution adds up to the duty, and the liquid loses
// exactly that heat on its way through the grid.
TEST(STEvElement, DutiesAddUpAndTheLiquidBalanceCloses) {
  const STEvInputs in = Conditions();
  for (int passes : {1, 2, 4}) {
    SCOPED_TRACE(passes);
    const STEvProperty e = Rated(Design(360, passes, 8), in, true);
    ASSERT_NE(e.codemistake, 1) << e.messmistake;
    ASSERT_NE(e.codemistake, 2) << e.messmistake;
    ASSERT_EQ(e.M.size(), std::size_t(passes));
    ASSERT_EQ(e.M[0].size(), 9u);
    double q = 0, liquidHeat = 0;
    TLiquid w = Water();
    for (const auto& row : e.M)
      for (const TElement& x : row) {
        q += x.q;
        EXPECT_NEAR(x.tliqm, (x.tLiqIn + x.tliqout) / 2, 1e-12);
        EXPECT_GT(x.q, 0);
      }
    EXPECT_NEAR(q, in.Duty, 1e-6 * in.Duty);
    // The liquid side: the total temperature drop times the heat capacity of the flow.
    double tIn = 0, tOut = 0;
    if (passes == 1) {
      tOut = e.M[0][0].tliqout;
      tIn = e.M[0].back().tLiqIn;
      EXPECT_DOUBLE_EQ(tOut, in.tLiqOut);  // marched from the known outlet
    } else if (passes == 2) {
      tIn = e.M[1][0].tLiqIn;  // compartment 0 crosses pass 1 first
      const std::size_t j = e.M[0].size() - 1;
      tOut = (j % 2 == 0 ? e.M[0][j] : e.M[1][j]).tliqout;
      EXPECT_DOUBLE_EQ(tIn, in.tLiqIn);
    } else {
      tIn = e.M[2][0].tLiqIn;
      const std::size_t j = e.M[0].size() - 1;
      tOut = (e.M[3][j].tliqout + e.M[2][j].tliqout) / 2;
      EXPECT_DOUBLE_EQ(tIn, in.tLiqIn);
    }
    for (const auto& row : e.M)
      for (const TElement& x : row) liquidHeat += x.dTLiq * w.HeatCapacity(x.tLiqIn, 0) * e.MassflowLiq;
    const double cp = w.HeatCapacity((tIn + tOut) / 2, 0);
    EXPECT_NEAR((tIn - tOut) * cp * e.MassflowLiq, in.Duty, 0.01 * in.Duty);
    // (The 4-pass split compartments carry half the flow through each element.)
    if (passes != 4) {
      EXPECT_NEAR(liquidHeat, q, 0.01 * in.Duty);
    }
    // The flow was chosen to cool the liquid from 12 to 7 °C.
    EXPECT_NEAR(tIn - tOut, 5, 0.05);
    // The refrigerant path: enthalpy runs from Hin to Hout, the pressure falls to the dew pressure.
    EXPECT_GT(e.RefPD, 0);
    EXPECT_GE(e.NumIteration, 1);
    EXPECT_LE(e.NumIteration, STEvProperty::kElementRounds + 1);
    EXPECT_TRUE(std::isfinite(e.Margin));
  }
}

TEST(STEvElement, LargerDesignAndSmallerDutyGiveLargerMargin) {
  const STEvInputs in = Conditions();
  const STEvProperty element = Rated(Design(360, 4, 8), in, true);
  ASSERT_EQ(element.codemistake, 0) << element.messmistake;
  EXPECT_GT(Rated(Design(420, 4, 8), in, true).Margin, element.Margin);
  STEvInputs more = in;
  more.Duty = 1.05 * in.Duty;
  more.tLiqOut = 12 - 1.05 * 5;
  const STEvProperty loaded = Rated(Design(360, 4, 8), more, true);
  ASSERT_EQ(loaded.codemistake, 0) << loaded.messmistake;
  EXPECT_LT(loaded.Margin, element.Margin);
  // Far beyond the design: the refrigerant, warmed by its pressure drop, meets a liquid that is
  // no warmer near its outlet; the rating says so instead of showing an infinite shortfall.
  more.Duty = 1.2 * in.Duty;
  more.tLiqOut = 12 - 1.2 * 5;
  const STEvProperty over = Rated(Design(360, 4, 8), more, true);
  EXPECT_EQ(over.codemistake, 2);
  EXPECT_NE(over.messmistake.find("Теплообмен невозможен"), std::string::npos);
  EXPECT_EQ(over.Margin, 0);
  EXPECT_GT(over.RefPD, 0);  // kept: it tells why
  // The grid margin: the surface the elements need against the surface they have.
  double need = 0;
  for (const auto& row : element.M)
    for (const TElement& x : row) need += x.Fout;
  EXPECT_NEAR(element.Margin, (element.ExtArea() - need) / element.ExtArea() * 100, 1e-9);
}

TEST(STEvElement, PassCountsWithoutALiquidPathAreRefused) {
  const STEvInputs in = Conditions();
  for (int passes : {3, 6}) {
    const STEvProperty e = Rated(Design(360, passes, 8), in, true);
    EXPECT_EQ(e.codemistake, 1);
    EXPECT_NE(e.messmistake.find("1, 2 и 4"), std::string::npos) << e.messmistake;
    EXPECT_TRUE(e.M.empty());
    EXPECT_EQ(e.Margin, 0);
    EXPECT_TRUE(std::isfinite(e.MassflowRef));
  }
  // The zone rating has no such limit.
  EXPECT_EQ(Rated(Design(360, 3, 8), in, false).codemistake, 0);
}

TEST(STEvElement, ElementMeanDifference) {
  STEvProperty e(Design(12, 1, 0), Refrigerant("R134a"), Water(), Conditions());
  e.Previous();
  ASSERT_TRUE(e.initM());
  TElement& x = e.M[0][0];
  // Ends 5 and 4 K apart (ratio 1.25): the arithmetic difference of the means.
  x.tLiqIn = 12;
  x.tliqout = 10;
  x.tliqm = 11;
  x.tRefin = 5;
  x.tRefout = 8;
  x.tRefm = 6.5;
  e.MfloodDTML();
  EXPECT_DOUBLE_EQ(x.DTML, 4.5);
  // Ends 6 and 1 K apart: the logarithmic mean.
  x.tRefin = 4;
  x.tRefout = 11;
  e.MfloodDTML();
  EXPECT_NEAR(x.DTML, 5 / std::log(6.0), 1e-12);
}

TEST(STEvReport, SheetsInBothLanguages) {
  MainProperty d = Design();
  d.DensityTr = 8899;
  STEvProperty e = Rated(d, Conditions(), false);
  const TTechar ru = e.shortReport(0);
  ASSERT_GT(ru.len(), 40);
  EXPECT_EQ(ru.getString(1).parameter, "Требуемая холодопроизводительность, кВт");
  EXPECT_EQ(ru.getString(1).value, "300,00");
  EXPECT_EQ(ru.getString(2).parameter, "Запас, %");
  EXPECT_EQ(ru.getString(4).parameter, "Исходные данные ПО ХЛАДАГЕНТУ");
  bool material = false, motion = false;
  for (const TecharString& l : ru.getList()) {
    if (l.parameter == "Материал труб") material = l.value == "Медь/никель 10%";
    if (l.parameter == "Движение хладагента") motion = l.value == "Возвратное (U-образное)";
  }
  EXPECT_TRUE(material);
  EXPECT_TRUE(motion);
  const TTechar en = e.shortReport(1, '.');
  EXPECT_EQ(en.getString(1).value, "300.00");
  EXPECT_EQ(en.len(), ru.len());
  const TTechar full = e.fullReport(0);
  ASSERT_GT(full.len(), ru.len());
  EXPECT_TRUE(TTechar::IsPageBreak(full.getString(ru.len())));
  EXPECT_EQ(full.getString(ru.len() + 1).parameter, "ДАННЫЕ ПО ТЕПЛООБМЕННОЙ РЕШЕТКЕ");
  // An unknown tube material has no line.
  e.Main.DensityTr = 7000;
  const TTechar other = e.shortReport(0);
  for (const TecharString& l : other.getList()) EXPECT_NE(l.parameter, "Материал труб");
}
