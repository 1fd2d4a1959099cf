#include "numerics/UnitMath.h"

#include <algorithm>

namespace coolsel {

namespace {

using ld = long double;

// Ordinates at or below this magnitude count as missing in catalogue tables.
constexpr double kMissing = 1e-20;

// True when the abscissae run downward (the scans below mirror themselves for such curves).
bool Descending(const double* X, int np) { return np > 1 && X[np - 1] < X[0]; }

// Segment k of the "first k with x before X[k+1]" scan, the last segment serving for all x
// beyond; in the direction of X, so descending curves are scanned the same way.
int ScanSegment(const double* X, int np, double x) {
  const bool down = Descending(X, np);
  for (int k = 0; k + 1 < np - 1; ++k)
    if (down ? x > X[k + 1] : x < X[k + 1]) return k;
  return np - 2;
}

// First segment k with x between X[k] and X[k+1] inclusive, in either direction; -1 if none.
// (Weighting the test by the segment's own width would flip it for descending curves.)
int HoldingSegment(const double* X, int np, double x) {
  for (int k = 0; k + 1 < np; ++k)
    if ((static_cast<ld>(X[k + 1]) - x) * (x - static_cast<ld>(X[k])) >= 0) return k;
  return -1;
}

// First segment e with x equal to X[e] or strictly between X[e] and X[e+1]; -1 if none.
int StartingSegment(const double* X, int np, double x) {
  for (int e = 0; e + 1 < np; ++e)
    if (x == X[e] || (static_cast<ld>(X[e + 1]) - x) * (x - static_cast<ld>(X[e])) > 0) return e;
  return -1;
}

// Straight line through points k and k+1. A zero-width segment has no slope: its first
// ordinate stands for it rather than a division by zero.
double Line(const double* X, const double* Y, int k, ld x) {
  const ld h = static_cast<ld>(X[k + 1]) - X[k];
  if (h == 0) return Y[k];
  return static_cast<double>(Y[k] + (x - X[k]) * (static_cast<ld>(Y[k + 1]) - Y[k]) / h);
}

double LinCore(const double* X, const double* Y, int np, double x) {
  if (np < 2) return Y[0];
  return Line(X, Y, ScanSegment(X, np, x), x);
}

// Parabola through points p, p+1, p+2. With two equal abscissae among them the ordinate of the
// point nearest x (the first on a tie) is returned.
double Parabola(const double* X, const double* Y, int p, ld x) {
  const ld x0 = X[p], x1 = X[p + 1], x2 = X[p + 2];
  const ld y0 = Y[p], y1 = Y[p + 1], y2 = Y[p + 2];
  const ld h1 = x1 - x0, h2 = x2 - x1, h = x2 - x0;
  if (h1 == 0 || h2 == 0 || h == 0) {
    int best = p;
    for (int q = p + 1; q <= p + 2; ++q)
      if (std::fabs(x - X[q]) < std::fabs(x - X[best])) best = q;
    return Y[best];
  }
  const ld s1 = (y1 - y0) / h1;
  const ld s2 = (h1 * y2 + h2 * y0 - h * y1) / (h * h2 * h1);
  return static_cast<double>(y0 + (x - x0) * s1 + (x - x0) * (x - x1) * s2);
}

double QuadCore(const double* X, const double* Y, int np, double x) {
  if (np < 3) return LinCore(X, Y, np, x);
  const int n = np - 1;
  const ld dir = static_cast<ld>(X[n]) - X[0];
  int p;
  if ((x - static_cast<ld>(X[0])) * dir <= 0) {
    p = 0;
  } else {
    const int k = HoldingSegment(X, np, x);
    p = (k < 0 || k >= n - 1) ? n - 2 : k;
  }
  return Parabola(X, Y, p, x);
}

// Natural cubic spline through np points; work must hold 3 * np long doubles. The tridiagonal
// system for the inner coefficients is solved by forward elimination and back substitution. A
// zero-width interval makes the system meaningless, so such a curve is read linearly instead.
double SplineCore(const double* X, const double* Y, int np, double x, ld* work) {
  if (np < 2) return Y[0];
  const int n = np - 1;
  for (int k = 1; k <= n; ++k)
    if (X[k] == X[k - 1]) return LinCore(X, Y, np, x);
  ld* diag = work;
  ld* rhs = work + np;
  ld* c = work + 2 * np;
  auto h = [&](int k) -> ld { return static_cast<ld>(X[k]) - X[k - 1]; };
  auto slope = [&](int k) -> ld { return (static_cast<ld>(Y[k]) - Y[k - 1]) / h(k); };
  for (int k = 1; k < n; ++k) {
    diag[k] = 2 * (h(k) + h(k + 1));
    rhs[k] = 3 * (slope(k + 1) - slope(k));
    if (k > 1) {
      const ld w = h(k) / diag[k - 1];
      diag[k] -= w * h(k);
      rhs[k] -= w * rhs[k - 1];
    }
    if (diag[k] == 0) return LinCore(X, Y, np, x);  // only for non-monotonic abscissae
  }
  c[0] = 0;
  c[n] = 0;
  for (int k = n - 1; k >= 1; --k) c[k] = (rhs[k] - h(k + 1) * c[k + 1]) / diag[k];

  const int k = ScanSegment(X, np, x);
  const ld hh = h(k + 1);
  const ld t = x - static_cast<ld>(X[k]);
  const ld b = slope(k + 1) - hh * (2 * c[k] + c[k + 1]) / 3;
  const ld d = (c[k + 1] - c[k]) / (3 * hh);
  return static_cast<double>(Y[k] + t * (b + t * (c[k] + t * d)));
}

constexpr int kFixed = 101;

double SplineFixed(const double* X, const double* Y, int np, double x) {
  std::array<ld, 3 * kFixed> work;
  return SplineCore(X, Y, np, x, work.data());
}

double InterpolateCore(const double* X, const double* Y, int np, double x) {
  if (np <= 2) return LinCore(X, Y, np, x);
  if (np == 3) return QuadCore(X, Y, np, x);
  return SplineFixed(X, Y, np, x);
}

// Points of an abscissa vector of a two-way table: it ends at the first k >= 1 where X[k] and
// X[k+1] are both below 1e-4 in magnitude. A vector without that end is read up to the largest
// count the rule allows (size - 2), never past the array.
int AxisCount(const double* X, int size) {
  for (int k = 1; k + 1 < size; ++k)
    if (std::fabs(X[k]) < 1e-4 && std::fabs(X[k + 1]) < 1e-4) return k;
  return size - 2;
}

// Index of the last point of a fixed vector, kept inside the array (negative means none).
int ClampLast(int n) { return std::min(n, kFixed - 1); }

// Number of points usable from two dynamic arrays.
int ClampCount(const realmass& X, const realmass& Y, int c) {
  return std::min<long long>({static_cast<long long>(c), static_cast<long long>(X.size()),
                              static_cast<long long>(Y.size())});
}

}  // namespace

double LogMeanDiff(double dt1, double dt2) {
  const ld a = std::fabs(static_cast<ld>(dt1));
  const ld b = std::fabs(static_cast<ld>(dt2));
  if (a == 0 || b == 0) return 0;
  if (a == b) return static_cast<double>(a);
  const ld hi = std::max(a, b), lo = std::min(a, b);
  return static_cast<double>((hi - lo) / std::log(hi / lo));
}

int IndexBelow(const realmass& A, double x) {
  int lo = 0, hi = static_cast<int>(A.size()) - 1;
  if (hi < 0) return 0;
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (A[mid] > x) hi = mid;
    else
      lo = mid;
  }
  return lo;
}

