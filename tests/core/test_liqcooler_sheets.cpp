// The liquid-cooler window's printed sheets on a rated demo design: every line of the customer
// sheet in order with its format (the humid-air results, the air at the inlet and at the outlet),
// what the working sheet adds and renames, the titles; and, for every family's sheets, a value
// too long for its line wrapped inside the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/DrycoolerSheets.h"
#include "modules/LCList.h"
#include "modules/LiqcoolerSheets.h"
#include "numerics/UnitUtil.h"
#include "properties/AirSpecifity.h"
#include "properties/LiquidCatalogue.h"

#include "DemoLiquids.h"

using namespace coolsel;

namespace {

using testdata::Liquids;

// "PT 2-500-7" of the demo list after "Расчет" with the outlet derived: water 7 °C at 5 m³/h,
// humid air 27 °C at 60 % that the coil dries.
LCSheetData RatedDemoDesign() {
  LiqCoolerList list;
  std::string error;
  EXPECT_EQ(ReadLCListFile(std::string(COOLSEL_DATA_ROOT) + "/LiqCoolers/LiqCoolers/Main.DCList", list, error),
            ReadStatus::Ok)
      << error;
  const int at = FindByName(list, "PT 2-500-7");
  EXPECT_GE(at, 0);
  LCSheetData data;
  if (at < 0 || Liquids().empty()) return data;
  LCInputs& in = data.Inputs;
  in.Liquid = TLiquid(Liquids().at(0));
  in.TAir = 27;
  in.Humidity = 0.6;
  in.TLiqIn = 7;
  in.LiqVolFlow = 5.0 / 3600;
  data.LiquidName = "Вода";
  data.Derived = LCDerived::TLiqOut;
  LiqcoolerProperty& d = data.Design;
  d = list[std::size_t(at)];
  d.Bind(in);
  d.AirFlow(in.TAir, in.Humidity);
  d.CoilPower = d.FanNumber * d.FanProp.MaxPower;
  double humout = 0, tout = 0, tairout = 0, water = 0;
  int code = 0;
  std::string mess;
  d.CapCoilTinVFM(in.Height, in.Humidity, humout, 5, in.TLiqIn, in.TAir, in.LiqVolFlow, tout, tairout,
                  water, code, mess);
  d.tliqinlet = in.TLiqIn;
  d.tliqoutlet = tout;
  d.tairoutlet = tairout;
  in.TLiqOut = tout;
  d.LiqPressuredrop(in.LiqVolFlow, (d.tliqinlet + d.tliqoutlet) / 2);
  d.AirPressureDrop(d.AirFlowx / d.CoilNumber, in.TAir, in.Humidity, in.Height, in.Dfrost);
  data.NoiseText = "52";
  data.DimensionsText = "1450x800x520";
  data.TotalMassText = "62,00";
  data.ConnectionsText = "G 1\"";
  return data;
}

std::string F(double v, int p, int d) { return FormatFixed(v, p, d, ','); }

const std::string kAny = "*";

void ExpectLines(const TecharStringArray& got, const std::vector<TecharString>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].parameter, want[i].parameter) << "line " << i;
    if (want[i].value != kAny) {
      EXPECT_EQ(got[i].value, want[i].value) << "line " << i << " " << want[i].parameter;
    }
  }
}

double Num(const std::string& s) {
  double v = -1;
  EXPECT_TRUE(ParseNumber(s, ',', v)) << s;
  return v;
}

// Index of the n-th line (from 1) with this label; -1 when there is none.
int IndexOf(const Sheet& s, const std::string& label, int n = 1) {
  for (std::size_t i = 0; i < s.Lines.size(); ++i)
    if (s.Lines[i].parameter == label && --n == 0) return int(i);
  return -1;
}

}  // namespace

