// The dry-cooler window's printed sheets: every line of the customer and working sheets in order
// with its format, the lines that come and go with the design and the derived quantity, the
// mean water properties against CoolProp values, the technical table with its heading row and
// title, and the page layout (dots, columns, page breaks, the letterhead).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/DrycoolerSheets.h"
#include "numerics/UnitUtil.h"
#include "properties/LiquidCatalogue.h"

#include "DemoLiquids.h"

using namespace coolsel;

namespace {

using testdata::Liquids;

// A rated V-shaped fan design as the window holds it after "Расчет": water 45 → 35 °C at
// 20 m³/h (the outlet derived), air 30 → 40 °C.
DCSheetData RatedFanDesign() {
  DCSheetData data;
  data.Inputs.Liquid = TLiquid(Liquids().at(0));
  data.LiquidName = "Вода";
  data.Inputs.TAir = 30;
  data.Inputs.Humidity = 0.55;
  data.Inputs.Height = 0;
  data.Inputs.TLiqIn = 45;
  data.Inputs.TLiqOut = 35;
  data.Inputs.VolFlow = 20.0 / 3600;
  DrycoolerProperty& d = data.Design;
  d.Name = "ДК-2В";
  d.Geom = DCInputs::DefaultGeometry();
  d.CoilNumber = 2;
  d.AirMethod = kAirFlowFans;
  d.FanNumber = 4;
  d.FanProp.FanName = "FN063";
  d.FanProp.funtype = "осевой";
  d.FanProp.MaxPower = 0.78;
  d.FanProp.MaxCurrent = 1.52;
  d.FanProp.Pole = 6;
  d.FanProp.Diametr = 630;
  d.FanProp.Voltage = "380В/3ф/50Гц";
  d.Capacity = 123456;
  d.tliqinlet = 45;
  d.tliqoutlet = 35;
  d.tairoutlet = 40;
  d.AirFlowx = 9.87654;
  d.APD = 87.66;
  d.LPD = 45678;
  d.HPD = 5432;
  d.CoilPower = 3.12;
  d.AREA = 512.34;
  d.IV = 0.0456;
  d.Price = 12345.5;
  d.DiamColl = 0.08;
  d.DiamInOutlet = 0.065;
  d.InletNumber = 2;
  data.NoiseText = "76";
  data.DimensionsText = "4200x2260x1870";
  data.TotalMassText = "850,00";
  data.ConnectionsText = "2 x Ду65";
  data.DateTime = "13.12.2026 01:40:00";
  return data;
}

// Stands for a value checked on its own (the liquid and air properties).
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

// The value of the n-th line (from 1) with this label.
std::string ValueOf(const DCSheet& s, const std::string& label, int n = 1) {
  for (const TecharString& l : s.Lines)
    if (l.parameter == label && --n == 0) return l.value;
  return "<none>";
}
bool HasLabel(const DCSheet& s, const std::string& label) { return ValueOf(s, label) != "<none>"; }

}  // namespace

