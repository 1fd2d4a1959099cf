#include "engines/STEvaporator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "correlations/ShellSide.h"
#include "correlations/TubeSide.h"
#include "correlations/TwoPhase.h"
#include "numerics/Lang.h"
#include "numerics/UnitMath.h"

namespace coolsel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pressure of the evaporating or condensing temperature t: the dew line.
double SatP(const TRef& ref, double t) { return ref.VapPressFromT(t); }

// Subcooled liquid before the valve: tsc below the bubble point at the condensing pressure (the
// saturated liquid itself without subcooling, where the state functions would see the boundary).
double LiquidBeforeValve(const TRef& ref, double tsc, double tCond) {
  const double Pc = SatP(ref, tCond);
  if (!(tsc > 0)) return ref.EnthalpyBubbleFromP(Pc);
  double x = 0;
  return ref.Enthalpy(ref.TbubbleFromP(Pc) - tsc, Pc, x);
}

// Superheated vapour at the outlet (the dew point without superheat).
double VapourAtOutlet(const TRef& ref, double TEv, double tsh) {
  const double P = SatP(ref, TEv);
  if (!(tsh > 0)) return ref.EnthalpyDewFromP(P);
  double x = 1;
  return ref.Enthalpy(TEv + tsh, P, x);
}

// Logarithmic mean (d2 - d1) / ln(d2 / d1); the second difference when both are equal.
double LogMean(double d1, double d2) {
  if (d1 == d2) return d2;
  return (d2 - d1) / std::log(d2 / d1);
}

double Finite(double v) { return std::isfinite(v) ? v : 0; }

// Rounded to the nearest integer (halves to even); 0 for what no int holds, where a plain
// conversion would be undefined.
int32_t RoundInt(double v) {
  const double r = std::nearbyint(v);
  return r > -2e9 && r < 2e9 ? int32_t(r) : 0;
}

}  // namespace

// --- Cycle helpers ---

double EvapEnthalpyDiff(const TRef& ref, double tsh, double tsc, double tCond, double TEv) {
  // Written as liquid minus vapour this is negative; the effect is the enthalpy rise.
  return VapourAtOutlet(ref, TEv, tsh) - LiquidBeforeValve(ref, tsc, tCond);
}

double RefMassFlowEvap(const TRef& ref, double Q, double tsh, double tsc, double tCond, double TEv) {
  const double dh = std::fabs(EvapEnthalpyDiff(ref, tsh, tsc, tCond, TEv));
  return dh > 0 ? Q / dh : 0;
}

double InletQuality(const TRef& ref, double TEv, double tsc, double tCond) {
  const double P = SatP(ref, TEv);
  const double hl = ref.EnthalpyBubbleFromP(P), hv = ref.EnthalpyDewFromP(P);
  if (hv == hl) return 0;
  return (LiquidBeforeValve(ref, tsc, tCond) - hl) / (hv - hl);
}

double InletTemperature(const TRef& ref, double TEv, double tsc, double tCond) {
  const double Tb = ref.TbubbleFromP(SatP(ref, TEv));
  return Tb + (TEv - Tb) * InletQuality(ref, TEv, tsc, tCond);
}

double MeanEvapTemperature(const TRef& ref, double TEv, double tsc, double tCond) {
  return (TEv + InletTemperature(ref, TEv, tsc, tCond)) / 2;
}

double SuperheatEnthalpy(const TRef& ref, double TEv, double tsh) {
  return VapourAtOutlet(ref, TEv, tsh) - ref.EnthalpyDewFromP(SatP(ref, TEv));
}

int32_t getMaxTubeNumber(double D, double /*dtube*/, double sFront, double sDeep, int32_t c, int32_t p) {
  const double e = sFront * sDeep;
  if (!(e > 0) || c < 1 || p < 1 || !(D > 0)) return 0;
  const double A = kPi * D * D / 4, B = D * sFront, C = D * sDeep;
  double n;
  if (p == 1 && c == 1)
    n = A / e;
  else if (p == 2 && c == 1)
    n = (A - C) / e;
  else if (p == 1 && c == 2)
    n = (A - B) / e;
  else if ((p == 4 && c == 1) || (p == 2 && c == 2))
    n = (A - B - C + e) / e;
  else
    n = (A - B * (p - 1) - C * (c - 1) + (c - 1) * e * (p - 1)) / e;
  const double k = double(c) * p;
  const double r = k * std::nearbyint(n / k);
  if (!(r > 0)) return 0;
  return r > 1e9 ? 0 : int32_t(r);
}

// --- The element ---

double TElement::WallPrandtl(double Tw) {
  const double l = Liq->ThermoCond(Tw, Percentage);
  return l > 0 ? Liq->DinVisc(Tw, Percentage) * Liq->HeatCapacity(Tw, Percentage) / l : 0;
}

void TElement::setRegim() {
  const double P = (Pin + Pout) / 2;
  hs = Ref->EnthalpyBubbleFromP(P);
  hss = Ref->EnthalpyDewFromP(P);
  if (hin < hss && hout < hss)
    regim = -1;
  else if (hin > hss && hout < hs)
    regim = 0;
  else if (hin > hs && hout > hs)
    regim = 1;
  else if (hin >= hss || hout <= hss)
    regim = (hin >= hs || hout <= hs) ? 4 : 3;
  else
    regim = 2;
}

double TElement::AlfaInRefLocal(double Tw) {
  const double P = (Pin + Pout) / 2;
  if (regim != 3) return EvapAlpha(*Ref, TubeLength, Tw, P, din, (hin + hout) / 2, MRefVel);
  const double ain = EvapAlpha(*Ref, TubeLength, Tw, Pin, din, hin, MRefVel);
  const double aout = EvapAlpha(*Ref, TubeLength, Tw, Pout, din, hout, MRefVel);
  const double r = (hs - hin) / ain + (hout - hs) / aout;
  return r != 0 ? dh / r : 0;
}

double TElement::HeatFlowInRefPrivLocal(double Tw) {
  const double a = AlfaInRefLocal(Tw);
  if (a == 0) return 0;
  return (Tw - (tliqm - DTML)) * SinRelative / (1 / a + FoulingRef);
}

