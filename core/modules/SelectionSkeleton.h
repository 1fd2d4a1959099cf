// The selection run of the coil windows, once for every family: pre-filter with the reason each
// design was dropped, one rating per remaining design on worker threads with progress and stop,
// acceptance, the sort by capacity, the proposed row and the rows of the result grid. A family
// fills it with its own rules and keeps only what differs: its conditions, filters, columns and
// lines.
//
//   // A family gives three functions (its Step is an enum class with Passed, RatedLiquidDrop
//   // and Band): the pre-filter before rating, the rating of the run, the acceptance after it.
//   LCFilterStep LCPresuitableStep(LiqcoolerProperty&, const LCInputs&, TLiquid&, const LCFilters&);
//   std::vector<std::string> LCRateForSelection(LiqcoolerProperty&, const LCInputs&, TLiquid&, char sep);
//   LCFilterStep LCSuitableStep(const LiqcoolerProperty&, const LCFilters&);
//
//   SelectionRules<LiqcoolerProperty, LCInputs, LCFilters, LCFilterStep> rules{
//       in, f, sep, LCPresuitableStep, LCRateForSelection, LCSuitableStep};
//   SelectionRun<LCFilterStep> run = RunSelectionWith(list, liquid, rules, progress, threads, &cancel);
//   auto rows = GridRowsOf<10>(list, run, [&](const LiqcoolerProperty& d) { return Cells(d); });
//
// Any other Rules type with the members of SelectionRules (Step, Presuitable, Rate, Suitable,
// Proposal) serves as well. The family's functions are built from the shared tests below:
// LiquidTests (no liquid, liquid pressure drop at the inlet), FanTests (poles, supply, sound
// level), AcceptanceStep (pressure drop after rating, capacity band), with BoundDesign to bind a
// design to the conditions for one call; their Step needs the values they return (Passed,
// NoLiquid, LiquidDrop, Poles, Supply, Noise, RatedLiquidDrop, Band), CommonStepText names them.
//
// Contract of RunSelectionWith:
// - Presuitable is called once per design, in list order, on the calling thread, on a copy of the
//   design (it may store what it computed, e.g. the liquid pressure drop at the inlet). The first
//   test a design fails is its Step; Passed keeps it for rating.
// - Rate is called exactly once per pre-suitable design, on ParallelFor's workers (`threads`, 0:
//   one per core), each worker with its own copy of `liquid`. It may touch only the design and
//   that liquid, and it returns the model's messages for the user. Results are kept by list
//   position, so rows, values and messages are the same for any thread count.
// - progress(done, total), on the calling thread: (0, total) before the first rating, then once
//   per rated design. It may set the cancel flag.
// - cancel is checked between designs. A stopped run returns Cancelled with nothing else filled,
//   and `list` keeps the results of the previous run (the run works on copies and writes them back
//   only when it completes).
// - Messages: Rate's go into run.Messages, the worker liquids' to liquid.Messages on the calling
//   thread afterwards; both in list order.
// - Then Suitable, in list order, gives run.Suitable (or the Step that dropped the design);
//   SortIndex orders them by ascending Capacity (quicksort, middle pivot: equal capacities end in
//   no defined order); DefaultRow is ProposedRow over Capacity/1000 and Price with the rules'
//   proposal.
// - An exception from a rule stops the run and reaches the caller; `list` is then unchanged.
//
// The single rating of a design configured by hand has two parts, both here: RateConfiguredWith
// (air flow, power, the capacity routine of the derived quantity) and ConfiguredDetailsWith
// (pressure drops, Reynolds number, mean liquid properties, mass, volume, surface, sound level).
//
// Nothing here keeps state: everything a run needs is handed in.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "modules/SelectionCommon.h"
#include "numerics/ParallelFor.h"

namespace coolsel {

// One selection run over a list. Positions refer to the list; row r (1-based) of the grid shows
// list[Suitable[SortIndex[r - 1]]].
template <class Step>
struct SelectionRun {
  std::vector<int> PreSuitable;
  std::vector<int> Suitable;
  intmass SortIndex;
  int DefaultRow = -1;                // 0-based among the sorted rows; -1 without rows
  std::vector<std::string> Messages;  // the models' messages in list order
  bool Cancelled = false;             // stopped by the caller: nothing else is filled
  std::vector<Step> Dropped;          // by list position: the test that dropped the design

