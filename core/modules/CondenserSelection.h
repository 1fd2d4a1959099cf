// The condenser selection: the window's conditions with the derived mass flow or duty (the
// refrigerant gives up h(P, tVapIn) − h(P, Tbubble(P)) at the condensing pressure P), its checks
// in their fixed order, the cheap pre-filter (catalogue pressure drop, type, poles, supply, sound
// level, delivery), one full rating per remaining design at the window's conditions, the
// acceptance, the sort by capacity and the proposed row; the 9-column result grid and the
// technical table as text; and the single rating of a design configured by hand.
//
//   CNInputs in;                                         // the window's fields, read
//   CNDeriveAsShown(in, CNDerived::MassFlow, ref);       // on every change of a condition
//   InputChecks c = CNCheckMainInputs(in, ref, ',');
//   if (!c.Failed()) {
//     CNFilters f;
//     CNSelectionRun run = CNRunSelection(list, in, ref, f, ',', progress, threads, &stop);
//     auto rows = CNGridRows(list, run, f, ',');         // row run.DefaultRow is proposed
//     TTechar t = CNTechTable(list[run.Position(row)], in, texts, ',');
//   }
//
// The run is the selection skeleton's (SelectionSkeleton.h: threads, progress, stop, messages
// and the list written back only when complete). Every pre-filtered design is rated with
// MainSolveM at the window's conditions and refrigerant; the grid's outlet column (SecRes) is the
// refrigerant's outlet temperature TRefOut. A condenser has no liquid: the skeleton's per-worker
// liquid goes unused, and the workers share the refrigerant, whose reading is const.
// Nothing here keeps state; a rating touches only the design it rates. Units are the model's
// (°C, K, kg/s, W, Pa, m); the filters are in the fields' units.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engines/Condenser.h"
#include "modules/CNList.h"
#include "modules/SelectionCommon.h"
#include "modules/SelectionSkeleton.h"
#include "properties/Refrigerant.h"

namespace coolsel {

// The window's conditions, with its initial field values as defaults: air 30 °C, 0 %, sea level;
// vapour 80 °C into a 45 °C dew temperature, 1 K subcooling; 20 kg/s, 100 kW; fouling
// 0,1 · 0.0001 m²·K/W on both sides; the block and header sizes of the configuration tab.
struct CNInputs : TCondInputs {
  double DutykW = 100;                           // required duty, kW
  Geometry CNGeom = DefaultGeometry();           // block of the configured design
  double InCollDiam = 0.08, InletDiam = 0.08;    // inlet header and connection, m
  double OutCollDiam = 0.08, OutletDiam = 0.08;  // outlet header and connection, m
  int32_t InletNumbers = 1, OutletNumber = 1;

  CNInputs() {
    tAirIn = 30;
    tSC = 1;
    tVapIn = 80;
    tCondDew = 45;
    massFlow = 20;
    height = 0;
    humidity = 0;
    duty = 100000;
    foulingAir = 0.1 * 0.0001;
    foulingRef = 0.1 * 0.0001;
  }

  // The dry-cooler window's block with the condenser tab's own fin pitch 2.4 mm, fins 0.15 mm
  // and tube wall 0.34 mm.
  static Geometry DefaultGeometry();
};

// The entry of the refrigerant combo chosen when the window shows: the seventh of `count` names
// (sorted), or the last when there are fewer; none for an empty folder.
std::optional<std::size_t> CNDefaultRefrigerant(std::size_t count);

// The highest temperature the refrigerant's isobars reach, °C.
double HighestTabulated(const TRef& ref);

// The condensing pressure shown in "EditPcond": the dew pressure at tCondDew, Pa.
double CNCondPressure(const TRef& ref, double tCondDew);
// What one kilogram gives up: h(P, tVapIn) − h(P, Tbubble(P)) at the condensing pressure (the
// subcooling does not enter), J/kg.
double CNDeltaH(const TRef& ref, double tVapIn, double tCondDew);

// The quantity the window derives from the other with the refrigerant's Δh.
enum class CNDerived { MassFlow,
                       Duty };
// The derived value in its field's unit (kg/s or kW); none when the mass flow cannot be derived
// (the vapour inlet not above the dew temperature).
std::optional<double> CNDerivedValue(const CNInputs& in, CNDerived which, const TRef& ref);
// Computed and written into `in` as its field shows it (mass flow with 4 decimals, duty with 1;
// the duty into duty and DutykW): the value written, or none (`in` unchanged).
std::optional<double> CNDeriveAsShown(CNInputs& in, CNDerived which, const TRef& ref);

// The checks of "Подбор" and "Расчет" in their order: the refrigerant's table limits (with the
// limit in the general format with `sep`), the site, the temperatures, the air's lower limit, the
// mass flow and the duty; the fan warning below −35 °C does not stop. Without a refrigerant the
// run is refused at once.
InputChecks CNCheckMainInputs(const CNInputs& in, const TRef& ref, char sep);

// The pole check list: "4", "6", "8", "12" for fan motors, "EC" for a design with a given air
// flow (an EC fan, pole count 0, is none of them).
inline constexpr std::array<const char*, 5> kCNPoleTexts{"4", "6", "8", "12", "EC"};

// The filters of the selection tab as read from their fields (see SelectionFilters), with the
// window's initial values; the check lists start all ticked.
struct CNFilters : SelectionFilters {
  bool Flat = true, VShaped = true;                         // types "I" and "V"
  std::array<bool, 5> Poles{true, true, true, true, true};  // 4, 6, 8, 12 poles, EC
  bool ShortDelivery = true;                                // "короткий": designs with aktual 0 or 4 are skipped

