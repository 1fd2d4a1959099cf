// coolsel-cli currency [--date DD.MM.YYYY] [--endpoint URL] [--timeout S]: the day's official
// exchange rates, one "Name = Value" line per currency.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "cli/Cli.h"
#include "shell/Currency.h"

namespace coolsel::cli {
namespace {

struct CurrencyArgs {
  std::string date;
  std::string endpoint;
  double timeout = 15;
};

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CurrencyDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

// "DD.MM.YYYY" naming a real calendar day; anything else is refused before any request.
bool ValidDate(const std::string& s) {
  if (s.size() != 10 || s[2] != '.' || s[5] != '.') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return false;
  const std::chrono::year_month_day d{std::chrono::year(std::stoi(s.substr(6))),
                                      std::chrono::month(unsigned(std::stoi(s.substr(3, 2)))),
                                      std::chrono::day(unsigned(std::stoi(s.substr(0, 2))))};
  return d.ok();
}

const bool reg = RegisterCommands(90, {"currency"}, [](CLI::App& app, Context& ctx) {
  auto args = std::make_shared<CurrencyArgs>();
  CLI::App* cmd = app.add_subcommand("currency", "The official exchange rates of a day from the rate service");
  cmd->add_option("--date", args->date, "Day of the rates, DD.MM.YYYY (default today)");
  cmd->add_option("--endpoint", args->endpoint,
                  std::string("Service address, scheme and host (default $") + kCurrencyEndpointVariable + ", else " +
                      kCurrencyDefaultEndpoint + ")");
  cmd->add_option("--timeout", args->timeout, "Seconds to wait for the connection and for the whole answer")
      ->capture_default_str()
      ->check(CLI::Range(0.1, 600.0));
  cmd->callback([&ctx, args] {
    CurrencyRequest req;
    req.date = args->date.empty() ? Today() : args->date;
    if (!ValidDate(req.date)) throw InputError("дата \"" + req.date + "\" не в виде ДД.ММ.ГГГГ");
    req.endpoint = args->endpoint.empty() ? CurrencyEndpoint(std::getenv(kCurrencyEndpointVariable)) : args->endpoint;
    req.timeoutSeconds = args->timeout;
    std::vector<std::string> lines;
    try {
      lines = FetchCurrencyRates(req);
    } catch (const CurrencyError& e) {
      throw FileError(e.what());
    }
    if (ctx.format == "json") {
      std::cout << Json(lines).dump(2) << "\n";
      return;
    }
    for (const std::string& line : lines) std::cout << line << "\n";
  });
});

}  // namespace
}  // namespace coolsel::cli
