// coolsel-cli drycooler rate: one dry cooler rated the way the dry-cooler window's "Расчет" does
// it. The design comes from a design file (JSON) or from a dry-cooler list; the conditions are
// the window's fields with its initial values as defaults, and the one derived liquid quantity is
// first set from the energy balance with the required duty, as the window does on every change.
// Results are printed under the model's field names in the model's units (W, m³/s, kg/s, Pa, °C).
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/DesignFile.h"
#include "engines/Drycooler.h"
#include "modules/DCInputs.h"
#include "modules/DCList.h"

namespace coolsel::cli {
namespace {

// Elements per tube row: the window always rates with 5.
constexpr int kElements = 5;
// Decimal separator of the temperatures in the Russian messages.
constexpr char kSep = ',';

// The window's initial fields: air 30 °C dry, liquid 45 → 40 °C at 20 m³/h, 100 kW.
constexpr ConditionDefaults kDefaults{30, 0, 45, 40, 20, 100};

// --- The design ---

DrycoolerProperty DesignFromFile(const std::string& path, const Context& ctx) {
  const DesignFile f = DesignFile::Load(path);
  DrycoolerProperty d;
  ReadCoilDesign(f, ctx, d);
  if (f.has("TypeDC")) d.TypeDC = f.text("TypeDC");
  return d;
}

// --- The conditions ---

// The derived liquid quantity from the energy balance, as the window keeps it up to date.
void DeriveFromDuty(DCInputs& in, const std::string& derive) {
  TLiquid& L = in.Liquid;
  const double p = in.Concentration;
  bool converged = true;
  if (derive == "tout") {
    if (in.VolFlow > 0 && in.Duty > 0)
      in.TLiqOut = Fixed2(TLiqOutByDuty(L, p, in.VolFlow, in.Duty, in.TLiqIn, &converged));
  } else if (derive == "tin") {
    if (in.VolFlow > 0) in.TLiqIn = Fixed2(TLiqInByDuty(L, p, in.VolFlow, in.Duty, in.TLiqOut, &converged));
  } else if (in.TLiqOut < in.TLiqIn) {
    in.VolFlow = Fixed2(FlowByDuty(L, p, in.Duty, in.TLiqOut, in.TLiqIn) * 3600) / 3600;
  }
  if (!converged)
    std::cerr << "coolsel-cli: внимание: температура по балансу с требуемой производительностью не "
                 "установилась, взято последнее приближение\n";
}

// The window's checks of the conditions: failures stop the rating with all their texts, warnings
// are printed and the rating goes on.
void CheckInputs(DCInputs& in, const std::string& derive) {
  const bool inGiven = derive != "tin", outGiven = derive != "tout";
  InputChecks checks;
  CheckLiquidAndSite(checks, in.Liquid, in.Concentration, inGiven, in.TLiqIn, outGiven, in.TLiqOut,
                     in.Height, in.Humidity);
  checks.fail(derive == "flow" && !(in.TLiqIn > in.TLiqOut), "Температура на выходе должна быть меньше температуры на входе");
  checks.fail(inGiven && !(in.TLiqIn > in.TAir), "Температура воздуха должна быть меньше температуры жидкости на входе");
  checks.fail(outGiven && !(in.TLiqOut > in.TAir), "Температура воздуха должна быть меньше температуры жидкости на выходе");
  checks.fail(in.TAir < -70, "Температура воздуха ниже допустимой!");
  checks.fail(!(in.VolFlow > 0), "Расход должен быть больше нуля!");
  checks.fail(!(in.Duty > 0), "Требуемая производительность должна быть больше 0!");
  checks.warn(in.TAir < -35, "Температура воздуха ниже допустимой рабочей температуры вентилятора!");
  checks.warn(in.Liquid.FrozenPoint(in.Concentration) > in.TAir,
              "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!");
  checks.finish();
}

// --- The rating ---

Json Rate(const DesignSource& source, const RateConditions& c, const Context& ctx) {
  DrycoolerProperty d = LoadDesign(source, ctx, DesignFromFile, ReadDCListFile, "драйкулер", FindDrycooler);
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, c.liquid, ctx);
  if (c.conc < 0 || c.conc > 100) throw InputError("--conc: концентрация вне 0…100 %");