double TElement::alfaExtLiqAcross(double Tw) {
  const double rho = Liq->Density(tliqm, Percentage), mu = Liq->DinVisc(tliqm, Percentage);
  const double lam = Liq->ThermoCond(tliqm, Percentage), cp = Liq->HeatCapacity(tliqm, Percentage);
  const double w = MLiqFlow / rho / (ntubeEkv * lt * (Sfx - DnarX));
  const double Re = rho * w * DnarX / mu;
  const double Nu = CrossFlowNu(WallPrandtl(Tw), mu * cp / lam, Re, Sdx / DnarX, Sfx / DnarX);
  return Nu * lam / DnarX;
}

double TElement::alfaExtLiqAlong(double Tw) {
  const double rho = Liq->Density(tliqm, Percentage), mu = Liq->DinVisc(tliqm, Percentage);
  const double lam = Liq->ThermoCond(tliqm, Percentage), cp = Liq->HeatCapacity(tliqm, Percentage);
  const double Re = rho * (MLiqFlow / rho / FliveAlong) * DhAlong / mu;
  const double Nu = NuTube(Re, mu * cp / lam, WallPrandtl(Tw), lt, DhAlong);
  return lam * Nu / DhAlong;
}

double TElement::HeatFlowExtLiqPriv(double Tw) {
  const double share = Ntubex > 0 ? double(NtubesAlong) / Ntubex : 0;
  const double aL = share * alfaExtLiqAlong(Tw) + (1 - share) * alfaExtLiqAcross(Tw);
  return (tliqm - Tw) / (1 / aL + WallTickX / ThermocondTr + FoulingLiq) * DnarX / din;
}

double TElement::findTwall() {
  setRegim();
  Twall = BisectRoot([this](double x) { return HeatFlowSolve(x); }, tliqm, tliqm - DTML, std::fabs(DTML) / 1000);
  return Twall;
}

double TElement::qLocal() {
  const double flux = HeatFlowExtLiqPriv(findTwall());
  if (flux > 0) {
    Fin = q / flux;
    Fout = Fin * DnarX / din;
  } else {
    // No heat flows at this element's temperatures: no surface would do.
    Fin = Fout = std::numeric_limits<double>::infinity();
  }
  Margin = Sout > 0 ? (Sout - Fout) / Sout * 100 : 0;
  return flux > 0 ? flux * Sin : 0;
}

void TElement::calcDPPin() {
  double P = Pout;
  for (int round = 0; round < 3; ++round) {
    const double x = Ref->xVap(P, (hin + hout) / 2);
    dp = TwoPhaseGradient(*Ref, FinTwist, RoughRel, din, x, P, MRefVel) * lt;
    Pin = Pout + dp;
    P = (Pout + Pin) / 2;
  }
}

// --- The model ---

STEvProperty::STEvProperty(const MainProperty& inGeom) : Main(inGeom) {}

STEvProperty::STEvProperty(const MainProperty& inGeom, const TRef& inRef, const TLiquid& inLiq,
                           const STEvInputs& inIpts)
    : Main(inGeom) {
  ReadInputs(inRef, inLiq, inIpts);
}

void STEvProperty::ReadInputs(const TRef& inRef, const TLiquid& inLiq, const STEvInputs& inIpts) {
  Ref = &inRef;
  Liq = inLiq;
  Liq.ClearFlags();
  ipts = inIpts;
}

void STEvProperty::Fail(int32_t code, const std::string& message) {
  // The first reason is the one the user needs.
  if (codemistake == 1 || codemistake == 2) return;
  codemistake = code;
  messmistake = message;
}

void STEvProperty::installFinning() {
  EfficiencyRib = 1;
  SinRelative = 1;
  roughRel = 0;
  if (!Main.FinEnable) return;
  const long double Hb = Main.FinHeightBefore, Hf = Main.FinHeight, d = Hb - Hf;
  if (Main.FinNum < 1 || !(Din > 0)) return;
  const long double theta = std::atan((2 * d + 2 * Hf + Din) * kPi / Main.FinNum * 0.5 / (Hb + d));
  const long double c = std::tan(theta) * 2 * d;
  const long double l = std::sqrt(std::pow(std::tan(theta) * Hf, 2) + std::pow(Hf / std::cos(Main.FinTwist), 2));
  SinRelative = double((l + c) * 2 * Main.FinNum / (kPi * Din));
  EfficiencyRib = 1;
  roughRel = Hf / Din;
}

double STEvProperty::AreaBuffleCutRel() const {
  const double a = 0.5 - Main.BaffleCut;
  const double b = std::sqrt(std::max(0.0, 0.25 - a * a));
  return (kPi / 8 - a * b - std::asin(std::clamp(2 * a, -1.0, 1.0)) / 4) / (kPi / 4);
}

double STEvProperty::ExtArea() const { return kPi * Main.DnarX * Main.Ntubex * Main.TubeLength; }

double STEvProperty::InTubesVolume() const {
  const double din = Main.DnarX - 2 * Main.WallTickX;
  return kPi * din * din / 4 * Main.TubeLength * Main.Ntubex;
}

double STEvProperty::InShellVolume() const {
  const double Di = Main.ShellDiameter - 2 * Main.ShellWallThickness;
  return kPi * Di * Di / 4 * Main.ShellLength - kPi * Main.DnarX * Main.DnarX / 4 * Main.TubeLength * Main.Ntubex;
}

double STEvProperty::massCalculated() const {
  // The inner diameter from the record itself: the rating sets Din only after this.
  const double D = Main.DnarX, din = D - 2 * Main.WallTickX;
  const double Ds = Main.ShellDiameter, Dsi = Ds - 2 * Main.ShellWallThickness;
  // Designs built in the window carry the shell material in DensityShell only.
  const double shellDensity = Main.ShellDensity > 0 ? Main.ShellDensity : Main.DensityShell;
  return Main.Ntubex * kPi * (D * D - din * din) / 4 * Main.TubeLength * Main.DensityTr +
         kPi * (Ds * Ds - Dsi * Dsi) / 4 * Main.ShellLength * shellDensity;
}

