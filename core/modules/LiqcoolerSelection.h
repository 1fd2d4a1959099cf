// The liquid-cooler selection: the window's conditions checked in their fixed order, the derived
// liquid quantity kept by the energy balance (the liquid warms from its inlet to its outlet) with
// the lowest fin pitch that follows the inlet temperature, the cheap pre-filter (series, poles,
// supply, sound level, delivery, fin pitch), one rating per remaining design with the humid-air
// model, the acceptance, the sort by capacity and the proposed row; the 10-column result grid and
// the 56-line technical table as text; and the single rating of a design configured by hand.
//
//   LCInputs in;  in.Liquid = TLiquid(record);           // the window's fields, read
//   LCDeriveAsShown(in, LCDerived::TLiqOut, in.Liquid);  // on every change of a condition
//   LCFilters f;  f.MinStep = LCMinFinPitch(in.TLiqIn);  // "Мин шаг от Т.вх" ticked
//   InputChecks c = LCCheckMainInputs(in, LCDerived::TLiqOut, in.Liquid, ',');
//   if (!c.Failed()) {
//     LCSelectionRun run = LCRunSelection(list, in, in.Liquid, f, ',', progress, threads, &stop);
//     auto rows = LCGridRows(list, run, f, ',');          // row run.DefaultRow is proposed
//     TTechar t = LCTechTable(list[run.Position(row)], in, in.Liquid, texts, f, ',');
//   }
//
// The run is the selection skeleton's (SelectionSkeleton.h: threads, progress, stop, messages
// and the list written back only when complete); this file holds the liquid cooler's rules.
// Nothing here keeps state; a rating touches only the design it rates and the TLiquid it is
// given. Units are the model's (°C, m³/s, W, Pa, m); the filters are in the fields' units.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "modules/LCList.h"
#include "modules/SelectionCommon.h"
#include "modules/SelectionSkeleton.h"

namespace coolsel {

// Elements per tube row in every rating of the window.
inline constexpr int kLCElements = 5;

// The liquid quantity the window derives from the other three with the required duty.
using LCDerived = LiquidDerived;

// The derived quantity in the unit of its field (°C, m³/h or kW), or none when the balance cannot
// give it: the inlet and the outlet need a duty and a flow, the flow a duty and the duty a flow,
// both with the outlet above the inlet. `converged`, when given, tells whether a temperature
// settled within its round limit.
std::optional<double> LCDerivedValue(const LCInputs& in, LCDerived which, TLiquid& liquid,
                                     bool* converged = nullptr);
// The derived quantity computed and written into `in` as its field shows it (two decimals): the
// value written, or none (`in` unchanged).
std::optional<double> LCDeriveAsShown(LCInputs& in, LCDerived which, TLiquid& liquid,
                                      bool* converged = nullptr);

// The lowest fin pitch (mm) that "Мин шаг от Т.вх" writes for the liquid inlet `tliqin`: 4 from
// 0 °C up, 6 from −25 °C, 9 below.
double LCMinFinPitch(double tliqin);

// The checks of "Подбор" in their order: failures stop the run, the fan warning (below −45 °C)
// does not. Temperatures that are not derived are checked against the liquid's boiling and
// freezing points (general format with `sep`); the air must be warmer than the given liquid
// temperatures; a derived flow needs the inlet below the outlet. Without a liquid the run is
// refused before any property is asked for.
InputChecks LCCheckMainInputs(const LCInputs& in, LCDerived derived, TLiquid& liquid, char sep);

// An ice layer `Dfrost` (m) that closes the air's way between the fins or between the tubes of
// block `g`: the reason as one line; empty when the air still passes (or for a negative
// thickness, the reason too).
std::string LCFrostBlocksAir(double Dfrost, const Geometry& g);

// The series of the catalogue: check-list texts and the codes of SeriaDC.
inline constexpr std::array<const char*, 3> kLCSeriesCodes{"PT", "ZKH", "WTN"};
inline constexpr std::array<const char*, 3> kLCSeriesTexts{"PT - потолочный", "ZKH - для овощехранилищ",
                                                           "WTN - двухопоточный"};
// The pole check list: "2", "4", "6", "8", "12" for fan designs, "EC" for a given air flow.
inline constexpr std::array<const char*, 6> kLCPoleTexts{"2", "4", "6", "8", "12", "EC"};

// "срок поставки": "быстрый" admits aktual 1, "стандартный" 1 and 2, "вкл старые" every
// aktual from 1 up; aktual 0 never passes.
enum class LCDelivery { Fast,
                        Standard,
                        Old };
inline constexpr std::array<const char*, 3> kLCDeliveryTexts{"быстрый", "стандартный", "вкл старые"};
bool LCDeliveryPasses(int aktual, LCDelivery delivery);

// The filters of the selection tab as read from their fields (see SelectionFilters), with the
// window's initial values; the check lists start all ticked.
struct LCFilters : SelectionFilters {
  std::array<bool, 3> Series{true, true, true};                   // PT, ZKH, WTN
  std::array<bool, 6> Poles{true, true, true, true, true, true};  // 2, 4, 6, 8, 12 poles, EC
  LCDelivery Delivery = LCDelivery::Standard;
  std::optional<double> MinStep = 4, MaxStep = 10;  // fin pitch, mm (4 and 20 when not a number)

