#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "numerics/Lang.h"

using namespace coolsel;

namespace {

std::vector<std::string> Snapshot(const TLanguageTable& t) {
  std::vector<std::string> out;
  for (const auto& e : TLanguageTable::Entries()) out.push_back(t.*e.member);
  return out;
}

}  // namespace

TEST(LanguageTable, EveryEntryHasItsOwnMemberAndTwoTexts) {
  const auto entries = TLanguageTable::Entries();
  ASSERT_EQ(entries.size(), 194u);
  TLanguageTable t;
  std::set<const std::string*> members;
  std::set<std::string> english;
  for (const auto& e : entries) {
    members.insert(&(t.*e.member));
    english.insert(e.english);
    // The letterhead's third step is left blank: the maker's name fills two.
    if (e.member == &TLanguageTable::MakerWord3) continue;
    EXPECT_NE(std::string(e.russian), "") << e.english;
    EXPECT_NE(std::string(e.english), "") << e.russian;
  }
  EXPECT_EQ(members.size(), 194u);
  // Only the two refrigerant-side entries share a text.
  EXPECT_EQ(english.size(), 193u);
  EXPECT_EQ(t.FromRefrigerantSide2, t.FromRefrigerantSide);
}

TEST(LanguageTable, StartsEmptyAndFollowsTheSelectedLanguage) {
  TLanguageTable t;
  for (const auto& s : Snapshot(t)) EXPECT_EQ(s, "");

  t.SetLanguage(0);
  for (const auto& e : TLanguageTable::Entries()) EXPECT_EQ(t.*e.member, e.russian);
  const auto russian = Snapshot(t);

  t.SetLanguage(1);
  for (const auto& e : TLanguageTable::Entries()) EXPECT_EQ(t.*e.member, e.english);
  const auto english = Snapshot(t);

  // Any other value leaves the table as it is.
  for (int lang : {2, -1, 100}) {
    t.SetLanguage(lang);
    EXPECT_EQ(Snapshot(t), english) << lang;
  }
  TLanguageTable empty;
  empty.SetLanguage(2);
  for (const auto& s : Snapshot(empty)) EXPECT_EQ(s, "");

  t.SetLanguage(0);
  EXPECT_EQ(Snapshot(t), russian);
}

TEST(LanguageTable, PublishedPairs) {
  struct Pair {
    std::string TLanguageTable::*member;
    const char* english;
    const char* russian;
  };
  const Pair pairs[] = {
      {&TLanguageTable::DutyMustBePositive, "Duty must be more than zero!",
       "Требуемая производительность должна быть больше 0!"},
      {&TLanguageTable::CalculationIsGoing, "Calculation is going...", "Идет расчет..."},
      {&TLanguageTable::CalculationIsCompleted, "Calculation is completed!", "расчет выполнен!"},
      {&TLanguageTable::AverageLiquidPropertiesTitle, "AVERAGE LIQUID PROPERTIES",
       "СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ"},
      {&TLanguageTable::HeatExchangerCoilDataTitle, "HEAT EXCHANGER COIL DATA",
       "ДАННЫЕ ПО ТЕПЛООБМЕННОЙ РЕШЕТКЕ"},
      {&TLanguageTable::StepIntoTheDeep_mm, "Step into the deep, mm", "Шаг в глубину, мм"},
      {&TLanguageTable::StepAlongTheFront_mm, "Step along the front, mm", "Шаг по фронту, мм"},
      {&TLanguageTable::Staggered, "Staggered", "Шахматное"},
      {&TLanguageTable::Corridor, "Corridor", "Коридорное"},
      {&TLanguageTable::CuNickel10, "Cu/Nickel 10%", "Медь/никель 10%"},
      {&TLanguageTable::OilFilm, "(oil film)", "(масляная пленка)"},
      {&TLanguageTable::FromRefrigerantSide, "from refrigerant side", "со стороны хладагента"},
      {&TLanguageTable::FromRefrigerantSide2, "from refrigerant side", "со стороны хладагента"},
      {&TLanguageTable::Fans, "Fans", "Вентиляторы"},
      {&TLanguageTable::FansTitle, "FANS", "ВЕНТИЛЯТОРЫ"},
      {&TLanguageTable::Select, "Select", "Подбор"},
  };
  TLanguageTable ru, en;
  ru.SetLanguage(0);
  en.SetLanguage(1);
  for (const auto& p : pairs) {
    EXPECT_EQ(ru.*p.member, p.russian) << p.english;
    EXPECT_EQ(en.*p.member, p.english) << p.english;
  }
}

TEST(LanguageTable, EnglishOddities) {
  TLanguageTable t;
  t.SetLanguage(1);
  EXPECT_EQ(t.CondensationAboveCritical,
            "SCondensation temperature higer than the critical point temperature");
  EXPECT_EQ(t.LiquidFlowMustBePositive, "SFlow rate of liquid must be more than zero!");
  EXPECT_EQ(t.LengthOfOnePassTube, "SLength of one pass tube");
  EXPECT_EQ(t.HeatConductivity_WmK, "Heat_conductivity, W/(m*K)");
  EXPECT_EQ(t.OutletVaporTemperature, "Outlet_vapor_temperature = ");
  EXPECT_EQ(t.CalculationDateTimeTitle, "CALCULATION DATE & TIME: ");
  EXPECT_EQ(t.FoulingUnit, ", sq.m/(W*K)");
  EXPECT_EQ(t.DPLiquid_kPa, "DP liqid, kPa");
  // The "с" of "exсhange" is Cyrillic (U+0441).
  EXPECT_EQ(t.HeatExchangeSurface_m2, "Heat ex\xD1\x81hange surface, m^2");
  // "Масс расх, кг/c" ends in a Latin c.
  t.SetLanguage(0);
  EXPECT_EQ(t.MassFlow_kgs,
            "Масс расх, кг/"
            "c");
  EXPECT_EQ(t.MassFlow_kgs.back(), 'c');
  EXPECT_EQ(t.HeatCapacity_JkgK, "Теплоемкость, Дж/(кг*К");
}
