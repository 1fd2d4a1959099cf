// What the coil selection windows share: the ordered input checks with their failures and
// warnings (and the checks every liquid-coil window makes first), the filters they have in
// common, the sort of the accepted designs, the proposal of one row (the first that meets the
// duty, or the cheapest within the capacity band), and the lines of the technical tables that
// all liquid-coil windows show the same way. The run itself is in SelectionSkeleton.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engines/FanCoil.h"
#include "numerics/UnitUtil.h"
#include "properties/Liquid.h"

namespace coolsel {

// The checks of a selection's inputs, in their fixed order. Every failed check and every
// warning appends its text and a line feed; any failure stops the action, warnings alone do not.
class InputChecks {
 public:
  // Appends `text` as a failure when `failed`.
  void Fail(bool failed, const std::string& text);
  // Appends `text` as a warning when `raised`.
  void Warn(bool raised, const std::string& text);

  bool Failed() const { return failed_; }
  // All texts so far, in check order, each followed by "\n".
  const std::string& Message() const { return message_; }
  // The failures' texts alone, and the warnings' alone, in the same form.
  const std::string& Failures() const { return failures_; }
  const std::string& Warnings() const { return warnings_; }
  // The texts one by one (for tests and logs).
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  bool failed_ = false;
  std::string message_, failures_, warnings_;
  std::vector<std::string> texts_;
};

// A liquid to ask for properties: a catalogue record with a temperature table.
bool HasLiquid(const TLiquid& liquid);

// The first checks of every liquid-coil window, in their order: without a liquid the run is
// refused at once (false; no property is asked for); then the boiling and freezing points of the
// given inlet and outlet temperatures (written in the general format with `sep`), the altitude
// (−1 … 4 km) and the humidity (a fraction, 0 … 1).
bool CheckLiquidAndSite(InputChecks& c, TLiquid& liquid, double concentration, bool inGiven,
                        double tin, bool outGiven, double tout, double height, double humidity,
                        char sep);
// The site checks every coil window makes: the altitude (−1 … 4 km) and the humidity (a
// fraction, 0 … 1).
void CheckSite(InputChecks& c, double height, double humidity);

// The liquid quantity a window derives from the other three with the required duty.
enum class LiquidDerived { TLiqIn,
                           TLiqOut,
                           Flow,
                           Duty };

// What a number field holds after the program wrote `v` into it with two decimals.
double ShownWith2Decimals(double v);
// Writes a derived value `shown` (in its field's unit: °C, m³/h or kW) into the conditions as
// the window reads its field back: two decimals; the flow in m³/s, the duty in W and kW.
void StoreDerived(LiquidDerived which, double shown, double& tin, double& tout, double& flow,
                  double& duty, double& dutykW);

// The filters every liquid-coil selection tab has, as read from their fields; an empty value is
// a field whose text is not a number.
struct SelectionFilters {
  std::optional<double> DP = 100;         // highest liquid pressure drop, kPa (0 when not a number)
  std::optional<double> Distance = 10;    // distance of the sound level, m (1 when not a number)
  std::optional<double> NoiseMax;         // highest sound level there, dB(A) (0 when not a number)
  std::optional<double> DutykW;           // required duty, kW (0 when not a number)
  std::optional<double> MinPercent = 90;  // capacity band, % of the duty
  std::optional<double> MaxPercent = 150;
  std::vector<std::string> Supplies{"380В/3ф/50Гц", "220В/1ф/50ГЦ"};  // ticked supply texts
  bool RangeOnly = false;                                             // "Из диапазона": the band also filters
  bool MinPrice = true;                                               // "Мин. цена из диапазона"

