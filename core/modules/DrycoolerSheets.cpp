#include "modules/DrycoolerSheets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numerics/Lang.h"
#include "properties/AirSpecifity.h"

namespace coolsel {
namespace {

bool HasLiquidTables(const TLiquid& liquid) { return liquid.Prop && liquid.Prop->TCount > 0; }

struct SheetFormat {
  char sep;
  std::string F(double v, int precision, int digits) const {
    return FormatFixed(v, precision, digits, sep);
  }
  // The general form of a value shown to 15 significant digits, so a humidity typed as 55 % and
  // kept as the fraction 0.55 prints as 55, not as the product's last binary digit.
  std::string G(double v) const {
    if (!std::isfinite(v)) return FormatGeneral(v, sep);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return FormatGeneral(std::strtod(buf, nullptr), sep);
  }
  static std::string I(long long v) { return std::to_string(v); }
};

class Lines {
 public:
  void add(std::string label, std::string value = {}) {
    list.push_back({std::move(label), std::move(value)});
  }
  void empty() { add({}, {}); }
  TecharStringArray list;
};

const char* MaterialName(double thermalConductivity) {
  if (thermalConductivity == 385) return "медь";
  if (thermalConductivity == 230) return "алюминий";
  if (thermalConductivity == 16) return "нержавеющая сталь";
  return nullptr;
}

constexpr const char* kCustomerTitle = "Выбранный сухой охладитель";

// The working sheet, or with `customer` the customer sheet, of the configured design.
DCSheet DesignSheet(const DCSheetData& data, bool customer) {
  const SheetFormat f{data.Sep};
  const DrycoolerProperty& d = data.Design;
  const DCInputs& in = data.Inputs;
  const Geometry& g = d.Geom;
  DCSheet sheet;
  sheet.Title = customer ? kCustomerTitle : d.Name + " производственная распечатка";
  Lines s;

  if (customer) s.add("Параметр", "Значение");
  s.add("Название", customer ? kCustomerTitle : d.Name);
  s.add("ИСХОДНЫЕ ДАННЫЕ");
  if (customer) s.empty();
  s.add("По воздуху:");
  s.add("Температура на входе°C", f.G(in.TAir));
  s.add("Влажность,%", f.G(in.Humidity * 100));
  s.add("Высота, км", f.G(in.Height));
  s.empty();
  s.add("По жидкости:");
  s.add("Название жидкости", data.LiquidName);
  if (data.Solution) s.add("Массовое содержание в растворе,%", f.G(in.Concentration));
  const std::string flow = f.G(in.VolFlow * 3600);
  switch (data.Derived) {
    case DCDerived::TLiqIn:
      s.add("Температура жидкости на выходе,°C", f.G(in.TLiqOut));
      s.add("Расход жидкости, куб.м/ч", flow);
      break;
    case DCDerived::TLiqOut:
      s.add("Температура жидкости на входе,°C", f.G(in.TLiqIn));
      s.add("Расход жидкости, куб.м/ч", flow);
      break;
    case DCDerived::Flow:
      s.add("Температура жидкости на входе,°C", f.G(in.TLiqIn));
      s.add("Температура жидкости на выходе,°C", f.G(in.TLiqOut));
      break;
    case DCDerived::Duty: break;
  }
  s.empty();

  s.add("РЕЗУЛЬТАТЫ");
  s.add("Производительность, кВт", f.F(d.Capacity / 1000, 4, 1));
  s.add("Температура на входе,°C", f.F(d.tliqinlet, 4, 1));
  s.add("Температура на выходе,°C", f.F(d.tliqoutlet, 4, 1));
  s.add("Расход воздуха, куб.м/ч", f.F(d.AirFlowx * 3600, 10, 0));
  s.add("Расход жидкости, куб.м/ч", flow);
  s.add("Потери давления по воздуху, Па", f.F(d.APD, 4, 1));
  s.add("Потери давления по жидкости общие, кПа", f.F(d.LPD / 1000, 4, 1));
  s.add("Потери давления в коллекторах, входных и выходных патрубках, кПа", f.F(d.HPD / 1000, 4, 1));
  s.add("Потребляемая мощность, кВт", f.F(d.CoilPower, 3, 2));
  if (!data.NoiseText.empty()) s.add("Уровень шума, дБа", data.NoiseText);
  s.add("Тип охладителя", d.CoilNumber == 1 ? "плоский" : "V-образный");
  if (!data.DimensionsText.empty()) s.add("Габаритные размеры, мм", data.DimensionsText);
  // The catalogue's area and volume; a design that carries none (every design configured in
  // the window) would print 0, so its own figures stand in for them.
  s.add("Площадь теплообменной поверхности кв.м", f.F(d.AREA != 0 ? d.AREA : d.ExtArea(), 5, 1));
  s.add("Внутренний объем,л", f.F((d.IV != 0 ? d.IV : d.InletVolume()) * 1000, 5, 1));
  if (!data.TotalMassText.empty()) s.add("Масса, кг", data.TotalMassText);
  s.add("Присоединения", data.ConnectionsText);
  if (d.FanNumber != 0) s.add("Количество вентиляторов", f.I(d.FanNumber));
  if (d.Price != 0) s.add("Розничная цена, евро", f.G(d.Price));
  s.empty();

  if (!customer) {
    s.add("ТЕПЛООБМЕННАЯ РЕШЁТКА");
    s.add("Количество койлов, шт", f.I(d.CoilNumber));
    s.add("Наружный диаметр трубок, мм", f.F(g.DnarX * 1000, 4, 3));
    s.add("Толщина стенки трубки, мм", f.F(g.WallTickX * 1000, 4, 3));
    s.add("Количество трубок в ряду, шт", f.I(g.Ntubex));
    s.add("Количество заходов, шт", f.I(g.InCountX));
    s.add("Количество рядов, шт", f.I(g.Nrowsx));
    s.add("Длина оребренной части, мм", f.F(g.FinLengthx * 1000, 4, 0));
    s.add("Шаг по глубине Х шаг по фронту,мм",
          f.F(g.Sdx * 1000, 4, 1) + "X" + f.F(g.Sfx * 1000, 4, 1));
    if (g.Configurationx == 0) s.add("Взаимное расположение пучков", "шахматное");
    if (g.Configurationx == 1) s.add("Взаимное расположение пучков", "коридорное");
    if (const char* m = MaterialName(g.ThermocondTr)) s.add("Материал труб", m);
    if (const char* m = MaterialName(g.ThermocondLam)) s.add("Материал ламелей", m);
    s.add("Шаг ламели, мм", f.F(g.FinStepX * 1000, 4, 3));
    s.add("Толщина ламели, мм", f.F(g.TicknessLamX * 1000, 4, 3));
    static constexpr const char* kFins[] = {"плоская", "волнистая тип 1", "просечная тип 1"};
    if (g.LamelTypex >= 0 && g.LamelTypex <= 2) s.add("Тип ламелей", kFins[g.LamelTypex]);
    s.add("Dу коллекторов,мм", f.F(d.DiamColl * 1000, 4, 1));
    s.add("Dу входа и выхода ,мм", f.F(d.DiamInOutlet * 1000, 4, 1));
    s.add("Количество патрубков входа, шт", f.I(d.InletNumber));
    s.empty();
  }

  if (d.AirMethod == kAirFlowFans) {
    const PropFan& fan = d.FanProp;
    s.add("ВЕНТИЛЯТОРЫ");
    s.add("Количество вентиляторов в драйкулере, шт", f.I(d.FanNumber));
    s.add("Название", fan.FanName);
    s.add("Тип вентилятора", fan.funtype);
    s.add("Максимальная потребляемая мощность, кВт", f.F(fan.MaxPower, 4, 2));
    s.add("Максимальный рабочий ток, А", f.F(fan.MaxCurrent, 4, 1));
    s.add("Количество полюсов вентилятора", f.I(fan.Pole));
    s.add("Диаметр крыльчатки, мм", f.F(fan.Diametr, 4, 0));
    s.add("Электропитание", fan.Voltage);
    s.empty();
  }

  // Without a liquid the property tables are empty: the lines show 0 rather than asking them.
  const double tm = (d.tliqinlet + d.tliqoutlet) / 2;
  const double p = in.Concentration;
  TLiquid liquid = in.Liquid;
  const bool hasLiquid = HasLiquidTables(liquid);
  s.add("СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ");
  s.add("Температура, °C", f.F(tm, 4, 1));
  s.add("Плотность кг/куб.м, ", f.F(hasLiquid ? liquid.Density(tm, p) : 0, 5, 0));
  s.add("Теплоемкость, Дж/(кг*К)", f.F(hasLiquid ? liquid.HeatCapacity(tm, p) : 0, 5, 0));
  s.add("Дин. вязкость, сантипуаз", f.F(hasLiquid ? liquid.DinVisc(tm, p) * 1000 : 0, 4, 3));
  s.add("Теплопроводность, Вт/(м*К)", f.F(hasLiquid ? liquid.ThermoCond(tm, p) : 0, 4, 3));
  s.empty();

  const double ta = (in.TAir + d.tairoutlet) / 2;
  s.add("СРЕДНИЕ СВОЙСТВА ВОЗДУХА");
  s.add("Температура, °C", f.F(ta, 4, 1));
  s.add("Давление, Па", f.F(AirPressure(in.Height, ta), 7, 0));
  s.add("Плотность кг/куб.м, ", f.F(AirDensity(in.Humidity, ta, in.Height), 5, 0));
  s.add("Теплоемкость, Дж/(кг*К)", f.F(AirHeatCapacity(in.Humidity, ta, in.Height), 5, 0));
  s.add("Дин. вязкость, сантипуаз", f.F(DryAirDinVisc(ta) * 1000, 4, 6));
  s.add("Теплопроводность, Вт/(м*К)", f.F(DryAirThermoCond(ta), 4, 3));

  sheet.Lines = std::move(s.list);
  return sheet;
}

// The technical table: the grid's heading row, then its rows as they stand.
DCSheet TableSheet(const DCSheetData& data) {
  DCSheet sheet;
  sheet.BreakMargin = 40;
  sheet.BreakHalves = 2;
  // Row 15 of the grid holds the design's name; the fourth letter of "расcчитано" is Latin.
  sheet.Title = data.TechTable.getString(14).value + " рас" "c" "читано " + data.DateTime;
  sheet.Lines.push_back({"Параметр", "Значение"});
  for (const TecharString& line : data.TechTable.list) sheet.Lines.push_back(line);
  return sheet;
}

// x rounded to the nearest integer, halves to the even neighbour.
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

DCSheet DCSheetContent(DCSheetKind kind, const DCSheetData& data) {
  switch (kind) {
    case DCSheetKind::Table: return TableSheet(data);
    case DCSheetKind::Working: return DesignSheet(data, false);
    case DCSheetKind::Customer: return DesignSheet(data, true);
  }
  return {};
}

int SheetMeasures::u() const { return Nearest(h / 3.2); }

int SheetBodyFontHeight(const SheetMeasures& m) { return Nearest(1.2 * m.h); }

SheetLetterhead RussianLetterhead() {
  TLanguageTable L;
  L.SetLanguage(0);
  return {{L.MakerWord1, L.MakerWord2, L.MakerWord3},
          {L.MakerPostalAddress, L.MakerStreet, L.MakerOffice, L.MakerPhoneFax, L.MakerWebMail}};
}

int Utf8Length(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void DrawSheetHeader(SheetPage& page, const SheetMeasures& m, const SheetLetterhead& head,
                     const SheetTextWidth& width) {
  const int u = m.u(), h = m.h;
  auto line = [&](int x1, int y1, int x2, int y2, int pen) {
    page.segments.push_back({x1, y1, x2, y2, pen, kSheetBlue});
  };
  // The triangle and its hatching.
  line(5 * u, 5 * u, 5 * u, 25 * u, h / 4);
  line(5 * u, 25 * u, 25 * u, 25 * u, h / 4);
  line(25 * u, 25 * u, 5 * u, 5 * u, h / 4);
  // A font under 4 pixels would give a step of 0 and the hatching would never end.
  const int step = std::max(1, h / 4);
  int y = 5 * u;
  do {
    y += step;
    line(5 * u, y, y - h / 8, y, h / 4);
  } while (y < 25 * u - h / 4);
  // The maker's name, a word on each of three underlined steps.
  const int big = Nearest(1.5 * h);
  const int steps[3] = {12, 19, 25};
  for (int i = 0; i < 3; ++i) {
    const int k = steps[i];
    page.texts.push_back({k * u, k * u - big, head.words[std::size_t(i)], big, kSheetBlue});
    line(k * u, k * u, 50 * u, k * u, h / 8);
  }
  line(5 * u, 26 * u, m.W - 15 * u, 26 * u, h / 8);
  // The contact lines, right-aligned.
  for (int i = 0; i < 5; ++i) {
    const std::string& text = head.contacts[std::size_t(i)];
    page.texts.push_back({m.W - 15 * u - width(text, h), (5 + 4 * i) * u, text, h, kSheetBlue});
  }
}

SheetLayout LayoutSheet(const DCSheet& sheet, const SheetMeasures& m, const SheetLetterhead& head,
                        const std::string& dateTime, const SheetTextWidth& width) {
  SheetLayout out;
  out.title = sheet.Title;
  const int body = SheetBodyFontHeight(m);
  const int top = m.offY + 9 * m.h;
  auto newPage = [&] {
    out.pages.emplace_back();
    DrawSheetHeader(out.pages.back(), m, head, width);
  };
  auto text = [&](int x, int y, const std::string& s) {
    out.pages.back().texts.push_back({x, y, s, body, kSheetBlack});
  };

  newPage();
  int y = top;
  const int labelWidth = width(kSheetDateLabel, body);
  text(m.W / 3 - labelWidth / 2, y, kSheetDateLabel);
  text(m.W / 3 + labelWidth / 2, y, dateTime);
  y += m.h + m.half();
  text(m.W / 2 - width(kSheetResultTitle, body) / 2, y, kSheetResultTitle);

  for (const TecharString& line : sheet.Lines) {
    if (m.P - sheet.BreakMargin < y + sheet.BreakHalves * m.half()) {
      newPage();
      y = top;
    } else {
      y += m.h + m.half();
    }
    if (!line.parameter.empty()) text(m.offX + 5 * m.w, y, line.parameter);
    if (line.value.empty()) continue;
    for (int t = Utf8Length(line.parameter) + 5; t <= 73; ++t) text(m.offX + (t + 5) * m.w, y, ".");
    text(m.offX + 80 * m.w, y, line.value);
  }
  return out;
}

}  // namespace coolsel
