#include "engines/Drycooler.h"

#include <cmath>
#include <numbers>

#include "correlations/AirSide.h"
#include "correlations/TubeSide.h"

namespace coolsel {

namespace {

constexpr double kPi = std::numbers::pi;

// Energy-balance iterations settle in a few rounds; this many means they never will.
constexpr int kBalanceRounds = 100;

const char* const kMsgNoAirOutlet =
    "Расчет не сошелся: температура воздуха на выходе не найдена";
const char* const kMsgElementToutVF = "Расчет не сошелся: теплопоток элемента не установился";

}  // namespace

// --- Air ---

double DrycoolerProperty::AirFlow(double tairx, double humidityx) {
  enable = true;
  if (!Inputs) {
    enable = false;
    return AirFlowx;
  }
  const double H = Inputs->Height;
  if (AirMethod != kAirFlowFans) {
    MassAirflow = AirDensityAt(humidityx, tairx, H) * AirFlowx;
    return AirFlowx;
  }
  // Without a curve (or with no fans or coils) there is no operating point to look for.
  if (!HasFanCurve() || CoilNumber <= 0) {
    Report(Messages, "Не заданы вентиляторы или их кривая: " + Name);
    enable = false;
    AirFlowx = 0;
    MassAirflow = 0;
    return 0;
  }
  const double V = FanOperatingPoint(0, FanFlowLast(), 0.01, Inputs->TAir, Inputs->Humidity, H);
  if (FanFlowFirst() > V) {
    Report(Messages, kMsgFansTooWeak + Name);
    enable = false;
  }
  AirFlowx = V;
  MassAirflow = AirDensityAt(humidityx, tairx, H) * V;
  return V;
}

double DrycoolerProperty::funpoint(double x) {
  return FanResidual(x, Inputs->TAir, Inputs->Humidity, Inputs->Height);
}

double DrycoolerProperty::KoefExtPriv(double H, double Hum, double Tairin, double Tairout,
                                      double Twall, int Rownum) {
  if (Counters) ++Counters->airSideCoefs;
  double twallout = 0;
  return coolsel::KoefExtPriv(Geom, AirFlowx / CoilNumber, H, Hum, Tairin, Tairout, Twall, twallout,
                              Rownum, 0, 0);
}

double DrycoolerProperty::KoefExtPrivOld(double H, double Hum, double Tairin, double Tairout) {
  if (Counters) ++Counters->airSideCoefs;
  double twallout = 0;
  return coolsel::KoefExtPrivOld(Geom, AirFlowx / CoilNumber, H, Hum, Tairin, Tairout,
                                 (tliqinlet + tliqoutlet) / 2, twallout, 0, 0);
}

// --- Elements ---

namespace {

// The liquid at an element's mean temperature, with the same calls, in the same order, as the
// tube-side coefficient makes them.
FluidProps MeanLiquid(LiquidCoilProperty& d, double tm) {
  FluidProps mean;
  mean.density = d.LiqDensity(tm);
  mean.cinVisc = d.LiqCinVisc(tm);
  mean.dinVisc = d.LiqDinVisc(tm);
  mean.heatCapacity = d.LiqHeatCapacity(tm);
  mean.thermoCond = d.LiqThermoCond(tm);
  return mean;
}

// LiquidCoilProperty::Koefinpriv with its mean-temperature properties given.
double TubeCoef(LiquidCoilProperty& d, const FluidProps& mean, double VolFl, double Twall) {
  if (d.Counters) ++d.Counters->tubeSideCoefs;
  FluidProps wall;
  wall.heatCapacity = d.LiqHeatCapacity(Twall);
  wall.dinVisc = d.LiqDinVisc(Twall);
  wall.thermoCond = d.LiqThermoCond(Twall);
  const double massFl = VolFl * d.LiqDensity(d.Cond->TLiqIn);
  return Koefinpriv(d.Geom, mean, wall, massFl, 0);
}

}  // namespace

double DrycoolerProperty::ElementTin(double L, double tlin, double VF, int RowNum,
                                     bool rowCorrected, double& Tain, double& tlout, double taout) {
  const Geometry& g = Geom;
  const double H = Cond->Height, Hum = Cond->Humidity;
  const double Ain = L * kPi * g.InnerDiameter();
  // The element's share of the coil's air.
  const double mel = L * (MassAirflow / CoilNumber) / (g.Ntubex * g.FinLengthx);
  tlout = tlin;
  Tain = taout;
  double Twall = tlin, Qprev = 0, Q = 0;
  for (int round = 1;; ++round) {
    const double TainPrev = Tain;
    // The mean liquid temperature holds for the whole round: its properties are taken once for
    // both coefficients and the balance (again, as before, should a density fail and speak).
    const double tm = (tlin + tlout) / 2;
    const FluidProps mean = MeanLiquid(*this, tm);
    const bool reuse = mean.density > 0;
    double Kin = TubeCoef(*this, mean, VF, Twall);
    const double Kout = rowCorrected ? KoefExtPriv(H, Hum, Tain, taout, Twall, RowNum)
                                     : KoefExtPrivOld(H, Hum, Tain, taout);
    Twall = TwallFinded(Kin, Kout, (taout + Tain) / 2, (tlin + tlout) / 2);
    Kin = reuse ? TubeCoef(*this, mean, VF, Twall) : Koefinpriv(tlin, tlout, VF, Twall);
    Q = Kin * ((tlin + tlout) / 2 - Twall) * Ain;
    const double cpair = AirHeatCapacityAt(Hum, (taout + Tain) / 2, H);
    Tain = taout - Q / (mel * cpair);
    tlout = tlin - Q / (reuse ? VF * mean.density * mean.heatCapacity : VF * LiqDensity(tm) * LiqHeatCapacity(tm));
    // A run-away iteration (far too little air for the element) will not come back.
    if (std::fabs(Q - Qprev) < 0.001 * std::fabs(Q) || std::fabs(TainPrev - Tain) < 0.001 ||
        round >= kElementRounds || !std::isfinite(Q + Tain + tlout))
      break;
    Qprev = Q;
  }
  return Q;
}

double DrycoolerProperty::CapElementTinVFM(double L, double tlin, double VF, int RowNum,
                                           double& Tain, double& tlout, double taout, int& code,
                                           std::string& mess) {
  code = kCoilOk;
  mess.clear();
  return ElementTin(L, tlin, VF, RowNum, true, Tain, tlout, taout);
}

double DrycoolerProperty::CapElementTinVF(double L, double tlin, double VF, double& Tain,
                                          double& tlout, double taout, int& code,
                                          std::string& mess) {
  code = kCoilOk;
  mess.clear();
  return ElementTin(L, tlin, VF, 0, false, Tain, tlout, taout);
}

double DrycoolerProperty::CapElementToutVF(double L, double tlout, double VF, double Tain,
                                           double& tlin, double& taout, int& code,
                                           std::string& mess) {
  code = kCoilOk;
  mess.clear();
  const Geometry& g = Geom;
  const double H = Cond->Height, Hum = Cond->Humidity;
  const double Ain = L * kPi * g.InnerDiameter();
  tlin = tlout;
  taout = Tain;
  double Twall = tlout, Qprev = 0, Q = 0;
  for (int round = 1;; ++round) {
    double Kin = Koefinpriv(tlin, tlout, VF, Twall);
    const double Kout = KoefExtPrivOld(H, Hum, Tain, taout);
    Twall = TwallFinded(Kin, Kout, (Tain + taout) / 2, (tlout + tlin) / 2);
    Kin = Koefinpriv(tlin, tlout, VF, Twall);
    Q = Kin * ((tlout + tlin) / 2 - Twall) * Ain;
    const double tam = (Tain + taout) / 2;
    const double mel = L * (AirDensityAt(Hum, tam, H) * AirFlowx / CoilNumber) / (g.Ntubex * g.FinLengthx);
    taout = Tain + Q / (mel * AirHeatCapacityAt(Hum, tam, H));
    const double tm = (tlout + tlin) / 2;
    tlin = tlout + Q / (VF * LiqDensity(tm) * LiqHeatCapacity(tm));
    if (std::fabs(Q - Qprev) < 1) break;
    if (round >= kElementRounds || !std::isfinite(Q + taout + tlin)) {
      code = kCoilNotSolved;
      mess = kMsgElementToutVF;
      break;
    }
    Qprev = Q;
  }
  return Q;
}

// --- Rows ---

double DrycoolerProperty::CapRowTinVFM(int N, double tlin, double VF, double& Tain, int RowNum,
                                       double& tlout, double taout, int& code, std::string& mess) {
  auto element = [&](double L, double tl, double& next, double& tair, int& c, std::string& m) {
    return CapElementTinVFM(L, tl, VF, RowNum, tair, next, taout, c, m);
  };
  return MarchRowWithStatus(N, tlin, element, tlout, Tain, code, mess);
}

double DrycoolerProperty::CapRowToutVF(int N, double tlout, double VF, double Tain, double& tlin,
                                       double& taout, int& code, std::string& mess) {
  return RowFromOutlet(&DrycoolerProperty::CapElementToutVF, N, tlout, VF, Tain, tlin, taout, code,
                       mess);
}

// --- The unit ---

double DrycoolerProperty::CapCoilTinVFM(int N, double tlin, double Tain, double VF, double& tlout,
                                        double& taout, int& code, std::string& mess) {
  tlout = tlin;
  taout = Tain;
  if (!CanRate(N, code, mess) || !FlowGiven(VF, code, mess)) {
    Capacity = 0;
    return Capacity;
  }
  const int rows = Geom.Nrowsx;
  // Bisection on the air leaving the coil until the rows, marched from the liquid inlet (the
  // air outlet row), hand back the given air inlet temperature.
  double low = Tain, high = tlin, a = tlin - 1;
  const double tolerance = N * 0.002 * rows;
  double t = tlin, sum = 0;
  int failCode = kCoilOk;
  std::string failMess;
  for (int round = 1;; ++round) {
    double air = a;
    t = tlin;
    sum = MarchRows(
        t, air,
        [&](int k, double tl, double ta, double& tlNext, double& taNext, int& c, std::string& m) {
          return CapRowTinVFM(N, tl, VF / CoilNumber, taNext, rows - k, tlNext, ta, c, m);
        },
        failCode, failMess);
    const double d = air;
    if (!std::isfinite(d)) {
      // Nothing to report but the failure.
      Capacity = 0;
      code = kCoilNotSolved;
      mess = kMsgNoAirOutlet;
      return Capacity;
    }
    if (Tain > d)
      low = a;
    else
      high = a;
    a = (low + high) / 2;
    if (std::fabs(d - Tain) < tolerance) break;
    // A bracket shrunk to neighbouring numbers will not move again.
    if (round >= kBisectionRounds || a == low || a == high) {
      KeepFirstFailure(kCoilNotSolved, kMsgNoAirOutlet, failCode, failMess);
      break;
    }
  }
  taout = a;
  tlout = t;
  return CloseRating(sum, &LiquidCoilProperty::FreezingCheck, tlout, failCode, failMess, code, mess);
}

double DrycoolerProperty::CapCoilTinTout(int N, double tlin, double Tlout, double Tain, double& VF,
                                         double& taout, int& code, std::string& mess) {
  return FlowForOutlet(&DrycoolerProperty::CapCoilTinVFM, true, N, tlin, Tlout, Tain, VF, taout,
                       code, mess);
}

double DrycoolerProperty::CapCoilToutVF(int N, double tlout, double VF, double Tain, double& tlin,
                                        double& taout, int& code, std::string& mess) {
  return RateFromOutlet(&DrycoolerProperty::CapRowToutVF, N, tlout, VF, Tain, tlin, taout, code,
                        mess);
}

// --- Energy balance of the conditions ---

double DutyByFlow(TLiquid& liquid, double p, double V, double Tout, double Tin) {
  return liquid.HeatCapacity((Tin + Tout) / 2, p) * V * liquid.Density(Tin, p) * (Tin - Tout);
}

double FlowByDuty(TLiquid& liquid, double p, double Q, double Tout, double Tin) {
  const double denominator = liquid.Density(Tin, p) * liquid.HeatCapacity((Tin + Tout) / 2, p) * (Tin - Tout);
  return denominator != 0 ? Q / denominator : 0;
}

double TLiqOutByDuty(TLiquid& liquid, double p, double V, double Q, double Tin, bool* converged) {
  if (converged) *converged = false;
  if (!(V > 0)) return Tin;
  const double rho = liquid.Density(Tin, p);
  double t = Tin, next = Tin;
  for (int round = 1; round <= kBalanceRounds; ++round) {
    next = Tin - Q / (liquid.HeatCapacity((Tin + t) / 2, p) * V * rho);
    if (std::fabs(next - t) < 0.01) {
      if (converged) *converged = true;
      break;
    }
    t = next;
  }
  return next;
}

double TLiqInByDuty(TLiquid& liquid, double p, double V, double Q, double Tout, bool* converged) {
  if (converged) *converged = false;
  if (!(V > 0)) return Tout;
  double t = Tout, next = Tout;
  for (int round = 1; round <= kBalanceRounds; ++round) {
    next = Tout + Q / (liquid.HeatCapacity((Tout + t) / 2, p) * V * liquid.Density(t, p));
    if (std::fabs(next - t) < 0.01) {
      if (converged) *converged = true;
      break;
    }
    t = next;
  }
  return next;
}

}  // namespace coolsel