void STEvProperty::Previous() {
  const TRef& ref = *Ref;
  const double p = ipts.Percentage;
  const double D = Main.DnarX;
  massCalculate = massCalculated();
  partSh = 0.1;
  partEvap = 0.9;
  Din = D - 2 * Main.WallTickX;
  installFinning();

  PressDew = SatP(ref, ipts.TEvapDew);
  Hin = LiquidBeforeValve(ref, ipts.tsc, ipts.tCond);
  Hout = VapourAtOutlet(ref, ipts.TEvapDew, ipts.tsh);

  MassflowRef = RefMassFlowEvap(ref, ipts.Duty, ipts.tsh, ipts.tsc, ipts.tCond, ipts.TEvapDew);
  MassflowLiq = RhoLiq(ipts.tLiqIn) * ipts.VolFlowLiqIn;
  Qgaz = SuperheatEnthalpy(ref, ipts.TEvapDew, ipts.tsh) * MassflowRef;
  tLiqSh = ipts.tLiqIn - Qgaz / (CpLiq(ipts.tLiqIn) * MassflowLiq);
  DTSH = DTSuperheat();

  DensityLiqAv = Liq.MiddleDensity(ipts.tLiqOut, ipts.tLiqIn, p);
  HeatCapacityLiqAv = Liq.MiddleHeatCapacity(ipts.tLiqOut, ipts.tLiqIn, p);
  DinViscLiqAv = Liq.MiddleDinVisc(ipts.tLiqOut, ipts.tLiqIn, p);
  ThermoCondLiqAv = Liq.MiddleThermoCond(ipts.tLiqOut, ipts.tLiqIn, p);
  VolFlowAverage = MassflowLiq / DensityLiqAv;

  nTubeAv = double(Main.Ntubex) / Main.NRowsx;
  nTubeEkv = 1.35 * nTubeAv;
  Pcut = std::acos(1 - Main.BaffleCut) * Main.NRowsx * Main.Sfx;
  AreaCutRel = AreaBuffleCutRel();
  RowsAlong = RoundInt(Main.NRowsx * Main.BaffleCut);
  RowsCross = Main.NRowsx - 2 * RowsAlong;
  NtubesAlong = RoundInt(Main.Ntubex * AreaCutRel);
  FliveAlong = (Main.Sdx * Main.Sfx - kPi * D * D / 4) * NtubesAlong;
  DhAlong = 4 * FliveAlong / (NtubesAlong * kPi * D + Pcut);
  FliveExtCross = nTubeEkv * Main.TubeLength / (Main.NBaffles + 1) * (Main.Sfx - D) * 1.06;
  FliveExtCrFirst = nTubeEkv * Main.FirstBaffleDistance * (Main.Sfx - D);
  FliveExtCrLast = nTubeEkv * Main.LastBaffleDistance * (Main.Sfx - D);
  FliveExtCrM = nTubeEkv * Main.BaffleDistance * (Main.Sfx - D);

  const double rhoIn = RhoLiq(ipts.tLiqIn), rhoOut = RhoLiq(ipts.tLiqOut);
  wLiqFirst = VolFlowAverage / FliveExtCrFirst * DensityLiqAv / rhoIn;
  wLiqLast = VolFlowAverage / FliveExtCrLast * DensityLiqAv / rhoOut;
  wLiqM = VolFlowAverage / FliveExtCrM;
  wLiqAv = VolFlowAverage / FliveExtCross;
  wliqAlongAv = VolFlowAverage / FliveAlong;

  ReliqFirst = rhoIn * wLiqFirst * D / Liq.DinVisc(ipts.tLiqIn, p);
  ReLiqlast = rhoOut * wLiqLast * D / Liq.DinVisc(ipts.tLiqOut, p);
  ReLiqM = DensityLiqAv * wLiqM * D / DinViscLiqAv;
  ReLiqAv = DensityLiqAv * wLiqAv * D / DinViscLiqAv;
  ReliqAlongAv = DensityLiqAv * wliqAlongAv * DhAlong / DinViscLiqAv;
  PrLiqAv = DinViscLiqAv * HeatCapacityLiqAv / ThermoCondLiqAv;

  tStart = InletTemperature(ref, ipts.TEvapDew, ipts.tsc, ipts.tCond);
  tm = MeanEvapTemperature(ref, ipts.TEvapDew, ipts.tsc, ipts.tCond);
  xVap = InletQuality(ref, ipts.TEvapDew, ipts.tsc, ipts.tCond);
  DTEvCFl = DTOnlyEvapCounterFlow();
  DTEvDFl = DTOnlyEvapDirectFlow();
  DTEvap = DTOnlyEvap();
  tLiqMean = tm + DTEvap;
  FliveIn = kPi * Din * Din / 4 * Main.Ntubex / Main.NPassesX;
  q0 = EvapEnthalpyDiff(ref, ipts.tsh, ipts.tsc, ipts.tCond, ipts.TEvapDew);
  MassRefVelocity = MassflowRef / FliveIn;
  wRefOut = MassRefVelocity / ref.DensityDewFromP(PressDew);
  Pm = SatP(ref, tm);
}

// --- Mean temperature differences ---

double STEvProperty::DTOnlyEvapTm() const {
  const double d1 = ipts.tLiqOut - tm, d2 = tLiqSh - tm;
  if (d1 == d2) return d2;
  return (tLiqSh - ipts.tLiqOut) / std::log(d2 / d1);
}

double STEvProperty::DTOnlyEvapCounterFlow() const {
  return LogMean(ipts.tLiqOut - tStart, tLiqSh - ipts.TEvapDew);
}

double STEvProperty::DTOnlyEvapDirectFlow() const {
  const double d1 = tLiqSh - tStart, d2 = ipts.tLiqOut - ipts.TEvapDew;
  if (d1 == d2) return d2;
  return (d1 - d2) / std::log(d1 / d2);
}

double STEvProperty::DTSuperheat() const {
  const double tout = ipts.TEvapDew + ipts.tsh;
  auto lm = [](double d1, double d2) { return d1 == d2 ? d2 : (d1 - d2) / std::log(d1 / d2); };
  return (lm(ipts.tLiqIn - tout, tLiqSh - ipts.TEvapDew) + lm(ipts.tLiqIn - ipts.TEvapDew, tLiqSh - tout)) / 2;
}

// --- Zone coefficients and fluxes ---

