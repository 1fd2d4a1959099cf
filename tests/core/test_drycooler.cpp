// The dry-cooler model: physics that holds whatever the correlations are (scaling with the number
// of coils, monotony, the heat balances of both streams, the fans' operating point), the failure
// codes, and ratings on separate threads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engines/Drycooler.h"
#include "engines/FanCatalogue.h"
#include "modules/DCInputs.h"
#include "properties/AirSpecifity.h"
#include "properties/LiquidCatalogue.h"

#include "DemoLiquids.h"

using namespace coolsel;

namespace {

using testdata::Liquids;

PropFan DemoFan(const std::string& name) {
  FanArray fans;
  std::string error;
  ReadFanFile(std::string(COOLSEL_DATA_ROOT) + "/" + kFanFileName, fans, error);
  const int i = FindFan(fans, name);
  return i < 0 ? PropFan{} : fans[std::size_t(i)];
}

// The window's default block and headers with a given air flow per coil.
DrycoolerProperty Design(int coils, double airflowPerCoil) {
  DrycoolerProperty d;
  d.Name = "test";
  d.Geom = DCInputs::DefaultGeometry();
  d.CoilNumber = coils;
  d.DiamColl = 0.08;
  d.DiamInOutlet = 0.08;
  d.InletNumber = 1;
  d.AirMethod = kAirFlowGiven;
  d.AirFlowx = airflowPerCoil * coils;
  return d;
}

// Water at the window's defaults unless changed.
struct Conditions : DCInputs {
  Conditions() {
    Liquid = TLiquid(Liquids().at(0));
    Humidity = 0.4;
  }
};

enum class Routine { TinVFM,
                     TinTout,
                     ToutVF };

struct Rating {
  double Q = 0, tlin = 0, tlout = 0, taout = 0, VF = 0;
  int code = -1;
  std::string mess;
};

// One rating in the window's order; VF and the temperatures are the unit's.
Rating Rate(DrycoolerProperty& d, Routine r, double tlin, double tlout, double VF, Conditions& in) {
  d.Bind(in);
  d.AirFlow(in.TAir, in.Humidity);
  Rating x;
  x.tlin = tlin;
  x.tlout = tlout;
  x.VF = VF;
  switch (r) {
    case Routine::TinVFM:
      x.Q = d.CapCoilTinVFM(5, tlin, in.TAir, VF, x.tlout, x.taout, x.code, x.mess);
      break;
    case Routine::TinTout:
      x.Q = d.CapCoilTinTout(5, tlin, tlout, in.TAir, x.VF, x.taout, x.code, x.mess);
      break;
    case Routine::ToutVF:
      x.Q = d.CapCoilToutVF(5, tlout, VF, in.TAir, x.tlin, x.taout, x.code, x.mess);
      break;
  }
  return x;
}

constexpr Routine kRoutines[] = {Routine::TinVFM, Routine::TinTout, Routine::ToutVF};
const char* Label(Routine r) {
  return r == Routine::TinVFM ? "TinVFM" : r == Routine::TinTout ? "TinTout"
                                                                 : "ToutVF";
}

}  // namespace

TEST(Drycooler, TwoCoilsAtTwiceTheFlowsGiveTwiceEverything) {
  ASSERT_FALSE(Liquids().empty());
  for (Routine r : kRoutines) {
    SCOPED_TRACE(Label(r));
    Conditions in;
    DrycoolerProperty one = Design(1, 9), two = Design(2, 9);
    const Rating a = Rate(one, r, 45, 40, 20.0 / 3600, in);
    const Rating b = Rate(two, r, 45, 40, 40.0 / 3600, in);
    ASSERT_EQ(a.code, 0) << a.mess;
    ASSERT_EQ(b.code, 0) << b.mess;
    EXPECT_NEAR(b.Q, 2 * a.Q, 1e-9 * a.Q);
    EXPECT_NEAR(b.VF, 2 * a.VF, 1e-12);
    EXPECT_DOUBLE_EQ(b.tlin, a.tlin);
    EXPECT_DOUBLE_EQ(b.tlout, a.tlout);
    EXPECT_DOUBLE_EQ(b.taout, a.taout);
    EXPECT_DOUBLE_EQ(two.LiqPressuredrop(b.VF, 42), one.LiqPressuredrop(a.VF, 42));
    EXPECT_DOUBLE_EQ(two.massFanandCoil(), 2 * one.massFanandCoil());
    EXPECT_DOUBLE_EQ(two.InletVolume(), 2 * one.InletVolume());
    EXPECT_DOUBLE_EQ(two.ExtArea(), 2 * one.ExtArea());
  }
  // With fans the unit's air flow doubles too (to the tolerance of the operating point), and
  // the fans' mass counts twice.
  Conditions in;
  DrycoolerProperty one = Design(1, 0), two = Design(2, 0);
  one.SetFans(DemoFan("ОВ-800-6-380"), 3);
  two.SetFans(DemoFan("ОВ-800-6-380"), 6);
  const Rating a = Rate(one, Routine::TinVFM, 45, 0, 20.0 / 3600, in);
  const Rating b = Rate(two, Routine::TinVFM, 45, 0, 40.0 / 3600, in);
  EXPECT_NEAR(two.AirFlowx, 2 * one.AirFlowx, 0.02);
  EXPECT_NEAR(b.Q, 2 * a.Q, 0.01 * a.Q);
  EXPECT_DOUBLE_EQ(two.massFanandCoil(), 2 * one.massFanandCoil());
}

