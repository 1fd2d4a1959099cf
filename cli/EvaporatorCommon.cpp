#include "cli/EvaporatorCommon.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "cli/CoilRateCommon.h"
#include "engines/Liqcooler.h"
#include "modules/STEvList.h"
#include "modules/STEvSelection.h"
#include "numerics/UnitUtil.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::cli {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

CLI::App& EvaporatorGroup(CLI::App& app) {
  for (CLI::App* sub : app.get_subcommands([](CLI::App* a) { return a->get_name() == "evaporator"; })) return *sub;
  CLI::App* ev = app.add_subcommand("evaporator", "Shell-and-tube evaporators: rating of designs");
  ev->require_subcommand(1);
  return *ev;
}

void AddEvapConditionOptions(CLI::App& cmd, EvapConditions& c) {
  cmd.add_option("--ref", c.ref, "Refrigerant name (Refdata/mass<NAME>.ref); the window's 7th by default");
  cmd.add_option("--liquid", c.liquid, "Liquid: Russian or English name or index (\"liquid list\"); the first by default");
  cmd.add_option("--conc", c.conc, "Liquid concentration (Percentage), %")->check(CLI::NonNegativeNumber)->capture_default_str();
  cmd.add_option("--duty", c.duty, "Required duty (Duty), kW")->capture_default_str();
  cmd.add_option("--tevap", c.tevap, "Evaporating dew temperature at the outlet (TEvapDew), C")->capture_default_str();
  cmd.add_option("--tcond", c.tcond, "Condensing temperature (tCond), C")->capture_default_str();
  cmd.add_option("--subcool", c.subcool, "Subcooling (tsc), K")->check(CLI::NonNegativeNumber)->capture_default_str();
  cmd.add_option("--superheat", c.superheat, "Superheat (tsh), K")->check(CLI::NonNegativeNumber)->capture_default_str();
  cmd.add_option("--tliq-in", c.tliqIn, "Liquid inlet temperature (tLiqIn), C")->capture_default_str();
  cmd.add_option("--tliq-out", c.tliqOut, "Liquid outlet temperature (tLiqOut), C")->capture_default_str();
  cmd.add_option("--flow", c.flow,
                 "Liquid flow at the inlet (VolFlowLiqIn), m3/h; derived from the duty and the liquid "
                 "temperatures when absent");
  cmd.add_option("--fouling-liq", c.foulingLiq, "Liquid-side fouling (Foulingliq), m2K/W")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  cmd.add_option("--fouling-ref", c.foulingRef, "Refrigerant-side fouling (FoulingRef), m2K/W")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  cmd.add_flag("--chen", c.chen, "Boiling coefficient averaged over the quality (AlfaEvCalculateMethod 1)");
}

std::unique_ptr<EvapSetup> PrepareEvapConditions(const EvapConditions& c, const Context& ctx) {
  const char kSep = ctx.sep();
  auto s = std::make_unique<EvapSetup>();
  s->refName = c.ref;
  s->ref = LoadRefrigerant(ctx, s->refName);
  const std::vector<liq> liquids = LoadLiquids(ctx);
  const liq& chosen = ChooseLiquid(liquids, c.liquid, ctx);
  s->liquidName = chosen.Name;
  RateMessages liquidMessages;
  s->liquid = TLiquid(chosen, liquidMessages.sink(ctx.tr));

  STEvInputs& in = s->in;
  in.Duty = c.duty * 1000;
  in.TEvapDew = c.tevap;
  in.tCond = c.tcond;
  in.tsc = c.subcool;
  in.tsh = c.superheat;
  in.tLiqIn = c.tliqIn;
  in.tLiqOut = c.tliqOut;
  in.Percentage = c.conc;
  in.Foulingliq = c.foulingLiq;
  in.FoulingRef = c.foulingRef;
  in.AlfaEvCalculateMethod = c.chen ? 1 : 0;
  for (double v : {c.duty, c.tevap, c.tcond, c.subcool, c.superheat, c.tliqIn, c.tliqOut, c.conc, c.foulingLiq,
                   c.foulingRef})
    if (!std::isfinite(v)) throw InputError("условия должны быть числами");

  // The flow field as the window shows it once open: derived from the duty (two decimals, m³/h)
  // unless typed; its initial text where the balance gives nothing.
  if (c.flow) {
    if (!std::isfinite(*c.flow)) throw InputError("--flow должен быть числом");
    in.VolFlowLiqIn = *c.flow / 3600;
  } else {
    in.VolFlowLiqIn = 20.0 / 3600;
    s->flowDerived = STEvDeriveAsShown(in, STEvDerived::Flow, s->liquid).has_value();
  }
  if (const STEvDerived which = DerivedOf(c.derive); which != STEvDerived::Flow) {
    bool converged = true;
    STEvDeriveAsShown(in, which, s->liquid, &converged);
    WarnUnsettled(converged, ctx);
  }
  STEvSetMassFlow(in, s->ref);

  coolsel::InputChecks checks = STEvCheckMainInputs(s->ref, s->liquid, in, c.lang, kSep);
  if (c.ratable) STEvCheckRatable(checks, in);
  FinishChecks(checks, ctx);
  for (const std::string& w : checks.Texts()) s->warnings.push_back(w);
  for (const std::string& m : liquidMessages.list) s->warnings.push_back(m);
  return s;
}

