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
  double Duty = 1000000;              // required capacity, W
  double TEvapDew = 2;                // evaporating dew temperature at the outlet, °C
  double tCond = 45;                  // condensing temperature, °C
  double tsc = 1;                     // subcooling before the expansion valve, K
  double tsh = 5;                     // superheat at the outlet, K
  double tLiqIn = 12, tLiqOut = 7;    // liquid, °C
  double VolFlowLiqIn = 20.0 / 3600;  // liquid volume flow at the inlet temperature, m³/s
  double Percentage = 0;              // liquid concentration, %
  double Foulingliq = 0.43e-4;        // m²·K/W
  double FoulingRef = 0.43e-4;        // m²·K/W
  double MassFlow = 0;                // refrigerant mass flow as the window shows it, kg/s (not read)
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
  int32_t Configurationx = 0;                                      // 0 staggered, 1 in-line
  double FirstBaffleDistance = 0.349, LastBaffleDistance = 0.309;  // m
  int32_t NBaffles = 21;
  double BaffleDistance = 0.1456;                                                         // m
  double BaffleCut = 0.3;                                                                 // baffle window height / shell diameter
  double DiamNozzles = 0.002, DiamRefin = 0.04, DiamRefOut = 0.1, DiamLiqInOutlet = 0.2;  // m
  int32_t LiqInletNumber = 1;
  double ThermocondTr = 385, DensityTr = 8900;                                  // tubes, W/(m·K), kg/m³
  double ThermocondShell = 52, DensityShell = 7859;                             // shell material
  double ShellDensity = 0;                                                      // read by the mass; the window never fills it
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

// --- Refrigerant cycle helpers (temperatures in °C; P(t) is the dew pressure at t). ---
// Refrigerant mass flow for the duty Q (W): Q over the specific effect, kg/s.
double RefMassFlowEvap(const TRef& ref, double Q, double tsh, double tsc, double tCond, double TEv);
// Vapour fraction after throttling the subcooled liquid down to the evaporating pressure.
double InletQuality(const TRef& ref, double TEv, double tsc, double tCond);
// Refrigerant temperature at the inlet (the glide of a blend) and the mean evaporating one.
double InletTemperature(const TRef& ref, double TEv, double tsc, double tCond);
double MeanEvapTemperature(const TRef& ref, double TEv, double tsc, double tCond);
// Specific effect, J/kg: superheated outlet minus subcooled liquid, positive.
double EvapEnthalpyDiff(const TRef& ref, double tsh, double tsc, double tCond, double TEv);
// Superheat above the dew point at TEv, J/kg.
double SuperheatEnthalpy(const TRef& ref, double TEv, double tsh);

// Largest tube count for a shell of inner diameter D: always a multiple of circuits × passes.
// `dtube` is not used.
int32_t getMaxTubeNumber(double D, double dtube, double sFront, double sDeep, int32_t circuits, int32_t passes);

class STEvProperty;

// One element of the grid: one tube pass inside one baffle compartment.
struct TElement {
  double q0 = 0, q = 0;              // initial and assigned heat, W
  double lt = 0;                     // compartment length, m
  int32_t Ntube = 0;                 // tubes per pass
  double Sout = 0, Sin = 0;          // outside and inside tube surface, m²
  double Fout = 0, Fin = 0;          // surfaces needed, m²
  double hin = 0, hout = 0, dh = 0;  // J/kg
  double dp = 0, Pin = 0, Pout = 0;  // Pa
  double tRefin = 0, tRefout = 0, tRefm = 0;
  double tLiqIn = 0, tliqout = 0, tliqm = 0, dTLiq = 0;
  double DTML = 0, Twall = 0;
  double DnarX = 0, Sfx = 0, Sdx = 0, din = 0;
  double MRefVel = 0;   // refrigerant mass velocity, kg/(m²·s)
  double MLiqFlow = 0;  // liquid mass flow, kg/s
  const TRef* Ref = nullptr;
  TLiquid* Liq = nullptr;  // the owner's liquid
  double TubeLength = 0, FoulingRef = 0, RoughRel = 0, FinTwist = 0, SinRelative = 1, Percentage = 0;
  double ntubeEkv = 0, DhAlong = 0, FliveAlong = 0, ThermocondTr = 0;
  int32_t NtubesAlong = 0, Ntubex = 0;
  double WallTickX = 0, FoulingLiq = 0;
  double Margin = 0;       // %
  double hs = 0, hss = 0;  // saturated liquid and vapour enthalpies at the mean pressure
  int32_t regim = 0;

  void setRegim();
  double AlfaInRefLocal(double Tw);
  double HeatFlowInRefPrivLocal(double Tw);
  double alfaExtLiqAcross(double Tw);
  double alfaExtLiqAlong(double Tw);
  double HeatFlowExtLiqPriv(double Tw);
  double HeatFlowSolve(double x) { return HeatFlowInRefPrivLocal(x) - HeatFlowExtLiqPriv(x); }
  double findTwall();
  // What the element can transfer at its temperatures, W; sets Fin, Fout and Margin.
  double qLocal();
  // Inlet pressure from the outlet pressure: three rounds on the mean pressure.
  void calcDPPin();

 private:
  double WallPrandtl(double Tw);
};

class STEvProperty {
 public:
  MainProperty Main;
  STEvInputs ipts;
  const TRef* Ref = nullptr;  // shared, read-only, not owned
  TLiquid Liq;                // the object's own copy (its caches are per rating)

  // Round limits: zone passes, element rounds (the counter runs to 20, so 21 rounds), rounds of
  // the inlet-loss iteration (the criterion alone would not end it on a flow that swings).
  static constexpr int kZonePasses = 6;
  static constexpr int kElementRounds = 20;
  static constexpr int kNozzleRounds = 100;

