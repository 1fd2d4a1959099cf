// coolsel-cli condenser rate: one air-cooled condenser rated the way the condenser window's
// "Расчет" does it. The design comes from a design file (JSON) or an entry of a condenser list
// (the demo start list when only --index or --name is given); the conditions are the window's
// fields with its initial values as defaults and its checks. Results are printed under the
// model's field names in the model's units (W, kg/s, m³/s, Pa, °C, m²); --report adds the short
// technical sheet in Russian or English.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/CondenserCommon.h"
#include "cli/DesignFile.h"
#include "engines/Condenser.h"
#include "modules/CNList.h"
#include "modules/CondenserSelection.h"

namespace coolsel::cli {
namespace {


struct Conditions : CondenserRateConditions {
  std::string report;  // "", "ru" or "en"
  bool sheet = false;  // the sheet in the window's default language
};

// --- The rating ---

void Rate(DesignSource s, Conditions c, const Context& ctx) {
  const char kSep = ctx.sep();
  if (c.sheet && c.report.empty()) c.report = ctx.langCode();
  CondProperty d = LoadCondenser(s, ctx);
  const TRef ref = LoadRefrigerant(ctx, c.ref);

  const TCondInputs in = CondenserRateInputs(c, ref, ctx);

  d.Ref = &ref;
  d.ipts = in;
  RateMessages messages;
  d.Messages = messages.sink(ctx.tr);
  d.MainSolveM();

  Json out{{"Name", d.Name}, {"AirMethod", d.AirMethod}, {"CoilNumber", d.CoilNumber}, {"FanNumber", d.FanNumber}};
  if (d.AirMethod == kAirFlowFans) out["FanName"] = d.FanProp.FanName;
  out["ref"] = c.ref;
  out["tAirIn"] = in.tAirIn;
  out["humidity"] = in.humidity;
  out["height"] = in.height;
  out["tCondDew"] = in.tCondDew;
  out["tVapIn"] = in.tVapIn;
  out["tSC"] = in.tSC;
  out["duty"] = in.duty;
  out["foulingAir"] = in.foulingAir;
  out["foulingRef"] = in.foulingRef;
  out["FinningEnable"] = d.Finning.Enable;

  out["AirFlowx"] = d.AirFlowx;
  out["MassAirflow"] = d.MassAirflow;
  out["enable"] = d.enable;
  if (d.enable && d.AirMethod == kAirFlowFans) d.CoilPower = d.FanNumber * d.FanProp.MaxPower;
  // The air drop as the window shows it, at the inlet air.
  if (d.CoilNumber > 0) d.AirPressureDrop(d.AirFlowx / d.CoilNumber, in.tAirIn, in.humidity, in.height);
  out["Capacity"] = d.Capacity;
  out["massflow"] = d.massflow;
  out["APD"] = d.APD;
  out["LPD"] = d.LPD;
  out["IPD"] = d.IPD;
  out["OPD"] = d.OPD;
  out["tDew"] = d.tDew;
  out["Tbubble"] = d.Tbubble;
  out["TRefOut"] = d.TRefOut;
  out["TAirOut"] = d.TAirOut;
  out["tAirBubble"] = d.tAirBubble;
  out["tAirDew"] = d.tAirDew;
  out["PartSh"] = d.PartSh;
  out["PartCond"] = d.PartCond;
  out["PartSC"] = d.PartSC;
  out["InArea"] = d.InArea;
  out["DpSh"] = d.DpSh;
  out["DPCond"] = d.DPCond;
  out["DPSC"] = d.DPSC;
  out["LoafDP"] = d.LoafDP;
  out["qFull"] = d.qFull;
  out["Passes"] = d.Passes;
  out["aL"] = d.aL;
  out["aTAir"] = d.aTAir;
  out["aTRef"] = d.aTRef;
  PutUnitResults(out, d, d.InletVolume(), c.distance);
  if (!messages.list.empty()) out["messages"] = messages.list;

  Json sheet = Json::array();
  if (!c.report.empty()) {
    const TTechar t = d.shortReport(c.report == "en" ? 1 : 0, c.report == "en" ? '.' : kSep);
    for (const TecharString& line : t.getList())
      sheet.push_back(Json{{"parameter", line.parameter}, {"value", line.value}});
  }
  if (ctx.format == "json") {
    if (!c.report.empty()) out["shortReport"] = sheet;
    PrintObject(out, ctx, std::cout);
    return;
  }
  PrintObject(out, ctx, std::cout);
  if (!c.report.empty()) {
    std::cout << "\n";
    PrintRows(sheet, ctx, std::cout);
  }
}

const bool reg = RegisterCommands(75, {"condenser"}, [](CLI::App& app, Context& ctx) {
  auto a = std::make_shared<RateCommandArgs<Conditions>>();
  CLI::App* rate = &AddRateCommand(
      app, "condenser", "Air-cooled condensers: rating of one design",
      "Rate one condenser as the condenser window does: air flow (on the fan curve), the refrigerant "
      "mass flow at which the desuperheating, condensing and subcooling zones fill the tubes, "
      "capacity, zone parts, temperatures, refrigerant, header and air pressure drops, volume, "
      "area, mass, sound level. Output in the model's units: W, kg/s, m3/s, Pa, C, m3, m2, kg, dB(A)");
  AddDesignOptions(*rate, a->source,
                   "Design file (JSON): CoilNumber, DiamInColl, DiamOutColl, DiamInlet, DiamOutlet, "
                   "InletNumber, OutletNumber, FinningRecord, TypeCN, AirFlowx or FanNumber with "
                   "FanName or FanProp, ... and Geom",
                   "Condenser list file (.CNList)", kCNListMain);
  Conditions& c = a->cond;
  AddCondenserRateOptions(*rate, c);
  rate->add_option("--report", c.report, "Add the short technical sheet: ru or en")
      ->check(CLI::IsMember({"ru", "en"}));
  rate->add_flag("--sheet", c.sheet, "Add the short technical sheet in Russian (as --report ru)");
  rate->callback([&ctx, a] { Rate(a->source, a->cond, ctx); });
});

}  // namespace
}  // namespace coolsel::cli