std::string CheckSTEvDesign(const MainProperty& d) {
  auto bad = [](double v) { return !(v > 0) || !std::isfinite(v); };
  if (bad(d.DnarX)) return "наружный диаметр трубок (DnarX) должен быть больше 0";
  if (bad(d.WallTickX) || !(2 * d.WallTickX < d.DnarX))
    return "толщина стенки (WallTickX) должна быть больше 0 и меньше радиуса трубки";
  if (bad(d.TubeLength)) return "длина трубки (TubeLength) должна быть больше 0";
  if (bad(d.Sdx) || bad(d.Sfx) || !(d.Sfx > d.DnarX) || !(d.Sdx * d.Sfx > kPi * d.DnarX * d.DnarX / 4))
    return "шаги трубок (Sdx, Sfx) должны быть больше диаметра трубки";
  if (d.Ntubex < 1 || d.Ntubex > 100000) return "число трубок (Ntubex) должно быть от 1 до 100000";
  if (d.NRowsx < 1 || d.NRowsx > 10000) return "число рядов (NRowsx) должно быть от 1 до 10000";
  if (d.NPassesX < 1 || d.NPassesX > 100 || d.NPassesX > d.Ntubex)
    return "число ходов (NPassesX) должно быть от 1 до 100 и не больше числа трубок";
  if (d.CircuitX < 1 || d.CircuitX > 1000) return "число контуров (CircuitX) должно быть от 1 до 1000";
  if (d.NBaffles < 0 || d.NBaffles > 1000) return "число перегородок (NBaffles) должно быть от 0 до 1000";
  if (bad(d.BaffleDistance) || bad(d.FirstBaffleDistance) || bad(d.LastBaffleDistance))
    return "расстояния между перегородками должны быть больше 0";
  if (!(d.BaffleCut > 0 && d.BaffleCut < 1)) return "вырез перегородки (BaffleCut) должен быть между 0 и 1";
  if (bad(d.ThermocondTr)) return "теплопроводность трубок (ThermocondTr) должна быть больше 0";
  if (bad(d.DiamNozzles)) return "диаметр сопел распределителя (DiamNozzles) должен быть больше 0";
  if (!std::isfinite(d.ShellDiameter) || !std::isfinite(d.ShellLength) || !std::isfinite(d.ShellWallThickness) ||
      !std::isfinite(d.DensityTr) || !std::isfinite(d.DensityShell) || !std::isfinite(d.ShellDensity))
    return "размеры и плотности кожуха должны быть числами";
  if (d.FinEnable) {
    if (d.FinNum < 1) return "число ребер (FinNum) должно быть не меньше 1";
    if (!(d.FinHeight > 0) || !(d.FinHeightBefore >= d.FinHeight) || !std::isfinite(double(d.FinHeightBefore)) ||
        !std::isfinite(double(d.FinTwist)) || !(2 * d.FinHeightBefore < d.DnarX - 2 * d.WallTickX))
      return "размеры оребрения (FinHeightBefore >= FinHeight > 0) не подходят к трубке";
  }
  return "";
}

