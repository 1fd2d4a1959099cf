// Standard ratings: a physically rated design at the standard conditions of its European
// standard, with its energy ratio and class, so that an engineer can compare it with a maker's
// published rating.
//
//   const StandardConditions& s = StandardFor(StandardFamily::Drycooler);
//   StandardRating r = DrycoolerStandardRating(design, catalogue);  // a copy of the design is rated
//   if (r.Rated) show(s.Name, r.Capacity_kW, r.FanPower_kW, r.Ratio, r.Class);
//
// Contract:
// - The rating is the family's single rating ("Расчет", the `rate` command) with the table's
//   conditions typed in: the same condition record, the same derived quantity, the same model
//   calls in the same order. Its capacity is therefore bit for bit what a user gets by typing
//   the conditions (StandardOptions gives them as the `rate` command's options).
// - The liquid coils derive the liquid flow from the two liquid temperatures; the flow field is
//   first set from the duty `DutykW` as the window does, which only seeds it: the rating finds its
//   own flow. The air is dry: every standard rates the dry air-side capacity.
// - The design given is not touched; the liquid or refrigerant is read, never changed (the
//   ratings build their own TLiquid), so ratings of one list may run on worker threads.
// - A rating that cannot be made (no such liquid in the catalogue, checks refused, fans that
//   cannot move the air, a model failure) has Rated false and a Russian Message.
// Units: capacity and fan power kW, the ratio kW per kW of fan input.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engines/Condenser.h"
#include "engines/Drycooler.h"
#include "engines/Liqcooler.h"
#include "modules/CoilSheets.h"
#include "numerics/ParallelFor.h"
#include "properties/Liquid.h"
#include "properties/Refrigerant.h"

namespace coolsel {

enum class StandardFamily { Drycooler,
                            Condenser,
                            Liqcooler };

// The standard conditions of one family, in the units of the `rate` command's options.
struct StandardConditions {
  StandardFamily Family;
  const char* Name;  // "EN 1048"
  double TAir;       // air inlet, °C
  double RH;         // relative humidity, %
  double Alt;        // site altitude, km
  // Liquid coils (Liquid empty for the condenser): the catalogue liquid by its English name.
  const char* Liquid;
  double Concentration;    // %, by mass
  double TLiqIn, TLiqOut;  // °C
  double DutykW;           // seeds the flow field (the `rate` command's default)
  // The condenser (Refrigerant empty for the liquid coils).
  const char* Refrigerant;
  double TCond;                   // condensing dew temperature at the inlet, °C
  double TVapIn;                  // vapour inlet, °C
  double Subcool;                 // K
  double FoulingAir, FoulingRef;  // 0.0001 m²·K/W
};

// The table: one row per family.
const StandardConditions& StandardFor(StandardFamily family);

// An energy class: a ratio at or above MinRatio (and below the class before it) has Letter.
struct EnergyClass {
  const char* Letter;
  double MinRatio;
};
// The classes of a family, best first, the last one open below; empty where the certification
// programme publishes none.
std::span<const EnergyClass> EnergyClasses(StandardFamily family);
// The class of a ratio; empty when the family has no classes.
std::string EnergyClassOf(StandardFamily family, double ratio);

// The `rate` command's long options (without the dashes) and their values that give the
// standard rating: in the command's order, numbers as written by the general format with '.'.
std::vector<std::pair<std::string, std::string>> StandardOptions(StandardFamily family);

struct StandardRating {
  bool Rated = false;
  double Capacity_kW = 0;
  double FanPower_kW = 0;
  std::optional<double> Ratio;        // none without a fan power
  std::string Class;                  // empty: no published class, or no ratio
  std::string Message;                // why it is not rated
  std::vector<std::string> Messages;  // what the model and the liquid said
};

// The ratio and class of a capacity and fan power (kW).
void SetRatio(StandardRating& r, StandardFamily family);

// The catalogue entry the table names (by its English or Russian name); none when missing.
const liq* StandardLiquid(const std::vector<liq>& catalogue, StandardFamily family);

// The ratings; the liquid coils take the liquid catalogue and pick the table's liquid, the
// condenser the table's refrigerant already loaded. `sep` is the decimal separator of the
// messages, as the `rate` command's.
StandardRating DrycoolerStandardRating(DrycoolerProperty d, const std::vector<liq>& catalogue,
                                       char sep = ',');
StandardRating LiqcoolerStandardRating(LiqcoolerProperty d, const std::vector<liq>& catalogue,
                                       char sep = ',');
StandardRating CondenserStandardRating(CondProperty d, const TRef& ref, char sep = ',');

// Every design of a list, rated on `threads` workers (ParallelFor: 0, one per core), results by
// list position; `progress` as ParallelFor calls it. For the grids' and list editors' column and
// the command line's whole-list run.
std::vector<StandardRating> StandardRatingsOf(const std::vector<DrycoolerProperty>& list,
                                              const std::vector<liq>& catalogue, char sep, int threads = 0,
                                              const ParallelProgress& progress = {});
std::vector<StandardRating> StandardRatingsOf(const std::vector<LiqcoolerProperty>& list,
                                              const std::vector<liq>& catalogue, char sep, int threads = 0,
                                              const ParallelProgress& progress = {});
std::vector<StandardRating> StandardRatingsOf(const std::vector<CondProperty>& list, const TRef& ref, char sep,
                                              int threads = 0, const ParallelProgress& progress = {});

// The label of the sheets' line: "Номинальная производительность (EN 1048)".
std::string StandardCapacityLabel(StandardFamily family);
// The extra lines of a technical table (appended after the family's own): the standard
// capacity, the fan power and energy ratio at it, the class where one is published. A rating
// that was not made shows its message.
void AppendStandardTechLines(TTechar& table, StandardFamily family, const StandardRating& r, char sep);
// The customer sheet's line of the design's rating (CoilSheetFields): the label and the capacity
// in kW, or why it was not rated.
void SetStandardSheetLine(CoilSheetFields& fields, StandardFamily family, const StandardRating& r);
// The grid and list-editor column: heading and cell (capacity in kW with one decimal, the class
// after it), empty for a rating that was not made.
const char* StandardColumnHeading(StandardFamily family);
std::string StandardColumnCell(const StandardRating& r, char sep);

}  // namespace coolsel