TEST(Drycooler, CapacityRisesWithAirFlowAndTemperatureDifference) {
  for (Routine r : kRoutines) {
    SCOPED_TRACE(Label(r));
    double prev = 0;
    for (double air : {3.0, 5.0, 8.0, 12.0}) {
      Conditions in;
      DrycoolerProperty d = Design(1, air);
      const Rating x = Rate(d, r, 45, 40, 20.0 / 3600, in);
      EXPECT_GT(x.Q, prev) << "air " << air;
      prev = x.Q;
    }
    // A warmer liquid (its outlet kept 5 K below for the flow routine) or colder air.
    prev = 0;
    for (double tliq : {36.0, 40.0, 45.0, 55.0}) {
      Conditions in;
      in.TLiqIn = tliq;
      DrycoolerProperty d = Design(1, 8);
      const Rating x = Rate(d, r, tliq, tliq - 5, 20.0 / 3600, in);
      EXPECT_GT(x.Q, prev) << "liquid " << tliq;
      prev = x.Q;
    }
    prev = 0;
    for (double tair : {34.0, 28.0, 20.0, 5.0}) {
      Conditions in;
      in.TAir = tair;
      DrycoolerProperty d = Design(1, 8);
      const Rating x = Rate(d, r, 45, 40, 20.0 / 3600, in);
      EXPECT_GT(x.Q, prev) << "air at " << tair;
      prev = x.Q;
    }
  }
}

// Liquid: Q = V·ρ·cp·(tin − tout) at the mean temperature; air: Q = m·cp·(tout − tin). The
// bisection on the air outlet stops within N·0.002·rows K of the air inlet, the flow
// substitution within 1 % of the capacity; the outlet-known march has no outer iteration and
// moves the air with its density at the element's mean temperature.
TEST(Drycooler, HeatBalancesCloseWithinTheIterationTolerance) {
  for (Routine r : kRoutines) {
    for (double hum : {0.0, 0.6}) {
      SCOPED_TRACE(std::string(Label(r)) + " humidity " + std::to_string(hum));
      Conditions in;
      in.Humidity = hum;
      DrycoolerProperty d = Design(1, 9);
      const Rating x = Rate(d, r, 45, 40, 20.0 / 3600, in);
      ASSERT_EQ(x.code, 0) << x.mess;
      TLiquid& L = in.Liquid;
      const double tm = (x.tlin + x.tlout) / 2;
      const double liquidSide = x.VF * L.Density(tm, 0) * L.HeatCapacity(tm, 0) * (x.tlin - x.tlout);
      EXPECT_NEAR(liquidSide, x.Q, (r == Routine::TinTout ? 0.011 : 0.002) * x.Q);

      const double ta = (in.TAir + x.taout) / 2;
      const double cp = AirHeatCapacity(hum, ta, in.Height);
      if (r == Routine::ToutVF) {
        const double air = AirDensity(hum, ta, in.Height) * d.AirFlowx * cp * (x.taout - in.TAir);
        EXPECT_NEAR(air, x.Q, 0.003 * x.Q);
      } else {
        const double rise = x.Q / (d.MassAirflow * cp);
        EXPECT_NEAR(x.taout - in.TAir, rise, 2 * 5 * 0.002 * d.Geom.Nrowsx);
      }
    }
  }
}

