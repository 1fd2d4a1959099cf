// The condenser model: the balances that must hold at the solution (zone areas against the tube
// surface, refrigerant heat against the tables and against the air), the zones that vanish
// without superheat or subcooling, the mean-difference rule, monotony, weak fans, hard cases.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "engines/Condenser.h"
#include "properties/AirSpecifity.h"
#include "DemoRefrigerants.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

using testdata::Refrigerant;

// A flat coil of 4 rows × 40 tubes, 2 m finned, 3/8" copper tubes in 20 circuits.
Geometry Coil() {
  Geometry g;
  g.Sdx = 0.0217;
  g.Sfx = 0.025;
  g.Nrowsx = 4;
  g.Ntubex = 40;
  g.InCountX = 20;
  g.FinLengthx = 2.0;
  g.FinStepX = 0.0024;
  g.DnarX = 0.009525;
  g.WallTickX = 0.00034;
  g.TicknessLamX = 0.00015;
  g.Configurationx = 0;
  g.LamelTypex = 0;
  g.ThermocondTr = 385;
  g.ThermocondLam = 230;
  g.DensityTr = 8900;
  g.DensityLam = 2710;
  return g;
}

TCondInputs Window() {
  TCondInputs in;
  in.tAirIn = 30;
  in.tSC = 1;
  in.tVapIn = 80;
  in.tCondDew = 45;
  in.humidity = 0.4;
  in.duty = 100e3;
  in.foulingAir = 1e-5;
  in.foulingRef = 1e-5;
  return in;
}

CondProperty Design(const std::string& ref, const TCondInputs& in, double airflow = 4.0,
                    const std::string& finning = "") {
  CondProperty d(Coil(), finning, Refrigerant(ref), in);
  d.Name = "test";
  d.CoilNumber = 1;
  d.AirMethod = kAirFlowGiven;
  d.AirFlowx = airflow;
  d.DiamInColl = d.DiamOutColl = 0.035;
  d.DiamInlet = 0.028;
  d.DiamOutlet = 0.022;
  d.InletNumber = d.OutletNumber = 1;
  return d;
}

void ExpectFinite(const CondProperty& d) {
  for (double v : {d.Capacity, d.massflow, d.LPD, d.IPD, d.OPD, d.TAirOut, d.TRefOut, d.PartSh, d.PartCond,
                   d.PartSC})
    EXPECT_TRUE(std::isfinite(v));
}

}  // namespace

// At the solution the zones fill the tubes, the capacity is the mass flow times the enthalpy
// drop of the tables, and the air takes up what the refrigerant gives.
TEST(Condenser, BalancesAtTheSolution) {
  for (const char* name : {"R134a", "R404A", "R407C", "R410A"}) {
    SCOPED_TRACE(name);
    const TCondInputs in = Window();
    CondProperty d = Design(name, in);
    d.MainSolveM();
    ASSERT_EQ(d.codemistake, 0) << d.messmistake;
    ASSERT_LT(d.Passes, CondProperty::kMaxPasses);
    EXPECT_GT(d.Capacity, 20e3);
    EXPECT_LT(d.Capacity, 300e3);

    ASSERT_EQ(d.aL.size(), 4u);
    EXPECT_NEAR(d.aL.back(), d.InArea, 0.01 * d.InArea);
    EXPECT_NEAR(d.PartSh + d.PartCond + d.PartSC, 1.0, 1e-12);
    EXPECT_GT(d.PartSh, 0);
    EXPECT_GT(d.PartSC, 0);
    EXPECT_GT(d.PartCond, d.PartSh);

    // Inlet vapour at the inlet pressure less the superheat zone's drop, liquid 1 K below the
    // bubble point of the outlet pressure.
    const TRef& ref = Refrigerant(name);
    double x = 1;
    const double hin = ref.Enthalpy(in.tVapIn, ref.VapPressFromT(d.tDew), x);
    const double Pout = ref.VapPressFromT(in.tCondDew) - d.LPD;
    x = 0;
    const double hout = ref.Enthalpy(ref.TbubbleFromP(Pout) - in.tSC, Pout, x);
    EXPECT_NEAR(d.Capacity, d.massflow * (hin - hout), 0.005 * d.Capacity);

    const double air = d.MassAirflow * AirHeatCapacity(in.humidity, (in.tAirIn + d.TAirOut) / 2, in.height) *
                       (d.TAirOut - in.tAirIn);
    EXPECT_NEAR(air, d.Capacity, 0.015 * d.Capacity);

    // The profile runs from the liquid outlet (air inlet) to the vapour inlet.
    EXPECT_DOUBLE_EQ(d.aTAir.front(), in.tAirIn);
    EXPECT_DOUBLE_EQ(d.aTRef.back(), in.tVapIn);
    EXPECT_GT(d.LPD, 0);
    EXPECT_GT(d.IPD, 0);
    EXPECT_GT(d.OPD, 0);
    ExpectFinite(d);
  }
}

