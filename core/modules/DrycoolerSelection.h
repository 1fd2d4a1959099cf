// The dry-cooler selection: the window's conditions checked in their fixed order, the derived
// liquid quantity kept by the energy balance, the cheap pre-filter, one rating per remaining
// design, the acceptance, the sort by capacity and the proposed row; the result grid and the
// technical table as text; and the single rating of a design configured by hand.
//
// The window reads its fields into a DCInputs and a DCFilters and calls these; nothing here keeps
// state. A rating touches only the design it rates and the TLiquid it is given, so ratings with
// their own TLiquid copy may run side by side.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modules/DCInputs.h"
#include "modules/DCList.h"
#include "modules/SelectionCommon.h"

namespace coolsel {

// Elements per tube row in every rating of the window.
inline constexpr int kDCElements = 5;

// The liquid quantity the window derives from the other three with the required duty.
enum class DCDerived { TLiqIn, TLiqOut, Flow, Duty };

// The derived quantity in the unit of its field (°C, m³/h or kW), or none when the balance cannot
// give it: the inlet needs a flow, the outlet a flow and a duty, the flow an outlet below the
// inlet; the duty is always given.
std::optional<double> DerivedLiquidValue(const DCInputs& in, DCDerived which, TLiquid& liquid);

// The checks of "Подбор" in their order: failures stop the run, the two warnings at the end do
// not. Temperatures that are not derived are checked against the liquid's boiling and freezing
// points (written in the general format with `sep`). Without a liquid (no catalogue) the run is
// refused before any property is asked for.
InputChecks CheckMainInputs(const DCInputs& in, DCDerived derived, TLiquid& liquid, char sep);

// The filters of the selection tab as read from their fields; an empty value is a field whose
// text is not a number.
struct DCFilters {
  std::optional<double> DP = 100;        // highest liquid pressure drop, kPa (0 when not a number)
  std::optional<double> Distance = 10;   // distance of the sound level, m (1 when not a number)
  std::optional<double> NoiseMax = 72;   // highest sound level there, dB(A) (0 when not a number)
  std::optional<double> DutykW = 100;    // required duty, kW (0 when not a number)
  std::optional<double> MinPercent = 90; // capacity band, % of the duty
  std::optional<double> MaxPercent = 150;
  bool Flat = true, VShaped = true;                 // types "I" and "V"
  std::array<bool, 3> Lamel{true, true, true};      // fin types 0..2
  std::array<bool, 5> Poles{true, true, true, true, true};  // 4, 6, 8, 12 poles, EC
  std::vector<std::string> Supplies{"380В/3ф/50Гц", "220В/1ф/50ГЦ"};  // ticked supply texts
  bool ShortDelivery = true;  // "короткий": designs with aktual 0 or 4 are skipped
  bool RangeOnly = false;     // "Из диапазона": the band also filters
  bool MinPrice = true;       // "Мин. цена из диапазона"

  double dp() const { return DP.value_or(0); }
  double distance() const { return Distance.value_or(1); }
  double noiseMax() const { return NoiseMax.value_or(0); }
};

// The filter tests of a run in their order; the first one a design fails is what dropped it.
enum class DCFilterStep {
  Passed,
  NoLiquid,         // no liquid chosen: nothing can pass
  LiquidDrop,       // liquid pressure drop at the inlet temperature above "Сопр. по жидк."
  Type,             // type not ticked (or neither "I" nor "V")
  Fin,              // fin type not ticked
  Poles,            // pole count not ticked ("EC" for a design with a given air flow)
  Supply,           // fan supply not ticked
  Noise,            // sound level at the distance above the highest
  Delivery,         // long delivery with "короткий"
  RatedLiquidDrop,  // after rating: liquid pressure drop at the mean temperature too high
  Band,             // after rating, with "Из диапазона": capacity outside the band
};
// A short Russian text for reports ("тип не отмечен", …); empty for Passed.
const char* DCFilterStepText(DCFilterStep step);

// The pre-filter of one design, before rating: liquid pressure drop at the inlet temperature
// (kept in LPD and HPD), type, fin, poles (a design with a given air flow counts as EC), supply
// (fan designs), sound level and delivery. Returns the first test that fails, or Passed.
DCFilterStep PresuitableStep(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCFilters& f);
inline bool Presuitable(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCFilters& f) {
  return PresuitableStep(d, in, liquid, f) == DCFilterStep::Passed;
}
// The acceptance after rating: the liquid pressure drop, and with RangeOnly the capacity band
// (100 … 200 % when the band fields are not numbers).
DCFilterStep SuitableStep(const DrycoolerProperty& d, const DCFilters& f);
inline bool Suitable(const DrycoolerProperty& d, const DCFilters& f) {
  return SuitableStep(d, f) == DCFilterStep::Passed;
}

// Rates one design for the list: air flow, capacity with the outlet temperature derived, the
// liquid pressure drop at the mean liquid temperature; the results go into the design's fields.
// Returns the model's messages (fans too weak). Touches only `d` and `liquid`; `d` keeps the
// conditions it was bound to before.
std::vector<std::string> RateForSelection(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid,
                                          char sep);

// One selection run over a list. Positions refer to the list; row r (1-based) of the grid shows
// list[Suitable[SortIndex[r - 1]]].
struct DCSelectionRun {
  std::vector<int> PreSuitable;
  std::vector<int> Suitable;
  intmass SortIndex;
  int DefaultRow = -1;                // 0-based among the sorted rows; -1 without rows
  std::vector<std::string> Messages;  // the models' messages in list order
  bool Cancelled = false;             // stopped by the caller: nothing else is filled
  std::vector<DCFilterStep> Dropped;  // by list position: the test that dropped the design

