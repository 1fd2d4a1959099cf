// What the condenser commands share: the design (a design file, or an entry of a condenser list,
// the start list of the data root when only --index or --name is given), and the selection
// tab's condition options with the window's initial values, turned into the conditions with the
// derived mass flow or duty and the window's checks.
#pragma once

#include <optional>
#include <string>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "engines/Condenser.h"
#include "modules/CondenserSelection.h"

namespace coolsel::cli {

// The design chosen by `s`, its Finning read from its text, bound to no refrigerant yet.
CondProperty LoadCondenser(DesignSource s, const Context& ctx);

// The refrigerant and the conditions as the window's fields have them.
struct CondenserConditions {
  std::string ref;
  double tair = 30, rh = 0, alt = 0;
  double tvapIn = 80, tcond = 45, subcool = 1;
  std::string derive = "massflow";
  std::optional<double> massflow, duty;       // kg/s, kW; 20 and 100 when not given
  double foulingAir = 0.1, foulingRef = 0.1;  // in units of 0.0001 m²·K/W, as the window's fields
};
// --ref, --tair, --rh, --alt, --tvap-in, --tcond, --subcool, --derive, --massflow, --duty,
// --fouling-air, --fouling-ref.
void AddCondenserConditionOptions(CLI::App& cmd, CondenserConditions& c);
// The conditions with the derived quantity written as its field shows it, after the window's
// checks (an InputError with every failed check; a derived quantity also given is refused).
CNInputs CondenserInputs(const CondenserConditions& c, const TRef& ref, const Context& ctx);

// The rate command's conditions, the single rating's fields with the window's initial values.
struct CondenserRateConditions {
  std::string ref;
  double tair = 30, rh = 0, alt = 0;
  double tcond = 45, tvapIn = 80, subcool = 1;
  double duty = 100;                          // kW
  double foulingAir = 0.1, foulingRef = 0.1;  // in units of 0.0001 m²·K/W, as the window's fields
  double distance = 10;
};
// --ref, --tair, --rh, --alt, --tcond, --tvap-in, --subcool, --duty, --fouling-air,
// --fouling-ref, --distance: what `condenser rate` and the commands rating as it does take.
void AddCondenserRateOptions(CLI::App& cmd, CondenserRateConditions& c);
// The model's conditions from them, after the window's checks (an InputError with every failed
// check). The mass flow the checks see is the one the window's field holds, derived from the duty.
TCondInputs CondenserRateInputs(const CondenserRateConditions& c, const TRef& ref, const Context& ctx);

}  // namespace coolsel::cli
