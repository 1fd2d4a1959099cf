// Humid air at the coil: barometric pressure at the site, vapour pressure, moisture content, dew
// point, density, specific heat, enthalpy and its inverse, transport properties of the mixture.
// The state is always (t in °C, relative humidity phi as a fraction 0..1, altitude H in km);
// the total pressure follows from H and t. Pure functions of doubles, no state, no errors.
// Units: Pa, kg/kg of dry air, J/kg of dry air, kg/m³, J/(kg·K), Pa·s, m²/s, W/(m·K).
#pragma once

namespace coolsel {

// Barometric step formula in mmHg, converted to Pa (H in km above sea level).
double AirPressure(double H, double t);
// Magnus form over water, used at every temperature.
double SatVapPressure(double t);
// phi · SatVapPressure(t).
double VapPressure(double phi, double t);
// Partial vapour pressure of air of total pressure P and moisture content d.
double VapPressureFromX(double P, double d);
double MoistureContent(double phi, double t, double H);
double MoistureContentSat(double H, double t);
// Relative humidity (fraction) of air of moisture content d.
double RelHumidity(double H, double t, double d);
// phi = 0 gives -273.15; phi outside 0..1 is taken as saturated air.
double DewPoint(double phi, double t, double H);
// A moisture content of 0 or less is taken as 0.000001.
double DewPointFromX(double P, double d);

// The following five evaluate any temperature below -70 °C at -70 °C.
double AirDensity(double phi, double t, double H);
double AirDensityP(double phi, double t, double P);
// Per kg of dry air: 1005 + 1860·d.
double AirHeatCapacity(double phi, double t, double H);

// Heats of vaporisation, fusion and sublimation at the dew point of the state, J/kg.
double LatentHeatVap(double phi, double t, double H);
double LatentHeatFus(double phi, double t, double H);
double LatentHeatSub(double phi, double t, double H);

double AirEnthalpy(double phi, double t, double H);
double AirEnthalpyX(double d, double t, double H);
double AirTempFromEnthalpyX(double H, double d, double h);
// Spline through the enthalpies of 41 states from -100 to 100 °C, read backwards at h.
double AirTempFromEnthalpy(double H, double phi, double h);

double DryAirDinVisc(double t);
double VapourDinVisc(double t);
double DryAirThermoCond(double t);
double VapourThermoCond(double t);

double DryAirMassFraction(double phi, double t, double H);
double VapourMassFraction(double phi, double t, double H);
double AirMolarMass(double phi, double t, double H);
double DryAirMoleFraction(double phi, double t, double H);
double VapourMoleFraction(double phi, double t, double H);

double AirDinVisc(double phi, double t, double H);     // floor -70 °C
double AirThermoCond(double phi, double t, double H);  // floor -70 °C
double AirCinVisc(double phi, double t, double H);
double AirPrandtl(double phi, double t, double H);

// Humid air at one state (phi, t, H) with the parts the properties above share (vapour pressure,
// total pressure, moisture content) worked out once: every member is the same double the
// function of the same name gives, at a fraction of the cost when several are needed.
struct HumidAir {
  HumidAir(double phi, double t, double H);
  double pressure = 0;                                                    // AirPressure(H, max(t, -70))
  double moisture = 0;                                                    // MoistureContent(phi, max(t, -70), H)
  double density = 0;                                                     // AirDensity
  double heatCapacity = 0;                                                // AirHeatCapacity
  double dinVisc = 0;                                                     // AirDinVisc
  double thermoCond = 0;                                                  // AirThermoCond
  bool floored = false;                                                   // t was below -70 °C and taken there
  double cinVisc() const { return dinVisc / density; }                    // AirCinVisc
  double prandtl() const { return heatCapacity * dinVisc / thermoCond; }  // AirPrandtl
};

}  // namespace coolsel
