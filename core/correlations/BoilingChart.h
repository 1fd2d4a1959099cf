// The boiling-coefficient chart of one refrigerant: the nucleate pool-boiling coefficient and
// the in-tube coefficient of an evaporator tube over enthalpy, from the subcooled liquid to the
// vapour at 100 °C, with the stratification threshold and the homogeneous velocity. The charts
// window draws it and `coolsel-cli chart boiling` prints it.
#pragma once

#include <string>
#include <vector>

#include "properties/Refrigerant.h"

namespace coolsel {

struct BoilingChartInputs {
  double T = 2;             // evaporating temperature, C
  double Tw = 4;            // wall temperature, C
  double massflow = 0.027;  // refrigerant mass flow through the tube, kg/s
  double D = 0.0085;        // tube inner diameter, m
  double x1 = 0.3;          // quality of the velocity shown, and start of the mean coefficient
  double x2 = 0.99;         // end of the mean coefficient
};

struct BoilingChartPoint {
  double h;                 // enthalpy, J/kg
  double PoolBoilingAlpha;  // W/(m2 K)
  double EvapAlpha;         // W/(m2 K)
};

struct BoilingChart {
  double P = 0;                           // saturation pressure at T, Pa
  double G = 0;                           // mass flux, kg/(m2 s)
  double h0 = 0;                          // first saturated-liquid enthalpy of the table
  double h1 = 0;                          // vapour enthalpy at 100 C and P
  double Vmin = 0;                        // stratification threshold velocity, m/s
  double V = 0;                           // homogeneous velocity at x1, m/s
  std::vector<BoilingChartPoint> points;  // 101, in ascending enthalpy
  // Mean Chen coefficient between x1 and x2 (5 steps first, as the evaporator model takes it),
  // and the enthalpies of x1 and x2 at P, where the window draws it.
  double EvapAlphaMean = 0;
  double hx1 = 0, hx2 = 0;
};

// The tube length of the in-tube curve: long enough for fully developed flow.
inline constexpr double kBoilingChartTubeLength = 2000;
inline constexpr int kBoilingChartPoints = 101;

// Refuses (false, Russian message) an empty refrigerant and a diameter that is not positive;
// both would only give a chart of infinities.
bool CheckBoilingChart(const TRef& ref, const BoilingChartInputs& in, std::string& error);
BoilingChart ComputeBoilingChart(const TRef& ref, const BoilingChartInputs& in);

}  // namespace coolsel
