// coolsel-cli condenser sheet: one of the condenser window's printed sheets of a rated design,
// written to a PDF file without a display, with the design options of condenser rate and the
// condition options of condenser select. The technical table ("Печать") shows the design as a
// selection result (rated as the selection rates it); the working sheet ("Пром распечатка") and
// the customer sheet ("Печать расчета") show it as the configured design after "Расчет".
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/Cli.h"
#include "cli/CondenserCommon.h"
#include "cli/SheetCommand.h"
#include "modules/CondenserSheets.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {
namespace {


struct SheetArgs {
  DesignSource source;
  CondenserConditions cond;
  SheetOptions sheet;
};

// The window's state when it prints: conditions, the rated design and the fields the sheet quotes.
CNSheetData Prepare(SheetArgs a, CNSheetKind kind, const Context& ctx) {
  const char kSep = ctx.sep();
  CondProperty d = LoadCondenser(a.source, ctx);
  const TRef ref = LoadRefrigerant(ctx, a.cond.ref);
  CNSheetData data;
  data.Sep = kSep;
  data.Inputs = CondenserInputs(a.cond, ref, ctx);
  data.RefName = a.cond.ref;
  if (kind == CNSheetKind::Table) {
    PrintWarnings(CNRateForSelection(d, data.Inputs, ref), ctx.tr);
    CNTableTexts t;
    t.Height = FormatGeneral(a.cond.alt, kSep);
    t.Humidity = FormatGeneral(a.cond.rh, kSep);
    data.TechTable = CNTechTable(d, data.Inputs, t, kSep);
  } else {
    const CNSingleResult r = CNRateConfigured(d, data.Inputs, ref, d.CoilPower);
    PrintWarnings(r.Messages, ctx.tr);
    if (!r.Rated) WarnSheetNotRated(ctx.tr);
    else if (d.codemistake != kCoilOk)
      PrintWarnings({d.messmistake}, ctx.tr);
    SetRatedFieldTexts(data, d, r.FanNoise);
  }
  d.Ref = nullptr;  // the refrigerant ends here; the sheet reads the rated fields only
  data.Design = std::move(d);
  return data;
}

Json WriteSheet(const SheetArgs& a, const Context& ctx) {
  const CNSheetKind kind = SheetKindOf<CNSheetKind>(a.sheet.kind);
  return WriteSheetFile(a.sheet, SheetOf(CNSheetContent, kind, Prepare(a, kind, ctx)), ctx);
}

const bool reg = RegisterCommands(76, {"condenser"}, [](CLI::App& app, Context& ctx) {
  CLI::App* cn = app.get_subcommand("condenser");
  auto a = std::make_shared<SheetArgs>();
  CLI::App* cmd = cn->add_subcommand(
      "sheet",
      "Write a printed sheet of the condenser window to a PDF file: the technical table of a "
      "selection result (table), or the working (working) or customer (customer) sheet of the "
      "configured design after its rating, with the design options of condenser rate and the "
      "condition options of condenser select. The window's sheets are Russian in either "
      "interface language");
  AddDesignOptions(*cmd, a->source,
                   "Design file (JSON), as for condenser rate",
                   "Condenser list file (.CNList)", kCNListMain);
  AddCondenserConditionOptions(*cmd, a->cond);
  AddSheetOptions(*cmd, a->sheet);
  cmd->callback([&ctx, a] { PrintObject(WriteSheet(*a, ctx), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
