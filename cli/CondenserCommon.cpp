#include "cli/CondenserCommon.h"

#include <filesystem>
#include <utility>

#include "cli/DesignFile.h"
#include "modules/CNList.h"

namespace coolsel::cli {

namespace {
// The two fouling fields, in the window's units.
void AddFoulingOptions(CLI::App& cmd, double& air, double& ref) {
  cmd.add_option("--fouling-air", air, "Air-side fouling, 0.0001 m2K/W")->check(CLI::NonNegativeNumber)->capture_default_str();
  cmd.add_option("--fouling-ref", ref, "Refrigerant-side fouling, 0.0001 m2K/W")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
}
}  // namespace
namespace {

void ReadCondenserDesign(const DesignFile& f, const Context& ctx, CondProperty& d) {
  d.Name = f.has("Name") ? f.text("Name") : std::filesystem::path(f.path()).stem().string();
  d.CoilNumber = f.integer("CoilNumber");
  if (d.CoilNumber < 1) throw f.error("поле \"CoilNumber\" должно быть не меньше 1");
  for (auto [key, field] : {std::pair{"DiamInColl", &d.DiamInColl}, std::pair{"DiamOutColl", &d.DiamOutColl},
                            std::pair{"DiamInlet", &d.DiamInlet}, std::pair{"DiamOutlet", &d.DiamOutlet}}) {
    *field = f.number(key);
    if (*field < 0) throw f.error(std::string("поле \"") + key + "\" не может быть отрицательным");
  }
  d.InletNumber = f.integer("InletNumber", 1);
  d.OutletNumber = f.integer("OutletNumber", 1);
  if (d.InletNumber < 0) throw f.error("поле \"InletNumber\" не может быть отрицательным");
  if (d.OutletNumber < 0) throw f.error("поле \"OutletNumber\" не может быть отрицательным");

  ReadFanCoilFields(f, ctx, d);
  d.SecRes = f.number("SecRes", 0);
  d.IV = f.number("IV", 0);
  if (f.has("TypeCN")) d.TypeCN = f.text("TypeCN");
}

}  // namespace

CondProperty LoadCondenser(DesignSource s, const Context& ctx) {
  if (!DesignFileChosen(s, ctx)) return PickFromListFile(s, ReadCNListFile, "конденсатор");
  const DesignFile f = DesignFile::Load(s.design);
  const TRef none;
  CondProperty d(f.geometry(), f.has("FinningRecord") ? f.text("FinningRecord") : std::string(), none, {});
  d.Ref = nullptr;
  ReadCondenserDesign(f, ctx, d);
  return d;
}

void AddCondenserConditionOptions(CLI::App& cmd, CondenserConditions& c) {
  cmd.add_option("--ref", c.ref, "Refrigerant name (Refdata/mass<NAME>.ref); the window's 7th by default");
  cmd.add_option("--tair", c.tair, "Air inlet temperature (tAirIn), C")->capture_default_str();
  cmd.add_option("--rh", c.rh, "Relative humidity, %")->capture_default_str();
  cmd.add_option("--alt", c.alt, "Site altitude (height), km")->capture_default_str();
  cmd.add_option("--tvap-in", c.tvapIn, "Vapour inlet temperature (tVapIn), C")->capture_default_str();
  cmd.add_option("--tcond", c.tcond, "Condensing dew temperature (tCondDew), C")->capture_default_str();
  cmd.add_option("--subcool", c.subcool, "Subcooling (tSC), K")->capture_default_str();
  cmd.add_option("--derive", c.derive, "The quantity found from the other by the refrigerant's enthalpies")
      ->check(CLI::IsMember({"massflow", "duty"}))
      ->capture_default_str();
  cmd.add_option("--massflow", c.massflow, "Refrigerant mass flow, kg/s [20]");
  cmd.add_option("--duty", c.duty, "Required duty, kW [100]");
  AddFoulingOptions(cmd, c.foulingAir, c.foulingRef);
}

CNInputs CondenserInputs(const CondenserConditions& c, const TRef& ref, const Context& ctx) {
  const CNDerived derived = c.derive == "duty" ? CNDerived::Duty : CNDerived::MassFlow;
  if (derived == CNDerived::MassFlow && c.massflow)
    throw InputError("--derive massflow: эта величина вычисляется, ее нельзя задавать (--massflow)");
  if (derived == CNDerived::Duty && c.duty)
    throw InputError("--derive duty: эта величина вычисляется, ее нельзя задавать (--duty)");
  CNInputs in;
  in.tAirIn = c.tair;
  in.humidity = c.rh / 100;
  in.height = c.alt;
  in.tVapIn = c.tvapIn;
  in.tCondDew = c.tcond;
  in.tSC = c.subcool;
  in.massFlow = c.massflow.value_or(20);
  in.DutykW = c.duty.value_or(100);
  in.duty = in.DutykW * 1000;
  in.foulingAir = c.foulingAir * 0.0001;
  in.foulingRef = c.foulingRef * 0.0001;
  CNDeriveAsShown(in, derived, ref);
  FinishChecks(CNCheckMainInputs(in, ref, ctx.sep()), ctx);
  return in;
}

}  // namespace coolsel::cli

namespace coolsel::cli {

void AddCondenserRateOptions(CLI::App& cmd, CondenserRateConditions& c) {
  cmd.add_option("--ref", c.ref, "Refrigerant name (Refdata/mass<NAME>.ref); the window's 7th by default");
  cmd.add_option("--tair", c.tair, "Air inlet temperature (tAirIn), C")->capture_default_str();
  cmd.add_option("--rh", c.rh, "Relative humidity, %")->capture_default_str();
  cmd.add_option("--alt", c.alt, "Site altitude (height), km")->capture_default_str();
  cmd.add_option("--tcond", c.tcond, "Condensing dew temperature (tCondDew), C")->capture_default_str();
  cmd.add_option("--tvap-in", c.tvapIn, "Vapour inlet temperature (tVapIn), C")->capture_default_str();
  cmd.add_option("--subcool", c.subcool, "Subcooling (tSC), K")->check(CLI::NonNegativeNumber)->capture_default_str();
  cmd.add_option("--duty", c.duty, "Required duty, kW (the sheet only)")->capture_default_str();
  AddFoulingOptions(cmd, c.foulingAir, c.foulingRef);
  cmd.add_option("--distance", c.distance, "Distance for the sound level, m")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
}

TCondInputs CondenserRateInputs(const CondenserRateConditions& c, const TRef& ref, const Context& ctx) {
  TCondInputs in;
  in.tAirIn = c.tair;
  in.tSC = c.subcool;
  in.tVapIn = c.tvapIn;
  in.tCondDew = c.tcond;
  in.height = c.alt;
  in.humidity = c.rh / 100;
  in.duty = c.duty * 1000;
  in.foulingAir = c.foulingAir * 0.0001;
  in.foulingRef = c.foulingRef * 0.0001;
  // The window's checks, in its order: failures stop the rating with all their texts.
  CNInputs window;
  static_cast<TCondInputs&>(window) = in;
  window.massFlow = CNInputs{}.massFlow;  // the field's initial value, kept when it cannot be derived
  CNDeriveAsShown(window, CNDerived::MassFlow, ref);
  FinishChecks(CNCheckMainInputs(window, ref, ctx.sep()), ctx);
  return in;
}

}  // namespace coolsel::cli