MainProperty ReadSTEvDesignFile(const std::string& path) {
  const DesignFile f = DesignFile::Load(path);
  MainProperty d;
  d.Name = f.has("Name") ? f.text("Name") : std::filesystem::path(f.path()).stem().string();
  for (auto [key, field] : {std::pair{"Sdx", &d.Sdx}, {"Sfx", &d.Sfx}, {"TubeLength", &d.TubeLength}, {"DnarX", &d.DnarX}, {"WallTickX", &d.WallTickX}, {"FirstBaffleDistance", &d.FirstBaffleDistance}, {"LastBaffleDistance", &d.LastBaffleDistance}, {"BaffleCut", &d.BaffleCut}, {"DiamNozzles", &d.DiamNozzles}, {"DiamRefin", &d.DiamRefin}, {"DiamRefOut", &d.DiamRefOut}, {"DiamLiqInOutlet", &d.DiamLiqInOutlet}, {"ThermocondTr", &d.ThermocondTr}, {"DensityTr", &d.DensityTr}, {"ThermocondShell", &d.ThermocondShell}, {"DensityShell", &d.DensityShell}, {"ShellDensity", &d.ShellDensity}, {"ShellDiameter", &d.ShellDiameter}, {"ShellWallThickness", &d.ShellWallThickness}, {"ShellLength", &d.ShellLength}, {"CoefAlfa", &d.CoefAlfa}, {"CoefDP", &d.CoefDP}, {"CoefposAlfa", &d.CoefposAlfa}, {"CoefPosDp", &d.CoefPosDp}, {"massInst", &d.massInst}, {"Price", &d.Price}})
    *field = f.number(key, *field);
  for (auto [key, field] : {std::pair{"Ntubex", &d.Ntubex}, {"NRowsx", &d.NRowsx}, {"NPassesX", &d.NPassesX}, {"CircuitX", &d.CircuitX}, {"Configurationx", &d.Configurationx}, {"NBaffles", &d.NBaffles}, {"LiqInletNumber", &d.LiqInletNumber}, {"FinNum", &d.FinNum}, {"aktual", &d.aktual}})
    *field = f.integer(key, *field);
  if (f.has("FinEnable")) {
    const Json& v = f.root()["FinEnable"];
    if (v.is_boolean())
      d.FinEnable = v.get<bool>();
    else
      d.FinEnable = f.integer("FinEnable") != 0;
  }
  d.FinHeightBefore = f.number("FinHeightBefore", double(d.FinHeightBefore));
  d.FinHeight = f.number("FinHeight", double(d.FinHeight));
  d.FinTwist = f.number("FinTwist", double(d.FinTwist));
  // The window derives the spacing from the tube length and the end spaces.
  if (f.has("BaffleDistance"))
    d.BaffleDistance = f.number("BaffleDistance");
  else if (d.NBaffles == 0)
    d.BaffleDistance = d.TubeLength;
  else if (d.NBaffles == 1)
    d.BaffleDistance = d.TubeLength / 2;
  else
    d.BaffleDistance = (d.TubeLength - d.FirstBaffleDistance - d.LastBaffleDistance) / (d.NBaffles - 1);
  d.TypeSTEv = f.has("TypeSTEv") ? f.text("TypeSTEv") : std::string(d.NPassesX == 1 ? "I" : "U");
  for (auto [key, field] : {std::pair{"Dimentions", &d.Dimentions}, {"InOutLiqDimentions", &d.InOutLiqDimentions}, {"InOutRefDimentions", &d.InOutRefDimentions}, {"Currency", &d.Currency}, {"Imagelink", &d.Imagelink}, {"DrawingLink", &d.DrawingLink}})
    if (f.has(key)) *field = f.text(key);
  const std::string why = CheckSTEvDesign(d);
  if (!why.empty()) throw f.error(why);
  return d;
}

