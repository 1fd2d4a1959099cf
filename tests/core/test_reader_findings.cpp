// Inputs the fuzzers found against the readers added for the catalogues, the machine module and
// the exchange-rate answer, kept small and replayed: each must end in a one-line refusal.
#include <gtest/gtest.h>

#include <string>

#include "shell/Currency.h"

using namespace coolsel;

// An answer whose declaration names an "encoding" of markup and line feeds: the refusal must
// not repeat it (the message would run over many lines).
TEST(ReaderFindings, CurrencyUnknownEncodingOfManyLines) {
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"diwno100<0N\xDFumCode><Chut555e></Char100</N\xDFumCode>\n\n\n"
      "<CharCode></CharCs_1tnie_251\"g?><VdalCe";
  try {
    ParseCurrencyRates(body);
    FAIL() << "read";
  } catch (const CurrencyError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("неизвестной кодировке"), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
  // A plain unknown name is still named.
  try {
    ParseCurrencyRates("<?xml version=\"1.0\" encoding=\"x-no-such-1\"?><ValCurs/>");
    FAIL() << "read";
  } catch (const CurrencyError& e) {
    EXPECT_NE(std::string(e.what()).find("\"x-no-such-1\""), std::string::npos) << e.what();
  }
}
