// coolsel-cli liqcooler sheet: one of the liquid-cooler window's printed sheets of a rated design,
// written to a PDF file without a display. The design is rated as the window's "Расчет" rates the
// configured design (the options of liqcooler rate); the working sheet ("Пром распечатка") and
// the customer sheet ("Печать расчета") then show it. The technical table ("Печать") shows a
// selection result through the lines of the window's technical grid.
#include <iostream>
#include <memory>
#include <string>

#include "cli/Cli.h"
#include "cli/LiqcoolerRate.h"
#include "cli/SheetCommand.h"
#include "modules/LiqcoolerSheets.h"

namespace coolsel::cli {
namespace {

struct SheetArgs {
  LiqcoolerRateArgs rate;
  SheetOptions sheet;
};

// The window's state when it prints: conditions, the rated design and the fields the sheet quotes.
void Prepare(LCSheetData& data, const LiqcoolerRating& r, const RateConditions& c) {
  data.Sep = r.Design.DecimalSeparator;
  data.Design = r.Design;
  data.Inputs = r.Inputs;
  data.Derived = DerivedOf(c.derive);
  data.LiquidName = r.Liquid.Name;
  data.Solution = r.Liquid.atribute == kLiqSolution;
  if (!r.Rated) WarnSheetNotRated();
  else if (r.Design.codemistake != kCoilOk && !r.Design.messmistake.empty())
    std::cerr << "coolsel-cli: внимание: " << r.Design.messmistake << "\n";
  SetRatedFieldTexts(data, r.Design, r.Rated ? RatedFanNoise(r.Design) : std::nullopt);
}

Json WriteSheet(const SheetArgs& a, const Context& ctx) {
  const LCSheetKind kind = SheetKindOf<LCSheetKind>(a.sheet.kind);
  LiqcoolerRating r;
  RateLiqcooler(r, a.rate, ctx);
  LCSheetData data;
  Prepare(data, r, a.rate.cond);
  if (kind == LCSheetKind::Table)
    throw InputError("--kind table: технической таблицы подбора воздухоохладителей пока нет");
  return WriteSheetFile(a.sheet, SheetOf(LCSheetContent, kind, data));
}

const bool reg = RegisterCommands(76, [](CLI::App& app, Context& ctx) {
  CLI::App* lc = app.get_subcommand("liqcooler");
  auto a = std::make_shared<SheetArgs>();
  CLI::App* cmd = lc->add_subcommand(
      "sheet",
      "Write a printed sheet of the liquid-cooler window to a PDF file: the technical table of a "
      "selection result (table), or the working (working) or customer (customer) sheet of the "
      "configured design after its rating, with the design and condition options of liqcooler "
      "rate. The window's sheets are Russian in either interface language");
  AddLiqcoolerRateOptions(*cmd, a->rate);
  AddSheetOptions(*cmd, a->sheet);
  cmd->callback([&ctx, a] { PrintObject(WriteSheet(*a, ctx), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
