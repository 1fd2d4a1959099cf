// The answer of the exchange-rate service, as bytes (no network): the encoding its declaration
// names converted to UTF-8, then the XML. Every failure is a CurrencyError of one line.
#include "FuzzCheck.h"
#include "shell/Currency.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    const std::vector<std::string> lines = ParseCurrencyRates(fuzz::Bytes(data, size));
    for (const std::string& l : lines) fuzz::Require(l.find(" = ") != std::string::npos, "a line without \" = \":", l);
  } catch (const CurrencyError& e) {
    const std::string what = e.what();
    fuzz::Require(!what.empty() && what.find('\n') == std::string::npos, "refused without a one-line message:", what);
  }
  return 0;
}