TEST(DrycoolerSheets, CustomerSheetHoldsEveryLineInOrderWithItsFormat) {
  ASSERT_FALSE(Liquids().empty());
  const DCSheet s = DCSheetContent(DCSheetKind::Customer, RatedFanDesign());
  EXPECT_EQ(s.Title, "Выбранный сухой охладитель");
  EXPECT_EQ(s.BreakMargin, 100);
  EXPECT_EQ(s.BreakHalves, 5);
  ExpectLines(s.Lines, {
                           {"Параметр", "Значение"},
                           {"Название", "Выбранный сухой охладитель"},
                           {"ИСХОДНЫЕ ДАННЫЕ", ""},
                           {"", ""},
                           {"По воздуху:", ""},
                           {"Температура на входе°C", "30"},
                           {"Влажность,%", "55"},  // 0.55 · 100, not 55,00000000000001
                           {"Высота, км", "0"},
                           {"", ""},
                           {"По жидкости:", ""},
                           {"Название жидкости", "Вода"},
                           {"Температура жидкости на входе,°C", "45"},
                           {"Расход жидкости, куб.м/ч", "20"},
                           {"", ""},
                           {"РЕЗУЛЬТАТЫ", ""},
                           {"Производительность, кВт", "123,5"},
                           {"Температура на входе,°C", "45,0"},
                           {"Температура на выходе,°C", "35,0"},
                           {"Расход воздуха, куб.м/ч", "35556"},
                           {"Расход жидкости, куб.м/ч", "20"},
                           {"Потери давления по воздуху, Па", "87,7"},
                           {"Потери давления по жидкости общие, кПа", "45,7"},
                           {"Потери давления в коллекторах, входных и выходных патрубках, кПа", "5,4"},
                           {"Потребляемая мощность, кВт", "3,12"},
                           {"Уровень шума, дБа", "76"},
                           {"Тип охладителя", "V-образный"},
                           {"Габаритные размеры, мм", "4200x2260x1870"},
                           {"Площадь теплообменной поверхности кв.м", "512,3"},
                           {"Внутренний объем,л", "45,6"},
                           {"Масса, кг", "850,00"},
                           {"Присоединения", "2 x Ду65"},
                           {"Количество вентиляторов", "4"},
                           {"Розничная цена, евро", "12345,5"},
                           {"", ""},
                           {"ВЕНТИЛЯТОРЫ", ""},
                           {"Количество вентиляторов в драйкулере, шт", "4"},
                           {"Название", "FN063"},
                           {"Тип вентилятора", "осевой"},
                           {"Максимальная потребляемая мощность, кВт", "0,78"},
                           {"Максимальный рабочий ток, А", "1,5"},
                           {"Количество полюсов вентилятора", "6"},
                           {"Диаметр крыльчатки, мм", "630"},
                           {"Электропитание", "380В/3ф/50Гц"},
                           {"", ""},
                           {"СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ", ""},
                           {"Температура, °C", "40,0"},
                           {"Плотность кг/куб.м, ", kAny},
                           {"Теплоемкость, Дж/(кг*К)", kAny},
                           {"Дин. вязкость, сантипуаз", kAny},
                           {"Теплопроводность, Вт/(м*К)", kAny},
                           {"", ""},
                           {"СРЕДНИЕ СВОЙСТВА ВОЗДУХА", ""},
                           {"Температура, °C", "35,0"},
                           {"Давление, Па", kAny},
                           {"Плотность кг/куб.м, ", kAny},
                           {"Теплоемкость, Дж/(кг*К)", kAny},
                           {"Дин. вязкость, сантипуаз", kAny},
                           {"Теплопроводность, Вт/(м*К)", kAny},
                       });
}

// Water at 40 °C from /work/shared/data/liquids/water.json (CoolProp): 992.2164 kg/m³,
// 4179.415 J/(kg·K), 0.652729 cP, 0.628486 W/(m·K). Dry air at 35 °C and sea level: close to 101 325 Pa,
// about 1.15 kg/m³, 1007 J/(kg·K), 1.89e-5 Pa·s and 0.0271 W/(m·K) (handbook tables).
TEST(DrycoolerSheets, MeanPropertiesAreThoseOfWaterAndAirAtTheMeanTemperatures) {
  DCSheetData data = RatedFanDesign();
  data.Inputs.Humidity = 0;
  const DCSheet s = DCSheetContent(DCSheetKind::Customer, data);
  EXPECT_EQ(ValueOf(s, "Плотность кг/куб.м, ", 1), "992");
  EXPECT_EQ(ValueOf(s, "Теплоемкость, Дж/(кг*К)", 1), "4179");
  EXPECT_EQ(ValueOf(s, "Дин. вязкость, сантипуаз", 1), "0,653");
  EXPECT_EQ(ValueOf(s, "Теплопроводность, Вт/(м*К)", 1), "0,628");
  EXPECT_NEAR(Num(ValueOf(s, "Давление, Па")), 101325, 10);
  EXPECT_EQ(ValueOf(s, "Плотность кг/куб.м, ", 2), "1");  // F(5, 0) keeps no decimals
  EXPECT_NEAR(Num(ValueOf(s, "Теплоемкость, Дж/(кг*К)", 2)), 1007, 3);
  const std::string visc = ValueOf(s, "Дин. вязкость, сантипуаз", 2);
  EXPECT_EQ(visc.size(), 8u) << visc;  // 0,0xxxx0: four significant digits, six decimals
  EXPECT_NEAR(Num(visc), 0.0189, 0.0003);
  EXPECT_EQ(ValueOf(s, "Теплопроводность, Вт/(м*К)", 2), "0,027");
}