  RateMessages messages;
  const MessageSink sink = messages.sink();
  DCInputs in;
  in.Liquid = TLiquid(chosen, sink);
  in.TAir = c.tair;
  in.Humidity = c.rh / 100;
  in.Height = c.alt;
  in.Concentration = chosen.atribute == kLiqSolution ? c.conc : 0;
  in.TLiqIn = c.tliqIn.value_or(kDefaults.tliqIn);
  in.TLiqOut = c.tliqOut.value_or(kDefaults.tliqOut);
  in.VolFlow = c.flow.value_or(kDefaults.flow) / 3600;
  in.Duty = c.duty * 1000;
  in.DutykW = c.duty;
  RefuseGivenDerived(c);
  DeriveFromDuty(in, c.derive);
  CheckInputs(in, c.derive);

  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = kSep;

  Json out{{"Name", d.Name},
           {"AirMethod", d.AirMethod},
           {"CoilNumber", d.CoilNumber},
           {"FanNumber", d.FanNumber}};
  if (d.AirMethod == kAirFlowFans) out["FanName"] = d.FanProp.FanName;
  out["Liquid"] = chosen.Name;
  out["Concentration"] = in.Concentration;
  out["TAir"] = in.TAir;
  out["Humidity"] = in.Humidity;
  out["Height"] = in.Height;
  out["TLiqIn"] = in.TLiqIn;
  out["TLiqOut"] = in.TLiqOut;
  out["VolFlow"] = in.VolFlow;
  out["Duty"] = in.Duty;
  out["derive"] = c.derive;

  d.AirFlow(in.TAir, in.Humidity);
  out["AirFlowx"] = d.AirFlowx;
  out["MassAirflow"] = d.MassAirflow;
  out["enable"] = d.enable;
  // The window stops here when the fans cannot move the air.
  if (!d.enable) {
    out["messages"] = messages.list;
    return out;
  }
  d.CoilPower = d.AirMethod == kAirFlowFans ? d.FanNumber * d.FanProp.MaxPower : d.CoilPower;

  int code = kCoilOk;
  std::string mess;
  double tairout = 0;
  if (c.derive == "tout") {
    double tout = 0;
    d.CapCoilTinVFM(kElements, in.TLiqIn, in.TAir, in.VolFlow, tout, tairout, code, mess);
    d.tliqinlet = in.TLiqIn;
    d.tliqoutlet = tout;
    d.LiqVolFlow = in.VolFlow;
  } else if (c.derive == "flow") {
    double V = 0;
    d.CapCoilTinTout(kElements, in.TLiqIn, in.TLiqOut, in.TAir, V, tairout, code, mess);
    d.tliqinlet = in.TLiqIn;
    d.tliqoutlet = in.TLiqOut;
    d.LiqVolFlow = V;
  } else {
    double tin = 0;
    d.CapCoilToutVF(kElements, in.TLiqOut, in.VolFlow, in.TAir, tin, tairout, code, mess);
    d.tliqinlet = tin;
    d.tliqoutlet = in.TLiqOut;
    d.LiqVolFlow = in.VolFlow;
  }
  d.tairoutlet = tairout;
  d.codemistake = code;
  d.messmistake = mess;
  // At the rated flow, which for a derived flow is the rating's own.
  d.LiqPressuredrop(d.LiqVolFlow, (d.tliqinlet + d.tliqoutlet) / 2);
  d.AirPressureDrop(d.AirFlowx / d.CoilNumber, in.TAir, in.Humidity, in.Height);

  out["Capacity"] = d.Capacity;
  out["tliqinlet"] = d.tliqinlet;
  out["tliqoutlet"] = d.tliqoutlet;
  out["tairoutlet"] = d.tairoutlet;
  out["LiqVolFlow"] = d.LiqVolFlow;
  out["APD"] = d.APD;
  out["LPD"] = d.LPD;
  out["HPD"] = d.HPD;
  PutUnitResults(out, d, d.InletVolume(), c.distance);
  if (!messages.list.empty()) out["messages"] = messages.list;
  return out;
}

const bool reg = RegisterCommands(70, [](CLI::App& app, Context& ctx) {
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
                   "Dry-cooler list file (.DCList)");
  AddConditionOptions(*rate, a->cond, kDefaults);
  rate->callback([&ctx, a] { PrintObject(Rate(a->source, a->cond, ctx), ctx, std::cout); });
});

}  // namespace
}  // namespace coolsel::cli
