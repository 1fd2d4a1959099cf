#include <gtest/gtest.h>

#include <cmath>

#include "correlations/AirSide.h"
#include "properties/AirSpecifity.h"

using namespace coolsel;

namespace {

// 4 rows x 10 tubes of 9.5 mm copper, 25 x 21.7 mm, aluminium fins 0.12 mm at 2.5 mm, 1 m.
Geometry Block(int arrangement = 0, int fin = 0) {
  Geometry g;
  g.Sdx = 0.0217;
  g.Sfx = 0.025;
  g.Nrowsx = 4;
  g.Ntubex = 10;
  g.InCountX = 5;
  g.FinLengthx = 1.0;
  g.FinStepX = 0.0025;
  g.DnarX = 0.0095;
  g.WallTickX = 0.00035;
  g.TicknessLamX = 0.00012;
  g.Configurationx = arrangement;
  g.LamelTypex = fin;
  g.ThermocondTr = 385;
  g.ThermocondLam = 230;
  return g;
}

// Air flow (m³/s) that gives the Reynolds number `Re` in a block where it is proportional to
// the flow (equal inlet and outlet temperatures: no density correction).
double FlowForRe(Geometry g, double Re, double t) {
  return Re / KoefExtPrivDetail(g, 1.0, 0, 0.5, t, t, t, 5, 0, 0).Re;
}

}  // namespace

TEST(AirSide, StoredFactorsAreRewrittenBeforeUse) {
  Geometry fresh = Block(0, 0);
  Geometry stored = Block(0, 0);
  stored.CoefAlfa = 5.0;
  stored.CoefposAlfa = 5.0;
  stored.CoefDP = 5.0;
  stored.CoefPosDp = 5.0;
  double tw1 = 0, tw2 = 0;
  EXPECT_EQ(KoefExtPriv(stored, 1.0, 0, 0.5, 25, 30, 40, tw1, 2, 0, 0),
            KoefExtPriv(fresh, 1.0, 0, 0.5, 25, 30, 40, tw2, 2, 0, 0));
  EXPECT_EQ(stored.CoefAlfa, 1.0);
  EXPECT_EQ(stored.CoefposAlfa, 1.07);
  EXPECT_EQ(stored.CoefDP, 1.0);
  EXPECT_EQ(stored.CoefPosDp, 2.494);
  stored.CoefAlfa = stored.CoefDP = 5.0;
  EXPECT_EQ(AirPressureDrop(stored, 1.0, 25, 0.5, 0, 0), AirPressureDrop(fresh, 1.0, 25, 0.5, 0, 0));
  EXPECT_EQ(stored.CoefDP, 1.0);
  EXPECT_EQ(stored.CoefPosDp, 2.494);
}

TEST(AirSide, RowFactors) {
  for (int arrangement : {0, 1}) {
    Geometry g = Block(arrangement);
    const double deep = KoefExtPrivDetail(g, 1.0, 0, 0.5, 25, 30, 40, 5, 0, 0).Nu;
    const double expected[2][4] = {{0.75, 0.88, 0.96, 1}, {1.2, 1.1, 1.03, 1}};
    for (int row = 1; row <= 4; ++row)
      EXPECT_NEAR(KoefExtPrivDetail(g, 1.0, 0, 0.5, 25, 30, 40, row, 0, 0).Nu / deep,
                  expected[arrangement][row - 1], 1e-14)
          << "arrangement " << arrangement << " row " << row;
  }
}

TEST(AirSide, LowReynoldsFormUpTo100) {
  // In-line, deep row, no density change, wall at the air temperature: the current form reduces
  // to the earlier one exactly while Re <= 100, and leaves it above.
  Geometry g = Block(1);
  const double t = 20;
  for (double Re : {20.0, 99.9, 100.1, 400.0}) {
    const double flow = FlowForRe(g, Re, t);
    const AirSideCoef now = KoefExtPrivDetail(g, flow, 0, 0.5, t, t, t, 5, 0, 0);
    const AirSideCoef old = KoefExtPrivOldDetail(g, flow, 0, 0.5, t, t, t, 0);
    EXPECT_NEAR(now.Re, Re, 1e-9);
    if (Re <= 100)
      EXPECT_NEAR(now.Nu / old.Nu, 1, 1e-14) << Re;
    else
      EXPECT_GT(std::fabs(now.Nu / old.Nu - 1), 1e-3) << Re;
  }
}

