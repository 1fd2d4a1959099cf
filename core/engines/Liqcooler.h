// The liquid-cooler model: finned coils through which a cold liquid (water, glycol, brine) flows
// while room air is blown across the fins, cooled and, where the fins are below its dew point,
// dried; a frost layer of given thickness narrows the air channels and insulates the fins. It is
// the dry-cooler arrangement turned around (the liquid gains the heat): the fans, the tube side,
// the liquid pressure drop and the sizes are the fan-coil base's; the air side of the main
// rating treats humid air element by element.
//
// Calling order: Bind the conditions and a liquid; AirFlow (fixes AirFlowx, MassAirflow and
// enable); one capacity routine (CapCoilTinVFM when the liquid outlet is unknown, CapCoilTinTout
// when the flow is, CapCoilToutVF when the inlet is); then LiqPressuredrop, AirPressureDrop,
// InletVolume, ExtArea, massFanandCoil and NoiselevelfromDistance10 as needed. The capacity
// routines return a status code (CoilStatus) and a message; they never throw.
#pragma once

#include <string>

#include "engines/FanCoil.h"
#include "modules/LCInputs.h"

namespace coolsel {

// What AirFlow appends to messmistake when the fans cannot reach their curve through the coils.
inline constexpr const char* kMsgHighResistance = "Высокое сопротивление";

struct LiqcoolerProperty : LiquidCoilIn<LCInputs> {
  double CapacitySensible = 0;   // sensible part of Capacity, W
  double Humidityinlet = 0;      // relative humidity of the entering air, fraction
  double Humidityoutlet = 0;     // and of the leaving air
  double lostwatermassCoil = 0;  // condensate of the unit, kg/s
  std::string TypeDC;
  std::string SeriaDC;      // catalogue series: "PT", "ZKH", "WTN"
  double DefrostPower = 0;  // defrost heaters, kW
  double StreamLenght = 0;  // air jet length to 0.5 m/s, m
  double DefrostPrice = 0;  // the heaters' part of Price, euro
  double c1 = 0, c2 = 0;
  int32_t i1 = 0;
  // The list-file record this design was read from (see DrycoolerProperty::ListImage); empty for
  // a design built in the program.
  std::string ListImage;

  // Of the round limits (LiquidCoilProperty's), the humid-air element stops silently after its
  // own.

  // Unit air flow, m³/s: the given AirFlowx, or the fans' operating point against the coils' air
  // resistance with the frost of the conditions. Sets AirFlowx and MassAirflow (density at
  // tairx, humidityx) and enable. Fans that cannot reach their first curve point set codemistake
  // 1, append "Высокое сопротивление" to messmistake and clear enable; nothing is shown.
  double AirFlow(double tairx, double humidityx);
  // Fan pressure minus the coils' air pressure drop (with frost) at the unit flow x, Pa.
  double funpoint(double x);

  // Air-side coefficients for the air flow per coil, W/(m²·K) of inner surface, no fouling;
  // twallout receives the outer surface temperature. The row-corrected form takes the frost
  // layer; the earlier form is evaluated at the wall temperature Twall and takes no frost.
  double KoefExtPriv(double H, double Hum, double Tairin, double Tairout, double Twall,
                     double& twallout, double Dfrost, int Rownum);
  double KoefExtPrivOld(double H, double Hum, double Tairin, double Tairout, double Twall,
                        double& twallout, double Dfrost);

  // --- Dry air (no moisture balance), heat flowing from the air into the liquid ---
  // Element of length L with the liquid entering at tlin (flow VF through one coil) and the air
  // leaving at taout: the air entering Tain, the liquid leaving tlout; heat flow, W.
  double CapElementTinVF(double L, double tlin, double VF, double& Tain, double& tlout,
                         double taout, int& code, std::string& mess);
  // Element with the liquid leaving at tlout and the air entering at Tain.
  double CapElementToutVF(double L, double tlout, double VF, double Tain, double& tlin,
                          double& taout, int& code, std::string& mess);
  // Rows of N elements (flow VF through one coil).
  double CapRowTinVF(int N, double tlin, double VF, double& Tain, double& tlout, double taout,
                     int& code, std::string& mess);
  double CapRowToutVF(int N, double tlout, double VF, double Tain, double& tlin, double& taout,
                      int& code, std::string& mess);
  // The unit with known liquid inlet and flow (VF the unit's); sets Capacity.
  double CapCoilTinVF(int N, double tlin, double Tain, double VF, double& tlout, double& taout,
                      int& code, std::string& mess);

  // --- Humid air; d1, d2 moisture contents, kg/kg of dry air ---
  // Element of length L: the air enters at (Tain, d1) and leaves at (taout, d2); the liquid,
  // against the air, leaves at the given tlout and enters at tlin. Heat flow, W.
  double CapElementTinVFM(double L, double Height, double d1, double& d2, double& tlin,
                          double Tain, double VF, double tlout, double& taout, int RowNum,
                          int& code, std::string& mess);
  // Row of N elements, all fed with the row's entering air; the liquid passes them in order.
  double CapRowTinVFM(int N, double Height, double d1, double& d2, double& tlin, double Tain,
                      double VF, double tlout, double& taout, int RowNum, int& code,
                      std::string& mess);
  // The unit with known liquid inlet and flow: liquid and air outlets, outlet humidity and the
  // condensate; sets Capacity, CapacitySensible, Humidityinlet, Humidityoutlet and
  // lostwatermassCoil.
  double CapCoilTinVFM(double Height, double Humin, double& Humout, int N, double tlin,
                       double Tain, double VF, double& tlout, double& taout,
                       double& lostwatermass, int& code, std::string& mess);

  // The unit with known liquid temperatures: the flow (dry air); sets Capacity.
  double CapCoilTinTout(int N, double tlin, double Tlout, double Tain, double& VF, double& taout,
                        int& code, std::string& mess);
  // The unit with known liquid outlet and flow: the inlet (dry air); sets Capacity.
  double CapCoilToutVF(int N, double tlout, double VF, double Tain, double& tlin, double& taout,
                       int& code, std::string& mess);

 private:
  // The element's share of the coil's air mass flow, kg/s.
  double ElementAirMass(double L) const;
};

// The liquid's energy balance in the window's conditions (liquid heated from t0 to tk), with the
// mean heat capacity between the two temperatures and the density at the inlet: heat flow, flow
// or one temperature from the other three, at the concentration p. The temperature forms iterate
// to 0.01 K; `converged`, when given, tells whether they got there within their round limit.
double LiqDutyByFlow(TLiquid& liquid, double p, double V, double tk, double t0);
double LiqFlowByDuty(TLiquid& liquid, double p, double Q, double tk, double t0);
double LiqToutHeating(TLiquid& liquid, double p, double V, double Q, double t0,
                      bool* converged = nullptr);
double LiqToutCooling(TLiquid& liquid, double p, double V, double Q, double t0,
                      bool* converged = nullptr);
double LiqTinHeating(TLiquid& liquid, double p, double V, double Q, double tk,
                     bool* converged = nullptr);
double LiqTinCooling(TLiquid& liquid, double p, double V, double Q, double tk,
                     bool* converged = nullptr);

}  // namespace coolsel
