// The HTTP request of the currency rates (shell/Currency.h) lives in the module "coolsel-http"
// beside the program: libcurl loads TLS, name-resolution and compression libraries that no other
// command needs.
//
// Contract: the entry makes the one GET of `url` as FetchCurrencyRates describes (protocols,
// certificates, time-outs, size cap, cancel) and leaves the answer's bytes in `body`, or throws
// CurrencyError with the line a person can act on.
#pragma once

#include <string>

#include "shell/Currency.h"

namespace coolsel {

using CurrencyGet = void (*)(const CurrencyRequest& request, const std::string& url, std::string& body);
inline constexpr const char* kCurrencyGetSymbol = "coolsel_currency_get";

}  // namespace coolsel
