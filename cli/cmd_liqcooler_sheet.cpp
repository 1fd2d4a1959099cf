// coolsel-cli liqcooler sheet: one of the liquid-cooler window's printed sheets of a rated design,
// written to a PDF file without a display, with the design and condition options of liqcooler
// rate. The technical table ("Печать") shows the design as a selection result (rated as the
// selection rates it, the sound level at --distance); the working sheet ("Пром распечатка") and
// the customer sheet ("Печать расчета") show it as the configured design after "Расчет".
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/LiqcoolerRate.h"
#include "cli/SheetCommand.h"
#include "modules/LiqcoolerSelection.h"
#include "modules/LiqcoolerSheets.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {
namespace {

struct SheetArgs {
  LiqcoolerRateArgs rate;
  SheetOptions sheet;
};

// The window's technical grid with the design as a selection result.
TTechar TechTable(LiqcoolerRating& r, const RateConditions& c, const Context& ctx) {
  LiqcoolerProperty& d = r.Design;
  LCInputs& in = r.Inputs;
  const char sep = d.DecimalSeparator;
  PrintWarnings(LCRateForSelection(d, in, in.Liquid, sep), ctx.tr);
  LCTableTexts t;
  SetTableTexts(t, in, c.rh, r.Liquid, sep);
  t.Distance = FormatGeneral(c.distance, sep);
  LCFilters f;
  f.Distance = c.distance;
  return LCTechTable(d, in, in.Liquid, t, f, sep);
}

// The window's state when it prints: conditions, the design and the fields the sheet quotes.
LCSheetData Prepare(const SheetArgs& a, LCSheetKind kind, const Context& ctx) {
  LiqcoolerRating r;
  LCSheetData data;
  std::optional<double> fanNoise;
  if (kind == LCSheetKind::Table) {
    PrepareLiqcooler(r, a.rate, ctx);
    data.TechTable = TechTable(r, a.rate.cond, ctx);
  } else {
    RateLiqcooler(r, a.rate, ctx);
    // The rest of "Расчет": the pressure drops at the conditions' flow and the fans' sound level.
    if (r.Capacity.Rated) fanNoise = LCConfiguredDetails(r.Design, r.Inputs, r.Inputs.Liquid).FanNoise;
    else
      WarnSheetNotRated(ctx.tr);
    if (r.Capacity.Code != kCoilOk && !r.Capacity.Message.empty()) PrintWarnings({r.Capacity.Message}, ctx.tr);
  }
  data.Sep = r.Design.DecimalSeparator;
  data.Design = r.Design;
  data.Inputs = r.Inputs;
  data.Derived = r.Derived;
  data.LiquidName = r.Liquid.Name;
  data.Solution = r.Liquid.atribute == kLiqSolution;
  if (kind != LCSheetKind::Table) SetRatedFieldTexts(data, r.Design, fanNoise);
  return data;
}

Json WriteSheet(const SheetArgs& a, const Context& ctx) {
  const LCSheetKind kind = SheetKindOf<LCSheetKind>(a.sheet.kind);
  return WriteSheetFile(a.sheet, SheetOf(LCSheetContent, kind, Prepare(a, kind, ctx)), ctx);
}

const bool reg = RegisterCommands(76, {"liqcooler"}, [](CLI::App& app, Context& ctx) {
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
