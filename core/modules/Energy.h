// What a fan-cooled unit costs to run over a year: the unit rated at every bin of a climate with
// its fans held at the slowest setting that still does the bin's duty, the fans' power at that
// setting, and the year's energy, cost and CO2.
//
//   EnergySettings s;                 // EC speed control, constant duty
//   EnergyYear y = DrycoolerEnergy(design, designPoint, liquid, climate, s);
//   for (const EnergyBin& b : y.bins) ...   // one row per bin, for a table or a chart
//   y.kWh, y.cost, y.co2kg                  // the year
//
// Fan control (FanControl):
// - Ec: the fans' speed n (fraction of full speed) varies without steps between MinSpeed and 1.
//   By the fan laws the air flow is n times the flow at full speed (the operating point found
//   on the fan curve at the bin's air) and the fans' input is n^3 times the full-speed input (the
//   catalogue's rated input of the fans; a design with a given air flow: its given power).
// - Steps: whole fans are switched on or off. A unit with k of its N fans running is rated as
//   the k/N of its coil face those fans serve (the finned length cut to k/N, the fans' full-speed
//   flow through it); the idle part is taken to exchange nothing. The input is k/N of full.
// The setting is found by bisection (numerics' BisectRoot) on the unit's own rating: the fewest
// fans, or the lowest speed, whose capacity reaches the bin's duty. When even full speed falls
// short, the bin runs at full speed and says so (held = false, a note); when the slowest setting
// already does more, the bin runs at it.
//
// Duty per bin (LoadLine): the design duty in every bin, or full duty at and above the design
// ambient falling linearly to `partFraction` at `partT` and held there below it.
//
// Families: the dry cooler holds its liquid outlet at the design point's outlet with the design
// flow (the inlet follows from the bin's duty); the condenser holds the design condensing
// temperature, or floats it: fans at full speed while the condensing temperature is above
// `TCondMin`, and held at that minimum below (a floating bin holds while full speed keeps the
// condensing temperature within the design's; a minimum at or above the design's floats nothing).
//
// Nothing here keeps state: a rating touches only the copies of the design it makes and the
// TLiquid or TRef it is handed. Units: °C, W for duties and capacities, kW for fan power, kWh.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engines/Condenser.h"
#include "engines/Drycooler.h"
#include "modules/Climate.h"
#include "modules/DCInputs.h"

namespace coolsel {

enum class FanControl { Ec,
                        Steps };

struct LoadLine {
  bool constant = true;
  double partFraction = 1;  // of the design duty, 0 … 1
  double partT = 0;         // °C, below the design ambient
  // The fraction of the design duty at ambient t, the design ambient being tDesign.
  double FractionAt(double t, double tDesign) const;
};

struct EnergySettings {
  FanControl control = FanControl::Ec;
  double MinSpeed = 0.1;  // EC: the slowest speed, fraction of full
  LoadLine load;
  double price = 0;                // per kWh
  double co2 = 0;                  // kg per kWh
  std::optional<double> TCondMin;  // condenser: floating condensing down to this, °C
};

// One bin of the year.
struct EnergyBin {
  double t = 0, hours = 0;
  double rh = 0;                // fraction, as rated
  double duty = 0;              // W
  double speed = 0;             // EC: fraction of full speed
  int fansOn = 0;               // Steps: fans running
  double capacity = 0;          // W at that setting
  double fanKW = 0;             // the fans' input
  double kWh = 0;               // fanKW × hours
  bool held = true;             // the setpoint is held
  std::optional<double> tCond;  // condenser: the condensing temperature held (none: floating above the minimum)
  std::string note;             // why the setpoint is not held, or what the model said
};

struct EnergyYear {
  std::vector<EnergyBin> bins;
  double hours = 0, kWh = 0, cost = 0, co2kg = 0;
  double fullKW = 0;       // the fans' input at full speed
  double unheldHours = 0;  // hours of the bins that could not hold the setpoint
};

// --- The generic walk, on any unit that can be rated at a part of its air ---

// A unit's capacity at one setting of its fans.
struct FanCapacity {
  double W = 0;
  bool ok = true;       // false: the model could not rate the unit (W counts as nothing)
  std::string message;  // the model's reason when not ok
};
// The rating of one bin at a setting: `airFraction` of the full-speed air flow through
// `faceFraction` of the coil face (EC: n and 1; Steps: k/N and k/N).
using SettingRating = std::function<FanCapacity(double airFraction, double faceFraction)>;
// A unit: its full-speed fan input, its fan count (for Steps) and, per bin and duty, the rating
// of a setting at that bin.
struct FanUnit {
  double fullKW = 0;
  int fans = 0;
  std::function<SettingRating(const ClimateBin& bin, double duty)> atBin;
};

// The bin: its duty, its setting, power and energy.
EnergyBin RateBin(const FanUnit& unit, const ClimateBin& bin, double duty, const EnergySettings& s);
// Every bin of `climate` with the duty of the load line from `designDuty` at `designT`, and the
// year's sums, cost and CO2.
EnergyYear RateYear(const FanUnit& unit, const Climate& climate, double designDuty, double designT,
                    const EnergySettings& s);

// --- The families ---

// A dry cooler over a year. `designPoint` holds the design conditions as rated (TAir, Humidity,
// Height, Concentration, TLiqOut, VolFlow, Duty after the derived quantity was set); `fullKW` is
// the fans' full input as the rating gives it (CoilPower). Bins without rh take the design
// point's humidity.
EnergyYear DrycoolerEnergy(const DrycoolerProperty& design, const DCInputs& designPoint,
                           TLiquid& liquid, double fullKW, const Climate& climate,
                           const EnergySettings& s);

// A condenser over a year at the design conditions `designPoint` (tAirIn, tCondDew, tVapIn, tSC,
// ...) with the design duty `designDuty` (W); `ref` is the refrigerant it is rated with.
EnergyYear CondenserEnergy(const CondProperty& design, const TCondInputs& designPoint,
                           const TRef& ref, double designDuty, double fullKW,
                           const Climate& climate, const EnergySettings& s);

}  // namespace coolsel