int IndexAbove(const realmass& A, double x) {
  int lo = 0, hi = static_cast<int>(A.size()) - 1;
  if (hi < 0) return 0;
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (A[mid] > x) hi = mid;
    else
      lo = mid;
  }
  return hi;
}

void GaussJordan(std::vector<mass>& a, int m, int columns) {
  columns = std::min(columns, kFixed);
  m = std::min({m, static_cast<int>(a.size()), columns - 1});
  if (m <= 0) return;
  const int last = columns - 1;
  std::vector<bool> singular(m, false);
  for (int i = 0; i < m; ++i) {
    if (a[i][i] == 0) {
      for (int r = i + 1; r < m; ++r)
        if (a[r][i] != 0) {
          std::swap(a[i], a[r]);
          break;
        }
    }
    const ld pivot = a[i][i];
    // No row can supply this unknown: leave it at zero instead of dividing by zero.
    if (pivot == 0) {
      singular[i] = true;
      continue;
    }
    for (int j = i; j < columns; ++j) a[i][j] = static_cast<double>(a[i][j] / pivot);
    for (int r = i + 1; r < m; ++r) {
      const ld f = a[r][i];
      if (f == 0) continue;
      for (int j = i; j < columns; ++j) a[r][j] = static_cast<double>(a[r][j] - f * a[i][j]);
    }
  }
  for (int i = m - 1; i >= 0; --i) {
    if (singular[i]) {
      a[i][last] = 0;
      continue;
    }
    for (int r = i - 1; r >= 0; --r) {
      const ld f = a[r][i];
      if (f == 0) continue;
      for (int j = i; j < columns; ++j) a[r][j] = static_cast<double>(a[r][j] - f * a[i][j]);
    }
  }
}