TEST(LiqcoolerSheets, CustomerSheetOfARatedDemoDesignHoldsEveryLineInOrder) {
  const LCSheetData data = RatedDemoDesign();
  const LiqcoolerProperty& d = data.Design;
  ASSERT_EQ(d.Name, "PT 2-500-7");
  ASSERT_EQ(d.AirMethod, kAirFlowFans);
  ASSERT_GT(d.lostwatermassCoil, 0);  // the coil dries the air
  const Sheet s = LCSheetContent(LCSheetKind::Customer, data);
  EXPECT_EQ(s.Title, "PT 2-500-7");
  EXPECT_EQ(s.BreakMargin, 100);
  ExpectLines(s.Lines, {
                           {"Параметр", "Значение"},
                           {"Название", "PT 2-500-7"},
                           {"ИСХОДНЫЕ ДАННЫЕ", ""},
                           {"По воздуху:", ""},
                           {"Температура на входе°C", "27"},
                           {"Влажность,%", "60"},
                           {"Высота, км", "0"},
                           {"", ""},
                           {"По жидкости:", ""},
                           {"Название жидкости", "Вода"},
                           {"Температура жидкости на входе,°C", "7"},
                           {"Расход жидкости, куб.м/ч", "5"},
                           {"", ""},
                           {"РЕЗУЛЬТАТЫ", ""},
                           {"Производительность, кВт", F(d.Capacity / 1000, 4, 1)},
                           {"Температура жидкости на входе,°C", "7,0"},
                           {"Температура жидкости на выходе,°C", F(d.tliqoutlet, 4, 1)},
                           {"Температура воздуха на выходе, °C", F(d.tairoutlet, 4, 1)},
                           {"Расход воздуха, куб.м/ч", F(d.AirFlowx * 3600, 10, 0)},
                           {"Расход жидкости, куб.м/ч", "5"},
                           {"Потери давления по воздуху, Па", F(d.APD, 4, 1)},
                           {"Потери давления по жидкости общие, кПа", F(d.LPD / 1000, 4, 1)},
                           {"Количество отведенной влаги, г/сек", F(d.lostwatermassCoil * 1000, 4, 1)},
                           {"Потери давления в коллекторах, входных и выходных патрубках, кПа", F(d.HPD / 1000, 4, 1)},
                           {"Потребляемая мощность, кВт", F(d.CoilPower, 3, 2)},
                           {"Уровень шума, дБа", "52"},
                           {"Тип воздухоохладителя", "плоский"},
                           {"Габаритные размеры, мм", "1450x800x520"},
                           {"Площадь теплообменной поверхности кв.м", kAny},
                           {"Внутренний объем,л", kAny},
                           {"Масса, кг", "62,00"},
                           {"Присоединения", "G 1\""},
                           {"Количество вентиляторов", "2"},
                           {"Розничная цена, евро", kAny},
                           {"", ""},
                           {"ВЕНТИЛЯТОРЫ", ""},
                           {"Количество вентиляторов в воздухоохладителе, шт", "2"},
                           {"Название", d.FanProp.FanName},
                           {"Тип вентилятора", kAny},
                           {"Максимальная потребляемая мощность, кВт", F(d.FanProp.MaxPower, 4, 2)},
                           {"Максимальный рабочий ток, А", kAny},
                           {"Количество полюсов вентилятора", "4"},
                           {"Диаметр крыльчатки, мм", "500"},
                           {"Электропитание", d.FanProp.Voltage},
                           {"", ""},
                           {"СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ", ""},
                           {"Температура, °C", F((7 + d.tliqoutlet) / 2, 4, 1)},
                           {"Плотность кг/куб.м, ", kAny},
                           {"Теплоемкость, Дж/(кг*К)", kAny},
                           {"Дин. вязкость, сантипуаз", kAny},
                           {"Теплопроводность, Вт/(м*К)", kAny},
                           {"", ""},
                           {"Свойства воздуха на входе", ""},
                           {"Температура, °C", "27,0"},
                           {"Давление, Па", kAny},
                           {"Плотность кг/куб.м, ", "1"},
                           {"Теплоемкость, Дж/(кг*К)", kAny},
                           {"Дин. вязкость, сантипуаз", kAny},
                           {"Теплопроводность, Вт/(м*К)", kAny},
                           {"", ""},
                           {"Свойства воздуха на выходе", ""},
                           {"Температура, °C", F(d.tairoutlet, 4, 1)},
                           {"Давление, Па", kAny},
                           {"Плотность кг/куб.м, ", "1"},
                           {"Теплоемкость, Дж/(кг*К)", kAny},
                           {"Дин. вязкость, сантипуаз", kAny},
                           {"Теплопроводность, Вт/(м*К)", kAny},
                       });
}

