#include <gtest/gtest.h>

#include <cmath>

#include "properties/AirSpecifity.h"

using namespace coolsel;

// Saturated moist air at 101.325 kPa, ASHRAE Handbook—Fundamentals (SI), Psychrometrics:
// water saturation pressure (Table 3), humidity ratio and enthalpy of saturated air (Table 2).
// The Magnus fit and the ideal-gas mixture are approximate; the agreement found from 0 to 50 °C
// is: pressure within 0.22 %, moisture content within 0.68 %, enthalpy within 0.74 % (all
// below the table). The tolerances are set just above that.
TEST(AirHandbook, SaturatedAirAtSeaLevel) {
  struct Row {
    double t, pws, Ws, hs;  // °C, Pa, kg/kg, kJ/kg
  } rows[] = {
      {0, 611.2, 0.003789, 9.475},
      {10, 1228.2, 0.007661, 29.344},
      {20, 2339.2, 0.014758, 57.555},
      {30, 4246.7, 0.027329, 100.004},
      {40, 7384.4, 0.049141, 166.772},
      {50, 12351.3, 0.086858, 275.939},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.t);
    EXPECT_NEAR(SatVapPressure(r.t) / r.pws, 1, 0.0025);
    EXPECT_NEAR(MoistureContent(1, r.t, 0) / r.Ws, 1, 0.008);
    EXPECT_NEAR(AirEnthalpy(1, r.t, 0) / 1000 / r.hs, 1, 0.008);
  }
}

// Density from the specific volumes of the same table, ρ = (1 + W)/v: agreement within 0.05 %.
TEST(AirHandbook, DensityOfDryAndSaturatedAir) {
  struct Row {
    double phi, t, v, W;
  } rows[] = {{0, 0, 0.7734, 0}, {0, 20, 0.8301, 0}, {0, 40, 0.8869, 0}, {1, 20, 0.8498, 0.014758}, {1, 40, 0.9570, 0.049141}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.t);
    EXPECT_NEAR(AirDensity(r.phi, r.t, 0) / ((1 + r.W) / r.v), 1, 0.001);
  }
}

// Barometric pressure against the U.S. Standard Atmosphere (1976): 89.876 kPa at 1 km
// (8.5 °C) and 79.495 kPa at 2 km (2.0 °C); found −0.15 % and −0.6 %.
TEST(AirHandbook, PressureAtAltitude) {
  EXPECT_NEAR(AirPressure(1, 8.5) / 89876, 1, 0.003);
  EXPECT_NEAR(AirPressure(2, 2.0) / 79495, 1, 0.008);
  // At sea level the step formula gives the same pressure at any temperature; its exponent
  // 2.8808 is log10 760 rounded, so the value is 101321.8 Pa, 3 Pa below the standard.
  EXPECT_EQ(AirPressure(0, -40), AirPressure(0, 35));
  EXPECT_NEAR(AirPressure(0, 20), 101325, 4);
}

// Dry air transport properties, Incropera & DeWitt, Fundamentals of Heat and Mass Transfer,
// Table A.4 at 250, 300 and 350 K: found within 0.7 % (viscosity), 0.9 % (conductivity),
// 1.2 % (Prandtl number, which here uses cp = 1005).
TEST(AirHandbook, DryAirTransportProperties) {
  struct Row {
    double T, mu, k, Pr;
  } rows[] = {{250, 159.6e-7, 22.3e-3, 0.720}, {300, 184.6e-7, 26.3e-3, 0.707}, {350, 208.2e-7, 30.0e-3, 0.700}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.T);
    const double t = r.T - 273;  // the correlations take T = t + 273
    EXPECT_NEAR(AirDinVisc(0, t, 0) / r.mu, 1, 0.01);
    EXPECT_NEAR(AirThermoCond(0, t, 0) / r.k, 1, 0.01);
    EXPECT_NEAR(AirPrandtl(0, t, 0) / r.Pr, 1, 0.015);
  }
}

TEST(Air, FixedPoints) {
  EXPECT_EQ(SatVapPressure(0), 611.2);
  EXPECT_EQ(AirEnthalpy(0, 0, 0), 0);
  EXPECT_EQ(AirEnthalpy(0, 0, 1.5), 0);
  EXPECT_EQ(AirHeatCapacity(0, 25, 0), 1005);
  EXPECT_EQ(AirHeatCapacity(0, -90, 2), 1005);
  // Sutherland constants: 1.71e-5 and 9.3e-6 Pa·s at 273 K.
  EXPECT_NEAR(DryAirDinVisc(0), 1.71e-5, 1e-19);
  EXPECT_NEAR(VapourDinVisc(0), 9.3e-6, 1e-19);
  // Vapour conductivity: the table, its last segment extended above 100 °C, the root law below 0.
  EXPECT_NEAR(VapourThermoCond(25), 0.0180, 1e-15);
  EXPECT_NEAR(VapourThermoCond(110), 0.0239, 1e-15);
  EXPECT_NEAR(VapourThermoCond(-20), 0.0161 * std::sqrt(253.15 / 273.15), 1e-15);
  // Without vapour the mixture is dry air.
  EXPECT_EQ(AirThermoCond(0, 30, 0), DryAirThermoCond(30));
  EXPECT_NEAR(AirDinVisc(0, 30, 0), DryAirDinVisc(30), 1e-20);
  EXPECT_NEAR(AirMolarMass(0, 30, 0), 29, 1e-12);
  for (double phi : {0.0, 0.3, 1.0}) {
    EXPECT_NEAR(DryAirMoleFraction(phi, 35, 1) + VapourMoleFraction(phi, 35, 1), 1, 1e-15);
    EXPECT_NEAR(DryAirMassFraction(phi, 35, 1) + VapourMassFraction(phi, 35, 1), 1, 1e-15);
  }
}