TEST(AirSide, ReynoldsExponentsOfTheBankForms) {
  struct Case {
    int arrangement;
    double Re1, Re2, n;
  } cases[] = {{0, 100.1, 15000, 0.5655}, {0, 25000, 150000, 0.696}, {0, 250000, 500000, 0.8265}, {1, 150, 50000, 0.609375}};
  for (const Case& c : cases) {
    Geometry g = Block(c.arrangement);
    const double t = 15;
    const double nu1 = KoefExtPrivDetail(g, FlowForRe(g, c.Re1, t), 0, 0.4, t, t, 30, 5, 0, 0).Nu;
    const double nu2 = KoefExtPrivDetail(g, FlowForRe(g, c.Re2, t), 0, 0.4, t, t, 30, 5, 0, 0).Nu;
    EXPECT_NEAR(std::log(nu2 / nu1) / std::log(c.Re2 / c.Re1), c.n, 1e-9) << c.Re1;
  }
}

TEST(AirSide, DryCondensingAndFrostedFins) {
  Geometry g = Block();
  // Dry: the outer surface stays above the dew point.
  AirSideCoef r = KoefExtPrivDetail(g, 1.0, 0, 0.3, 25, 30, 40, 5, 0, 0);
  EXPECT_EQ(r.xi, 1);
  EXPECT_EQ(r.alpha, r.alphaDry);

  // Condensing above 0 °C: alpha grows by the moisture factor.
  r = KoefExtPrivDetail(g, 1.0, 0, 0.9, 27, 20, 5, 5, 0, 0);
  double tm = 23.5;
  ASSERT_LT(r.twallout, DewPoint(0.9, tm, 0));
  ASSERT_GE(r.twallout, 0);
  double xi = (MoistureContent(0.9, tm, 0) - MoistureContentSat(0, r.twallout)) * 2500 /
                  (tm - r.twallout) +
              1;
  EXPECT_NEAR(r.xi, xi, 1e-12);
  EXPECT_GT(r.xi, 1.5);
  EXPECT_NEAR(r.alpha, r.alphaDry * xi, 1e-9 * r.alpha);

  // Frost below 0 °C: the layer adds its resistance δ/0.75 to 1/(α·ξ).
  const double frost = 0.0003;
  r = KoefExtPrivDetail(g, 1.0, 0.5, 0.9, 2, -1, -12, 5, frost, 0);
  tm = 0.5;
  ASSERT_LT(r.twallout, 0);
  xi = (MoistureContent(0.9, tm, 0.5) - MoistureContentSat(0.5, r.twallout)) * 2835 /
           (tm - r.twallout) +
       1;
  EXPECT_NEAR(r.xi, xi, 1e-12);
  EXPECT_NEAR(1 / r.alpha, 1 / (r.alphaDry * xi) + frost / 0.75, 1e-12);
  // Without frost thickness the same fin is only wetted.
  const AirSideCoef clean = KoefExtPrivDetail(g, 1.0, 0.5, 0.9, 2, -1, -12, 5, 0, 0);
  EXPECT_NEAR(clean.alpha, clean.alphaDry * clean.xi, 1e-9 * clean.alpha);

  // Below 0 °C but above the dew point of very dry air: no frost term.
  r = KoefExtPrivDetail(g, 1.0, 0, 0.05, 2, -1, -12, 5, frost, 0);
  EXPECT_LT(r.twallout, 0);
  EXPECT_EQ(r.alpha, r.alphaDry);
}

TEST(AirSide, FinEfficiencyIsTheStraightFinForm) {
  EXPECT_EQ(FinEfficiency(0, 0.01), 1);
  EXPECT_NEAR(FinEfficiency(100, 0.01), std::tanh(1.0), 1e-15);
  // The coefficient uses the straight-fin form with m² = 2α/(δ·λ) of the final α.
  Geometry g = Block();
  for (double phi : {0.3, 0.95}) {
    const AirSideCoef r = KoefExtPrivDetail(g, 1.5, 0, phi, 27, 20, 5, 1, 0, 0);
    const double mh = std::sqrt(2 * r.alpha / (0.00012 * 230)) * FinEquivalentHeight(g);
    EXPECT_NEAR(r.finEfficiency, std::tanh(mh) / mh, 1e-14);
  }
}

