// Refrigerant properties from tables: `TRef` holds a saturation table over temperature and a set
// of isobars of one refrigerant, and answers every property by interpolating them (natural cubic
// splines through all points of a curve, as InterpolateDyn does). There is no equation of state.
//
// Units: temperature C, pressure Pa, enthalpy J/kg, entropy and heat capacities J/(kg K), density
// kg/m3, viscosity Pa s, conductivity W/(m K), quality 0..1. The two critical constants stay as
// the workbook gives them: `CPPressure` in kPa, `CPTemperature` in C.
//
// Speed: the evaporator model asks for properties many thousand times per rating, and a spline
// through a whole column costs time linear in its length. So when a file is loaded the spline of
// every curve the operations read is solved once (CurveLookup) and later calls only search the
// segment and evaluate one cubic; the results are the same doubles the direct interpolation
// gives. A TRef is read-only after loading and may be shared between threads.
//
// An empty TRef (nothing loaded) answers 0 from every operation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "numerics/BinaryIO.h"
#include "numerics/UnitMath.h"

namespace coolsel {

// InterpolateDyn(X, Y, c, x) over a curve fixed once: the spline coefficients are solved when
// the lookup is built and the segment is found by binary search, so a call costs O(log c).
// Every result equals InterpolateDyn's (same arithmetic, same segment); curves the spline does
// not handle directly (fewer than four points, abscissae not strictly monotonic) are answered
// by InterpolateDyn itself on a copy.
class CurveLookup {
 public:
  CurveLookup() = default;
  CurveLookup(const realmass& X, const realmass& Y, int c);
  double operator()(double x) const;
  int size() const { return static_cast<int>(x_.size()); }

 private:
  std::vector<double> x_, y_;
  // Per segment k: the cubic y_[k] + t (b + t (c + t d)) with t = x - x_[k].
  std::vector<long double> b_, c_, d_;
  bool spline_ = false;
  bool down_ = false;
};

// The saturation table: one row per temperature, `length` rows in use.
struct SatPropline {
  realmass Temperature;               // C, ascending
  realmass LiqPressure, VapPressure;  // bubble and dew pressure at that temperature
  realmass LiqDensity, VapDensity;
  realmass LiqEnthalpy, VapEnthalpy;
  realmass LiqEntropy, VapEntropy;
  realmass LiqCv, VapCv, LiqCp, VapCp;
  realmass LiqSpeedOfSound, VapSpeedOfSound;
  realmass LiqThermalConductivity, VapThermalConductivity;
  realmass LiqViscosity, VapViscosity;
  realmass LiqPrandtlNumber, VapPrandtlNumber;
  realmass LiqSurfaceTension;
  std::string RefName;                                     // e.g. "R404A"; at most 200 characters in the file
  double MolarMass = 0;                                    // g/mol
  double TriplePtTemperature = 0, NormalBoilingPoint = 0;  // C
  double CPTemperature = 0;                                // critical temperature, C
  double CPPressure = 0;                                   // critical pressure, kPa
  double CPDensity = 0;                                    // kg/m3
  double GWP = 0;
  std::string ASHRAE;  // safety class or designation
  int32_t length = 0;

  // Bytes that followed the text of RefName and ASHRAE inside their file fields, kept so a file
  // from elsewhere is written back byte for byte (used only while the text keeps its length).
  std::array<std::string, 2> imageTails;
};

// The isobars: [table][line]; every table is one pressure, tables in ascending pressure, lines
// in ascending temperature through liquid, saturation and vapour.
struct PropLine {
  realmassvv Temperature, Pressure, Density, Entalpy, Entropy, Cv, CP, SpeedOfSound, ThermalConductivity,
      Viscosity, PrandtlNumber;
  int32_t ntables = 0;
  int32_t nlines = 0;
};

// The columns of the saturation table and of the isobars in the order every file, workbook and
// grid lists them.
using SatColumn = realmass SatPropline::*;
inline constexpr SatColumn kSatColumns[22] = {
    &SatPropline::Temperature,
    &SatPropline::LiqPressure,
    &SatPropline::VapPressure,
    &SatPropline::LiqDensity,
    &SatPropline::VapDensity,
    &SatPropline::LiqEnthalpy,
    &SatPropline::VapEnthalpy,
    &SatPropline::LiqEntropy,
    &SatPropline::VapEntropy,
    &SatPropline::LiqCv,
    &SatPropline::VapCv,
    &SatPropline::LiqCp,
    &SatPropline::VapCp,
    &SatPropline::LiqSpeedOfSound,
    &SatPropline::VapSpeedOfSound,
    &SatPropline::LiqThermalConductivity,
    &SatPropline::VapThermalConductivity,
    &SatPropline::LiqViscosity,
    &SatPropline::VapViscosity,
    &SatPropline::LiqPrandtlNumber,
    &SatPropline::VapPrandtlNumber,
    &SatPropline::LiqSurfaceTension,
};

using PropColumn = realmassvv PropLine::*;
inline constexpr PropColumn kPropColumns[11] = {
    &PropLine::Temperature,
    &PropLine::Pressure,
    &PropLine::Density,
    &PropLine::Entalpy,
    &PropLine::Entropy,
    &PropLine::Cv,
    &PropLine::CP,
    &PropLine::SpeedOfSound,
    &PropLine::ThermalConductivity,
    &PropLine::Viscosity,
    &PropLine::PrandtlNumber,
};

class TRef {
 public:
  SatPropline SatProp;
  PropLine Prop;