  int Rows() const { return int(SortIndex.size()); }
  // List position of grid row `row` (0-based); -1 outside.
  int Position(int row) const {
    if (row < 0 || row >= Rows()) return -1;
    const int s = SortIndex[std::size_t(row)];
    return s >= 0 && s < int(Suitable.size()) ? Suitable[std::size_t(s)] : -1;
  }
};

// The proposed row over the sorted designs: the first whose Capacity/1000 reaches the required
// duty (kW), or the last; then with MinPrice the cheapest within [Lo, Hi] kW (see ProposedRow).
template <class Design, class Step>
int DefaultRowOf(const std::vector<Design>& list, const SelectionRun<Step>& run, const RowProposal& p) {
  std::vector<double> value, price;
  for (int r = 0; r < run.Rows(); ++r) {
    const Design& d = list[std::size_t(run.Position(r))];
    value.push_back(d.Capacity / 1000);
    price.push_back(d.Price);
  }
  return ProposedRow(value, price, p.Target, p.MinPrice, p.Lo, p.Hi);
}

// One family's rules for one run: its conditions and filters and its three functions; the default
// row is proposed around the conditions' DutykW with the filters' band (ProposalOf).
template <class Design, class Inputs, class Filters, class StepT>
struct SelectionRules {
  using Step = StepT;
  const Inputs& in;
  const Filters& f;
  char sep;
  Step (*presuitable)(Design&, const Inputs&, TLiquid&, const Filters&);
  std::vector<std::string> (*rate)(Design&, const Inputs&, TLiquid&, char);
  Step (*suitable)(const Design&, const Filters&);

  Step Presuitable(Design& d, TLiquid& liquid) const { return presuitable(d, in, liquid, f); }
  std::vector<std::string> Rate(Design& d, TLiquid& own) const { return rate(d, in, own, sep); }
  Step Suitable(const Design& d) const { return suitable(d, f); }
  RowProposal Proposal() const { return ProposalOf(f, in.DutykW); }
};

// What the sorted rows are ordered by: the capacity, or the rules' SortValue(design) for a family
// that judges its designs otherwise (the evaporators by their surface margin). Such rules also
// give DefaultRow(list, run) instead of Proposal().
template <class Rules, class Design>
double SortValueWith(const Rules& rules, const Design& d) {
  if constexpr (requires { rules.SortValue(d); })
    return rules.SortValue(d);
  else
    return d.Capacity;
}

template <class Design, class Rules>
SelectionRun<typename Rules::Step> RunSelectionWith(std::vector<Design>& list, TLiquid& liquid,
                                                    const Rules& rules,
                                                    const std::function<void(int done, int total)>& progress,
                                                    int threads, const std::atomic<bool>* cancel) {
  using Step = typename Rules::Step;
  using Run = SelectionRun<Step>;
  Run run;
  auto cancelled = [cancel] { return cancel && cancel->load(); };
  auto stopped = [] {
    Run r;
    r.Cancelled = true;
    return r;
  };
  // The run rates copies and writes them back only once it is complete, so that a stopped run
  // leaves the previous results (the pre-filter's pressure drops included) where they were.
  std::vector<Design> work;
  work.reserve(list.size());
  run.Dropped.assign(list.size(), Step::Passed);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (cancelled()) return stopped();
    work.push_back(list[i]);
    run.Dropped[i] = rules.Presuitable(work.back(), liquid);
    if (run.Dropped[i] == Step::Passed) run.PreSuitable.push_back(int(i));
  }
  const int total = int(run.PreSuitable.size());
  if (progress) progress(0, total);

  // Per worker: a liquid of its own (its curve caches are not shared). Per design: the model's
  // and the liquid's messages, handed on in list order once every rating is done.
  const int workers = ParallelWorkers(total, threads);
  std::vector<TLiquid> liquids(std::size_t(workers), liquid);
  std::vector<std::vector<std::string>> modelMessages(static_cast<std::size_t>(total)),
      liquidMessages(static_cast<std::size_t>(total));
  const bool complete = ParallelFor(
      total, threads,
      [&](int k, int w) {
        TLiquid& own = liquids[std::size_t(w)];
        std::vector<std::string>& said = liquidMessages[std::size_t(k)];
        own.Messages = [&said](const std::string& m) { said.push_back(m); };
        modelMessages[std::size_t(k)] = rules.Rate(work[std::size_t(run.PreSuitable[std::size_t(k)])], own);
        own.Messages = {};
      },
      progress, cancel);
  if (!complete) return stopped();
  for (int k = 0; k < total; ++k) {
    for (std::string& m : modelMessages[std::size_t(k)]) run.Messages.push_back(std::move(m));
    for (const std::string& m : liquidMessages[std::size_t(k)]) Report(liquid.Messages, m);
  }
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::move(work[i]);

