// coolsel-cli drycooler standard, condenser standard, liqcooler standard: a design's capacity at
// the standard conditions of its European standard (EN 1048, EN 327, EN 328), its fan power,
// energy ratio and class; one design as the family's `rate` command takes it, or with --all
// every design of a list, rated on worker threads. The conditions are printed as the `rate`
// command's options, so that `rate` with them gives the same capacity. The rules and the
// conditions are the core's (modules/StandardRatings.h).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/DrycoolerCommon.h"
#include "cli/CondenserCommon.h"
#include "cli/DesignFile.h"
#include "modules/CNList.h"
#include "modules/DCList.h"
#include "modules/LCList.h"
#include "modules/StandardRatings.h"
#include "numerics/ParallelFor.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::cli {
namespace {


struct StandardArgs {
  DesignSource source;
  bool all = false;
  int threads = 0;
};

// --- The designs ---


LiqcoolerProperty LiqcoolerFromFile(const std::string& path, const Context& ctx) {
  const DesignFile f = DesignFile::Load(path);
  LiqcoolerProperty d;
  ReadCoilDesign(f, ctx, d);
  if (f.has("TypeDC")) d.TypeDC = f.text("TypeDC");
  if (f.has("SeriaDC")) d.SeriaDC = f.text("SeriaDC");
  return d;
}

// The whole list of --list, or of the family's start list in the data root.
template <class List>
List ReadWholeList(const StandardArgs& a, const Context& ctx, const char* mainList,
                   ReadStatus (*read)(const std::string&, List&, std::string&)) {
  if (!a.source.design.empty() || a.source.index || !a.source.name.empty())
    throw InputError("--all рассчитывает весь список: --design, --index и --name к нему не относятся");
  const std::string path = a.source.list.empty() ? ctx.path(mainList) : a.source.list;
  List list;
  std::string error;
  switch (read(path, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(path) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  return list;
}

// --- The output ---

// The conditions as the `rate` command's options: numbers as numbers, names as texts.
Json ConditionsObject(StandardFamily family) {
  Json o = Json::object();
  for (const auto& [key, value] : StandardOptions(family)) {
    if (key == "liquid" || key == "ref" || key == "derive")
      o[key] = value;
    else
      o[key] = std::stod(value);
  }
  return o;
}

// The same as a command line to paste: "--tair 25 --rh 0 …".
std::string ConditionsLine(StandardFamily family) {
  std::string line;
  for (const auto& [key, value] : StandardOptions(family)) {
    const bool blank = value.find(' ') != std::string::npos;
    line += (line.empty() ? "--" : " --") + key + " " + (blank ? Quoted(value) : value);
  }
  return line;
}

Json RatingJson(const std::string& name, StandardFamily family, const StandardRating& r, const Context& ctx) {
  Json o{{"Name", name}, {"standard", StandardFor(family).Name}};
  o["conditions"] = ctx.format == "json" ? ConditionsObject(family) : Json(ConditionsLine(family));
  if (r.Rated) {
    o["capacity_kW"] = r.Capacity_kW;
    o["fan_power_kW"] = r.FanPower_kW;
    o["ratio"] = r.Ratio ? Json(*r.Ratio) : Json();
    o["class"] = r.Class;
  } else {
    o["capacity_kW"] = nullptr;
    o["fan_power_kW"] = nullptr;
    o["ratio"] = nullptr;
    o["class"] = "";
    o["message"] = r.Message;
  }
  return o;
}

// Progress of a whole-list run on standard error, only for a person at a terminal.
ParallelProgress TerminalProgress(const std::string& what) {
  if (!isatty(STDERR_FILENO)) return {};
  return [what](int done, int total) {
    std::cerr << "\r" << what << ": " << done << " из " << total << std::flush;
    if (done == total) std::cerr << "\n";
  };
}

// Prints every design of `list` with its rating, in list order.
template <class List>
void PrintAll(const List& list, StandardFamily family, const std::vector<StandardRating>& results,
              const Context& ctx) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    Json row{{"position", i}};
    row.update(RatingJson(DesignNameOf(list[i]), family, results[i], ctx));
    rows.push_back(std::move(row));
  }
  PrintRows(rows, ctx, std::cout);
}

void RefuseThreads(int threads) {
  if (threads < 0) throw InputError("--threads: число потоков не может быть отрицательным (0 — по числу ядер)");
}

ParallelProgress ListProgress(StandardFamily family) {
  return TerminalProgress(std::string("Номинальная производительность (") + StandardFor(family).Name + ")");
}

void PrintOne(const std::string& name, StandardFamily family, const StandardRating& r, const Context& ctx) {
  for (const std::string& m : r.Messages) std::cerr << "coolsel-cli: " << m << "\n";
  PrintObject(RatingJson(name, family, r, ctx), ctx, std::cout);
}

std::vector<liq> StandardCatalogue(StandardFamily family, const Context& ctx) {
  std::vector<liq> liquids = LoadLiquids(ctx);
  if (!StandardLiquid(liquids, family))
    throw FileError(std::string("нет жидкости ") + Quoted(StandardFor(family).Liquid) + " в " +
                    Quoted(ctx.path(kLiquidCatalogueFile)));
  return liquids;
}

// --- The commands ---

void Drycoolers(const StandardArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const StandardFamily family = StandardFamily::Drycooler;
  const std::vector<liq> liquids = StandardCatalogue(family, ctx);
  if (a.all) {
    RefuseThreads(a.threads);
    const DCListArray list = ReadWholeList(a, ctx, kDCListMain, ReadDCListFile);
    return PrintAll(list, family, StandardRatingsOf(list, liquids, kSep, a.threads, ListProgress(family)), ctx);
  }
  const DrycoolerProperty d =
      LoadDesign(a.source, ctx, DrycoolerFromFile, ReadDCListFile, "драйкулер");
  PrintOne(d.Name, family, DrycoolerStandardRating(d, liquids, kSep), ctx);
}

void Liqcoolers(const StandardArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const StandardFamily family = StandardFamily::Liqcooler;
  const std::vector<liq> liquids = StandardCatalogue(family, ctx);
  if (a.all) {
    RefuseThreads(a.threads);
    const LiqCoolerList list = ReadWholeList(a, ctx, kLCListMain, ReadLCListFile);
    return PrintAll(list, family, StandardRatingsOf(list, liquids, kSep, a.threads, ListProgress(family)), ctx);
  }
  const LiqcoolerProperty d =
      LoadDesign(a.source, ctx, LiqcoolerFromFile, ReadLCListFile, "воздухоохладитель");
  PrintOne(d.Name, family, LiqcoolerStandardRating(d, liquids, kSep), ctx);
}

void Condensers(const StandardArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const StandardFamily family = StandardFamily::Condenser;
  std::string refName = StandardFor(family).Refrigerant;
  const TRef ref = LoadRefrigerant(ctx, refName);
  if (a.all) {
    RefuseThreads(a.threads);
    const CondenserList list = ReadWholeList(a, ctx, kCNListMain, ReadCNListFile);
    return PrintAll(list, family, StandardRatingsOf(list, ref, kSep, a.threads, ListProgress(family)), ctx);
  }
  const CondProperty d = LoadCondenser(a.source, ctx);
  PrintOne(d.Name, family, CondenserStandardRating(d, ref, kSep), ctx);
}

void AddStandardCommand(CLI::App& app, const char* group, const std::string& help,
                        void (*run)(const StandardArgs&, const Context&), const char* startList, Context& ctx) {
  CLI::App* g = app.get_subcommand(group);
  auto a = std::make_shared<StandardArgs>();
  CLI::App* cmd = g->add_subcommand("standard", help);
  AddDesignOptions(*cmd, a->source, "Design file (JSON), as the family's rate command takes it",
                   "List file of the family; with --all its whole list (the data root's start list "
                   "when --list is not given)",
                   startList);
  cmd->add_flag("--all", a->all, "Rate every design of the list");
  cmd->add_option("--threads", a->threads, "Worker threads of --all, 0: one per core")->capture_default_str();
  cmd->callback([&ctx, a, run] { run(*a, ctx); });
}

const bool reg = RegisterCommands(77, {"drycooler", "condenser", "liqcooler"}, [](CLI::App& app, Context& ctx) {
  const std::string common =
      ": capacity_kW at the standard conditions (the family's rating with them, as `rate` with the "
      "printed conditions gives it), fan_power_kW, the energy ratio capacity/fan power (kW/kW) and "
      "its class where the certification programme for heat exchangers publishes one. JSON gives "
      "the conditions as an object keyed by the rate command's options";
  AddStandardCommand(app, "drycooler", "Dry coolers at the standard conditions of EN 1048" + common, Drycoolers,
                     kDCListMain, ctx);
  AddStandardCommand(app, "condenser", "Condensers at the standard conditions of EN 327" + common, Condensers,
                     kCNListMain, ctx);
  AddStandardCommand(app, "liqcooler",
                     "Liquid air coolers at the standard conditions of EN 328 (liquid-fed, dry)" + common,
                     Liqcoolers, kLCListMain, ctx);
});

}  // namespace
}  // namespace coolsel::cli
