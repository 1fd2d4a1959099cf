// The program's language on the command line: --lang before the command, the locale variables,
// English messages, tables and sheets, and Russian untouched without them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

// Cyrillic letters (two-byte UTF-8 starting 0xD0 or 0xD1) left in `text`.
std::string CyrillicIn(const std::string& text) {
  std::string found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const unsigned char c = text[i];
    if (c == 0xD0 || c == 0xD1) {
      const std::size_t from = text.rfind('\n', i) == std::string::npos ? 0 : text.rfind('\n', i) + 1;
      const std::size_t to = text.find('\n', i);
      return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    }
  }
  return found;
}

// The names the catalogue files hold (a model's or a unit's "Name"), which stay as the files
// spell them in every language.
void CollectNames(const nlohmann::json& j, std::vector<std::string>& names) {
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if (v.is_string() && (k == "Name" || k == "Model")) names.push_back(v.get<std::string>());
      CollectNames(v, names);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectNames(v, names);
  }
}

std::string WithoutNames(std::string text, const std::string& json) {
  std::vector<std::string> names;
  CollectNames(nlohmann::json::parse(json, nullptr, false), names);
  for (const std::string& n : names)
    for (std::size_t at; !n.empty() && (at = text.find(n)) != std::string::npos;) text.erase(at, n.size());
  return text;
}

}  // namespace

TEST(CliLang, ErrorsAndChecksInEnglishWithTheSameExitCodes) {
  struct Case {
    std::string args;
    int code;
    std::string english;  // a piece the English message holds
  };
  const Case cases[] = {
      {"drycooler select --tair 60", 2, "The air temperature must be lower than the liquid inlet temperature"},
      {"drycooler select --list /nonexistent.DCList", 3, "not found"},
      {"liqcooler select --tliq-in 5 --tliq-out 10", 2, "this quantity is calculated"},
      {"condenser select --tair 50 --tcond 40", 2, "emperature"},
      {"evaporator select --ref R134a --liquid Water --duty 0 --flow 20 --derive tout", 2, "Duty must be more than zero!"},
  };
  for (const Case& c : cases) {
    const CliRun ru = Cli(c.args);
    const CliRun en = Cli("--lang en " + c.args);
    EXPECT_EQ(en.code, c.code) << c.args << "\n"
                               << en.err;
    EXPECT_EQ(ru.code, en.code) << c.args;
    EXPECT_FALSE(CyrillicIn(ru.err).empty()) << c.args << ": the Russian message\n"
                                             << ru.err;
    EXPECT_EQ(CyrillicIn(en.err), "") << c.args;
    EXPECT_NE(en.err.find(c.english), std::string::npos) << c.args << "\n"
                                                         << en.err;
  }
  // A language the program does not have is bad input.
  EXPECT_EQ(Cli("--lang de drycooler select").code, 2);
}

TEST(CliLang, OneSelectionPerFamilyHasNoRussianWord) {
  const std::string families[] = {
      "drycooler select",
      "liqcooler select",
      "condenser select",
      "evaporator select --ref R134a --liquid Water --duty 300",
      "catcondenser select",
      "aircooler select",
      "unit select",
  };
  for (const std::string& f : families) {
    const CliRun en = Cli("--lang en " + f);
    EXPECT_EQ(en.code, 0) << f << "\n"
                          << en.err;
    EXPECT_FALSE(en.out.empty()) << f;
    const std::string json = Cli("--format json " + f).out;
    EXPECT_EQ(CyrillicIn(WithoutNames(en.out, json)), "") << f;
    EXPECT_EQ(CyrillicIn(en.err), "") << f;
  }
}

// Whether `s` holds a number written with `sep` before its fraction digits (one that starts after a
// space when `afterSpace`).
bool HasNumberWith(const std::string& s, char sep, bool afterSpace) {
  const auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!digit(i) || (i > 0 && digit(i - 1))) continue;
    if (afterSpace && (i == 0 || s[i - 1] != ' ')) continue;
    std::size_t end = i;
    while (digit(end)) ++end;
    if (end < s.size() && s[end] == sep && digit(end + 1)) return true;
  }
  return false;
}

TEST(CliLang, NumbersTakeTheLanguagesDecimalSeparator) {
  const CliRun ru = Cli("drycooler select");
  const CliRun en = Cli("--lang en drycooler select");
  ASSERT_EQ(en.code, 0) << en.err;
  EXPECT_TRUE(HasNumberWith(ru.out, ',', false));
  EXPECT_FALSE(HasNumberWith(en.out, ',', true));
  EXPECT_TRUE(HasNumberWith(en.out, '.', true));
  EXPECT_NE(en.out.find("Air flow, m3/h"), std::string::npos) << en.out;
  // JSON is the same in both languages.
  EXPECT_EQ(Cli("--format json drycooler select").out, Cli("--lang en --format json drycooler select").out);
}

TEST(CliLang, LocaleVariablesChooseEnglishAndLoseToTheOption) {
  const std::string args = "drycooler select --tair 60";
  const CliRun byLang = CliEnv("LANG=en_US.UTF-8", args);
  EXPECT_EQ(CyrillicIn(byLang.err), "") << byLang.err;
  EXPECT_NE(byLang.err.find("The air temperature"), std::string::npos) << byLang.err;
  // LC_ALL is read first; --lang ru wins over every variable.
  EXPECT_NE(CyrillicIn(CliEnv("LC_ALL=ru_RU.UTF-8 LANG=en_US.UTF-8", args).err), "");
  EXPECT_EQ(CliEnv("LC_MESSAGES=en_GB", args).err, byLang.err);
  const CliRun forced = CliEnv("LANG=en_US.UTF-8", "--lang ru " + args);
  EXPECT_EQ(forced.err, Cli(args).err);
  EXPECT_EQ(CliEnv("LANG=C.UTF-8", args).err, Cli(args).err);
}