  double dp() const { return DP.value_or(0); }
  double distance() const { return Distance.value_or(1); }
  double noiseMax() const { return NoiseMax.value_or(0); }
};

// A fan whose supply text is one of the ticked ones (exact, compared in the file's code page).
bool SupplyTicked(const PropFan& fan, const std::vector<std::string>& supplies);
// The sound level at the filter's distance is within its highest level.
bool NoisePasses(const FanCoilProperty& d, const SelectionFilters& f);

// How the default row is proposed (see ProposedRow): the duty in kW, the price rule and its band
// in kW.
struct RowProposal {
  double Target = 0;
  bool MinPrice = false;
  double Lo = 0, Hi = 0;
};
// From the band fields (0 when not a number) around the duty read by the run.
RowProposal ProposalOf(const SelectionFilters& f, double dutykW);

// Positions 0..n-1 of `keys`, sorted by ascending key: quicksort with the middle element as
// pivot. Equal keys end in no defined order.
intmass SortIndexBy(const std::vector<double>& keys);

// The proposed row among rows already sorted by ascending `value` (0-based; -1 for no rows).
// First the first row whose value reaches `target`, or the last row when none does. Then, with
// `minPrice`, every row k in order whose value lies within [lo, hi] and whose price is at most
// the price of the proposed row becomes the proposal: equal prices go to the later row.
int ProposedRow(const std::vector<double>& value, const std::vector<double>& price, double target,
                bool minPrice, double lo, double hi);

// The 9-column result grid of the fan-coil windows (dry coolers, condensers): headings, and the
// cells of one design with its outlet temperature `tout` (°C) and pressure drop `lpd` (Pa); a
// design whose rating `failed` shows its message instead of the capacity and leaves the outlet
// and the pressure drop empty. The sound level at the filter's distance.
const std::array<const char*, 9>& FanCoilGridHeadings();
std::array<std::string, 9> FanCoilGridCells(const FanCoilProperty& d, double tout, double lpd, bool failed,
                                            const SelectionFilters& f, char sep);

// Text of a field of the technical table in the window's formats.
struct TechTableFormat {
  char sep = ',';
  std::string Fixed(double v, int digits, int precision = 7) const {
    return FormatFixed(v, precision, digits, sep);
  }
  std::string General(double v) const { return FormatGeneral(v, sep); }
};

// Sets line `row` (1-based, as the grid shows it) of a table, growing it with empty lines.
void SetTechLine(TTechar& table, int row, std::string parameter, std::string value);

// What the technical table shows as typed in the window.
struct SelectionTableTexts {
  std::string Height, Humidity, Concentration;  // field texts
  std::string LiquidName;
  bool Solution = false;  // the concentration line is shown only for solutions
};
// Lines 1-12, the conditions: air (temperature, altitude, humidity) and liquid (name,
// concentration, inlet temperature, flow in m³/h from `flow` in m³/s).
void ConditionTechLines(TTechar& table, double tair, double tliqin, double flow,
                        const SelectionTableTexts& t, const TechTableFormat& f);
// Six result lines from `first` on: air, liquid and header pressure drops, the margin over the
// duty `dutykW` (empty without a duty), the air flow and the input power.
void ResultTechLines(TTechar& table, int first, const LiquidCoilProperty& d, double dutykW,
                     const TechTableFormat& f);
// The same for any fan coil with its pressure drops in the tubes and in the headers, Pa.
void ResultTechLines(TTechar& table, int first, const FanCoilProperty& d, double lpd, double headerDrop,
                     double dutykW, const TechTableFormat& f);
// Six lines of the unit from `first` on: internal volume, surface, connections, dimensions, mass
// and the number of fans.
void UnitTechLines(TTechar& table, int first, const LiquidCoilProperty& d, const TechTableFormat& f);
// The same for any fan coil with its internal volume, m³.
void UnitTechLines(TTechar& table, int first, const FanCoilProperty& d, double inletVolume,
                   const TechTableFormat& f);

// The fan block of the liquid-coil technical tables, from line `first` on: name, kind, input
// power, current, poles, impeller diameter, supply; "не определен"/"не определено" for a design
// with a given air flow.
void FanTechLines(TTechar& table, int first, const FanCoilProperty& d, const TechTableFormat& f);

// The mean-property block from line `first` on: temperature, density, heat capacity, dynamic
// viscosity (cP) and conductivity of the liquid at tm and concentration p.
void MeanLiquidTechLines(TTechar& table, int first, TLiquid& liquid, double tm, double p,
                         const TechTableFormat& f);

// Cuts a text to what a 100-character list field keeps (counted in the file's code page).
std::string CutTo100(const std::string& utf8);

// Type code of a design stored with `coils` coils: "I", "V", "N", "W", else "M".
std::string TypeCodeForCoils(int coils);

// The configuration tab of a liquid-coil window as read from its fields (besides the block and
// the header sizes, which come with the conditions).
struct CoilConfiguration {
  int CoilNumber = 1;
  double Price = 0;
  bool Fans = false;  // "Вентиляторы"; else "Расход на входе"
  PropFan Fan;        // the chosen fan
  int FanCount = 1;
  double AirFlow_m3h = 0;
  double MassFanCoil = 0, MassFull = 0, NoiseLevel = 0;
  std::string Dimensions, Connections;
};
// Fills a configured design: the block `g` and the header sizes, the rest from `c` (texts cut to
// 100 characters); no name, power or availability. The family sets its type code.
void FillConfigured(LiquidCoilProperty& d, const CoilConfiguration& c, const Geometry& g,
                    double collDiam, double nozzleDiam, int inlets);
// The part of it every fan coil has (the condenser's too): block, coils, price, air method,
// masses, sound level, dimensions and connections.
void FillFanCoilConfigured(FanCoilProperty& d, const CoilConfiguration& c, const Geometry& g);

}  // namespace coolsel