// The starting state against CoolProp's saturation values at 41.7 °C: the pressure and the
// heats of the zones; a saturated inlet carries no superheat.
TEST(Condenser, StartingStateAgainstCoolProp) {
  struct Case {
    const char* name;
    double P, hDew, hBubble;  // hBubble 0: not published at the dew pressure (a blend)
  };
  for (const Case& c : {Case{"R134a", 1063740.566, 420157.1515, 258955.2886}, Case{"R407C", 1611166.652, 424854.7596, 0}}) {
    SCOPED_TRACE(c.name);
    TCondInputs in = Window();
    in.tCondDew = in.tVapIn = 41.7;
    in.tSC = 0;
    CondProperty d = Design(c.name, in);
    d.Presolve();
    EXPECT_NEAR(d.PressureIn, c.P, 1e-3 * c.P);
    EXPECT_NEAR(d.hDew, c.hDew, 1e-3 * c.hDew);
    EXPECT_EQ(d.qSH, 0);
    EXPECT_EQ(d.qSC, 0);
    if (c.hBubble > 0) {
      EXPECT_NEAR(d.qCond, c.hDew - c.hBubble, 2e-3 * (c.hDew - c.hBubble));
    }
    EXPECT_NEAR(d.InArea, std::numbers::pi * (0.009525 - 2 * 0.00034) * 2.0 * 160, 1e-12);
  }
}

// Without superheat there is no desuperheating zone, without subcooling no subcooling zone.
TEST(Condenser, MissingZones) {
  for (const char* name : {"R134a", "R407C"}) {
    SCOPED_TRACE(name);
    TCondInputs in = Window();
    in.tVapIn = in.tCondDew;
    CondProperty d = Design(name, in);
    d.MainSolveM();
    ASSERT_EQ(d.codemistake, 0) << d.messmistake;
    // Only the superheat that the pressure drop of the zone itself leaves.
    EXPECT_LT(d.PartSh, 1e-3);
    EXPECT_GE(d.PartSh, 0);
    EXPECT_LT(std::fabs(d.qSH), 100.0);
    EXPECT_GT(d.Capacity, 0);

    in = Window();
    in.tSC = 0;
    CondProperty e = Design(name, in);
    e.MainSolveM();
    ASSERT_EQ(e.codemistake, 0) << e.messmistake;
    EXPECT_EQ(e.PartSC, 0);
    EXPECT_EQ(e.qSC, 0);
    EXPECT_EQ(e.TRefOut, e.Tbubble);
    EXPECT_NEAR(e.aL.back(), e.InArea, 0.01 * e.InArea);
  }
}

// End differences within a factor 1.7 are averaged; beyond it the logarithmic mean applies,
// and ends on both sides of the air never give NaN.
TEST(Condenser, MeanDifferenceRule) {
  CondProperty d;
  d.ipts.tAirIn = 30;
  d.ipts.tVapIn = 80;
  struct Case {
    double Tbubble, tAirBubble, tDew, tAirDew, expected;
  };
  const Case cases[] = {
      {45, 35, 45, 39, 8.0},                // 10 and 6: ratio 1.67
      {45, 35, 45, 40, 5 / std::log(2.0)},  // 10 and 5: ratio 2
      {45, 35, 45, 38, 8.5},                // 10 and 7
      {45, 47, 45, 40, 1.5},                // −2 and 5: arithmetic
  };
  for (const Case& c : cases) {
    d.Tbubble = c.Tbubble;
    d.tAirBubble = c.tAirBubble;
    d.tDew = c.tDew;
    d.tAirDew = c.tAirDew;
    EXPECT_NEAR(d.DTMLCond(), c.expected, 1e-12);
  }
  // The superheat zone over absolute values: 30 and 5.
  d.tDew = 45;
  d.tAirDew = 40;
  d.TAirOut = 50;
  EXPECT_NEAR(d.DTMLSH(), 25 / std::log(6.0), 1e-12);
  // Subcooling zone: 10 and 14 → arithmetic.
  d.Tbubble = 45;
  d.tAirBubble = 35;
  d.TRefOut = 44;
  EXPECT_NEAR(d.DTMLSC(), 12, 1e-12);
}