// The equivalent height of a plate fin turns it into a straight fin; for a circular fin of the
// same radius ratio the exact efficiency is the Bessel-function solution of the annular fin
// (Incropera & DeWitt, Table 3.5). The approximation stays within 1.5 % from m = 30 to 400 1/m.
TEST(AirSide, FinEfficiencyAgainstTheExactAnnularFin) {
  const Geometry g = Block();
  const double r1 = g.DnarX / 2;
  const double B = 0.0125, A = 0.01085;  // half pitches
  const double r2 = r1 * 1.28 * (B / g.DnarX) * std::sqrt(B / A - 0.2);
  const double h = FinEquivalentHeight(g);
  for (double m : {30.0, 100.0, 200.0, 400.0}) {
    const double a = m * r1, b = m * r2;
    const double exact = 2 * r1 / (m * (r2 * r2 - r1 * r1)) *
                         (std::cyl_bessel_k(1, a) * std::cyl_bessel_i(1, b) -
                          std::cyl_bessel_i(1, a) * std::cyl_bessel_k(1, b)) /
                         (std::cyl_bessel_i(0, a) * std::cyl_bessel_k(1, b) +
                          std::cyl_bessel_k(0, a) * std::cyl_bessel_i(1, b));
    EXPECT_NEAR(FinEfficiency(m, h) / exact, 1, 0.015) << m;
  }
}

TEST(AirSide, FoulingAndTheEarlierForm) {
  Geometry g = Block();
  double tw = 0;
  const double clean = KoefExtPriv(g, 1.0, 0, 0.5, 25, 30, 40, tw, 5, 0, 0);
  const double fouled = KoefExtPriv(g, 1.0, 0, 0.5, 25, 30, 40, tw, 5, 0, 0.001);
  EXPECT_LT(fouled, clean);
  double twa = 0, twb = 0;
  EXPECT_EQ(KoefExtPrivOld(g, 1.0, 0, 0.5, 25, 30, 40, twa, 0, 0),
            KoefExtPrivOld(g, 1.0, 0, 0.5, 25, 30, 40, twb, 0, 0.01));
  EXPECT_EQ(twa, twb);
}

TEST(AirSide, NoFlowAndFitsOutsideTheirRange) {
  Geometry g = Block();
  double tw = 0;
  // No air: no transfer, the surface takes the wall temperature, nothing undefined.
  EXPECT_EQ(KoefExtPriv(g, 0, 0, 0.9, 2, 2, -10, tw, 1, 0.001, 0), 0);
  EXPECT_EQ(tw, -10);
  EXPECT_EQ(AirPressureDrop(g, 0, 20, 0.5, 0, 0), 0);
  // The earlier form at Re above its fit (about 5700) would give a negative Nusselt number.
  const double flow = FlowForRe(g, 8000, 20);
  const double K = KoefExtPrivOld(g, flow, 0, 0.5, 20, 20, 40, tw, 0, 0);
  EXPECT_TRUE(std::isfinite(K));
  EXPECT_GE(K, 0);
  // So would the low-Re form in a very deep block.
  Geometry deep = Block();
  deep.Nrowsx = 40;
  const double K2 = KoefExtPriv(deep, FlowForRe(deep, 50, 20), 0, 0.5, 20, 20, 40, tw, 5, 0, 0);
  EXPECT_TRUE(std::isfinite(K2));
  EXPECT_GE(K2, 0);
}

TEST(AirSide, PressureDropFactorsAndScaling) {
  Geometry staggered = Block(0), inLine = Block(1), slit = Block(1, 2), wavy = Block(1, 1);
  const double base = AirPressureDrop(inLine, 1.2, 20, 0.5, 0, 0);
  EXPECT_EQ(inLine.CoefDP, 1.0);
  EXPECT_EQ(inLine.CoefPosDp, 1.0);
  EXPECT_NEAR(AirPressureDrop(staggered, 1.2, 20, 0.5, 0, 0) / base, 2.494, 1e-12);
  EXPECT_NEAR(AirPressureDrop(slit, 1.2, 20, 0.5, 0, 0) / base, 1.7, 1e-12);
  EXPECT_NEAR(AirPressureDrop(wavy, 1.2, 20, 0.5, 0, 0) / base, 1.3, 1e-12);
  Geometry eight = Block(1);
  eight.Nrowsx = 8;
  EXPECT_NEAR(AirPressureDrop(eight, 1.2, 20, 0.5, 0, 0) / base, 2, 1e-12);
  // Δp ∝ w^(2 − 0.12·sqrt((x2 − 1)/(x1 − 1))) with x1 = Sfx/D, x2 = Sdx/D.
  const double x1 = 0.025 / 0.0095, x2 = 0.0217 / 0.0095;
  EXPECT_NEAR(AirPressureDrop(inLine, 2.4, 20, 0.5, 0, 0) / base,
              std::pow(2, 2 - 0.12 * std::sqrt((x2 - 1) / (x1 - 1))), 1e-12);
  // Frost narrows the channels.
  EXPECT_GT(AirPressureDrop(inLine, 1.2, -5, 0.9, 0, 0.0003), AirPressureDrop(inLine, 1.2, -5, 0.9, 0, 0));
}
