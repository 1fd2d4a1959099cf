#include "correlations/AirSide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "properties/AirSpecifity.h"

namespace coolsel {

namespace {

constexpr double kPi = std::numbers::pi;
// Conductivity of the frost layer, W/(m·K).
constexpr double kFrostConductivity = 0.75;

// The flow channel between two fins and two tubes, narrowed by frost on both.
struct Channel {
  double a;      // gap between tubes
  double b;      // gap between fins
  double Afree;  // free flow area of the block, m²
  double de;     // channel diameter
};

Channel MakeChannel(const Geometry& g, double smin, double dfrost) {
  Channel c;
  const double blocked = 2 * dfrost + g.TicknessLamX;
  c.a = smin - (g.DnarX + 2 * dfrost);
  c.b = g.FinStepX - blocked;
  c.Afree = c.a * (g.Ntubex * g.FinLengthx) * (1 - blocked / g.FinStepX);
  c.de = 2 * c.a * c.b / (c.a + c.b);
  return c;
}

// The memo slots of Geometry::AirSideMemo.
enum MemoSlot { kPowFinStep,
                kPowGap,
                kPowPitches,
                kPowAreas,
                kFinHeight };

// f() for the arguments a, b, c, from the block's memo when it holds exactly these (bit for bit).
template <class F>
double Remembered(Geometry& g, MemoSlot slot, double a, double b, double c, F&& f) {
  Geometry::Memo& m = g.AirSideMemo[slot];
  const std::array<double, 3> args{a, b, c};
  if (m.valid && std::memcmp(m.args.data(), args.data(), sizeof args) == 0) return m.value;
  m.value = f();
  m.args = args;
  m.valid = true;
  return m.value;
}

// pow(base, exponent) through the block's memo.
double RatioPower(Geometry& g, MemoSlot slot, double base, double exponent) {
  return Remembered(g, slot, base, exponent, 0, [&] { return std::pow(base, exponent); });
}

double DiagonalPitch(const Geometry& g) {
  return std::sqrt((g.Sfx / 2) * (g.Sfx / 2) + g.Sdx * g.Sdx);
}

// Nusselt number of the low-Re form, without row and wall-Prandtl factors. Outside the range
// of the fit (Re above about 5700, or blocks deeper than about 65 channel diameters) the form
// turns negative; that counts as no heat transfer instead of a root of a negative number below.
double NuLowRe(const Geometry& g, double Re, double Q) {
  const double nu = (0.518 - 0.02315 * Q + 0.000425 * Q * Q - 0.000003 * Q * Q * Q) *
                    (1.36 - 0.24 * Re / 1000) * std::pow(Re, 0.45 + 0.0066 * Q) *
                    std::pow(Q, 0.08 * Re / 1000 - 0.28) * g.CoefAlfa * g.CoefposAlfa;
  return std::max(nu, 0.0);
}

// From the convective coefficient to the coefficient of the coil: outer surface temperature,
// moisture or frost on the fins, fin efficiency, fouling and the tube wall.
void FinishCoef(Geometry& g, AirSideCoef& r, double Hum, double H, double tm, const HumidAir& air,
                double Twall, double Dfrost, double foulingAir, bool withFouling) {
  const double di = g.InnerDiameter();
  const double X = g.BareTubeAreaPerMetre();
  const double Y = g.ExtAreaPerMetre();
  const double W = g.PlainTubeAreaPerMetre();
  const double kw = g.ThermocondTr / g.WallTickX;
  double alpha = r.alphaDry;
  const double tw = (Y * alpha * tm + kw * kPi * di * Twall) / (Y * alpha + kw * kPi * di);
  r.twallout = tw;

  // The dew point and the moisture content at tm itself, not floored: the state's own values
  // where the floor did not apply.
  const double d = air.floored ? MoistureContent(Hum, tm, H) : air.moisture;
  double tdew;
  if (Hum > 0 && Hum <= 1)
    tdew = DewPointFromX(air.floored ? AirPressure(H, tm) : air.pressure, d);
  else
    tdew = DewPoint(Hum, tm, H);
  r.xi = 1;
  if (tw <= tdew) {
    const double ds = MoistureContentSat(H, tw);
    const double heat = tw >= 0 ? 2500.0 : 2835.0;
    // Saturated air at the wall temperature leaves no driving difference (and 0/0 here).
    if (tm - tw != 0) r.xi = (d - ds) * heat / (tm - tw) + 1;
    if (tw >= 0)
      alpha = alpha * r.xi;
    else
      alpha = 1 / (1 / (alpha * r.xi) + Dfrost / kFrostConductivity);
  }
  r.alpha = alpha;
  const double m = std::sqrt(2 * alpha / (g.TicknessLamX * g.ThermocondLam));
  const double finHeight =
      Remembered(g, kFinHeight, g.Sfx, g.Sdx, g.DnarX, [&] { return FinEquivalentHeight(g); });
  r.finEfficiency = FinEfficiency(m, finHeight);
  const double af = withFouling ? 1 / (1 / alpha + foulingAir) : alpha;
  r.K = 1 / (1 / (af * (Y * r.finEfficiency + X) / W * g.DnarX / di) +
             kPi * di / (kPi * di + Y) * g.WallTickX / g.ThermocondTr);
}

}  // namespace

double RowFactor(bool staggered, int Rownum) {
  static constexpr double kStaggered[3] = {0.75, 0.88, 0.96};
  static constexpr double kInline[3] = {1.2, 1.1, 1.03};
  if (Rownum < 1 || Rownum > 3) return 1;
  return staggered ? kStaggered[Rownum - 1] : kInline[Rownum - 1];
}

double FinEquivalentHeight(const Geometry& g) {
  const double B = std::max(g.Sfx, g.Sdx) / 2;
  const double A = std::min(g.Sfx, g.Sdx) / 2;
  const double D = g.DnarX;
  const double rho = 1.28 * (B / D) * std::sqrt(B / A - 0.2);
  return (D / 2) * (rho - 1) * (1 + 0.802 * std::log10(rho));
}

double FinEfficiency(double m, double h) {
  const double mh = m * h;
  if (mh == 0) return 1;  // no heat flow into the fin: the limit of tanh(x)/x
  return std::tanh(mh) / mh;
}

AirSideCoef KoefExtPrivDetail(Geometry& g, double Airflow, double Height, double Hum,
                              double Tairin, double Tairout, double Twall, int Rownum,
                              double Dfrost, double FoulinAir) {
  g.SetFactors();
  AirSideCoef r;
  const double H = Height;
  const double tm = (Tairin + Tairout) / 2;
  const double D = g.DnarX;
  const bool staggered = g.Staggered();
  const double smin = staggered ? std::min(g.Sfx, DiagonalPitch(g)) : g.Sfx;
  const Channel c = MakeChannel(g, smin, Dfrost);
  const double Q = g.Nrowsx * g.Sdx / c.de;

  // The flow is given at the inlet; the correlation wants it at the mean density.
  const double P = AirPressure(H, Tairin);
  const HumidAir mean(Hum, tm, H);
  // At the mean the state's own density, when the pressure is the same double (always at sea
  // level, where it does not depend on the temperature).
  const double densityMean = P == mean.pressure && !mean.floored ? mean.density : AirDensityP(Hum, tm, P);
  const double V = Airflow * AirDensityP(Hum, Tairin, P) / densityMean;
  const double w = V / c.Afree;
  r.Re = w * c.de / mean.cinVisc();
  const double Pr = mean.prandtl();
  const double Prw = HumidAir(Hum, Twall, H).prandtl();
  const double wallFactor = std::pow(Pr / Prw, 0.25);
  const double cr = RowFactor(staggered, Rownum);
  const double Re = r.Re;

  if (Re <= 0) {
    r.Nu = 0;  // no flow
  } else if (Re <= 100) {
    r.Nu = cr * NuLowRe(g, Re, Q) * wallFactor;
  } else if (staggered) {
    double C, n, m;
    if (Re < 20000) {
      C = 0.192, n = 0.5655, m = 0.36;
    } else if (Re < 200000) {
      C = 0.0507, n = 0.696, m = 0.4;
    } else {
      C = 0.0081, n = 0.8265, m = 0.4;
    }
    r.Nu = cr * C * RatioPower(g, kPowFinStep, g.FinStepX / D, 0.18) *
           RatioPower(g, kPowGap, ((smin - D) / 2) / D, -0.14) * RatioPower(g, kPowPitches, g.Sfx / g.Sdx, 0.2) *
           std::pow(Re, n) * std::pow(Pr, m) * wallFactor * g.CoefAlfa * g.CoefposAlfa / 1.07;
  } else {
    r.Nu = cr * 0.303 * std::pow(Re, 0.609375) * std::pow(Pr, 0.333) * wallFactor *
           RatioPower(g, kPowAreas, g.ExtAreaPerMetre() / g.PlainTubeAreaPerMetre(), -0.375) * g.CoefAlfa *
           g.CoefposAlfa;
  }
  r.alphaDry = mean.thermoCond * r.Nu / c.de;
  FinishCoef(g, r, Hum, H, tm, mean, Twall, Dfrost, FoulinAir, true);
  return r;
}

double KoefExtPriv(Geometry& g, double Airflow, double Height, double Hum, double Tairin,
                   double Tairout, double Twall, double& twallout, int Rownum, double Dfrost,
                   double FoulinAir) {
  const AirSideCoef r = KoefExtPrivDetail(g, Airflow, Height, Hum, Tairin, Tairout, Twall, Rownum,
                                          Dfrost, FoulinAir);
  twallout = r.twallout;
  return r.K;
}

AirSideCoef KoefExtPrivOldDetail(Geometry& g, double Airflow, double Height, double Hum,
                                 double Tairin, double Tairout, double Twall, double Dfrost) {
  g.SetFactors();
  AirSideCoef r;
  const double H = Height;
  const double tm = (Tairin + Tairout) / 2;
  const Channel c = MakeChannel(g, g.Sfx, Dfrost);
  const double Q = g.Nrowsx * g.Sdx / c.de;
  const double w = Airflow / c.Afree;
  const HumidAir mean(Hum, tm, H);
  r.Re = w * c.de / mean.cinVisc();
  r.Nu = r.Re <= 0 ? 0 : NuLowRe(g, r.Re, Q);
  r.alphaDry = mean.thermoCond * r.Nu / c.de;
  FinishCoef(g, r, Hum, H, tm, mean, Twall, Dfrost, 0, false);
  return r;
}

double KoefExtPrivOld(Geometry& g, double Airflow, double Height, double Hum, double Tairin,
                      double Tairout, double Twall, double& twallout, double Dfrost,
                      double /*FoulinAir*/) {
  const AirSideCoef r = KoefExtPrivOldDetail(g, Airflow, Height, Hum, Tairin, Tairout, Twall, Dfrost);
  twallout = r.twallout;
  return r.K;
}

double AirPressureDrop(Geometry& g, double AirFl, double Temp, double Hum, double H,
                       double Dfrost) {
  g.SetFactors();
  const Channel c = MakeChannel(g, g.Sfx, Dfrost);
  const double w = AirFl / c.Afree;
  // Without flow the Re power below would be infinite times zero.
  if (w <= 0) return 0;
  const HumidAir air(Hum, Temp, H);
  const double Re = w * c.de / air.cinVisc();
  const double x1 = g.Sfx / g.DnarX;
  const double x2 = g.Sdx / g.DnarX;
  const double zeta = 0.52 * 2.4 * g.CoefDP * g.CoefPosDp * (x2 - 0.8) / (x1 - 1) *
                      std::pow(Re, -0.12 * std::sqrt((x2 - 1) / (x1 - 1)));
  return zeta * air.density * w * w / 2 * g.Nrowsx;
}

}  // namespace coolsel