// More air or a wider gap between condensing and air temperatures gives more capacity.
TEST(Condenser, CapacityRisesWithAirAndTemperatureDifference) {
  double last = 0;
  for (double tair : {40.0, 35.0, 30.0, 25.0, 20.0}) {
    TCondInputs in = Window();
    in.tAirIn = tair;
    CondProperty d = Design("R404A", in);
    d.MainSolveM();
    ASSERT_EQ(d.codemistake, 0) << d.messmistake;
    EXPECT_GT(d.Capacity, last) << tair;
    last = d.Capacity;
  }
  last = 0;
  for (double air : {2.0, 3.0, 4.0, 6.0}) {
    CondProperty d = Design("R404A", Window(), air);
    d.MainSolveM();
    ASSERT_EQ(d.codemistake, 0) << d.messmistake;
    EXPECT_GT(d.Capacity, last) << air;
    last = d.Capacity;
  }
}

// Inner grooving raises the condensing coefficient, so the same coil condenses more.
TEST(Condenser, InnerGroovingRaisesCapacity) {
  CondProperty plain = Design("R410A", Window());
  CondProperty grooved = Design("R410A", Window(), 4.0, "62;0,2;0,15;30;1;");
  ASSERT_TRUE(grooved.Finning.Enable);
  plain.MainSolveM();
  grooved.MainSolveM();
  ASSERT_EQ(grooved.codemistake, 0) << grooved.messmistake;
  EXPECT_GT(grooved.Capacity, plain.Capacity);
}

// Fans that cannot reach their first curve point through the coil are reported; the rating
// still ends with finite numbers.
TEST(Condenser, WeakFansAreReported) {
  CondProperty d = Design("R134a", Window());
  d.Geom.Nrowsx = 12;
  d.Geom.Ntubex = 10;
  d.Geom.InCountX = 10;
  d.Geom.FinStepX = 0.0016;
  PropFan fan;
  fan.FanName = "weak";
  fan.Count = 3;
  fan.VFlow[0] = 9000;
  fan.VFlow[1] = 12000;
  fan.VFlow[2] = 15000;
  fan.Dp[0] = 60;
  fan.Dp[1] = 30;
  fan.Dp[2] = 0;
  d.SetFans(fan, 1);
  std::vector<std::string> messages;
  d.Messages = [&](const std::string& m) { messages.push_back(m); };
  d.MainSolveM();
  EXPECT_FALSE(d.enable);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], std::string(kMsgFansTooWeak) + "test");
  EXPECT_GT(d.AirFlowx, 0);
  EXPECT_LT(d.AirFlowx, 9000.0 / 3600);
  ExpectFinite(d);
}

// Cases far from a catalogue point end within the pass limit without NaN: a pinch of 1 K, a
// trickle of air, a glide blend whose liquid would leave colder than the air, no refrigerant.
TEST(Condenser, HardCasesStayFinite) {
  TCondInputs pinch = Window();
  pinch.tAirIn = 43.5;
  TCondInputs glide = Window();
  glide.tSC = 8;
  glide.tAirIn = 38;
  for (auto [name, in, air] : {std::tuple{"R134a", pinch, 4.0}, std::tuple{"R404A", Window(), 0.05},
                               std::tuple{"R407C", glide, 4.0}}) {
    SCOPED_TRACE(name);
    CondProperty d = Design(name, in, air);
    d.MainSolveM();
    EXPECT_LE(d.Passes, CondProperty::kMaxPasses);
    ExpectFinite(d);
    EXPECT_GE(d.Capacity, 0);
  }
  CondProperty none;
  none.MainSolveM();
  EXPECT_EQ(none.codemistake, kCoilNotSolved);
  EXPECT_EQ(none.Capacity, 0);
}

// The sheet: 36 lines in the order of the form, the humidity in per cent, the type from TypeCN.
TEST(Condenser, ShortReport) {
  CondProperty d = Design("R134a", Window());
  d.TypeCN = "I";
  d.MainSolveM();
  const TTechar ru = d.shortReport(0);
  const TTechar en = d.shortReport(1, '.');
  ASSERT_EQ(ru.len(), 36);
  ASSERT_EQ(en.len(), 36);
  EXPECT_EQ(ru.getString(0).parameter, "Параметр");
  EXPECT_EQ(en.getString(7).parameter, "Humidity, %");
  EXPECT_EQ(en.getString(7).value, "40.0");
  EXPECT_EQ(ru.getString(9).parameter, "Коэфф. загрязнения со стороны воздуха, кв.м/(Вт*К)");
  EXPECT_EQ(ru.getString(9).value, "0,000010");
  EXPECT_EQ(en.getString(16).parameter, "Contamination coeff. from refrigerant side(oil film), sq.m/(W*K)");
  EXPECT_EQ(ru.getString(12).value, "R134a");
  EXPECT_EQ(ru.getString(26).value, "Плоский");
  EXPECT_EQ(en.getString(3).value, FormatFixed(d.Capacity / 1000, 15, 2, '.'));
  EXPECT_EQ(en.getString(35).parameter, "Name");
}
