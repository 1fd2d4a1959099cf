#include "modules/LiqcoolerSelection.h"

#include <algorithm>
#include <cmath>

#include "numerics/BinaryIO.h"
#include "properties/AirSpecifity.h"

namespace coolsel {

namespace {

using Bound = BoundDesign<LiqcoolerProperty, LCInputs>;

// Index of the pole list item for a fan motor with `pole` poles; -1 for a count the list lacks
// (an EC fan has none: the "EC" item stands for a design with a given air flow).
int PoleItem(int pole) {
  switch (pole) {
    case 2: return 0;
    case 4: return 1;
    case 6: return 2;
    case 8: return 3;
    case 12: return 4;
    default: return -1;
  }
}
constexpr std::size_t kPoleGiven = 5;

}  // namespace

std::optional<double> LCDerivedValue(const LCInputs& in, LCDerived which, TLiquid& liquid,
                                     bool* converged) {
  if (converged) *converged = true;
  const double p = in.Concentration, V = in.LiqVolFlow, Q = in.Duty;
  switch (which) {
    case LCDerived::TLiqIn:
      if (!(Q > 0) || !(V > 0)) return std::nullopt;
      return LiqTinHeating(liquid, p, V, Q, in.TLiqOut, converged);
    case LCDerived::TLiqOut:
      if (!(V > 0) || !(Q > 0)) return std::nullopt;
      return LiqToutHeating(liquid, p, V, Q, in.TLiqIn, converged);
    case LCDerived::Flow:
      if (!(in.TLiqOut > in.TLiqIn) || !(Q > 0)) return std::nullopt;
      return LiqFlowByDuty(liquid, p, Q, in.TLiqOut, in.TLiqIn) * 3600;
    case LCDerived::Duty:
      if (!(in.TLiqOut > in.TLiqIn) || !(V > 0)) return std::nullopt;
      return LiqDutyByFlow(liquid, p, V, in.TLiqOut, in.TLiqIn) / 1000;
  }
  return std::nullopt;
}

std::optional<double> LCDeriveAsShown(LCInputs& in, LCDerived which, TLiquid& liquid, bool* converged) {
  const std::optional<double> v = LCDerivedValue(in, which, liquid, converged);
  if (!v) return std::nullopt;
  StoreDerived(which, *v, in.TLiqIn, in.TLiqOut, in.LiqVolFlow, in.Duty, in.DutykW);
  return ShownWith2Decimals(*v);
}

double LCMinFinPitch(double tliqin) {
  if (tliqin >= 0) return 4;
  if (tliqin >= -25) return 6;
  return 9;
}

InputChecks LCCheckMainInputs(const LCInputs& in, LCDerived derived, TLiquid& liquid, char sep) {
  InputChecks c;
  const bool inGiven = derived != LCDerived::TLiqIn, outGiven = derived != LCDerived::TLiqOut;
  if (!CheckLiquidAndSite(c, liquid, in.Concentration, inGiven, in.TLiqIn, outGiven, in.TLiqOut,
                          in.Height, in.Humidity, sep))
    return c;
  c.Fail(derived == LCDerived::Flow && !(in.TLiqIn < in.TLiqOut),
         "Температура на входе должна быть меньше температуры на выходе");
  c.Fail(inGiven && !(in.TLiqIn < in.TAir), "Температура воздуха должна быть больше температуры жидкости на входе");
  c.Fail(outGiven && !(in.TLiqOut < in.TAir), "Температура воздуха должна быть больше температуры жидкости на выходе");
  c.Fail(in.TAir < -70, "Температура воздуха ниже допустимой!");
  c.Fail(!(in.LiqVolFlow > 0), "Расход должен быть больше 0");
  c.Fail(!(in.Duty > 0), "Требуемая производительность должна быть больше 0");
  c.Warn(in.TAir < -45, "Температура воздуха ниже допустимой рабочей температуры вентилятора!");
  return c;
}

std::string LCFrostBlocksAir(double Dfrost, const Geometry& g) {
  if (!(Dfrost >= 0)) return "толщина льда не может быть отрицательной";
  const double finGap = g.FinStepX - g.TicknessLamX;
  const double diagonal = std::sqrt((g.Sfx / 2) * (g.Sfx / 2) + g.Sdx * g.Sdx);
  const double tubeGap = std::min(g.Sfx, diagonal) - g.DnarX;
  if (2 * Dfrost < finGap && 2 * Dfrost < tubeGap) return "";
  return "лед толщиной " + FormatGeneral(Dfrost * 1000, '.') + " мм закрывает проход воздуха (зазор между ламелями " +
         FormatGeneral(finGap * 1000, '.') + " мм, между трубками " + FormatGeneral(tubeGap * 1000, '.') + " мм)";
}

bool LCDeliveryPasses(int aktual, LCDelivery delivery) {
  if (aktual == 0) return false;
  switch (delivery) {
    case LCDelivery::Fast: return aktual <= 1;
    case LCDelivery::Standard: return aktual <= 2;
    case LCDelivery::Old: return aktual >= 1;
  }
  return false;
}

const char* LCFilterStepText(LCFilterStep step) {
  if (const char* common = CommonStepText(step)) return common;
  switch (step) {
    case LCFilterStep::Series: return "серия не отмечена";
    case LCFilterStep::Delivery: return "срок поставки не подходит";
    case LCFilterStep::FinPitch: return "шаг ламелей вне диапазона";
    default: return "";
  }
}

LCFilterStep LCPresuitableStep(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid, const LCFilters& f) {
  using S = LCFilterStep;
  if (const S s = LiquidTests<S>(d, in, in.LiqVolFlow, liquid, f); s != S::Passed) return s;
  bool series = false;
  for (std::size_t i = 0; i < kLCSeriesCodes.size(); ++i)
    series = series || (f.Series[i] && d.SeriaDC == kLCSeriesCodes[i]);
  if (!series) return S::Series;
  if (const S s = FanTests<S>(d, f.Poles, PoleItem, kPoleGiven, f); s != S::Passed) return s;
  if (!LCDeliveryPasses(d.aktual, f.Delivery)) return S::Delivery;
  const double step = d.Geom.FinStepX * 1000;
  if (!(step >= f.minStep() - 0.01 && step <= f.maxStep() + 0.01)) return S::FinPitch;
  return S::Passed;
}

LCFilterStep LCSuitableStep(const LiqcoolerProperty& d, const LCFilters& f) {
  return AcceptanceStep<LCFilterStep>(d, f);
}

std::vector<std::string> LCRateForSelection(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid,
                                            char sep) {
  Bound b(d, in, liquid, sep);
  d.codemistake = kCoilOk;
  d.messmistake.clear();
  d.AirFlow(in.TAir, in.Humidity);
  double humout = 0, tout = 0, tairout = 0, water = 0;
  int code = kCoilOk;
  std::string mess;
  d.Capacity = d.CapCoilTinVFM(in.Height, in.Humidity, humout, kLCElements, in.TLiqIn, in.TAir,
                               in.LiqVolFlow, tout, tairout, water, code, mess);
  d.tairoutlet = tairout;
  d.SecRes = tout;
  d.tliqinlet = in.TLiqIn;
  d.tliqoutlet = tout;
  d.LiqPressuredrop(in.LiqVolFlow, (in.TLiqIn + tout) / 2);
  // Fans too weak were marked by AirFlow; the grid shows that mark instead of the capacity.
  if (d.codemistake == kCoilOk) {
    d.codemistake = code;
    d.messmistake = mess;
  }
  return std::move(b.messages);
}


LCSelectionRun LCRunSelection(LiqCoolerList& list, const LCInputs& in, TLiquid& liquid,
                              const LCFilters& f, char sep,
                              const std::function<void(int done, int total)>& progress, int threads,
                              const std::atomic<bool>* cancel) {
  return RunSelectionWith(
      list, liquid,
      SelectionRules<LiqcoolerProperty, LCInputs, LCFilters, LCFilterStep>{
          in, f, sep, LCPresuitableStep, LCRateForSelection, LCSuitableStep},
      progress, threads, cancel);
}

int LCDefaultRow(const LiqCoolerList& list, const LCSelectionRun& run, const LCInputs& in,
                 const LCFilters& f) {
  return DefaultRowOf(list, run, ProposalOf(f, in.DutykW));
}

const std::array<const char*, kLCGridColumns>& LCGridHeadings() {
  static const std::array<const char*, kLCGridColumns> h{
      "Название", "Qх,кВт", "Потр_мощн.,кВт", "Lстр до 0,5м/с",
      "Тжидк_вых, °C", "Расх_возд, куб.м/ч", "Dp по возд., Па", "Dp по жидк., кПа",
      "Уровень шума, дБа", "Стоимость, евро"};
  return h;
}

std::vector<std::array<std::string, kLCGridColumns>> LCGridRows(const LiqCoolerList& list,
                                                                const LCSelectionRun& run,
                                                                const LCFilters& f, char sep) {
  const TechTableFormat fmt{sep};
  return GridRowsOf<kLCGridColumns>(list, run, [&](const LiqcoolerProperty& d) {
    const bool failed = d.codemistake == kCoilFreezing || d.codemistake == kCoilBoiling;
    return std::array<std::string, kLCGridColumns>{
        d.Name,
        failed ? d.messmistake : fmt.Fixed(d.Capacity / 1000, 1, 4),
        fmt.Fixed(d.CoilPower, 2),
        d.StreamLenght > 0 ? fmt.Fixed(d.StreamLenght, 0) : std::string("нет"),
        fmt.Fixed(d.SecRes, 2),
        fmt.Fixed(d.AirFlowx * 3600, 0),
        fmt.Fixed(d.APD, 2),
        fmt.Fixed(d.LPD / 1000, 2),
        fmt.Fixed(d.NoiselevelfromDistance10(f.distance()), 0),
        fmt.General(std::nearbyint(d.Price))};
  });
}

TTechar LCTechTable(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid, const LCTableTexts& t,
                    const LCFilters& filters, char sep) {
  const TechTableFormat f{sep};
  TTechar table;
  table.list.resize(kLCTechRows);
  ConditionTechLines(table, in.TAir, in.TLiqIn, in.LiqVolFlow, t, f);
  SetTechLine(table, 14, "РЕЗУЛЬТАТЫ", "");
  SetTechLine(table, 15, "Название жидкостного воздухоохладителя", d.Name);
  SetTechLine(table, 16, "Производительность полная, кВт", f.Fixed(d.Capacity / 1000, 2));
  SetTechLine(table, 17, "Производительность явная, кВт", f.Fixed(d.CapacitySensible / 1000, 2));
  SetTechLine(table, 18, "Температура жидкости на выходе,°C", f.Fixed(d.SecRes, 2));
  SetTechLine(table, 19, "Температура воздуха на выходе,°C", f.Fixed(d.tairoutlet, 2));
  SetTechLine(table, 20, "Влажность на выходе,%", f.Fixed(d.Humidityoutlet * 100, 1));
  SetTechLine(table, 21, "Выпадение влаги, кг/ч", f.Fixed(d.lostwatermassCoil * 3600, 0));
  ResultTechLines(table, 22, d, in.DutykW, f);
  SetTechLine(table, 28, "Уровень шума на расстояние " + t.Distance + ",м" + "дБа",
              f.Fixed(d.NoiselevelfromDistance10(filters.distance()), 0));
  SetTechLine(table, 29, "Тип охладителя",
              d.TypeDC == "I" ? "Кубический потолочный" : d.TypeDC == "V" ? "V - Двухпоточный"
                                                                          : "");
  UnitTechLines(table, 30, d, f);
  SetTechLine(table, 36, "Длина струи до скорости 0,5м/с, м", f.Fixed(d.StreamLenght, 0));
  SetTechLine(table, 37, "Мощность оттайки, кВт", f.Fixed(d.DefrostPower, 0));
  SetTechLine(table, 38, "Цена общая, евро", f.Fixed(d.Price, 0));
  SetTechLine(table, 39, "Цена без ТЭНов, евро", f.Fixed(d.Price - d.DefrostPrice, 0));
  SetTechLine(table, 41, "ВЕНТИЛЯТОР", "");
  FanTechLines(table, 42, d, f);
  SetTechLine(table, 50, "СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ", "");
  if (HasLiquid(liquid)) MeanLiquidTechLines(table, 51, liquid, (d.tliqinlet + d.tliqoutlet) / 2, in.Concentration, f);
  return table;
}

LiqcoolerProperty InsertLiqCooler(const LCConfiguration& c, const LCInputs& in) {
  LiqcoolerProperty d;
  FillConfigured(d, c, in.LCGeom, in.CollDiam, in.NozzleDiam, in.Inlets);
  d.TypeDC = TypeCodeForCoils(c.CoilNumber);
  d.DefrostPower = c.DefrostPower;
  d.DefrostPrice = c.DefrostPrice;
  d.StreamLenght = c.StreamLenght;
  d.DrawingLink = CutTo100(c.DrawingLink);
  return d;
}

std::string LCDrawingLink(const std::string& chosenFile) {
  const std::size_t cut = chosenFile.find_last_of("\\/");
  return CutTo100("Drawings/" + (cut == std::string::npos ? chosenFile : chosenFile.substr(cut + 1)));
}

SingleCapacity LCRateConfigured(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid,
                                LCDerived which, double powerInput, char sep) {
  return RateConfiguredWith(d, in, in.LiqVolFlow, liquid, which, powerInput, sep, kLCElements,
                            [&](double& tout, double& tairout, int& code, std::string& mess) {
                              double humout = 0, water = 0;
                              return d.CapCoilTinVFM(in.Height, in.Humidity, humout, kLCElements,
                                                     in.TLiqIn, in.TAir, in.LiqVolFlow, tout,
                                                     tairout, water, code, mess);
                            });
}

LCSingleDetails LCConfiguredDetails(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid) {
  LCSingleDetails r;
  static_cast<SingleDetails&>(r) = ConfiguredDetailsWith(d, in, in.LiqVolFlow, liquid, in.Dfrost);
  r.MoistureContent = MoistureContent(in.Humidity, in.TAir, in.Height);
  r.AirPressure = AirPressure(in.Height, in.TAir);
  r.MassAirflow = d.MassAirflow;
  return r;
}

}  // namespace coolsel