// Air at 27 °C, sea level: 101 325 Pa; dry air 1.85e-5 Pa·s and 0.0263 W/(m·K) (Incropera,
// table A.4, interpolated at 300 K). The leaving air has lost the coil's pressure drop.
TEST(LiqcoolerSheets, AirIsShownAtTheInletAndAtTheOutlet) {
  const LCSheetData data = RatedDemoDesign();
  const Sheet s = LCSheetContent(LCSheetKind::Customer, data);
  const int in = IndexOf(s, "Свойства воздуха на входе"), out = IndexOf(s, "Свойства воздуха на выходе");
  ASSERT_GT(in, 0);
  ASSERT_GT(out, in);
  auto value = [&](int heading, int k) { return s.Lines[std::size_t(heading + k)].value; };
  EXPECT_NEAR(Num(value(in, 2)), 101325, 10);
  EXPECT_NEAR(Num(value(in, 5)), 0.0185, 0.0002);
  EXPECT_EQ(value(in, 6), "0,026");
  ASSERT_GT(data.Design.APD, 5);
  EXPECT_NEAR(Num(value(in, 2)) - Num(value(out, 2)), data.Design.APD, 1);
  // The cooler air at the outlet is less viscous.
  EXPECT_LT(Num(value(out, 5)), Num(value(in, 5)));
  EXPECT_EQ(IndexOf(s, "СРЕДНИЕ СВОЙСТВА ВОЗДУХА"), -1);
  EXPECT_EQ(IndexOf(s, "ТЕПЛООБМЕННАЯ РЕШЁТКА"), -1);
}

TEST(LiqcoolerSheets, WorkingSheetAddsTheCoilBlockAndTheMeanAir) {
  LCSheetData data = RatedDemoDesign();
  const Sheet w = LCSheetContent(LCSheetKind::Working, data);
  EXPECT_EQ(w.Title, "Выбранный жидкостный воздухоохладитель");
  ASSERT_GE(w.Lines.size(), 3u);
  EXPECT_EQ(w.Lines[0], (TecharString{"Параметр", "Значение"}));
  EXPECT_EQ(w.Lines[1], (TecharString{"Название", "Выбранный жидкостный воздухоохладитель"}));
  EXPECT_EQ(w.Lines[2], (TecharString{"ИСХОДНЫЕ ДАННЫЕ", ""}));
  // The results as the dry-cooler sheets give them, without the humid-air lines.
  const int r = IndexOf(w, "РЕЗУЛЬТАТЫ");
  ASSERT_GT(r, 0);
  EXPECT_EQ(w.Lines[std::size_t(r + 2)].parameter, "Температура на входе,°C");
  EXPECT_EQ(IndexOf(w, "Количество отведенной влаги, г/сек"), -1);
  EXPECT_GT(IndexOf(w, "Тип воздухоохладителя"), r);
  const int coil = IndexOf(w, "ТЕПЛООБМЕННАЯ РЕШЁТКА");
  ASSERT_GT(coil, 0);
  EXPECT_EQ(w.Lines[std::size_t(coil + 1)], (TecharString{"Количество койлов, шт", "1"}));
  EXPECT_EQ(w.Lines[std::size_t(IndexOf(w, "Взаимное расположение пучков"))].value, "шахматное");
  EXPECT_EQ(w.Lines[std::size_t(IndexOf(w, "Тип ламелей"))].value, "волнистая тип 1");
  EXPECT_EQ(w.Lines[std::size_t(IndexOf(w, "Шаг ламели, мм"))].value, "7,000");
  EXPECT_GT(IndexOf(w, "Количество вентиляторов в воздухоохладителе, шт"), coil);
  EXPECT_EQ(w.Lines.back().parameter, "Теплопроводность, Вт/(м*К)");
  EXPECT_GT(IndexOf(w, "СРЕДНИЕ СВОЙСТВА ВОЗДУХА"), 0);
  EXPECT_EQ(IndexOf(w, "Свойства воздуха на входе"), -1);
  // A design without a name: the customer sheet takes the working sheet's title.
  data.Design.Name.clear();
  const Sheet c = LCSheetContent(LCSheetKind::Customer, data);
  EXPECT_EQ(c.Title, "Выбранный жидкостный воздухоохладитель");
  EXPECT_EQ(c.Lines[1].value, c.Title);
}