  for (int i : run.PreSuitable) {
    run.Dropped[std::size_t(i)] = rules.Suitable(list[std::size_t(i)]);
    if (run.Dropped[std::size_t(i)] == Step::Passed) run.Suitable.push_back(i);
  }
  std::vector<double> keys;
  for (int i : run.Suitable) keys.push_back(SortValueWith(rules, list[std::size_t(i)]));
  run.SortIndex = SortIndexBy(keys);
  if constexpr (requires { rules.DefaultRow(list, run); })
    run.DefaultRow = rules.DefaultRow(list, run);
  else
    run.DefaultRow = DefaultRowOf(list, run, rules.Proposal());
  return run;
}

// The acceptance after rating, the same in every fan-coil family: the pressure drop in the tubes
// (LPD, at the rating's conditions), and with RangeOnly the capacity band (100 … 200 % when
// the band fields are not numbers).
template <class Step, class Design>
Step AcceptanceStep(const Design& d, const SelectionFilters& f) {
  if (!(f.dp() >= d.LPD / 1000)) return Step::RatedLiquidDrop;
  if (!f.RangeOnly) return Step::Passed;
  const double duty = f.DutykW.value_or(0);
  const double lo = f.MinPercent.value_or(100), hi = f.MaxPercent.value_or(200);
  const double q = d.Capacity / 1000;
  return lo * duty / 100 <= q && q <= duty * hi / 100 ? Step::Passed : Step::Band;
}

// Binds a design to conditions and a liquid for the length of one call and gives its earlier
// binding back afterwards, so a design never keeps pointers to a caller's temporaries. The
// model's messages of the call are collected in `messages`.
template <class Design, class Inputs>
class BoundDesign {
 public:
  BoundDesign(Design& d, const Inputs& in, TLiquid& liquid, char sep)
      : d_(d), inputs_(d.Inputs), cond_(d.Cond), liquid_(d.Liquid), sep_(d.DecimalSeparator),
        sink_(d.Messages) {
    d.Bind(in, liquid);
    d.DecimalSeparator = sep;
    d.Messages = [this](const std::string& m) { messages.push_back(m); };
  }
  ~BoundDesign() {
    d_.Inputs = inputs_;
    d_.Cond = cond_;
    d_.Liquid = liquid_;
    d_.DecimalSeparator = sep_;
    d_.Messages = sink_;
  }
  BoundDesign(const BoundDesign&) = delete;
  BoundDesign& operator=(const BoundDesign&) = delete;

  std::vector<std::string> messages;

 private:
  Design& d_;
  decltype(Design::Inputs) inputs_;
  const LiquidCoilConditions* cond_;
  TLiquid* liquid_;
  char sep_;
  MessageSink sink_;
};

// The first pre-filter tests of every liquid-coil family: a liquid to rate with (else NoLiquid),
// and the liquid pressure drop at the inlet temperature and the conditions' flow (kept in LPD and
// HPD) within the filter's limit (else LiquidDrop). Passed when both hold.
template <class Step, class Design, class Inputs>
Step LiquidTests(Design& d, const Inputs& in, double flow, TLiquid& liquid, const SelectionFilters& f) {
  if (!HasLiquid(liquid)) return Step::NoLiquid;
  {
    BoundDesign<Design, Inputs> b(d, in, liquid, d.DecimalSeparator);
    d.LiqPressuredrop(flow, in.TLiqIn);
  }
  return f.dp() >= d.LPD / 1000 ? Step::Passed : Step::LiquidDrop;
}

