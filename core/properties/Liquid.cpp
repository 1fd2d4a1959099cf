#include "properties/Liquid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>
#include <utility>

namespace coolsel {

namespace {

const char* const kMsgPercent = "Укажите правильный процент";
const char* const kMsgDensity = "плотность должна быть больше 0";

// One zero record shared by every liquid that has not been given one yet (never written to).
const std::shared_ptr<const liq>& EmptyLiquid() {
  static const std::shared_ptr<const liq> empty = std::make_shared<const liq>();
  return empty;
}

// Index of the last point of a curve of `count` points, kept inside the 101-entry vectors so a
// damaged count cannot reach outside them.
int LastIndex(int32_t count) { return std::clamp(count - 1, 0, 100); }

// Values at or below this magnitude are missing entries of a table (as the interpolation skips
// them).
constexpr double kMissingValue = 1e-20;

LiquidKind KindOf(const liq& r) {
  if (r.atribute == kLiqSolution) return kLiqSolution;
  if (r.atribute == kLiqOverTemp) return kLiqOverTemp;
  return kLiqSinglePoint;
}

}  // namespace

TLiquid::TLiquid() : Prop(EmptyLiquid()) {}

TLiquid::TLiquid(const liq& record, MessageSink sink)
    : Prop(std::make_shared<const liq>(record)), Messages(std::move(sink)) {}

void TLiquid::SetProp(const liq& record) { SetProp(std::make_shared<const liq>(record)); }

void TLiquid::SetProp(std::shared_ptr<const liq> record) {
  Prop = record ? std::move(record) : EmptyLiquid();
  ClearFlags();
}

void TLiquid::ClearFlags() {
  Denclcltd = HCclcltd = DVclcltd = TCclcltd = 0;
  DenCurve.ready = HCCurve.ready = DVCurve.ready = TCCurve.ready = false;
}

void TLiquid::Curve::Build(const mass& X, const mass& Y, int last) {
  count = 0;
  for (int k = 0; k <= last; ++k)
    if (std::fabs(Y[k]) > kMissingValue) {
      x[count] = X[k];
      y[count] = Y[k];
      ++count;
    }
  ascending = count >= 3;
  for (int k = 1; k < count && ascending; ++k) ascending = x[k] > x[k - 1];
  ready = true;
  memoUsed = memoNext = 0;
}

// LinInterpSkip over the kept points, step for step: the same segment, the same long double
// arithmetic, so the same double.
double TLiquid::Curve::At(double t) {
  const uint64_t bits = std::bit_cast<uint64_t>(t);
  for (int k = 0; k < memoUsed; ++k)
    if (memoT[k] == bits) return memoV[k];
  double v;
  if (count == 0) {
    v = 0;
  } else if (count < 3) {
    v = y[0];
  } else {
    const int last = count - 1;
    const bool down = x[last] < x[0];
    if (down ? t > x[0] : t < x[0]) {
      v = y[0];
    } else if (down ? t < x[last] : t > x[last]) {
      v = y[last];
    } else {
      // The first segment q whose end lies beyond t, the last one for t at the end.
      int s = count - 2;
      if (ascending) {
        // t lies within [x[0], x[last]] here (a NaN t takes the last segment, as the scan does).
        if (t == t) s = std::min(int(std::upper_bound(x.begin() + 1, x.begin() + last, t) - x.begin()) - 1, count - 2);
      } else {
        for (int q = 0; q + 1 < count - 1; ++q)
          if (down ? t > x[q + 1] : t < x[q + 1]) {
            s = q;
            break;
          }
      }
      using ld = long double;
      const ld h = static_cast<ld>(x[s + 1]) - x[s];
      v = h == 0 ? y[s]
                 : static_cast<double>(y[s] + (t - static_cast<ld>(x[s])) * (static_cast<ld>(y[s + 1]) - y[s]) / h);
    }
  }
  memoT[memoNext] = bits;
  memoV[memoNext] = v;
  memoNext = (memoNext + 1) % kMemo;
  if (memoUsed < kMemo) ++memoUsed;
  return v;
}

double TLiquid::PointProp(const massvv& table, mass& cache, uint8_t& flag, double& key, Curve& curve, double t,
                          double p) {
  const liq& r = *Prop;
  switch (KindOf(r)) {
    case kLiqSolution:
      if (!flag || key != p || !curve.ready) {
        cache = InterpolateColumn(r.Temperature, r.Percentage, table, p);
        flag = 1;
        key = p;
        curve.Build(r.Temperature, cache, LastIndex(r.TCount));
      }
      return curve.At(t);
    case kLiqOverTemp:
      // The first concentration column only: the same curve for every p.
      if (!curve.ready) {
        mass column{};
        const int n = LastIndex(r.TCount);
        for (int j = 0; j <= n; ++j) column[j] = table[j][0];
        curve.Build(r.Temperature, column, n);
      }
      return curve.At(t);
    case kLiqSinglePoint:
      break;
  }
  return table[0][0];
}

double TLiquid::Density(double t, double p) { return PointProp(Prop->Density, CurrentDen, Denclcltd, DenKey, DenCurve, t, p); }

double TLiquid::HeatCapacity(double t, double p) {
  return PointProp(Prop->SpHeat, CurrentHC, HCclcltd, HCKey, HCCurve, t, p);
}

double TLiquid::DinVisc(double t, double p) {
  return PointProp(Prop->Dinvisc, CurrentDV, DVclcltd, DVKey, DVCurve, t, p) / 1000;
}

double TLiquid::ThermoCond(double t, double p) {
  return PointProp(Prop->Thermocond, CurrentTC, TCclcltd, TCKey, TCCurve, t, p);
}

double TLiquid::CinVisc(double t, double p) {
  const double density = Density(t, p);
  if (density > 0) return DinVisc(t, p) / density;
  Report(Messages, kMsgDensity);
  return 0;
}

double TLiquid::IntegralLiqProp(TLiqPropfunc FuncProp, double t0, double tn, double p, double eps) {
  // A property that fails at every point would otherwise send one message per evaluation
  // (hundreds of modal boxes); each distinct message goes out once per integral.
  MessageSink outer = std::move(Messages);
  std::set<std::string> sent;
  Messages = [&outer, &sent](const std::string& text) {
    if (sent.insert(text).second) Report(outer, text);
  };

  auto F = [&](double t) { return static_cast<long double>((this->*FuncProp)(t, p)); };
  long double previous = (F(t0) + F(tn)) / 2 * (static_cast<long double>(tn) - t0);
  long double sum = previous;
  for (int N = 11;; ++N) {
    const long double h = (static_cast<long double>(tn) - t0) / N;
    sum = 0;
    for (int k = 0; k < N; ++k) {
      const double a = static_cast<double>(t0 + k * h);
      const double b = static_cast<double>(t0 + (k + 1) * h);
      sum += h * (F(a) + F(b)) / 2;
    }
    if (std::fabs(sum - previous) < eps || N > 100) break;
    previous = sum;
  }

  Messages = std::move(outer);
  return static_cast<double>(sum);
}

double TLiquid::Mean(TLiqPropfunc f, double t0, double tk, double p) {
  if (tk == t0) return (this->*f)(t0, p);
  return IntegralLiqProp(f, t0, tk, p, 1) / (tk - t0);
}

double TLiquid::MiddleDensity(double t0, double tk, double p) { return Mean(&TLiquid::Density, t0, tk, p); }
double TLiquid::MiddleHeatCapacity(double t0, double tk, double p) {
  return Mean(&TLiquid::HeatCapacity, t0, tk, p);
}
double TLiquid::MiddleDinVisc(double t0, double tk, double p) { return Mean(&TLiquid::DinVisc, t0, tk, p); }
double TLiquid::MiddleCinVisc(double t0, double tk, double p) { return Mean(&TLiquid::CinVisc, t0, tk, p); }
double TLiquid::MiddleThermoCond(double t0, double tk, double p) {
  return Mean(&TLiquid::ThermoCond, t0, tk, p);
}

double TLiquid::EdgePoint(const mass& points, double p) {
  const liq& r = *Prop;
  switch (KindOf(r)) {
    case kLiqSolution:
      // Written so that a concentration that is not a number is refused as well.
      if (!(p >= 0 && p <= 100)) {
        Report(Messages, kMsgPercent);
        return 0;
      }
      return LinInterp(r.Percentage, points, LastIndex(r.PCount), p);
    case kLiqOverTemp:
      return points[0];
    case kLiqSinglePoint:
      break;
  }
  return 0;
}

double TLiquid::FrozenPoint(double p) { return EdgePoint(Prop->SolidPoint, p); }
double TLiquid::VapPoint(double p) { return EdgePoint(Prop->BoilPoint, p); }

std::string TLiquid::getName(int langInt) const {
  if (langInt == 0) return Prop->Name;
  if (langInt == 1) return Prop->NameEng;
  return {};
}

}  // namespace coolsel
