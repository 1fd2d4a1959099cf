// coolsel-cli catcondenser sheet / aircooler sheet: the printed sheet ("Печать") of a catalogue
// model as the window prints it: its technical table after the same selection as "select", for
// the proposed row or the model named by --model, written to --pdf.
#include <iostream>
#include <memory>
#include <string>

#include "cli/CatalogueCommon.h"
#include "cli/CoilRateCommon.h"
#include "cli/SheetCommand.h"

namespace coolsel::cli {
namespace {


struct SheetArgs {
  std::string model;  // empty: the proposed row
  SheetOptions sheet;
};

// The grid row of `name` among `rows`, or `proposed` when no name is given.
template <class Name>
int ChosenRow(const std::vector<int>& rows, int proposed, const std::string& name, Name nameOf) {
  if (name.empty()) return proposed;
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (nameOf(rows[r]) == name) return int(r);
  throw InputError("--model: " + Quoted(name) + " нет среди подобранных моделей");
}

void AddSheetArgs(CLI::App& cmd, SheetArgs& s) {
  cmd.add_option("--model", s.model, "Model to print (a listed one); the proposed row when not given");
  cmd.add_option("--pdf", s.sheet.pdf, "PDF file to write (replaced only when complete)")->required();
}

void PrintJson(const Json& out, const Context& ctx) { PrintObject(out, ctx, std::cout); }

const bool reg = RegisterCommands(92, {"catcondenser", "aircooler"}, [](CLI::App& app, Context& ctx) {
  {
    auto a = std::make_shared<std::pair<CondenseArgs, SheetArgs>>();
    CLI::App* cmd = app.get_subcommand("catcondenser")->add_subcommand("sheet", "Print the technical sheet of a catalogue condenser (the window's \"Печать\") to a PDF file");
    AddCondenseOptions(*cmd, a->first);
    AddSheetArgs(*cmd, a->second);
    cmd->callback([a, &ctx] {
      const char kSep = ctx.sep();
      const CondenseInputs in = CondenseInputsOf(a->first);
      RefuseCondenseRange(in);
      const CondenseCatalogue cat = LoadCondenseCatalogue(a->first, ctx);
      const CondenseRun run = CondenseSelect(cat.Models, in);
      if (run.Rows.empty()) throw InputError("КОНДЕНСАТОР НЕ ВЫБРАН!");
      const int row = ChosenRow(run.Rows, run.Current, a->second.model,
                                [&](int k) { return cat.Models[std::size_t(k)].Name; });
      const CondenseTexts texts{FormatGeneral(in.Duty, kSep), FormatGeneral(in.Ambient, kSep),
                                FormatGeneral(in.Condens, kSep), FormatGeneral(in.Duct, kSep), "0"};
      const TTechar table = CondenseTechTable(cat.Models[std::size_t(run.Rows[std::size_t(row)])], in, texts, kSep);
      a->second.sheet.kind = "table";
      PrintJson(WriteSheetFile(
                    a->second.sheet,
                    [table](const std::string& dateTime) { return TechTableSheet(table, 8, dateTime); }, ctx),
                ctx);
    });
  }
  {
    auto a = std::make_shared<std::pair<CoolerArgs, SheetArgs>>();
    CLI::App* cmd = app.get_subcommand("aircooler")->add_subcommand("sheet", "Print the technical sheet of a catalogue air cooler (the window's \"Печать\") to a PDF file");
    AddCoolerOptions(*cmd, a->first);
    AddSheetArgs(*cmd, a->second);
    cmd->callback([a, &ctx] {
      const char kSep = ctx.sep();
      const CoolerInputs in = CoolerInputsOf(a->first);
      RefuseCoolerChecks(in);
      CoolersMass coolers = LoadCoolers(a->first, ctx);
      const CoolerSelection s = CoolerSelect(coolers, in, kSep);
      if (s.Rows.empty()) throw InputError(kCoolerNoneMessage);
      const int row = ChosenRow(s.Rows, s.Current, a->second.model,
                                [&](int k) { return coolers[std::size_t(k)].Name; });
      const CoolerTexts texts{FormatGeneral(in.Tevap, kSep), FormatGeneral(in.Tair, kSep),
                              FormatGeneral(in.Tliq, kSep), FormatGeneral(in.QRequired, kSep)};
      const TTechar table = CoolerTechTable(coolers, in, s, row, texts, kSep);
      a->second.sheet.kind = "table";
      PrintJson(WriteSheetFile(
                    a->second.sheet,
                    [table](const std::string& dateTime) { return TechTableSheet(table, 11, dateTime); }, ctx),
                ctx);
    });
  }
});

}  // namespace
}  // namespace coolsel::cli