  int Rows() const { return int(SortIndex.size()); }
  // List position of grid row `row` (0-based); -1 outside.
  int Position(int row) const;
};

// Pre-filter, rate, accept, sort by capacity and propose the default row. `in` must be filled as
// the run reads it (DutykW included).
//
// The ratings run on `threads` workers (0: one per core, see ParallelFor), each with its own
// copy of `liquid`; every design is rated by one worker and its results are kept by list
// position, so rows, values and messages are the same for any thread count. The liquid's own
// messages reach `liquid.Messages` on the calling thread afterwards, in list order.
// progress(done, total) is called on the calling thread: (0, total) before the first rating,
// then once per rated design. A design's EvalCounters, when set, must not be shared.
//
// The run works on copies of the designs and writes them back into `list` only when it
// completes: when `cancel` turns true (checked between designs) it returns with Cancelled set and
// the list keeps the results of the previous run.
DCSelectionRun RunSelection(DCListArray& list, const DCInputs& in, TLiquid& liquid,
                            const DCFilters& f, char sep,
                            const std::function<void(int done, int total)>& progress = {},
                            int threads = 1, const std::atomic<bool>* cancel = nullptr);

// The proposed row over the sorted rows (the duty and band of `f`, DutykW of `in`).
int DCDefaultRow(const DCListArray& list, const DCSelectionRun& run, const DCInputs& in,
                 const DCFilters& f);

// The headings and rows of the result grid (9 columns).
const std::array<const char*, 9>& DCGridHeadings();
std::vector<std::array<std::string, 9>> DCGridRows(const DCListArray& list, const DCSelectionRun& run,
                                                  const DCFilters& f, char sep);

// What the technical table shows as typed in the window.
struct DCTableTexts {
  std::string Height, Humidity, Concentration;  // field texts
  std::string LiquidName;
  bool Solution = false;  // the concentration line is shown only for solutions
};
// Number of lines of the technical table (the grid adds its heading row).
inline constexpr int kDCTechRows = 48;
// The 48 lines of the technical table for design `d` of the last run.
TTechar DCTechTable(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCTableTexts& t,
                    char sep);

// Type code of a design stored with `coils` coils: "I", "V", "N", "W", else "M".
std::string TypeCodeForCoils(int coils);

// The configuration tab as read from its fields (besides the block and the header sizes, which
// come with the conditions).
struct DCConfiguration {
  int CoilNumber = 1;
  double Price = 0;
  bool Fans = false;   // "Вентиляторы"; else "Расход на входе"
  PropFan Fan;         // the chosen fan
  int FanCount = 1;
  double AirFlow_m3h = 33350;
  double MassFanCoil = 0, MassFull = 0, NoiseLevel = 0;
  std::string Dimensions, Connections;
};
// The configured design: the block and header sizes of `in`, the rest from `c`; no name, power
// or availability yet.
DrycoolerProperty InsertDryCooler(const DCConfiguration& c, const DCInputs& in);

// The single rating of a configured design, first part: air flow and, when the fans can move
// the air, power and capacity for the derived quantity.
struct DCSingleCapacity {
  double AirFlow = 0;       // m³/s
  bool Rated = false;       // false: the fans cannot move the air, or no coil to rate
  bool CapacityCalled = false;  // the duty is derived: no capacity call
  double Capacity = 0;      // W
  double tliqinlet = 0, tliqoutlet = 0, LiqVolFlow = 0, tairoutlet = 0;
  int Code = 0;
  std::string Message;
  std::vector<std::string> Messages;  // the model's messages (fans too weak, no coils)
};
// `powerInput` is the typed input power (kW) for a design with a given air flow.
DCSingleCapacity RateConfigured(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid,
                                DCDerived which, double powerInput, char sep);

// Second part, with the conditions as they stand after the derived field was written back:
// pressure drops, Reynolds number, mean properties, mass, volume, surface and sound level.
struct DCSingleDetails {
  double LPD = 0, HPD = 0, APD = 0;  // Pa
  double Reynolds = 0;
  double Density = 0, HeatCapacity = 0, DinVisc_cP = 0, ThermoCond = 0;  // at the mean of the conditions
  double Mass = 0, Volume_l = 0, Area = 0;
  std::optional<double> FanNoise;  // fan designs: the fans' level added up, dB(A)
};
// Without a liquid (no catalogue) nothing is rated and the details stay zero.
DCSingleDetails ConfiguredDetails(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid);

}  // namespace coolsel
