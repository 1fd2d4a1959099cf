#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "numerics/UnitMath.h"

using namespace coolsel;

namespace {

mass M(std::initializer_list<double> v) {
  mass m{};
  std::copy(v.begin(), v.end(), m.begin());
  return m;
}

// The same curve with its points in reverse order (descending abscissae).
mass Reversed(const mass& v, int n) {
  mass r{};
  for (int k = 0; k <= n; ++k) r[k] = v[n - k];
  return r;
}

struct Curve {
  mass X, Y;
  int n;
};

// Both directions of one curve: every routine must read them alike.
std::vector<Curve> BothWays(const mass& X, const mass& Y, int n) {
  return {{X, Y, n}, {Reversed(X, n), Reversed(Y, n), n}};
}

}  // namespace

// ---------------------------------------------------------------- root finders

TEST(RootFinders, ConvergeWithEndsInEitherOrder) {
  auto f = [](double x) -> long double { return std::exp(x) - 2.0L; };
  for (auto [a, b] : {std::pair{0.0, 3.0}, std::pair{3.0, 0.0}}) {
    EXPECT_NEAR(ChordRoot(f, a, b, 1e-10), std::log(2.0), 1e-9);
    EXPECT_NEAR(BisectRoot(f, a, b, 1e-10), std::log(2.0), 1e-9);
  }
}

TEST(RootFinders, StepRulesByHand) {
  auto f = [](double x) -> long double { return static_cast<long double>(x) * x - 2; };
  // One chord round on [0, 2]: a -> 1 (f = -1), then b -> 2 - 2*(1-2)/(-1-2) = 4/3; stop.
  EXPECT_NEAR(ChordRoot(f, 0.0, 2.0, 1.0), (1.0 + 4.0 / 3.0) / 2, 1e-15);
  // Bisection: m = 1 (f < 0) -> a = 1; m = 1.5 (f > 0) -> b = 1.5; width 0.5 <= 0.6.
  EXPECT_EQ(BisectRoot(f, 0.0, 2.0, 0.6), 1.5);
}

TEST(RootFinders, NoSignChangeGivesMidpoint) {
  auto pos = [](double x) -> long double { return x * x + 1; };
  EXPECT_EQ(ChordRoot(pos, 1.0, 5.0, 1e-6), 3.0);
  EXPECT_EQ(BisectRoot(pos, 5.0, 1.0, 1e-6), 3.0);
  // Bisection with an interval already within tolerance.
  auto lin = [](double x) -> long double { return x - 1.05; };
  EXPECT_DOUBLE_EQ(BisectRoot(lin, 1.0, 1.1, 0.5), 1.05);
}

TEST(RootFinders, ZeroResidualAtAnEnd) {
  auto f = [](double x) -> long double { return x - 1.0; };
  EXPECT_EQ(ChordRoot(f, 1.0, 5.0, 1e-6), 3.0);
  EXPECT_EQ(BisectRoot(f, 1.0, 5.0, 1e-6), 1.0);
  EXPECT_EQ(BisectRoot(f, -3.0, 1.0, 1e-6), 1.0);
  EXPECT_EQ(BisectRoot(f, 5.0, 1.0, 1e-6), 1.0);
}