double STEvProperty::WallPrandtl(double Tw) {
  const double p = ipts.Percentage;
  const double l = Liq.ThermoCond(Tw, p);
  return l > 0 ? Liq.DinVisc(Tw, p) * Liq.HeatCapacity(Tw, p) / l : 0;
}

double STEvProperty::AlfaInRef(double Tw) {
  if (ipts.AlfaEvCalculateMethod == 1)
    AlfaR = EvapAlphaMean(*Ref, 5, Tw, Pm, Din, 0.999, xVap, MassRefVelocity);
  else
    AlfaR = PoolBoilingAlpha(*Ref, Din, Tw, tm, Pm, MassRefVelocity);
  return AlfaR;
}

double STEvProperty::HeatFlowInRefPriv(double Tw) {
  const double a = AlfaInRef(Tw);
  if (a == 0) return 0;
  return (Tw - tm) * SinRelative / (1 / a + ipts.FoulingRef);
}

double STEvProperty::alfaInGasRef(double massflow) {
  const TRef& ref = *Ref;
  const double mu = ref.ViscosityDewFromP(PressDew), lam = ref.ThermalConductivityDewFromP(PressDew);
  const double cp = ipts.tsh > 0 ? SuperheatEnthalpy(ref, ipts.TEvapDew, ipts.tsh) / ipts.tsh : ref.CpDew(PressDew);
  const double Pr = mu * cp / lam;
  const double Re = massflow / FliveIn * Din / mu;
  const double Nu = NuTube(Re, Pr, Pr, Main.TubeLength, Din);
  return SinRelative / (1 / (lam * Nu / Din) + ipts.FoulingRef);
}

double STEvProperty::HeatInGasRef(double Tw, double tr) { return alfaInGasRef(MassflowRef) * (Tw - tr); }

double STEvProperty::alfaExtLiqAcross(double Tw) {
  const double D = Main.DnarX;
  const double Nu = CrossFlowNu(WallPrandtl(Tw), PrLiqAv, ReLiqM, Main.Sdx / D, Main.Sfx / D);
  return Nu * ThermoCondLiqAv / D;
}

double STEvProperty::alfaExtLiqAlong(double Tw) {
  const double Nu = NuTube(ReliqAlongAv, PrLiqAv, WallPrandtl(Tw), Main.BaffleDistance, DhAlong);
  return Nu * ThermoCondLiqAv / DhAlong;
}

double STEvProperty::HeatFlowExtLiqPriv(double Tw, double tL) {
  const double share = Main.Ntubex > 0 ? double(NtubesAlong) / Main.Ntubex : 0;
  AlfaL = share * alfaExtLiqAlong(Tw) + (1 - share) * alfaExtLiqAcross(Tw);
  return (tL - Tw) / (1 / AlfaL + Main.WallTickX / Main.ThermocondTr + ipts.Foulingliq) * Main.DnarX / Din;
}

double STEvProperty::findTwall() {
  return ChordRoot([this](double x) { return HeatFlowSolve(x); }, tLiqMean, tm, 0.01);
}

double STEvProperty::HeatFlowSHSolve(double x, double tL) {
  return HeatInGasRef(x, tL - DTSH) - HeatFlowExtLiqPriv(x, tL);
}

double STEvProperty::findTwallSH() {
  const double tL = (ipts.tLiqIn + tLiqSh) / 2;
  return ChordRoot([this, tL](double x) { return HeatFlowSHSolve(x, tL); }, tL, tL - DTSH, 0.01);
}

double STEvProperty::AreaSHNeed() {
  if (ipts.tsh <= 0) return 0;
  const double tL = (ipts.tLiqIn + tLiqSh) / 2;
  const double Tw = findTwallSH();
  const double flux = HeatInGasRef(Tw, tL - DTSH);
  if (!(flux > 0)) return std::numeric_limits<double>::infinity();
  return Qgaz / flux * Main.DnarX / Din;
}

double STEvProperty::AreaNeed() {
  const double sh = AreaSHNeed();
  const double Tw = findTwall();
  const double flux = HeatFlowInRefPriv(Tw);
  HeatFlowExtLiqPriv(Tw, tLiqMean);  // the liquid coefficient at the wall found
  const double area = flux > 0 ? sh + (ipts.Duty - Qgaz) / flux * Main.DnarX / Din
                               : std::numeric_limits<double>::infinity();
  partSh = area > 0 && std::isfinite(area) ? sh / area : 0;
  partEvap = 1 - partSh;
  return area;
}

double STEvProperty::MarginArea() {
  const double A = ExtArea();
  Margin = (A - AreaNeed()) / A * 100;
  return Margin;
}

// --- Refrigerant pressure drops ---

double STEvProperty::TubeRefGasDP(double massflow, double P) {
  return TwoPhaseGradient(*Ref, double(Main.FinTwist), double(roughRel), Din, 1, P, massflow / FliveIn) *
         Main.NPassesX * Main.TubeLength * partSh;
}

double STEvProperty::RefDPHomogenic(double Xin, double Xout, double massflow, double T) {
  const double P = SatP(*Ref, T);
  return AccelerationDP(*Ref, Din, MassRefVelocity, P, Xout, Xin) +
         TwoPhaseDP(*Ref, 100, double(Main.FinTwist), double(roughRel), Din, Main.NPassesX * Main.TubeLength, P,
                    MassRefVelocity, Xout, Xin) +
         TubeRefGasDP(massflow, P);
}

double STEvProperty::RefDPMullSthHeck(double Xin, double Xout, double massflow, double T) {
  const double P = SatP(*Ref, T);
  return AccelerationDP(*Ref, Din, MassRefVelocity, P, Xout, Xin) +
         MSHDP(*Ref, 100, double(Main.FinTwist), double(roughRel), Din, Main.NPassesX * Main.TubeLength, P,
               MassRefVelocity, Xout, Xin) +
         TubeRefGasDP(massflow, P);
}

double STEvProperty::RefTubeDP() { return RefDPHomogenic(xVap, 1, MassflowRef, ipts.TEvapDew); }

