// coolsel-cli condenser select: the condenser window's "Подбор" over a condenser list. Every
// condition and filter of the selection tab is an option with the field's initial value; the
// derived mass flow or duty is first set from the refrigerant's enthalpies and written back as its
// field shows it; then the window's checks, the run (every remaining design rated at the
// conditions, on worker threads) and the result grid with its columns, formats and proposed row.
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/CondenserCommon.h"
#include "modules/CNList.h"
#include "modules/CondenserSelection.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {
namespace {


struct SelectArgs : SelectOptions {
  CondenserConditions cond;
  std::string delivery = "short";
  std::vector<std::string> types{"I", "V"};
  SelectArgs() {
    maxNoise = 72;
    poles = {"4", "6", "8", "12", "EC"};
  }
};

CNFilters Filters(const SelectArgs& a, double dutykW) {
  CNFilters f;
  FillSelectionFilters(f, a, dutykW);
  const auto types = Ticks<2>(a.types, "--types", {"I", "V"}, {"Плоский", "V-образный"});
  f.Flat = types[0];
  f.VShaped = types[1];
  f.Poles = Ticks<5>(a.poles, "--poles", kCNPoleTexts, {"", "", "", "", ""});
  f.ShortDelivery = a.delivery == "short";
  return f;
}

// What the explanation adds to the filter's name: the value that failed it.
std::string Detail(const CondProperty& d, CNFilterStep step, const CNFilters& f, char sep) {
  const TechTableFormat fmt{sep};
  switch (step) {
    case CNFilterStep::LiquidDrop:
    case CNFilterStep::RatedLiquidDrop: return fmt.Fixed(d.LPD / 1000, 2) + " кПа";
    case CNFilterStep::Type: return d.TypeCN;
    case CNFilterStep::Poles:
      return d.AirMethod != kAirFlowFans ? std::string("расход задан")
             : d.FanProp.Pole == 0       ? std::string("EC-вентилятор")
                                         : std::to_string(d.FanProp.Pole);
    case CNFilterStep::Supply: return d.FanProp.Voltage;
    case CNFilterStep::Noise: return fmt.Fixed(d.NoiselevelfromDistance10(f.distance()), 0) + " дБа";
    case CNFilterStep::Delivery: return "aktual " + std::to_string(d.aktual);
    case CNFilterStep::Band: return fmt.Fixed(d.Capacity / 1000, 1, 4) + " кВт";
    case CNFilterStep::Passed:
    case CNFilterStep::NoLiquid: break;
  }
  return "";
}

void Select(SelectArgs a, const Context& ctx) {
  const char kSep = ctx.sep();
  if (a.threads < 0) throw InputError("--threads: число потоков не может быть отрицательным (0 — по числу ядер)");
  const std::string listPath = a.list.empty() ? ctx.path(kCNListMain) : a.list;
  CondenserList list;
  std::string error;
  switch (ReadCNListFile(listPath, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(listPath) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  const TRef ref = LoadRefrigerant(ctx, a.cond.ref);
  const CNInputs in = CondenserInputs(a.cond, ref, ctx);

  const CNFilters f = Filters(a, in.DutykW);
  const CNSelectionRun run = CNRunSelection(list, in, ref, f, {}, a.threads);
  PrintRun(
      list, run, CNGridRows(list, run, f, kSep), CNGridHeadings(),
      [&](const CondProperty& d) {
        return Json{{"Name", d.Name},
                    {"TypeCN", d.TypeCN},
                    {"Capacity", d.Capacity},
                    {"CoilPower", d.CoilPower},
                    {"SecRes", d.SecRes},
                    {"TRefOut", d.TRefOut},
                    {"TAirOut", d.TAirOut},
                    {"tDew", d.tDew},
                    {"massflow", d.massflow},
                    {"AirFlowx", d.AirFlowx},
                    {"APD", d.APD},
                    {"LPD", d.LPD},
                    {"IPD", d.IPD},
                    {"OPD", d.OPD},
                    {"NoiselevelfromDistance10", d.NoiselevelfromDistance10(f.distance())},
                    {"Price", d.Price},
                    {"codemistake", d.codemistake},
                    {"messmistake", d.messmistake}};
      },
      CNFilterStepText, [&](const CondProperty& d, CNFilterStep step) { return Detail(d, step, f, ctx.sep()); },
      a.explain, ctx);
}

const bool reg = RegisterCommands(76, {"condenser"}, [](CLI::App& app, Context& ctx) {
  CLI::App* cn = app.get_subcommand("condenser");
  cn->description("Air-cooled condensers: rating of one design, selection from a list");
  auto a = std::make_shared<SelectArgs>();
  CLI::App* sel = cn->add_subcommand(
      "select",
      "Select condensers from a list as the condenser window's \"Подбор\" does: the window's "
      "checks, the pre-filter (catalogue refrigerant pressure drop, type, poles, supply, sound "
      "level, delivery), one full rating per remaining design at the conditions (MainSolveM), the "
      "acceptance, the grid sorted by capacity and the proposed row. The grid's outlet column is "
      "the refrigerant outlet temperature (TRefOut). Table and CSV show the grid's columns as the "
      "window formats them, the proposed row marked in \"default\"; JSON gives the designs' fields "
      "in the model's units (W, kg/s, m3/s, Pa, C) with \"row\" and \"default\". --explain adds "
      "every design that is not listed with the filter that dropped it (JSON: {\"rows\", \"dropped\"})");
  SelectArgs& s = *a;
  AddCondenserConditionOptions(*sel, s.cond);
  AddSelectFilterOptions(*sel, s);
  sel->add_option("--delivery", s.delivery, "short: skip designs not available at short notice")
      ->check(CLI::IsMember({"short", "any"}))
      ->capture_default_str();
  sel->add_option("--types", s.types, "Types ticked: I flat, V V-shaped [all]")->delimiter(',');
  sel->add_option("--poles", s.poles, "Pole counts ticked: 4, 6, 8, 12 (fan motors), EC (given air flow) [all]")
      ->delimiter(',');
  AddSelectRunOptions(*sel, s, "Condenser list file [the data root's " + std::string(kCNListMain) + "]");
  sel->callback([&ctx, a] { Select(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
