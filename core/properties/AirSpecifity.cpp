#include "properties/AirSpecifity.h"

#include <algorithm>
#include <cmath>

#include "numerics/UnitMath.h"

namespace coolsel {

namespace {

// Transport and caloric correlations are fitted down to this temperature only.
constexpr double kAirFloor = -70.0;
double Floor(double t) { return std::max(t, kAirFloor); }

// Ratio of the molar masses of water and dry air.
constexpr double kEps = 0.6221;

struct LatentHeats {
  double vap, fus, sub;
};
LatentHeats LatentAtDew(double tdew) {
  return {2500640.0 - 2369.0 * tdew, 334110.0 + 2261.0 * tdew, 2834750.0 - 154.1 * tdew};
}

// Enthalpy of moist air from its parts: dry air, liquid (or ice) cooled down to the dew point,
// the phase change there and the vapour heated back to t.
double EnthalpyFromParts(double d, double t, double tdew, const LatentHeats& l) {
  if (t >= 0) return 1005.0 * t + d * (l.vap + 4186.0 * tdew + 1860.0 * (t - tdew));
  return 1005.0 * t + d * (1860.0 * (t - tdew) + 1924.0 * tdew - l.fus + l.sub);
}

// Latent heats of saturated air at tdew, the way the moisture-content forms evaluate them.
LatentHeats LatentSaturated(double tdew, double H) {
  return {LatentHeatVap(1, tdew, H), LatentHeatFus(1, tdew, H), LatentHeatSub(1, tdew, H)};
}

}  // namespace

namespace {

// 10^e / 760 · 101325 as AirPressure evaluates it, at run time (the compiler must not fold the
// power into a constant of its own rounding).
double BarometricPa(double e) { return std::pow(10.0, e) / 760.0 * 101325.0; }

// The sea-level value, taken once: at H = 0 the exponent is exactly 2.8808 whatever t is.
double SeaLevelPa() {
  static const double p = [] {
    volatile double e = 2.8808;
    return BarometricPa(e);
  }();
  return p;
}

}  // namespace

double AirPressure(double H, double t) {
  const double e = 2.8808 - H / (18.4 + 0.067 * t);
  if (e == 2.8808) return SeaLevelPa();
  return BarometricPa(e);
}

double SatVapPressure(double t) { return 611.2 * std::exp(17.504 * t / (t + 241.2)); }

double VapPressure(double phi, double t) { return phi * SatVapPressure(t); }

double VapPressureFromX(double P, double d) { return P * d / (d + kEps); }

double MoistureContent(double phi, double t, double H) {
  const double pv = VapPressure(phi, t);
  const double P = AirPressure(H, t);
  return kEps * pv / (P - pv);
}

double MoistureContentSat(double H, double t) { return MoistureContent(1, t, H); }

double RelHumidity(double H, double t, double d) {
  return VapPressureFromX(AirPressure(H, t), d) / SatVapPressure(t);
}

double DewPointFromX(double P, double d) {
  if (d <= 0) d = 0.000001;
  const double lx = std::log(VapPressureFromX(P, d) / 611.2);
  return 241.2 * lx / (17.504 - lx);
}

double DewPoint(double phi, double t, double H) {
  if (phi == 0) return -273.15;
  if (phi < 0 || phi > 1) phi = 1;
  return DewPointFromX(AirPressure(H, t), MoistureContent(phi, t, H));
}

double AirDensityP(double phi, double t, double P) {
  t = Floor(t);
  const double pv = VapPressure(phi, t);
  return (28.96 - 10.944 * pv / P) * P / ((t + 273.0) * 8314.0);
}

double AirDensity(double phi, double t, double H) {
  t = Floor(t);
  return AirDensityP(phi, t, AirPressure(H, t));
}

double AirHeatCapacity(double phi, double t, double H) {
  t = Floor(t);
  return 1005.0 + 1860.0 * MoistureContent(phi, t, H);
}

double LatentHeatVap(double phi, double t, double H) { return LatentAtDew(DewPoint(phi, t, H)).vap; }
double LatentHeatFus(double phi, double t, double H) { return LatentAtDew(DewPoint(phi, t, H)).fus; }
double LatentHeatSub(double phi, double t, double H) { return LatentAtDew(DewPoint(phi, t, H)).sub; }

double AirEnthalpy(double phi, double t, double H) {
  const double tdew = DewPoint(phi, t, H);
  return EnthalpyFromParts(MoistureContent(phi, t, H), t, tdew, LatentAtDew(tdew));
}

double AirEnthalpyX(double d, double t, double H) {
  const double tdew = DewPointFromX(AirPressure(H, t), d);
  return EnthalpyFromParts(d, t, tdew, LatentSaturated(tdew, H));
}

double AirTempFromEnthalpyX(double H, double d, double h) {
  const double tdew = DewPointFromX(AirPressure(H, 0), d);
  const LatentHeats l = LatentSaturated(tdew, H);
  const double cp = 1005.0 + 1860.0 * d;
  if (AirEnthalpyX(d, 0, H) > h)
    return (h - d * (1924.0 * tdew - l.fus + l.sub - 1860.0 * tdew)) / cp;
  return (h - d * (l.vap + 4186.0 * tdew - 1860.0 * tdew)) / cp;
}

double AirTempFromEnthalpy(double H, double phi, double h) {
  mass enth{}, temp{};
  int last = -1;
  for (int i = 0; i <= 40; ++i) {
    const double t = -100.0 + 5.0 * i;
    // Near the boiling point at the site pressure the vapour pressure of humid air reaches the
    // total pressure: the moisture content turns infinite or negative and the enthalpy stops
    // rising. Such rows would break the spline for every state, so the table ends before them.
    const double pv = VapPressure(phi, t);
    const double e = AirEnthalpy(phi, t, H);
    if (!(pv < AirPressure(H, t)) || !std::isfinite(e) || (last >= 0 && !(e > enth[last]))) break;
    ++last;
    temp[last] = t;
    enth[last] = e;
  }
  if (last < 0) return -100.0;
  return Interpolate(enth, temp, last, h);
}

double DryAirDinVisc(double t) {
  const double T = t + 273.0;
  return 0.0065664 * std::pow(T / 273.0, 1.5) / (T + 111.0);
}

double VapourDinVisc(double t) {
  const double T = t + 273.0;
  return 0.0114762 * std::pow(T / 273.0, 1.5) / (T + 961.0);
}

double DryAirThermoCond(double t) {
  const double a = (t + 273.0) / 100.0;
  const double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a, a7 = a6 * a;
  return 0.001 * (-0.9474 + 11.961 * a - 2.3632 * a2 + 0.8406 * a3 - 0.1747 * a4 + 0.01904 * a5 -
                  0.001035 * a6 + 0.00002228 * a7);
}

double VapourThermoCond(double t) {
  if (t < 0) return 0.0161 * std::sqrt((t + 273.15) / 273.15);
  // The table is built once; it is a constant.
  static const struct Table {
    mass X{}, Y{};
    Table() {
      static constexpr double kLambda[11] = {0.0161, 0.0169, 0.0176, 0.0184, 0.0193, 0.0201,
                                             0.0210, 0.0220, 0.0230, 0.0235, 0.0237};
      for (int i = 0; i <= 10; ++i) {
        X[i] = 10.0 * i;
        Y[i] = kLambda[i];
      }
    }
  } table;
  return LinInterp(table.X, table.Y, 10, t);
}

double DryAirMassFraction(double phi, double t, double H) {
  return 1.0 / (1.0 + MoistureContent(phi, t, H));
}

double VapourMassFraction(double phi, double t, double H) {
  const double d = MoistureContent(phi, t, H);
  return d / (1.0 + d);
}

double AirMolarMass(double phi, double t, double H) {
  return 1.0 / (DryAirMassFraction(phi, t, H) / 29.0 + VapourMassFraction(phi, t, H) / 18.0);
}

double DryAirMoleFraction(double phi, double t, double H) {
  return AirMolarMass(phi, t, H) * DryAirMassFraction(phi, t, H) / 29.0;
}

double VapourMoleFraction(double phi, double t, double H) {
  return AirMolarMass(phi, t, H) * VapourMassFraction(phi, t, H) / 18.0;
}

namespace {

// The mixture rules over the mass fractions (viscosity) and the mole fractions (conductivity) at
// a floored temperature t.
double MixDinVisc(double dryMass, double vapourMass, double t) {
  // DryAirDinVisc and VapourDinVisc with their common power taken once.
  const double T = t + 273.0;
  const double p = std::pow(T / 273.0, 1.5);
  const double dry = 0.0065664 * p / (T + 111.0);
  const double vapour = 0.0114762 * p / (T + 961.0);
  return 1.0 / (dryMass / dry + vapourMass / vapour);
}

double MixThermoCond(double ya, double yv, double t) {
  const double la = DryAirThermoCond(t);
  const double lv = VapourThermoCond(t);
  const double r8 = 2.0 * std::sqrt(2.0);
  const double fav = std::pow(1.0 + std::sqrt(la / lv) * std::pow(18.0 / 29.0, 0.25), 2) *
                     1.3173519420552287 / (r8 * std::sqrt(1.0 + 29.0 / 18.0));
  const double fva = std::pow(1.0 + std::sqrt(lv / la) * std::pow(29.0 / 18.0, 0.25), 2) *
                     0.8334034314169307 / (r8 * std::sqrt(1.0 + 18.0 / 29.0));
  return ya * la / (ya * 1.0 + yv * fav) + yv * lv / (ya * fva + yv * 2.0);
}

}  // namespace

double AirDinVisc(double phi, double t, double H) {
  t = Floor(t);
  return MixDinVisc(DryAirMassFraction(phi, t, H), VapourMassFraction(phi, t, H), t);
}

double AirThermoCond(double phi, double t, double H) {
  t = Floor(t);
  return MixThermoCond(DryAirMoleFraction(phi, t, H), VapourMoleFraction(phi, t, H), t);
}

double AirCinVisc(double phi, double t, double H) {
  return AirDinVisc(phi, t, H) / AirDensity(phi, t, H);
}

double AirPrandtl(double phi, double t, double H) {
  return AirHeatCapacity(phi, t, H) * AirDinVisc(phi, t, H) / AirThermoCond(phi, t, H);
}

HumidAir::HumidAir(double phi, double t, double H) {
  floored = t < kAirFloor;
  t = Floor(t);
  const double pv = VapPressure(phi, t);
  pressure = AirPressure(H, t);
  moisture = kEps * pv / (pressure - pv);
  density = (28.96 - 10.944 * pv / pressure) * pressure / ((t + 273.0) * 8314.0);
  heatCapacity = 1005.0 + 1860.0 * moisture;
  const double dryMass = 1.0 / (1.0 + moisture);
  const double vapourMass = moisture / (1.0 + moisture);
  dinVisc = MixDinVisc(dryMass, vapourMass, t);
  const double molar = 1.0 / (dryMass / 29.0 + vapourMass / 18.0);
  thermoCond = MixThermoCond(molar * dryMass / 29.0, molar * vapourMass / 18.0, t);
}

}  // namespace coolsel
