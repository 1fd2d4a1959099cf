// The liquid-cooler model: physics that holds whatever the correlations are (the condensate and
// the heat of both streams, a dry fin, saturated leaving air, frost in the air path), the fans
// too weak for the coil, the three liquid routines against each other, the round guards, and
// the liquid balance against the published properties of water.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "properties/AirSpecifity.h"
#include "properties/LiquidCatalogue.h"

#include "DemoLiquids.h"

using namespace coolsel;

namespace {

using testdata::Liquids;

const liq& LiquidNamed(const std::string& english) {
  for (const liq& x : Liquids())
    if (x.NameEng == english) return x;
  return Liquids().at(0);
}

// The configuration tab's design: the window's block and headers, 6 200 m³/h given.
LiqcoolerProperty Design() {
  LiqcoolerProperty d;
  d.Name = "test";
  d.Geom = LCInputs::DefaultGeometry();
  d.CoilNumber = 1;
  d.DiamColl = 0.025;
  d.DiamInOutlet = 0.025;
  d.InletNumber = 1;
  d.AirMethod = kAirFlowGiven;
  d.AirFlowx = 6200.0 / 3600;
  return d;
}

struct Conditions : LCInputs {
  explicit Conditions(double tair, double rh, double tlin, const std::string& liquid = "Water",
                      double conc = 0) {
    Liquid = TLiquid(LiquidNamed(liquid));
    TAir = tair;
    Humidity = rh;
    TLiqIn = tlin;
    Concentration = conc;
  }
};

struct Humid {
  double Q = 0, humout = 0, tlout = 0, taout = 0, water = 0;
  int code = -1;
  std::string mess;
};

// The window's order: AirFlow, then the humid-air rating with the conditions' flow.
Humid RateHumid(LiqcoolerProperty& d, Conditions& in) {
  d.Bind(in);
  d.AirFlow(in.TAir, in.Humidity);
  Humid r;
  r.Q = d.CapCoilTinVFM(in.Height, in.Humidity, r.humout, 5, in.TLiqIn, in.TAir, in.LiqVolFlow,
                        r.tlout, r.taout, r.water, r.code, r.mess);
  return r;
}

}  // namespace

TEST(Liqcooler, WetCoilCondensesAndBothStreamsCarryTheHeat) {
  ASSERT_FALSE(Liquids().empty());
  Conditions in(25, 0.7, 5);
  LiqcoolerProperty d = Design();
  const Humid r = RateHumid(d, in);
  ASSERT_EQ(r.code, 0) << r.mess;
  EXPECT_EQ(d.Capacity, r.Q);
  EXPECT_GT(d.CapacitySensible, 0);
  EXPECT_GT(d.Capacity, d.CapacitySensible);
  EXPECT_GT(r.water, 0);
  EXPECT_EQ(d.lostwatermassCoil, r.water);
  EXPECT_EQ(d.Humidityinlet, 0.7);
  EXPECT_EQ(d.Humidityoutlet, r.humout);
  EXPECT_GT(r.humout, 0.7);
  EXPECT_LE(r.humout, 1.0);
  EXPECT_LT(r.taout, in.TAir);
  EXPECT_GT(r.tlout, in.TLiqIn);

  // The condensate is the air's moisture drop: leaving moisture from the leaving state.
  const double din = MoistureContent(0.7, 25, 0);
  const double dout = MoistureContent(r.humout, r.taout, 0);
  EXPECT_NEAR(r.water, d.MassAirflow * (din - dout), 1e-9 * r.water);
  // The latent part is that water condensed: about 2.5 MJ per kg.
  EXPECT_NEAR((d.Capacity - d.CapacitySensible) / r.water, 2.5e6, 0.1e6);
  // The air gives what the unit takes: the enthalpy drop of its mass flow.
  const double airHeat = d.MassAirflow * (AirEnthalpyX(din, 25, 0) - AirEnthalpyX(dout, r.taout, 0));
  EXPECT_NEAR(d.Capacity, airHeat, 0.01 * d.Capacity);
  // And the liquid takes it up (CoolProp water near 7 °C: 999.9 kg/m³, 4 200 J/(kg·K)); the
  // bisection stops within 0.06 K of the inlet on a rise of about 3 K.
  const double liquidHeat = in.LiqVolFlow * 999.9 * 4200 * (r.tlout - in.TLiqIn);
  EXPECT_NEAR(d.Capacity, liquidHeat, 0.03 * d.Capacity);
}

