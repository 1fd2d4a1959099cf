#include "modules/DrycoolerSelection.h"

#include <cmath>
#include <numbers>

#include "numerics/BinaryIO.h"
#include "numerics/ParallelFor.h"
#include "properties/AirSpecifity.h"

namespace coolsel {

namespace {

using Bound = BoundDesign<DrycoolerProperty, DCInputs>;

// Index of the pole list item for a motor with `pole` poles; -1 for a count the list lacks.
int PoleItem(int pole) {
  switch (pole) {
    case 4: return 0;
    case 6: return 1;
    case 8: return 2;
    case 12: return 3;
    case 0: return 4;
    default: return -1;
  }
}

bool Failed(int code) { return code != kCoilOk; }

}  // namespace

std::optional<double> DerivedLiquidValue(const DCInputs& in, DCDerived which, TLiquid& liquid,
                                         bool* converged) {
  if (converged) *converged = true;
  const double p = in.Concentration;
  switch (which) {
    case DCDerived::TLiqIn:
      if (!(in.VolFlow > 0)) return std::nullopt;
      return TLiqInByDuty(liquid, p, in.VolFlow, in.Duty, in.TLiqOut, converged);
    case DCDerived::TLiqOut:
      if (!(in.VolFlow > 0) || !(in.Duty > 0)) return std::nullopt;
      return TLiqOutByDuty(liquid, p, in.VolFlow, in.Duty, in.TLiqIn, converged);
    case DCDerived::Flow:
      if (!(in.TLiqOut < in.TLiqIn)) return std::nullopt;
      return FlowByDuty(liquid, p, in.Duty, in.TLiqOut, in.TLiqIn) * 3600;
    case DCDerived::Duty:
      return DutyByFlow(liquid, p, in.VolFlow, in.TLiqOut, in.TLiqIn) / 1000;
  }
  return std::nullopt;
}

std::optional<double> DeriveAsShown(DCInputs& in, DCDerived which, TLiquid& liquid, bool* converged) {
  const std::optional<double> v = DerivedLiquidValue(in, which, liquid, converged);
  if (v) StoreDerived(which, *v, in.TLiqIn, in.TLiqOut, in.VolFlow, in.Duty, in.DutykW);
  return v ? std::optional<double>(ShownWith2Decimals(*v)) : std::nullopt;
}

InputChecks CheckMainInputs(const DCInputs& in, DCDerived derived, TLiquid& liquid, char sep) {
  InputChecks c;
  const bool inGiven = derived != DCDerived::TLiqIn, outGiven = derived != DCDerived::TLiqOut;
  if (!CheckLiquidAndSite(c, liquid, in.Concentration, inGiven, in.TLiqIn, outGiven, in.TLiqOut,
                          in.Height, in.Humidity, sep))
    return c;
  const double freeze = liquid.FrozenPoint(in.Concentration);
  c.Fail((derived == DCDerived::Flow || derived == DCDerived::Duty) && !(in.TLiqIn > in.TLiqOut),
         "Температура на выходе должна быть меньше температуры на входе");
  c.Fail(inGiven && !(in.TLiqIn > in.TAir), "Температура воздуха должна быть меньше температуры жидкости на входе");
  c.Fail(outGiven && !(in.TLiqOut > in.TAir), "Температура воздуха должна быть меньше температуры жидкости на выходе");
  c.Fail(in.TAir < -70, "Температура воздуха ниже допустимой!");
  c.Fail(!(in.VolFlow > 0), "Расход должен быть больше нуля!");
  c.Fail(!(in.Duty > 0), "Требуемая производительность должна быть больше 0!");
  c.Warn(in.TAir < -35, "Температура воздуха ниже допустимой рабочей температуры вентилятора!");
  c.Warn(freeze > in.TAir, "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!");
  return c;
}

const char* DCFilterStepText(DCFilterStep step) {
  if (const char* common = CommonStepText(step)) return common;
  switch (step) {
    case DCFilterStep::Type: return "тип не отмечен";
    case DCFilterStep::Fin: return "тип ламели не отмечен";
    case DCFilterStep::Delivery: return "срок поставки не короткий";
    default: return "";
  }
}

DCFilterStep PresuitableStep(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCFilters& f) {
  using S = DCFilterStep;
  if (const S s = LiquidTests<S>(d, in, in.VolFlow, liquid, f); s != S::Passed) return s;
  if (!((f.Flat && d.TypeDC == "I") || (f.VShaped && d.TypeDC == "V"))) return S::Type;
  const int lamel = d.Geom.LamelTypex;
  if (lamel < 0 || lamel >= int(f.Lamel.size()) || !f.Lamel[std::size_t(lamel)]) return S::Fin;
  if (const S s = FanTests<S>(d, f.Poles, PoleItem, 4, f); s != S::Passed) return s;
  if (f.ShortDelivery && (d.aktual == 0 || d.aktual == 4)) return S::Delivery;
  return S::Passed;
}

DCFilterStep SuitableStep(const DrycoolerProperty& d, const DCFilters& f) {
  return AcceptanceStep<DCFilterStep>(d, f);
}

std::vector<std::string> RateForSelection(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid,
                                          char sep) {
  Bound b(d, in, liquid, sep);
  d.AirFlow(in.TAir, in.Humidity);
  double tout = 0, tairout = 0;
  int code = kCoilOk;
  std::string mess;
  d.Capacity = d.CapCoilTinVFM(kDCElements, in.TLiqIn, in.TAir, in.VolFlow, tout, tairout, code, mess);
  d.tairoutlet = tairout;
  d.SecRes = tout;
  d.tliqinlet = in.TLiqIn;
  d.tliqoutlet = tout;
  d.LiqPressuredrop(in.VolFlow, (in.TLiqIn + tout) / 2);
  d.codemistake = code;
  d.messmistake = mess;
  return std::move(b.messages);
}


int DCDefaultRow(const DCListArray& list, const DCSelectionRun& run, const DCInputs& in,
                 const DCFilters& f) {
  return DefaultRowOf(list, run, ProposalOf(f, in.DutykW));
}

DCSelectionRun RunSelection(DCListArray& list, const DCInputs& in, TLiquid& liquid,
                            const DCFilters& f, char sep,
                            const std::function<void(int done, int total)>& progress, int threads,
                            const std::atomic<bool>* cancel) {
  return RunSelectionWith(
      list, liquid,
      SelectionRules<DrycoolerProperty, DCInputs, DCFilters, DCFilterStep>{
          in, f, sep, PresuitableStep, RateForSelection, SuitableStep},
      progress, threads, cancel);
}

const std::array<const char*, 9>& DCGridHeadings() { return FanCoilGridHeadings(); }

std::vector<std::array<std::string, 9>> DCGridRows(const DCListArray& list, const DCSelectionRun& run,
                                                   const DCFilters& f, char sep) {
  return GridRowsOf<9>(list, run, [&](const DrycoolerProperty& d) {
    return FanCoilGridCells(d, d.SecRes, d.LPD, Failed(d.codemistake), f, sep);
  });
}

TTechar DCTechTable(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCTableTexts& t,
                    char sep) {
  const TechTableFormat f{sep};
  TTechar table;
  table.list.resize(kDCTechRows);
  ConditionTechLines(table, in.TAir, in.TLiqIn, in.VolFlow, t, f);
  SetTechLine(table, 14, "РЕЗУЛЬТАТЫ", "");
  SetTechLine(table, 15, "Название сухого охладителя", d.Name);
  SetTechLine(table, 16, "Производительность, кВт", f.Fixed(d.Capacity / 1000, 2));
  SetTechLine(table, 17, "Температура на выходе,°C", f.Fixed(d.SecRes, 2));
  ResultTechLines(table, 18, d, in.DutykW, f);
  SetTechLine(table, 24, "Уровень шума, дБа", f.Fixed(d.NoiseLevel, 2));
  SetTechLine(table, 25, "Тип охладителя",
              d.TypeDC == "I" ? "Плоский" : d.TypeDC == "V" ? "V - образный"
                                                            : "");
  UnitTechLines(table, 26, d, f);
  SetTechLine(table, 32, "Цена, евро", f.Fixed(d.Price, 0));
  SetTechLine(table, 34, "ВЕНТИЛЯТОР", "");
  FanTechLines(table, 35, d, f);
  SetTechLine(table, 43, "СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ", "");
  if (HasLiquid(liquid)) MeanLiquidTechLines(table, 44, liquid, (d.tliqinlet + d.tliqoutlet) / 2, in.Concentration, f);
  return table;
}

DrycoolerProperty InsertDryCooler(const DCConfiguration& c, const DCInputs& in) {
  DrycoolerProperty d;
  FillConfigured(d, c, in.DesignGeom, in.CollDiam, in.NozzleDiam, in.Inlets);
  d.TypeDC = TypeCodeForCoils(c.CoilNumber);
  return d;
}

DCSingleCapacity RateConfigured(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid,
                                DCDerived which, double powerInput, char sep) {
  return RateConfiguredWith(d, in, in.VolFlow, liquid, which, powerInput, sep, kDCElements,
                            [&](double& tout, double& tairout, int& code, std::string& mess) {
                              return d.CapCoilTinVFM(kDCElements, in.TLiqIn, in.TAir, in.VolFlow,
                                                     tout, tairout, code, mess);
                            });
}

DCSingleDetails ConfiguredDetails(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid) {
  return ConfiguredDetailsWith(d, in, in.VolFlow, liquid, 0);
}

}  // namespace coolsel