TEST(Drycooler, OperatingPointLiesOnTheFanCurveAndTheCoilResistance) {
  for (int fans : {2, 3, 4}) {
    SCOPED_TRACE(fans);
    Conditions in;
    in.Height = 1.5;
    DrycoolerProperty d = Design(1, 0);
    d.SetFans(DemoFan("ОВ-800-6-380"), fans);
    d.Bind(in);
    const double V = d.AirFlow(in.TAir, in.Humidity);
    ASSERT_TRUE(d.enable);
    EXPECT_EQ(d.AirFlowx, V);
    // The fan pressure falls and the coil resistance rises with the flow: the curves cross
    // inside the finder's tolerance around V.
    EXPECT_GT(d.funpoint(V - 0.01), 0);
    EXPECT_LT(d.funpoint(V + 0.01), 0);
    const double fanDp = d.Fan.DpfromVflow(V / fans * 3600);
    EXPECT_NEAR(fanDp, d.AirPressureDrop(V, in.TAir, in.Humidity, in.Height), 0.02 * fanDp);
    EXPECT_NEAR(d.MassAirflow, AirDensity(in.Humidity, in.TAir, in.Height) * V, 1e-12);
  }
  // Given air flow: returned unchanged, only the mass flow is set.
  Conditions in;
  DrycoolerProperty d = Design(1, 7.25);
  d.Bind(in);
  EXPECT_EQ(d.AirFlow(in.TAir, in.Humidity), 7.25);
  EXPECT_TRUE(d.enable);
  EXPECT_NEAR(d.MassAirflow, AirDensity(in.Humidity, in.TAir, in.Height) * 7.25, 1e-12);
}

TEST(Drycooler, FansTooWeakAreReportedNotCrashedOn) {
  std::vector<std::string> messages;
  Conditions in;
  DrycoolerProperty d = Design(1, 0);
  d.Name = "ДК-слабый";
  // A small face with deep, dense fins behind one low fan.
  d.Geom.Nrowsx = 8;
  d.Geom.Ntubex = 8;
  d.Geom.InCountX = 8;
  d.Geom.FinLengthx = 0.4;
  d.Geom.FinStepX = 0.0016;
  d.SetFans(DemoFan("ОВ-500-6-220"), 1);
  d.Messages = [&](const std::string& m) { messages.push_back(m); };
  d.Bind(in);
  const double V = d.AirFlow(in.TAir, in.Humidity);
  EXPECT_FALSE(d.enable);
  EXPECT_LT(V, d.FanFlowFirst());
  EXPECT_EQ(d.AirFlowx, V);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], std::string(kMsgFansTooWeak) + "ДК-слабый");

  // No fans at all: no search, a message, and capacity routines that refuse politely.
  messages.clear();
  DrycoolerProperty none = Design(1, 0);
  none.AirMethod = kAirFlowFans;
  none.Messages = [&](const std::string& m) { messages.push_back(m); };
  none.Bind(in);
  EXPECT_EQ(none.AirFlow(in.TAir, in.Humidity), 0);
  EXPECT_FALSE(none.enable);
  EXPECT_EQ(messages.size(), 1u);
  double tout = 0, taout = 0;
  int code = 0;
  std::string mess;
  EXPECT_EQ(none.CapCoilTinVFM(5, 45, 30, 0.005, tout, taout, code, mess), 0);
  EXPECT_EQ(code, kCoilNotSolved);
  EXPECT_NE(mess.find("расход воздуха"), std::string::npos);
}

TEST(Drycooler, FreezingBoilingAndImpossibleInputsAreCoded) {
  Conditions in;
  in.TAir = -15;
  DrycoolerProperty d = Design(1, 9);
  // Water at 5 °C, a small flow in frosty air: the outlet falls below 0 °C.
  in.TLiqIn = 5;
  Rating x = Rate(d, Routine::TinVFM, 5, 0, 1.0 / 3600, in);
  EXPECT_LT(x.tlout, 0);
  EXPECT_EQ(x.code, kCoilFreezing);
  EXPECT_EQ(x.mess,
            "Температура на выходе ниже точки замерзания жидкости=0°C!!! Увеличьте температуру "
            "воздуха, или жидкости на входе, либо расход жидкости.");
  EXPECT_GT(x.Q, 0);  // the capacity is still given

  // The inlet needed for a 97 °C outlet at a small flow lies above boiling.
  in.TAir = 30;
  in.TLiqIn = 97;
  DrycoolerProperty hot = Design(1, 1.0);
  x = Rate(hot, Routine::ToutVF, 0, 97, 5.0 / 3600, in);
  EXPECT_GT(x.tlin, 100);
  EXPECT_EQ(x.code, kCoilBoiling);
  EXPECT_EQ(x.mess, "Температура на входе выше точки кипения=100°C!!!");

  // A flow cannot follow from an outlet at the inlet, nor from a liquid colder than the air.
  in.TLiqIn = 45;
  x = Rate(d, Routine::TinTout, 45, 45, 0, in);
  EXPECT_EQ(x.code, kCoilNotSolved);
  EXPECT_EQ(x.Q, 0);
  EXPECT_EQ(x.VF, 0);
  x = Rate(d, Routine::TinTout, 25, 20, 0, in);
  EXPECT_EQ(x.code, kCoilNotSolved);
  // No liquid flow: refused instead of dividing by it.
  for (Routine r : {Routine::TinVFM, Routine::ToutVF}) {
    x = Rate(d, r, 45, 40, 0, in);
    EXPECT_EQ(x.code, kCoilNotSolved) << Label(r);
    EXPECT_EQ(x.mess, "Расчет невозможен: расход жидкости должен быть больше нуля");
  }
  // A model never bound to conditions refuses too.
  DrycoolerProperty unbound = Design(1, 9);
  unbound.MassAirflow = 10;
  double tout = 0, taout = 0;
  int code = 0;
  std::string mess;
  unbound.CapCoilTinVFM(5, 45, 30, 0.005, tout, taout, code, mess);
  EXPECT_EQ(code, kCoilNotSolved);
}

