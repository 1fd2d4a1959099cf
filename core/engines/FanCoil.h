// What every fan-coil model shares (the dry cooler, the liquid cooler, the condenser): the unit's
// identity and catalogue fields, one coil's geometry, the air flow either given or found where the
// fan curve meets the coil's air resistance, and the air pressure drop, mass, outer area and sound
// level of the unit. The liquid coils (dry cooler, liquid cooler) add the tube side on top:
// liquid properties from a TLiquid, the tube-side coefficient, the liquid pressure drop with the
// headers, the internal volume and the march of the liquid through the elements of a row.
//
// No model owns its conditions or its liquid: it is handed a condition record and a TLiquid and
// keeps pointers to them, so ratings with their own TLiquid can run on separate threads.
// Units: °C, m³/s, kg/s, W, Pa, m, km, relative humidity as a fraction, concentration in %.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "correlations/Geometry.h"
#include "engines/Fan.h"
#include "numerics/MessageSink.h"
#include "properties/Liquid.h"

namespace coolsel {

// Evaluation counts of a rating, for profiling. A model counts only when it is given a counter.
struct EvalCounters {
  long long liquidProps = 0;       // calls of TLiquid property functions
  long long airProps = 0;          // humid-air density and heat capacity called by the model
  long long airSideCoefs = 0;      // air-side coefficients (each evaluates several air properties)
  long long airPressureDrops = 0;  // air pressure drops of the block
  long long tubeSideCoefs = 0;     // tube-side coefficients
};

// Status codes of the capacity routines.
enum CoilStatus : int32_t {
  kCoilOk = 0,
  kCoilFreezing = 1,   // liquid outlet below its freezing point
  kCoilBoiling = 2,    // liquid inlet above its boiling point
  kCoilNotSolved = 3,  // no solution: a round limit was reached or the inputs admit none
};

// Air flow methods (`AirMethod`).
enum AirFlowMethod : int32_t { kAirFlowGiven = 0,
                               kAirFlowFans = 1 };

inline constexpr const char* kMsgFansTooWeak =
    "Слишком высокое сопротивление теплообменной решетки для выбранных типа и количества "
    "вентиляторов";

// Texts of the liquid coils' flow search (LiquidCoilProperty::FlowForOutlet).
inline constexpr const char* kMsgNoFlow = "Расчет не сошелся: расход жидкости не найден за 100 итераций";
inline constexpr const char* kMsgOutletNotBelowInlet =
    "Расчет невозможен: температура на выходе должна быть меньше температуры на входе";
inline constexpr const char* kMsgAirNotBelowLiquid =
    "Расчет невозможен: температура воздуха должна быть меньше температуры жидкости на входе";
inline constexpr const char* kMsgOutletNotAboveInlet =
    "Расчет невозможен: температура на выходе должна быть больше температуры на входе";
inline constexpr const char* kMsgAirNotAboveLiquid =
    "Расчет невозможен: температура воздуха должна быть больше температуры жидкости на входе";

// The first failure of several parts is the one reported: a failing code c goes into code, and
// its message m into mess, unless code holds a failure already.
inline void KeepFirstFailure(int c, const std::string& m, int& code, std::string& mess) {
  if (c != kCoilOk && code == kCoilOk) {
    code = c;
    mess = m;
  }
}

struct FanCoilProperty {
  std::string Name;
  int32_t AirMethod = kAirFlowGiven;
  double AirFlowx = 0;     // total air volume flow, m³/s
  double MassAirflow = 0;  // total air mass flow, kg/s
  double Capacity = 0;     // W
  double CoilPower = 0;    // fan input power of the unit, kW
  int32_t CoilNumber = 0;  // identical coils
  PropFan FanProp;         // the fan record as the catalogue keeps it
  TFan Fan;                // its curve
  int32_t FanNumber = 0;
  Geometry Geom;  // one coil
  std::string Imagelink, DrawingLink;
  double APD = 0;  // air pressure drop, Pa
  double massadd1 = 0, massadd2 = 0, Price = 0;
  double SecRes = 0;
  double tairoutlet = 0;
  double NoiseLevel = 0;  // sound level at 10 m, dB(A)
  double AREA = 0;
  std::string Dimentions, InOutDimentions;
  bool enable = false;  // false when the fans cannot move air through the coils
  int32_t codemistake = 0;
  std::string messmistake;
  double IV = 0;
  int32_t aktual = 0;
  double c3 = 0, c4 = 0, c5 = 0;
  int32_t i2 = 0, i3 = 0;
  std::string s2, s3, s4, s5;
  bool bool1 = false, bool2 = false, bool3 = false;

