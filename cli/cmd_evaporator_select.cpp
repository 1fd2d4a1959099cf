// coolsel-cli evaporator select: the evaporator window's "Подбор" over an evaporator list. Every
// condition and filter of the selection tab is an option with the field's initial value, named as
// `evaporator rate` names the same condition; the liquid quantities are first set as the window
// keeps its fields (the flow from the duty, then the quantity of --derive, two decimals), then the
// window's checks in the chosen language, the run (zone ratings on worker threads) and the
// 11-column grid sorted by surface margin with its proposed row.
#include <array>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/EvaporatorCommon.h"
#include "modules/STEvSelection.h"

namespace coolsel::cli {
namespace {

struct SelectArgs {
  EvapConditions cond;
  double maxLiqDp = 100, maxRefDp = 50;  // kPa
  double bandMin = -10, bandMax = 50;    // %
  std::string range = "all", minPrice = "yes";
  std::vector<std::string> types{"I", "U"}, circuits{"1", "2"}, materials{"copper", "cupronickel", "stainless"};
  bool allDesigns = false;
  std::string lang;  // empty: the program's
  std::string list;
  int threads = 0;
  bool explain = false;
};

STEvFilters Filters(const SelectArgs& a) {
  STEvFilters f;
  f.LiqDP = a.maxLiqDp;
  f.RefDP = a.maxRefDp;
  f.MinPercent = a.bandMin;
  f.MaxPercent = a.bandMax;
  f.RangeOnly = a.range == "band";
  f.MinPrice = a.minPrice == "yes";
  f.Types = Ticks<2>(a.types, "--types", kSTEvTypeCodes, {"Однопроходный", "U-образный"});
  f.Circuits = Ticks<2>(a.circuits, "--circuits", {"1", "2"}, {"1 контур", "2 контура"});
  f.Materials = Ticks<3>(a.materials, "--materials", {"copper", "cupronickel", "stainless"},
                         {"Медь", "Медь/никель 10%", "Нерж. сталь"});
  f.OnlyActual = !a.allDesigns;
  return f;
}

// What the explanation adds to the filter's name: the value that failed it.
std::string Detail(const STEvProperty& d, STEvFilterStep step, const STEvInputs& in, char sep) {
  const TechTableFormat fmt{sep};
  switch (step) {
    case STEvFilterStep::LiquidDrop:
    case STEvFilterStep::RatedLiquidDrop: return fmt.Fixed(d.LPD / 1000, 2, 15) + " кПа";
    case STEvFilterStep::RefDrop: return fmt.Fixed(d.RefPD / 1000, 2, 15) + " кПа";
    case STEvFilterStep::StartTemperature:
      return fmt.Fixed(d.tStart, 2, 15) + " °C / " + fmt.General(in.tLiqOut) + " °C";
    case STEvFilterStep::Actual: return "aktual " + std::to_string(d.Main.aktual);
    case STEvFilterStep::Type:
    case STEvFilterStep::USuperheat: return d.Main.TypeSTEv;
    case STEvFilterStep::Material: return fmt.General(d.Main.DensityTr) + " кг/м3";
    case STEvFilterStep::Circuits: return std::to_string(d.Main.CircuitX);
    case STEvFilterStep::NoMargin:
    case STEvFilterStep::Band: return fmt.Fixed(d.Margin, 1, 15) + " %";
    case STEvFilterStep::Passed: break;
  }
  return "";
}

void Select(const SelectArgs& a, const CLI::App& cmd, const Context& ctx) {
  const char* given[] = {"--tliq-in", "--tliq-out", "--flow", "--duty"};
  const int k = int(DerivedOf(a.cond.derive));
  if (cmd.count(given[k]) > 0)
    throw InputError("--derive " + a.cond.derive + ": эта величина вычисляется, ее нельзя задавать (" + given[k] + ")");
  if (a.threads < 0) throw InputError("--threads: число потоков не может быть отрицательным (0 — по числу ядер)");

  const std::string listPath = a.list.empty() ? ctx.path(kSTEvListMain) : a.list;
  STEvList records;
  std::string error;
  switch (ReadSTEvListFile(listPath, records, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(listPath) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  EvapConditions cond = a.cond;
  cond.lang = (a.lang.empty() ? ctx.langCode() : a.lang) == "en" ? 1 : 0;
  cond.ratable = false;  // the window lets the ratings say what they cannot do
  const std::unique_ptr<EvapSetup> setup = PrepareEvapConditions(cond, ctx);
  const char sep = cond.lang == 1 ? '.' : ',';

  const STEvFilters f = Filters(a);
  STEvModels list = STEvModelsOf(records);
  const STEvSelectionRun run = STEvRunSelection(list, setup->ref, setup->in, setup->liquid, f, {}, a.threads);
  const std::array<std::string, kSTEvGridColumns> texts = STEvGridHeadings(cond.lang);
  std::array<const char*, kSTEvGridColumns> headings{};
  for (std::size_t c = 0; c < texts.size(); ++c) headings[c] = texts[c].c_str();
  PrintRun(
      list, run, STEvGridRows(list, run, sep), headings,
      [&](const STEvProperty& d) {
        Json row{{"Name", d.Main.Name}, {"TypeSTEv", d.Main.TypeSTEv}, {"CircuitX", d.Main.CircuitX}, {"DensityTr", d.Main.DensityTr}, {"aktual", d.Main.aktual}, {"Dimentions", d.Main.Dimentions}, {"Price", d.Main.Price}, {"Currency", d.Main.Currency}};
        PutResults(row, d, "zone");
        return row;
      },
      STEvFilterStepText,
      [&](const STEvProperty& d, STEvFilterStep step) { return Detail(d, step, setup->in, sep); }, a.explain,
      ctx);
}

const bool reg = RegisterCommands(82, {"evaporator"}, [](CLI::App& app, Context& ctx) {
  CLI::App& group = EvaporatorGroup(app);
  auto a = std::make_shared<SelectArgs>();
  CLI::App* sel = group.add_subcommand(
      "select",
      "Select shell-and-tube evaporators from a list as the evaporator window's \"Подбор\" does: the "
      "window's checks, the pre-filter (liquid and refrigerant pressure drops, refrigerant inlet "
      "temperature, current designs, type with the superheat rule for U-tubes, tube material, "
      "circuits), one zone rating per remaining design, the acceptance by surface margin (and the "
      "band with --range band), the grid sorted by margin and the proposed row. Table and CSV show "
      "the grid's 11 columns as the window formats them (headings in --lang), the proposed row marked "
      "in \"default\"; JSON gives the designs' fields (Name, Margin %, Capacity W, LPD and RefPD Pa, "
      "velocities m/s, ...) with \"row\" and \"default\". --explain adds every design that is not "
      "listed with the filter that dropped it (JSON: {\"rows\", \"dropped\"})");
  AddEvapConditionOptions(*sel, a->cond);
  sel->add_option("--derive", a->cond.derive,
                  "The liquid quantity found from the other three by the energy balance (flow, tin, tout, duty)")
      ->check(CLI::IsMember({"flow", "tin", "tout", "duty"}))
      ->capture_default_str();
  sel->add_option("--max-liq-dp", a->maxLiqDp, "Highest liquid pressure drop, kPa")->capture_default_str();
  sel->add_option("--max-ref-dp", a->maxRefDp, "Highest refrigerant pressure drop in the tubes, kPa")
      ->capture_default_str();
  sel->add_option("--band-min", a->bandMin, "Margin band from, %")->capture_default_str();
  sel->add_option("--band-max", a->bandMax, "Margin band to, %")->capture_default_str();
  sel->add_option("--range", a->range, "List all accepted designs or only those in the band")
      ->check(CLI::IsMember({"all", "band"}))
      ->capture_default_str();
  sel->add_option("--min-price", a->minPrice, "Propose the cheapest design within the band")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  sel->add_option("--types", a->types, "Types ticked: I (one pass), U (U-tubes) [both]")->delimiter(',');
  sel->add_option("--circuits", a->circuits, "Circuit counts ticked: 1, 2 [both]")->delimiter(',');
  sel->add_option("--materials", a->materials, "Tube materials ticked: copper, cupronickel, stainless [all]")
      ->delimiter(',');
  sel->add_flag("--all-designs", a->allDesigns, "Also designs that are not current (\"Актуальные\" unticked)");
  sel->add_option("--lang", a->lang,
                  "Language of the checks' messages and the grid headings: ru or en [the program's, see the "
                  "global --lang]")
      ->check(CLI::IsMember({"ru", "en"}));
  sel->add_option("--list", a->list,
                  "Evaporator list file [the data root's " + std::string(kSTEvListMain) + "]");
  sel->add_option("--threads", a->threads, "Worker threads of the ratings, 0: one per core")->capture_default_str();
  sel->add_flag("--explain", a->explain, "Also list every design that is not selected with the filter that dropped it");
  sel->callback([&ctx, a, sel] { Select(*a, *sel, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
