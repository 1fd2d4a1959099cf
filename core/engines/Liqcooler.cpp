#include "engines/Liqcooler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "correlations/AirSide.h"
#include "numerics/UnitMath.h"
#include "properties/AirSpecifity.h"

namespace coolsel {

namespace {

constexpr double kPi = std::numbers::pi;

// The fixed-point forms of the liquid balance settle in a few rounds; this many means never.
constexpr int kBalanceRounds = 100;

// Liquid colder than this ends the march of the rows: the trial outlet was far too low.
constexpr double kLowestLiquid = -80;

const char* const kMsgNoAirOutlet = "Расчет не сошелся: температура воздуха на выходе не найдена";
const char* const kMsgNoLiquidOutlet =
    "Расчет не сошелся: температура жидкости на выходе не найдена";
const char* const kMsgElement = "Расчет не сошелся: теплопоток элемента не установился";
const char* const kMsgNoFans = "Не заданы вентиляторы или их кривая";

// The heat-flow iterations end when the heat flow changes by less than `share` of itself; a
// heat flow that stays exactly where it was (zero, with no temperature difference) has settled.
bool Settled(double Q, double Qprev, double share) {
  return Q == Qprev || std::fabs(Q - Qprev) < share * std::fabs(Q);
}

// A wall near 0 °C switches the air-side coefficient between its condensing and frosting forms,
// and the dry element iterations can then jump between two heat flows for ever: back within the
// tolerance of the value two rounds ago but not of the last one. The answer lies between them.
bool Cycling(int round, double Q, double Qprev, double Qprev2) {
  return round > 2 && !Settled(Q, Qprev, 0.01) && Settled(Q, Qprev2, 0.01);
}

// Logarithmic mean of the wall-to-liquid differences with their sign: heat into the liquid when
// the wall is warmer than both liquid temperatures. Where the wall lies between them the
// logarithmic mean has no meaning and the plain mean difference is taken.
double SignedLogMean(double dt1, double dt2) {
  if (dt1 > 0 && dt2 > 0) return LogMeanDiff(dt1, dt2);
  if (dt1 < 0 && dt2 < 0) return -LogMeanDiff(dt1, dt2);
  return (dt1 + dt2) / 2;
}

}  // namespace

double LiqcoolerProperty::ElementAirMass(double L) const {
  return L * (MassAirflow / CoilNumber) / (Geom.Ntubex * Geom.FinLengthx);
}

// --- Air ---

double LiqcoolerProperty::AirFlow(double tairx, double humidityx) {
  enable = true;
  if (!Inputs) {
    enable = false;
    return AirFlowx;
  }
  if (AirMethod == kAirFlowFans) {
    // Without a curve (or with no fans or coils) there is no operating point to look for.
    if (!HasFanCurve() || CoilNumber <= 0) {
      codemistake = kCoilNotSolved;
      messmistake += kMsgNoFans;
      enable = false;
      AirFlowx = 0;
      MassAirflow = 0;
      return 0;
    }
    const double V = FanOperatingPoint(0, FanFlowLast(), 0.001, Inputs->TAir, Inputs->Humidity,
                                       Inputs->Height, Inputs->Dfrost);
    if (V < FanFlowFirst()) {
      codemistake = 1;
      messmistake += kMsgHighResistance;
      enable = false;
    }
    AirFlowx = V;
  } else if (AirMethod != kAirFlowGiven) {
    return 0;
  }
  MassAirflow = AirDensityAt(humidityx, tairx, Inputs->Height) * AirFlowx;
  return AirFlowx;
}

double LiqcoolerProperty::funpoint(double x) {
  return FanResidual(x, Inputs->TAir, Inputs->Humidity, Inputs->Height, Inputs->Dfrost);
}

double LiqcoolerProperty::KoefExtPriv(double H, double Hum, double Tairin, double Tairout,
                                      double Twall, double& twallout, double Dfrost, int Rownum) {
  if (Counters) ++Counters->airSideCoefs;
  return coolsel::KoefExtPriv(Geom, AirFlowx / CoilNumber, H, Hum, Tairin, Tairout, Twall,
                              twallout, Rownum, Dfrost, 0);
}

double LiqcoolerProperty::KoefExtPrivOld(double H, double Hum, double Tairin, double Tairout,
                                         double Twall, double& twallout, double /*Dfrost*/) {
  if (Counters) ++Counters->airSideCoefs;
  return coolsel::KoefExtPrivOld(Geom, AirFlowx / CoilNumber, H, Hum, Tairin, Tairout, Twall,
                                 twallout, 0, 0);
}

// --- Dry elements and rows ---

namespace {

// The wall temperature between the liquid and the air of a dry element from the two
// coefficients (the earlier air-side form, with the frost of the conditions) at the temperatures
// as they stand; returns the tube-side coefficient at that wall. Twall and the fin surface
// temperature ts carry over from round to round.
double DryWall(LiqcoolerProperty& lc, double tlin, double tlout, double Tain, double taout,
               double VF, double& Twall, double& ts) {
  const double Kin = lc.Koefinpriv(tlin, tlout, VF, Twall);
  const double Kout = lc.KoefExtPrivOld(lc.Cond->Height, lc.Cond->Humidity, Tain, taout, Twall, ts,
                                        lc.Inputs->Dfrost);
  Twall = LiqcoolerProperty::TwallFinded(Kin, Kout, (taout + Tain) / 2, (tlin + tlout) / 2);
  return lc.Koefinpriv(tlin, tlout, VF, Twall);
}

// The rounds of a dry element until its heat flow settles: `heatFlow()` rates the element at the
// temperatures as they stand, `carry(Q)` moves the unknown air and liquid temperatures with the
// heat flow and returns their sum with Q (a run-away iteration is not finite). A heat flow that
// jumps between two values is taken between them.
template <class HeatFlow, class Carry>
double SettleDryElement(HeatFlow&& heatFlow, Carry&& carry, int& code, std::string& mess) {
  double Qprev = 0, Qprev2 = 0, Q = 0;
  for (int round = 1;; ++round) {
    Q = heatFlow();
    const bool cycling = Cycling(round, Q, Qprev, Qprev2);
    if (cycling) Q = (Q + Qprev) / 2;
    const double moved = carry(Q);
    if (cycling || Settled(Q, Qprev, 0.01)) break;
    if (round >= LiqcoolerProperty::kElementRounds || !std::isfinite(moved)) {
      code = kCoilNotSolved;
      mess = kMsgElement;
      break;
    }
    Qprev2 = Qprev;
    Qprev = Q;
  }
  return Q;
}

}  // namespace

double LiqcoolerProperty::CapElementTinVF(double L, double tlin, double VF, double& Tain,
                                          double& tlout, double taout, int& code,
                                          std::string& mess) {
  code = kCoilOk;
  mess.clear();
  const double H = Cond->Height, Hum = Cond->Humidity;
  const double Ain = L * kPi * Geom.InnerDiameter();
  const double mel = ElementAirMass(L);
  tlout = tlin;
  Tain = taout;
  double Twall = tlin, ts = 0;
  auto heatFlow = [&] {
    const double Kin = DryWall(*this, tlin, tlout, Tain, taout, VF, Twall, ts);
    return Kin * SignedLogMean(Twall - tlout, Twall - tlin) * Ain;
  };
  auto carry = [&](double Q) {
    const double cpair = AirHeatCapacityAt(Hum, (taout + Tain) / 2, H);
    Tain = taout + Q / (mel * cpair);
    const double tm = (tlin + tlout) / 2;
    tlout = tlin + Q / (VF * LiqDensity(tm) * LiqHeatCapacity(tm));
    return Q + Tain + tlout;
  };
  return SettleDryElement(heatFlow, carry, code, mess);
}

double LiqcoolerProperty::CapElementToutVF(double L, double tlout, double VF, double Tain,
                                           double& tlin, double& taout, int& code,
                                           std::string& mess) {
  code = kCoilOk;
  mess.clear();
  const Geometry& g = Geom;
  const double H = Cond->Height, Hum = Cond->Humidity;
  const double Ain = L * kPi * g.InnerDiameter();
  tlin = tlout;
  taout = Tain;
  double Twall = tlout, ts = 0;
  auto heatFlow = [&] {
    const double Kin = DryWall(*this, tlin, tlout, Tain, taout, VF, Twall, ts);
    return Kin * (Twall - (tlout + tlin) / 2) * Ain;
  };
  auto carry = [&](double Q) {
    const double tam = (Tain + taout) / 2;
    const double mel =
        L * (AirDensityAt(Hum, tam, H) * AirFlowx / CoilNumber) / (g.Ntubex * g.FinLengthx);
    taout = Tain - Q / (mel * AirHeatCapacityAt(Hum, tam, H));
    const double tm = (tlout + tlin) / 2;
    tlin = tlout - Q / (VF * LiqDensity(tm) * LiqHeatCapacity(tm));
    return Q + taout + tlin;
  };
  return SettleDryElement(heatFlow, carry, code, mess);
}

double LiqcoolerProperty::CapRowTinVF(int N, double tlin, double VF, double& Tain, double& tlout,
                                      double taout, int& code, std::string& mess) {
  auto element = [&](double L, double tl, double& next, double& tair, int& c, std::string& m) {
    return CapElementTinVF(L, tl, VF, tair, next, taout, c, m);
  };
  return MarchRowWithStatus(N, tlin, element, tlout, Tain, code, mess);
}

double LiqcoolerProperty::CapRowToutVF(int N, double tlout, double VF, double Tain, double& tlin,
                                       double& taout, int& code, std::string& mess) {
  return RowFromOutlet(&LiqcoolerProperty::CapElementToutVF, N, tlout, VF, Tain, tlin, taout, code,
                       mess);
}

double LiqcoolerProperty::CapCoilTinVF(int N, double tlin, double Tain, double VF, double& tlout,
                                       double& taout, int& code, std::string& mess) {
  tlout = tlin;
  taout = Tain;
  Capacity = 0;
  if (!CanRate(N, code, mess) || !FlowGiven(VF, code, mess)) return Capacity;
  if (!(Tain > tlin)) {
    code = kCoilNotSolved;
    mess = kMsgAirNotAboveLiquid;
    return Capacity;
  }
  int failCode = kCoilOk;
  std::string failMess;
  // The rows from the liquid inlet (the air outlet row) with a trial air outlet temperature;
  // returns the air temperature entering the coil, sets the liquid outlet and the heat.
  auto march = [&](double a, double& t, double& sum) {
    double air = a;
    t = tlin;
    sum = MarchRows(
        t, air,
        [&](int, double tl, double ta, double& tlNext, double& taNext, int& c, std::string& m) {
          return CapRowTinVF(N, tl, VF / CoilNumber, taNext, tlNext, ta, c, m);
        },
        failCode, failMess);
    return air;
  };
  // Bisection on the air leaving the coil, between the liquid inlet and the air inlet.
  double lo = tlin, hi = Tain;
  double a = tlin + 1;
  if (!(a > lo && a < hi)) a = (lo + hi) / 2;
  double t = tlin, sum = 0, rated = a;
  for (int round = 1;; ++round) {
    rated = a;
    const double d = march(a, t, sum);
    if (!std::isfinite(d)) {
      code = kCoilNotSolved;
      mess = kMsgNoAirOutlet;
      return Capacity;
    }
    if (d > Tain)
      hi = a;
    else
      lo = a;
    a = (lo + hi) / 2;
    if (std::fabs(d - Tain) < 0.05) break;
    if (round >= kBisectionRounds || a == lo || a == hi) {
      KeepFirstFailure(kCoilNotSolved, kMsgNoAirOutlet, failCode, failMess);
      break;
    }
  }
  // Outlets and heat of the pass that met the tolerance: the midpoint after it was never rated.
  tlout = t;
  taout = rated;
  Capacity = CoilNumber * sum;
  code = failCode;
  mess = failMess;
  return Capacity;
}

// --- Humid air ---

double LiqcoolerProperty::CapElementTinVFM(double L, double Height, double d1, double& d2,
                                           double& tlin, double Tain, double VF, double tlout,
                                           double& taout, int RowNum, int& code,
                                           std::string& mess) {
  code = kCoilOk;
  mess.clear();
  const double Dfrost = Inputs->Dfrost;
  const double Ain = L * kPi * Geom.InnerDiameter();
  const double mel = ElementAirMass(L);
  const double phiIn = RelHumidity(Height, Tain, d1);
  // The entering air does not change during the iteration.
  const double td = DewPointFromX(AirPressure(Height, Tain), d1);
  const double hin = AirEnthalpyX(d1, Tain, Height);
  tlin = tlout;
  taout = Tain;
  d2 = d1;
  double Twall = tlout, Q = 0, Qprev = 0, Ts = 0;
  for (int round = 1;; ++round) {
    const double tlinPrev = tlin;
    double Kin = Koefinpriv(tlin, tlout, VF, Twall);
    const double Kout = KoefExtPriv(Height, phiIn, Tain, taout, Twall, Ts, Dfrost, RowNum);
    Twall = TwallFinded(Kin, Kout, (Tain + taout) / 2, (tlout + tlin) / 2);
    Qprev = Q;
    Kin = Koefinpriv(tlin, tlout, VF, Twall);
    Q = (Twall - (tlout + tlin) / 2) * Kin * Ain;
    const double hout = hin - Q / mel;
    if (Ts >= td) {
      // The fin surface stays above the dew point: sensible cooling only.
      taout = AirTempFromEnthalpyX(Height, d1, hout);
      d2 = d1;
    } else {
      // Wet (or frosting) surface: the air state moves along the line towards saturated air at
      // the surface temperature.
      const double xs = MoistureContentSat(Height, Ts);
      const double hs = AirEnthalpy(1, Ts, Height);
      const double m = (hin - hs) / (d1 - xs);
      d2 = d1 - (hin - hout) / m;
      taout = AirTempFromEnthalpyX(Height, d2, hout);
      if (RelHumidity(Height, taout, d2) >= 1) {
        // Past saturation: back onto the saturation line at the same enthalpy.
        taout = AirTempFromEnthalpy(Height, 1, hout);
        d2 = MoistureContentSat(Height, taout);
      }
    }
    // Density at the previous liquid inlet, heat capacity at the mean.
    const double rho = LiqDensity(tlin);
    tlin = tlout - Q / (rho * VF * LiqHeatCapacity((tlout + tlin) / 2));
    if (!std::isfinite(Q + tlin + taout + d2)) {
      code = kCoilNotSolved;
      mess = kMsgElement;
      break;
    }
    if (std::fabs(Q - Qprev) < 0.001 * std::fabs(Q) || std::fabs(tlinPrev - tlin) < 0.001 ||
        round >= kElementRounds)
      break;
  }
  return Q;
}

double LiqcoolerProperty::CapRowTinVFM(int N, double Height, double d1, double& d2, double& tlin,
                                       double Tain, double VF, double tlout, double& taout,
                                       int RowNum, int& code, std::string& mess) {
  double dsum = 0;
  auto element = [&](double L, double tl, double& next, double& tair, int& c, std::string& m) {
    double de = d1;
    const double q = CapElementTinVFM(L, Height, d1, de, next, Tain, VF, tl, tair, RowNum, c, m);
    dsum += de;
    return q;
  };
  const double Q = MarchRowWithStatus(N, tlout, element, tlin, taout, code, mess);
  d2 = dsum / N;
  return Q;
}

double LiqcoolerProperty::CapCoilTinVFM(double Height, double Humin, double& Humout, int N,
                                        double tlin, double Tain, double VF, double& tlout,
                                        double& taout, double& lostwatermass, int& code,
                                        std::string& mess) {
  tlout = tlin;
  taout = Tain;
  Humout = Humin;
  lostwatermass = 0;
  Capacity = 0;
  CapacitySensible = 0;
  lostwatermassCoil = 0;
  Humidityinlet = Humin;
  Humidityoutlet = Humin;
  if (!CanRate(N, code, mess) || !FlowGiven(VF, code, mess)) return Capacity;
  if (!(Tain > tlin)) {
    code = kCoilNotSolved;
    mess = kMsgAirNotAboveLiquid;
    return Capacity;
  }
  const int rows = Geom.Nrowsx;
  const double VFc = VF / CoilNumber;
  const double din = MoistureContent(Humin, Tain, Height);
  // Bisection on the liquid outlet (at the air inlet row) until the rows, marched with the air,
  // hand back the given liquid inlet.
  double lo = tlin, hi = Tain;
  double trial = Tain - 1;
  if (!(trial > lo && trial < hi)) trial = (lo + hi) / 2;
  const double tolerance = N * 0.002 * rows;
  double sum = 0, air = Tain, d = din, rated = trial;
  int failCode = kCoilOk;
  std::string failMess;
  for (int round = 1;; ++round) {
    rated = trial;
    air = Tain;
    d = din;
    double t = trial;
    sum = 0;
    for (int k = 1; k <= rows; ++k) {
      int c = kCoilOk;
      std::string m;
      double d2 = d, rowTlin = t, rowTaout = air;
      sum += CapRowTinVFM(N, Height, d, d2, rowTlin, air, VFc, t, rowTaout, k, c, m);
      KeepFirstFailure(c, m, failCode, failMess);
      air = rowTaout;
      d = d2;
      t = rowTlin;
      if (t < kLowestLiquid) break;
    }
    if (!std::isfinite(t + air + d)) {
      code = kCoilNotSolved;
      mess = kMsgNoLiquidOutlet;
      return Capacity;
    }
    if (t < tlin)
      lo = trial;
    else
      hi = trial;
    trial = (lo + hi) / 2;
    if (std::fabs(t - tlin) < tolerance) break;
    if (round >= kBisectionRounds || trial == lo || trial == hi) {
      KeepFirstFailure(kCoilNotSolved, kMsgNoLiquidOutlet, failCode, failMess);
      break;
    }
  }
  // The outlet of the pass that met the tolerance, with its heat and leaving air: the midpoint
  // after it was never rated and may lie half the last bracket away.
  tlout = rated;
  taout = air;
  Humout = RelHumidity(Height, taout, d);
  Humidityinlet = Humin;
  Humidityoutlet = Humout;
  Capacity = CoilNumber * sum;
  const double H = Inputs->Height;
  CapacitySensible = (AirEnthalpyX(din, Tain, H) - AirEnthalpyX(din, taout, H)) * MassAirflow;
  lostwatermass = MassAirflow * (din - d);
  lostwatermassCoil = lostwatermass;
  code = failCode;
  mess = failMess;
  return Capacity;
}

// --- The unit, dry air ---

double LiqcoolerProperty::CapCoilTinTout(int N, double tlin, double Tlout, double Tain,
                                         double& VF, double& taout, int& code, std::string& mess) {
  return FlowForOutlet(&LiqcoolerProperty::CapCoilTinVF, false, N, tlin, Tlout, Tain, VF, taout,
                       code, mess);
}

double LiqcoolerProperty::CapCoilToutVF(int N, double tlout, double VF, double Tain,
                                        double& tlin, double& taout, int& code,
                                        std::string& mess) {
  return RateFromOutlet(&LiqcoolerProperty::CapRowToutVF, N, tlout, VF, Tain, tlin, taout, code,
                        mess);
}

// --- Energy balance of the conditions ---

double LiqDutyByFlow(TLiquid& liquid, double p, double V, double tk, double t0) {
  return liquid.MiddleHeatCapacity(tk, t0, p) * V * liquid.Density(t0, p) * std::fabs(tk - t0);
}

double LiqFlowByDuty(TLiquid& liquid, double p, double Q, double tk, double t0) {
  if (tk < t0) std::swap(tk, t0);
  const double denominator = liquid.Density(t0, p) * liquid.MiddleHeatCapacity(tk, t0, p) * (tk - t0);
  return denominator != 0 ? Q / denominator : 0;
}

namespace {

// t = start + sign · Q / (V · cpm · ρ) repeated to 0.01 K; with the density at the fixed end
// (outlet forms) or at the current estimate (inlet forms).
double BalanceTemperature(TLiquid& liquid, double p, double V, double Q, double start,
                          double sign, bool densityAtEstimate, bool* converged) {
  if (converged) *converged = false;
  if (!(V > 0)) return 0;
  double t = start, next = start;
  for (int round = 1; round <= kBalanceRounds; ++round) {
    const double rho = liquid.Density(densityAtEstimate ? t : start, p);
    const double cpm = densityAtEstimate ? liquid.MiddleHeatCapacity(start, t, p)
                                         : liquid.MiddleHeatCapacity(t, start, p);
    next = start + sign * Q / (V * cpm * rho);
    if (std::fabs(next - t) < 0.01) {
      if (converged) *converged = true;
      break;
    }
    t = next;
  }
  return next;
}

}  // namespace

double LiqToutHeating(TLiquid& liquid, double p, double V, double Q, double t0, bool* converged) {
  return BalanceTemperature(liquid, p, V, Q, t0, +1, false, converged);
}

double LiqToutCooling(TLiquid& liquid, double p, double V, double Q, double t0, bool* converged) {
  return BalanceTemperature(liquid, p, V, Q, t0, -1, false, converged);
}

double LiqTinHeating(TLiquid& liquid, double p, double V, double Q, double tk, bool* converged) {
  return BalanceTemperature(liquid, p, V, Q, tk, -1, true, converged);
}

double LiqTinCooling(TLiquid& liquid, double p, double V, double Q, double tk, bool* converged) {
  return BalanceTemperature(liquid, p, V, Q, tk, +1, true, converged);
}

}  // namespace coolsel