  // Where the model's messages to the user go (the fans-too-weak message).
  MessageSink Messages;
  // Counts evaluations when set (benchmarks only).
  EvalCounters* Counters = nullptr;

  // Air flow by fans: `count` fans of the catalogue record `fan` (FanProp and the curve).
  void SetFans(const PropFan& fan, int count);

  // Flow of the unit's fans at the first and at the last point of the curve, m³/s.
  double FanFlowFirst() const;
  double FanFlowLast() const;
  // The fans can be evaluated at all: some fans and a curve of at least one point.
  bool HasFanCurve() const;

  // Fan pressure minus the coil's air pressure drop at the unit flow x (m³/s): the fans share x
  // equally and every coil takes 1/CoilNumber of it. Pa.
  double FanResidual(double x, double tair, double hum, double H, double Dfrost = 0);
  // The unit flow where the residual vanishes, between lo and hi, to eps (m³/s).
  double FanOperatingPoint(double lo, double hi, double eps, double tair, double hum, double H,
                           double Dfrost = 0);

  // Air pressure drop of one coil at the flow AirFl through it (m³/s); also kept in APD.
  double AirPressureDrop(double AirFl, double Temp, double Hum, double H, double Dfrost = 0);

  // Unit mass: tubes with their return bends and fins of every coil, and the fans, kg.
  double massFanandCoil() const;
  // External heat-exchange surface of the unit, m².
  double ExtArea() const;
  // Sound level at r metres from the level at 10 m.
  double NoiselevelfromDistance10(double r) const;

  // Humid-air properties the models use directly (counted).
  double AirDensityAt(double phi, double t, double H);
  double AirHeatCapacityAt(double phi, double t, double H);

  // Wall temperature between a liquid and the air from the two coefficients.
  static double TwallFinded(double Kin, double Kout, double Tair, double Tliq);
};

// The conditions a liquid coil reads during a rating (the selection windows' condition records
// extend this).
struct LiquidCoilConditions {
  double TAir = 0;           // air inlet, °C
  double TLiqIn = 0;         // liquid inlet, °C
  double Height = 0;         // site altitude, km
  double Humidity = 0;       // relative humidity, fraction
  double Concentration = 0;  // of the liquid, %
};

struct LiquidCoilProperty : FanCoilProperty {
  double LPD = 0;  // liquid pressure drop of one coil with its headers, Pa
  double HPD = 0;  // the headers' part of LPD, Pa
  double tliqinlet = 0, tliqoutlet = 0;
  double LiqVolFlow = 0;    // m³/s
  double DiamColl = 0;      // header inner diameter, m
  double DiamInOutlet = 0;  // connection diameter, m
  int32_t InletNumber = 0;  // connection pairs per coil

  // The conditions and the liquid of the ratings; neither is owned.
  const LiquidCoilConditions* Cond = nullptr;
  TLiquid* Liquid = nullptr;

  // Liquid properties at t and the conditions' concentration (counted).
  double LiqDensity(double t);
  double LiqHeatCapacity(double t);
  double LiqDinVisc(double t);
  double LiqCinVisc(double t);
  double LiqThermoCond(double t);
  double FreezingPoint();
  double BoilingPoint();

