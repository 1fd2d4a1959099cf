// Heat-transfer liquids: the catalogue record `liq` and the property object `TLiquid`.
// Every liquid (water, glycol solutions, brines, oils) is one record of the liquid catalogue;
// TLiquid only interpolates in the record's tables and contains no fitted correlations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "numerics/MessageSink.h"
#include "numerics/UnitMath.h"

namespace coolsel {

// Kinds of liquid record (`atribute`).
enum LiquidKind : int32_t {
  kLiqSolution = 0,     // "Раствор": properties over temperature and concentration
  kLiqOverTemp = 1,     // "Жидкость (рекомендуется)": first concentration column only
  kLiqSinglePoint = 2,  // "Жидкость в одной точке": the value [0][0] of each table
};

// One liquid of the catalogue. Tables are [temperature index][concentration index]; a zero
// entry marks a missing value. Viscosity is kept in centipoise as the catalogue stores it.
struct liq {
  int32_t id = 0;
  std::string Name;     // Russian name (UTF-8 in memory, Windows-1251 in the file)
  std::string NameEng;  // English name
  massvv Density{};     // kg/m3
  massvv SpHeat{};      // J/(kg K)
  massvv Thermocond{};  // W/(m K)
  massvv Dinvisc{};     // centipoise
  mass Percentage{};    // concentrations, % by mass
  mass Temperature{};   // temperatures, C
  mass BoilPoint{};     // boiling point per concentration, C
  mass SolidPoint{};    // freezing point per concentration, C
  int32_t PCount = 0;   // concentrations in use
  int32_t TCount = 0;   // temperatures in use
  int32_t atribute = kLiqSolution;
  std::string s1, s2, s3, s4, s5;  // spare
  int32_t i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0;
  double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0;

  // Bytes of the file image that carry no value: what followed the text of Name, NameEng and
  // s1..s5 inside their fields (entries 0..6), and the 4-byte alignment gap before the tables
  // (entry 7). Files written by older editions may hold leftovers there; keeping them makes a
  // record read and written back byte-identical. A text's tail is used only while the text
  // keeps its encoded length; empty means zeros.
  std::array<std::string, 8> imageTails;
};
using liqNew = liq;

class TLiquid {
 public:
  // A point property of the liquid at temperature t (C) and concentration p (%).
  using TLiqPropfunc = double (TLiquid::*)(double t, double p);

  // An empty liquid (all tables zero) until the owner sets a record.
  TLiquid();
  explicit TLiquid(const liq& record, MessageSink sink = {});

  // The liquid in use. It is shared and never changed in place, so copying a TLiquid (one per
  // worker of a parallel rating) is cheap and every copy keeps its own caches.
  std::shared_ptr<const liq> Prop;

  // Curves over temperature at the concentration of the call that filled them (dynamic
  // viscosity in centipoise), and their validity flags.
  mass CurrentDen{}, CurrentHC{}, CurrentDV{}, CurrentTC{};
  uint8_t Denclcltd = 0, HCclcltd = 0, DVclcltd = 0, TCclcltd = 0;

  // Where the messages go ("Укажите правильный процент", "плотность должна быть больше 0").
  MessageSink Messages;

  // Copies a catalogue record in and clears the four flags (what owners do whenever the chosen
  // liquid changes).
  void SetProp(const liq& record);
  void SetProp(std::shared_ptr<const liq> record);
  // Invalidates the cached curves (owners call it when the concentration entry changes).
  void ClearFlags();

  double Density(double t, double p);       // kg/m3
  double HeatCapacity(double t, double p);  // J/(kg K)
  double DinVisc(double t, double p);       // Pa s
  double ThermoCond(double t, double p);    // W/(m K)
  double CinVisc(double t, double p);       // m2/s

  // Means over the temperature interval [t0, tk].
  double MiddleDensity(double t0, double tk, double p);
  double MiddleHeatCapacity(double t0, double tk, double p);
  double MiddleDinVisc(double t0, double tk, double p);
  double MiddleCinVisc(double t0, double tk, double p);
  double MiddleThermoCond(double t0, double tk, double p);

  // Integral of FuncProp over t from t0 to tn (property K), trapezoids refined one panel at a
  // time from 11 panels until two passes differ by less than eps or 101 panels are reached.
  double IntegralLiqProp(TLiqPropfunc FuncProp, double t0, double tn, double p, double eps);

  double FrozenPoint(double p);  // C
  double VapPoint(double p);     // C

  // 0: Russian name, 1: English name; any other value gives an empty text.
  std::string getName(int langInt) const;

 private:
  // A curve over temperature as the interpolation reads it: only the points that carry a value,
  // found once when the curve is built instead of on every call, and the last few answers by
  // their exact temperature (a rating asks for the same few temperatures over and over).
  struct Curve {
    std::array<double, 101> x{}, y{};
    int count = 0;
    bool ready = false;
    bool ascending = false;  // strictly ascending abscissae: the segment by binary search
    static constexpr int kMemo = 4;
    std::array<uint64_t, kMemo> memoT{};
    std::array<double, kMemo> memoV{};
    int memoUsed = 0, memoNext = 0;

    void Build(const mass& X, const mass& Y, int last);
    double At(double t);
  };

  double PointProp(const massvv& table, mass& cache, uint8_t& flag, double& key, Curve& curve, double t,
                   double p);
  double EdgePoint(const mass& points, double p);
  double Mean(TLiqPropfunc f, double t0, double tk, double p);

  // Concentration each cached curve belongs to: a call at another concentration rebuilds the
  // curve instead of answering from a stale one.
  double DenKey = 0, HCKey = 0, DVKey = 0, TCKey = 0;
  Curve DenCurve, HCCurve, DVCurve, TCCurve;
};

}  // namespace coolsel
