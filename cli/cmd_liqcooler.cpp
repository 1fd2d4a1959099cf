// coolsel-cli liqcooler rate: one liquid (brine) air cooler rated the way the liquid-cooler
// window's "Расчет" does it. The design comes from a design file (JSON) or from a liquid-cooler
// list; the conditions are the window's fields with its initial values as defaults, and the one
// derived liquid quantity is first set from the liquid's energy balance with the required duty,
// as the window does on every change. Results are printed under the model's field names in the
// model's units (W, m³/s, kg/s, Pa, °C, fractions).
#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/DesignFile.h"
#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "modules/LCList.h"
#include "modules/LiqcoolerSelection.h"
#include "numerics/UnitUtil.h"
#include "properties/AirSpecifity.h"

namespace coolsel::cli {
namespace {

// Decimal separator of the temperatures in the Russian messages.
constexpr char kSep = ',';

// The window's initial fields: air 20 °C at 10 %, liquid 7 → 12 °C at 5 m³/h, 25 kW.
constexpr ConditionDefaults kDefaults{20, 10, 7, 12, 5, 25};

// --- The design ---

LiqcoolerProperty DesignFromFile(const std::string& path, const Context& ctx) {
  const DesignFile f = DesignFile::Load(path);
  LiqcoolerProperty d;
  ReadCoilDesign(f, ctx, d);
  if (f.has("TypeDC")) d.TypeDC = f.text("TypeDC");
  if (f.has("SeriaDC")) d.SeriaDC = f.text("SeriaDC");
  d.DefrostPower = f.number("DefrostPower", 0);
  d.StreamLenght = f.number("StreamLenght", 0);
  d.DefrostPrice = f.number("DefrostPrice", 0);
  return d;
}

LiqcoolerProperty LoadDesign(const DesignSource& s, const Context& ctx) {
  if (DesignFileChosen(s)) return DesignFromFile(s.design, ctx);
  LiqCoolerList list;
  std::string error;
  switch (ReadLCListFile(s.list, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(s.list) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  return PickFromList(list, s, "воздухоохладитель", FindLiqcooler);
}

// --- The rating ---

Json Rate(const DesignSource& source, const RateConditions& c, double frostMm, const Context& ctx) {
  LiqcoolerProperty d = LoadDesign(source, ctx);
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, c.liquid, ctx);

  RateMessages messages;
  const MessageSink sink = messages.sink();
  LCInputs in;
  SetConditions(in, &LCInputs::LiqVolFlow, chosen, sink, ValuesOf(c, kDefaults));
  RefuseGivenDerived(c);
  in.Dfrost = frostMm / 1000;
  if (const std::string frost = LCFrostBlocksAir(in.Dfrost, d.Geom); !frost.empty())
    throw InputError("--frost: " + frost);
  const LCDerived derived = DerivedOf(c.derive);
  bool converged = true;
  LCDeriveAsShown(in, derived, in.Liquid, &converged);
  WarnUnsettled(converged);
  FinishChecks(LCCheckMainInputs(in, derived, in.Liquid, kSep));

  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = kSep;

  Json out{{"Name", d.Name},
           {"SeriaDC", d.SeriaDC},
           {"TypeDC", d.TypeDC},
           {"AirMethod", d.AirMethod},
           {"CoilNumber", d.CoilNumber},
           {"FanNumber", d.FanNumber}};
  if (d.AirMethod == kAirFlowFans) out["FanName"] = d.FanProp.FanName;
  ConditionsJson(out, chosen.Name, in, in.TLiqOut, in.LiqVolFlow, in.Duty, c.derive);
  out["Dfrost"] = in.Dfrost;
  out["MoistureContent"] = MoistureContent(in.Humidity, in.TAir, in.Height);
  out["AirPressure"] = AirPressure(in.Height, in.TAir);

  // The window's "Расчет": air flow, then power and capacity when the fans can move the air; with
  // the outlet derived the air is humid and the design keeps the sensible part and the condensate.
  const SingleCapacity r = LCRateConfigured(d, in, in.Liquid, derived, d.CoilPower, kSep);
  for (const std::string& m : r.Messages) Report(sink, m);
  if (!AirFlowJson(out, d, r, messages)) return out;
  d.SecRes = d.tliqoutlet;
  KeepRated(d, r, in, in.Dfrost);
  out["Capacity"] = d.Capacity;
  out["CapacitySensible"] = d.CapacitySensible;
  out["Humidityinlet"] = d.Humidityinlet;
  out["Humidityoutlet"] = d.Humidityoutlet;
  out["lostwatermassCoil"] = d.lostwatermassCoil;
  RatedJson(out, d, c.distance);
  out["DefrostPower"] = d.DefrostPower;
  out["StreamLenght"] = d.StreamLenght;
  out["Price"] = d.Price;
  out["DefrostPrice"] = d.DefrostPrice;
  if (!messages.list.empty()) out["messages"] = messages.list;
  return out;
}

struct RateArgs {
  DesignSource source;
  RateConditions cond;
  double frost = 0;  // mm
};

const bool reg = RegisterCommands(75, [](CLI::App& app, Context& ctx) {
  CLI::App* lc = app.add_subcommand("liqcooler", "Liquid (brine) air coolers: rating of one design");
  lc->require_subcommand(1);

  auto a = std::make_shared<RateArgs>();
  CLI::App* rate = lc->add_subcommand(
      "rate",
      "Rate one liquid air cooler as the liquid-cooler window does: air flow (on the fan curve, "
      "against the coil with its frost), capacity with the derived liquid quantity, pressure drops "
      "at the mean liquid temperature, volume, area, mass, sound level. With the outlet derived "
      "the air is rated as humid air (condensate, sensible part, leaving humidity); the flow and "
      "the inlet are found with dry air, and CapacitySensible, Humidityinlet, Humidityoutlet and "
      "lostwatermassCoil then stay 0. TLiqIn, TLiqOut, VolFlow and Duty are the conditions, the "
      "derived one first set from the duty; the rating's own are tliqinlet, tliqoutlet and "
      "LiqVolFlow. Output in the model's units: W, m3/s, kg/s, Pa, C, kg/kg, fractions, m3, m2, kg, "
      "dB(A)");
  AddDesignOptions(*rate, a->source,
                   "Design file (JSON): the dry-cooler design fields (CoilNumber, DiamColl, "
                   "DiamInOutlet, InletNumber, AirFlowx or FanNumber with FanName or FanProp, ...), "
                   "Geom, and SeriaDC, DefrostPower, StreamLenght, DefrostPrice",
                   "Liquid-cooler list file (LiqCoolers/LiqCoolers/Main.DCList, .LCList)");
  AddConditionOptions(*rate, a->cond, kDefaults);
  rate->add_option("--frost", a->frost, "Frost (ice) layer on the fins, mm")->capture_default_str();
  rate->callback([&ctx, a] { PrintObject(Rate(a->source, a->cond, a->frost, ctx), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
