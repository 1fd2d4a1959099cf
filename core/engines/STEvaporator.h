// The shell-and-tube evaporator: refrigerant evaporates and superheats inside the tubes (one
// pass "I" or U-tubes "U" with several passes) while a liquid is cooled on the shell side across
// the bundle, guided by segmental baffles. A design is judged by its surface margin: how much
// more (positive) or less tube surface it has than the duty needs.
//
// Two ratings share the preparation Previous: the zone rating MainSolve (one evaporation and one
// superheat zone with mean differences; catalogue searches) and the element rating MSolve (a grid
// of passes × baffle compartments through which refrigerant enthalpy, pressure and liquid
// temperature are marched, the duty redistributed until the element margins agree).
//
// No global state: a rating reads the refrigerant, the liquid and the inputs the object holds;
// the refrigerant is shared read-only, the liquid is the object's own copy, so objects may be
// rated on different threads at the same time. Nothing throws; a rating that cannot run leaves
// codemistake and messmistake set and never NaN in its results.
// Units: °C, K, Pa, J/kg, kg/s, m³/s, W, m, m², m²·K/W.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/UnitUtil.h"
#include "properties/Liquid.h"
#include "properties/Refrigerant.h"

namespace coolsel {

// The operating conditions of one rating (the evaporator window's initial values as defaults).
struct STEvInputs {
  double Duty = 1000000;           // required capacity, W
  double TEvapDew = 2;             // evaporating dew temperature at the outlet, °C
  double tCond = 45;               // condensing temperature, °C
  double tsc = 1;                  // subcooling before the expansion valve, K
  double tsh = 5;                  // superheat at the outlet, K
  double tLiqIn = 12, tLiqOut = 7; // liquid, °C
  double VolFlowLiqIn = 20.0 / 3600;  // liquid volume flow at the inlet temperature, m³/s
  double Percentage = 0;           // liquid concentration, %
  double Foulingliq = 0.43e-4;     // m²·K/W
  double FoulingRef = 0.43e-4;     // m²·K/W
  double MassFlow = 0;             // refrigerant mass flow as the window shows it, kg/s (not read)
  int32_t AlfaEvCalculateMethod = 0;  // 1: boiling coefficient averaged over the quality (Chen)
};

// The design record; its 3 408-byte image is also the record of the evaporator list file.
// Defaults are the configuration tab's initial values (684 copper tubes 9.525 × 0.5 mm, 2 passes,
// 2 circuits, 21 baffles in a 426 mm steel shell).
struct MainProperty {
  std::string Name = "Новый испаритель";
  double Sdx = 0.011285, Sfx = 0.013;  // pitch in depth (across the rows), along the front, m
  int32_t Ntubex = 684, NRowsx = 30, NPassesX = 2, CircuitX = 2;
  double TubeLength = 3.57, DnarX = 0.009525, WallTickX = 0.0005;  // m
  int32_t Configurationx = 0;  // 0 staggered, 1 in-line
  double FirstBaffleDistance = 0.349, LastBaffleDistance = 0.309;  // m
  int32_t NBaffles = 21;
  double BaffleDistance = 0.1456;  // m
  double BaffleCut = 0.3;          // baffle window height / shell diameter
  double DiamNozzles = 0.002, DiamRefin = 0.04, DiamRefOut = 0.1, DiamLiqInOutlet = 0.2;  // m
  int32_t LiqInletNumber = 1;
  double ThermocondTr = 385, DensityTr = 8900;       // tubes, W/(m·K), kg/m³
  double ThermocondShell = 52, DensityShell = 7859;  // shell material
  double ShellDensity = 0;  // read by the mass; the window never fills it
  double ShellDiameter = 0.426, ShellWallThickness = 0.01, ShellLength = 3.86;  // m
  double CoefAlfa = 0, CoefDP = 0, CoefposAlfa = 0, CoefPosDp = 0;
  bool FinEnable = false;
  int32_t FinNum = 62;
  // 80-bit fields of the image.
  long double FinHeightBefore = 0.0002L, FinHeight = 0.00015L;  // m
  long double FinTwist = 18 * 3.14159265358979323846L / 180;    // rad
  std::string Dimentions, TypeSTEv = "U", InOutLiqDimentions, InOutRefDimentions;
  double massInst = 0, Price = 0;
  std::string Currency = "USD";
  std::string Imagelink, DrawingLink;  // relative to "STEvaparators/"
  int32_t aktual = 0;                  // 0 = not current
  std::array<double, 20> r{};          // r1..r20, reserved
  std::array<int32_t, 20> i{};         // i1..i20
  std::array<std::string, 20> s{};     // s1..s20
  std::array<bool, 20> b{};            // b1..b20
  // The list-file image this record was read from: the bytes past each text and the padding are
  // undefined in the format, and keeping them lets an unchanged list save back byte for byte.
  // Empty for a design built in the program.
  std::string ListImage;
};

inline constexpr std::size_t kMainPropertySize = 3408;

}  // namespace coolsel