TEST(RootFinders, EqualResidualsNaNAndTinyToleranceEndDefined) {
  // A step: the first chord lands where the residual equals the other end's.
  auto step = [](double x) -> long double { return x < 1.0 ? -1.0L : 1.0L; };
  const double c = ChordRoot(step, 0.0, 3.0, 1e-9);
  EXPECT_TRUE(std::isfinite(c));
  EXPECT_GE(c, 0.0);
  EXPECT_LE(c, 3.0);
  EXPECT_NEAR(BisectRoot(step, 0.0, 3.0, 1e-9), 1.0, 1e-8);

  auto hole = [](double x) -> long double {
    return x > 0.5 && x < 2.5 ? std::numeric_limits<long double>::quiet_NaN() : x - 1.0L;
  };
  EXPECT_TRUE(std::isfinite(ChordRoot(hole, 0.0, 3.0, 1e-9)));
  EXPECT_TRUE(std::isfinite(BisectRoot(hole, 0.0, 3.0, 1e-9)));

  // A residual that jumps over zero (a model switching regime) sends the chords round in a
  // cycle; the round limit must end it.
  long calls = 0;
  auto jump = [&](double x) -> long double { ++calls; return x < 1 ? x - 2.0L : x; };
  EXPECT_TRUE(std::isfinite(ChordRoot(jump, 0.0, 3.0, 1e-9)));
  EXPECT_LE(calls, 2 + 2 * 10000);

  // Zero tolerance cannot be met in doubles: the finders must still return.
  auto sq = [](double x) -> long double { return static_cast<long double>(x) * x - 2; };
  EXPECT_NEAR(ChordRoot(sq, 0.0, 2.0, 0.0), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(BisectRoot(sq, 0.0, 2.0, 0.0), std::sqrt(2.0), 1e-12);
}

// ---------------------------------------------------------------- small routines

TEST(LogMeanDiff, Cases) {
  const double l105 = 5.0 / std::log(2.0);
  struct C {
    double a, b, want;
  } cases[] = {
      {10, 10, 10},
      {0, 5, 0},
      {5, 0, 0},
      {10, 5, l105},
      {-10, -5, l105},
      {5, -10, l105},
      {20, 10, 10.0 / std::log(2.0)},
  };
  for (auto c : cases) EXPECT_NEAR(LogMeanDiff(c.a, c.b), c.want, 1e-13) << c.a << "," << c.b;
}

TEST(IndexSearch, BracketingPair) {
  const realmass A{0, 1, 2, 3};
  struct C {
    double x;
    int lo, hi;
  } cases[] = {
      {1.0, 1, 2},
      {1.5, 1, 2},
      {0.0, 0, 1},
      {-1.0, 0, 1},
      {3.0, 2, 3},
      {9.0, 2, 3},
  };
  for (auto c : cases) {
    EXPECT_EQ(IndexBelow(A, c.x), c.lo) << c.x;
    EXPECT_EQ(IndexAbove(A, c.x), c.hi) << c.x;
  }
  EXPECT_EQ(IndexBelow({}, 1.0), 0);
  EXPECT_EQ(IndexAbove({}, 1.0), 0);
}

TEST(GaussJordan, ZeroPivotSwapsRows) {
  // Solution (1, 2, 3); the first pivot is zero.
  std::vector<mass> a{M({0, 2, 1, 7}), M({1, 1, 1, 6}), M({2, 1, 0, 4})};
  GaussJordan(a, 3, 4);
  EXPECT_NEAR(a[0][3], 1, 1e-14);
  EXPECT_NEAR(a[1][3], 2, 1e-14);
  EXPECT_NEAR(a[2][3], 3, 1e-14);
}

TEST(GaussJordan, SingularOrOversizedStaysFinite) {
  std::vector<mass> a{M({1, 1, 2}), M({1, 1, 2})};
  GaussJordan(a, 2, 3);
  EXPECT_DOUBLE_EQ(a[0][2], 2);
  EXPECT_DOUBLE_EQ(a[1][2], 0);
  // Counts beyond the rows given are cut to them.
  std::vector<mass> b{M({2, 6})};
  GaussJordan(b, 50, 200);
  EXPECT_TRUE(std::isfinite(b[0][100]));
  GaussJordan(b, 1, 2);
  EXPECT_DOUBLE_EQ(b[0][1], 3);
}

// ---------------------------------------------------------------- linear family

TEST(LinInterp, InsideAndBothExtrapolations) {
  // y = 0, 10, 30, 60 at x = 0..3: first slope 10, last slope 30, chord slope 20.
  const mass X = M({0, 1, 2, 3}), Y = M({0, 10, 30, 60});
  struct C {
    double x, lin, chord;
  } cases[] = {
      {0.5, 5, 5},
      {2.5, 45, 45},
      {2.0, 30, 30},
      {4.0, 90, 80},
      {-1.0, -10, -20},
  };
  for (const Curve& c : BothWays(X, Y, 3))
    for (auto k : cases) {
      EXPECT_NEAR(LinInterp(c.X, c.Y, c.n, k.x), k.lin, 1e-12) << k.x;
      EXPECT_NEAR(LinInterpChord(c.X, c.Y, c.n, k.x), k.chord, 1e-12) << k.x;
    }
}

TEST(LinInterp, FewPointsBadCountsAndEqualAbscissae) {
  const mass X = M({0, 1, 2, 3}), Y = M({5, 10, 30, 60});
  EXPECT_EQ(LinInterp(X, Y, 0, 2.0), 5);
  EXPECT_EQ(LinInterp(X, Y, -7, 2.0), 5);
  EXPECT_EQ(LinInterpChord(X, Y, 1, 0.5), 5);  // fewer than three points: first ordinate
  EXPECT_EQ(LinInterp(X, Y, 1000, 0.5), LinInterp(X, Y, 100, 0.5));
  // A repeated last abscissa: extrapolation must not divide by zero.
  const mass Xd = M({0, 1, 2, 2}), Yd = M({0, 10, 20, 30});
  EXPECT_EQ(LinInterp(Xd, Yd, 3, 3.0), 20);
  EXPECT_EQ(LinInterpChord(M({1, 2, 1}), Yd, 2, 5.0), 0);
}

TEST(LinInterpSkip, DropsZeroOrdinatesAndClamps) {
  const mass X = M({0, 1, 2, 3, 4}), Y = M({0, 10, 0, 30, 40});
  struct C {
    double x, want;
  } cases[] = {{2.0, 20}, {3.5, 35}, {1.0, 10}, {0.5, 10}, {-5, 10}, {9, 40}};
  for (const Curve& c : BothWays(X, Y, 4))
    for (auto k : cases) EXPECT_NEAR(LinInterpSkip(c.X, c.Y, c.n, k.x), k.want, 1e-12) << k.x;

  const mass Two = M({0, 5, 0, 7, 0});
  for (double x : {-1.0, 1.0, 2.0, 3.5, 10.0}) EXPECT_EQ(LinInterpSkip(X, Two, 4, x), 5);
  EXPECT_EQ(LinInterpSkip(X, M({0, 1e-21, 0}), 4, 1.0), 0);  // nothing usable
  EXPECT_EQ(LinInterpSkip(X, Y, -3, 1.0), 0);
}

// ---------------------------------------------------------------- quadratic and spline

TEST(Interpolate, ThreePointsArePreciselyTheParabola) {
  auto f = [](double x) { return 2 * x * x - 3 * x + 1; };
  const mass X = M({0, 1, 3}), Y = M({f(0), f(1), f(3)});
  for (const Curve& c : BothWays(X, Y, 2))
    for (double x : {-2.0, 0.0, 0.5, 2.0, 2.5, 3.0, 5.0}) {
      EXPECT_NEAR(Interpolate(c.X, c.Y, c.n, x), f(x), 1e-12) << x;
      const realmass rx(c.X.begin(), c.X.begin() + 3), ry(c.Y.begin(), c.Y.begin() + 3);
      EXPECT_NEAR(InterpolateDyn(rx, ry, 3, x), f(x), 1e-12) << x;
    }
}

TEST(QuadInterp, ChoosesThreePointsAroundX) {
  // y = x^3 at 0..4. The three points start at the segment holding x and run on in the
  // direction of the curve. Parabolas by hand: through x = 0,1,2: x + 3x(x-1);
  // 1,2,3: 1 + 7(x-1) + 6(x-1)(x-2); 2,3,4: 8 + 19(x-2) + 9(x-2)(x-3).
  const mass X = M({0, 1, 2, 3, 4}), Y = M({0, 1, 8, 27, 64});
  struct C {
    double x, up, down;
  } cases[] = {
      {-1, 5, 5},
      {1.5, 3.0, 3.75},
      {3.5, 43.25, 43.25},
      {6, 192, 192},
  };
  const Curve up = BothWays(X, Y, 4)[0], down = BothWays(X, Y, 4)[1];
  const realmass rx(X.begin(), X.begin() + 5), ry(Y.begin(), Y.begin() + 5);
  for (auto k : cases) {
    EXPECT_NEAR(QuadInterp(up.X, up.Y, 4, k.x), k.up, 1e-12) << k.x;
    EXPECT_NEAR(QuadInterp(down.X, down.Y, 4, k.x), k.down, 1e-12) << k.x;
    EXPECT_NEAR(QuadInterpDyn(rx, ry, 5, k.x), k.up, 1e-12) << k.x;
  }
  // Repeated abscissa: the nearest point's ordinate instead of a division by zero.
  EXPECT_EQ(QuadInterp(M({0, 1, 1}), M({3, 4, 5}), 2, 0.9), 4);
}

// Natural spline of e^x through x = 0, 1, 2, 3 (Burden & Faires, Numerical Analysis, 9th ed.,
// section 3.5, example 2), coefficients as published to five decimals.
double BurdenFairesSpline(double x) {
  if (x < 1) return 1 + 1.46600 * x + 0.25228 * x * x * x;
  if (x < 2) {
    const double t = x - 1;
    return 2.71828 + 2.22285 * t + 0.75685 * t * t + 1.69107 * t * t * t;
  }
  const double t = x - 2;
  return 7.38906 + 8.80977 * t + 5.83007 * t * t - 1.94336 * t * t * t;
}

TEST(Spline, PublishedNaturalSplineOfExp) {
  const mass X = M({0, 1, 2, 3}), Y = M({1, std::exp(1.0), std::exp(2.0), std::exp(3.0)});
  const realmass rx{0, 1, 2, 3}, ry(Y.begin(), Y.begin() + 4);
  for (const Curve& c : BothWays(X, Y, 3))
    for (double x : {-0.5, 0.25, 0.5, 1.5, 2.5, 2.9, 3.5}) {
      EXPECT_NEAR(SplineInterp(c.X, c.Y, c.n, x), BurdenFairesSpline(x), 1e-4) << x;
      EXPECT_NEAR(SplineSolve(c.X, c.Y, x, c.n), BurdenFairesSpline(x), 1e-4) << x;
      EXPECT_NEAR(Interpolate(c.X, c.Y, c.n, x), BurdenFairesSpline(x), 1e-4) << x;
    }
  EXPECT_NEAR(InterpolateDyn(rx, ry, 4, 1.5), BurdenFairesSpline(1.5), 1e-4);
}

TEST(Spline, ThroughKnotsAndExactOnLines) {
  const mass X = M({-3, -1.5, 0, 0.2, 2, 7, 7.5, 11}), Y = M({4, -2, 1, 9, 3, 3, -8, 0.5});
  for (const Curve& c : BothWays(X, Y, 7))
    for (int k = 0; k <= 7; ++k) {
      EXPECT_NEAR(SplineInterp(c.X, c.Y, 7, c.X[k]), c.Y[k], 1e-12) << k;
      EXPECT_NEAR(SplineSolve(c.X, c.Y, c.X[k], 7), c.Y[k], 1e-12) << k;
    }
  mass L{};
  for (int k = 0; k <= 7; ++k) L[k] = 2.5 * X[k] - 4;
  for (const Curve& c : BothWays(X, L, 7))
    for (double x : {-10.0, -2.0, 0.1, 5.0, 7.25, 20.0})
      EXPECT_NEAR(SplineInterp(c.X, c.Y, 7, x), 2.5 * x - 4, 1e-11) << x;
}

TEST(Spline, SolveMatchesSweep) {
  struct C {
    mass X, Y;
    int n;
  } cases[] = {
      {M({0, 1, 2}), M({1, 5, 2}), 2},
      {M({0, 0.5, 2, 2.2, 4, 9}), M({1, -2, 0.3, 0.31, 8, -1}), 5},
      {M({50, 40, 30, 20, 10}), M({1.2, 1.1, 0.9, 0.8, 0.85}), 4},
  };
  for (const auto& c : cases)
    for (double x : {-3.0, 0.25, 1.0, 2.1, 3.0, 15.0, 33.0, 60.0})
      EXPECT_NEAR(SplineSolve(c.X, c.Y, x, c.n), SplineInterp(c.X, c.Y, c.n, x),
                  1e-9 * (1 + std::fabs(SplineInterp(c.X, c.Y, c.n, x))))
          << c.n << " " << x;
  EXPECT_EQ(SplineSolve(M({0, 1}), M({3, 4}), 0.5, 1), 4);
  // A repeated knot cannot carry a spline: read linearly instead.
  EXPECT_EQ(SplineInterp(M({0, 1, 1, 2}), M({0, 1, 2, 3}), 3, 1.5), 2.5);
}

TEST(SplineWindow, FiveSpanAroundX) {
  mass501 X{}, Y{};
  for (int k = 0; k < 20; ++k) {
    X[k] = k;
    Y[k] = std::sin(k / 3.0) + 0.01 * k * k;
  }
  auto window = [&](int start, double x) {
    mass wx{}, wy{};
    for (int k = 0; k < 5; ++k) {
      wx[k] = X[start + k];
      wy[k] = Y[start + k];
    }
    return SplineInterp(wx, wy, 4, x);
  };
  struct C {
    double x;
    int start;
  } cases[] = {
      {10.5, 8},
      {10.0, 8},
      {0.5, 0},
      {2.5, 0},
      {3.5, 1},
      {16.5, 14},
      {18.7, 15},
      {25, 15},
      {-3, 0},
  };
  for (auto c : cases) EXPECT_DOUBLE_EQ(SplineWindow(X, Y, 5, c.x), window(c.start, c.x)) << c.x;
  EXPECT_EQ(SplineWindow(X, Y, 0, 3.0), Y[0]);
}

// ---------------------------------------------------------------- two-way tables

namespace {
// Axes: x = 10, 20, 30, 40 and y = 0, 1, 2, 3 (zeros after them end the axes).
// Column y = 0 is full, y = 1 misses its high end, y = 2 holds one value, y = 3 is empty.
struct Table {
  mass X = M({10, 20, 30, 40});
  mass Y = M({0, 1, 2, 3});
  massvv T{};
  Table() {
    for (int j = 0; j < 4; ++j) T[j][0] = X[j];
    for (int j = 0; j < 3; ++j) T[j][1] = 2 * X[j];
    T[0][2] = 7;
  }
};
}  // namespace

TEST(TwoWayTable, AxisCount) {
  EXPECT_EQ(TableAxisCount(M({10, 20, 30, 40})), 4);
  EXPECT_EQ(TableAxisCount(M({0, 1, 2})), 3);
  EXPECT_EQ(TableAxisCount(M({5})), 1);
  EXPECT_EQ(TableAxisCount(M({5, 0, 3})), 3);  // a single zero does not end it
  mass full;
  full.fill(1.0);
  EXPECT_EQ(TableAxisCount(full), 99);
}

TEST(TwoWayTable, Interpolate2DSkipsMissingValues) {
  const Table t;
  // Per column at x = 25: 25 (spline of a line), 50 (parabola over three values), 7 (single);
  // the empty column is left out. Then the parabola through (0,25), (1,50), (2,7).
  EXPECT_NEAR(Interpolate2D(t.X, t.Y, t.T, 25, 0.5), 46, 1e-10);
  EXPECT_NEAR(Interpolate2D(t.X, t.Y, t.T, 25, 1.5), 37, 1e-10);
  EXPECT_NEAR(Interpolate2D(t.X, t.Y, t.T, 25, 1.0), 50, 1e-10);
  EXPECT_EQ(Interpolate2D(t.X, t.Y, massvv{}, 25, 1.0), 0);
}

TEST(TwoWayTable, InterpolateColumn) {
  const Table t;
  const mass r = InterpolateColumn(t.X, t.Y, t.T, 0.5);
  // Row x=10 has (0,10), (1,20), (2,7): linear -> 15; rows with two or one value give their first.
  EXPECT_NEAR(r[0], 15, 1e-12);
  EXPECT_EQ(r[1], 20);
  EXPECT_EQ(r[2], 30);
  EXPECT_EQ(r[3], 40);
  EXPECT_EQ(r[4], 0);
}

// ---------------------------------------------------------------- dynamic arrays

TEST(InterpolateDyn, DispatchEmptyAndBadCounts) {
  EXPECT_EQ(InterpolateDyn({}, {}, 0, 1.0), 0);
  EXPECT_EQ(InterpolateDyn({}, {}, 5, 1.0), 0);
  EXPECT_EQ(InterpolateDyn({1, 2}, {3, 4}, -1, 1.5), 0);
  EXPECT_EQ(LinInterpDyn({1, 2}, {3, 4}, 1, 1.5), 3);
  EXPECT_EQ(SplineInterpDyn({}, {}, 3, 1.5), 0);
  EXPECT_EQ(QuadInterpDyn({1}, {}, 3, 1.5), 0);
  EXPECT_NEAR(InterpolateDyn({1, 2}, {3, 4}, 2, 3.0), 5, 1e-15);
  EXPECT_NEAR(InterpolateDyn({2, 1}, {4, 3}, 9, 3.0), 5, 1e-15);          // count cut to the arrays
  EXPECT_NEAR(InterpolateDyn({0, 1, 3}, {1, 0, 10}, 2, 3.0), -2, 1e-15);  // only the first two

  const mass X = M({-3, -1.5, 0, 0.2, 2, 7, 7.5, 11}), Y = M({4, -2, 1, 9, 3, 3, -8, 0.5});
  const realmass rx(X.begin(), X.begin() + 8), ry(Y.begin(), Y.begin() + 8);
  for (double x : {-4.0, 0.1, 5.0, 12.0}) {
    EXPECT_DOUBLE_EQ(InterpolateDyn(rx, ry, 8, x), SplineInterp(X, Y, 7, x));
    EXPECT_DOUBLE_EQ(LinInterpDyn(rx, ry, 8, x), LinInterp(X, Y, 7, x));
  }
}

TEST(InterpolateDyn, LongCurves) {
  // Longer than any fixed vector: a line must come back exactly, a smooth curve closely.
  for (int c : {200, 700}) {
    realmass x(c), line(c), s(c);
    for (int k = 0; k < c; ++k) {
      x[k] = 100.0 - 0.1 * k;
      line[k] = 3 * x[k] + 1;
      s[k] = std::sin(x[k] / 10);
    }
    for (double v : {99.95, 90.03, x[c - 1] + 0.07, x[c - 1] - 0.5}) {
      EXPECT_NEAR(InterpolateDyn(x, line, c, v), 3 * v + 1, 1e-9) << c << " " << v;
    }
    EXPECT_NEAR(InterpolateDyn(x, s, c, 95.05), std::sin(9.505), 1e-9) << c;
  }
}