TEST(LiqcoolerSheets, TechnicalTableIsTheGridUnderItsHeading) {
  LCSheetData data;
  data.TechTable.list.resize(55);
  data.TechTable.list[14] = {"Название жидкостного воздухоохладителя", "PT 2-500-7"};
  data.DateTime = "13.12.2026 7:00:00";
  const Sheet s = LCSheetContent(LCSheetKind::Table, data);
  EXPECT_EQ(s.Title, "PT 2-500-7 рас\x63\xD1\x87итано 13.12.2026 7:00:00");
  EXPECT_EQ(s.BreakMargin, 40);
  ASSERT_EQ(s.Lines.size(), 56u);
  EXPECT_EQ(s.Lines[0], (TecharString{"Параметр", "Значение"}));
  EXPECT_EQ(s.Lines[15], data.TechTable.list[14]);
}

// --- A value too long for its line ---

namespace {

// A4 at 600 dpi with 5 mm margins and a 7-point font; every character as wide as "A", in
// proportion to the font's height.
constexpr SheetMeasures kA4{58, 39, 118, 118, 4958, 6781};
int Width(const std::string& s, int fontHeight) { return Utf8Length(s) * 39 * fontHeight / 70; }

// The value column's texts of the line whose label is `label`, and whether every text of every
// page ends inside the right edge.
struct Laid {
  std::vector<std::string> value;
  bool inside = true;
};

Laid Lay(const Sheet& sheet, const std::string& label) {
  const SheetLayout l = LayoutSheet(sheet, kA4, RussianLetterhead(), "13.12.2026 7:00:00", Width);
  Laid r;
  const int valueX = kA4.offX + 80 * kA4.w;
  bool in = false;
  for (const SheetPage& p : l.pages)
    for (const SheetText& t : p.texts) {
      r.inside = r.inside && t.x + Width(t.text, t.fontHeight) <= kA4.right();
      if (t.rgb != kSheetBlack) continue;
      if (t.x == kA4.offX + 5 * kA4.w) in = t.text == label;
      else if (in && t.x == valueX)
        r.value.push_back(t.text);
    }
  return r;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string s;
  for (const std::string& p : pieces) s += (s.empty() ? "" : " ") + p;
  return s;
}

}  // namespace

TEST(SheetLayoutWrap, ALongValueWrapsInsideThePageOnEverySheet) {
  const std::string connections =
      "вход жидкости Ду50 PN16 фланец, выход жидкости Ду50 PN16 фланец, дренаж G 1/2\", воздушник G 1/4\"";
  const std::string word(60, 'W');  // one word longer than the whole column
  DCSheetData dc;
  dc.ConnectionsText = connections;
  LCSheetData lc = RatedDemoDesign();
  lc.ConnectionsText = connections;
  TTechar table;
  table.add("Присоединения вход-выход", word + " " + connections);
  struct Case {
    const char* what;
    Sheet sheet;
    std::string label, value;
  };
  const Case cases[] = {
      {"dry-cooler customer sheet", DCSheetContent(DCSheetKind::Customer, dc), "Присоединения", connections},
      {"liquid-cooler working sheet", LCSheetContent(LCSheetKind::Working, lc), "Присоединения", connections},
      {"technical table", TechTableSheet(table, "d"), "Присоединения вход-выход", word + " " + connections},
  };
  for (const Case& c : cases) {
    const Laid l = Lay(c.sheet, c.label);
    EXPECT_TRUE(l.inside) << c.what;
    ASSERT_GE(l.value.size(), 2u) << c.what;  // wrapped, nothing lost
    std::string all;
    for (const std::string& p : l.value) all += p;
    std::string want = c.value;
    std::erase(want, ' ');
    std::erase(all, ' ');
    EXPECT_EQ(all, want) << c.what;
  }
  // Blanks are kept where the value breaks at them; a short value stays on its line.
  EXPECT_EQ(Joined(Lay(cases[0].sheet, "Присоединения").value), connections);
  EXPECT_EQ(Lay(cases[0].sheet, "Тип охладителя").value, std::vector<std::string>{"V-образный"});
}