double STEvProperty::TStartEvap() {
  RefPD = RefDPHomogenic(xVap, 1, MassflowRef, tm);
  PressStart = PressDew + RefPD - TubeRefGasDP(MassflowRef, SatP(*Ref, tm));
  return InletTemperature(*Ref, Ref->TDewFromP(PressStart), ipts.tsc, ipts.tCond);
}

double STEvProperty::NozzleLoss(bool expansion, double m, double fmin, double fmax, double P, double x) {
  const TRef& ref = *Ref;
  if (!(fmin > 0)) return 0;
  const double G = m / fmin;
  const double zeta = expansion ? ExpansionDzeta(fmax, fmin) : ContractionDzeta(fmax, fmin);
  // The flow keeps its enthalpy while the pressure changes.
  const double hl = ref.EnthalpyBubbleFromP(P), hv = ref.EnthalpyDewFromP(P);
  const double h = hl + x * (hv - hl);
  auto loss = [&](double p, double q) {
    const double eps = VoidFraction(ref, Main.DiamNozzles, G, p, q);
    const double rho = ref.DensityDewFromP(p) * eps + (1 - eps) * ref.DensityBubbleFromP(p);
    return rho > 0 ? G * G * zeta / (2 * rho) : 0;
  };
  double dP = loss(P, x);
  for (int round = 0; round < kNozzleRounds; ++round) {
    if (!(dP > 0) || !std::isfinite(dP)) return Finite(dP);
    const double dNew = loss(P + dP, ref.xVap(P + dP, h));
    const double prev = dP;
    dP = (dP + dNew) / 2;
    if (std::fabs(prev - dNew) / prev < 0.05) return dP;
  }
  Fail(3, "Потери давления на входе в трубки не сошлись за " + std::to_string(kNozzleRounds) + " приближений");
  return dP;
}

double STEvProperty::DPRefExpansion(double m, double fmin, double fmax, double P, double x) {
  return NozzleLoss(true, m, fmin, fmax, P, x);
}

double STEvProperty::DPRefConfusion(double m, double fmin, double fmax, double P, double x) {
  return NozzleLoss(false, m, fmin, fmax, P, x);
}

double STEvProperty::DPNozzle(double x, double massflow, double Pout) {
  if (Main.Ntubex < 1) return 0;
  const double m = Main.NPassesX * massflow / Main.Ntubex;
  const double f = kPi * Main.DiamNozzles * Main.DiamNozzles / 4;
  const double d1 = DPRefExpansion(m, f, kPi * Din * Din / 4, Pout, x);
  const double P = Pout + d1;
  const double xin = InletQuality(*Ref, Ref->TDewFromP(P), ipts.tsc, ipts.tCond);
  const double d2 = DPRefConfusion(m, f, std::sqrt(3.0) * Main.Sdx * Main.Sdx / 2, P, xin);
  return d1 + d2;
}

// --- Shell side ---

double STEvProperty::ShellDzeta(double Re) const {
  return StaggeredRowDzeta(90, Main.Sdx, Main.Sfx, Main.DnarX, Re);
}

double STEvProperty::ShellLiqDP() {
  const double rows = Main.NRowsx - RowsAlong;
  const double lamA = AlongBundleFriction(Main.Sdx, Main.Sfx, Main.DnarX, ReliqAlongAv);
  const double tin = ipts.tLiqIn, tout = ipts.tLiqOut;
  return RhoLiq(tin) * ShellDzeta(ReliqFirst) * wLiqFirst * wLiqFirst / 2 * rows +
         0.5 * ShellDzeta(ReLiqM) * wLiqM * wLiqM * DensityLiqAv / 2 * rows * (Main.NBaffles - 1) +
         RhoLiq(tout) * ShellDzeta(ReLiqlast) * wLiqLast * wLiqLast / 2 * rows +
         wliqAlongAv * wliqAlongAv * DensityLiqAv / 2 * lamA * Main.TubeLength / DhAlong +
         wLiqM * wLiqM * DensityLiqAv * 2 * (tout - tin) / ((tout + tin) / 2 + 273.15) / 2;
}

// --- Zone rating ---

void STEvProperty::MainSolve() {
  codemistake = 0;
  messmistake.clear();
  enable = true;
  NumIteration = 0;
  M.clear();
  if (!Ref || Ref->Empty()) return Fail(1, "Хладагент не загружен"), Finish();
  Previous();
  tStart = InletTemperature(*Ref, ipts.TEvapDew, ipts.tsc, ipts.tCond);
  tm = (tStart + ipts.TEvapDew) / 2;
  Pm = SatP(*Ref, tm);
  // Every rating starts as on a fresh object: a margin left by an earlier rating would end the
  // loop after its first pass.
  Margin = 0;
  bool settled = false;
  for (int pass = 1; pass <= kZonePasses && !settled; ++pass) {
    NumIteration = pass;
    Pm = SatP(*Ref, tm);
    RefPD = RefDPHomogenic(xVap, 1, MassflowRef, tm);
    PressStart = PressDew + RefPD - TubeRefGasDP(MassflowRef, Pm);
    const double tDewStart = Ref->TDewFromP(PressStart);
    DTDP = tDewStart - ipts.TEvapDew;
    tStart = InletTemperature(*Ref, tDewStart, ipts.tsc, ipts.tCond);
    tm = (tStart + ipts.TEvapDew) / 2;
    Pm = SatP(*Ref, tm);
    DTEvap = DTOnlyEvap();
    tLiqMean = tm + DTEvap;
    xVap = InletQuality(*Ref, tm, ipts.tsc, ipts.tCond);
    const double previous = Margin;
    MarginArea();
    if (!std::isfinite(Margin)) break;
    settled = std::fabs(Margin - previous) < 1;
  }
  if (!settled && std::isfinite(Margin))
    Fail(3, "Зонный расчет не сошелся за " + std::to_string(kZonePasses) + " проходов: запас менялся более чем на 1%");
  LPD = LiqDP();
  wRefIn = MassRefVelocity / Ref->DensityVapLiqFromP(PressStart, xVap);
  wRefStrat = StratificationVelocity(*Ref, 0, Din, PressStart);
  HPD = DPNozzle(xVap, MassflowRef, PressStart);
  Capacity = ipts.Duty;
  Finish();
}

