#include "modules/CondenserSelection.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "modules/DCInputs.h"
#include "numerics/BinaryIO.h"
#include "properties/AirSpecifity.h"

namespace coolsel {

namespace {

// Index of the pole list item for a fan motor with `pole` poles; -1 for a count the list lacks
// (an EC fan has none: the "EC" item stands for a design with a given air flow).
int PoleItem(int pole) {
  switch (pole) {
    case 4: return 0;
    case 6: return 1;
    case 8: return 2;
    case 12: return 3;
    default: return -1;
  }
}
constexpr std::size_t kPoleGiven = 4;

// What a field holds after the program wrote `v` into it with `digits` decimals.
double ShownFixed(double v, int digits) {
  double back = v;
  ParseNumber(FormatFixed(v, 15, digits, '.'), '.', back);
  return back;
}

// Binds a design to the conditions and the refrigerant for one call and gives its earlier binding
// back afterwards, so a design never keeps pointers to a caller's refrigerant; the model's
// messages of the call are collected.
class BoundCondenser {
 public:
  BoundCondenser(CondProperty& d, const TCondInputs& in, const TRef& ref)
      : d_(d), ipts_(d.ipts), ref_(d.Ref), sink_(d.Messages) {
    d.ipts = in;
    d.Ref = &ref;
    d.Messages = [this](const std::string& m) { messages.push_back(m); };
  }
  ~BoundCondenser() {
    d_.ipts = ipts_;
    d_.Ref = ref_;
    d_.Messages = sink_;
  }
  BoundCondenser(const BoundCondenser&) = delete;
  BoundCondenser& operator=(const BoundCondenser&) = delete;

  std::vector<std::string> messages;

 private:
  CondProperty& d_;
  TCondInputs ipts_;
  const TRef* ref_;
  MessageSink sink_;
};

// The condenser's rules for the skeleton. It has no liquid: the per-worker liquid stays unused.
struct CNRules {
  using Step = CNFilterStep;
  const CNInputs& in;
  const TRef& ref;
  const CNFilters& f;