TEST(Air, DewPointAndHumidityCorrections) {
  for (double t : {-30.0, 0.0, 12.5, 45.0})
    for (double H : {0.0, 1.7}) {
      EXPECT_NEAR(DewPoint(1, t, H), t, 1e-9);
      EXPECT_NEAR(RelHumidity(H, t, MoistureContent(0.37, t, H)), 0.37, 1e-14);
      EXPECT_EQ(DewPoint(0, t, H), -273.15);
      EXPECT_EQ(DewPoint(1.4, t, H), DewPoint(1, t, H));
      EXPECT_EQ(DewPoint(-0.2, t, H), DewPoint(1, t, H));
    }
  // No moisture at all is read as 0.000001 kg/kg instead of the logarithm of zero.
  EXPECT_EQ(DewPointFromX(101325, 0), DewPointFromX(101325, 0.000001));
  EXPECT_EQ(DewPointFromX(101325, -0.01), DewPointFromX(101325, 0.000001));
  EXPECT_TRUE(std::isfinite(DewPointFromX(101325, 0)));
  // Latent heats at the dew point.
  EXPECT_NEAR(LatentHeatVap(1, 10, 0), 2500640 - 2369 * 10.0, 1e-6);
  EXPECT_NEAR(LatentHeatFus(1, -10, 0), 334110 - 2261 * 10.0, 1e-6);
  EXPECT_NEAR(LatentHeatSub(1, -10, 0), 2834750 + 1541.0, 1e-6);
}

TEST(Air, TemperatureFloorOnlyWhereStated) {
  for (double phi : {0.0, 0.8}) {
    EXPECT_EQ(AirDensity(phi, -80, 0), AirDensity(phi, -70, 0));
    EXPECT_EQ(AirDensityP(phi, -95, 90000), AirDensityP(phi, -70, 90000));
    EXPECT_EQ(AirHeatCapacity(phi, -80, 1), AirHeatCapacity(phi, -70, 1));
    EXPECT_EQ(AirDinVisc(phi, -80, 0), AirDinVisc(phi, -70, 0));
    EXPECT_EQ(AirThermoCond(phi, -80, 0), AirThermoCond(phi, -70, 0));
    EXPECT_EQ(AirPrandtl(phi, -80, 0), AirPrandtl(phi, -70, 0));
  }
  EXPECT_NE(MoistureContent(1, -80, 0), MoistureContent(1, -70, 0));
  EXPECT_NE(DryAirDinVisc(-80), DryAirDinVisc(-70));
  EXPECT_NE(AirEnthalpy(0, -80, 0), AirEnthalpy(0, -70, 0));
}

TEST(Air, EnthalpyInverses) {
  // The spline through 41 states inverts the enthalpy within 0.05 K; its worst point is the
  // kink of the enthalpy at 0 °C, where the condensate turns to ice.
  for (double H : {0.0, 2.0})
    for (double phi : {0.0, 0.5, 1.0})
      for (double t = -100; t <= 80; t += 3.7)
        EXPECT_NEAR(AirTempFromEnthalpy(H, phi, AirEnthalpy(phi, t, H)), t, 0.05)
            << "H " << H << " phi " << phi << " t " << t;
  // At sea level the moisture-content forms are exact inverses of each other.
  for (double d : {0.0, 0.0005, 0.008, 0.03})
    for (double t : {-25.0, -0.5, 0.0, 18.0, 60.0})
      EXPECT_NEAR(AirTempFromEnthalpyX(0, d, AirEnthalpyX(d, t, 0)), t, 1e-9) << d << " " << t;
  // Higher up they take the pressure at different temperatures: a few thousandths of a kelvin.
  EXPECT_NEAR(AirTempFromEnthalpyX(1, 0.02, AirEnthalpyX(0.02, 45, 1)), 45, 0.005);
  // The two enthalpy forms agree on the same air.
  EXPECT_NEAR(AirEnthalpyX(MoistureContent(0.6, 22, 0), 22, 0), AirEnthalpy(0.6, 22, 0), 1e-8);
}

TEST(Air, SaturatedAirHighUpStaysInvertible) {
  // At 2 km saturated air reaches the site pressure near 93 °C; the rows of the inverse table
  // from there on would make every state's answer meaningless.
  EXPECT_NEAR(AirTempFromEnthalpy(2, 1, AirEnthalpy(1, 45, 2)), 45, 0.05);
  EXPECT_NEAR(AirTempFromEnthalpy(1.2, 1, AirEnthalpy(1, -30, 1.2)), -30, 0.05);
  EXPECT_NEAR(AirTempFromEnthalpy(0, 1, AirEnthalpy(1, 20, 0)), 20, 0.05);
}
