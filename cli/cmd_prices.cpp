// coolsel-cli unit prices: one price list "KelvoraSelect/Pricedata/mashine<N>.dat" as rows, a unit
// a row, with its price and the prices of the options named in the list's first record.
#include <iostream>
#include <memory>

#include "cli/Cli.h"
#include "machines/PriceList.h"
#include "shell/DataSources.h"

namespace coolsel::cli {
namespace {

void UnitPrices(const Context& ctx, int number) {
  const std::string path = ctx.path(std::string(kMachineFolder) + PriceListName(number));
  PriceListFile prices;
  std::string err;
  const ReadStatus st = ReadPriceListFile(path, prices, err);
  if (st == ReadStatus::Missing) throw FileError("нет прайс-листа \"" + path + "\"");
  if (st == ReadStatus::Failed) throw FileError(err);
  const PriceRecord head = prices.Record(0);
  Json rows = Json::array();
  for (int k = 1; k < prices.Count(); ++k) {
    const PriceRecord r = prices.Record(k);
    Json row;
    row["name"] = r.name;
    row["price"] = r.price;
    for (int o = 0; o < kPriceOptions; ++o)
      if (!head.options[std::size_t(o)].empty()) row[head.options[std::size_t(o)]] = r.options[std::size_t(o)];
    rows.push_back(std::move(row));
  }
  PrintRows(rows, ctx, std::cout);
}

const bool reg = RegisterCommands(81, {"unit"}, [](CLI::App& app, Context& ctx) {
  CLI::App* unit = app.get_subcommand("unit");
  auto number = std::make_shared<int>(1);
  CLI::App* cmd = unit->add_subcommand("prices", "One price list of the units (KelvoraSelect/Pricedata/mashine<N>.dat)");
  cmd->add_option("--number", *number, "Price list number, 1..44")->required()->check(CLI::Range(1, 44));
  cmd->callback([&ctx, number] { UnitPrices(ctx, *number); });
});

}  // namespace
}  // namespace coolsel::cli