  // Resize the tables (and drop the lookups: call PrepareLookups after filling them).
  void SetSPLenght(int l);
  void SetPropLenghts(int n, int l);

  // Loads a refrigerant file. Missing: nothing changes. Failed (a damaged or foreign file):
  // nothing changes and `error` names the file.
  ReadStatus ReadFromFile(const std::string& Fileway, std::string& error);
  // Writes the file atomically: a failed save leaves the old file as it was.
  bool Savetofile(const std::string& Fileway, std::string& error) const;
  // Imports the two-sheet workbook layout from an .xlsx workbook or from its two worksheets
  // saved as CSV (the path of the first one, normally sheet1.csv). On failure nothing changes.
  bool ReadFromXL(const std::string& Fileway, std::string& error);

  // Solves the spline of every curve once. Loading does this; call it after filling the
  // tables by hand. Without lookups every call interpolates the tables directly (same results,
  // slower): DropLookups exists to compare the two.
  void PrepareLookups();
  void DropLookups() { lookups_.reset(); }
  bool HasLookups() const { return lookups_ != nullptr; }

  bool Empty() const { return SatProp.length <= 0; }

  // --- Saturation properties (argument column -> result column of the saturation table). ---
  double LiqPressFromT(double T) const;
  double VapPressFromT(double T) const;
  double LiqPressFromH(double H) const;
  double TbubbleFromP(double P) const;
  double TDewFromP(double P) const;
  double EnthalpyBubbleFromT(double T) const;
  double EnthalpyDewFromT(double T) const;
  double EnthalpyBubbleFromP(double P) const;
  double EnthalpyDewFromP(double P) const;
  double CpBubble(double P) const;
  double CpDew(double P) const;
  double DensityBubbleFromP(double P) const;
  double DensityDewFromP(double P) const;
  double ViscosityBubbleFromP(double P) const;
  double ViscosityDewFromP(double P) const;
  double ThermalConductivityBubbleFromP(double P) const;
  double ThermalConductivityDewFromP(double P) const;
  double PrandtlBubbleP(double P) const;
  double PrandtlDewP(double P) const;
  double LiqSurfaceTension(double P) const;

  // --- States. ---
  // Between the bubble (x = 0) and the dew temperature (x = 1), linear in x.
  double TFromPX(double P, double x) const;
  double TFromPH(double P, double h) const;
  // Inside the two-phase region: linear in enthalpy between bubble and dew point.
  double TFromPHLiqVap(double P, double h) const;
  double EnthalpyLiq(double Temperature, double Pressure) const;
  double EnthalpyVap(double Temperature, double Pressure) const;
  // Straight from the isobars (across the glide of a blend, and above the critical pressure).
  double EnthalpyGas(double Temperature, double Pressure) const;
  // Any state. x is the caller's quality at the saturation temperature of a pure fluid; for
  // other states it is set to 0 (liquid) or 1 (vapour, glide, supercritical).
  double Enthalpy(double Temperature, double Pressure, double& x) const;
  double Density(double Temperature, double Pressure) const;
  // Homogeneous two-phase density; below x = 0 the bubble, above x = 1 the dew density.
  double DensityVapLiqFromP(double Pressure, double x) const;
  double xVap(double P, double H) const;

  // --- Factors of the nucleate-boiling correlation. ---
  double Pi0(double Pressure) const;  // reduced pressure
  // 0.14 + X (1.6 + 0.4 / (1 - X)); at and above X = 1 (the critical pressure) no finite factor
  // exists and the result is +infinity.
  static double F0(double X);
  double C0() const;
  double A(double Pressure) const;

  // Pressure of isobar i, Pa (0 outside the tables).
  double TablePressure(int i) const;
  // Tables in use: ntables, cut to what the arrays hold.
  int Tables() const;

 private:
  struct Lookups;
  enum SatOp : int;
  double Sat(SatOp op, double x) const;
  // The liquid branch of isobar i ending at its bubble point, and the vapour branch starting at
  // its dew point, as (temperature, enthalpy) curves.
  void LiquidBranch(int i, realmass& X, realmass& Y) const;
  void VapourBranch(int i, realmass& X, realmass& Y) const;
  double LiquidValue(int i, double T) const;
  double VapourValue(int i, double T) const;
  // Evaluates one column of every isobar at `arg` and interpolates the values over the table
  // pressures at P.
  enum class IsobarColumn { kEnthalpyOverT,
                            kDensityOverT,
                            kTemperatureOverH };
  double AcrossIsobars(IsobarColumn what, double arg, double P) const;

  std::shared_ptr<const Lookups> lookups_;
};

}  // namespace coolsel
