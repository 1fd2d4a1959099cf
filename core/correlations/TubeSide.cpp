#include "correlations/TubeSide.h"

#include <cmath>
#include <numbers>

#include "numerics/UnitMath.h"
#include "properties/Refrigerant.h"

namespace coolsel {

namespace {

constexpr double kPi = std::numbers::pi;

double Area(double d) { return kPi * d * d / 4; }
double Velocity(double V, double d) { return V / Area(d); }

// The iteration of the rough-tube factor settles in a few rounds; the bound only guards
// against a pair of values that keep jumping across a range boundary.
constexpr int kRoughMaxRounds = 100;

enum class HeaderKind { Dividing,
                        Combining };

double HeaderZeta(HeaderKind kind, double Re, double L, double Dh, double R, double zetaT) {
  if (Re <= 2500) return 0.5 * FrictionSmooth(Re) * L / Dh;
  if (Re < 10000) {
    const double z1 = HeaderZeta(kind, 2500, L, Dh, R, zetaT);
    const double z2 = HeaderZeta(kind, 10000, L, Dh, R, zetaT);
    return z1 + (z2 - z1) * (Re - 2500) / 7500;
  }
  if (kind == HeaderKind::Dividing) return 2.63 - 0.54 * R / std::sqrt(1.6 + zetaT);
  const double y = 0.5 * R / std::sqrt(2 + zetaT) + 0.09;
  return 1 / std::tanh(y);
}

double HeaderDP(HeaderKind kind, int n, double zetaT, double rho, double mu, double L, double Dh,
                double di, double V) {
  if (Dh <= 0) return 0;
  const double Ah = Area(Dh);
  const double w = V / Ah;
  const double Re = rho * w * Dh / mu;
  const double R = n * Area(di) / Ah;
  return rho * w * w / 2 * HeaderZeta(kind, Re, L, Dh, R, zetaT);
}

double NuLaminar(double Re, double Pr, double Prw, double L, double d) {
  return 1.771 * std::cbrt(Re * Pr * d / L) * (1 + 0.01 * std::pow(Re * d / L, 2.0 / 3.0)) *
         std::pow(Pr / Prw, 0.14);
}

// Blend between the laminar value at Re 2500 and the turbulent one at Re 10000.
template <class Turbulent>
double NuBlended(double Re, double Pr, double Prw, double L, double d, Turbulent turbulent) {
  if (Re >= 10000) return turbulent(Re, Pr);
  if (Re < 2500) return NuLaminar(Re, Pr, Prw, L, d);
  // The spline through the blend factors is solved once (a constant); it answers the same
  // doubles as interpolating the ten points afresh.
  static const CurveLookup kBlend({2500, 3000, 3500, 4000, 5000, 6000, 7000, 8000, 9000, 10000},
                                  {0.446, 0.59, 0.696, 0.763, 0.863, 0.904, 0.959, 0.97, 0.981, 1.0}, 10);
  const double K0 = 0.446;
  const double N1 = NuLaminar(2500, Pr, Prw, L, d);
  const double N2 = turbulent(10000, Pr);
  return N1 + (N2 - N1) * (kBlend(Re) - K0) / (1 - K0);
}

double KoefIn(const Geometry& g, const FluidProps& mean, const FluidProps& wall, double MassFl,
              double R, bool liquidForm) {
  const double di = g.InnerDiameter();
  const double Pr = mean.Prandtl();
  const double Prw = wall.Prandtl();
  const double w = 4 * MassFl / (kPi * di * di * g.Circuits()) / mean.density;
  const double Re = w * di / mean.cinVisc;
  const double Nu = liquidForm ? NuTubeLiq(Re, Pr, Prw, g.FinLengthx, di)
                               : NuTube(Re, Pr, Prw, g.FinLengthx, di);
  const double alpha = mean.thermoCond * Nu / di;
  return 1 / (1 / alpha + R);
}

}  // namespace

double FrictionSmooth(double Re) {
  if (Re <= 0) return 0;
  if (Re < 2000) return 64 / Re;
  if (Re <= 4000) {
    mass X{}, Y{};
    X[0] = 2000, X[1] = 2500, X[2] = 3000, X[3] = 4000;
    Y[0] = 0.032, Y[1] = 0.034, Y[2] = 0.040, Y[3] = 0.040;
    return LinInterp(X, Y, 3, Re);
  }
  if (Re <= 100000) return 0.3164 / std::pow(Re, 0.25);
  const double s = 1.82 * std::log10(Re) - 1.64;
  return 1 / (s * s);
}

double FrictionRough(double Re, double rel) {
  if (rel <= 0 || Re <= 26.9 / std::pow(rel, 1.143)) return FrictionSmooth(Re);
  double lambda = FrictionSmooth(Re);
  double prev = lambda / 2;
  for (int round = 0; std::fabs(lambda - prev) / prev > 0.01 && round < kRoughMaxRounds; ++round) {
    const double h = rel * Re * std::sqrt(lambda);
    double c, f, e;
    if (h >= 3.6 && h <= 10) {
      c = -0.8, f = 2, e = 0;
    } else if (h > 10 && h <= 20) {
      c = 0.068, f = 1.13, e = -0.87;
    } else if (h > 20 && h <= 40) {
      c = 1.538, f = 0, e = -2;
    } else if (h > 40 && h <= 191.2) {
      c = 2.471, f = -0.588, e = -2.588;
    } else {
      c = 1.138, f = 0, e = -2;
    }
    const double inv = c + f * std::log10(Re * std::sqrt(lambda)) + e * std::log10(rel);
    prev = lambda;
    lambda = 1 / (inv * inv);
  }
  return lambda;
}

double TubeFrictionDP(double rho, double nu, double d, double L, double V) {
  const double w = Velocity(V, d);
  return FrictionSmooth(w * d / nu) * (L / d) * rho * w * w / 2;
}

double BendDzeta(double theta, double R, double d, double Re) {
  const double r = R / d;
  if (r < 3) {
    double A;
    if (theta < 70)
      A = 0.9 * std::sin(theta * kPi / 180);
    else if (theta <= 100)
      A = 1;
    else
      A = 0.7 + 0.35 * theta / 90;
    double B;
    if (r < 0.5)
      B = 0;
    else if (r <= 1)
      B = 0.21 * std::pow(r, -2.5);
    else
      B = 0.21 * std::pow(r, -0.5);
    return 0.0175 * theta * FrictionSmooth(Re) * r + A * B;
  }
  const double ratio = d / (2 * R);
  const double k = Re * std::sqrt(ratio);
  double lc;
  if (k <= 50)
    lc = 0;
  else if (k <= 600)
    lc = 20 / std::pow(Re, 0.65) * std::pow(ratio, 0.175);
  else if (k <= 1400)
    lc = 10.4 / std::pow(Re, 0.55) * std::pow(ratio, 0.225);
  else if (k <= 5000)
    lc = 5 / std::pow(Re, 0.45) * std::pow(ratio, 0.275);
  else
    lc = 5 / std::pow(5000.0, 0.45) * std::pow(ratio, 0.275);
  return 0.0175 * theta * lc * r;
}

double UBendDP(double rho, double nu, double R, double d, double V) {
  const double w = Velocity(V, d);
  return rho * BendDzeta(180, R, d, w * d / nu) * w * w / 2;
}

double HeaderInDP(double rho, double nu, double V, int n, double Din, double Dh) {
  if (n == 0) n = 1;
  const double w1 = (V / n) / Area(Din);
  const double w2 = (V / n / 2) / Area(Dh);
  return TubeFrictionDP(rho, nu, Din, 3 * Dh, V) +
         rho * w1 * w1 / 2 * (1 + 0.3 * (w2 / w1) * (w2 / w1));
}

double HeaderOutDP(double rho, double nu, double V, int n, double Din, double Dh) {
  if (n == 0) n = 1;
  const double A1 = Area(Din);
  const double Ah = Area(Dh);
  const double w1 = (V / n) / A1;
  const double q = 0.5;  // each branch carries half of the connection flow
  double psi;
  if (Ah / A1 <= 0.35)
    psi = 1;
  else if (q <= 0.4)
    psi = 0.9 * (1 - q);
  else
    psi = 0.55;
  const double ar = A1 / Ah;
  return TubeFrictionDP(rho, nu, Din, 3 * Dh, V) +
         rho * w1 * w1 / 2 * psi * (ar * ar + 1 + 3 * ar * (q * q - q));
}

double CoilHeadersDP(double zetaT, double rho, double nu, int n, int nc, double Din, double Dh,
                     double wall, double D, double V) {
  if (Dh == 0) return 0;
  if (n == 0) n = 1;
  const double di = D - 2 * wall;
  const double F = (nc * Area(di)) / Area(Dh) / std::sqrt(zetaT + 1.6);
  const double A = 1 / (0.692 * F + 0.128 - 0.424 * F - 0.013);
  const double wh = V / (n * Area(Dh));
  return HeaderInDP(rho, nu, V, n, Din, Dh) + rho * wh * wh / 2 * A +
         HeaderOutDP(rho, nu, V, n, Din, Dh);
}

double HeaderDividingDP(int n, double zetaT, double rho, double mu, double L, double Dh, double di,
                        double V) {
  return HeaderDP(HeaderKind::Dividing, n, zetaT, rho, mu, L, Dh, di, V);
}

double HeaderCombiningDP(int n, double zetaT, double rho, double mu, double L, double Dh,
                         double di, double V) {
  return HeaderDP(HeaderKind::Combining, n, zetaT, rho, mu, L, Dh, di, V);
}

double NuTube(double Re, double Pr, double Prw, double L, double d) {
  return NuBlended(Re, Pr, Prw, L, d, [](double re, double pr) {
    return 0.021 * std::pow(re, 0.8) * std::pow(pr, 0.43);
  });
}

double NuTubeLiq(double Re, double Pr, double Prw, double L, double d) {
  return NuBlended(Re, Pr, Prw, L, d, [](double re, double pr) {
    return 0.22 * std::pow(re, 0.45) * std::pow(pr, 0.43);
  });
}

double Koefinpriv(const Geometry& g, const FluidProps& mean, const FluidProps& wall,
                  double MassFl, double R) {
  return KoefIn(g, mean, wall, MassFl, R, true);
}

double KoefinOnePhasepriv(const Geometry& g, const FluidProps& mean, const FluidProps& wall,
                          double MassFl, double R) {
  return KoefIn(g, mean, wall, MassFl, R, false);
}

}  // namespace coolsel
