#include "machines/MachineRefTable.h"

#include <algorithm>
#include <cmath>

namespace coolsel {

namespace {
constexpr int kSatFirstRow = 3;
constexpr int kIsobars = 26;
constexpr int kIsoFirstRow = 40;
constexpr int kIsoRows = 450;
constexpr int kIsoPressureRow = 41;
}  // namespace

MachineRefTable::MachineRefTable(const Table500& t) {
  int r = kSatFirstRow;
  while (r + 1 < kTableSide && !(t.at(r, 0) == 0 && t.at(r + 1, 0) == 0) && satCount_ < 101) {
    const std::size_t k = std::size_t(satCount_++);
    satT_[k] = t.at(r, 0);
    satPb_[k] = t.at(r, 1);
    satPd_[k] = t.at(r, 2);
    satHl_[k] = t.at(r, 5);
    satHv_[k] = t.at(r, 6);
    ++r;
  }
  for (int i = 0; i < kIsobars; ++i) {
    isoP_[std::size_t(i)] = t.at(kIsoPressureRow, 3 + 6 * i);
    for (int a = 1; a <= 3; ++a)
      for (int row = 0; row < kIsoRows; ++row)
        isoCol_[std::size_t(i)][std::size_t(a - 1)][std::size_t(row)] = t.at(kIsoFirstRow + row, 63 + 6 * i + a);
  }
}

double MachineRefTable::SatProperty(int column, double t) const {
  const mass* y = nullptr;
  switch (column) {
    case 0: y = &satT_; break;
    case 1: y = &satPb_; break;
    case 2: y = &satPd_; break;
    case 5: y = &satHl_; break;
    case 6: y = &satHv_; break;
    default: return 0;
  }
  if (satCount_ == 0) return 0;
  return Interpolate(satT_, *y, satCount_ - 1, t);
}

double MachineRefTable::IsobarProperty(int xcol, int ycol, double x, double p) const {
  if (xcol < 1 || xcol > 3 || ycol < 1 || ycol > 3) return 0;
  mass r{};
  for (int i = 0; i < kIsobars; ++i) {
    const auto& iso = isoCol_[std::size_t(i)];
    r[std::size_t(i)] = SplineWindow(iso[std::size_t(xcol - 1)], iso[std::size_t(ycol - 1)], 5, x);
  }
  return Interpolate(isoP_, r, kIsobars - 1, p);
}

double MachineRefTable::IsobarInverse(int xcol, int ycol, double x0, double target, double p) const {
  auto f = [&](double x) { return IsobarProperty(xcol, ycol, x, p); };
  double slope = f(x0) - f(x0 - 1);
  double x = x0;
  double fx = f(x);
  for (int step = 0; step < 5; ++step) {
    if (slope == 0 || !std::isfinite(slope)) break;
    const double xn = x + (target - fx) / slope;
    if (xn == x || !std::isfinite(xn)) break;
    const double fn = f(xn);
    slope = (fx - fn) / (x - xn);
    x = xn;
    fx = fn;
  }
  return x;
}

double MachineRefTable::LiquidEnthalpy(double subcool, double tc) const {
  const double h1 = SatProperty(5, tc);
  if (subcool == 0) return h1;
  const double h20 = EnthalpyAt(tc - 20, SatProperty(1, tc), h1);
  return h1 - subcool * (h1 - h20) / 20;
}

double MachineRefTable::RefrigeratingEffect(double subcool, double superheat, double tc, double to) const {
  const double hsuc = EnthalpyAt(to + superheat, SatProperty(2, to), SatProperty(6, to));
  return hsuc - LiquidEnthalpy(subcool, tc);
}

double MachineRefTable::SuperheatFactor(double subcool, double superheat, double tc, double to,
                                        double base) const {
  if (superheat == 10 && subcool == 0) return base;
  const double p = SatProperty(2, to);
  const double hv = SatProperty(6, to);
  const double h10 = EnthalpyAt(to + 10, p, hv);
  const double hs = EnthalpyAt(to + superheat, p, hv);
  const double rated = RefrigeratingEffect(0, 10, tc, to);
  const double rho10 = IsobarProperty(2, 3, h10, p);
  if (rated == 0 || rho10 == 0) return base;
  return base * (RefrigeratingEffect(subcool, superheat, tc, to) / rated) * (IsobarProperty(2, 3, hs, p) / rho10);
}

double MachineRefTable::CycleHeatRejection(double subcool, double superheat, double tc, double to,
                                           double capacity, double tdis) const {
  const double effect = RefrigeratingEffect(subcool, superheat, tc, to);
  if (effect == 0) return 0;
  const double m = capacity / effect;
  const double hdis = EnthalpyAt(std::min(tdis, 80.0), SatProperty(1, tc), SatProperty(6, tc));
  return m * (hdis - LiquidEnthalpy(subcool, tc));
}

void LoadTableBlock(int position, int b, const Table500& file, TableBlock& out) {
  out = TableBlock{};
  if (position < 1 || position >= kTableSide || b < 1) return;
  // The to axis: at most the 14 value columns of the group; the tc axis: up to 101 rows.
  auto copyList = [](auto get, int limit, mass& to) {
    for (int k = 0; k < limit && k < 101; ++k) {
      to[std::size_t(k)] = get(k);
      if (k >= 1 && std::fabs(to[std::size_t(k)]) < 1e-4 && std::fabs(to[std::size_t(k - 1)]) < 1e-4) return k + 1;
    }
    return std::min(limit, 101);
  };
  const int ny = copyList([&](int k) { return file.at(position - 1, b + k); }, 14, out.Y);
  const int nx = copyList([&](int k) { return file.at(position + k, b - 1); }, kTableSide - position, out.X);
  for (int j = 0; j < nx; ++j)
    for (int i = 0; i < ny; ++i) out.T[std::size_t(j)][std::size_t(i)] = file.at(position + j, b + i);
}

}  // namespace coolsel