double LinInterp(const mass& X, const mass& Y, int n, double x) {
  return LinCore(X.data(), Y.data(), ClampLast(n) + 1, x);
}

double LinInterpChord(const mass& X, const mass& Y, int n, double x) {
  n = ClampLast(n);
  if (n < 2) return Y[0];
  const int k = HoldingSegment(X.data(), n + 1, x);
  if (k >= 0) return Line(X.data(), Y.data(), k, x);
  const ld h = static_cast<ld>(X[n]) - X[0];
  if (h == 0) return Y[0];
  return static_cast<double>(Y[0] + (x - static_cast<ld>(X[0])) * (static_cast<ld>(Y[n]) - Y[0]) / h);
}

double LinInterpSkip(const mass& X, const mass& Y, int n, double x) {
  n = ClampLast(n);
  std::array<int, kFixed> kept;
  int cnt = 0;
  for (int k = 0; k <= n; ++k)
    if (std::fabs(Y[k]) > kMissing) kept[cnt++] = k;
  if (cnt == 0) return 0;
  if (cnt < 3) return Y[kept[0]];
  const int first = kept[0], last = kept[cnt - 1];
  const bool down = X[last] < X[first];
  if (down ? x > X[first] : x < X[first]) return Y[first];
  if (down ? x < X[last] : x > X[last]) return Y[last];
  int s = cnt - 2;
  for (int q = 0; q + 1 < cnt - 1; ++q)
    if (down ? x > X[kept[q + 1]] : x < X[kept[q + 1]]) {
      s = q;
      break;
    }
  const int k0 = kept[s], k1 = kept[s + 1];
  const ld h = static_cast<ld>(X[k1]) - X[k0];
  if (h == 0) return Y[k0];
  return static_cast<double>(Y[k0] + (x - static_cast<ld>(X[k0])) * (static_cast<ld>(Y[k1]) - Y[k0]) / h);
}

double QuadInterp(const mass& X, const mass& Y, int n, double x) {
  return QuadCore(X.data(), Y.data(), ClampLast(n) + 1, x);
}

double SplineInterp(const mass& X, const mass& Y, int n, double x) {
  n = ClampLast(n);
  if (n < 1) return Y[0];
  return SplineFixed(X.data(), Y.data(), n + 1, x);
}

double Interpolate(const mass& X, const mass& Y, int n, double x) {
  n = ClampLast(n);
  if (n < 0) return Y[0];
  return InterpolateCore(X.data(), Y.data(), n + 1, x);
}

double SplineSolve(const mass& X, const mass& Y, double x, int n) {
  n = ClampLast(n);
  if (n <= 1) return Y[1];
  for (int k = 1; k <= n; ++k)
    if (X[k] == X[k - 1]) return LinInterp(X, Y, n, x);
  auto h = [&](int k) -> ld { return static_cast<ld>(X[k]) - X[k - 1]; };
  auto slope = [&](int k) -> ld { return (static_cast<ld>(Y[k]) - Y[k - 1]) / h(k); };
  // Unknowns are the inner coefficients c_1..c_{n-1}; the ends are zero.
  const int m = n - 1;
  std::vector<mass> a(m, mass{});
  for (int r = 0; r < m; ++r) {
    const int k = r + 1;
    if (r > 0) a[r][r - 1] = static_cast<double>(h(k));
    a[r][r] = static_cast<double>(2 * (h(k) + h(k + 1)));
    if (r + 1 < m) a[r][r + 1] = static_cast<double>(h(k + 1));
    a[r][m] = static_cast<double>(3 * (slope(k + 1) - slope(k)));
  }
  GaussJordan(a, m, m + 1);
  std::array<ld, kFixed> c{};
  for (int r = 0; r < m; ++r) c[r + 1] = a[r][m];

  const int k = ScanSegment(X.data(), n + 1, x);
  const ld hh = h(k + 1);
  const ld t = x - static_cast<ld>(X[k]);
  const ld b = slope(k + 1) - hh * (2 * c[k] + c[k + 1]) / 3;
  const ld d = (c[k + 1] - c[k]) / (3 * hh);
  return static_cast<double>(Y[k] + t * (b + t * (c[k] + t * d)));
}

