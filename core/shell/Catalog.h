// The language of the program's own texts, and the catalogue that turns its Russian texts into
// another language.
//
//   Catalog tr;                                   // Russian: every text as the program writes it
//   std::string error;
//   auto en = Catalog::Load(Language::English, CatalogFile(Language::English), error);
//   en->Text("Расход, м3/ч");                     // "Airflow, m3/h"
//   en->Format("Файл {1} не найден", path);       // the pattern translated, then {1} replaced
//   en->Translate("Высота над уровнем моря превышает допустимых 4 км; ...")  // a composed text
//
// Contract:
// - The catalogues are gettext .po files (po/<lang>.po in the sources, <data>/locale/<lang>.po
//   beside the programs): msgid is the program's Russian text exactly, msgstr the translation; a
//   translator edits them with any .po editor. They are read by libgettextpo in the module
//   "coolsel-po", loaded only when a language other than Russian is chosen, so Russian pays no
//   start-up for it.
// - A Catalog is immutable once made and holds no state outside itself: hand it (or a pointer to
//   it) to whatever produces text. A default Catalog is Russian and returns every text unchanged,
//   byte for byte.
// - A text the catalogue lacks comes back as it is (Russian), never empty.
// - Translate handles texts composed from several catalogued pieces and data (numbers, names): each
//   catalogued piece found in the text is replaced, the longest first, only where it stands as
//   whole words, so a model name or a number in between is left as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace coolsel {

enum class Language { Russian,
                      English };

// "ru" / "en" (and the language table's 0 / 1).
std::string_view LanguageCode(Language language);
std::optional<Language> LanguageFromCode(std::string_view code);

// The language that the locale variables name: the first of LC_ALL, LC_MESSAGES, LANG that is set
// and non-empty decides; English when it names an English locale ("en", "en_US.UTF-8", "en_GB"),
// else Russian. Pass the variables' values (nullptr when unset).
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The catalogue file of `language` beside the running program (<data>/locale/<code>.po of a build,
// or of the installed shared root); empty when there is none.
std::string CatalogFile(Language language);

class Catalog {
 public:
  Catalog() = default;

  // Reads a .po catalogue. nullopt with one line in `error` when the file cannot be read or parsed.
  static std::optional<Catalog> Load(Language language, const std::string& poFile, std::string& error);
  // From entries in memory (msgid, msgstr); empty msgstr entries are skipped.
  static Catalog FromEntries(Language language, const std::vector<std::pair<std::string, std::string>>& entries);

  Language language() const { return language_; }
  bool russian() const { return language_ == Language::Russian; }
  // The decimal separator of numbers in this language: a comma in Russian, a point otherwise.
  char decimalSeparator() const { return russian() ? ',' : '.'; }

  // The translation of one whole text, or the text itself.
  std::string Text(std::string_view russian) const;
  // Text(pattern) with {1}, {2}, ... replaced by the arguments in order.
  std::string Format(std::string_view pattern, const std::vector<std::string>& args) const;
  template <class... A>
  std::string Format(std::string_view pattern, const A&... args) const {
    return Format(pattern, std::vector<std::string>{std::string(args)...});
  }
  // Every catalogued piece of a composed text translated (see the contract above).
  std::string Translate(std::string_view text) const;

  // Number of translated entries.
  size_t size() const { return english_.size(); }

 private:
  Language language_ = Language::Russian;
  std::unordered_map<std::string, std::string> english_;
  // The msgids, and their positions in it by first byte, longest first, for Translate.
  std::vector<std::string> keys_;
  std::vector<std::vector<unsigned>> byFirstByte_;
  void Index();
};

// {1}, {2}, ... of `pattern` replaced by args (a placeholder without an argument stays as it is).
std::string Substitute(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace coolsel