  // Results of the last rating.
  double DensityLiqAv = 0, HeatCapacityLiqAv = 0, DinViscLiqAv = 0, ThermoCondLiqAv = 0;
  double PressStart = 0, tStart = 0, tm = 0, DTDP = 0;
  double Capacity = 0;                      // W; after MSolve what the bundle could transfer at the redistributed duty
  double Margin = 0;                        // %
  double MassflowRef = 0, MassflowLiq = 0;  // kg/s
  double VolFlowAverage = 0, ReLiqAv = 0;
  double wRefOut = 0, wRefIn = 0, wRefStrat = 0, wLiqM = 0;  // m/s
  double RefPD = 0, HPD = 0, LPD = 0;                        // Pa
  double AlfaR = 0, AlfaL = 0;                               // W/(m²·K)
  double massCalculate = 0;                                  // kg
  double EfficiencyRib = 1, SinRelative = 1;
  double LiqVolFlow = 0, SecRes = 0, AREA = 0;
  bool enable = false;
  // 0 rated; 1 the rating cannot run (results are zero); 2 no heat transfer at the conditions
  // (results are zero); 3 rated, but an iteration stopped at its limit.
  int32_t codemistake = 0;
  std::string messmistake;
  double IV = 0;
  std::vector<std::vector<TElement>> M;  // [pass][compartment]
  int32_t NumIteration = 0;
  double AreaCutRel = 0, FliveIn = 0, nTubeAv = 0, PressDew = 0, xVap = 0;
  double DTEvCFl = 0, DTEvDFl = 0, DTSH = 0, DTEvap = 0;
  double q0 = 0, MassRefVelocity = 0, tLiqMean = 0, tLiqSh = 0, Din = 0, Qgaz = 0;
  long double roughRel = 0;
  double partSh = 0.1, partEvap = 0.9, nTubeEkv = 0;
  int32_t RowsAlong = 0, RowsCross = 0, NtubesAlong = 0;
  double DhAlong = 0, Pcut = 0, FliveExtCross = 0, FliveAlong = 0;
  double FliveExtCrFirst = 0, FliveExtCrLast = 0, FliveExtCrM = 0;
  double wLiqFirst = 0, wLiqLast = 0, wLiqAv = 0, wliqAlongAv = 0;
  double ReliqAlongAv = 0, ReliqFirst = 0, ReLiqlast = 0, ReLiqM = 0, PrLiqAv = 0;
  double Pm = 0, Hin = 0, Hout = 0;

  STEvProperty() = default;
  explicit STEvProperty(const MainProperty& inGeom);
  STEvProperty(const MainProperty& inGeom, const TRef& inRef, const TLiquid& inLiq, const STEvInputs& inIpts);
  void ReadInputs(const TRef& inRef, const TLiquid& inLiq, const STEvInputs& inIpts);

  void Previous();
  // Zone rating; callable from a worker thread on an object of its own.
  void MainSolve();
  // Element rating; 1, 2 and 4 passes only (others end with codemistake 1).
  void MSolve();

  // Element grid steps.
  bool initM();
  void Iteration();
  void MfloodTliq();
  void MfloodH();
  void MfloodDP();
  void MfloodTref();
  void MfloodDTML();
  double MfindQ();
  double diffMargin() const;
  double mMargin() const;

  double AreaNeed();
  double AreaSHNeed();
  double MarginArea();
  double DTOnlyEvap() const { return DTOnlyEvapTm(); }
  double DTOnlyEvapTm() const;
  double DTOnlyEvapCounterFlow() const;
  double DTOnlyEvapDirectFlow() const;
  double DTSuperheat() const;

  double alfaExtLiqAcross(double Tw);
  double alfaExtLiqAlong(double Tw);
  double HeatFlowExtLiqPriv(double Tw, double tL);
  double AlfaInRef(double Tw);
  double HeatFlowInRefPriv(double Tw);
  double alfaInGasRef(double massflow);
  double HeatInGasRef(double Tw, double tr);
  double findTwall();
  double findTwallSH();
  double HeatFlowSolve(double x) { return HeatFlowInRefPriv(x) - HeatFlowExtLiqPriv(x, tLiqMean); }

  double TubeRefGasDP(double massflow, double P);
  double RefDPHomogenic(double Xin, double Xout, double massflow, double T);
  double RefDPMullSthHeck(double Xin, double Xout, double massflow, double T);
  double RefTubeDP();
  double TStartEvap();
  double DPNozzle(double x, double massflow, double Pout);
  double DPRefExpansion(double m, double fmin, double fmax, double P, double x);
  double DPRefConfusion(double m, double fmin, double fmax, double P, double x);
  double ShellDzeta(double Re) const;
  double ShellLiqDP();
  double LiqDP() { return ShellLiqDP(); }

  double massCalculated() const;
  double InTubesVolume() const;
  double InShellVolume() const;
  double ExtArea() const;
  double AreaBuffleCutRel() const;
  void installFinning();

  // The technical sheets in language 0 (Russian) or 1 (English); `sep` is the decimal separator.
  TTechar shortReport(int32_t langInt, char sep = ',');
  TTechar fullReport(int32_t langInt, char sep = ',');

 private:
  double RhoLiq(double t) { return Liq.Density(t, ipts.Percentage); }
  double CpLiq(double t) { return Liq.HeatCapacity(t, ipts.Percentage); }
  double WallPrandtl(double Tw);
  double HeatFlowSHSolve(double x, double tL);
  double NozzleLoss(bool expansion, double m, double fmin, double fmax, double P, double x);
  void Fail(int32_t code, const std::string& message);
  // Ends a rating: a result that is not a number turns the rating into code 2 with zero results.
  void Finish();
  TElement& PathElement(int k);
};

}  // namespace coolsel
