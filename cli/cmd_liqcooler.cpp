// coolsel-cli liqcooler rate: one liquid (brine) air cooler rated the way the liquid-cooler
// window's "Расчет" does it. The design comes from a design file (JSON) or from a liquid-cooler
// list (the start list when only --index or --name is given); the conditions are the window's fields with its initial values as defaults, and the one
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
#include "cli/LiqcoolerRate.h"
#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "modules/LCList.h"
#include "modules/LiqcoolerSelection.h"
#include "numerics/UnitUtil.h"
#include "properties/AirSpecifity.h"

namespace coolsel::cli {
namespace {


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

// --- The rating ---

// The rating's figures under the model's field names, in the model's units.
Json RateJson(const LiqcoolerRating& r, const RateConditions& c) {
  const LiqcoolerProperty& d = r.Design;
  const LCInputs& in = r.Inputs;
  Json out{{"Name", d.Name},
           {"SeriaDC", d.SeriaDC},
           {"TypeDC", d.TypeDC},
           {"AirMethod", d.AirMethod},
           {"CoilNumber", d.CoilNumber},
           {"FanNumber", d.FanNumber}};
  if (d.AirMethod == kAirFlowFans) out["FanName"] = d.FanProp.FanName;
  ConditionsJson(out, r.Liquid.Name, in, in.TLiqOut, in.LiqVolFlow, in.Duty, c.derive);
  out["Dfrost"] = in.Dfrost;
  out["MoistureContent"] = MoistureContent(in.Humidity, in.TAir, in.Height);
  out["AirPressure"] = AirPressure(in.Height, in.TAir);
  if (!AirFlowJson(out, d, r.Capacity, r.Messages)) return out;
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
  if (!r.Messages.list.empty()) out["messages"] = r.Messages.list;
  return out;
}

const bool reg = RegisterCommands(75, {"liqcooler"}, [](CLI::App& app, Context& ctx) {
  auto a = std::make_shared<LiqcoolerRateArgs>();
  CLI::App* rate = &AddRateCommand(
      app, "liqcooler", "Liquid (brine) air coolers: rating of one design",
      "Rate one liquid air cooler as the liquid-cooler window does: air flow (on the fan curve, "
      "against the coil with its frost), capacity with the derived liquid quantity, pressure drops "
      "at the mean liquid temperature, volume, area, mass, sound level. With the outlet derived "
      "the air is rated as humid air (condensate, sensible part, leaving humidity); the flow and "
      "the inlet are found with dry air, and CapacitySensible, Humidityinlet, Humidityoutlet and "
      "lostwatermassCoil then stay 0. TLiqIn, TLiqOut, VolFlow and Duty are the conditions, the "
      "derived one first set from the duty; the rating's own are tliqinlet, tliqoutlet and "
      "LiqVolFlow. Output in the model's units: W, m3/s, kg/s, Pa, C, kg/kg, fractions, m3, m2, kg, "
      "dB(A)");
  AddLiqcoolerRateOptions(*rate, *a);
  rate->callback([&ctx, a] {
    LiqcoolerRating r;
    RateLiqcooler(r, *a, ctx);
    PrintObject(RateJson(r, a->cond), ctx, std::cout);
  });
});

}  // namespace

void AddLiqcoolerRateOptions(CLI::App& cmd, LiqcoolerRateArgs& a) {
  AddDesignOptions(cmd, a.source,
                   "Design file (JSON): the dry-cooler design fields (CoilNumber, DiamColl, "
                   "DiamInOutlet, InletNumber, AirFlowx or FanNumber with FanName or FanProp, ...), "
                   "Geom, and SeriaDC, DefrostPower, StreamLenght, DefrostPrice",
                   "Liquid-cooler list file (.DCList, .LCList)", kLCListMain);
  AddConditionOptions(cmd, a.cond, kDefaults);
  cmd.add_option("--frost", a.frost, "Frost (ice) layer on the fins, mm")->capture_default_str();
}

void PrepareLiqcooler(LiqcoolerRating& r, const LiqcoolerRateArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  const RateConditions& c = a.cond;
  LiqcoolerProperty& d = r.Design;
  d = LoadDesign(a.source, ctx, DesignFromFile, ReadLCListFile, "воздухоохладитель");
  const std::vector<liq> liquids = LoadLiquids(ctx);
  r.Liquid = ChooseLiquid(liquids, c.liquid, ctx);

  const MessageSink sink = r.Messages.sink(ctx.tr);
  LCInputs& in = r.Inputs;
  SetConditions(in, &LCInputs::LiqVolFlow, r.Liquid, sink, ValuesOf(c, kDefaults));
  RefuseGivenDerived(c);
  in.Dfrost = a.frost / 1000;
  if (const std::string frost = LCFrostBlocksAir(in.Dfrost, d.Geom); !frost.empty())
    throw InputError("--frost: " + frost);
  r.Derived = DerivedOf(c.derive);
  bool converged = true;
  LCDeriveAsShown(in, r.Derived, in.Liquid, &converged);
  WarnUnsettled(converged, ctx);
  FinishChecks(LCCheckMainInputs(in, r.Derived, in.Liquid, kSep), ctx);

  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = kSep;
}

void RateLiqcooler(LiqcoolerRating& r, const LiqcoolerRateArgs& a, const Context& ctx) {
  const char kSep = ctx.sep();
  PrepareLiqcooler(r, a, ctx);
  LiqcoolerProperty& d = r.Design;
  LCInputs& in = r.Inputs;
  const MessageSink& sink = d.Messages;
  // The window's "Расчет": air flow, then power and capacity when the fans can move the air; with
  // the outlet derived the air is humid and the design keeps the sensible part and the condensate.
  r.Capacity = LCRateConfigured(d, in, in.Liquid, r.Derived, d.CoilPower, kSep);
  for (const std::string& m : r.Capacity.Messages) Report(sink, m);
  if (!r.Capacity.Rated) return;
  d.SecRes = d.tliqoutlet;
  KeepRated(d, r.Capacity, in, in.Dfrost);
}

}  // namespace coolsel::cli