TEST(DrycoolerSheets, WorkingSheetAddsTheCoilBlockAndNamesTheDesign) {
  const DCSheet s = DCSheetContent(DCSheetKind::Working, RatedFanDesign());
  EXPECT_EQ(s.Title, "ДК-2В производственная распечатка");
  ASSERT_GE(s.Lines.size(), 3u);
  EXPECT_EQ(s.Lines[0], (TecharString{"Название", "ДК-2В"}));
  EXPECT_EQ(s.Lines[1], (TecharString{"ИСХОДНЫЕ ДАННЫЕ", ""}));
  EXPECT_EQ(s.Lines[2], (TecharString{"По воздуху:", ""}));
  // The coil block sits between the results and the fans, with its empty line.
  std::size_t at = 0;
  while (at < s.Lines.size() && s.Lines[at].parameter != "ТЕПЛООБМЕННАЯ РЕШЁТКА") ++at;
  ASSERT_LT(at, s.Lines.size());
  EXPECT_EQ(s.Lines[at - 1].parameter, "");
  const std::vector<TecharString> block(s.Lines.begin() + long(at), s.Lines.begin() + long(at) + 19);
  ExpectLines(block, {
                         {"ТЕПЛООБМЕННАЯ РЕШЁТКА", ""},
                         {"Количество койлов, шт", "2"},
                         {"Наружный диаметр трубок, мм", "9,525"},
                         {"Толщина стенки трубки, мм", "0,280"},
                         {"Количество трубок в ряду, шт", "44"},
                         {"Количество заходов, шт", "44"},
                         {"Количество рядов, шт", "4"},
                         {"Длина оребренной части, мм", "2500"},
                         {"Шаг по глубине Х шаг по фронту,мм", "19,0X25,0"},
                         {"Взаимное расположение пучков", "коридорное"},
                         {"Материал труб", "медь"},
                         {"Материал ламелей", "алюминий"},
                         {"Шаг ламели, мм", "2,120"},
                         {"Толщина ламели, мм", "0,100"},
                         {"Тип ламелей", "плоская"},
                         {"Dу коллекторов,мм", "80,0"},
                         {"Dу входа и выхода ,мм", "65,0"},
                         {"Количество патрубков входа, шт", "2"},
                         {"", ""},
                     });
  EXPECT_EQ(s.Lines[at + 19].parameter, "ВЕНТИЛЯТОРЫ");
  // The customer sheet is the working sheet with its three differences.
  const DCSheet c = DCSheetContent(DCSheetKind::Customer, RatedFanDesign());
  EXPECT_EQ(c.Lines.size(), s.Lines.size() + 2 - 19);
}