void STEvProperty::Finish() {
  const double keys[] = {Margin, MassflowRef, MassflowLiq, tm, tStart, RefPD, HPD, LPD, wRefOut, wRefIn,
                         wRefStrat, wLiqM, AlfaR, AlfaL, Capacity, DTEvap, PressStart};
  const bool refused = codemistake == 1;
  bool bad = refused || codemistake == 2;
  if (!bad)
    for (double v : keys)
      if (!std::isfinite(v)) bad = true;
  if (!bad) return;
  if (codemistake != 1 && codemistake != 2) {
    codemistake = 2;
    // The usual reason: the liquid does not reach a temperature above the evaporating one, or
    // no heat passes at all.
    messmistake = "Расчет невозможен при заданных условиях: нет теплообмена (проверьте температуры жидкости и кипения)";
  }
  enable = false;
  // No margin exists; what was found finite (flows, pressure drops, velocities) stays to show why.
  Margin = 0;
  Capacity = 0;
  for (double* v : {&RefPD, &HPD, &LPD, &wRefIn, &wRefStrat, &AlfaR, &AlfaL, &DTEvap, &DTDP, &tLiqMean, &PressStart,
                    &partSh, &partEvap, &MassflowRef, &MassflowLiq, &tm, &tStart, &wRefOut, &wLiqM, &q0, &xVap,
                    &DTSH, &tLiqSh, &DTEvCFl, &DTEvDFl, &ReLiqAv, &Qgaz, &MassRefVelocity})
    *v = refused ? 0 : Finite(*v);
}

// --- Element rating ---

bool STEvProperty::initM() {
  M.clear();
  const int passes = Main.NPassesX, comps = Main.NBaffles + 1;
  if (passes < 1 || Main.NBaffles < 0 || Main.Ntubex < passes) return false;
  const double D = Main.DnarX, A = ExtArea();
  M.assign(std::size_t(passes), std::vector<TElement>(std::size_t(comps)));
  for (int k = 0; k < passes; ++k)
    for (int j = 0; j < comps; ++j) {
      TElement& e = M[std::size_t(k)][std::size_t(j)];
      e.lt = j == 0 ? Main.FirstBaffleDistance : j == Main.NBaffles ? Main.LastBaffleDistance
                                                                    : Main.BaffleDistance;
      e.Ntube = Main.Ntubex / passes;
      e.Sout = e.Ntube * kPi * D * e.lt;
      e.Sin = e.Ntube * kPi * Din * e.lt;
      e.q0 = e.q = ipts.Duty * e.Sout / A;
      e.dp = 0;
      e.Pin = e.Pout = PressDew;
      e.MRefVel = MassRefVelocity;
      e.MLiqFlow = MassflowLiq;
      e.Ref = Ref;
      e.Liq = &Liq;
      e.din = Din;
      e.DnarX = D;
      e.Sfx = Main.Sfx;
      e.Sdx = Main.Sdx;
      e.TubeLength = Main.TubeLength;
      e.FoulingRef = ipts.FoulingRef;
      e.RoughRel = double(roughRel);
      e.FinTwist = double(Main.FinTwist);
      e.SinRelative = SinRelative;
      e.Percentage = ipts.Percentage;
      e.ntubeEkv = nTubeEkv;
      e.DhAlong = DhAlong;
      e.FliveAlong = FliveAlong;
      e.ThermocondTr = Main.ThermocondTr;
      e.NtubesAlong = NtubesAlong;
      e.Ntubex = Main.Ntubex;
      e.WallTickX = Main.WallTickX;
      e.FoulingLiq = ipts.Foulingliq;
    }
  return true;
}

// Element k along the refrigerant path: pass 0 forward, pass 1 back, and so on.
TElement& STEvProperty::PathElement(int k) {
  const int comps = Main.NBaffles + 1;
  const int pass = k / comps, step = k % comps;
  const int j = pass % 2 == 0 ? step : comps - 1 - step;
  return M[std::size_t(pass)][std::size_t(j)];
}

void STEvProperty::MfloodH() {
  const int n = Main.NPassesX * (Main.NBaffles + 1);
  double h = Hin;
  for (int k = 0; k < n; ++k) {
    TElement& e = PathElement(k);
    e.hin = h;
    e.dh = (Hout - Hin) * e.q / ipts.Duty;
    e.hout = e.hin + e.dh;
    h = e.hout;
  }
}

void STEvProperty::MfloodDP() {
  const int n = Main.NPassesX * (Main.NBaffles + 1);
  double P = PressDew;
  for (int k = n - 1; k >= 0; --k) {
    TElement& e = PathElement(k);
    e.Pout = P;
    e.calcDPPin();
    P = e.Pin;
  }
}

void STEvProperty::MfloodTref() {
  for (auto& row : M)
    for (TElement& e : row) {
      e.tRefin = Ref->TFromPH(e.Pin, e.hin);
      e.tRefout = Ref->TFromPH(e.Pout, e.hout);
      e.tRefm = (e.tRefin + e.tRefout) / 2;
    }
}

