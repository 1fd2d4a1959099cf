// coolsel-cli air props --t CELSIUS --rh PERCENT [--alt KM]: every humid-air property at one
// state, keyed by the name of the function that gives it.
#include <iostream>

#include "cli/Cli.h"
#include "properties/AirSpecifity.h"

namespace coolsel::cli {
namespace {

struct AirArgs {
  double t = 0;
  double rh = 0;
  double alt = 0;
};

Json AirProps(double phi, double t, double H) {
  const double P = AirPressure(H, t);
  const double d = MoistureContent(phi, t, H);
  const double h = AirEnthalpy(phi, t, H);
  const double hx = AirEnthalpyX(d, t, H);
  return Json{
      {"AirPressure", P},
      {"SatVapPressure", SatVapPressure(t)},
      {"VapPressure", VapPressure(phi, t)},
      {"VapPressureFromX", VapPressureFromX(P, d)},
      {"MoistureContent", d},
      {"MoistureContentSat", MoistureContentSat(H, t)},
      {"RelHumidity", RelHumidity(H, t, d)},
      {"DewPoint", DewPoint(phi, t, H)},
      {"DewPointFromX", DewPointFromX(P, d)},
      {"AirDensity", AirDensity(phi, t, H)},
      {"AirDensityP", AirDensityP(phi, t, P)},
      {"AirHeatCapacity", AirHeatCapacity(phi, t, H)},
      {"LatentHeatVap", LatentHeatVap(phi, t, H)},
      {"LatentHeatFus", LatentHeatFus(phi, t, H)},
      {"LatentHeatSub", LatentHeatSub(phi, t, H)},
      {"AirEnthalpy", h},
      {"AirEnthalpyX", hx},
      {"AirTempFromEnthalpy", AirTempFromEnthalpy(H, phi, h)},
      {"AirTempFromEnthalpyX", AirTempFromEnthalpyX(H, d, hx)},
      {"DryAirDinVisc", DryAirDinVisc(t)},
      {"VapourDinVisc", VapourDinVisc(t)},
      {"DryAirThermoCond", DryAirThermoCond(t)},
      {"VapourThermoCond", VapourThermoCond(t)},
      {"DryAirMassFraction", DryAirMassFraction(phi, t, H)},
      {"VapourMassFraction", VapourMassFraction(phi, t, H)},
      {"AirMolarMass", AirMolarMass(phi, t, H)},
      {"DryAirMoleFraction", DryAirMoleFraction(phi, t, H)},
      {"VapourMoleFraction", VapourMoleFraction(phi, t, H)},
      {"AirDinVisc", AirDinVisc(phi, t, H)},
      {"AirThermoCond", AirThermoCond(phi, t, H)},
      {"AirCinVisc", AirCinVisc(phi, t, H)},
      {"AirPrandtl", AirPrandtl(phi, t, H)},
  };
}

const bool reg = RegisterCommands(30, {"air"}, [](CLI::App& app, Context& ctx) {
  CLI::App* air = app.add_subcommand("air", "Humid air at the coil");
  air->require_subcommand(1);

  auto args = std::make_shared<AirArgs>();
  CLI::App* props = air->add_subcommand(
      "props",
      "Every property of humid air at one state. Pa, kg/kg dry air, J/kg dry air, kg/m3, "
      "J/(kg K), Pa s, m2/s, W/(m K), g/mol. VapPressureFromX, DewPointFromX and RelHumidity "
      "take P = AirPressure and d = MoistureContent of the state, AirDensityP that P, "
      "AirEnthalpyX that d; AirTempFromEnthalpy and AirTempFromEnthalpyX read the temperature "
      "back from AirEnthalpy and AirEnthalpyX");
  props->add_option("--t", args->t, "Air temperature, °C")->required();
  props->add_option("--rh", args->rh, "Relative humidity, % (0..100)")
      ->required()
      ->check(CLI::Range(0.0, 100.0));
  props->add_option("--alt", args->alt, "Site altitude, km above sea level")->capture_default_str();
  props->callback([&ctx, args] {
    PrintObject(AirProps(args->rh / 100, args->t, args->alt), ctx, std::cout);
  });
});

}  // namespace
}  // namespace coolsel::cli
