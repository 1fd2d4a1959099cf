// The translation catalogue: the .po reading, the look-ups, composed texts, and its agreement with
// the language table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "modules/SheetLanguage.h"
#include "numerics/Lang.h"
#include "shell/Catalog.h"

using namespace coolsel;

namespace {

const std::string kEnglishPo = std::string(COOLSEL_TEST_DATA) + "/../../po/en.po";

Catalog English() {
  std::string error;
  std::optional<Catalog> c = Catalog::Load(Language::English, kEnglishPo, error);
  EXPECT_TRUE(c) << error;
  return c ? *c : Catalog();
}

}  // namespace

TEST(Catalog, LocaleVariablesChooseTheLanguageFirstSetFirst) {
  struct Case {
    const char *all, *messages, *lang;
    Language want;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::Russian},
      {nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, "en", Language::English},
      {nullptr, "en_GB", "ru_RU.UTF-8", Language::English},
      {"ru_RU.UTF-8", "en_GB", "en_US.UTF-8", Language::Russian},  // LC_ALL first
      {"", "", "en_US.UTF-8", Language::English},                  // empty counts as unset
      {nullptr, nullptr, "C.UTF-8", Language::Russian},
      {nullptr, nullptr, "eng", Language::Russian},  // not an English locale name
      {nullptr, nullptr, "en@quot", Language::English},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageFromLocale(c.all, c.messages, c.lang), c.want)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(Catalog, RussianIsTheTextItselfAndPlaceholdersAreFilledInOrder) {
  const Catalog ru;
  EXPECT_EQ(ru.Text("Расход, м3/ч"), "Расход, м3/ч");
  EXPECT_EQ(ru.Translate("Высота над уровнем моря превышает допустимых 4 км"),
            "Высота над уровнем моря превышает допустимых 4 км");
  EXPECT_EQ(ru.decimalSeparator(), ',');
  EXPECT_EQ(Substitute("{2} из {1}, {3} и {x}", {"а", "б"}), "б из а, {3} и {x}");

  const Catalog en = Catalog::FromEntries(Language::English, {{"Файл {1} не найден", "File {1} not found"}});
  EXPECT_EQ(en.Format("Файл {1} не найден", std::string("a.dat")), "File a.dat not found");
  EXPECT_EQ(en.Format("Нет такого {1}", std::string("x")), "Нет такого x");  // unknown: Russian kept
  EXPECT_EQ(en.decimalSeparator(), '.');
}

TEST(Catalog, ComposedTextsTranslatePiecesOnlyAsWholeWords) {
  const Catalog en = Catalog::FromEntries(Language::English, {{"Все", "All"},
                                                              {"Температура на входе выше точки кипения жидкости =",
                                                               "The inlet temperature is above the liquid's boiling point ="},
                                                              {"Температура", "Temperature"},
                                                              {" кВт", " kW"},
                                                              {"пусто", ""}});
  // The longest piece wins; the number between the pieces stays.
  EXPECT_EQ(en.Translate("Температура на входе выше точки кипения жидкости =99,5; 12 кВт"),
            "The inlet temperature is above the liquid's boiling point =99,5; 12 kW");
  // "Все" inside "Всего" is part of another word; a model name keeps its letters.
  EXPECT_EQ(en.Translate("Всего: Все"), "Всего: All");
  EXPECT_EQ(en.Translate("ТемператураX"), "ТемператураX");
  // An entry without English is no entry.
  EXPECT_EQ(en.Text("пусто"), "пусто");
}

TEST(Catalog, EnglishPoAgreesWithTheLanguageTable) {
  const Catalog en = English();
  ASSERT_GT(en.size(), 0u);
  TLanguageTable ru, eng;
  ru.SetLanguage(0);
  eng.SetLanguage(1);
  for (const TLanguageTable::Entry& e : TLanguageTable::Entries()) {
    if (std::string(e.russian).empty()) continue;
    EXPECT_EQ(en.Text(ru.*e.member), eng.*e.member) << e.russian;
  }
}

TEST(Catalog, UnreadableCataloguesAreRefusedWithTheirName) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "coolsel-catalog-test";
  std::filesystem::create_directories(dir);
  const std::string bad = (dir / "bad.po").string();
  std::ofstream(bad) << "msgid \"Файл\"\nmsgstr \"File\" garbage\nmsgid\n";
  for (const std::string& path : {bad, (dir / "missing.po").string()}) {
    std::string error;
    EXPECT_FALSE(Catalog::Load(Language::English, path, error)) << path;
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Catalog::Load(Language::English, "", error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

TEST(Catalog, SheetsChangeOnlyInAnotherLanguage) {
  Sheet s;
  s.Title = "Выбранный сухой охладитель";
  s.Add("ПО ВОЗДУХУ");
  s.Add("Расход воздуха, куб.м/ч", "18211");
  s.Add("Название", "ДК-Особый 1");  // a model name from the data stays
  const Sheet same = SheetInLanguage(s, Catalog());
  EXPECT_EQ(same.Lines, s.Lines);
  EXPECT_EQ(same.Title, s.Title);
  EXPECT_FALSE(same.Head);

  const Sheet en = SheetInLanguage(s, English());
  EXPECT_EQ(en.Title, "Selected drycooler");
  EXPECT_EQ(en.DateLabel, "CALCULATION DATE & TIME:");
  EXPECT_EQ(en.Heading, "CALCULATION RESULT");
  EXPECT_EQ(en.Lines[0].parameter, "ON THE AIR SIDE");
  EXPECT_EQ(en.Lines[1].parameter, "Air flow, m3/h");
  EXPECT_EQ(en.Lines[2].value, "ДК-Особый 1");
  ASSERT_TRUE(en.Head);
  EXPECT_EQ(en.Head->words[0], "Kelvora");
}
