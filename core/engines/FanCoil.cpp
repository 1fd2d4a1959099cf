#include "engines/FanCoil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "correlations/AirSide.h"
#include "correlations/TubeSide.h"
#include "numerics/UnitMath.h"
#include "numerics/UnitUtil.h"
#include "properties/AirSpecifity.h"

namespace coolsel {

namespace {

constexpr double kPi = std::numbers::pi;

// Radius of a return bend: half the diagonal pitch between the tubes it joins.
double BendRadius(const Geometry& g) {
  return std::sqrt((g.Sfx / 2) * (g.Sfx / 2) + g.Sdx * g.Sdx) / 2;
}

// Return bends per circuit; bad data with more circuits than tubes gives none.
int BendsPerCircuit(const Geometry& g) { return std::max(g.TubesPerCircuit() - 1, 0); }

}  // namespace

// --- Fans and air ---

void FanCoilProperty::SetFans(const PropFan& fan, int count) {
  AirMethod = kAirFlowFans;
  FanProp = fan;
  Fan.Properties = fan;
  FanNumber = count;
}

bool FanCoilProperty::HasFanCurve() const {
  return FanNumber > 0 && Fan.Properties.Count >= 1 && Fan.Properties.Count <= kFanMaxPoints;
}

double FanCoilProperty::FanFlowFirst() const {
  if (!HasFanCurve()) return 0;
  return FanNumber * Fan.Properties.VFlow[0] / 3600;
}

double FanCoilProperty::FanFlowLast() const {
  if (!HasFanCurve()) return 0;
  return FanNumber * Fan.Properties.VFlow[std::size_t(Fan.Properties.Count - 1)] / 3600;
}

double FanCoilProperty::FanResidual(double x, double tair, double hum, double H, double Dfrost) {
  return Fan.DpfromVflow(x / FanNumber * 3600) - AirPressureDrop(x / CoilNumber, tair, hum, H, Dfrost);
}

double FanCoilProperty::FanOperatingPoint(double lo, double hi, double eps, double tair, double hum,
                                          double H, double Dfrost) {
  return ChordRoot([&](double x) -> long double { return FanResidual(x, tair, hum, H, Dfrost); }, lo,
                   hi, eps);
}

double FanCoilProperty::AirPressureDrop(double AirFl, double Temp, double Hum, double H, double Dfrost) {
  if (Counters) ++Counters->airPressureDrops;
  APD = coolsel::AirPressureDrop(Geom, AirFl, Temp, Hum, H, Dfrost);
  return APD;
}

double FanCoilProperty::AirDensityAt(double phi, double t, double H) {
  if (Counters) ++Counters->airProps;
  return AirDensity(phi, t, H);
}

double FanCoilProperty::AirHeatCapacityAt(double phi, double t, double H) {
  if (Counters) ++Counters->airProps;
  return AirHeatCapacity(phi, t, H);
}

double FanCoilProperty::TwallFinded(double Kin, double Kout, double Tair, double Tliq) {
  return (Kin * Tliq + Kout * Tair) / (Kin + Kout);
}

// --- Sizes ---

double FanCoilProperty::massFanandCoil() const {
  const Geometry& g = Geom;
  const double D = g.DnarX;
  const double din = g.InnerDiameter();
  const int nt = g.TubesPerCoil();
  const double wall = kPi * D * D / 4 - kPi * din * din / 4;
  const double bendLength = kPi * BendRadius(g);
  const int bends = BendsPerCircuit(g) * g.Circuits();
  const double tubes = wall * (nt * g.FinLengthx + bends * bendLength) * g.DensityTr;
  // Whole plates only; halves go to the even neighbour.
  const double fins = std::nearbyint(g.FinLengthx / g.FinStepX);
  const double plate = (g.Nrowsx + 1) * g.Sdx * (g.Ntubex + 1) * g.Sfx - nt * kPi * D * D / 4;
  const double finMass = fins * plate * g.TicknessLamX * g.DensityLam;
  return (tubes + finMass) * CoilNumber + FanNumber * FanProp.Mass;
}

double FanCoilProperty::ExtArea() const { return Geom.ExtArea(CoilNumber); }

double FanCoilProperty::NoiselevelfromDistance10(double r) const {
  return coolsel::NoiselevelfromDistance10(NoiseLevel, r);
}

// --- Liquid side ---

double LiquidCoilProperty::LiqDensity(double t) {
  if (Counters) ++Counters->liquidProps;
  return Liquid->Density(t, Cond->Concentration);
}

double LiquidCoilProperty::LiqHeatCapacity(double t) {
  if (Counters) ++Counters->liquidProps;
  return Liquid->HeatCapacity(t, Cond->Concentration);
}

double LiquidCoilProperty::LiqDinVisc(double t) {
  if (Counters) ++Counters->liquidProps;
  return Liquid->DinVisc(t, Cond->Concentration);
}

double LiquidCoilProperty::LiqCinVisc(double t) {
  if (Counters) ++Counters->liquidProps;
  return Liquid->CinVisc(t, Cond->Concentration);
}

double LiquidCoilProperty::LiqThermoCond(double t) {
  if (Counters) ++Counters->liquidProps;
  return Liquid->ThermoCond(t, Cond->Concentration);
}

double LiquidCoilProperty::FreezingPoint() {
  if (Counters) ++Counters->liquidProps;
  return Liquid->FrozenPoint(Cond->Concentration);
}

double LiquidCoilProperty::BoilingPoint() {
  if (Counters) ++Counters->liquidProps;
  return Liquid->VapPoint(Cond->Concentration);
}

double LiquidCoilProperty::Koefinpriv(double Tin, double Tout, double VolFl, double Twall) {
  if (Counters) ++Counters->tubeSideCoefs;
  const double tm = (Tin + Tout) / 2;
  FluidProps mean;
  mean.density = LiqDensity(tm);
  mean.cinVisc = LiqCinVisc(tm);
  mean.dinVisc = LiqDinVisc(tm);
  mean.heatCapacity = LiqHeatCapacity(tm);
  mean.thermoCond = LiqThermoCond(tm);
  // At the wall only the Prandtl number counts.
  FluidProps wall;
  wall.heatCapacity = LiqHeatCapacity(Twall);
  wall.dinVisc = LiqDinVisc(Twall);
  wall.thermoCond = LiqThermoCond(Twall);
  const double massFl = VolFl * LiqDensity(Cond->TLiqIn);
  return coolsel::Koefinpriv(Geom, mean, wall, massFl, 0);
}

double LiquidCoilProperty::TubeDzeta(double Volfl, double Temp) {
  // No flow, no loss (and no velocity to refer a coefficient to).
  if (!(Volfl > 0)) return 0;
  const Geometry& g = Geom;
  const double din = g.InnerDiameter();
  const int nc = g.Circuits();
  const double rho = LiqDensity(Temp);
  const double nu = LiqCinVisc(Temp);
  // The flow is given at the inlet density.
  const double w = 4 * Volfl / (din * din * kPi * nc) * LiqDensity(Cond->TLiqIn) / rho;
  const double length = g.Nrowsx * g.FinLengthx * g.Ntubex / nc;
  const double straight = TubeFrictionDP(rho, nu, din, length, Volfl / nc);
  const double bend = UBendDP(rho, nu, BendRadius(g), din, Volfl / nc);
  return (straight + BendsPerCircuit(g) * bend) * 2 / (w * w * rho);
}

double LiquidCoilProperty::LiqPressuredrop(double Volfl, double Temp) {
  if (CoilNumber <= 0 || !(Volfl > 0)) {
    HPD = 0;
    LPD = 0;
    return LPD;
  }
  const Geometry& g = Geom;
  const double Vc = Volfl / CoilNumber;
  const double zeta = TubeDzeta(Vc, Temp);
  const double rho = LiqDensity(Temp);
  const double nu = LiqCinVisc(Temp);
  HPD = CoilHeadersDP(zeta, rho, nu, InletNumber, g.Circuits(), DiamInOutlet, DiamColl, g.WallTickX,
                      g.DnarX, Vc);
  const double din = g.InnerDiameter();
  const double w = 4 * Vc / (din * din * kPi * g.Circuits()) * LiqDensity(Cond->TLiqIn) / rho;
  LPD = rho * zeta * w * w / 2 + HPD;
  return LPD;
}

double LiquidCoilProperty::InletVolume() const {
  return Geom.InletVolume(DiamInOutlet, DiamColl, InletNumber, CoilNumber);
}

void LiquidCoilProperty::FreezingCheck(double tlout, int& code, std::string& mess) {
  const double point = FreezingPoint();
  if (tlout < point) {
    code = kCoilFreezing;
    mess = "Температура на выходе ниже точки замерзания жидкости=" +
           FormatGeneral(point, DecimalSeparator) + "°" + "C!!! " +
           "Увеличьте температуру воздуха, или жидкости на входе, либо расход жидкости.";
  } else {
    code = kCoilOk;
    mess.clear();
  }
}

void LiquidCoilProperty::BoilingCheck(double tlin, int& code, std::string& mess) {
  const double point = BoilingPoint();
  if (tlin > point) {
    code = kCoilBoiling;
    mess = "Температура на входе выше точки кипения=" + FormatGeneral(point, DecimalSeparator) +
           "°" + "C!!!";
  } else {
    code = kCoilOk;
    mess.clear();
  }
}

bool LiquidCoilProperty::CanRate(int N, int& code, std::string& mess) const {
  const char* why = nullptr;
  if (!Cond || !Liquid || !Liquid->Prop)
    why = "не заданы условия расчета или жидкость";
  else if (CoilNumber <= 0)
    why = "число койлов должно быть больше нуля";
  else if (Geom.Nrowsx <= 0 || Geom.Ntubex <= 0 || !(Geom.FinLengthx > 0))
    why = "у койла нет трубок (рядов, трубок в ряду или оребренной длины)";
  else if (!(Geom.Sdx > Geom.DnarX) || !(Geom.Sfx > Geom.DnarX))
    // The air-side correlations take roots and powers of (pitch / diameter - 1).
    why = "шаги трубок должны быть больше их наружного диаметра";
  else if (!(Geom.FinStepX > Geom.TicknessLamX) || !(Geom.TicknessLamX >= 0))
    why = "шаг ламелей должен быть больше их толщины";
  else if (DiamColl > 0 && !(DiamInOutlet > 0))
    why = "у коллекторов нет патрубков (диаметр патрубка должен быть больше нуля)";
  else if (N <= 0)
    why = "число элементов в ряду должно быть больше нуля";
  else if (!(AirFlowx > 0) || !(MassAirflow > 0))
    why = "расход воздуха должен быть больше нуля";
  if (!why) return true;
  code = kCoilNotSolved;
  mess = std::string("Расчет невозможен: ") + why;
  return false;
}

double LiquidCoilProperty::CloseRating(double coilHeat,
                                       void (LiquidCoilProperty::*check)(double, int&, std::string&),
                                       double t, int failCode, const std::string& failMess,
                                       int& code, std::string& mess) {
  Capacity = coilHeat * CoilNumber;
  (this->*check)(t, code, mess);
  if (failCode != kCoilOk) {
    code = failCode;
    mess = failMess;
  }
  return Capacity;
}

bool LiquidCoilProperty::FlowGiven(double VF, int& code, std::string& mess) const {
  if (VF > 0) return true;
  code = kCoilNotSolved;
  mess = "Расчет невозможен: расход жидкости должен быть больше нуля";
  return false;
}

}  // namespace coolsel
