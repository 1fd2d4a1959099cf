// coolsel-cli liqcooler select: the liquid-cooler window's "Подбор" over a liquid-cooler list.
// Every condition and filter of the selection tab is an option with the field's initial value;
// the derived liquid quantity is first set from the energy balance and written back with two
// decimals, and the lowest fin pitch follows the liquid inlet ("Мин шаг от Т.вх"), as the window
// keeps its fields; then the window's checks, the run (on worker threads) and the result grid
// with its columns, formats and proposed row.
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "modules/LCList.h"
#include "modules/LiqcoolerSelection.h"
#include "numerics/UnitUtil.h"

namespace coolsel::cli {
namespace {


struct SelectArgs : SelectOptions {
  double frost = 0;  // mm
  std::vector<std::string> series{"PT", "ZKH", "WTN"};
  std::string delivery = "standard";
  std::optional<double> finPitchMin;  // mm; without it 4, or the inlet's with --fin-pitch-by-tliq
  double finPitchMax = 10;
  std::string finPitchByTliq = "yes";
};

LCFilters Filters(const SelectArgs& a, const LCInputs& in) {
  LCFilters f;
  FillSelectionFilters(f, a, in.DutykW);
  f.Series = Ticks<3>(a.series, "--series", kLCSeriesCodes, kLCSeriesTexts);
  f.Poles = Ticks<6>(a.poles, "--poles", kLCPoleTexts, {"", "", "", "", "", ""});
  f.Delivery = a.delivery == "fast" ? LCDelivery::Fast : a.delivery == "old" ? LCDelivery::Old
                                                                             : LCDelivery::Standard;
  // The window writes the inlet's pitch on every change of a condition; a value typed into the
  // field afterwards is what "Подбор" reads.
  f.MinStep = a.finPitchMin ? *a.finPitchMin : a.finPitchByTliq == "yes" ? LCMinFinPitch(in.TLiqIn)
                                                                         : 4;
  f.MaxStep = a.finPitchMax;
  return f;
}

// What the explanation adds to the filter's name: the value that failed it.
std::string Detail(const LiqcoolerProperty& d, LCFilterStep step, const LCFilters& f, char sep) {
  const TechTableFormat fmt{sep};
  switch (step) {
    case LCFilterStep::LiquidDrop:
    case LCFilterStep::RatedLiquidDrop: return fmt.Fixed(d.LPD / 1000, 2) + " кПа";
    case LCFilterStep::Series: return d.SeriaDC;
    case LCFilterStep::Poles:
      return d.AirMethod != kAirFlowFans ? std::string("расход задан")
             : d.FanProp.Pole == 0       ? std::string("EC-вентилятор")
                                         : std::to_string(d.FanProp.Pole);
    case LCFilterStep::Supply: return d.FanProp.Voltage;
    case LCFilterStep::Noise: return fmt.Fixed(d.NoiselevelfromDistance10(f.distance()), 0) + " дБа";
    case LCFilterStep::Delivery: return "aktual " + std::to_string(d.aktual);
    case LCFilterStep::FinPitch: return fmt.Fixed(d.Geom.FinStepX * 1000, 2) + " мм";
    case LCFilterStep::Band: return fmt.Fixed(d.Capacity / 1000, 1, 4) + " кВт";
    case LCFilterStep::Passed:
    case LCFilterStep::NoLiquid: break;
  }
  return "";
}

void Select(const SelectArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const LCDerived derived = DerivedOf(a.derive);
  RefuseSelectConflicts(a);
  if (!(a.frost >= 0)) throw InputError("--frost: толщина льда не может быть отрицательной");

  const std::string listPath = a.list.empty() ? ctx.path(kLCListMain) : a.list;
  LiqCoolerList list;
  std::string error;
  switch (ReadLCListFile(listPath, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(listPath) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  // Ice that closes a design's air way leaves nothing to rate.
  for (const LiqcoolerProperty& d : list)
    if (const std::string frost = LCFrostBlocksAir(a.frost / 1000, d.Geom); !frost.empty())
      throw InputError("--frost: " + Quoted(d.Name) + ": " + frost);
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, a.liquid, ctx);

  RateMessages messages;
  LCInputs in;
  SetConditions(in, &LCInputs::LiqVolFlow, chosen, messages.sink(ctx.tr),
                {a.tair, a.rh, a.alt, a.conc, a.tliqIn.value_or(7), a.tliqOut.value_or(12),
                 a.flow.value_or(5), a.duty.value_or(25)});
  in.Dfrost = a.frost / 1000;
  bool converged = true;
  LCDeriveAsShown(in, derived, in.Liquid, &converged);
  WarnUnsettled(converged, ctx);
  FinishChecks(LCCheckMainInputs(in, derived, in.Liquid, kSep), ctx);

  const LCFilters f = Filters(a, in);
  const LCSelectionRun run = LCRunSelection(list, in, in.Liquid, f, kSep, {}, a.threads);
  PrintRun(
      list, run, LCGridRows(list, run, f, kSep), LCGridHeadings(),
      [&](const LiqcoolerProperty& d) {
        return Json{{"Name", d.Name},
                    {"SeriaDC", d.SeriaDC},
                    {"Capacity", d.Capacity},
                    {"CapacitySensible", d.CapacitySensible},
                    {"CoilPower", d.CoilPower},
                    {"StreamLenght", d.StreamLenght},
                    {"SecRes", d.SecRes},
                    {"tairoutlet", d.tairoutlet},
                    {"Humidityoutlet", d.Humidityoutlet},
                    {"lostwatermassCoil", d.lostwatermassCoil},
                    {"AirFlowx", d.AirFlowx},
                    {"APD", d.APD},
                    {"LPD", d.LPD},
                    {"HPD", d.HPD},
                    {"NoiselevelfromDistance10", d.NoiselevelfromDistance10(f.distance())},
                    {"Price", d.Price},
                    {"DefrostPrice", d.DefrostPrice},
                    {"codemistake", d.codemistake},
                    {"messmistake", d.messmistake}};
      },
      LCFilterStepText, [&](const LiqcoolerProperty& d, LCFilterStep step) { return Detail(d, step, f, ctx.sep()); },
      a.explain, ctx);
}

const bool reg = RegisterCommands(76, {"liqcooler"}, [](CLI::App& app, Context& ctx) {
  CLI::App* lc = app.get_subcommand("liqcooler");
  lc->description("Liquid (brine) air coolers: rating of one design, selection from a list");
  auto a = std::make_shared<SelectArgs>();
  CLI::App* sel = lc->add_subcommand(
      "select",
      "Select liquid air coolers from a list as the liquid-cooler window's \"Подбор\" does: the "
      "window's checks, the pre-filter (liquid pressure drop, series, poles, supply, sound level, "
      "delivery, fin pitch), one rating per remaining design (humid air, the outlet derived), the "
      "acceptance, the grid sorted by capacity and the proposed row. Table and CSV show the grid's "
      "columns as the window formats them, the proposed row marked in \"default\"; JSON gives the "
      "designs' fields in the model's units (W, m3/s, Pa, C, fractions, kg/s) with \"row\" and "
      "\"default\". --explain adds every design that is not listed with the filter that dropped it "
      "(JSON: {\"rows\", \"dropped\"})");
  AddSelectOptions(*sel, *a, SelectDefaults{20, 10, 7, 12, 5, 25, 75, {"2", "4", "6", "8", "12", "EC"}});
  sel->add_option("--frost", a->frost, "Frost (ice) layer on the fins, mm")->capture_default_str();
  sel->add_option("--series", a->series, "Series ticked: PT, ZKH, WTN [all]")->delimiter(',');
  sel->add_option("--delivery", a->delivery,
                  "fast: aktual 1; standard: aktual 1 and 2; old: every aktual from 1 (0 never)")
      ->check(CLI::IsMember({"fast", "standard", "old"}))
      ->capture_default_str();
  sel->add_option("--fin-pitch-min", a->finPitchMin,
                  "Lowest fin pitch, mm [4, or the inlet's with --fin-pitch-by-tliq yes; a value given "
                  "here is used as typed]");
  sel->add_option("--fin-pitch-max", a->finPitchMax, "Highest fin pitch, mm")->capture_default_str();
  sel->add_option("--fin-pitch-by-tliq", a->finPitchByTliq,
                  "Lowest fin pitch from the liquid inlet: 4 mm from 0 C, 6 from -25 C, 9 below")
      ->check(CLI::IsMember({"yes", "no"}))
      ->capture_default_str();
  sel->add_option("--poles", a->poles, "Pole counts ticked: 2, 4, 6, 8, 12 (fan motors), EC (given air flow) [all]")
      ->delimiter(',');
  AddSelectRunOptions(*sel, *a, "Liquid-cooler list file [the data root's " + std::string(kLCListMain) + "]");
  sel->callback([&ctx, a] { Select(*a, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
