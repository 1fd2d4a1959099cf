#include "modules/DrycoolerSelection.h"

#include <cmath>
#include <numbers>

#include "numerics/BinaryIO.h"
#include "numerics/ParallelFor.h"
#include "properties/AirSpecifity.h"

namespace coolsel {

namespace {

bool HasLiquid(const TLiquid& liquid) { return liquid.Prop && liquid.Prop->TCount > 0; }

// Binds a design for the length of one call and gives its earlier binding back afterwards, so
// a design never keeps pointers to a caller's temporaries.
class Bound {
 public:
  Bound(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, char sep)
      : d_(d), inputs_(d.Inputs), cond_(d.Cond), liquid_(d.Liquid), sep_(d.DecimalSeparator),
        sink_(d.Messages) {
    d.Bind(in, liquid);
    d.DecimalSeparator = sep;
    d.Messages = [this](const std::string& m) { messages.push_back(m); };
  }
  ~Bound() {
    d_.Inputs = inputs_;
    d_.Cond = cond_;
    d_.Liquid = liquid_;
    d_.DecimalSeparator = sep_;
    d_.Messages = sink_;
  }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

  std::vector<std::string> messages;

 private:
  DrycoolerProperty& d_;
  const DCInputs* inputs_;
  const LiquidCoilConditions* cond_;
  TLiquid* liquid_;
  char sep_;
  MessageSink sink_;
};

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

std::optional<double> DerivedLiquidValue(const DCInputs& in, DCDerived which, TLiquid& liquid) {
  const double p = in.Concentration;
  switch (which) {
    case DCDerived::TLiqIn:
      if (!(in.VolFlow > 0)) return std::nullopt;
      return TLiqInByDuty(liquid, p, in.VolFlow, in.Duty, in.TLiqOut);
    case DCDerived::TLiqOut:
      if (!(in.VolFlow > 0) || !(in.Duty > 0)) return std::nullopt;
      return TLiqOutByDuty(liquid, p, in.VolFlow, in.Duty, in.TLiqIn);
    case DCDerived::Flow:
      if (!(in.TLiqOut < in.TLiqIn)) return std::nullopt;
      return FlowByDuty(liquid, p, in.Duty, in.TLiqOut, in.TLiqIn) * 3600;
    case DCDerived::Duty:
      return DutyByFlow(liquid, p, in.VolFlow, in.TLiqOut, in.TLiqIn) / 1000;
  }
  return std::nullopt;
}

InputChecks CheckMainInputs(const DCInputs& in, DCDerived derived, TLiquid& liquid, char sep) {
  InputChecks c;
  if (!HasLiquid(liquid)) {
    c.Fail(true, "Не выбрана жидкость: список жидкостей \"LiqsProperty.dcdat\" не найден или пуст");
    return c;
  }
  const double p = in.Concentration;
  const double boil = liquid.VapPoint(p), freeze = liquid.FrozenPoint(p);
  const bool inGiven = derived != DCDerived::TLiqIn, outGiven = derived != DCDerived::TLiqOut;
  auto point = [sep](double v) { return FormatGeneral(v, sep) + "°" + "C;"; };
  c.Fail(inGiven && in.TLiqIn > boil, "Температура на входе выше точки кипения жидкости =" + point(boil));
  c.Fail(outGiven && in.TLiqOut > boil, "Температура на выходе выше точки кипения жидкости =" + point(boil));
  c.Fail(inGiven && in.TLiqIn < freeze, "Температура на входе ниже точки замерзания =" + point(freeze));
  c.Fail(outGiven && in.TLiqOut < freeze, "Температура на выходе ниже точки замерзания =" + point(freeze));
  c.Fail(in.Height > 4, "Высота над уровнем моря превышает допустимых 4 км");
  c.Fail(in.Height < -1, "Глубина предполагаемого нахождения драйкулера превышает допустимый 1 км");
  c.Fail(in.Humidity < 0, "Относительная влажность не может быть отрицательной");
  c.Fail(in.Humidity > 1, "Относительная влажность не должна первышать 100%");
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
  switch (step) {
    case DCFilterStep::Passed: return "";
    case DCFilterStep::NoLiquid: return "не выбрана жидкость";
    case DCFilterStep::LiquidDrop: return "сопротивление по жидкости на входе больше допустимого";
    case DCFilterStep::Type: return "тип не отмечен";
    case DCFilterStep::Fin: return "тип ламели не отмечен";
    case DCFilterStep::Poles: return "полюсность не отмечена";
    case DCFilterStep::Supply: return "напряжение питания не отмечено";
    case DCFilterStep::Noise: return "уровень шума выше допустимого";
    case DCFilterStep::Delivery: return "срок поставки не короткий";
    case DCFilterStep::RatedLiquidDrop: return "сопротивление по жидкости после расчета больше допустимого";
    case DCFilterStep::Band: return "производительность вне диапазона";
  }
  return "";
}

DCFilterStep PresuitableStep(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCFilters& f) {
  using S = DCFilterStep;
  if (!HasLiquid(liquid)) return S::NoLiquid;
  {
    Bound b(d, in, liquid, d.DecimalSeparator);
    d.LiqPressuredrop(in.VolFlow, in.TLiqIn);
  }
  if (!(f.dp() >= d.LPD / 1000)) return S::LiquidDrop;
  if (!((f.Flat && d.TypeDC == "I") || (f.VShaped && d.TypeDC == "V"))) return S::Type;
  const int lamel = d.Geom.LamelTypex;
  if (lamel < 0 || lamel >= int(f.Lamel.size()) || !f.Lamel[std::size_t(lamel)]) return S::Fin;
  if (d.AirMethod == kAirFlowFans) {
    const int item = PoleItem(d.FanProp.Pole);
    if (item < 0 || !f.Poles[std::size_t(item)]) return S::Poles;
    const std::string voltage = Utf8ToCp1251(d.FanProp.Voltage);
    bool supplied = false;
    for (const std::string& s : f.Supplies) supplied = supplied || Utf8ToCp1251(s) == voltage;
    if (!supplied) return S::Supply;
  } else if (!f.Poles[4]) {
    return S::Poles;
  }
  if (!(d.NoiselevelfromDistance10(f.distance()) <= f.noiseMax())) return S::Noise;
  if (f.ShortDelivery && (d.aktual == 0 || d.aktual == 4)) return S::Delivery;
  return S::Passed;
}

DCFilterStep SuitableStep(const DrycoolerProperty& d, const DCFilters& f) {
  if (!(f.dp() >= d.LPD / 1000)) return DCFilterStep::RatedLiquidDrop;
  if (!f.RangeOnly) return DCFilterStep::Passed;
  const double duty = f.DutykW.value_or(0);
  const double lo = f.MinPercent.value_or(100), hi = f.MaxPercent.value_or(200);
  const double q = d.Capacity / 1000;
  return lo * duty / 100 <= q && q <= duty * hi / 100 ? DCFilterStep::Passed : DCFilterStep::Band;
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

int DCSelectionRun::Position(int row) const {
  if (row < 0 || row >= Rows()) return -1;
  const int s = SortIndex[std::size_t(row)];
  return s >= 0 && s < int(Suitable.size()) ? Suitable[std::size_t(s)] : -1;
}

int DCDefaultRow(const DCListArray& list, const DCSelectionRun& run, const DCInputs& in,
                 const DCFilters& f) {
  std::vector<double> value, price;
  for (int r = 0; r < run.Rows(); ++r) {
    const DrycoolerProperty& d = list[std::size_t(run.Position(r))];
    value.push_back(d.Capacity / 1000);
    price.push_back(d.Price);
  }
  const double duty = in.DutykW;
  const double lo = f.MinPercent.value_or(0) * duty / 100, hi = f.MaxPercent.value_or(0) * duty / 100;
  return ProposedRow(value, price, duty, f.MinPrice, lo, hi);
}

DCSelectionRun RunSelection(DCListArray& list, const DCInputs& in, TLiquid& liquid,
                            const DCFilters& f, char sep,
                            const std::function<void(int done, int total)>& progress, int threads,
                            const std::atomic<bool>* cancel) {
  DCSelectionRun run;
  auto cancelled = [cancel] { return cancel && cancel->load(); };
  // The run rates copies and writes them back only once it is complete, so that a stopped run
  // leaves the previous results (the pre-filter's pressure drops included) where they were.
  DCListArray work;
  work.reserve(list.size());
  run.Dropped.assign(list.size(), DCFilterStep::Passed);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (cancelled()) {
      run = DCSelectionRun{};
      run.Cancelled = true;
      return run;
    }
    work.push_back(list[i]);
    run.Dropped[i] = PresuitableStep(work.back(), in, liquid, f);
    if (run.Dropped[i] == DCFilterStep::Passed) run.PreSuitable.push_back(int(i));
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
        modelMessages[std::size_t(k)] =
            RateForSelection(work[std::size_t(run.PreSuitable[std::size_t(k)])], in, own, sep);
        own.Messages = {};
      },
      progress, cancel);
  if (!complete) {
    run = DCSelectionRun{};
    run.Cancelled = true;
    return run;
  }
  for (int k = 0; k < total; ++k) {
    for (std::string& m : modelMessages[std::size_t(k)]) run.Messages.push_back(std::move(m));
    for (const std::string& m : liquidMessages[std::size_t(k)]) Report(liquid.Messages, m);
  }
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = std::move(work[i]);