  // Tube-side coefficient for the liquid flow VolFl through one coil, the liquid between Tin and
  // Tout and the wall at Twall; the mass flow is taken at the density of the liquid inlet of the
  // conditions. W/(m²·K) of inner surface.
  double Koefinpriv(double Tin, double Tout, double VolFl, double Twall);
  // Loss coefficient of one circuit (straight tubes and return bends) for the flow Volfl through
  // one coil at Temp, referred to the tube velocity.
  double TubeDzeta(double Volfl, double Temp);
  // Liquid pressure drop of one coil with headers and connections for the unit flow Volfl at
  // Temp; sets LPD and HPD.
  double LiqPressuredrop(double Volfl, double Temp);
  // Internal liquid volume of the unit, m³.
  double InletVolume() const;

  // Code and message of a liquid outlet below freezing (code 1) or an inlet above boiling
  // (code 2); code 0 and no message otherwise.
  void FreezingCheck(double tlout, int& code, std::string& mess);
  void BoilingCheck(double tlin, int& code, std::string& mess);

  // One tube row cut into N elements that the liquid passes one after another while every
  // element sees the same air temperature on one side. The march may run with the liquid (from
  // its inlet) or against it (from its outlet). `element(L, tliq, tliqNext, tair)` rates one
  // element of length L whose liquid temperature on the march's incoming side is tliq, sets the
  // liquid temperature on its other side and the air temperature on its other side, and returns
  // its heat flow. The row hands on the last element's liquid temperature and the mean of the
  // elements' air temperatures (each element carries 1/N of the coil's air) and returns the sum
  // of the heat flows.
  template <class Element>
  double MarchRow(int N, double tliq, Element&& element, double& tliqEnd, double& tairMean) {
    const double L = Geom.Ntubex * Geom.FinLengthx / N;
    double sum = 0, mean = 0;
    for (int k = 0; k < N; ++k) {
      double next = tliq, tair = 0;
      sum += element(L, tliq, next, tair);
      mean = (k * mean + tair) / (k + 1);
      tliq = next;
    }
    tliqEnd = tliq;
    tairMean = mean;
    return sum;
  }

  // MarchRow for elements that report a status: `element(L, tliq, tliqNext, tair, code, mess)`.
  // The row's code and message are those of its first failing element (kCoilOk and none when
  // every element settles).
  template <class Element>
  double MarchRowWithStatus(int N, double tliq, Element&& element, double& tliqEnd,
                            double& tairMean, int& code, std::string& mess);

  // The rows of one coil one after another, from the row at one end to the row at the other:
  // `row(k, tliq, tair, tliqNext, tairNext, code, mess)` rates the k-th row of the march (from
  // 0) whose liquid and air temperatures on the march's incoming side are tliq and tair, sets
  // them on its other side for the next row, and returns its heat flow. Returns the sum and
  // leaves tliq and tair at the far end; the first failing row's code and message go into
  // failCode and failMess unless those hold a failure already.
  template <class Row>
  double MarchRows(double& tliq, double& tair, Row&& row, int& failCode, std::string& failMess);

  // A family's routine rating an element, a row or the unit: (element length L or element
  // count N, three temperatures or flows in, two out, code, message), as CapElementToutVF,
  // CapRowToutVF and the capacity routine with known liquid inlet and flow.
  template <class Coil, class Size = int>
  using RatingOf = double (Coil::*)(Size, double, double, double, double&, double&, int&,
                                    std::string&);

  // Row of N elements with known liquid outlet and flow (VF through one coil) and the air
  // entering at Tain: the elements (`element`, the family's CapElementToutVF) marched from the
  // liquid outlet give the liquid inlet and the mean leaving air.
  template <class Coil>
  double RowFromOutlet(RatingOf<Coil, double> element, int N, double tlout, double VF,
                       double Tain, double& tlin, double& taout, int& code, std::string& mess);

