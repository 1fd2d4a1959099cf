// coolsel-cli drycooler select: the dry-cooler window's "Подбор" over a dry-cooler list. Every
// condition and filter of the selection tab is an option with the field's initial value; the
// derived liquid quantity is first set from the energy balance and written back with two
// decimals, as the window keeps its field; then the window's checks, the run (on worker threads)
// and the result grid with its columns, formats and proposed row.
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "modules/DCList.h"
#include "modules/DrycoolerSelection.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {
namespace {


struct SelectArgs : SelectOptions {
  std::string delivery = "short";
  std::vector<std::string> fins{"0", "1", "2"}, types{"I", "V"};
};

DCFilters Filters(const SelectArgs& a, double dutykW) {
  DCFilters f;
  FillSelectionFilters(f, a, dutykW);
  const auto types = Ticks<2>(a.types, "--types", {"I", "V"}, {"Плоский", "V-образный"});
  f.Flat = types[0];
  f.VShaped = types[1];
  f.Lamel = Ticks<3>(a.fins, "--fins", {"0", "1", "2"}, {"плоская", "волнистая", "просечная"});
  f.Poles = Ticks<5>(a.poles, "--poles", {"4", "6", "8", "12", "EC"}, {"", "", "", "", "0"});
  f.ShortDelivery = a.delivery == "short";
  return f;
}

// What the explanation adds to the filter's name: the value that failed it.
std::string Detail(const DrycoolerProperty& d, DCFilterStep step, const DCFilters& f, char sep) {
  const TechTableFormat fmt{sep};
  switch (step) {
    case DCFilterStep::LiquidDrop:
    case DCFilterStep::RatedLiquidDrop: return fmt.Fixed(d.LPD / 1000, 2) + " кПа";
    case DCFilterStep::Type: return d.TypeDC;
    case DCFilterStep::Fin: return std::to_string(d.Geom.LamelTypex);
    case DCFilterStep::Poles:
      return d.AirMethod == kAirFlowFans ? std::to_string(d.FanProp.Pole) : std::string("расход задан");
    case DCFilterStep::Supply: return d.FanProp.Voltage;
    case DCFilterStep::Noise: return fmt.Fixed(d.NoiselevelfromDistance10(f.distance()), 0) + " дБа";
    case DCFilterStep::Delivery: return "aktual " + std::to_string(d.aktual);
    case DCFilterStep::Band: return fmt.Fixed(d.Capacity / 1000, 1, 4) + " кВт";
    case DCFilterStep::Passed:
    case DCFilterStep::NoLiquid: break;
  }
  return "";
}

void Select(const SelectArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const DCDerived derived = DerivedOf(a.derive);
  RefuseSelectConflicts(a);

  const std::string listPath = a.list.empty() ? ctx.path(kDCListMain) : a.list;
  DCListArray list;
  std::string error;
  switch (ReadDCListFile(listPath, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(listPath) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, a.liquid, ctx);

  RateMessages messages;
  DCInputs in;
  SetConditions(in, &DCInputs::VolFlow, chosen, messages.sink(ctx.tr),
                {a.tair, a.rh, a.alt, a.conc, a.tliqIn.value_or(45), a.tliqOut.value_or(40),
                 a.flow.value_or(20), a.duty.value_or(100)});
  DeriveAsShown(in, derived, in.Liquid);
  FinishChecks(CheckMainInputs(in, derived, in.Liquid, kSep), ctx);

  const DCFilters f = Filters(a, in.DutykW);
  const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, kSep, {}, a.threads);
  PrintRun(
      list, run, DCGridRows(list, run, f, kSep), DCGridHeadings(),
      [&](const DrycoolerProperty& d) {
        return Json{{"Name", d.Name},
                    {"Capacity", d.Capacity},
                    {"CoilPower", d.CoilPower},
                    {"SecRes", d.SecRes},
                    {"AirFlowx", d.AirFlowx},
                    {"APD", d.APD},
                    {"LPD", d.LPD},
                    {"NoiselevelfromDistance10", d.NoiselevelfromDistance10(f.distance())},
                    {"Price", d.Price},
                    {"codemistake", d.codemistake},
                    {"messmistake", d.messmistake}};
      },
      DCFilterStepText, [&](const DrycoolerProperty& d, DCFilterStep step) { return Detail(d, step, f, ctx.sep()); },
      a.explain, ctx);
}

const bool reg = RegisterCommands(71, {"drycooler"}, [](CLI::App& app, Context& ctx) {
  CLI::App* dc = app.get_subcommand("drycooler");
  dc->description("Dry coolers: rating of one design, selection from a list");
  auto a = std::make_shared<SelectArgs>();
  CLI::App* sel = dc->add_subcommand(
      "select",
      "Select dry coolers from a list as the dry-cooler window's \"Подбор\" does: the window's "
      "checks, the pre-filter, one rating per remaining design, the acceptance, the grid sorted by "
      "capacity and the proposed row. Table and CSV show the grid's columns as the window formats "
      "them, the proposed row marked in \"default\"; JSON gives the designs' fields in the model's "
      "units (W, m3/s, Pa) with \"row\" and \"default\". --explain adds every design that is not "
      "listed with the filter that dropped it (JSON: {\"rows\", \"dropped\"})");
  AddSelectOptions(*sel, *a, SelectDefaults{30, 0, 45, 40, 20, 100, 72, {"4", "6", "8", "12", "EC"}});
  sel->add_option("--delivery", a->delivery, "short: skip designs not available at short notice")
      ->check(CLI::IsMember({"short", "any"}))
      ->capture_default_str();
  sel->add_option("--fins", a->fins, "Fin types ticked: 0 plain, 1 wavy, 2 louvered [all]")->delimiter(',');
  sel->add_option("--types", a->types, "Types ticked: I flat, V V-shaped [all]")->delimiter(',');
  sel->add_option("--poles", a->poles, "Pole counts ticked: 4, 6, 8, 12, EC [all]")->delimiter(',');
  AddSelectRunOptions(*sel, *a, "Dry-cooler list file [the data root's " + std::string(kDCListMain) + "]");
  sel->callback([&ctx, a] { Select(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