// The fan tests of the pre-filter: a fan design passes when item poleItem(FanProp.Pole) of the
// pole list is ticked (-1: no item, never) and its supply is ticked; a design with a given air
// flow when item `given` is ticked. Then the sound level at the filter's distance. Returns
// Poles, Supply, Noise or Passed.
template <class Step, std::size_t N>
Step FanTests(const FanCoilProperty& d, const std::array<bool, N>& poles, int (*poleItem)(int),
              std::size_t given, const SelectionFilters& f) {
  if (d.AirMethod == kAirFlowFans) {
    const int item = poleItem(d.FanProp.Pole);
    if (item < 0 || !poles[std::size_t(item)]) return Step::Poles;
    if (!SupplyTicked(d.FanProp, f.Supplies)) return Step::Supply;
  } else if (!poles[given]) {
    return Step::Poles;
  }
  return NoisePasses(d, f) ? Step::Passed : Step::Noise;
}

// Short Russian texts of the filter steps every family has (for reports); nullptr for a step of
// the family's own, "" for Passed.
template <class Step>
const char* CommonStepText(Step step) {
  if (step == Step::Passed) return "";
  if (step == Step::NoLiquid) return "не выбрана жидкость";
  if (step == Step::LiquidDrop) return "сопротивление по жидкости на входе больше допустимого";
  if (step == Step::Poles) return "полюсность не отмечена";
  if (step == Step::Supply) return "напряжение питания не отмечено";
  if (step == Step::Noise) return "уровень шума выше допустимого";
  if (step == Step::RatedLiquidDrop) return "сопротивление по жидкости после расчета больше допустимого";
  if (step == Step::Band) return "производительность вне диапазона";
  return nullptr;
}

// The rows of a result grid: `cells(design)` gives one row's texts, in the order of the sorted rows.
template <std::size_t N, class Design, class Step, class Cells>
std::vector<std::array<std::string, N>> GridRowsOf(const std::vector<Design>& list,
                                                   const SelectionRun<Step>& run, Cells&& cells) {
  std::vector<std::array<std::string, N>> rows;
  for (int r = 0; r < run.Rows(); ++r) rows.push_back(cells(list[std::size_t(run.Position(r))]));
  return rows;
}

// --- The single rating of a configured design ---

// First part: the air flow and, when the fans can move the air, power and capacity.
struct SingleCapacity {
  double AirFlow = 0;           // m³/s
  bool Rated = false;           // false: the fans cannot move the air, or no coil to rate
  bool CapacityCalled = false;  // the duty is derived: no capacity call
  double Capacity = 0;          // W
  double tliqinlet = 0, tliqoutlet = 0, LiqVolFlow = 0, tairoutlet = 0;
  int Code = 0;
  std::string Message;
  std::vector<std::string> Messages;  // the model's messages (fans too weak, no coils)
};

// Rates design `d` under the conditions `in` with the liquid flow `flow` (m³/s) of the window.
// Without a liquid or a coil nothing is rated (a message says why). Else AirFlow; when the fans
// can move the air: CoilPower (the fans' input, or `powerInput` kW for a given air flow), then the
// capacity routine of the derived quantity, with N = elements: `outlet(tout, tairout, code,
// mess)` for a derived outlet (the family's main routine, capacity in W), CapCoilTinTout for the
// flow, CapCoilToutVF for the inlet, none for the duty. The design keeps the rated temperatures,
// flow and capacity.
template <class Design, class Inputs, class OutletRating>
SingleCapacity RateConfiguredWith(Design& d, const Inputs& in, double flow, TLiquid& liquid,
                                  LiquidDerived which, double powerInput, char sep, int elements,
                                  OutletRating&& outlet) {
  SingleCapacity r;
  BoundDesign<Design, Inputs> b(d, in, liquid, sep);
  if (!HasLiquid(liquid)) {
    d.enable = false;
    r.AirFlow = d.AirFlowx;
    r.Messages.push_back("Не выбрана жидкость: расчет невозможен");
    return r;
  }
  // Every air-side figure is per coil: without a coil there is nothing to rate.
  if (d.CoilNumber < 1) {
    d.enable = false;
    r.AirFlow = d.AirFlowx;
    r.Messages.push_back("Количество койлов должно быть не меньше 1");
    return r;
  }
  r.AirFlow = d.AirFlow(in.TAir, in.Humidity);
  r.Messages = b.messages;
  if (!d.enable) return r;
  r.Rated = true;
  d.CoilPower = d.AirMethod == kAirFlowFans ? d.FanNumber * d.FanProp.MaxPower : powerInput;
  int code = kCoilOk;
  std::string mess;
  double tairout = 0;
  switch (which) {
    case LiquidDerived::TLiqOut: {
      double tout = 0;
      d.Capacity = outlet(tout, tairout, code, mess);
      d.tliqinlet = in.TLiqIn;
      d.tliqoutlet = tout;
      d.LiqVolFlow = flow;
      break;
    }
    case LiquidDerived::Flow: {
      double V = 0;
      d.Capacity = d.CapCoilTinTout(elements, in.TLiqIn, in.TLiqOut, in.TAir, V, tairout, code, mess);
      d.tliqinlet = in.TLiqIn;
      d.tliqoutlet = in.TLiqOut;
      d.LiqVolFlow = V;
      break;
    }
    case LiquidDerived::TLiqIn: {
      double tin = 0;
      d.Capacity = d.CapCoilToutVF(elements, in.TLiqOut, flow, in.TAir, tin, tairout, code, mess);
      d.tliqinlet = tin;
      d.tliqoutlet = in.TLiqOut;
      d.LiqVolFlow = flow;
      break;
    }
    case LiquidDerived::Duty:
      r.Capacity = d.Capacity;
      return r;
  }
  d.tairoutlet = tairout;
  r.CapacityCalled = true;
  r.Capacity = d.Capacity;
  r.tliqinlet = d.tliqinlet;
  r.tliqoutlet = d.tliqoutlet;
  r.LiqVolFlow = d.LiqVolFlow;
  r.tairoutlet = tairout;
  r.Code = code;
  r.Message = mess;
  return r;
}