  // The unit with known liquid outlet and flow (VF the unit's): the liquid outlet and the air
  // inlet are at the same end, so one march of the rows from there (`row`, the family's
  // CapRowToutVF) settles all. Sets tlin, taout and Capacity; an inlet above boiling gives code
  // 2 unless a row failed.
  template <class Coil>
  double RateFromOutlet(RatingOf<Coil> row, int N, double tlout, double VF, double Tain,
                        double& tlin, double& taout, int& code, std::string& mess);

  // The unit with known liquid temperatures: the liquid flow (VF) that `unit`, the family's
  // rating with known liquid inlet and flow, needs to carry its heat from tlin to Tlout. The
  // first guess takes half the heat the air could exchange with the liquid inlet; the flow of
  // that heat is rated and the next flow taken from the result until the heat changes by less
  // than 1 %. `liquidGivesHeat`: the liquid is cooled by the air (a dry cooler) rather than
  // heated (a liquid cooler); temperatures ordered the other way give code 3. Sets Capacity.
  template <class Coil>
  double FlowForOutlet(RatingOf<Coil> unit, bool liquidGivesHeat, int N, double tlin,
                       double Tlout, double Tain, double& VF, double& taout, int& code,
                       std::string& mess);

  // Ends a unit rating: Capacity from one coil's heat flow; then `check` (FreezingCheck of the
  // liquid outlet, BoilingCheck of the inlet) at t, whose code and message give way to those of
  // the first failing part (failCode, failMess) when a part failed.
  double CloseRating(double coilHeat, void (LiquidCoilProperty::*check)(double, int&, std::string&),
                     double t, int failCode, const std::string& failMess, int& code,
                     std::string& mess);

  // Round limits of the liquid coils. Each model says which element iteration stops silently
  // after its limit; the other loops report reaching theirs with code 3, which converging cases
  // never do.
  static constexpr int kElementRounds = 1000;
  static constexpr int kBisectionRounds = 100;
  static constexpr int kFlowRounds = 100;

  // The rating can run at all: bound to conditions and a liquid, coils with tubes, N elements
  // and an air flow. Otherwise code 3 with a message naming what is missing.
  bool CanRate(int N, int& code, std::string& mess) const;
  // A liquid flow VF > 0; otherwise code 3 with a message.
  bool FlowGiven(double VF, int& code, std::string& mess) const;

