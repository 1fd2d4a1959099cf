// coolsel-cli aircooler select: the "Подбор" of the catalogue air-cooler window over
// "DirectCoolers/Length.dat" + "Coolertable.dat" (or --length / --table). The options are the
// controls' final states: no series or refrigerant switching is applied. The checks refuse the
// run (exit 2, one message a line); the rows in list order with the proposed one.
// coolsel-cli aircooler refresh: the cache rewritten from the Coolers database.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CatalogueCommon.h"
#include "shell/CoolerRefresh.h"
#include "shell/DataSources.h"

namespace coolsel::cli {
namespace {


void Select(const CoolerArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const CoolerInputs in = CoolerInputsOf(a);
  RefuseCoolerChecks(in);
  CoolersMass coolers = LoadCoolers(a, ctx);

  const CoolerSelection s = CoolerSelect(coolers, in, kSep);
  if (s.Rows.empty()) PrintNote(kCoolerNoneMessage, ctx.tr);
  const bool dpColumn = in.Series[kRZM] || in.Series[kVYH];
  const auto headers = CoolerGridHeaders(dpColumn ? kCoolerDpHeader : kCoolerThrowHeader);
  const int columns = in.T0Limits ? kCoolerGridColumns - 1 : kCoolerGridColumns;
  Json rows = Json::array();
  for (std::size_t r = 0; r < s.Rows.size(); ++r) {
    const Cooler& c = coolers[std::size_t(s.Rows[r])];
    Json row;
    if (ctx.format == "json") {
      const bool blast = CoolerFamilyOf(c) == CoolerFamily::BlastFreezer;
      row = Json{{"Name", c.Name},
                 {"Capacity", CoolerListedCapacity(coolers, s, int(r))},
                 {"DT", s.Grid[r][2]},
                 {"AirFlow", c.Airflow},
                 {blast ? "Dp" : "Throw", blast ? c.Dp : c.Throw},
                 {"Power", c.NumberFans * c.FunPower},
                 {"Noise", c.NoiseLevel},
                 {"Price", c.Price}};
      if (!in.T0Limits) {
        row["t0min"] = c.t0min;
        row["t0max"] = c.t0max;
      }
    } else {
      for (int col = 0; col < columns; ++col) row[headers[std::size_t(col)]] = s.Grid[r][std::size_t(col)];
    }
    row["row"] = r + 1;
    row["default"] = int(r) == s.Current;
    rows.push_back(std::move(row));
  }
  if (ctx.format == "json") std::cout << Json{{"rows", rows}}.dump(2) << "\n";
  else
    PrintRows(rows, ctx, std::cout);
}

struct RefreshArgs {
  std::string db, length, table;
};

void Refresh(const RefreshArgs& a, const Context& ctx) {
  std::unique_ptr<Database> db;
  try {
    const char* env = std::getenv(kDatabaseVariable);
    db = !a.db.empty() ? OpenDatabase(a.db) : OpenCatalogueDatabase(ctx.dataRoot, kCoolersDatabase, env ? env : "");
  } catch (const DbError& e) {
    throw FileError(e.what());
  }
  int count = 0;
  std::string error;
  if (!RefreshCoolerCache(*db, a.length.empty() ? ctx.path(kCoolerLength) : a.length,
                          a.table.empty() ? ctx.path(kCoolerTable) : a.table, count, error))
    throw FileError(error);
  PrintObject(Json{{"database", db->Describe()}, {"records", count}}, ctx, std::cout);
}

const bool reg = RegisterCommands(91, {"aircooler"}, [](CLI::App& app, Context& ctx) {
  CLI::App* ac = app.add_subcommand("aircooler", "Catalogue direct-expansion air coolers: selection, printed sheet");
  ac->require_subcommand(1);
  auto a = std::make_shared<CoolerArgs>();
  CLI::App* sel = ac->add_subcommand(
      "select",
      "Select catalogue air coolers as the catalogue air-cooler window's \"Подбор\" does, from the "
      "controls' final states (no series or refrigerant switching): the eight checks (exit 2, one "
      "message a line), the filter (series, fin pitch, \"стар\", evaporating range), the capacity "
      "factor, the list sorted by capacity with the difference each model needs, and the proposal. "
      "JSON: {\"rows\": [...]} with Capacity (W), DT (the grid's text), AirFlow, Throw or Dp, Power "
      "(W), Noise, Price, row and default");
  AddCoolerOptions(*sel, *a);
  sel->callback([a, &ctx] { Select(*a, ctx); });

  auto r = std::make_shared<RefreshArgs>();
  CLI::App* refresh = ac->add_subcommand(
      "refresh",
      "Rewrites the catalogue cache (Length.dat + Coolertable.dat) from the table \"kelvoracoolers\" of "
      "the Coolers database, as the window's \"Обн базу\" does: both files or neither");
  refresh->add_option("--db", r->db,
                      "SQLite file or postgresql:// address (default $COOLSEL_DB, else Coolers.sqlite of the data "
                      "root, imported once from Coolers.accdb)");
  refresh->add_option("--length", r->length, "Count file to write (default <data>/DirectCoolers/Length.dat)");
  refresh->add_option("--table", r->table, "Record file to write (default <data>/DirectCoolers/Coolertable.dat)");
  refresh->callback([r, &ctx] { Refresh(*r, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
