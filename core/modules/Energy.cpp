#include "modules/Energy.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "modules/DrycoolerSelection.h"
#include "numerics/UnitMath.h"
#include "numerics/UnitUtil.h"

namespace coolsel {

double LoadLine::FractionAt(double t, double tDesign) const {
  if (constant || t >= tDesign) return 1;
  if (t <= partT || !(tDesign > partT)) return partFraction;
  return partFraction + (1 - partFraction) * (t - partT) / (tDesign - partT);
}

namespace {

// Speeds closer than this are one speed to the search (0.01 % of full).
constexpr double kSpeedTolerance = 1e-4;
// A capacity this close below the duty holds it: the models settle their own balances to 1 %,
// and a unit rated at exactly its own design capacity must not read as falling short.
constexpr double kHoldTolerance = 1e-3;

bool Holds(double W, double duty) { return W >= duty * (1 - kHoldTolerance); }

std::string kW(double W) { return FormatFixed(W / 1000, 15, 1, '.'); }

// The capacity counted toward the duty: nothing when the model could not rate the setting.
double Counted(const FanCapacity& c) { return c.ok ? c.W : 0; }

void Short(EnergyBin& b, const FanCapacity& full) {
  b.held = false;
  b.note = !full.ok ? full.message
                    : "на полной скорости " + kW(full.W) + " кВт меньше нагрузки " + kW(b.duty) + " кВт";
}

void RateEc(const SettingRating& rate, EnergyBin& b, double duty, const EnergySettings& s) {
  const FanCapacity full = rate(1, 1);
  b.speed = 1;
  b.capacity = Counted(full);
  if (!Holds(b.capacity, duty)) {
    Short(b, full);
    return;
  }
  if (b.capacity <= duty) return;  // full speed, within the models' precision
  const double lo = std::clamp(s.MinSpeed, 0.0, 1.0);
  const FanCapacity slow = rate(lo, 1);
  if (Counted(slow) >= duty) {
    b.speed = lo;
    b.capacity = Counted(slow);
    return;
  }
  // Capacity grows with speed: the residual is negative at the slowest speed and positive at
  // full, and changes sign once between.
  b.speed = BisectRoot([&](double n) -> long double { return Counted(rate(n, 1)) - duty; }, lo, 1,
                       kSpeedTolerance);
  b.capacity = Counted(rate(b.speed, 1));
}

void RateSteps(const SettingRating& rate, int fans, EnergyBin& b, double duty) {
  const int N = std::max(fans, 1);
  const FanCapacity full = rate(1, 1);
  if (!Holds(Counted(full), duty)) {
    b.fansOn = N;
    b.capacity = Counted(full);
    Short(b, full);
    return;
  }
  // The fewest fans: k = hi always holds, k = lo never does (no fan at all does nothing).
  int lo = 0, hi = N;
  double atHi = Counted(full);
  while (hi - lo > 1) {
    const int k = (lo + hi) / 2;
    const double q = Counted(rate(double(k) / N, double(k) / N));
    if (Holds(q, duty)) {
      hi = k;
      atHi = q;
    } else {
      lo = k;
    }
  }
  b.fansOn = hi;
  b.capacity = atHi;
}

}  // namespace

EnergyBin RateBin(const FanUnit& unit, const ClimateBin& bin, double duty, const EnergySettings& s) {
  EnergyBin b;
  b.t = bin.t;
  b.hours = bin.hours;
  b.duty = duty;
  if (duty > 0) {
    const SettingRating rate = unit.atBin(bin, duty);
    if (s.control == FanControl::Ec) {
      RateEc(rate, b, duty, s);
      b.fanKW = unit.fullKW * b.speed * b.speed * b.speed;
    } else {
      RateSteps(rate, unit.fans, b, duty);
      b.fanKW = unit.fullKW * b.fansOn / std::max(unit.fans, 1);
    }
  }
  b.kWh = b.fanKW * b.hours;
  return b;
}

EnergyYear RateYear(const FanUnit& unit, const Climate& climate, double designDuty, double designT,
                    const EnergySettings& s) {
  EnergyYear y;
  y.fullKW = unit.fullKW;
  for (const ClimateBin& bin : climate.bins) {
    EnergyBin b = RateBin(unit, bin, designDuty * s.load.FractionAt(bin.t, designT), s);
    y.hours += b.hours;
    y.kWh += b.kWh;
    if (!b.held) y.unheldHours += b.hours;
    y.bins.push_back(std::move(b));
  }
  y.cost = y.kWh * s.price;
  y.co2kg = y.kWh * s.co2;
  return y;
}

// --- Dry cooler ---

EnergyYear DrycoolerEnergy(const DrycoolerProperty& design, const DCInputs& designPoint,
                           TLiquid& liquid, double fullKW, const Climate& climate,
                           const EnergySettings& s) {
  FanUnit unit;
  unit.fullKW = fullKW;
  unit.fans = design.FanNumber;
  unit.atBin = [&](const ClimateBin& bin, double duty) -> SettingRating {
    // The bin's conditions outlive this call: every setting's rating points at them.
    auto in = std::make_shared<DCInputs>(designPoint);
    in->TAir = bin.t;
    in->Humidity = bin.rh.value_or(designPoint.Humidity);
    const double V = designPoint.VolFlow;
    in->TLiqIn = TLiqInByDuty(liquid, in->Concentration, V, duty, designPoint.TLiqOut);
    auto d = std::make_shared<DrycoolerProperty>(design);
    d->Messages = {};
    d->Bind(*in, liquid);
    const double full = d->AirFlow(in->TAir, in->Humidity);
    const bool moves = d->enable;
    return [in, d, full, moves, V](double air, double face) {
      if (!moves) return FanCapacity{0, false, kMsgFansTooWeak + d->Name};
      DrycoolerProperty x = *d;
      x.AirMethod = kAirFlowGiven;
      x.AirFlowx = air * full;
      x.Geom.FinLengthx *= face;
      x.AirFlow(in->TAir, in->Humidity);
      double tout = 0, taout = 0;
      int code = kCoilOk;
      std::string mess;
      const double W = x.CapCoilTinVFM(kDCElements, in->TLiqIn, in->TAir, V, tout, taout, code, mess);
      if (code == kCoilNotSolved) return FanCapacity{0, false, mess};
      return FanCapacity{W, true, {}};
    };
  };
  EnergyYear y = RateYear(unit, climate, designPoint.Duty, designPoint.TAir, s);
  for (std::size_t i = 0; i < y.bins.size(); ++i)
    y.bins[i].rh = climate.bins[i].rh.value_or(designPoint.Humidity);
  return y;
}

// --- Condenser ---

namespace {

FanUnit CondenserUnit(const CondProperty& design, const TCondInputs& designPoint, const TRef& ref,
                      double fullKW, double tCond) {
  FanUnit unit;
  unit.fullKW = fullKW;
  unit.fans = design.FanNumber;
  unit.atBin = [&design, designPoint, &ref, tCond](const ClimateBin& bin, double duty) -> SettingRating {
    TCondInputs in = designPoint;
    in.tAirIn = bin.t;
    in.humidity = bin.rh.value_or(designPoint.humidity);
    in.tCondDew = tCond;
    in.duty = duty;
    auto d = std::make_shared<CondProperty>(design);
    d->Messages = {};
    d->Ref = &ref;
    d->ipts = in;
    const double full = d->AirFlow();
    const bool moves = d->enable;
    return [d, full, moves](double air, double face) {
      if (!moves) return FanCapacity{0, false, kMsgFansTooWeak + d->Name};
      CondProperty x = *d;
      x.AirMethod = kAirFlowGiven;
      x.AirFlowx = air * full;
      x.Geom.FinLengthx *= face;
      x.MainSolveM();
      if (x.codemistake == kCoilNotSolved) return FanCapacity{0, false, x.messmistake};
      return FanCapacity{x.Capacity, true, {}};
    };
  };
  return unit;
}

}  // namespace

EnergyYear CondenserEnergy(const CondProperty& design, const TCondInputs& designPoint,
                           const TRef& ref, double designDuty, double fullKW,
                           const Climate& climate, const EnergySettings& s) {
  // A minimum at or above the design condensing temperature leaves nothing to float.
  const bool floating = s.TCondMin && *s.TCondMin < designPoint.tCondDew;
  const double tHeld = floating ? *s.TCondMin : designPoint.tCondDew;
  const FanUnit unit = CondenserUnit(design, designPoint, ref, fullKW, tHeld);
  const FanUnit atDesign = CondenserUnit(design, designPoint, ref, fullKW, designPoint.tCondDew);
  EnergyYear y;
  y.fullKW = fullKW;
  for (const ClimateBin& bin : climate.bins) {
    const double duty = designDuty * s.load.FractionAt(bin.t, designPoint.tAirIn);
    EnergyBin b = RateBin(unit, bin, duty, s);
    b.rh = bin.rh.value_or(designPoint.humidity);
    b.tCond = tHeld;
    if (floating && !b.held) {
      // Floating: the fans stay at full speed and the condensing temperature rises above the
      // minimum; the bin holds as long as it stays within the design's.
      b.tCond.reset();
      b.held = true;
      b.note.clear();
      const FanCapacity full = atDesign.atBin(bin, duty)(1, 1);
      b.capacity = Counted(full);
      if (!Holds(b.capacity, duty)) Short(b, full);
    }
    y.hours += b.hours;
    y.kWh += b.kWh;
    if (!b.held) y.unheldHours += b.hours;
    y.bins.push_back(std::move(b));
  }
  y.cost = y.kWh * s.price;
  y.co2kg = y.kWh * s.co2;
  return y;
}

}  // namespace coolsel
