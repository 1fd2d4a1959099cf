// The shell-and-tube evaporator selection: the quantities the window derives from its conditions
// (pressures, inlet quality and temperature, mean evaporating temperature, refrigerant mass flow,
// the liquid quantity by the energy balance of a cooled liquid), the checks of "Подбор" in the
// interface language, the cheap pre-filter (pressure drops, start temperature, availability,
// type with the superheat rule for U-tubes, tube material, circuits), one zone rating per
// remaining design, the acceptance by surface margin and band, the sort by margin and the
// proposed row; the 11-column result grid in either language; and the configuration tab's
// derived fields (row pitch, baffle spacing, type code).
//
//   STEvInputs in;                                      // the window's fields, read
//   STEvDeriveAsShown(in, STEvDerived::Flow, liquid);   // on every change of a condition
//   STEvSetMassFlow(in, ref);
//   InputChecks c = STEvCheckMainInputs(ref, liquid, in, lang, ',');
//   if (!c.Failed()) {
//     STEvModels list = STEvModelsOf(records);
//     STEvSelectionRun run = STEvRunSelection(list, ref, in, liquid, filters, progress, threads, &stop);
//     auto rows = STEvGridRows(list, run, lang, ',');    // row run.DefaultRow is proposed
//     TTechar t = list[run.Position(row)].shortReport(lang, ',');
//   }
//
// The run is the selection skeleton's (SelectionSkeleton.h: threads, progress, stop, the list
// written back only when complete), judged by the margin instead of the capacity. Nothing here
// keeps state; a rating touches only the design it rates and the TLiquid it is given, and reads
// the refrigerant. Units are the model's (°C, K, m³/s, W, Pa, m); filters are in the fields'
// units (kPa, %).
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engines/STEvaporator.h"
#include "modules/STEvList.h"
#include "modules/SelectionCommon.h"
#include "modules/SelectionSkeleton.h"

namespace coolsel {

// The refrigerant side as the window shows it after a change of a condition.
struct STEvCycleShown {
  double PcondBar = 0, PEvBar = 0;  // saturation pressures at tCond and TEvapDew, bar (2 decimals)
  double X = 0;                     // vapour fraction at the inlet
  double TStart = 0, Tmean = 0;     // refrigerant inlet and mean evaporating temperature, °C
  std::optional<double> MassFlow;   // kg/s (4 decimals); only while TEvapDew < tCond
};
STEvCycleShown STEvCycle(const TRef& ref, const STEvInputs& in);

// Writes the refrigerant mass flow field into the conditions as the window reads it back:
// MassFlow := the shown kg/s ÷ 3600 (0 when the field stays empty). The model does not read it;
// the checks only ask for it to be positive.
void STEvSetMassFlow(STEvInputs& in, const TRef& ref);

// The liquid quantity derived from the other three with the required duty; the liquid is cooled
// from tLiqIn to tLiqOut.
using STEvDerived = LiquidDerived;
// The derived quantity in the unit of its field (°C, m³/h or kW), or none when the balance cannot
// give it: inlet and outlet need a duty and a flow, the flow a duty and the duty a flow, both with
// the outlet below the inlet. `converged`, when given, tells whether a temperature settled.
std::optional<double> STEvDerivedValue(const STEvInputs& in, STEvDerived which, TLiquid& liquid,
                                       bool* converged = nullptr);
// The same written into `in` as its field shows it (two decimals): the value written, or none.
std::optional<double> STEvDeriveAsShown(STEvInputs& in, STEvDerived which, TLiquid& liquid,
                                        bool* converged = nullptr);

// The lowest and highest temperatures of the refrigerant's saturation table.
double STEvRefTMin(const TRef& ref);
double STEvRefTMax(const TRef& ref);

// The checks of "Подбор" in their order, their texts in language `lang` (0 Russian, 1 English),
// numbers in the general format with `sep`: evaporation above the table's highest or below its
// lowest temperature, condensation above the critical point, the outlet vapour above the
// condensation, evaporation below the triple point, the refrigerant mass flow (a liquid flow that
// is not positive fails with the same text: every rating would divide by it), the duty; then the
// warnings: freezing of the liquid, and a superheat above 0.7 · (tLiqIn − TEvapDew), which
// excludes the U-tube designs.
InputChecks STEvCheckMainInputs(const TRef& ref, TLiquid& liquid, const STEvInputs& in, int lang, char sep);

// The ratings of a single design (evaporator rate) also need a liquid that is cooled on its way
// and leaves warmer than the refrigerant evaporates: these two failures, in Russian.
void STEvCheckRatable(InputChecks& c, const STEvInputs& in);

// The type, circuit and tube-material check lists in their order.
inline constexpr std::array<const char*, 2> kSTEvTypeCodes{"I", "U"};
// Tube densities the material items stand for: copper, copper-nickel 10 %, stainless steel.
inline constexpr std::array<double, 3> kSTEvMaterialDensities{8900, 8899, 8000};

// The filters of the selection tab as read from their fields, with the window's initial values.
struct STEvFilters {
  std::optional<double> LiqDP = 100;       // "DP жидк., кПа" (0 when not a number)
  std::optional<double> RefDP = 50;        // refrigerant pressure-drop limit, kPa (0 when not a number)
  std::optional<double> MinPercent = -10;  // margin band, %
  std::optional<double> MaxPercent = 50;
  bool RangeOnly = false;                           // "Из диапазона": the band also filters
  bool MinPrice = true;                             // "Мин. цена из диапазона"
  std::array<bool, 2> Types{true, true};            // "Однопроходный" (I), "U-образный" (U)
  std::array<bool, 2> Circuits{true, true};         // "1 контур", "2 контура"
  std::array<bool, 3> Materials{true, true, true};  // copper, copper-nickel, stainless steel
  bool OnlyActual = true;                           // "Актуальные"

