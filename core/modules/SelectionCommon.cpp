#include "modules/SelectionCommon.h"

#include <cmath>
#include <utility>

#include "numerics/BinaryIO.h"

namespace coolsel {

void InputChecks::Fail(bool failed, const std::string& text) {
  if (!failed) return;
  failed_ = true;
  message_ += text + "\n";
  failures_ += text + "\n";
  texts_.push_back(text);
}

void InputChecks::Warn(bool raised, const std::string& text) {
  if (!raised) return;
  message_ += text + "\n";
  warnings_ += text + "\n";
  texts_.push_back(text);
}

bool HasLiquid(const TLiquid& liquid) { return liquid.Prop && liquid.Prop->TCount > 0; }

bool CheckLiquidAndSite(InputChecks& c, TLiquid& liquid, double concentration, bool inGiven,
                        double tin, bool outGiven, double tout, double height, double humidity,
                        char sep) {
  if (!HasLiquid(liquid)) {
    c.Fail(true, "Не выбрана жидкость: список жидкостей \"LiqsProperty.dcdat\" не найден или пуст");
    return false;
  }
  const double boil = liquid.VapPoint(concentration), freeze = liquid.FrozenPoint(concentration);
  auto point = [sep](double v) { return FormatGeneral(v, sep) + "°" + "C;"; };
  c.Fail(inGiven && tin > boil, "Температура на входе выше точки кипения жидкости =" + point(boil));
  c.Fail(outGiven && tout > boil, "Температура на выходе выше точки кипения жидкости =" + point(boil));
  c.Fail(inGiven && tin < freeze, "Температура на входе ниже точки замерзания =" + point(freeze));
  c.Fail(outGiven && tout < freeze, "Температура на выходе ниже точки замерзания =" + point(freeze));
  CheckSite(c, height, humidity);
  return true;
}

void CheckSite(InputChecks& c, double height, double humidity) {
  c.Fail(height > 4, "Высота над уровнем моря превышает допустимых 4 км");
  c.Fail(height < -1, "Глубина предполагаемого нахождения драйкулера превышает допустимый 1 км");
  c.Fail(humidity < 0, "Относительная влажность не может быть отрицательной");
  c.Fail(humidity > 1, "Относительная влажность не должна первышать 100%");
}

double ShownWith2Decimals(double v) {
  double back = v;
  ParseNumber(FormatFixed(v, 7, 2, '.'), '.', back);
  return back;
}

void StoreDerived(LiquidDerived which, double shown, double& tin, double& tout, double& flow,
                  double& duty, double& dutykW) {
  const double v = ShownWith2Decimals(shown);
  switch (which) {
    case LiquidDerived::TLiqIn: tin = v; break;
    case LiquidDerived::TLiqOut: tout = v; break;
    case LiquidDerived::Flow: flow = v / 3600; break;
    case LiquidDerived::Duty:
      dutykW = v;
      duty = v * 1000;
      break;
  }
}

bool SupplyTicked(const PropFan& fan, const std::vector<std::string>& supplies) {
  const std::string voltage = Utf8ToCp1251(fan.Voltage);
  for (const std::string& s : supplies)
    if (Utf8ToCp1251(s) == voltage) return true;
  return false;
}

bool NoisePasses(const FanCoilProperty& d, const SelectionFilters& f) {
  return d.NoiselevelfromDistance10(f.distance()) <= f.noiseMax();
}

RowProposal ProposalOf(const SelectionFilters& f, double dutykW) {
  return {dutykW, f.MinPrice, f.MinPercent.value_or(0) * dutykW / 100, f.MaxPercent.value_or(0) * dutykW / 100};
}

namespace {

void SortRange(intmass& idx, const std::vector<double>& keys, int low, int high) {
  // Recurse into the smaller part and loop over the larger one, so the depth stays logarithmic.
  while (low < high) {
    int i = low, j = high;
    const double pivot = keys[std::size_t(idx[std::size_t(low + (high - low) / 2)])];
    while (i <= j) {
      while (keys[std::size_t(idx[std::size_t(i)])] < pivot) ++i;
      while (keys[std::size_t(idx[std::size_t(j)])] > pivot) --j;
      if (i <= j) std::swap(idx[std::size_t(i++)], idx[std::size_t(j--)]);
    }
    if (j - low < high - i) {
      SortRange(idx, keys, low, j);
      low = i;
    } else {
      SortRange(idx, keys, i, high);
      high = j;
    }
  }
}

}  // namespace

intmass SortIndexBy(const std::vector<double>& keys) {
  intmass idx(keys.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = int32_t(i);
  SortRange(idx, keys, 0, int(keys.size()) - 1);
  return idx;
}

int ProposedRow(const std::vector<double>& value, const std::vector<double>& price, double target,
                bool minPrice, double lo, double hi) {
  const int n = int(value.size());
  if (n == 0 || price.size() != value.size()) return -1;
  int a = n - 1;
  for (int k = n - 1; k >= 0; --k)
    if (target <= value[std::size_t(k)]) a = k;
  if (minPrice)
    for (int k = 0; k < n; ++k) {
      const double v = value[std::size_t(k)];
      if (v >= lo && v <= hi && price[std::size_t(k)] <= price[std::size_t(a)]) a = k;
    }
  return a;
}

const std::array<const char*, 9>& FanCoilGridHeadings() {
  static const std::array<const char*, 9> h{
      "Название", "Теплопередача,кВт", "Потр_мощность,кВт",
      "Тжидк_вых, °C", "Расх_возд, куб.м/ч", "Dp по возд., Па",
      "Dp по жидк., кПа", "Уровень шума, дБа", "Стоимость, евро"};
  return h;
}

std::array<std::string, 9> FanCoilGridCells(const FanCoilProperty& d, double tout, double lpd, bool failed,
                                            const SelectionFilters& f, char sep) {
  const TechTableFormat fmt{sep};
  return {d.Name,
          failed ? d.messmistake : fmt.Fixed(d.Capacity / 1000, 1, 4),
          fmt.Fixed(d.CoilPower, 2),
          failed ? std::string() : fmt.Fixed(tout, 2),
          fmt.Fixed(d.AirFlowx * 3600, 0),
          fmt.Fixed(d.APD, 2),
          failed ? std::string() : fmt.Fixed(lpd / 1000, 2),
          fmt.Fixed(d.NoiselevelfromDistance10(f.distance()), 0),
          fmt.General(std::nearbyint(d.Price))};
}

void SetTechLine(TTechar& table, int row, std::string parameter, std::string value) {
  if (row < 1) return;
  if (table.len() < row) table.list.resize(std::size_t(row));
  table.list[std::size_t(row - 1)] = {std::move(parameter), std::move(value)};
}

void ConditionTechLines(TTechar& table, double tair, double tliqin, double flow,
                        const SelectionTableTexts& t, const TechTableFormat& f) {
  SetTechLine(table, 1, "ИСХОДНЫЕ ДАННЫЕ", "");
  SetTechLine(table, 3, "По воздуху", "");
  SetTechLine(table, 4, "Температура на входе°C", f.General(tair));
  SetTechLine(table, 5, "Высота,км", t.Height);
  SetTechLine(table, 6, "Влажность, %", t.Humidity);
  SetTechLine(table, 8, "По жидкости", "");
  SetTechLine(table, 9, "Название жидкости", t.LiquidName);
  if (t.Solution) SetTechLine(table, 10, "Концентрация,%", t.Concentration);
  SetTechLine(table, 11, "Температура на входе,°C", f.General(tliqin));
  SetTechLine(table, 12, "Расход жидкости, куб.м/ч", f.Fixed(flow * 3600, 2));
}

void ResultTechLines(TTechar& table, int first, const LiquidCoilProperty& d, double dutykW,
                     const TechTableFormat& f) {
  ResultTechLines(table, first, static_cast<const FanCoilProperty&>(d), d.LPD, d.HPD, dutykW, f);
}

void ResultTechLines(TTechar& table, int first, const FanCoilProperty& d, double lpd, double headerDrop,
                     double dutykW, const TechTableFormat& f) {
  SetTechLine(table, first, "Потери давления по воздуху, Па", f.Fixed(d.APD, 0));
  SetTechLine(table, first + 1, "Потери давления по жидкости, кПа", f.Fixed(lpd / 1000, 0));
  SetTechLine(table, first + 2, "Сопротивление коллекторов, кПа", f.Fixed(headerDrop / 1000, 0));
  // Without a duty there is no margin to speak of (and nothing to divide by).
  SetTechLine(table, first + 3, "Запас по производительности, %",
              dutykW != 0 ? f.Fixed((d.Capacity / 1000 - dutykW) / dutykW * 100, 0) : "");
  SetTechLine(table, first + 4, "Расход воздуха, куб.м/ч", f.Fixed(d.AirFlowx * 3600, 0));
  SetTechLine(table, first + 5, "Потребляемая мощность, кВт", f.Fixed(d.CoilPower, 2));
}

void UnitTechLines(TTechar& table, int first, const LiquidCoilProperty& d, const TechTableFormat& f) {
  UnitTechLines(table, first, static_cast<const FanCoilProperty&>(d), d.InletVolume(), f);
}

void UnitTechLines(TTechar& table, int first, const FanCoilProperty& d, double inletVolume,
                   const TechTableFormat& f) {
  SetTechLine(table, first, "Внутренний объем, л", f.Fixed(inletVolume * 1000, 1, 4));
  SetTechLine(table, first + 1, "Площадь поверхности, кв.м", f.Fixed(d.ExtArea(), 1, 5));
  SetTechLine(table, first + 2, "Присоединения вход-выход", d.InOutDimentions);
  SetTechLine(table, first + 3, "Размеры, (ДхШжВ), мм", d.Dimentions);
  SetTechLine(table, first + 4, "Масса, кг", f.Fixed(d.massadd2, 1));
  SetTechLine(table, first + 5, "Количество вентиляторов", std::to_string(d.FanNumber));
}

void FanTechLines(TTechar& table, int first, const FanCoilProperty& d, const TechTableFormat& f) {
  const bool fans = d.AirMethod == kAirFlowFans;
  const std::string none = "не определен";
  const PropFan& p = d.FanProp;
  SetTechLine(table, first, "Название", fans ? p.FanName : none);
  SetTechLine(table, first + 1, "Тип вентилятора", fans ? p.funtype : none);
  SetTechLine(table, first + 2, "Потребляемая мощность, кВт", fans ? f.Fixed(p.MaxPower, 2) : none);
  SetTechLine(table, first + 3, "Макс. рабочий ток, А", fans ? f.Fixed(p.MaxCurrent, 2) : none);
  SetTechLine(table, first + 4, "Количество полюсов", fans ? std::to_string(p.Pole) : none);
  SetTechLine(table, first + 5, "Диаметр крыльчатки, мм", fans ? f.Fixed(p.Diametr, 0) : none);
  SetTechLine(table, first + 6, "Питающее напряжение", fans ? p.Voltage : "не определено");
}

void MeanLiquidTechLines(TTechar& table, int first, TLiquid& liquid, double tm, double p,
                         const TechTableFormat& f) {
  SetTechLine(table, first, "Температура,°C", f.Fixed(tm, 2));
  SetTechLine(table, first + 1, "Плотность кг/куб.м", f.Fixed(liquid.Density(tm, p), 2));
  SetTechLine(table, first + 2, "Теплоемкость, Дж/(кг*К)", f.Fixed(liquid.HeatCapacity(tm, p), 2));
  SetTechLine(table, first + 3, "Дин. вязкость, сантипуаз", f.Fixed(liquid.DinVisc(tm, p) * 1000, 2));
  SetTechLine(table, first + 4, "Теплопроводность, Вт/(м*К)", f.Fixed(liquid.ThermoCond(tm, p), 4));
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

void FillConfigured(LiquidCoilProperty& d, const CoilConfiguration& c, const Geometry& g,
                    double collDiam, double nozzleDiam, int inlets) {
  FillFanCoilConfigured(d, c, g);
  d.DiamColl = collDiam;
  d.DiamInOutlet = nozzleDiam;
  d.InletNumber = inlets;
}

void FillFanCoilConfigured(FanCoilProperty& d, const CoilConfiguration& c, const Geometry& g) {
  d.Geom = g;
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
  d.InOutDimentions = CutTo100(c.Connections);
}

std::string CutTo100(const std::string& utf8) {
  std::string s = Utf8ToCp1251(utf8);
  if (s.size() <= 100) return utf8;
  s.resize(100);
  return Cp1251ToUtf8(s);
}

}  // namespace coolsel