TEST(DrycoolerSheets, LinesComeAndGoWithTheDesignAndTheFields) {
  struct Case {
    const char* what;
    void (*change)(DCSheetData&);
    const char* gone;     // a label that must be missing
    const char* present;  // a label that must be there ("" for none)
  };
  const Case cases[] = {
      {"copper-nickel tubes", [](DCSheetData& d) { d.Design.Geom.ThermocondTr = 50; }, "Материал труб", "Материал ламелей"},
      {"steel fins", [](DCSheetData& d) { d.Design.Geom.ThermocondLam = 16; }, "", "Материал ламелей"},
      {"unknown arrangement", [](DCSheetData& d) { d.Design.Geom.Configurationx = 2; }, "Взаимное расположение пучков", ""},
      {"unknown fin type", [](DCSheetData& d) { d.Design.Geom.LamelTypex = 3; }, "Тип ламелей", ""},
      {"air flow given", [](DCSheetData& d) { d.Design.AirMethod = kAirFlowGiven; }, "ВЕНТИЛЯТОРЫ", "Количество вентиляторов"},
      {"no fans, no price", [](DCSheetData& d) { d.Design.FanNumber = 0; d.Design.Price = 0; }, "Розничная цена, евро", ""},
      {"empty noise field", [](DCSheetData& d) { d.NoiseText.clear(); }, "Уровень шума, дБа", ""},
      {"empty dimensions", [](DCSheetData& d) { d.DimensionsText.clear(); }, "Габаритные размеры, мм", ""},
      {"empty mass", [](DCSheetData& d) { d.TotalMassText.clear(); }, "Масса, кг", "Присоединения"},
      {"a solution", [](DCSheetData& d) { d.Solution = true; d.Inputs.Concentration = 30; }, "", "Массовое содержание в растворе,%"},
  };
  for (const Case& c : cases) {
    DCSheetData data = RatedFanDesign();
    c.change(data);
    const DCSheet s = DCSheetContent(DCSheetKind::Working, data);
    if (*c.gone) {
      EXPECT_FALSE(HasLabel(s, c.gone)) << c.what;
    }
    if (*c.present) {
      EXPECT_TRUE(HasLabel(s, c.present)) << c.what;
    }
  }
  DCSheetData data = RatedFanDesign();
  data.Design.FanNumber = 0;
  EXPECT_FALSE(HasLabel(DCSheetContent(DCSheetKind::Working, data), "Количество вентиляторов"));
  data.Design.Geom.ThermocondLam = 16;
  data.Design.CoilNumber = 1;
  data.ConnectionsText.clear();  // always printed: a label alone
  const DCSheet s = DCSheetContent(DCSheetKind::Working, data);
  EXPECT_EQ(ValueOf(s, "Материал ламелей"), "нержавеющая сталь");
  EXPECT_EQ(ValueOf(s, "Тип охладителя"), "плоский");
  EXPECT_EQ(ValueOf(s, "Присоединения"), "");
  // A configured design carries no catalogue area or volume: its own figures, not 0.
  data.Design.AREA = 0;
  data.Design.IV = 0;
  const DCSheet own = DCSheetContent(DCSheetKind::Customer, data);
  EXPECT_GT(Num(ValueOf(own, "Площадь теплообменной поверхности кв.м")), 100);
  EXPECT_GT(Num(ValueOf(own, "Внутренний объем,л")), 10);
}

TEST(DrycoolerSheets, LiquidInputsAreTheThreeKnownQuantities) {
  struct Case {
    DCDerived derived;
    std::vector<TecharString> lines;  // between "Название жидкости" and the empty line
  };
  const Case cases[] = {
      {DCDerived::TLiqIn, {{"Температура жидкости на выходе,°C", "35"}, {"Расход жидкости, куб.м/ч", "20"}}},
      {DCDerived::TLiqOut, {{"Температура жидкости на входе,°C", "45"}, {"Расход жидкости, куб.м/ч", "20"}}},
      {DCDerived::Flow, {{"Температура жидкости на входе,°C", "45"}, {"Температура жидкости на выходе,°C", "35"}}},
      {DCDerived::Duty, {}},
  };
  for (const Case& c : cases) {
    DCSheetData data = RatedFanDesign();
    data.Derived = c.derived;
    const DCSheet s = DCSheetContent(DCSheetKind::Customer, data);
    std::size_t i = 0;
    while (s.Lines[i].parameter != "Название жидкости") ++i;
    std::vector<TecharString> got;
    for (++i; !s.Lines[i].parameter.empty(); ++i) got.push_back(s.Lines[i]);
    EXPECT_EQ(got, c.lines) << int(c.derived);
  }
}

