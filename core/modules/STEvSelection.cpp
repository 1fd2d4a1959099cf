#include "modules/STEvSelection.h"

#include <algorithm>
#include <cmath>

#include "engines/Liqcooler.h"
#include "numerics/Lang.h"

namespace coolsel {

namespace {

double Shown(double v, int digits) {
  double back = v;
  ParseNumber(FormatFixed(v, 15, digits, '.'), '.', back);
  return back;
}

// The run's rules: the family's tests around the skeleton, judged by the margin.
struct STEvRules {
  using Step = STEvFilterStep;
  const TRef& ref;
  const STEvInputs& in;
  const STEvFilters& f;

  Step Presuitable(STEvProperty& d, TLiquid& liquid) const { return STEvPresuitableStep(d, ref, in, liquid, f); }
  std::vector<std::string> Rate(STEvProperty& d, TLiquid& own) const {
    STEvRateZone(d, ref, in, own);
    return {};
  }
  Step Suitable(const STEvProperty& d) const { return STEvSuitableStep(d, f); }
  double SortValue(const STEvProperty& d) const { return d.Margin; }
  int DefaultRow(const STEvModels& list, const SelectionRun<Step>& run) const { return STEvDefaultRow(list, run, f); }
};

}  // namespace

STEvCycleShown STEvCycle(const TRef& ref, const STEvInputs& in) {
  STEvCycleShown s;
  s.PcondBar = Shown(ref.VapPressFromT(in.tCond) / 1e5, 2);
  s.PEvBar = Shown(ref.VapPressFromT(in.TEvapDew) / 1e5, 2);
  s.X = InletQuality(ref, in.TEvapDew, in.tsc, in.tCond);
  s.TStart = InletTemperature(ref, in.TEvapDew, in.tsc, in.tCond);
  s.Tmean = MeanEvapTemperature(ref, in.TEvapDew, in.tsc, in.tCond);
  if (in.TEvapDew < in.tCond) s.MassFlow = Shown(RefMassFlowEvap(ref, in.Duty, in.tsh, in.tsc, in.tCond, in.TEvapDew), 4);
  return s;
}

void STEvSetMassFlow(STEvInputs& in, const TRef& ref) {
  const STEvCycleShown s = STEvCycle(ref, in);
  in.MassFlow = s.MassFlow && std::isfinite(*s.MassFlow) ? *s.MassFlow / 3600 : 0;
}

std::optional<double> STEvDerivedValue(const STEvInputs& in, STEvDerived which, TLiquid& liquid, bool* converged) {
  if (converged) *converged = true;
  const double p = in.Percentage, V = in.VolFlowLiqIn, Q = in.Duty;
  switch (which) {
    case STEvDerived::TLiqIn:
      if (!(Q > 0) || !(V > 0)) return std::nullopt;
      return LiqTinCooling(liquid, p, V, Q, in.tLiqOut, converged);
    case STEvDerived::TLiqOut:
      if (!(Q > 0) || !(V > 0)) return std::nullopt;
      return LiqToutCooling(liquid, p, V, Q, in.tLiqIn, converged);
    case STEvDerived::Flow:
      if (!(in.tLiqOut < in.tLiqIn) || !(Q > 0)) return std::nullopt;
      return LiqFlowByDuty(liquid, p, Q, in.tLiqOut, in.tLiqIn) * 3600;
    case STEvDerived::Duty:
      if (!(in.tLiqOut < in.tLiqIn) || !(V > 0)) return std::nullopt;
      return LiqDutyByFlow(liquid, p, V, in.tLiqOut, in.tLiqIn) / 1000;
  }
  return std::nullopt;
}

std::optional<double> STEvDeriveAsShown(STEvInputs& in, STEvDerived which, TLiquid& liquid, bool* converged) {
  const std::optional<double> v = STEvDerivedValue(in, which, liquid, converged);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  double dutykW = in.Duty / 1000;
  StoreDerived(which, *v, in.tLiqIn, in.tLiqOut, in.VolFlowLiqIn, in.Duty, dutykW);
  return ShownWith2Decimals(*v);
}

double STEvRefTMin(const TRef& ref) {
  const realmass& t = ref.SatProp.Temperature;
  const std::size_t n = std::min<std::size_t>(t.size(), std::size_t(std::max(0, ref.SatProp.length)));
  return n ? t.front() : 0;
}

double STEvRefTMax(const TRef& ref) {
  const realmass& t = ref.SatProp.Temperature;
  const std::size_t n = std::min<std::size_t>(t.size(), std::size_t(std::max(0, ref.SatProp.length)));
  return n ? t[n - 1] : 0;
}

InputChecks STEvCheckMainInputs(const TRef& ref, TLiquid& liquid, const STEvInputs& in, int lang, char sep) {
  TLanguageTable t;
  t.SetLanguage(lang);
  auto g = [sep](double v) { return FormatGeneral(v, sep); };
  auto deg = [&](double v) { return g(v) + "°" + "C;"; };
  const double tMin = STEvRefTMin(ref), tMax = STEvRefTMax(ref);
  InputChecks c;
  c.Fail(in.TEvapDew > tMax,
         t.EvaporationTemperature + " " + t.IsHigherThan + " " + t.MaximumAllowableForCalculations + deg(tMax));
  c.Fail(in.TEvapDew < tMin, t.EvaporationTemperature + " " + t.IsLowerThan + " " + deg(tMin));
  c.Fail(in.tCond > ref.SatProp.CPTemperature, t.CondensationAboveCritical + deg(ref.SatProp.CPTemperature));
  c.Fail(in.TEvapDew + in.tsh > in.tCond, t.OutletVaporTemperature + g(in.TEvapDew + in.tsh) + "°" + "C" + " " +
                                              t.HigherThanCondensationTemperature + deg(in.tCond));
  c.Fail(in.TEvapDew < ref.SatProp.TriplePtTemperature,
         t.EvaporationTemperature + " " + t.IsBelowTriplePoint + deg(ref.SatProp.TriplePtTemperature));
  c.Fail(!(in.MassFlow > 0) || !(in.VolFlowLiqIn > 0), t.LiquidFlowMustBePositive);
  c.Fail(!(in.Duty > 0), t.DutyMustBePositive);
  c.Warn(liquid.FrozenPoint(in.Percentage) > in.TEvapDew, t.DangerOfFreezing);
  const double limit = 0.7 * (in.tLiqIn - in.TEvapDew);
  c.Warn(in.tsh > limit, t.SpecifiedSuperheat + " " + g(in.tsh) + "K, " + t.HigherThan + " " + t.TheMaximumAllowable +
                             " " + t.ForUShapedModels + " " + g(limit) + "K." + "\n" + t.OnlySinglePassModels);
  return c;
}

void STEvCheckRatable(InputChecks& c, const STEvInputs& in) {
  c.Fail(!(in.tLiqOut < in.tLiqIn), "Температура жидкости на выходе должна быть ниже температуры на входе");
  c.Fail(!(in.tLiqOut > in.TEvapDew), "Температура жидкости на выходе должна быть выше температуры кипения");
}

const char* STEvFilterStepText(STEvFilterStep step) {
  switch (step) {
    case STEvFilterStep::Passed: return "";
    case STEvFilterStep::LiquidDrop: return "сопротивление по жидкости больше допустимого";
    case STEvFilterStep::RefDrop: return "сопротивление по хладагенту больше допустимого";
    case STEvFilterStep::StartTemperature: return "температура хладагента на входе выше температуры жидкости на выходе";
    case STEvFilterStep::Actual: return "не актуальный";
    case STEvFilterStep::Type: return "тип не отмечен";
    case STEvFilterStep::USuperheat: return "U-образный при перегреве выше допустимого";
    case STEvFilterStep::Material: return "материал трубок не отмечен";
    case STEvFilterStep::Circuits: return "число контуров не отмечено";
    case STEvFilterStep::RatedLiquidDrop: return "сопротивление по жидкости после расчета больше допустимого";
    case STEvFilterStep::NoMargin: return "запас меньше -100%";
    case STEvFilterStep::Band: return "запас вне диапазона";
  }
  return "";
}

STEvModels STEvModelsOf(const STEvList& list) {
  STEvModels m;
  m.reserve(list.size());
  for (const MainProperty& d : list) m.emplace_back(d);
  return m;
}

STEvFilterStep STEvPresuitableStep(STEvProperty& d, const TRef& ref, const STEvInputs& in, TLiquid& liquid,
                                   const STEvFilters& f) {
  using S = STEvFilterStep;
  d.ReadInputs(ref, liquid, in);
  d.Previous();
  d.LPD = d.LiqDP();
  d.RefPD = d.RefTubeDP();
  // Kept apart: TStartEvap recomputes RefPD at the mean temperature.
  const double refPD = d.RefPD;
  const double tStart = d.TStartEvap();
  d.RefPD = refPD;
  d.tStart = tStart;
  if (!(f.liqDP() >= d.LPD / 1000)) return S::LiquidDrop;
  if (!(f.refDP() >= refPD / 1000)) return S::RefDrop;
  if (!(tStart <= in.tLiqOut) || !(in.tLiqOut >= in.TEvapDew)) return S::StartTemperature;
  if (f.OnlyActual && d.Main.aktual == 0) return S::Actual;
  const bool typeOk = (f.Types[0] && d.Main.TypeSTEv == kSTEvTypeCodes[0]) ||
                      (f.Types[1] && d.Main.TypeSTEv == kSTEvTypeCodes[1]);
  if (!typeOk) return S::Type;
  if (d.Main.TypeSTEv == "U" && 0.7 * (in.tLiqIn - in.TEvapDew) < in.tsh) return S::USuperheat;
  bool material = false;
  for (std::size_t i = 0; i < kSTEvMaterialDensities.size(); ++i)
    material = material || (f.Materials[i] && d.Main.DensityTr == kSTEvMaterialDensities[i]);
  if (!material) return S::Material;
  const int item = d.Main.CircuitX - 1;
  if (item < 0 || item >= int(f.Circuits.size()) || !f.Circuits[std::size_t(item)]) return S::Circuits;
  return S::Passed;
}

STEvFilterStep STEvSuitableStep(const STEvProperty& d, const STEvFilters& f) {
  using S = STEvFilterStep;
  if (!(f.liqDP() >= d.LPD / 1000)) return S::RatedLiquidDrop;
  if (!(d.Margin >= -100)) return S::NoMargin;
  if (!f.RangeOnly) return S::Passed;
  const double lo = f.MinPercent.value_or(-50), hi = f.MaxPercent.value_or(50);
  return lo <= d.Margin && d.Margin <= hi ? S::Passed : S::Band;
}

void STEvRateZone(STEvProperty& d, const TRef& ref, const STEvInputs& in, const TLiquid& liquid) {
  d.ReadInputs(ref, liquid, in);
  d.MainSolve();
  // The copy's sink may refer to the caller's locals: the design keeps no way back to them.
  d.Liq.Messages = {};
}

STEvSelectionRun STEvRunSelection(STEvModels& list, const TRef& ref, const STEvInputs& in, TLiquid& liquid,
                                  const STEvFilters& f, const std::function<void(int done, int total)>& progress,
                                  int threads, const std::atomic<bool>* cancel) {
  STEvSelectionRun run = RunSelectionWith(list, liquid, STEvRules{ref, in, f}, progress, threads, cancel);
  // The pre-filter's liquid copies carry the caller's sink; the list outlives the call.
  for (STEvProperty& d : list) d.Liq.Messages = {};
  return run;
}

int STEvDefaultRow(const STEvModels& list, const STEvSelectionRun& run, const STEvFilters& f) {
  std::vector<double> margin, price;
  for (int r = 0; r < run.Rows(); ++r) {
    const STEvProperty& d = list[std::size_t(run.Position(r))];
    margin.push_back(d.Margin);
    price.push_back(d.Main.Price);
  }
  const double lo = f.MinPercent.value_or(0), hi = f.MaxPercent.value_or(0);
  return ProposedRow(margin, price, lo, f.MinPrice, lo, hi);
}

std::array<std::string, kSTEvGridColumns> STEvGridHeadings(int lang) {
  TLanguageTable t;
  t.SetLanguage(lang);
  return {t.Title, t.Margin_pct, t.HeatExSurf_m2, t.Liq_ms, t.DPLiquid_kPa, t.RefVap_ms,
          t.DPRef_kPa, t.VLiquid_l, t.VRef_l, t.Dimensions_mm, t.Price};
}

std::vector<std::array<std::string, kSTEvGridColumns>> STEvGridRows(const STEvModels& list,
                                                                    const STEvSelectionRun& run, char sep) {
  const TechTableFormat fmt{sep};
  return GridRowsOf<kSTEvGridColumns>(list, run, [&](const STEvProperty& d) {
    std::array<std::string, kSTEvGridColumns> row{d.Main.Name};
    if (d.codemistake == 1 || d.codemistake == 2) {
      row[1] = d.messmistake;
    } else {
      row[1] = fmt.Fixed(d.Margin, 1, 15);
      row[2] = fmt.Fixed(d.ExtArea(), 1, 15);
      row[3] = fmt.Fixed(d.wLiqM, 2, 15);
      row[4] = fmt.Fixed(d.LPD / 1000, 2, 15);
      row[5] = fmt.Fixed(d.wRefOut, 2, 15);
      row[6] = fmt.Fixed(d.RefPD / 1000, 2, 15);
    }
    row[7] = fmt.Fixed(d.InShellVolume() * 1000, 1, 15);
    row[8] = fmt.Fixed(d.InTubesVolume() * 1000, 1, 15);
    row[9] = d.Main.Dimentions;
    row[10] = fmt.General(std::nearbyint(d.Main.Price)) + " " + d.Main.Currency;
    return row;
  });
}

double STEvAutoStepDeep(double stepFront_mm) { return Shown(stepFront_mm * std::sqrt(3.0) / 2, 4); }

double STEvBaffleDistance(double tubeLength, double first, double last, int baffles) {
  if (baffles <= 0) return tubeLength;
  if (baffles == 1) return tubeLength / 2;
  return (tubeLength - first - last) / (baffles - 1);
}

std::string STEvTypeCode(int passes) { return passes == 1 ? "I" : "U"; }

}  // namespace coolsel