TEST(Liqcooler, FinAboveTheDewPointGivesNoCondensate) {
  // Air at 20 °C and 10 % has its dew point near −12 °C; the fins stay near 7 °C.
  Conditions in(20, 0.1, 7);
  LiqcoolerProperty d = Design();
  const Humid r = RateHumid(d, in);
  ASSERT_EQ(r.code, 0) << r.mess;
  EXPECT_GT(d.Capacity, 0);
  EXPECT_EQ(d.lostwatermassCoil, 0);
  EXPECT_NEAR(d.CapacitySensible, d.Capacity, 1e-9 * d.Capacity);
  // The moisture is kept: the leaving humidity is that of the entering moisture content.
  EXPECT_NEAR(r.humout, RelHumidity(0, r.taout, MoistureContent(0.1, 20, 0)), 1e-12);
}

TEST(Liqcooler, LeavingAirPastSaturationIsPutBackOnTheSaturationLine) {
  // Saturated air cooled on a wet fin: the straight line to the fin's saturated state runs above
  // the saturation curve, so the leaving state is moved back at the same enthalpy.
  Conditions in(10, 1.0, 2);
  LiqcoolerProperty d = Design();
  d.Bind(in);
  d.AirFlow(in.TAir, in.Humidity);
  const double L = d.Geom.Ntubex * d.Geom.FinLengthx / 5;
  const double d1 = MoistureContentSat(0, 10);
  double d2 = 0, tlin = 0, taout = 0;
  int code = -1;
  std::string mess;
  const double Q = d.CapElementTinVFM(L, 0, d1, d2, tlin, 10, in.LiqVolFlow, 2, taout, 1, code, mess);
  ASSERT_EQ(code, 0) << mess;
  ASSERT_GT(Q, 0);
  EXPECT_LT(d2, d1);
  EXPECT_LT(taout, 10);
  EXPECT_NEAR(RelHumidity(0, taout, d2), 1.0, 1e-9);
  const double mel = L * d.MassAirflow / (d.Geom.Ntubex * d.Geom.FinLengthx);
  const double drop = AirEnthalpyX(d1, 10, 0) - AirEnthalpyX(d2, taout, 0);
  EXPECT_NEAR(drop, Q / mel, 0.002 * Q / mel);
  // The liquid, against the air, entered colder than it left.
  EXPECT_LT(tlin, 2);
}

TEST(Liqcooler, FrostRaisesTheAirPressureDropAndSlowsTheFans) {
  LiqcoolerProperty d = Design();
  const double clean = d.AirPressureDrop(d.AirFlowx, 0, 0.9, 0, 0);
  const double iced = d.AirPressureDrop(d.AirFlowx, 0, 0.9, 0, 0.0005);
  EXPECT_GT(clean, 0);
  EXPECT_GT(iced, 1.2 * clean);
  EXPECT_EQ(d.APD, iced);

  // Two 500 mm fans on the same block: the frost moves the operating point to less air.
  PropFan fan;
  fan.FanName = "test";
  const double flows[] = {1720, 2590, 3450, 4310, 5060, 5750}, dps[] = {113, 102, 84, 59, 32, 0};
  for (int i = 0; i < 6; ++i) fan.VFlow[std::size_t(i)] = flows[i], fan.Dp[std::size_t(i)] = dps[i];
  fan.Count = 6;
  double airflow[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    Conditions in(0, 0.9, -8, "Propylene glycol", 30);
    in.Dfrost = k == 0 ? 0 : 0.0005;
    LiqcoolerProperty f = Design();
    f.SetFans(fan, 2);
    f.Bind(in);
    airflow[k] = f.AirFlow(in.TAir, in.Humidity);
    EXPECT_TRUE(f.enable);
    // The operating point: the fans' pressure is the coil's drop with its frost.
    EXPECT_NEAR(f.funpoint(airflow[k]), 0, 1.0);
  }
  EXPECT_LT(airflow[1], airflow[0]);
}