TEST(DrycoolerSheets, TechnicalTablePrintsTheHeadingRowAndEveryGridRow) {
  DCSheetData data;
  data.TechTable.list.resize(48);
  data.TechTable.list[0] = {"ИСХОДНЫЕ ДАННЫЕ", ""};
  data.TechTable.list[14] = {"Название сухого охладителя", "ДК-1"};
  data.TechTable.list[47] = {"Теплопроводность, Вт/(м*К)", "0,6285"};
  data.DateTime = "13.12.2026 01:40";
  const DCSheet s = DCSheetContent(DCSheetKind::Table, data);
  // The fourth letter of the title's word is a Latin c.
  EXPECT_EQ(s.Title, "ДК-1 рас\x63\xD1\x87итано 13.12.2026 01:40");
  EXPECT_EQ(s.BreakMargin, 40);
  EXPECT_EQ(s.BreakHalves, 2);
  ASSERT_EQ(s.Lines.size(), 49u);
  EXPECT_EQ(s.Lines[0], (TecharString{"Параметр", "Значение"}));
  EXPECT_EQ(s.Lines[1], data.TechTable.list[0]);
  EXPECT_EQ(s.Lines[2], TecharString{});
  EXPECT_EQ(s.Lines[48], data.TechTable.list[47]);
}

// --- Layout ---

namespace {

// Every character as wide as "A"; h = 30, so half = 15, u = 9.
SheetMeasures Measures(int P) { return SheetMeasures{30, 10, 20, 25, 2400, P}; }
int Width(const std::string& s, int) { return 10 * Utf8Length(s); }

std::vector<const SheetText*> At(const SheetPage& page, int y) {
  std::vector<const SheetText*> r;
  for (const SheetText& t : page.texts)
    if (t.y == y && t.rgb == kSheetBlack) r.push_back(&t);
  return r;
}

}  // namespace

TEST(DrycoolerSheetLayout, LabelDotsAndValueStandInTheirColumns) {
  const std::string label40(40, 'x'), label69(69, 'y'), cyr40 = [] {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "ж";
    return s;
  }();
  DCSheet sheet;
  sheet.Lines = {{label40, "1"}, {label69, "2"}, {cyr40, "3"}, {"Заголовок", ""}, {"", ""}};
  const SheetMeasures m = Measures(100000);
  const SheetLayout l = LayoutSheet(sheet, m, RussianLetterhead(), "13.12.2026", Width);
  ASSERT_EQ(l.pages.size(), 1u);
  const SheetPage& p = l.pages[0];

  // Date line at offY + 9h, the label centred on W/3; the title one line lower, centred on W/2.
  const int y0 = 25 + 9 * 30;
  auto date = At(p, y0);
  ASSERT_EQ(date.size(), 2u);
  EXPECT_EQ(date[0]->text, kSheetDateLabel);
  EXPECT_EQ(date[0]->x, 800 - 210 / 2);
  EXPECT_EQ(date[1]->x, 800 + 210 / 2);
  EXPECT_EQ(date[0]->fontHeight, 36);
  auto title = At(p, y0 + 45);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0]->x, 1200 - 170 / 2);

  for (int line = 0; line < 3; ++line) {
    auto texts = At(p, y0 + 45 * (line + 2));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front()->x, 20 + 5 * 10);
    EXPECT_EQ(texts.back()->x, 20 + 80 * 10);
    std::vector<int> dots;
    for (const SheetText* t : texts)
      if (t->text == ".") dots.push_back(t->x);
    if (line == 1) {
      EXPECT_TRUE(dots.empty());  // 69 characters leave no room for dots
    } else {
      ASSERT_EQ(dots.size(), 29u) << line;  // a Cyrillic label counts characters, not bytes
      EXPECT_EQ(dots.front(), 20 + 50 * 10);
      EXPECT_EQ(dots.back(), 20 + 78 * 10);
    }
  }
  // A heading has its label alone; an empty line writes nothing.
  auto heading = At(p, y0 + 45 * 5);
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[0]->text, "Заголовок");
  EXPECT_TRUE(At(p, y0 + 45 * 6).empty());
}