// Second part, with the conditions as they stand after the derived field was written back.
struct SingleDetails {
  double LPD = 0, HPD = 0, APD = 0;  // Pa
  double Reynolds = 0;
  double Density = 0, HeatCapacity = 0, DinVisc_cP = 0, ThermoCond = 0;  // at the mean of the conditions
  double Mass = 0, Volume_l = 0, Area = 0;
  std::optional<double> FanNoise;  // fan designs: the fans' level added up, dB(A)
};

// The liquid pressure drop at the mean temperature of the rating and the conditions' flow; the
// air pressure drop per coil at the air flow found again (with the ice layer `dfrost`, m); the
// Reynolds number of the tubes; the liquid's properties at the mean of the conditions' inlet and
// outlet; mass, volume, surface and the fans' sound level. Without a liquid all stay zero.
template <class Design, class Inputs>
SingleDetails ConfiguredDetailsWith(Design& d, const Inputs& in, double flow, TLiquid& liquid,
                                    double dfrost) {
  SingleDetails r;
  if (!HasLiquid(liquid)) return r;
  BoundDesign<Design, Inputs> b(d, in, liquid, d.DecimalSeparator);
  const double p = in.Concentration;
  const double tm = (d.tliqinlet + d.tliqoutlet) / 2;
  d.LiqPressuredrop(flow, tm);
  r.LPD = d.LPD;
  r.HPD = d.HPD;
  if (d.CoilNumber >= 1)
    r.APD = d.AirPressureDrop(d.AirFlow(in.TAir, in.Humidity) / d.CoilNumber, in.TAir, in.Humidity,
                              in.Height, dfrost);
  const Geometry& g = d.Geom;
  const double di = g.InnerDiameter();
  const double flowArea = di * di * std::numbers::pi * g.InCountX * d.CoilNumber;
  const double nu = liquid.CinVisc(tm, p);
  if (flowArea > 0 && nu > 0) r.Reynolds = di * (4 * flow / flowArea) / nu;
  const double tmean = (in.TLiqIn + in.TLiqOut) / 2;
  r.Density = liquid.Density(tmean, p);
  r.HeatCapacity = liquid.HeatCapacity(tmean, p);
  r.DinVisc_cP = liquid.DinVisc(tmean, p) * 1000;
  r.ThermoCond = liquid.ThermoCond(tmean, p);
  r.Mass = d.massFanandCoil();
  r.Volume_l = d.InletVolume() * 1000;
  r.Area = d.ExtArea();
  if (d.AirMethod == kAirFlowFans && d.FanNumber > 0)
    r.FanNoise = std::nearbyint(10 * std::log10(double(d.FanNumber)) + d.FanProp.NoiseLevel);
  return r;
}

}  // namespace coolsel
