// coolsel-cli evaporator sheet: the evaporator window's printed report of a rated design written
// to a PDF file: the model's short report ("Печать расчета") or its full report ("Пром
// распечатка"), in Russian or English with the letterhead and the date label of that language,
// the design name as heading and the report's page breaks. The design and the conditions are
// chosen as `evaporator rate` chooses them.
#include <iostream>
#include <memory>
#include <string>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/EvaporatorCommon.h"
#include "cli/SheetCommand.h"
#include "modules/STEvList.h"
#include "modules/STEvSheets.h"

namespace coolsel::cli {
namespace {

struct SheetArgs {
  DesignSource source;
  EvapConditions cond;
  std::string method = "zone";
  SheetOptions sheet;
};

Json WriteReport(const SheetArgs& a, const Context& ctx) {
  const MainProperty design = LoadSTEvDesign(a.source, ctx);
  const std::unique_ptr<EvapSetup> setup = PrepareEvapConditions(a.cond, ctx);
  STEvProperty e = RateSTEvDesign(design, *setup, a.method);
  if (e.codemistake != 0) PrintWarning(e.messmistake, ctx.tr);
  const int lang = (a.sheet.lang.empty() ? ctx.langCode() : a.sheet.lang) == "en" ? 1 : 0;
  const char sep = lang == 1 ? '.' : ',';
  const TTechar report = a.sheet.kind == "full" ? e.fullReport(lang, sep) : e.shortReport(lang, sep);
  const std::string name = e.Main.Name;
  // The window prints its reports in an 8-point font.
  return WriteSheetFile(
      a.sheet, [name, report, lang](const std::string& when) { return STEvReportSheet(name, report, lang, when); }, ctx, 8);
}

const bool reg = RegisterCommands(83, {"evaporator"}, [](CLI::App& app, Context& ctx) {
  CLI::App& group = EvaporatorGroup(app);
  auto a = std::make_shared<SheetArgs>();
  a->sheet.kind = "short";
  CLI::App* cmd = group.add_subcommand(
      "sheet",
      "Write the evaporator window's printed report of a design rated as `evaporator rate` rates it "
      "to a PDF file: the model's short (--kind short, \"Печать расчета\") or full (--kind full, "
      "\"Пром распечатка\") report in Russian or English (--lang)");
  AddDesignOptions(*cmd, a->source,
                   "Design file (JSON): the MainProperty fields in SI units, as for evaporator rate",
                   "Evaporator list file (.STEvList)", kSTEvListMain);
  AddEvapConditionOptions(*cmd, a->cond);
  cmd->add_option("--method", a->method, "Rating: zone or element")
      ->check(CLI::IsMember({"zone", "element"}))
      ->capture_default_str();
  cmd->add_option("--kind", a->sheet.kind, "Which report: short or full")
      ->check(CLI::IsMember({"short", "full"}))
      ->capture_default_str();
  cmd->add_option("--lang", a->sheet.lang, "Language of the report: ru or en [the program's, see the global --lang]")
      ->check(CLI::IsMember({"ru", "en"}));
  cmd->add_option("--pdf", a->sheet.pdf, "PDF file to write (replaced only when complete)")->required();
  cmd->callback([&ctx, a] { PrintObject(WriteReport(*a, ctx), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