  // The decimal separator of the temperatures written into messages.
  char DecimalSeparator = ',';
};

// A liquid coil rated in the conditions record of its family (LiquidCoilConditions with the
// family's own fields and a liquid of its own).
template <class Conditions>
struct LiquidCoilIn : LiquidCoilProperty {
  // The conditions and the liquid of the ratings (not owned).
  const Conditions* Inputs = nullptr;
  void Bind(const Conditions& inputs, TLiquid& liquid) {
    Inputs = &inputs;
    Cond = &inputs;
    Liquid = &liquid;
  }
  // With the record's own liquid.
  void Bind(Conditions& inputs) { Bind(inputs, inputs.Liquid); }
};

// --- The shared loops of the liquid coils ---

template <class Element>
double LiquidCoilProperty::MarchRowWithStatus(int N, double tliq, Element&& element,
                                              double& tliqEnd, double& tairMean, int& code,
                                              std::string& mess) {
  code = kCoilOk;
  mess.clear();
  return MarchRow(
      N, tliq,
      [&](double L, double tl, double& next, double& tair) {
        int c = kCoilOk;
        std::string m;
        const double q = element(L, tl, next, tair, c, m);
        KeepFirstFailure(c, m, code, mess);
        return q;
      },
      tliqEnd, tairMean);
}

template <class Row>
double LiquidCoilProperty::MarchRows(double& tliq, double& tair, Row&& row, int& failCode,
                                     std::string& failMess) {
  double sum = 0;
  for (int k = 0; k < Geom.Nrowsx; ++k) {
    int c = kCoilOk;
    std::string m;
    double tliqNext = 0, tairNext = 0;
    sum += row(k, tliq, tair, tliqNext, tairNext, c, m);
    KeepFirstFailure(c, m, failCode, failMess);
    tair = tairNext;
    tliq = tliqNext;
  }
  return sum;
}

template <class Coil>
double LiquidCoilProperty::RowFromOutlet(RatingOf<Coil, double> element, int N, double tlout,
                                         double VF, double Tain, double& tlin, double& taout,
                                         int& code, std::string& mess) {
  Coil& coil = static_cast<Coil&>(*this);
  return MarchRowWithStatus(
      N, tlout,
      [&](double L, double tl, double& next, double& tair, int& c, std::string& m) {
        return (coil.*element)(L, tl, VF, Tain, next, tair, c, m);
      },
      tlin, taout, code, mess);
}

template <class Coil>
double LiquidCoilProperty::RateFromOutlet(RatingOf<Coil> row, int N, double tlout, double VF,
                                          double Tain, double& tlin, double& taout, int& code,
                                          std::string& mess) {
  tlin = tlout;
  taout = Tain;
  Capacity = 0;
  if (!CanRate(N, code, mess) || !FlowGiven(VF, code, mess)) return Capacity;
  Coil& coil = static_cast<Coil&>(*this);
  double a = Tain, b = tlout;
  int failCode = kCoilOk;
  std::string failMess;
  const double sum = MarchRows(
      b, a,
      [&](int, double tl, double ta, double& tlNext, double& taNext, int& c, std::string& m) {
        return (coil.*row)(N, tl, VF / CoilNumber, ta, tlNext, taNext, c, m);
      },
      failCode, failMess);
  tlin = b;
  taout = a;
  return CloseRating(sum, &LiquidCoilProperty::BoilingCheck, tlin, failCode, failMess, code, mess);
}

template <class Coil>
double LiquidCoilProperty::FlowForOutlet(RatingOf<Coil> unit, bool liquidGivesHeat, int N,
                                         double tlin, double Tlout, double Tain, double& VF,
                                         double& taout, int& code, std::string& mess) {
  VF = 0;
  taout = Tain;
  Capacity = 0;
  if (!CanRate(N, code, mess)) return Capacity;
  // The flow follows from dividing by these differences.
  if (!(liquidGivesHeat ? tlin > Tlout : Tlout > tlin)) {
    code = kCoilNotSolved;
    mess = liquidGivesHeat ? kMsgOutletNotBelowInlet : kMsgOutletNotAboveInlet;
    return Capacity;
  }
  if (!(liquidGivesHeat ? tlin > Tain : Tain > tlin)) {
    code = kCoilNotSolved;
    mess = liquidGivesHeat ? kMsgAirNotBelowLiquid : kMsgAirNotAboveLiquid;
    return Capacity;
  }
  const double dtLiquid = liquidGivesHeat ? tlin - Tlout : Tlout - tlin;
  const double dtAir = liquidGivesHeat ? tlin - Tain : Tain - tlin;
  Coil& coil = static_cast<Coil&>(*this);
  const double H = Cond->Height, Hum = Cond->Humidity;
  double Q = AirDensityAt(Hum, Tain, H) * AirFlowx * AirHeatCapacityAt(Hum, Tain, H) * dtAir / 2;
  for (int round = 1;; ++round) {
    const double tm = (Tlout + tlin) / 2;
    VF = Q / (LiqDensity(tm) * LiqHeatCapacity(tm) * dtLiquid);
    double tloutRated = 0;
    const double Qnew = (coil.*unit)(N, tlin, Tain, VF, tloutRated, taout, code, mess);
    if (code == kCoilNotSolved) {
      Q = Qnew;
      break;
    }
    const bool settled = std::fabs(Qnew - Q) < 0.01 * std::fabs(Qnew);
    Q = Qnew;
    if (settled) break;
    if (round >= kFlowRounds) {
      code = kCoilNotSolved;
      mess = kMsgNoFlow;
      break;
    }
  }
  Capacity = Q;
  return Capacity;
}

}  // namespace coolsel