  CNFilters() {
    NoiseMax = 72;
    DutykW = 100;
  }
};

// The filter tests of a run in their order; the first one a design fails is what dropped it.
enum class CNFilterStep {
  Passed,
  NoLiquid,         // no refrigerant loaded: nothing can pass
  LiquidDrop,       // the catalogue's refrigerant pressure drop above "Сопр. по жидк."
  Type,             // type not ticked (or neither "I" nor "V")
  Poles,            // pole count not ticked
  Supply,           // fan supply not ticked
  Noise,            // sound level at the distance above the highest
  Delivery,         // long delivery with "короткий"
  RatedLiquidDrop,  // after rating: refrigerant pressure drop too high
  Band,             // after rating, with "Из диапазона": capacity outside the band
};
// A short Russian text for reports; empty for Passed.
const char* CNFilterStepText(CNFilterStep step);

// The pre-filter of one design, before rating: the stored LPD against the highest drop (nothing
// is computed), type, poles, supply (fan designs), sound level and delivery.
CNFilterStep CNPresuitableStep(const CondProperty& d, const CNFilters& f);
// The acceptance after rating (AcceptanceStep on the rated LPD and capacity).
CNFilterStep CNSuitableStep(const CondProperty& d, const CNFilters& f);

// Rates one design for the list at the conditions `in` with `ref`: MainSolveM (air flow, mass
// flow, capacity, pressure drops), then the air pressure drop per coil at the inlet air; SecRes
// := TRefOut. The design keeps its own conditions and refrigerant binding afterwards. Returns
// the model's messages (fans too weak).
std::vector<std::string> CNRateForSelection(CondProperty& d, const CNInputs& in, const TRef& ref);

// One selection run over a list (see SelectionRun).
using CNSelectionRun = SelectionRun<CNFilterStep>;

// Pre-filter, rate, accept, sort by capacity and propose the default row, on the selection
// skeleton (RunSelectionWith). `in` must be filled as the run reads it (DutykW included).
CNSelectionRun CNRunSelection(CondenserList& list, const CNInputs& in, const TRef& ref,
                              const CNFilters& f,
                              const std::function<void(int done, int total)>& progress = {},
                              int threads = 1, const std::atomic<bool>* cancel = nullptr);

// The headings and rows of the result grid (the dry-cooler grid's 9 columns: outlet temperature
// SecRes, APD, LPD/1000).
inline constexpr int kCNGridColumns = 9;
const std::array<const char*, kCNGridColumns>& CNGridHeadings();
std::vector<std::array<std::string, kCNGridColumns>> CNGridRows(const CondenserList& list,
                                                                const CNSelectionRun& run,
                                                                const CNFilters& f, char sep);

// What the technical table shows as typed in the window.
using CNTableTexts = SelectionTableTexts;
// Number of lines of the technical table (lines 43 to 48 stay empty).
inline constexpr int kCNTechRows = 48;
// The technical table of design `d` of the last run.
TTechar CNTechTable(const CondProperty& d, const CNInputs& in, const CNTableTexts& t, char sep);

// The inner-finning fields of the configuration tab, as typed.
struct CNFinningFields {
  std::string FinNum = "62", FinHeightBefore = "0,2", FinHeight = "0,15", twist = "30";
  bool Use = false;  // "CheckBoxUseTubeFinning"
};
// The text they build: the four fields and "1;" or "0;", each field followed by ";".
std::string CNFinningText(const CNFinningFields& f);
// The fields written back from a design's Finning (heights in mm, twist in degrees, general
// format with `sep`).
CNFinningFields CNFinningFieldsOf(const TFinning& fin, char sep);

// The configuration tab as read from its fields.
struct CNConfiguration : CoilConfiguration {
  std::string Name;  // the text of the list combo
  CNConfiguration() { AirFlow_m3h = 33350; }
};
// The configured design: the block and header sizes of `in`, its conditions and refrigerant, the
// finning text, the rest from `c`; type code from the coil count. No power or availability.
CondProperty InsertCondenser(const CNConfiguration& c, const CNInputs& in, const TRef& ref,
                             const std::string& finningText);

// The single rating ("Расчет") of a configured design, with what the window shows.
struct CNSingleResult {
  bool Rated = false;   // false: the fans cannot move the air (nothing else is filled)
  double AirFlow = 0;   // m³/s
  double Pressure = 0;  // condensing pressure, Pa
  double APD = 0;       // per coil at the inlet air, Pa
  double Mass = 0, Volume_l = 0, Area = 0;
  // Saturated liquid (bubble line) and vapour (dew line) at the condensing pressure.
  double LiqDensity = 0, LiqHeatCapacity = 0, LiqDynVisc_mPas = 0, LiqTermCond = 0;
  double GasDensity = 0, GasHeatCapacity = 0, GasDynVisc_mPas = 0, GasTermCond = 0;
  std::optional<double> FanNoise;  // fan designs: the fans' level added up, dB(A)
  std::vector<std::string> Messages;
};
// MainSolveM on `d` (bound to `in` and `ref`); when the fans move the air, CoilPower (the fans'
// input, or `powerInput` kW for a given air flow) and the details.
CNSingleResult CNRateConfigured(CondProperty& d, const CNInputs& in, const TRef& ref, double powerInput);

}  // namespace coolsel
