// The dry-cooler model: one or more identical finned coils cooling a liquid with ambient air, the
// air given or moved by fans on their curve. Each tube row of a coil is one flow path cut into N
// elements; the liquid passes the rows one after another while the air crosses them in the
// opposite order (counter-cross flow).
//
// Calling order: Bind the conditions and a liquid; AirFlow (fixes AirFlowx, MassAirflow and
// enable); one capacity routine (CapCoilTinVFM when the liquid outlet is unknown, CapCoilTinTout
// when the flow is, CapCoilToutVF when the inlet is); then LiqPressuredrop, AirPressureDrop,
// InletVolume, ExtArea, massFanandCoil and NoiselevelfromDistance10 as needed. The capacity
// routines return a status code (CoilStatus) and a message; they never throw.
#pragma once

#include <string>

#include "engines/FanCoil.h"
#include "modules/DCInputs.h"

namespace coolsel {

struct DrycoolerProperty : LiquidCoilIn<DCInputs> {
  std::string TypeDC;  // "I" flat, "V" V-shaped, ...
  double c1 = 0, c2 = 0;
  int32_t i1 = 0;
  std::string s1;
  // The list-file record this design was read from: the format leaves the bytes past each
  // text's length and the padding undefined, and keeping them makes an unchanged list save back
  // byte for byte. Empty for a design built in the program.
  std::string ListImage;

  // Of the round limits (LiquidCoilProperty's), the element with a known inlet stops silently
  // after its own.

  // Unit air flow, m³/s, at the air temperature tairx and humidity humidityx: the given AirFlowx,
  // or the fans' operating point. Sets AirFlowx, MassAirflow and enable; fans that cannot reach
  // their first curve point through the coils clear enable and send a message.
  double AirFlow(double tairx, double humidityx);
  // Fan pressure minus the coils' air pressure drop at the unit flow x, Pa.
  double funpoint(double x);

  // Air-side coefficients for the air flow per coil, W/(m²·K) of inner surface: with the row
  // factor of row Rownum (from the air inlet), and the earlier form without it, evaluated at the
  // mean of tliqinlet and tliqoutlet as they stand.
  double KoefExtPriv(double H, double Hum, double Tairin, double Tairout, double Twall, int Rownum);
  double KoefExtPrivOld(double H, double Hum, double Tairin, double Tairout);

  // Element of length L with the liquid entering at tlin (flow VF through one coil) and the air
  // leaving at taout: the air entering Tain, the liquid leaving tlout; returns the heat flow, W.
  double CapElementTinVFM(double L, double tlin, double VF, int RowNum, double& Tain, double& tlout,
                          double taout, int& code, std::string& mess);
  // The same with the earlier air-side coefficient.
  double CapElementTinVF(double L, double tlin, double VF, double& Tain, double& tlout,
                         double taout, int& code, std::string& mess);
  // Element with the liquid leaving at tlout and the air entering at Tain.
  double CapElementToutVF(double L, double tlout, double VF, double Tain, double& tlin,
                          double& taout, int& code, std::string& mess);

  // Row of N elements (flow VF through one coil).
  double CapRowTinVFM(int N, double tlin, double VF, double& Tain, int RowNum, double& tlout,
                      double taout, int& code, std::string& mess);
  double CapRowToutVF(int N, double tlout, double VF, double Tain, double& tlin, double& taout,
                      int& code, std::string& mess);

  // The unit (VF the unit's liquid flow); each also sets Capacity.
  double CapCoilTinVFM(int N, double tlin, double Tain, double VF, double& tlout, double& taout,
                       int& code, std::string& mess);
  double CapCoilTinTout(int N, double tlin, double Tlout, double Tain, double& VF, double& taout,
                        int& code, std::string& mess);
  double CapCoilToutVF(int N, double tlout, double VF, double Tain, double& tlin, double& taout,
                       int& code, std::string& mess);

 private:
  double ElementTin(double L, double tlin, double VF, int RowNum, bool rowCorrected, double& Tain,
                    double& tlout, double taout);
};

// The energy balance of the liquid in the window's conditions: heat flow, flow or one temperature
// from the other three, properties at the concentration p (density at the inlet temperature, heat
// capacity at the mean). The temperature forms iterate to 0.01 K; `converged`, when given, tells
// whether they got there within their round limit.
double DutyByFlow(TLiquid& liquid, double p, double V, double Tout, double Tin);
double FlowByDuty(TLiquid& liquid, double p, double Q, double Tout, double Tin);
double TLiqOutByDuty(TLiquid& liquid, double p, double V, double Q, double Tin,
                     bool* converged = nullptr);
double TLiqInByDuty(TLiquid& liquid, double p, double V, double Q, double Tout,
                    bool* converged = nullptr);

}  // namespace coolsel