void STEvProperty::MfloodTliq() {
  const int comps = Main.NBaffles + 1;
  const double m = MassflowLiq, p = ipts.Percentage;
  // The element crossed with `heat` W by the flow `share` of the liquid entering at t.
  auto cross = [&](TElement& e, double t, double heat) {
    e.tLiqIn = t;
    e.dTLiq = heat / (Liq.HeatCapacity(t, p) * m);
    e.tliqout = t - e.dTLiq;
    e.tliqm = (e.tLiqIn + e.tliqout) / 2;
    return e.tliqout;
  };
  auto el = [&](int k, int j) -> TElement& { return M[std::size_t(k)][std::size_t(j)]; };
  switch (Main.NPassesX) {
    case 1: {
      // The outlet is known: march back towards the inlet (cp at the known end).
      double t = ipts.tLiqOut;
      for (int j = 0; j < comps; ++j) {
        TElement& e = el(0, j);
        e.tliqout = t;
        e.dTLiq = e.q / (Liq.HeatCapacity(t, p) * m);
        e.tLiqIn = t + e.dTLiq;
        e.tliqm = (e.tLiqIn + e.tliqout) / 2;
        t = e.tLiqIn;
      }
      break;
    }
    case 2: {
      double t = ipts.tLiqIn;
      for (int j = 0; j < comps; ++j) {
        const int first = j % 2 == 0 ? 1 : 0;
        t = cross(el(first, j), t, el(first, j).q);
        t = cross(el(1 - first, j), t, el(1 - first, j).q);
      }
      break;
    }
    case 4: {
      // First compartment: two halves, pass 2 then 1 and pass 3 then 0.
      const double tin = ipts.tLiqIn;
      const double a = cross(el(2, 0), tin, 2 * el(2, 0).q);
      const double b = cross(el(3, 0), tin, 2 * el(3, 0).q);
      const double a1 = cross(el(1, 0), a, 2 * el(1, 0).q);
      const double b0 = cross(el(0, 0), b, 2 * el(0, 0).q);
      if (comps == 1) break;
      double t = (a1 + b0) / 2;
      for (int j = 1; j < comps - 1; ++j)
        for (int k = 0; k < 4; ++k) t = cross(el(k, j), t, el(k, j).q);
      // Last compartment: split again, passes 0 and 1 side by side, then 3 after 0 and 2 after 1.
      const int j = comps - 1;
      const double q01 = el(0, j).q + el(1, j).q, q23 = el(3, j).q + el(2, j).q;
      const double t0 = cross(el(0, j), t, q01);
      const double t1 = cross(el(1, j), t, q01);
      cross(el(3, j), t0, q23);
      cross(el(2, j), t1, q23);
      break;
    }
    default:
      break;
  }
}

void STEvProperty::MfloodDTML() {
  for (auto& row : M)
    for (TElement& e : row) {
      const double a = std::fabs(e.tliqout - e.tRefin), b = std::fabs(e.tLiqIn - e.tRefout);
      const double hi = std::max(a, b), lo = std::min(a, b);
      if (lo != 0 && hi / lo <= 1.7)
        e.DTML = e.tliqm - e.tRefm;
      else if (lo != 0)
        e.DTML = (hi - lo) / std::log(hi / lo);
      else
        e.DTML = 0;
    }
}

double STEvProperty::MfindQ() {
  double S = 0;
  for (auto& row : M)
    for (TElement& e : row) {
      e.q = e.qLocal();
      S += e.q;
    }
  if (S > 0)
    for (auto& row : M)
      for (TElement& e : row) e.q = ipts.Duty * e.q / S;
  return S;
}

double STEvProperty::diffMargin() const {
  double hi = -std::numeric_limits<double>::infinity(), lo = std::numeric_limits<double>::infinity();
  for (const auto& row : M)
    for (const TElement& e : row) {
      hi = std::max(hi, e.Margin);
      lo = std::min(lo, e.Margin);
    }
  return M.empty() ? 0 : hi - lo;
}

double STEvProperty::mMargin() const {
  const double A = ExtArea();
  double F = 0;
  for (const auto& row : M)
    for (const TElement& e : row) F += e.Fout;
  return (A - F) / A * 100;
}

void STEvProperty::Iteration() {
  int counter = 0;
  double spread = 0;
  do {
    MfloodTliq();
    MfloodH();
    MfloodDP();
    MfloodTref();
    MfloodDTML();
    Capacity = MfindQ();
    ++counter;
    spread = diffMargin();
    // A spread that is not a number cannot shrink: more rounds would only repeat it.
    if (!std::isfinite(spread)) break;
  } while (spread >= 2 && counter <= kElementRounds);
  NumIteration = counter;
  if (std::isfinite(spread) && spread >= 2)
    Fail(3, "Поэлементный расчет не сошелся за " + std::to_string(counter) +
                " итераций: запасы элементов различаются на " + FormatFixed(spread, 15, 1, ',') + "%");
}

void STEvProperty::MSolve() {
  codemistake = 0;
  messmistake.clear();
  enable = true;
  NumIteration = 0;
  M.clear();
  if (!Ref || Ref->Empty()) return Fail(1, "Хладагент не загружен"), Finish();
  const int passes = Main.NPassesX;
  if (passes != 1 && passes != 2 && passes != 4) {
    Fail(1, "Поэлементный расчет возможен только для 1, 2 и 4 ходов хладагента (задано " + std::to_string(passes) +
                ")");
    return Finish();
  }
  Previous();
  if (!initM()) {
    Fail(1, "Поэлементный расчет невозможен: трубок меньше, чем ходов хладагента");
    return Finish();
  }
  Iteration();
  Margin = mMargin();
  for (const auto& row : M)
    for (const TElement& x : row)
      if (!std::isfinite(x.Fout)) {
        // Where the refrigerant, warmed by its own pressure drop, is not colder than the liquid, no
        // surface is enough: the margin does not exist.
        Fail(2,
             "Теплообмен невозможен в части элементов: температура хладагента не ниже температуры жидкости "
             "(велики потери давления по хладагенту или мал температурный напор)");
        break;
      }
  LPD = LiqDP();
  TElement& first = M[0][0];
  TElement& last = M[std::size_t(passes - 1)][passes % 2 == 1 ? std::size_t(Main.NBaffles) : 0];
  const double x = Ref->xVap(first.Pin, first.hin);
  HPD = DPNozzle(x, MassflowRef, first.Pin);
  RefPD = first.Pin - last.Pout;
  PressStart = first.Pin;
  wRefIn = MassRefVelocity / Ref->DensityVapLiqFromP(first.Pin, xVap);
  wRefStrat = StratificationVelocity(*Ref, 0, Din, first.Pin);
  Finish();
}

// --- Sheets ---