  for (int i : run.PreSuitable) {
    run.Dropped[std::size_t(i)] = SuitableStep(list[std::size_t(i)], f);
    if (run.Dropped[std::size_t(i)] == DCFilterStep::Passed) run.Suitable.push_back(i);
  }
  std::vector<double> capacity;
  for (int i : run.Suitable) capacity.push_back(list[std::size_t(i)].Capacity);
  run.SortIndex = SortIndexBy(capacity);
  run.DefaultRow = DCDefaultRow(list, run, in, f);
  return run;
}

const std::array<const char*, 9>& DCGridHeadings() {
  static const std::array<const char*, 9> h{
      "Название",          "Теплопередача,кВт", "Потр_мощность,кВт",
      "Тжидк_вых, °C",     "Расх_возд, куб.м/ч", "Dp по возд., Па",
      "Dp по жидк., кПа",  "Уровень шума, дБа", "Стоимость, евро"};
  return h;
}

std::vector<std::array<std::string, 9>> DCGridRows(const DCListArray& list, const DCSelectionRun& run,
                                                  const DCFilters& f, char sep) {
  const TechTableFormat fmt{sep};
  std::vector<std::array<std::string, 9>> rows;
  for (int r = 0; r < run.Rows(); ++r) {
    const DrycoolerProperty& d = list[std::size_t(run.Position(r))];
    const bool failed = Failed(d.codemistake);
    rows.push_back({d.Name,
                    failed ? d.messmistake : fmt.Fixed(d.Capacity / 1000, 1, 4),
                    fmt.Fixed(d.CoilPower, 2),
                    failed ? std::string() : fmt.Fixed(d.SecRes, 2),
                    fmt.Fixed(d.AirFlowx * 3600, 0),
                    fmt.Fixed(d.APD, 2),
                    failed ? std::string() : fmt.Fixed(d.LPD / 1000, 2),
                    fmt.Fixed(d.NoiselevelfromDistance10(f.distance()), 0),
                    fmt.General(std::nearbyint(d.Price))});
  }
  return rows;
}

TTechar DCTechTable(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCTableTexts& t,
                    char sep) {
  const TechTableFormat f{sep};
  TTechar table;
  table.list.resize(kDCTechRows);
  SetTechLine(table, 1, "ИСХОДНЫЕ ДАННЫЕ", "");
  SetTechLine(table, 3, "По воздуху", "");
  SetTechLine(table, 4, "Температура на входе°C", f.General(in.TAir));
  SetTechLine(table, 5, "Высота,км", t.Height);
  SetTechLine(table, 6, "Влажность, %", t.Humidity);
  SetTechLine(table, 8, "По жидкости", "");
  SetTechLine(table, 9, "Название жидкости", t.LiquidName);
  if (t.Solution) SetTechLine(table, 10, "Концентрация,%", t.Concentration);
  SetTechLine(table, 11, "Температура на входе,°C", f.General(in.TLiqIn));
  SetTechLine(table, 12, "Расход жидкости, куб.м/ч", f.Fixed(in.VolFlow * 3600, 2));
  SetTechLine(table, 14, "РЕЗУЛЬТАТЫ", "");
  SetTechLine(table, 15, "Название сухого охладителя", d.Name);
  SetTechLine(table, 16, "Производительность, кВт", f.Fixed(d.Capacity / 1000, 2));
  SetTechLine(table, 17, "Температура на выходе,°C", f.Fixed(d.SecRes, 2));
  SetTechLine(table, 18, "Потери давления по воздуху, Па", f.Fixed(d.APD, 0));
  SetTechLine(table, 19, "Потери давления по жидкости, кПа", f.Fixed(d.LPD / 1000, 0));
  SetTechLine(table, 20, "Сопротивление коллекторов, кПа", f.Fixed(d.HPD / 1000, 0));
  // Without a duty there is no margin to speak of (and nothing to divide by).
  SetTechLine(table, 21, "Запас по производительности, %",
              in.DutykW != 0 ? f.Fixed((d.Capacity / 1000 - in.DutykW) / in.DutykW * 100, 0) : "");
  SetTechLine(table, 22, "Расход воздуха, куб.м/ч", f.Fixed(d.AirFlowx * 3600, 0));
  SetTechLine(table, 23, "Потребляемая мощность, кВт", f.Fixed(d.CoilPower, 2));
  SetTechLine(table, 24, "Уровень шума, дБа", f.Fixed(d.NoiseLevel, 2));
  SetTechLine(table, 25, "Тип охладителя",
              d.TypeDC == "I" ? "Плоский" : d.TypeDC == "V" ? "V - образный" : "");
  SetTechLine(table, 26, "Внутренний объем, л", f.Fixed(d.InletVolume() * 1000, 1, 4));
  SetTechLine(table, 27, "Площадь поверхности, кв.м", f.Fixed(d.ExtArea(), 1, 5));
  SetTechLine(table, 28, "Присоединения вход-выход", d.InOutDimentions);
  SetTechLine(table, 29, "Размеры, (ДхШжВ), мм", d.Dimentions);
  SetTechLine(table, 30, "Масса, кг", f.Fixed(d.massadd2, 1));
  SetTechLine(table, 31, "Количество вентиляторов", std::to_string(d.FanNumber));
  SetTechLine(table, 32, "Цена, евро", f.Fixed(d.Price, 0));
  SetTechLine(table, 34, "ВЕНТИЛЯТОР", "");
  FanTechLines(table, 35, d, f);
  SetTechLine(table, 43, "СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ", "");
  if (HasLiquid(liquid)) MeanLiquidTechLines(table, 44, liquid, (d.tliqinlet + d.tliqoutlet) / 2, in.Concentration, f);
  return table;
}

std::string TypeCodeForCoils(int coils) {
  switch (coils) {
    case 1: return "I";
    case 2: return "V";
    case 3: return "N";
    case 4: return "W";
    default: return "M";
  }
}

DrycoolerProperty InsertDryCooler(const DCConfiguration& c, const DCInputs& in) {
  DrycoolerProperty d;
  d.Geom = in.DesignGeom;
  d.CoilNumber = c.CoilNumber;
  d.Price = c.Price;
  if (c.Fans) {
    d.SetFans(c.Fan, c.FanCount);
  } else {
    d.AirMethod = kAirFlowGiven;
    d.AirFlowx = c.AirFlow_m3h / 3600;
  }
  d.massadd1 = c.MassFanCoil;
  d.massadd2 = c.MassFull;
  d.NoiseLevel = c.NoiseLevel;
  d.Dimentions = CutTo100(c.Dimensions);
  d.TypeDC = TypeCodeForCoils(c.CoilNumber);
  d.DiamColl = in.CollDiam;
  d.DiamInOutlet = in.NozzleDiam;
  d.InletNumber = in.Inlets;
  d.InOutDimentions = CutTo100(c.Connections);
  return d;
}

DCSingleCapacity RateConfigured(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid,
                                DCDerived which, double powerInput, char sep) {
  DCSingleCapacity r;
  Bound b(d, in, liquid, sep);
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
    case DCDerived::TLiqOut: {
      double tout = 0;
      d.Capacity = d.CapCoilTinVFM(kDCElements, in.TLiqIn, in.TAir, in.VolFlow, tout, tairout, code, mess);
      d.tliqinlet = in.TLiqIn;
      d.tliqoutlet = tout;
      d.LiqVolFlow = in.VolFlow;
      break;
    }
    case DCDerived::Flow: {
      double V = 0;
      d.Capacity = d.CapCoilTinTout(kDCElements, in.TLiqIn, in.TLiqOut, in.TAir, V, tairout, code, mess);
      d.tliqinlet = in.TLiqIn;
      d.tliqoutlet = in.TLiqOut;
      d.LiqVolFlow = V;
      break;
    }
    case DCDerived::TLiqIn: {
      double tin = 0;
      d.Capacity = d.CapCoilToutVF(kDCElements, in.TLiqOut, in.VolFlow, in.TAir, tin, tairout, code, mess);
      d.tliqinlet = tin;
      d.tliqoutlet = in.TLiqOut;
      d.LiqVolFlow = in.VolFlow;
      break;
    }
    case DCDerived::Duty:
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

DCSingleDetails ConfiguredDetails(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid) {
  DCSingleDetails r;
  if (!HasLiquid(liquid)) return r;
  Bound b(d, in, liquid, d.DecimalSeparator);
  const double p = in.Concentration;
  const double tm = (d.tliqinlet + d.tliqoutlet) / 2;
  d.LiqPressuredrop(in.VolFlow, tm);
  r.LPD = d.LPD;
  r.HPD = d.HPD;
  if (d.CoilNumber >= 1) r.APD = d.AirPressureDrop(d.AirFlow(in.TAir, in.Humidity) / d.CoilNumber, in.TAir, in.Humidity, in.Height);
  const Geometry& g = d.Geom;
  const double di = g.InnerDiameter();
  const double flowArea = di * di * std::numbers::pi * g.InCountX * d.CoilNumber;
  const double nu = liquid.CinVisc(tm, p);
  if (flowArea > 0 && nu > 0) r.Reynolds = di * (4 * in.VolFlow / flowArea) / nu;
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