TEST(DrycoolerSheetLayout, FullPagesContinueBelowANewLetterhead) {
  DCSheet sheet;
  for (int i = 0; i < 30; ++i) sheet.Lines.push_back({"Строка " + std::to_string(i), "1"});
  // y of the title is 340; lines step by 45. With P = 1000 the sheet (margin 100, 5 halves)
  // breaks when the last y + 75 > 900: lines at 385 … 835 (11 lines), then from 295 on.
  const SheetLayout l = LayoutSheet(sheet, Measures(1000), RussianLetterhead(), "d", Width);
  ASSERT_EQ(l.pages.size(), 3u);
  EXPECT_EQ(At(l.pages[0], 835).front()->text, "Строка 10");
  EXPECT_EQ(At(l.pages[1], 295).front()->text, "Строка 11");
  for (const SheetPage& p : l.pages) {
    EXPECT_FALSE(p.segments.empty());
    int words = 0;
    for (const SheetText& t : p.texts) words += t.rgb == kSheetBlue;
    EXPECT_EQ(words, 8);  // three words of the name and five contact lines on every page
  }
  // The table breaks later: at P − 40 with two halves.
  sheet.BreakMargin = 40;
  sheet.BreakHalves = 2;
  const SheetLayout t = LayoutSheet(sheet, Measures(1000), RussianLetterhead(), "d", Width);
  EXPECT_EQ(At(t.pages[0], 970).front()->text, "Строка 13");
  EXPECT_EQ(At(t.pages[1], 295).front()->text, "Строка 14");
  // A page too short for any line still prints one line a page and ends.
  const SheetLayout tiny = LayoutSheet(sheet, Measures(10), RussianLetterhead(), "d", Width);
  EXPECT_EQ(tiny.pages.size(), 31u);
}

TEST(DrycoolerSheetLayout, LetterheadFollowsTheUnitOfTheFont) {
  // u = h / 3.2 rounded, halves to even: 8 → 2.5 → 2, 24 → 7.5 → 8.
  EXPECT_EQ((SheetMeasures{8, 1, 0, 0, 100, 100}.u()), 2);
  EXPECT_EQ((SheetMeasures{24, 1, 0, 0, 100, 100}.u()), 8);
  SheetPage page;
  const SheetMeasures m = Measures(1000);  // u = 9
  const SheetLetterhead head = RussianLetterhead();
  EXPECT_EQ(head.words[1], "Кельвора");
  DrawSheetHeader(page, m, head, Width);
  // Triangle first, with pens of h / 4.
  EXPECT_EQ(page.segments[0].x1, 45);
  EXPECT_EQ(page.segments[0].y2, 225);
  EXPECT_EQ(page.segments[0].pen, 7);
  EXPECT_EQ(page.segments[0].rgb, kSheetBlue);
  // The separator runs to W − 15u; the contact lines end there.
  bool separator = false;
  for (const SheetSegment& s : page.segments) separator |= s.y1 == 234 && s.x2 == 2400 - 135;
  EXPECT_TRUE(separator);
  const SheetText& contact = page.texts[3];
  EXPECT_EQ(contact.y, 45);
  EXPECT_EQ(contact.x + Width(contact.text, 0), 2400 - 135);
  EXPECT_EQ(page.texts[0].y, 108 - 45);  // the first word sits on its line at 12u
  // Fonts below 4 pixels would stall the hatching on a step of 0: it still ends.
  for (int h = 1; h < 4; ++h) {
    SheetPage small;
    DrawSheetHeader(small, SheetMeasures{h, 1, 0, 0, 100, 100}, head, Width);
    EXPECT_LT(small.segments.size(), 100u) << h;
  }
}
