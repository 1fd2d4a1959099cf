// coolsel-cli drycooler rate: one dry cooler rated the way the dry-cooler window's "Расчет" does
// it. The design comes from a design file (JSON) or from a dry-cooler list (the start list when
// only --index or --name is given); the conditions are the window's fields with its initial
// values as defaults, and the one derived liquid quantity is first set from the energy balance
// with the required duty, as the window does on every change.
// Results are printed under the model's field names in the model's units (W, m³/s, kg/s, Pa, °C).
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/DrycoolerCommon.h"
#include "cli/DesignFile.h"
#include "engines/Drycooler.h"
#include "modules/DCInputs.h"
#include "modules/DCList.h"
#include "modules/DrycoolerSelection.h"

namespace coolsel::cli {
namespace {


// --- The rating ---

Json Rate(const DesignSource& source, const RateConditions& c, const Context& ctx) {
  const char kSep = ctx.sep();
  DrycoolerProperty d = LoadDesign(source, ctx, DrycoolerFromFile, ReadDCListFile, "драйкулер");
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, c.liquid, ctx);

  RateMessages messages;
  const MessageSink sink = messages.sink(ctx.tr);
  DCInputs in;
  SetConditions(in, &DCInputs::VolFlow, chosen, sink, ValuesOf(c, kDrycoolerDefaults));
  RefuseGivenDerived(c);
  const DCDerived derived = DerivedOf(c.derive);
  bool converged = true;
  DeriveAsShown(in, derived, in.Liquid, &converged);
  WarnUnsettled(converged, ctx);
  FinishChecks(CheckMainInputs(in, derived, in.Liquid, kSep), ctx);

  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = kSep;

  Json out{{"Name", d.Name},
           {"AirMethod", d.AirMethod},
           {"CoilNumber", d.CoilNumber},
           {"FanNumber", d.FanNumber}};
  if (d.AirMethod == kAirFlowFans) out["FanName"] = d.FanProp.FanName;
  ConditionsJson(out, chosen.Name, in, in.TLiqOut, in.VolFlow, in.Duty, c.derive);

  // The window's "Расчет": air flow, then power and capacity when the fans can move the air.
  const SingleCapacity r = RateConfigured(d, in, in.Liquid, derived, d.CoilPower, kSep);
  for (const std::string& m : r.Messages) Report(sink, m);
  if (!AirFlowJson(out, d, r, messages)) return out;
  KeepRated(d, r, in, 0);
  out["Capacity"] = d.Capacity;
  RatedJson(out, d, c.distance);
  if (!messages.list.empty()) out["messages"] = messages.list;
  return out;
}

const bool reg = RegisterCommands(70, {"drycooler"}, [](CLI::App& app, Context& ctx) {
  auto a = std::make_shared<RateCommandArgs<RateConditions>>();
  CLI::App* rate = &AddRateCommand(
      app, "drycooler", "Dry coolers: rating of one design",
      "Rate one dry cooler as the dry-cooler window does: air flow (on the fan curve), capacity with "
      "the derived liquid quantity, pressure drops at the mean liquid temperature, volume, area, "
      "mass, sound level. TLiqIn, TLiqOut, VolFlow and Duty are the conditions, the derived one "
      "first set from the duty as the window does; the rating's own are tliqinlet, tliqoutlet and "
      "LiqVolFlow. Output in the model's units: W, m3/s, kg/s, Pa, C, m3, m2, kg, dB(A)");
  AddDesignOptions(*rate, a->source,
                   "Design file (JSON): the catalogue fields (CoilNumber, DiamColl, DiamInOutlet, "
                   "InletNumber, AirFlowx or FanNumber with FanName or FanProp, ...) and Geom",
                   "Dry-cooler list file (.DCList)", kDCListMain);
  AddConditionOptions(*rate, a->cond, kDrycoolerDefaults);
  rate->callback([&ctx, a] { PrintObject(Rate(a->source, a->cond, ctx), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
