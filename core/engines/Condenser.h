// The air-cooled condenser model: identical finned coils through which superheated refrigerant
// vapour is desuperheated, condensed and subcooled while ambient air crosses the coils, meeting
// the subcooling zone first. The rating looks for the refrigerant mass flow at which the inside
// surface the three zones need equals the surface the coils have.
//
// Calling order: construct with the geometry, the finning text, the refrigerant and the
// conditions; set the catalogue and fan fields; MainSolveM (it finds the air flow itself); then
// AirPressureDrop, InletVolume, ExtArea, massFanandCoil, NoiselevelfromDistance10 and
// shortReport as needed. Nothing here throws; a rating that cannot run leaves codemistake 3 and
// a message, and never NaN in its results.
// Units: °C, K, Pa, J/kg, kg/s, m³/s, W, m, km, relative humidity as a fraction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "correlations/Finning.h"
#include "engines/FanCoil.h"
#include "numerics/Lang.h"
#include "numerics/UnitUtil.h"
#include "properties/Refrigerant.h"

namespace coolsel {

struct TCondInputs {
  double tAirIn = 0;      // air inlet, °C
  double tSC = 0;         // subcooling, K
  double tVapIn = 0;      // vapour inlet, °C
  double tCondDew = 0;    // condensing (dew) temperature at the inlet, °C
  double tLiqOutlet = 0;  // liquid outlet, °C (not read by the model)
  double massFlow = 0;    // refrigerant mass flow, kg/s (not read by the model)
  double height = 0;      // site altitude, km
  double humidity = 0;    // relative humidity, fraction
  double duty = 0;        // required capacity, W (the sheet only)
  double foulingAir = 0;  // m²·K/W
  double foulingRef = 0;  // m²·K/W
};

struct CondProperty : FanCoilProperty {
  double LPD = 0;                             // refrigerant pressure drop in the tubes, Pa
  double IPD = 0;                             // inlet header and connection, Pa
  double OPD = 0;                             // outlet header and connection, Pa
  double DiamInColl = 0, DiamOutColl = 0;     // header inner diameters, m
  double DiamInlet = 0, DiamOutlet = 0;       // connection diameters, m
  int32_t InletNumber = 0, OutletNumber = 0;  // connections per coil
  std::string TypeCN;                         // "I" flat
  std::string FinningRecord;
  // The list-file record this design was read from, kept so that an unchanged list saves back
  // byte for byte (the format leaves padding and the bytes past each text undefined). Empty for
  // a design built in the program.
  std::string ListImage;

  // Results of the last rating.
  double tDew = 0, Tbubble = 0, TRefOut = 0, TAirOut = 0;
  double massflow = 0;  // refrigerant, kg/s

  const TRef* Ref = nullptr;  // shared, not owned
  TFinning Finning;
  TCondInputs ipts;
  // The zone profile along the inside surface for the chart: cumulative area from the liquid
  // outlet, air and refrigerant temperatures at the zone boundaries.
  std::vector<double> aL, aTAir, aTRef;

  // The mass-flow iteration stops after this many passes, matched or not.
  static constexpr int kMaxPasses = 10;

  CondProperty();
  explicit CondProperty(const Geometry& inGeom);
  // The finning text is cut to 100 characters and read for the tube's inner diameter.
  CondProperty(const Geometry& inGeom, const std::string& inFinRecord, const TRef& inRef,
               const TCondInputs& inIpts);

  void Presolve();
  // The whole rating: air flow, mass flow, capacity, zones and pressure drops.
  void MainSolveM();

  // Unit air flow at the conditions, m³/s: the given AirFlowx or the fans' operating point. Sets
  // MassAirflow and enable; fans that cannot reach their first curve point clear enable and
  // send the message.
  double AirFlow();
  double funpoint(double x);

  double DTMLSH() const;
  double DTMLCond() const;
  double DTMLSC() const;

  // Heat fluxes per m² of inside surface at the wall temperature Tw.
  double CondINHeatFlow(double Tw);
  double CondOutHeatFlow(double Tw);
  double GasInHeatFlow(double Tw);
  double GasOutHeatFlow(double Tw);
  double LiqInHeatFlow(double Tw);
  double LiqOutHeatFlow(double Tw);
  double HeatFlowCondSolve(double x) { return CondINHeatFlow(x) - CondOutHeatFlow(x); }
  double HeatFlowSHSolve(double x) { return GasInHeatFlow(x) - GasOutHeatFlow(x); }
  double HeatFlowSCSolve(double x) { return LiqInHeatFlow(x) - LiqOutHeatFlow(x); }
  double findTWallCond();
  double findTwallSH();
  double findTwallSC();

  double TubeGASPressureDrop();
  double TubeCondPressureDrop();
  double TubeLiqPressureDrop();
  double LoafPDFullRef();
  double TubePressureDrop();
  double InletPressureDrop();
  double OutletPressureDrop();

  // Air side for the flow AirFlowx / CoilNumber with the air fouling, W/(m²·K): row Rownum, and
  // the mean over the rows with the air heating evenly from Tairin to Tairout.
  double KoefExtPriv(double H, double Hum, double Tairin, double Tairout, double Twall, int Rownum);
  double KoefExtPrivAverage(double H, double Hum, double Tairin, double Tairout, double Twall);

  // Internal refrigerant volume of the unit, m³.
  double InletVolume() const;

  // The short technical sheet in the language of `texts`; `sep` is the decimal separator.
  TTechar shortReport(const TLanguageTable& texts, char sep = ',');
  // The same for language 0 (Russian) or 1 (English).
  TTechar shortReport(int32_t langInt, char sep = ',');

  // --- Working state of the last rating (for display and checks; the rating sets it). ---
  double TvapIn = 0, Tsc = 0, Tm = 0, TGasM = 0, TliqM = 0;
  double hGasIn = 0, hDew = 0, hBubble = 0, hliq = 0;
  double PressureIn = 0, Pressure = 0;
  double xBegin = 1, Xend = 0;
  double qSC = 0, qCond = 0, qSH = 0, qFull = 0;
  double QSCM = 0, QCondM = 0, QSHM = 0, qFullM = 0;
  double tAirBubble = 0, tAirDew = 0;
  double DTML_SH = 0, DTML_Cond = 0, DTML_SC = 0;
  double TwallCond = 0, TwallSH = 0, TwallSC = 0;
  double MassVelosity = 0, Din = 0, Sin = 0, InArea = 0;
  double PartSh = 0, PartCond = 0, PartSC = 0;
  double passlength = 0, lengthSh = 0, lengthCond = 0, lengthSC = 0;
  double DpSh = 0, DPCond = 0, DPSC = 0, LoafDP = 0;
  double AreaSh = 0, AreaCond = 0, AreaSC = 0;  // needed inside areas of the zones, m²
  int Passes = 0;                               // passes of the mass-flow iteration

 private:
  void SetFinning(const std::string& record);
  double Dtml(double d1, double d2, bool absolute) const;
  // Inside flux of a single-phase zone: vapour (liquid = false) or liquid at Pressure.
  double SinglePhaseInFlux(bool liquid, double Tmean, double Tw);
  template <class F>
  double WallBetween(F&& residual, double T, double D);
  double InnerFinFactor() const;
};

}  // namespace coolsel