double SplineWindow(const mass501& X, const mass501& Y, int m, double x) {
  const int size = static_cast<int>(X.size());
  const int np = AxisCount(X.data(), size);
  m = std::min({m, np, kFixed});
  if (m <= 1) return Y[0];
  int e = StartingSegment(X.data(), np, x);
  if (e < 0) {
    const ld dir = static_cast<ld>(X[np - 1]) - X[0];
    e = (x - static_cast<ld>(X[0])) * dir < 0 ? 0 : np - 2;
  }
  const int start = std::clamp(e - m / 2, 0, np - m);
  return SplineFixed(X.data() + start, Y.data() + start, m, x);
}

int TableAxisCount(const mass& X) { return AxisCount(X.data(), kFixed); }

double Interpolate2D(const mass& X, const mass& Y, const massvv& T, double x, double y) {
  const int nx = TableAxisCount(X);
  const int ny = TableAxisCount(Y);
  mass px{}, py{}, ry{}, rv{};
  int nr = 0;
  for (int i = 0; i < ny; ++i) {
    int cnt = 0;
    for (int j = 0; j < nx; ++j)
      if (T[j][i] != 0) {
        px[cnt] = X[j];
        py[cnt] = T[j][i];
        ++cnt;
      }
    if (cnt == 0) continue;
    const double r = InterpolateCore(px.data(), py.data(), cnt, x);
    if (r != 0) {
      ry[nr] = Y[i];
      rv[nr] = r;
      ++nr;
    }
  }
  if (nr == 0) return 0;
  return InterpolateCore(ry.data(), rv.data(), nr, y);
}

mass InterpolateColumn(const mass& X, const mass& Y, const massvv& T, double y) {
  const int nx = TableAxisCount(X);
  const int ny = TableAxisCount(Y);
  mass out{};
  // LinInterpSkip drops the missing entries itself, so each row is read in place.
  for (int j = 0; j < nx; ++j) out[j] = LinInterpSkip(Y, T[j], ny - 1, y);
  return out;
}

double InterpolateDyn(const realmass& X, const realmass& Y, int c, double x) {
  c = ClampCount(X, Y, c);
  if (c <= 0) return 0;
  if (c <= 2) return LinCore(X.data(), Y.data(), c, x);
  if (c == 3) return QuadCore(X.data(), Y.data(), c, x);
  return SplineInterpDyn(X, Y, c, x);
}

double LinInterpDyn(const realmass& X, const realmass& Y, int c, double x) {
  c = ClampCount(X, Y, c);
  if (c <= 0) return 0;
  return LinCore(X.data(), Y.data(), c, x);
}

double QuadInterpDyn(const realmass& X, const realmass& Y, int c, double x) {
  c = ClampCount(X, Y, c);
  if (c <= 0) return 0;
  return QuadCore(X.data(), Y.data(), c, x);
}

double SplineInterpDyn(const realmass& X, const realmass& Y, int c, double x) {
  c = ClampCount(X, Y, c);
  if (c <= 0) return 0;
  if (c <= kFixed) return SplineFixed(X.data(), Y.data(), c, x);
  // Refrigerant tables run to a few hundred points: keep those off the heap.
  constexpr int kStackPoints = 512;
  if (c <= kStackPoints) {
    std::array<ld, 3 * kStackPoints> work;
    return SplineCore(X.data(), Y.data(), c, x, work.data());
  }
  std::vector<ld> work(3 * static_cast<size_t>(c));
  return SplineCore(X.data(), Y.data(), c, x, work.data());
}

}  // namespace coolsel