  double liqDP() const { return LiqDP.value_or(0); }
  double refDP() const { return RefDP.value_or(0); }
};

// The filter tests of a run in their order; the first one a design fails is what dropped it.
enum class STEvFilterStep {
  Passed,
  LiquidDrop,        // liquid pressure drop above the limit
  RefDrop,           // refrigerant pressure drop in the tubes above the limit
  StartTemperature,  // refrigerant inlet warmer than the liquid outlet, or the outlet below TEvapDew
  Actual,            // "Актуальные" ticked and the design is not current
  Type,              // type not ticked
  USuperheat,        // a U-tube design while tsh > 0.7 · (tLiqIn − TEvapDew)
  Material,          // tube density not among the ticked materials
  Circuits,          // circuit count not ticked (or beyond the list)
  RatedLiquidDrop,   // after rating: liquid pressure drop above the limit
  NoMargin,          // after rating: margin below −100 %
  Band,              // after rating, with "Из диапазона": margin outside the band
};
// A short Russian text for reports; empty for Passed.
const char* STEvFilterStepText(STEvFilterStep step);

// The model objects of a list's records, in list order.
using STEvModels = std::vector<STEvProperty>;
STEvModels STEvModelsOf(const STEvList& list);

// The pre-filter of one design, before rating: it takes the conditions (ReadInputs), runs
// Previous, keeps LPD, RefPD (in the tubes, at TEvapDew) and tStart (TStartEvap) and tests in the order of STEvFilterStep.
STEvFilterStep STEvPresuitableStep(STEvProperty& d, const TRef& ref, const STEvInputs& in, TLiquid& liquid,
                                   const STEvFilters& f);
// The acceptance after rating: liquid pressure drop, margin from −100 %, and with RangeOnly the
// band (−50 … 50 % when its fields are not numbers).
STEvFilterStep STEvSuitableStep(const STEvProperty& d, const STEvFilters& f);
// Rates one design by the zone method with its own copy of `liquid` (MainSolve).
void STEvRateZone(STEvProperty& d, const TRef& ref, const STEvInputs& in, const TLiquid& liquid);

using STEvSelectionRun = SelectionRun<STEvFilterStep>;

// Pre-filter, rate, accept, sort by ascending margin and propose the default row, on the selection
// skeleton (RunSelectionWith).
STEvSelectionRun STEvRunSelection(STEvModels& list, const TRef& ref, const STEvInputs& in, TLiquid& liquid,
                                  const STEvFilters& f,
                                  const std::function<void(int done, int total)>& progress = {},
                                  int threads = 1, const std::atomic<bool>* cancel = nullptr);

// The proposed row: the first row whose margin reaches the band minimum (0 when not a number),
// else the last; with MinPrice the cheapest row within the band (0 for a field that is not a
// number), later rows winning ties.
int STEvDefaultRow(const STEvModels& list, const STEvSelectionRun& run, const STEvFilters& f);

// The result grid: 11 columns, headings in language `lang`.
inline constexpr int kSTEvGridColumns = 11;
std::array<std::string, kSTEvGridColumns> STEvGridHeadings(int lang);
// A design whose rating failed (code 1 or 2) shows the model's message in the margin column and
// leaves the five result columns after it empty.
std::vector<std::array<std::string, kSTEvGridColumns>> STEvGridRows(const STEvModels& list,
                                                                    const STEvSelectionRun& run, char sep);

// --- The configuration tab ---

// "Авто": the pitch across the rows of an equilateral layout, mm to 4 decimals (13 → 11.2583).
double STEvAutoStepDeep(double stepFront_mm);
// Baffle spacing: the tube length without baffles, half of it for one, else what the end spaces
// leave, shared between the baffles' gaps (m).
double STEvBaffleDistance(double tubeLength, double first, double last, int baffles);
// "I" for one pass, else "U".
std::string STEvTypeCode(int passes);

}  // namespace coolsel
