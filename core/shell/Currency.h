// The day's official exchange rates from the central bank's daily-rates XML service: the only
// network access of the program, so everything here assumes a hostile or broken answer.
//
//   CurrencyRequest req;                       // endpoint: CurrencyEndpoint(getenv(...)) or --endpoint
//   req.date = CurrencyDate(13, 12, 2026);     // "13.12.2026"
//   std::vector<std::string> lines = FetchCurrencyRates(req);   // "Евро = 91,2345", ...
//
// Contract:
// - One GET of endpoint + "/scripts/XML_daily.asp?date_req=" + date, through libcurl: http and
//   https only (also after a redirect), certificates checked, connect and total time-outs, an
//   answer-size cap, no proxy. The call blocks; `cancel`, when given, ends it within a fraction of
//   a second (for a window that closes mid-request).
// - The answer is read by pugixml after converting it from its declared encoding (the service
//   answers in Windows-1251) to UTF-8. No entity is ever expanded, and an answer that declares a
//   DTD at all (an entity bomb, say) is refused: the service never sends one.
// - Lines are "Name = Value" for every child element of the top-level "ValCurs", in document
//   order, values as the answer gives them (decimal comma kept).
// - Every failure throws CurrencyError with one line a person can act on (HTTP status, time-out,
//   not XML, no "ValCurs", too large or of too many elements, no connection, cancelled).
#pragma once

#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace coolsel {

inline constexpr const char* kCurrencyDefaultEndpoint = "https://www.cbr.ru";
inline constexpr const char* kCurrencyEndpointVariable = "COOLSEL_CURRENCY_URL";

struct CurrencyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CurrencyRequest {
  std::string endpoint = kCurrencyDefaultEndpoint;  // scheme and host, optionally a path prefix
  std::string date;                                 // "DD.MM.YYYY"
  double timeoutSeconds = 15;                       // connect and whole transfer, each
  std::size_t maxBytes = 1 << 20;                   // a daily answer is about 10 kB
  const std::atomic<bool>* cancel = nullptr;
};

// "DD.MM.YYYY" with two-digit day and month.
std::string CurrencyDate(int day, int month, int year);
// The endpoint setting: the variable's value when set and not empty, else the service.
std::string CurrencyEndpoint(const char* variableValue);
// The request address (a trailing "/" of the endpoint is dropped).
std::string CurrencyUrl(std::string_view endpoint, std::string_view date);

// What an answer may hold: a daily answer is about 10 kB of some 300 tags. Larger answers are
// refused before a tree is built.
inline constexpr std::size_t kCurrencyMaxAnswerBytes = std::size_t(4) << 20;
inline constexpr std::size_t kCurrencyMaxAnswerTags = 100000;

// The lines of an answer body (bytes as received).
std::vector<std::string> ParseCurrencyRates(std::string_view body);
// Request and parse.
std::vector<std::string> FetchCurrencyRates(const CurrencyRequest& request);

}  // namespace coolsel
