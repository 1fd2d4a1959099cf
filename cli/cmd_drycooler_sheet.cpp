// coolsel-cli drycooler sheet: one of the dry-cooler window's printed sheets of a rated design,
// written to a PDF file without a display. The design is rated as the window rates it before it
// prints: the technical table ("Печать") shows it as a selection result, the working sheet
// ("Пром распечатка") and the customer sheet ("Печать расчета") as the configured design after
// "Расчет".
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/DrycoolerCommon.h"
#include "cli/DesignFile.h"
#include "cli/SheetCommand.h"
#include "engines/Drycooler.h"
#include "modules/DCInputs.h"
#include "modules/DCList.h"
#include "modules/DrycoolerSelection.h"
#include "modules/DrycoolerSheets.h"

namespace coolsel::cli {
namespace {


struct SheetArgs {
  DesignSource source;
  RateConditions cond;
  SheetOptions sheet;
};

DrycoolerProperty LoadDesign(DesignSource s, const Context& ctx) {
  if (DesignFileChosen(s, ctx)) {
    const DesignFile f = DesignFile::Load(s.design);
    DrycoolerProperty d;
    ReadCoilDesign(f, ctx, d);
    d.TypeDC = f.has("TypeDC") ? f.text("TypeDC") : TypeCodeForCoils(d.CoilNumber);
    return d;
  }
  return PickFromListFile(s, ReadDCListFile, "драйкулер");
}

// The window's state when it prints: conditions, the rated design and the fields the sheet quotes.
DCSheetData Prepare(const SheetArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  DCSheetData data;
  data.Sep = kSep;
  DrycoolerProperty& d = data.Design;
  d = LoadDesign(a.source, ctx);
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, a.cond.liquid, ctx);
  const RateConditions& c = a.cond;
  if (c.conc < 0 || c.conc > 100) throw InputError("--conc: концентрация вне 0…100 %");
  RefuseGivenDerived(c);

  DCInputs& in = data.Inputs;
  in.Liquid = TLiquid(chosen, [&ctx](const std::string& m) { PrintWarnings({m}, ctx.tr); });
  data.Solution = chosen.atribute == kLiqSolution;
  data.LiquidName = chosen.Name;
  in.TAir = c.tair;
  in.Humidity = c.rh / 100;
  in.Height = c.alt;
  in.Concentration = data.Solution ? c.conc : 0;
  in.TLiqIn = c.tliqIn.value_or(kDrycoolerDefaults.tliqIn);
  in.TLiqOut = c.tliqOut.value_or(kDrycoolerDefaults.tliqOut);
  in.VolFlow = c.flow.value_or(kDrycoolerDefaults.flow) / 3600;
  in.Duty = c.duty * 1000;
  in.DutykW = c.duty;
  data.Derived = DerivedOf(c.derive);
  // The derived field as the window keeps it: from the balance, written with 2 decimals.
  if (const auto v = DerivedLiquidValue(in, data.Derived, in.Liquid)) {
    switch (data.Derived) {
      case DCDerived::TLiqIn: in.TLiqIn = Fixed2(*v); break;
      case DCDerived::TLiqOut: in.TLiqOut = Fixed2(*v); break;
      case DCDerived::Flow: in.VolFlow = Fixed2(*v) / 3600; break;
      case DCDerived::Duty: break;
    }
  }
  const coolsel::InputChecks checks = CheckMainInputs(in, data.Derived, in.Liquid, kSep);
  if (checks.Failed()) {
    std::string m = checks.Message();
    while (!m.empty() && m.back() == '\n') m.pop_back();
    throw InputError(m);
  }
  if (!checks.Message().empty()) PrintWarning(checks.Message(), ctx.tr);

  d.DecimalSeparator = kSep;
  if (SheetKindOf<DCSheetKind>(a.sheet.kind) == DCSheetKind::Table) {
    // A result of the selection, shown in the technical table.
    PrintWarnings(RateForSelection(d, in, in.Liquid, kSep), ctx.tr);
    DCTableTexts t;
    SetTableTexts(t, in, c.rh, chosen, kSep);
    data.TechTable = DCTechTable(d, in, in.Liquid, t, kSep);
    return data;
  }

  // "Расчет" on the configuration tab.
  const DCSingleCapacity r = RateConfigured(d, in, in.Liquid, data.Derived, d.CoilPower, kSep);
  PrintWarnings(r.Messages, ctx.tr);
  if (r.Code != kCoilOk && !r.Message.empty()) PrintWarnings({r.Message}, ctx.tr);
  std::optional<double> fanNoise;
  if (r.Rated) fanNoise = ConfiguredDetails(d, in, in.Liquid).FanNoise;
  else
    WarnSheetNotRated(ctx.tr);
  SetRatedFieldTexts(data, d, fanNoise);
  return data;
}

Json WriteSheet(const SheetArgs& a, const Context& ctx) {
  DCSheetData data = Prepare(a, ctx);
  return WriteSheetFile(a.sheet, SheetOf(DCSheetContent, SheetKindOf<DCSheetKind>(a.sheet.kind), data), ctx);
}

const bool reg = RegisterCommands(71, {"drycooler"}, [](CLI::App& app, Context& ctx) {
  CLI::App* dc = app.get_subcommand("drycooler");
  auto a = std::make_shared<SheetArgs>();
  CLI::App* cmd = dc->add_subcommand(
      "sheet",
      "Write a printed sheet of the dry-cooler window to a PDF file: the technical table of a "
      "selection result (table), or the working (working) or customer (customer) sheet of the "
      "configured design after its rating. The sheets of this window are Russian in either "
      "interface language");
  AddDesignOptions(*cmd, a->source,
                   "Design file (JSON), as for drycooler rate", "Dry-cooler list file (.DCList)", kDCListMain);
  AddConditionOptions(*cmd, a->cond, kDrycoolerDefaults);
  AddSheetOptions(*cmd, a->sheet);
  cmd->callback([&ctx, a] { PrintObject(WriteSheet(*a, ctx), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