  LCFilters() {
    NoiseMax = 75;
    DutykW = 25;
  }
  double minStep() const { return MinStep.value_or(4); }
  double maxStep() const { return MaxStep.value_or(20); }
};

// The filter tests of a run in their order; the first one a design fails is what dropped it.
enum class LCFilterStep {
  Passed,
  NoLiquid,         // no liquid chosen: nothing can pass
  LiquidDrop,       // liquid pressure drop at the inlet temperature above the highest
  Series,           // series not ticked
  Poles,            // pole count not ticked (an EC fan is none of them; "EC" is a given air flow)
  Supply,           // fan supply not ticked
  Noise,            // sound level at the distance above the highest
  Delivery,         // availability outside the delivery choice
  FinPitch,         // fin pitch outside the range
  RatedLiquidDrop,  // after rating: liquid pressure drop at the mean temperature too high
  Band,             // after rating, with "Из диапазона": capacity outside the band
};
// A short Russian text for reports ("серия не отмечена", …); empty for Passed.
const char* LCFilterStepText(LCFilterStep step);

// The pre-filter of one design, before rating, in its order: liquid pressure drop at the inlet
// temperature (kept in LPD and HPD), series, poles, supply (fan designs), sound level, delivery
// and fin pitch (within the range ± 0.01 mm). Returns the first test that fails, or Passed.
LCFilterStep LCPresuitableStep(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid, const LCFilters& f);
// The acceptance after rating (AcceptanceStep).
LCFilterStep LCSuitableStep(const LiqcoolerProperty& d, const LCFilters& f);

// Rates one design for the list: air flow, capacity of humid air with the outlet temperature
// derived, the liquid pressure drop at the mean liquid temperature; the results go into the
// design's fields. codemistake keeps the fans' mark ("Высокое сопротивление", code 1) when
// AirFlow set it, else takes the rating's code and message. Returns the model's messages.
std::vector<std::string> LCRateForSelection(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid,
                                            char sep);

// One selection run over a list (see SelectionRun).
using LCSelectionRun = SelectionRun<LCFilterStep>;

// Pre-filter, rate, accept, sort by capacity and propose the default row, on the selection
// skeleton (RunSelectionWith). `in` must be filled as the run reads it (DutykW included).
LCSelectionRun LCRunSelection(LiqCoolerList& list, const LCInputs& in, TLiquid& liquid,
                              const LCFilters& f, char sep,
                              const std::function<void(int done, int total)>& progress = {},
                              int threads = 1, const std::atomic<bool>* cancel = nullptr);

// The proposed row over the sorted rows (the band of `f` around DutykW of `in`).
int LCDefaultRow(const LiqCoolerList& list, const LCSelectionRun& run, const LCInputs& in,
                 const LCFilters& f);

// The headings and rows of the result grid (10 columns).
inline constexpr int kLCGridColumns = 10;
const std::array<const char*, kLCGridColumns>& LCGridHeadings();
std::vector<std::array<std::string, kLCGridColumns>> LCGridRows(const LiqCoolerList& list,
                                                                const LCSelectionRun& run,
                                                                const LCFilters& f, char sep);

// What the technical table shows as typed in the window: the conditions' texts and the text of
// the sound level's distance field.
struct LCTableTexts : SelectionTableTexts {
  std::string Distance;
};
// Number of lines of the technical table (the grid adds its heading row).
inline constexpr int kLCTechRows = 56;
// The 56 lines of the technical table for design `d` of the last run; the sound level at the
// distance of `f`.
TTechar LCTechTable(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid, const LCTableTexts& t,
                    const LCFilters& f, char sep);

// The configuration tab as read from its fields, with the liquid cooler's four extra fields.
struct LCConfiguration : CoilConfiguration {
  double DefrostPower = 0;  // "Мощность оттайки, кВт"
  double DefrostPrice = 0;  // "Цена ТЭНов, Евро"
  double StreamLenght = 0;  // "Длина струи до 0,5 м/с", m
  std::string DrawingLink;  // "Drawings/" + file name
  LCConfiguration() { AirFlow_m3h = 6200; }
};
// The configured design: the block and header sizes of `in`, the rest from `c`; no name, power
// or availability yet.
LiqcoolerProperty InsertLiqCooler(const LCConfiguration& c, const LCInputs& in);
// The drawing link stored for a chosen file: "Drawings/" + the part after the last backslash or
// slash, cut to 100 characters.
std::string LCDrawingLink(const std::string& chosenFile);

// The single rating of a configured design ("Расчет"), first part (RateConfiguredWith): air flow
// and, when the fans can move the air, power and capacity for the derived quantity (humid air for
// a derived outlet: the design keeps CapacitySensible, Humidityoutlet and lostwatermassCoil).
// `powerInput` is the typed input power (kW) for a design with a given air flow.
SingleCapacity LCRateConfigured(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid,
                                LCDerived which, double powerInput, char sep);

// Second part, with the conditions as they stand after the derived field was written back
// (ConfiguredDetailsWith, the air pressure drop with the ice layer), and the air's state.
struct LCSingleDetails : SingleDetails {
  double MoistureContent = 0;  // of the entering air, kg/kg
  double AirPressure = 0;      // barometric, Pa
  double MassAirflow = 0;      // kg/s
};
LCSingleDetails LCConfiguredDetails(LiqcoolerProperty& d, const LCInputs& in, TLiquid& liquid);

}  // namespace coolsel
