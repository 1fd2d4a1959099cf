// The daily-rates answer: encoding, lines, and the answers that must end in a message.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/Currency.h"

using namespace coolsel;

namespace {

std::string DailyAnswer() {
  std::ifstream in(COOLSEL_TEST_DATA "/currency/daily_cp1251.xml", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Currency, RequestAddressAndDate) {
  EXPECT_EQ(CurrencyDate(1, 2, 2026), "01.02.2026");
  EXPECT_EQ(CurrencyDate(31, 12, 1999), "31.12.1999");
  EXPECT_EQ(CurrencyUrl("https://www.cbr.ru/", "01.02.2026"),
            "https://www.cbr.ru/scripts/XML_daily.asp?date_req=01.02.2026");
  EXPECT_EQ(CurrencyEndpoint(nullptr), kCurrencyDefaultEndpoint);
  EXPECT_EQ(CurrencyEndpoint(""), kCurrencyDefaultEndpoint);
  EXPECT_EQ(CurrencyEndpoint("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
}

// The answer is Windows-1251 as the service sends it; names come out in UTF-8, values untouched.
TEST(Currency, DailyAnswerGivesOneLinePerCurrency) {
  const std::vector<std::string> lines = ParseCurrencyRates(DailyAnswer());
  ASSERT_EQ(lines.size(), 34u);
  EXPECT_EQ(lines.front(), "Австралийский доллар = 39,1980");
  EXPECT_EQ(lines[21].rfind("СДР (специальные права заимствования) = ", 0), 0u) << lines[21];
  EXPECT_EQ(lines.back().rfind("Японских иен = ", 0), 0u) << lines.back();
}

TEST(Currency, BadAnswersEndInAMessage) {
  const struct {
    const char* name;
    std::string body;
    const char* message;
  } cases[] = {
      {"html", "<!DOCTYPE html><html><body><p>Service unavailable<br></body></html>", "не является XML"},
      {"broken", "<ValCurs><Valute></ValCurs>", "не является XML"},
      {"text", "Service temporarily unavailable", "не является XML"},
      {"other root", "<?xml version=\"1.0\"?><Rates><Valute/></Rates>", "ValCurs"},
      {"nested ValCurs", "<Root><ValCurs/></Root>", "ValCurs"},
      {"entity bomb",
       "<?xml version=\"1.0\"?><!DOCTYPE ValCurs [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
       "<ValCurs><Valute><Name>&b;</Name><Value>1</Value></Valute></ValCurs>",
       "DTD"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><ValCurs/>", "кодировке"},
      {"binary", std::string("\x00\xff\x13<\x89PNG\r\n\x1a\n", 12), ""},
  };
  for (const auto& c : cases) {
    try {
      ParseCurrencyRates(c.body);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const CurrencyError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(Currency, UnrelatedElementsAndUtf8AnswersAreRead) {
  EXPECT_EQ(ParseCurrencyRates("\xEF\xBB\xBF<ValCurs><Valute><Value>2,5</Value><Name>Евро</Name></Valute>"
                               "<!-- note --><Valute/></ValCurs>"),
            (std::vector<std::string>{"Евро = 2,5", " = "}));
  EXPECT_TRUE(ParseCurrencyRates("<ValCurs Date=\"01.01.2027\"/>").empty());
}