TEST(Liqcooler, FansTooWeakAreMarkedWithoutAMessageBox) {
  Conditions in(20, 0.5, 7);
  LiqcoolerProperty d = Design();
  PropFan weak;
  weak.FanName = "weak";
  weak.VFlow[0] = 1500, weak.Dp[0] = 2;
  weak.VFlow[1] = 3000, weak.Dp[1] = 0;
  weak.Count = 2;
  d.SetFans(weak, 1);
  int shown = 0;
  d.Messages = [&shown](const std::string&) { ++shown; };
  d.messmistake = "прежнее; ";
  d.Bind(in);
  const double V = d.AirFlow(in.TAir, in.Humidity);
  EXPECT_FALSE(d.enable);
  EXPECT_EQ(d.codemistake, 1);
  EXPECT_EQ(d.messmistake, std::string("прежнее; ") + "Высокое сопротивление");
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(d.AirFlowx, V);
  EXPECT_LT(V, 1500.0 / 3600);
  EXPECT_NEAR(d.MassAirflow, AirDensity(0.5, 20, 0) * V, 1e-12);

  // Any other method changes nothing.
  LiqcoolerProperty other = Design();
  other.AirMethod = 2;
  other.Bind(in);
  EXPECT_EQ(other.AirFlow(in.TAir, in.Humidity), 0);
  EXPECT_EQ(other.AirFlowx, 6200.0 / 3600);
  EXPECT_EQ(other.MassAirflow, 0);
}

TEST(Liqcooler, DryRoutinesAgreeWithEachOther) {
  // Dry air: the flow found for an outlet temperature and the inlet found for a flow give back
  // what the rating with known inlet and flow started from.
  Conditions in(20, 0.1, 7);
  LiqcoolerProperty d = Design();
  d.Bind(in);
  d.AirFlow(in.TAir, in.Humidity);
  const double VF = 5.0 / 3600;
  double tlout = 0, taout = 0, tlin = 0, ta2 = 0, VF2 = 0, ta3 = 0;
  int c1 = -1, c2 = -1, c3 = -1;
  std::string m1, m2, m3;
  const double Q1 = d.CapCoilTinVF(5, 7, 20, VF, tlout, taout, c1, m1);
  const double Q2 = d.CapCoilToutVF(5, tlout, VF, 20, tlin, ta2, c2, m2);
  const double Q3 = d.CapCoilTinTout(5, 7, tlout, 20, VF2, ta3, c3, m3);
  ASSERT_EQ(c1, 0) << m1;
  ASSERT_EQ(c2, 0) << m2;
  ASSERT_EQ(c3, 0) << m3;
  EXPECT_GT(tlout, 7);
  EXPECT_LT(taout, 20);
  EXPECT_NEAR(tlin, 7, 0.1);
  EXPECT_NEAR(VF2, VF, 0.03 * VF);
  EXPECT_NEAR(Q2, Q1, 0.02 * Q1);
  EXPECT_NEAR(Q3, Q1, 0.02 * Q1);
  EXPECT_EQ(d.Capacity, Q3);
  // The substitution settles the flow on the capacity it rated.
  const double tm = (7 + tlout) / 2;
  EXPECT_NEAR(Q3, VF2 * in.Liquid.Density(tm, 0) * in.Liquid.HeatCapacity(tm, 0) * (tlout - 7), 0.015 * Q3);
}

TEST(Liqcooler, WallNearZeroSettlesBetweenTheWetAndFrostCoefficients) {
  // A glycol coil in a 5 °C room at 90 %: element walls near 0 °C switch the air side between
  // its condensing and frosting forms; the dry routines must still settle.
  Conditions in(5, 0.9, -8, "Propylene glycol", 30);
  LiqcoolerProperty d = Design();
  d.Bind(in);
  d.AirFlow(in.TAir, in.Humidity);
  double tlin = 0, taout = 0, VF = 0, ta2 = 0;
  int c1 = -1, c2 = -1;
  std::string m1, m2;
  const double Q1 = d.CapCoilToutVF(5, -3.5, 5.0 / 3600, 5, tlin, taout, c1, m1);
  const double Q2 = d.CapCoilTinTout(5, -8, -5.5, 5, VF, ta2, c2, m2);
  EXPECT_EQ(c1, 0) << m1;
  EXPECT_EQ(c2, 0) << m2;
  EXPECT_GT(Q1, 0);
  EXPECT_GT(Q2, 0);
  EXPECT_LT(tlin, -3.5);
  EXPECT_GT(VF, 0);
}

