// The dry-cooler selection: the window's conditions checked in their fixed order, the derived
// liquid quantity kept by the energy balance, the cheap pre-filter, one rating per remaining
// design, the acceptance, the sort by capacity and the proposed row; the result grid and the
// technical table as text; and the single rating of a design configured by hand.
//
// The window reads its fields into a DCInputs and a DCFilters and calls these; nothing here keeps
// state. A rating touches only the design it rates and the TLiquid it is given, so ratings with
// their own TLiquid copy may run side by side. The run, the proposal and the single rating are
// the selection skeleton's (SelectionSkeleton.h); this file holds the dry cooler's rules.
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
#include "modules/SelectionSkeleton.h"

namespace coolsel {

// Elements per tube row in every rating of the window.
inline constexpr int kDCElements = 5;

// The liquid quantity the window derives from the other three with the required duty.
using DCDerived = LiquidDerived;

// The derived quantity in the unit of its field (°C, m³/h or kW), or none when the balance cannot
// give it: the inlet needs a flow, the outlet a flow and a duty, the flow an outlet below the
// inlet; the duty is always given. `converged`, when given, tells whether a temperature settled
// within its round limit.
std::optional<double> DerivedLiquidValue(const DCInputs& in, DCDerived which, TLiquid& liquid,
                                         bool* converged = nullptr);
// The derived quantity computed and written into `in` as its field shows it (two decimals);
// the value written, or none when the balance cannot give it (`in` unchanged).
std::optional<double> DeriveAsShown(DCInputs& in, DCDerived which, TLiquid& liquid,
                                    bool* converged = nullptr);

// The checks of "Подбор" in their order: failures stop the run, the two warnings at the end do
// not. Temperatures that are not derived are checked against the liquid's boiling and freezing
// points (written in the general format with `sep`). Without a liquid (no catalogue) the run is
// refused before any property is asked for.
InputChecks CheckMainInputs(const DCInputs& in, DCDerived derived, TLiquid& liquid, char sep);

// The filters of the selection tab as read from their fields (see SelectionFilters).
struct DCFilters : SelectionFilters {
  bool Flat = true, VShaped = true;                         // types "I" and "V"
  std::array<bool, 3> Lamel{true, true, true};              // fin types 0..2
  std::array<bool, 5> Poles{true, true, true, true, true};  // 4, 6, 8, 12 poles, EC
  bool ShortDelivery = true;                                // "короткий": designs with aktual 0 or 4 are skipped

  DCFilters() {
    NoiseMax = 72;
    DutykW = 100;
  }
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
// The acceptance after rating (AcceptanceStep).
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

// One selection run over a list (see SelectionRun).
using DCSelectionRun = SelectionRun<DCFilterStep>;

// Pre-filter, rate, accept, sort by capacity and propose the default row, on the selection
// skeleton (RunSelectionWith: threads, progress, stop and messages as said there). `in` must be
// filled as the run reads it (DutykW included).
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
using DCTableTexts = SelectionTableTexts;
// Number of lines of the technical table (the grid adds its heading row).
inline constexpr int kDCTechRows = 48;
// The 48 lines of the technical table for design `d` of the last run.
TTechar DCTechTable(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid, const DCTableTexts& t,
                    char sep);

// The configuration tab as read from its fields (besides the block and the header sizes, which
// come with the conditions).
struct DCConfiguration : CoilConfiguration {
  DCConfiguration() { AirFlow_m3h = 33350; }
};
// The configured design: the block and header sizes of `in`, the rest from `c`; no name, power
// or availability yet.
DrycoolerProperty InsertDryCooler(const DCConfiguration& c, const DCInputs& in);

// The single rating of a configured design, first part (RateConfiguredWith): air flow and, when
// the fans can move the air, power and capacity for the derived quantity. `powerInput` is the
// typed input power (kW) for a design with a given air flow.
using DCSingleCapacity = SingleCapacity;
DCSingleCapacity RateConfigured(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid,
                                DCDerived which, double powerInput, char sep);

// Second part, with the conditions as they stand after the derived field was written back
// (ConfiguredDetailsWith). Without a liquid nothing is rated and the details stay zero.
using DCSingleDetails = SingleDetails;
DCSingleDetails ConfiguredDetails(DrycoolerProperty& d, const DCInputs& in, TLiquid& liquid);

}  // namespace coolsel