  Step Presuitable(CondProperty& d, TLiquid&) const { return CNPresuitableStep(d, f); }
  std::vector<std::string> Rate(CondProperty& d, TLiquid&) const { return CNRateForSelection(d, in, ref); }
  Step Suitable(const CondProperty& d) const { return CNSuitableStep(d, f); }
  RowProposal Proposal() const { return ProposalOf(f, in.DutykW); }
};

}  // namespace

Geometry CNInputs::DefaultGeometry() {
  Geometry g = DCInputs::DefaultGeometry();
  g.FinStepX = 0.0024;
  g.TicknessLamX = 0.00015;
  g.WallTickX = 0.00034;
  return g;
}

std::optional<std::size_t> CNDefaultRefrigerant(std::size_t count) {
  if (count == 0) return std::nullopt;
  return std::min<std::size_t>(6, count - 1);
}

double HighestTabulated(const TRef& ref) {
  double t = -1e300;
  for (int i = 0; i < ref.Tables(); ++i)
    for (double v : ref.Prop.Temperature[std::size_t(i)]) t = std::max(t, v);
  return t;
}

double CNCondPressure(const TRef& ref, double tCondDew) { return ref.VapPressFromT(tCondDew); }

double CNDeltaH(const TRef& ref, double tVapIn, double tCondDew) {
  const double P = CNCondPressure(ref, tCondDew);
  double vapour = 1, liquid = 0;
  return ref.Enthalpy(tVapIn, P, vapour) - ref.Enthalpy(ref.TbubbleFromP(P), P, liquid);
}

std::optional<double> CNDerivedValue(const CNInputs& in, CNDerived which, const TRef& ref) {
  if (ref.Empty()) return std::nullopt;
  const double dh = CNDeltaH(ref, in.tVapIn, in.tCondDew);
  switch (which) {
    case CNDerived::MassFlow:
      if (!(in.tVapIn > in.tCondDew) || !(dh != 0)) return std::nullopt;
      return in.duty / dh;
    case CNDerived::Duty: return in.massFlow * dh / 1000;
  }
  return std::nullopt;
}

std::optional<double> CNDeriveAsShown(CNInputs& in, CNDerived which, const TRef& ref) {
  const std::optional<double> v = CNDerivedValue(in, which, ref);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  if (which == CNDerived::MassFlow) {
    in.massFlow = ShownFixed(*v, 4);
    return in.massFlow;
  }
  in.DutykW = ShownFixed(*v, 1);
  in.duty = in.DutykW * 1000;
  return in.DutykW;
}

InputChecks CNCheckMainInputs(const CNInputs& in, const TRef& ref, char sep) {
  InputChecks c;
  if (ref.Empty()) {
    c.Fail(true, "Не выбран хладагент: в папке \"Refdata\" нет файлов хладагентов");
    return c;
  }
  auto point = [sep](double v) { return FormatGeneral(v, sep) + "°" + "C;"; };
  const double top = HighestTabulated(ref);
  c.Fail(in.tVapIn > top, "Температура на входе выше максимально определенной" + point(top));
  c.Fail(in.tCondDew > ref.SatProp.CPTemperature,
         "Указанная температура выше критической =" + point(ref.SatProp.CPTemperature));
  c.Fail(in.tVapIn < in.tCondDew, "Температура на входе ниже температуры конденсации" + point(in.tCondDew));
  c.Fail(in.tCondDew < ref.SatProp.TriplePtTemperature,
         "Температура на выходе ниже тройной точки =" + point(ref.SatProp.TriplePtTemperature));
  CheckSite(c, in.height, in.humidity);
  c.Fail(!(in.tVapIn > in.tCondDew), "Температура на выходе должна быть меньше температуры на входе");
  c.Fail(!(in.tCondDew - in.tSC > in.tAirIn), "Температура воздуха должна быть меньше температуры жидкости на выходе");
  c.Fail(in.tAirIn < -80, "Температура воздуха ниже допустимой!");
  c.Fail(!(in.massFlow > 0), "Расход должен быть больше нуля!");
  c.Fail(!(in.duty > 0), "Требуемая производительность должна быть больше 0!");
  c.Warn(in.tAirIn < -35, "Температура воздуха ниже допустимой рабочей температуры вентилятора!");
  return c;
}

const char* CNFilterStepText(CNFilterStep step) {
  switch (step) {
    case CNFilterStep::NoLiquid: return "не выбран хладагент";
    case CNFilterStep::LiquidDrop: return "сопротивление по каталогу больше допустимого";
    case CNFilterStep::RatedLiquidDrop: return "сопротивление после расчета больше допустимого";
    case CNFilterStep::Type: return "тип не отмечен";
    case CNFilterStep::Delivery: return "срок поставки не короткий";
    default: return CommonStepText(step);
  }
}

CNFilterStep CNPresuitableStep(const CondProperty& d, const CNFilters& f) {
  using S = CNFilterStep;
  if (!(f.dp() >= d.LPD / 1000)) return S::LiquidDrop;
  if (!((f.Flat && d.TypeCN == "I") || (f.VShaped && d.TypeCN == "V"))) return S::Type;
  if (const S s = FanTests<S>(d, f.Poles, PoleItem, kPoleGiven, f); s != S::Passed) return s;
  if (f.ShortDelivery && (d.aktual == 0 || d.aktual == 4)) return S::Delivery;
  return S::Passed;
}

CNFilterStep CNSuitableStep(const CondProperty& d, const CNFilters& f) {
  return AcceptanceStep<CNFilterStep>(d, f);
}

std::vector<std::string> CNRateForSelection(CondProperty& d, const CNInputs& in, const TRef& ref) {
  BoundCondenser b(d, in, ref);
  d.MainSolveM();
  d.SecRes = d.TRefOut;
  d.tairoutlet = d.TAirOut;
  if (d.CoilNumber > 0) d.AirPressureDrop(d.AirFlowx / d.CoilNumber, in.tAirIn, in.humidity, in.height);
  return std::move(b.messages);
}

CNSelectionRun CNRunSelection(CondenserList& list, const CNInputs& in, const TRef& ref, const CNFilters& f,
                              const std::function<void(int done, int total)>& progress, int threads,
                              const std::atomic<bool>* cancel) {
  if (ref.Empty()) {
    // Nothing can be rated without a refrigerant: every design is dropped before the rating.
    CNSelectionRun run;
    run.Dropped.assign(list.size(), CNFilterStep::NoLiquid);
    if (progress) progress(0, 0);
    return run;
  }
  TLiquid unused;
  return RunSelectionWith(list, unused, CNRules{in, ref, f}, progress, threads, cancel);
}

const std::array<const char*, kCNGridColumns>& CNGridHeadings() { return FanCoilGridHeadings(); }

std::vector<std::array<std::string, kCNGridColumns>> CNGridRows(const CondenserList& list,
                                                                const CNSelectionRun& run,
                                                                const CNFilters& f, char sep) {
  return GridRowsOf<kCNGridColumns>(list, run, [&](const CondProperty& d) {
    return FanCoilGridCells(d, d.SecRes, d.LPD, d.codemistake != kCoilOk, f, sep);
  });
}

TTechar CNTechTable(const CondProperty& d, const CNInputs& in, const CNTableTexts& t, char sep) {
  const TechTableFormat f{sep};
  TTechar table;
  table.list.resize(kCNTechRows);
  CNTableTexts texts = t;
  texts.LiquidName.clear();  // the liquid's line keeps its label only
  texts.Solution = false;
  ConditionTechLines(table, in.tAirIn, in.tVapIn, in.massFlow, texts, f);
  SetTechLine(table, 14, "РЕЗУЛЬТАТЫ", "");
  SetTechLine(table, 15, "Название сухого охладителя", d.Name);
  SetTechLine(table, 16, "Производительность, кВт", f.Fixed(d.Capacity / 1000, 2));
  SetTechLine(table, 17, "Температура на выходе,°C", f.Fixed(d.SecRes, 2));
  ResultTechLines(table, 18, d, d.LPD, d.IPD, in.DutykW, f);
  SetTechLine(table, 24, "Уровень шума, дБа", f.Fixed(d.NoiseLevel, 2));
  SetTechLine(table, 25, "Тип охладителя",
              d.TypeCN == "I" ? "Плоский" : d.TypeCN == "V" ? "V - образный"
                                                            : "");
  UnitTechLines(table, 26, d, d.InletVolume(), f);
  SetTechLine(table, 32, "Цена, евро", f.Fixed(d.Price, 0));
  SetTechLine(table, 34, "ВЕНТИЛЯТОР", "");
  FanTechLines(table, 35, d, f);
  return table;
}

std::string CNFinningText(const CNFinningFields& f) {
  return f.FinNum + ";" + f.FinHeightBefore + ";" + f.FinHeight + ";" + f.twist + ";" + (f.Use ? "1;" : "0;");
}

CNFinningFields CNFinningFieldsOf(const TFinning& fin, char sep) {
  CNFinningFields r;
  r.FinNum = std::to_string(fin.FinNum);
  r.FinHeightBefore = FormatGeneral(double(fin.FinHeightBefore * 1000), sep);
  r.FinHeight = FormatGeneral(double(fin.FinHeight * 1000), sep);
  r.twist = FormatGeneral(double(fin.twist * 180 / std::numbers::pi_v<long double>), sep);
  r.Use = fin.Enable;
  return r;
}

CondProperty InsertCondenser(const CNConfiguration& c, const CNInputs& in, const TRef& ref,
                             const std::string& finningText) {
  CondProperty d(in.CNGeom, finningText, ref, in);
  FillFanCoilConfigured(d, c, in.CNGeom);
  d.Name = CutTo100(c.Name);
  d.TypeCN = TypeCodeForCoils(c.CoilNumber);
  d.DiamInColl = in.InCollDiam;
  d.DiamInlet = in.InletDiam;
  d.DiamOutColl = in.OutCollDiam;
  d.DiamOutlet = in.OutletDiam;
  d.InletNumber = in.InletNumbers;
  d.OutletNumber = in.OutletNumber;
  return d;
}

CNSingleResult CNRateConfigured(CondProperty& d, const CNInputs& in, const TRef& ref, double powerInput) {
  CNSingleResult r;
  {
    BoundCondenser b(d, in, ref);
    d.MainSolveM();
    d.tairoutlet = d.TAirOut;
    r.Messages = std::move(b.messages);
  }
  r.AirFlow = d.AirFlowx;
  r.Pressure = ref.Empty() ? 0 : CNCondPressure(ref, in.tCondDew);
  if (!d.enable) return r;
  r.Rated = true;
  d.CoilPower = d.AirMethod == kAirFlowFans ? d.FanNumber * d.FanProp.MaxPower : powerInput;
  if (d.CoilNumber > 0) r.APD = d.AirPressureDrop(r.AirFlow / d.CoilNumber, in.tAirIn, in.humidity, in.height);
  r.Mass = d.massFanandCoil();
  r.Volume_l = d.InletVolume() * 1000;
  r.Area = d.ExtArea();
  const double P = r.Pressure;
  r.LiqDensity = ref.DensityBubbleFromP(P);
  r.LiqHeatCapacity = ref.CpBubble(P);
  r.LiqDynVisc_mPas = ref.ViscosityBubbleFromP(P) * 1000;
  r.LiqTermCond = ref.ThermalConductivityBubbleFromP(P);
  r.GasDensity = ref.DensityDewFromP(P);
  r.GasHeatCapacity = ref.CpDew(P);
  r.GasDynVisc_mPas = ref.ViscosityDewFromP(P) * 1000;
  r.GasTermCond = ref.ThermalConductivityDewFromP(P);
  if (d.AirMethod == kAirFlowFans && d.FanNumber > 0)
    r.FanNoise = std::nearbyint(10 * std::log10(double(d.FanNumber)) + d.FanProp.NoiseLevel);
  return r;
}

}  // namespace coolsel
