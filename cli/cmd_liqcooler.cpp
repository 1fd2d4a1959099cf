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
#include "cli/LiqcoolerRate.h"
#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "modules/LCList.h"
#include "numerics/UnitUtil.h"
#include "properties/AirSpecifity.h"

namespace coolsel::cli {
namespace {

// Elements per tube row: the window always rates with 5.
constexpr int kElements = 5;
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

// --- The conditions ---

// The derived liquid quantity from the energy balance, as the window keeps it up to date.
void DeriveFromDuty(LCInputs& in, const std::string& derive) {
  TLiquid& L = in.Liquid;
  const double p = in.Concentration;
  bool converged = true;
  if (derive == "tin") {
    if (in.Duty > 0 && in.LiqVolFlow > 0)
      in.TLiqIn = Fixed2(LiqTinHeating(L, p, in.LiqVolFlow, in.Duty, in.TLiqOut, &converged));
  } else if (derive == "tout") {
    if (in.LiqVolFlow > 0 && in.Duty > 0)
      in.TLiqOut = Fixed2(LiqToutHeating(L, p, in.LiqVolFlow, in.Duty, in.TLiqIn, &converged));
  } else if (in.TLiqOut > in.TLiqIn && in.Duty > 0) {
    in.LiqVolFlow = Fixed2(LiqFlowByDuty(L, p, in.Duty, in.TLiqOut, in.TLiqIn) * 3600) / 3600;
  }
  if (!converged)
    std::cerr << "coolsel-cli: внимание: температура по балансу с требуемой производительностью не "
                 "установилась, взято последнее приближение\n";
}

// The window's checks of the conditions, in its order.
void CheckInputs(LCInputs& in, const std::string& derive) {
  const bool inGiven = derive != "tin", outGiven = derive != "tout";
  InputChecks checks;
  CheckLiquidAndSite(checks, in.Liquid, in.Concentration, inGiven, in.TLiqIn, outGiven, in.TLiqOut,
                     in.Height, in.Humidity);
  checks.fail(derive == "flow" && !(in.TLiqIn < in.TLiqOut),
              "Температура на входе должна быть меньше температуры на выходе");
  checks.fail(inGiven && !(in.TLiqIn < in.TAir),
              "Температура воздуха должна быть больше температуры жидкости на входе");
  checks.fail(outGiven && !(in.TLiqOut < in.TAir),
              "Температура воздуха должна быть больше температуры жидкости на выходе");
  checks.fail(in.TAir < -70, "Температура воздуха ниже допустимой!");
  checks.fail(!(in.LiqVolFlow > 0), "Расход должен быть больше 0");
  checks.fail(!(in.Duty > 0), "Требуемая производительность должна быть больше 0");
  checks.warn(in.TAir < -45, "Температура воздуха ниже допустимой рабочей температуры вентилятора!");
  checks.finish();
}

// A frost layer must leave the air a way between the fins and between the tubes.
void CheckFrost(double Dfrost, const Geometry& g) {
  if (!(Dfrost >= 0)) throw InputError("--frost: толщина льда не может быть отрицательной");
  const double finGap = g.FinStepX - g.TicknessLamX;
  const double diagonal = std::sqrt((g.Sfx / 2) * (g.Sfx / 2) + g.Sdx * g.Sdx);
  const double tubeGap = std::min(g.Sfx, diagonal) - g.DnarX;
  if (!(2 * Dfrost < finGap) || !(2 * Dfrost < tubeGap))
    throw InputError("--frost: лед толщиной " + FormatGeneral(Dfrost * 1000, '.') +
                     " мм закрывает проход воздуха (зазор между ламелями " +
                     FormatGeneral(finGap * 1000, '.') + " мм, между трубками " +
                     FormatGeneral(tubeGap * 1000, '.') + " мм)");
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
  out["Liquid"] = r.Liquid.Name;
  out["Concentration"] = in.Concentration;
  out["TAir"] = in.TAir;
  out["Humidity"] = in.Humidity;
  out["Height"] = in.Height;
  out["Dfrost"] = in.Dfrost;
  out["TLiqIn"] = in.TLiqIn;
  out["TLiqOut"] = in.TLiqOut;
  out["VolFlow"] = in.LiqVolFlow;
  out["Duty"] = in.Duty;
  out["derive"] = c.derive;
  out["MoistureContent"] = MoistureContent(in.Humidity, in.TAir, in.Height);
  out["AirPressure"] = AirPressure(in.Height, in.TAir);
  out["AirFlowx"] = d.AirFlowx;
  out["MassAirflow"] = d.MassAirflow;
  out["enable"] = d.enable;
  // The window stops after the air flow when the fans cannot move the air; what AirFlow said is
  // the result.
  if (!r.Rated) {
    out["codemistake"] = d.codemistake;
    out["messmistake"] = d.messmistake;
    if (!r.Messages.list.empty()) out["messages"] = r.Messages.list;
    return out;
  }
  out["Capacity"] = d.Capacity;
  out["CapacitySensible"] = d.CapacitySensible;
  out["Humidityinlet"] = d.Humidityinlet;
  out["Humidityoutlet"] = d.Humidityoutlet;
  out["lostwatermassCoil"] = d.lostwatermassCoil;
  out["tliqinlet"] = d.tliqinlet;
  out["tliqoutlet"] = d.tliqoutlet;
  out["tairoutlet"] = d.tairoutlet;
  out["LiqVolFlow"] = d.LiqVolFlow;
  out["APD"] = d.APD;
  out["LPD"] = d.LPD;
  out["HPD"] = d.HPD;
  out["codemistake"] = d.codemistake;
  out["messmistake"] = d.messmistake;
  out["CoilPower"] = d.CoilPower;
  out["InletVolume"] = d.InletVolume();
  out["ExtArea"] = d.ExtArea();
  out["massFanandCoil"] = d.massFanandCoil();
  out["NoiseLevel"] = d.NoiseLevel;
  out["r"] = c.distance;
  out["NoiselevelfromDistance10"] = d.NoiselevelfromDistance10(c.distance);
  out["DefrostPower"] = d.DefrostPower;
  out["StreamLenght"] = d.StreamLenght;
  out["Price"] = d.Price;
  out["DefrostPrice"] = d.DefrostPrice;
  if (!r.Messages.list.empty()) out["messages"] = r.Messages.list;
  return out;
}

const bool reg = RegisterCommands(75, [](CLI::App& app, Context& ctx) {
  CLI::App* lc = app.add_subcommand("liqcooler", "Liquid (brine) air coolers: rating of one design");
  lc->require_subcommand(1);

  auto a = std::make_shared<LiqcoolerRateArgs>();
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
                   "Liquid-cooler list file (LiqCoolers/LiqCoolers/Main.DCList, .LCList)");
  AddConditionOptions(cmd, a.cond, kDefaults);
  cmd.add_option("--frost", a.frost, "Frost (ice) layer on the fins, mm")->capture_default_str();
}

void RateLiqcooler(LiqcoolerRating& r, const LiqcoolerRateArgs& a, const Context& ctx) {
  const RateConditions& c = a.cond;
  LiqcoolerProperty& d = r.Design;
  d = LoadDesign(a.source, ctx);
  const std::vector<liq> liquids = LoadLiquids(ctx);
  r.Liquid = ChooseLiquid(liquids, c.liquid, ctx);
  if (c.conc < 0 || c.conc > 100) throw InputError("--conc: концентрация вне 0…100 %");
  RefuseGivenDerived(c);

  const MessageSink sink = r.Messages.sink();
  LCInputs& in = r.Inputs;
  in.Liquid = TLiquid(r.Liquid, sink);
  in.TAir = c.tair;
  in.Humidity = c.rh / 100;
  in.Height = c.alt;
  in.Concentration = r.Liquid.atribute == kLiqSolution ? c.conc : 0;
  in.TLiqIn = c.tliqIn.value_or(kDefaults.tliqIn);
  in.TLiqOut = c.tliqOut.value_or(kDefaults.tliqOut);
  in.LiqVolFlow = c.flow.value_or(kDefaults.flow) / 3600;
  in.Duty = c.duty * 1000;
  in.DutykW = c.duty;
  in.Dfrost = a.frost / 1000;
  CheckFrost(in.Dfrost, d.Geom);
  DeriveFromDuty(in, c.derive);
  CheckInputs(in, c.derive);

  d.Bind(in);
  d.Messages = sink;
  d.DecimalSeparator = kSep;
  d.AirFlow(in.TAir, in.Humidity);
  r.Rated = d.enable;
  if (!r.Rated) return;
  if (d.AirMethod == kAirFlowFans) d.CoilPower = d.FanNumber * d.FanProp.MaxPower;

  int code = kCoilOk;
  std::string mess;
  double tairout = 0;
  if (c.derive == "tout") {
    double tout = 0, humout = 0, water = 0;
    d.CapCoilTinVFM(in.Height, in.Humidity, humout, kElements, in.TLiqIn, in.TAir, in.LiqVolFlow,
                    tout, tairout, water, code, mess);
    d.tliqinlet = in.TLiqIn;
    d.tliqoutlet = tout;
    d.LiqVolFlow = in.LiqVolFlow;
  } else if (c.derive == "flow") {
    double V = 0;
    d.CapCoilTinTout(kElements, in.TLiqIn, in.TLiqOut, in.TAir, V, tairout, code, mess);
    d.tliqinlet = in.TLiqIn;
    d.tliqoutlet = in.TLiqOut;
    d.LiqVolFlow = V;
  } else {
    double tin = 0;
    d.CapCoilToutVF(kElements, in.TLiqOut, in.LiqVolFlow, in.TAir, tin, tairout, code, mess);
    d.tliqinlet = tin;
    d.tliqoutlet = in.TLiqOut;
    d.LiqVolFlow = in.LiqVolFlow;
  }
  d.tairoutlet = tairout;
  d.SecRes = d.tliqoutlet;
  d.codemistake = code;
  d.messmistake = mess;
  // At the rated flow, which for a derived flow is the rating's own.
  d.LiqPressuredrop(d.LiqVolFlow, (d.tliqinlet + d.tliqoutlet) / 2);
  d.AirPressureDrop(d.AirFlowx / d.CoilNumber, in.TAir, in.Humidity, in.Height, in.Dfrost);
}

}  // namespace coolsel::cli
