#include "shell/Catalog.h"

#include <algorithm>
#include <cctype>

#include "numerics/LazyModule.h"
#include "shell/DataRoot.h"
#include "shell/PoReader.h"

namespace coolsel {

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "ru"; }

std::optional<Language> LanguageFromCode(std::string_view code) {
  if (code == "ru" || code == "0") return Language::Russian;
  if (code == "en" || code == "1") return Language::English;
  return std::nullopt;
}

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (!value || !*value) continue;
    const std::string_view v(value);
    // "en", "en_US.UTF-8", "en.UTF-8", "en@..." name English; "C", "ru_RU" and the rest do not.
    const bool english = v.starts_with("en") && (v.size() == 2 || v[2] == '_' || v[2] == '.' || v[2] == '@');
    return english ? Language::English : Language::Russian;
  }
  return Language::Russian;
}

std::string CatalogFile(Language language) {
  if (language == Language::Russian) return "";
  const std::string folder = DefaultDataRoot(ProgramFolder(), "locale");
  if (folder.empty()) return "";
  return folder + "/" + std::string(LanguageCode(language)) + ".po";
}

std::optional<Catalog> Catalog::Load(Language language, const std::string& poFile, std::string& error) {
  if (language == Language::Russian) return Catalog();
  if (poFile.empty()) {
    error = "no catalogue of the language \"" + std::string(LanguageCode(language)) + "\" beside the program";
    return std::nullopt;
  }
  auto read = reinterpret_cast<PoRead>(LazyModuleSymbol("coolsel-po", kPoReadSymbol, error));
  if (!read) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> entries;
  if (!read(poFile, entries, error)) return std::nullopt;
  return FromEntries(language, entries);
}

Catalog Catalog::FromEntries(Language language, const std::vector<std::pair<std::string, std::string>>& entries) {
  Catalog c;
  c.language_ = language;
  if (language == Language::Russian) return c;
  for (const auto& [id, str] : entries)
    if (!id.empty() && !str.empty()) c.english_.emplace(id, str);
  c.Index();
  return c;
}

void Catalog::Index() {
  keys_.clear();
  for (const auto& [id, str] : english_) keys_.push_back(id);
  std::sort(keys_.begin(), keys_.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  byFirstByte_.assign(256, {});
  for (unsigned i = 0; i < keys_.size(); ++i) byFirstByte_[static_cast<unsigned char>(keys_[i][0])].push_back(i);
}

std::string Catalog::Text(std::string_view russian) const {
  if (language_ == Language::Russian) return std::string(russian);
  auto it = english_.find(std::string(russian));
  return it == english_.end() ? std::string(russian) : it->second;
}

std::string Substitute(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t j = i + 1;
      size_t n = 0;
      while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) n = n * 10 + (pattern[j++] - '0');
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && n >= 1 && n <= args.size()) {
        out += args[n - 1];
        i = j;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string Catalog::Format(std::string_view pattern, const std::vector<std::string>& args) const {
  return Substitute(Text(pattern), args);
}

namespace {

// A letter of either alphabet (ASCII, or a two-byte UTF-8 Cyrillic letter) ends or starts a word.
bool LetterBefore(std::string_view s, size_t pos) {
  if (pos == 0) return false;
  const unsigned char c = s[pos - 1];
  if (std::isalpha(c)) return true;
  return pos >= 2 && c >= 0x80 && c <= 0xBF && (static_cast<unsigned char>(s[pos - 2]) == 0xD0 || static_cast<unsigned char>(s[pos - 2]) == 0xD1);
}
bool LetterAt(std::string_view s, size_t pos) {
  if (pos >= s.size()) return false;
  const unsigned char c = s[pos];
  return std::isalpha(c) || c == 0xD0 || c == 0xD1;
}

}  // namespace

std::string Catalog::Translate(std::string_view text) const {
  if (language_ == Language::Russian || english_.empty()) return std::string(text);
  if (auto it = english_.find(std::string(text)); it != english_.end()) return it->second;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const std::string* found = nullptr;
    for (unsigned k : byFirstByte_[static_cast<unsigned char>(text[i])]) {
      const std::string& key = keys_[k];
      if (text.compare(i, key.size(), key) != 0) continue;
      // Whole words only: a piece that starts or ends with a letter must not be cut from a word.
      if (LetterAt(key, 0) && LetterBefore(text, i)) continue;
      if (LetterBefore(key, key.size()) && LetterAt(text, i + key.size())) continue;
      found = &key;
      break;
    }
    if (found) {
      out += english_.at(*found);
      i += found->size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace coolsel
