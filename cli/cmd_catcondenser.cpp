// coolsel-cli catcondenser select: the "Подбор" of the catalogue condenser window over
// "condensers/condensers.dat" (or --file): every control is an option with the window's default;
// the range messages refuse the run; the rows in grid order with the proposed one.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CatalogueCommon.h"

namespace coolsel::cli {
namespace {


void Select(const CondenseArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const CondenseInputs in = CondenseInputsOf(a);
  RefuseCondenseRange(in);
  const CondenseCatalogue cat = LoadCondenseCatalogue(a, ctx);

  const CondenseRun run = CondenseSelect(cat.Models, in);
  const auto grid = CondenseGridRows(cat.Models, in, run, kSep);
  const auto headers = CondenseGridHeaders(run.Tolerance);
  Json rows = Json::array();
  for (std::size_t r = 0; r < run.Rows.size(); ++r) {
    const CondenseModel& m = cat.Models[std::size_t(run.Rows[r])];
    Json row;
    if (ctx.format == "json") {
      row = Json{{"Name", m.Name},
                 {"Capacity", CondenseCapacity(m, in) * 1000},
                 {"DTreq", CondenseDTreq(m, in)},
                 {"AirFlow", CondenseAirFlow(m, in.Duct)},
                 {"Power", m.Fans * m.FanPower},
                 {"Noise", m.Noise},
                 {"Price", m.Price}};
    } else {
      for (int c = 0; c < kCondenseGridColumns; ++c) row[headers[std::size_t(c)]] = grid[r][std::size_t(c)];
    }
    row["row"] = r + 1;
    row["default"] = int(r) == run.Current;
    rows.push_back(std::move(row));
  }
  if (ctx.format == "json") std::cout << Json{{"rows", rows}}.dump(2) << "\n";
  else
    PrintRows(rows, ctx, std::cout);
}

const bool reg = RegisterCommands(90, {"catcondenser"}, [](CLI::App& app, Context& ctx) {
  CLI::App* cc = app.add_subcommand("catcondenser", "Catalogue air-cooled condensers: selection, printed sheet");
  cc->require_subcommand(1);
  auto a = std::make_shared<CondenseArgs>();
  CLI::App* sel = cc->add_subcommand(
      "select",
      "Select catalogue condensers as the catalogue condenser window's \"Подбор\" does: the range "
      "messages (exit 2), the filters, the tolerance selection (--by-dt yes, sorted by price, first "
      "row proposed) or the nearest-size selection (sorted by capacity). JSON: {\"rows\": [...]} "
      "with Capacity (W at the entered difference), DTreq (K), AirFlow (m3/h), Power (W, all fans), "
      "Noise, Price, row and default");
  AddCondenseOptions(*sel, *a);
  sel->callback([a, &ctx] { Select(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