TTechar STEvProperty::shortReport(int32_t langInt, char sep) {
  TLanguageTable t;
  t.SetLanguage(langInt);
  auto fx = [sep](double v, int digits) { return FormatFixed(v, 15, digits, sep); };
  const double p = ipts.Percentage;
  TTechar r;
  r.add("", "");
  r.add(t.RequiredCoolingCapacity_kW, fx(ipts.Duty / 1000, 2));
  r.add(t.Margin_pct, fx(Margin, 1));
  r.add("", "");
  r.add(t.InitialData + " " + t.OnTheRefrigerantTitle, "");
  r.add(t.RefrigerantName, Ref ? Ref->SatProp.RefName : std::string());
  r.add(t.SetBoilingPointDew_C, fx(ipts.TEvapDew, 2));
  r.add(t.CondensationTemperature_C, fx(ipts.tCond, 2));
  r.add(t.SubcoolingInCondenser_K, fx(ipts.tsc, 2));
  r.add(t.SuperheatInEvaporator_K, fx(ipts.tsh, 2));
  r.add(t.ContaminationCoeff + " " + t.FromRefrigerantSide + t.OilFilm + t.FoulingUnit, fx(ipts.FoulingRef, 6));
  r.add("", "");
  r.add(t.InitialData + " " + t.OnTheLiquidTitle, "");
  std::string liquid = Liq.getName(langInt);
  // A liquid of one concentration column has no percentage to show.
  if (Liq.Prop && Liq.Prop->atribute == kLiqSolution) liquid += " " + fx(p, 0) + "%";
  r.add(t.LiquidName, liquid);
  r.add(t.InletLiquidTemperature_C, fx(ipts.tLiqIn, 2));
  r.add(t.OutletLiquidTemperature_C, fx(ipts.tLiqOut, 2));
  r.add(t.FlowRateOfLiquid_m3h, fx(ipts.VolFlowLiqIn * 3600, 2));
  // The sheet's own label for the liquid fouling line names the refrigerant side.
  r.add(t.ContaminationCoeff + " " + t.FromRefrigerantSide2 + t.FoulingUnit, fx(ipts.Foulingliq, 6));
  r.add("", "");
  r.add(t.ResultsTitle, "");
  r.add(t.EvaporatorName, Main.Name);
  r.add(t.NumberOfRefrigerationCircuits, std::to_string(Main.CircuitX));
  r.add(t.Margin_pct, fx(Margin, 1));
  r.add(t.HeatExchangeSurface_m2, fx(ExtArea(), 1));
  r.add(t.EvaporationAverageTemperature + t.MiddlePointSuffix, fx(tm, 2));
  r.add(t.RefrigerantSideVolume_l, fx(InTubesVolume() * 1000, 1));
  r.add(t.LiquidSideVolume_l, fx(InShellVolume() * 1000, 1));
  r.add(t.RefrigerantSidePressureDrop_kPa, fx(RefPD / 1000, 1));
  r.add(t.VapourRefrigerantVelocity_ms, fx(wRefOut, 2));
  r.add(t.LiquidSidePressureDrop_kPa, fx(LPD / 1000, 1));
  r.add(t.LiquidVelocity_ms, fx(wLiqM, 2));
  if (Main.TypeSTEv == "I")
    r.add(t.MovementOfTheRefrigerant, t.Direct);
  else if (Main.TypeSTEv == "U")
    r.add(t.MovementOfTheRefrigerant, t.ReturnableUShaped);
  r.add(t.NumberOfRefrigerationPasses, std::to_string(Main.NPassesX));
  r.add(t.RefrigerantSideConnections, Main.InOutRefDimentions);
  r.add(t.LiquidSideConnections, Main.InOutLiqDimentions);
  r.add(t.DimensionsLWH_mm, Main.Dimentions);
  r.add(t.Mass_kg, fx(Main.massInst, 1));
  const std::string* material = Main.DensityTr == 8900   ? &t.Copper
                                : Main.DensityTr == 2710 ? &t.Aluminium
                                : Main.DensityTr == 8000 ? &t.StainlessSteel
                                : Main.DensityTr == 8899 ? &t.CuNickel10
                                                         : nullptr;
  if (material) r.add(t.TubeMaterial, *material);
  r.add("", "");
  r.add(t.AverageLiquidPropertiesTitle, "");
  const double tmean = (ipts.tLiqIn + ipts.tLiqOut) / 2;
  r.add(t.Temperature_C, fx(tmean, 2));
  r.add(t.Density_kgm3, fx(Finite(Liq.Density(tmean, p)), 2));
  r.add(t.HeatCapacity_JkgK, fx(Finite(Liq.HeatCapacity(tmean, p)), 2));
  r.add(t.DynamicViscosity_cP, fx(Finite(Liq.DinVisc(tmean, p) * 1000), 4));
  r.add(t.HeatConductivity_WmK, fx(Finite(Liq.ThermoCond(tmean, p)), 4));
  return r;
}

TTechar STEvProperty::fullReport(int32_t langInt, char sep) {
  TLanguageTable t;
  t.SetLanguage(langInt);
  auto fx = [sep](double v, int digits) { return FormatFixed(v, 15, digits, sep); };
  TTechar r = shortReport(langInt, sep);
  r.add(TTechar::kPageBreak, "");
  r.add(t.HeatExchangerCoilDataTitle, "");
  r.add(t.NumberOfRefrigerationCircuits, std::to_string(Main.CircuitX));
  r.add(t.TubesOuterDiameter_mm, fx(Main.DnarX * 1000, 3));
  r.add(t.TubesWallThickness_mm, fx(Main.WallTickX * 1000, 3));
  r.add(t.NumberOfTubesInCrossSection, std::to_string(Main.Ntubex));
  r.add(t.NumberOfRefrigerationPasses, std::to_string(Main.NPassesX));
  r.add(t.LengthOfOnePassTube, fx(Main.TubeLength * 1000, 0));
  r.add(t.StepIntoTheDeep_mm + " X " + t.StepAlongTheFront_mm,
        fx(Main.Sdx * 1000, 1) + "X" + fx(Main.Sfx * 1000, 1));
  r.add(t.RelativePositionOfTubes, Main.Configurationx == 0 ? t.Staggered : t.Corridor);
  const std::string* material = Main.DensityTr == 8900   ? &t.Copper
                                : Main.DensityTr == 2710 ? &t.Aluminium
                                : Main.DensityTr == 8000 ? &t.StainlessSteel
                                : Main.DensityTr == 8899 ? &t.CuNickel10
                                                         : nullptr;
  r.add(t.TubeMaterial, material ? *material : std::string());
  r.add(t.LiquidConnectionDiameters_mm, fx(Main.DiamLiqInOutlet * 1000, 1));
  r.add(t.NumberOfLiquidFlows, std::to_string(Main.LiqInletNumber));
  return r;
}

}  // namespace coolsel