MainProperty LoadSTEvDesign(DesignSource s, const Context& ctx) {
  if (DesignFileChosen(s, ctx)) return ReadSTEvDesignFile(s.design);
  MainProperty d = PickFromListFile(s, ReadSTEvListFile, "испаритель");
  const std::string why = CheckSTEvDesign(d);
  if (!why.empty()) throw InputError("испаритель " + Quoted(d.Name) + " из " + Quoted(s.list) + ": " + why);
  return d;
}

STEvProperty RateSTEvDesign(const MainProperty& design, const EvapSetup& s, const std::string& method) {
  STEvProperty e(design, s.ref, s.liquid, s.in);
  if (method == "element")
    e.MSolve();
  else
    e.MainSolve();
  // A rating that cannot run at all (a pass count without a liquid path) is bad input.
  if (e.codemistake == 1) throw InputError(e.Main.Name + ": " + e.messmistake);
  return e;
}

void PutInputs(Json& out, const EvapSetup& s) {
  const STEvInputs& in = s.in;
  out["ref"] = s.refName;
  out["Liquid"] = s.liquidName;
  out["Percentage"] = in.Percentage;
  out["Duty"] = in.Duty;
  out["TEvapDew"] = in.TEvapDew;
  out["tCond"] = in.tCond;
  out["tsc"] = in.tsc;
  out["tsh"] = in.tsh;
  out["tLiqIn"] = in.tLiqIn;
  out["tLiqOut"] = in.tLiqOut;
  out["VolFlowLiqIn"] = in.VolFlowLiqIn;
  out["flowDerived"] = s.flowDerived;
  out["Foulingliq"] = in.Foulingliq;
  out["FoulingRef"] = in.FoulingRef;
  out["AlfaEvCalculateMethod"] = in.AlfaEvCalculateMethod;
  out["MassFlow"] = in.MassFlow;
}

void PutResults(Json& out, const STEvProperty& e, const std::string& method) {
  out["method"] = method;
  out["Margin"] = e.Margin;
  out["Capacity"] = e.Capacity;
  out["MassflowRef"] = e.MassflowRef;
  out["MassflowLiq"] = e.MassflowLiq;
  out["tm"] = e.tm;
  out["tStart"] = e.tStart;
  out["DTDP"] = e.DTDP;
  out["PressDew"] = e.PressDew;
  out["PressStart"] = e.PressStart;
  out["xVap"] = e.xVap;
  out["RefPD"] = e.RefPD;
  out["HPD"] = e.HPD;
  out["LPD"] = e.LPD;
  out["wRefOut"] = e.wRefOut;
  out["wRefIn"] = e.wRefIn;
  out["wRefStrat"] = e.wRefStrat;
  out["wLiqM"] = e.wLiqM;
  out["wLiqFirst"] = e.wLiqFirst;
  out["wLiqLast"] = e.wLiqLast;
  out["AlfaR"] = e.AlfaR;
  out["AlfaL"] = e.AlfaL;
  out["DTEvap"] = e.DTEvap;
  out["DTSH"] = e.DTSH;
  out["tLiqMean"] = e.tLiqMean;
  out["tLiqSh"] = e.tLiqSh;
  out["Qgaz"] = e.Qgaz;
  out["q0"] = e.q0;
  out["partSh"] = e.partSh;
  out["partEvap"] = e.partEvap;
  out["ReLiqAv"] = e.ReLiqAv;
  out["ReLiqM"] = e.ReLiqM;
  out["DensityLiqAv"] = e.DensityLiqAv;
  out["HeatCapacityLiqAv"] = e.HeatCapacityLiqAv;
  out["DinViscLiqAv"] = e.DinViscLiqAv;
  out["ThermoCondLiqAv"] = e.ThermoCondLiqAv;
  out["SinRelative"] = e.SinRelative;
  out["NumIteration"] = e.NumIteration;
  out["ExtArea"] = e.ExtArea();
  out["AreaNeed"] = e.enable ? e.ExtArea() * (1 - e.Margin / 100) : 0.0;
  out["InTubesVolume"] = e.InTubesVolume();
  out["InShellVolume"] = e.InShellVolume();
  out["massCalculate"] = e.massCalculate;
  out["enable"] = e.enable;
  out["codemistake"] = e.codemistake;
  out["messmistake"] = e.messmistake;
}

}  // namespace coolsel::cli