TEST(Liqcooler, ImpossibleRatingsReportCodeThree) {
  struct Case {
    const char* what;
    double tair, tlin, tlout, VF;
    int routine;  // 0 known inlet and flow, 1 known temperatures, 2 known outlet and flow
    const char* text;
  } cases[] = {
      {"air not above the liquid", 7, 7, 0, 5.0 / 3600, 0, "температура воздуха должна быть больше"},
      {"no flow", 20, 7, 0, 0, 0, "расход жидкости"},
      {"outlet not above inlet", 20, 7, 7, 0, 1, "температура на выходе должна быть больше"},
      {"air below the liquid", 5, 7, 9, 0, 1, "температура воздуха должна быть больше"},
      {"no flow, known outlet", 20, 0, 12, 0, 2, "расход жидкости"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Conditions in(c.tair, 0.5, c.tlin);
    LiqcoolerProperty d = Design();
    d.Bind(in);
    d.AirFlow(in.TAir, in.Humidity);
    d.Capacity = 123;
    int code = -1;
    std::string mess;
    double a = 0, b = 0, w = 0, h = 0;
    if (c.routine == 0)
      d.CapCoilTinVFM(0, 0.5, h, 5, c.tlin, c.tair, c.VF, a, b, w, code, mess);
    else if (c.routine == 1)
      d.CapCoilTinTout(5, c.tlin, c.tlout, c.tair, a, b, code, mess);
    else
      d.CapCoilToutVF(5, c.tlout, c.VF, c.tair, a, b, code, mess);
    EXPECT_EQ(code, kCoilNotSolved);
    EXPECT_NE(mess.find(c.text), std::string::npos) << mess;
    EXPECT_EQ(d.Capacity, 0);
  }
}

TEST(Liqcooler, LiquidBalanceMatchesWaterProperties) {
  // 25 kW into 5 m³/h of water entering at 7 °C. CoolProp water: ρ(7 °C) = 999.90 kg/m³ and a
  // mean heat capacity of 4 196.5 J/(kg·K) between 7 and 11.3 °C give a rise of 4.289 K.
  TLiquid water(LiquidNamed("Water"));
  const double V = 5.0 / 3600, Q = 25000;
  bool converged = false;
  const double tk = LiqToutHeating(water, 0, V, Q, 7, &converged);
  EXPECT_TRUE(converged);
  EXPECT_NEAR(tk, 7 + 4.289, 0.01);
  EXPECT_NEAR(LiqTinHeating(water, 0, V, Q, tk, &converged), 7, 0.02);
  EXPECT_TRUE(converged);
  EXPECT_NEAR(LiqDutyByFlow(water, 0, V, tk, 7), Q, 0.002 * Q);
  // The flow does not care which temperature is named first.
  EXPECT_DOUBLE_EQ(LiqFlowByDuty(water, 0, Q, tk, 7), LiqFlowByDuty(water, 0, Q, 7, tk));
  EXPECT_NEAR(LiqFlowByDuty(water, 0, Q, tk, 7), V, 0.002 * V);
  EXPECT_EQ(LiqFlowByDuty(water, 0, Q, 7, 7), 0);
  // Cooling runs the other way (used for evaporators); no flow gives 0.
  EXPECT_NEAR(LiqToutCooling(water, 0, V, Q, 12), 12 - 4.3, 0.03);
  EXPECT_NEAR(LiqTinCooling(water, 0, V, Q, 7.7), 12, 0.03);
  EXPECT_EQ(LiqToutHeating(water, 0, 0, Q, 7), 0);
  EXPECT_EQ(LiqTinHeating(water, 0, -1, Q, 7), 0);
}