// So little air that the element iteration runs away: reported at once instead of spinning
// through every round limit, and no number is passed off as a capacity.
TEST(Drycooler, RunAwayRatingIsReported) {
  for (double air : {1e-4, 0.01}) {
    Conditions in;
    DrycoolerProperty d = Design(1, air);
    const Rating x = Rate(d, Routine::TinVFM, 45, 0, 20.0 / 3600, in);
    EXPECT_EQ(x.code, kCoilNotSolved);
    EXPECT_EQ(x.mess, "Расчет не сошелся: температура воздуха на выходе не найдена");
    EXPECT_EQ(x.Q, 0);
    EXPECT_EQ(d.Capacity, 0);
  }
}

TEST(Drycooler, OneRowOfOneElementIsOneElementSolve) {
  Conditions in;
  DrycoolerProperty d = Design(1, 9);
  d.Geom.Nrowsx = 1;
  d.Bind(in);
  d.AirFlow(in.TAir, in.Humidity);
  double tlin = 0, taout = 0, tlin1 = 0, taout1 = 0;
  int code = 0;
  std::string mess;
  const double L = d.Geom.Ntubex * d.Geom.FinLengthx;
  const double q = d.CapElementToutVF(L, 40, 20.0 / 3600, in.TAir, tlin, taout, code, mess);
  const double Q = d.CapCoilToutVF(1, 40, 20.0 / 3600, in.TAir, tlin1, taout1, code, mess);
  EXPECT_GT(q, 0);
  EXPECT_EQ(Q, q);
  EXPECT_EQ(taout1, taout);
  EXPECT_EQ(tlin1, tlin);
}

TEST(Drycooler, SeparateRatingsOnSeparateThreadsAgreeWithSequentialOnes) {
  auto rate = [](double tair, double& out) {
    Conditions in;  // each rating with its own record and liquid
    in.TAir = tair;
    DrycoolerProperty d = Design(1, 0);
    d.SetFans(DemoFan("ОВ-800-6-380"), 3);
    out = Rate(d, Routine::TinVFM, 45, 0, 20.0 / 3600, in).Q;
  };
  const double temps[] = {20, 25, 30, 35};
  double sequential[4], parallel[4];
  for (int i = 0; i < 4; ++i) rate(temps[i], sequential[i]);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(rate, temps[i], std::ref(parallel[i]));
  for (auto& t : threads) t.join();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(parallel[i], sequential[i]);
}

// The window's derived outlet at its defaults: 45 − Q/(cp·V·ρ(45)) with the published water
// properties (ρ(45 °C) = 990.2129 kg/m³, cp ≈ 4179.8 J/(kg·K) at the mean 42.7 °C).
TEST(Drycooler, EnergyBalanceOfTheConditions) {
  Conditions in;
  const double V = 20.0 / 3600;
  bool converged = false;
  const double tout = TLiqOutByDuty(in.Liquid, 0, V, 100000, 45, &converged);
  EXPECT_TRUE(converged);
  EXPECT_NEAR(tout, 45 - 100000 / (4179.8 * V * 990.2129), 0.01);
  EXPECT_NEAR(DutyByFlow(in.Liquid, 0, V, tout, 45), 100000, 100000 * 0.01 / 4.35);
  EXPECT_NEAR(FlowByDuty(in.Liquid, 0, 100000, tout, 45), V, V * 0.01 / 4.35);
  const double tin = TLiqInByDuty(in.Liquid, 0, V, 100000, 40, &converged);
  EXPECT_TRUE(converged);
  EXPECT_NEAR(DutyByFlow(in.Liquid, 0, V, 40, tin), 100000, 100000 * 0.02 / 4.35);
  EXPECT_EQ(FlowByDuty(in.Liquid, 0, 100000, 45, 45), 0);
}
