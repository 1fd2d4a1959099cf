// "Расчет" of one liquid cooler as the liquid-cooler window does it, shared by the commands that
// need a rated design (liqcooler rate, liqcooler sheet): the design and condition options with
// the window's initial values, and the rating itself.
#pragma once

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "modules/LiqcoolerSelection.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::cli {

struct LiqcoolerRateArgs {
  DesignSource source;
  RateConditions cond;
  double frost = 0;  // mm
};

// --design, --list, --index, --name, the condition options and --frost.
void AddLiqcoolerRateOptions(CLI::App& cmd, LiqcoolerRateArgs& a);

// The window's state after "Расчет": the design bound to the conditions it was rated under.
struct LiqcoolerRating {
  LiqcoolerProperty Design;
  LCInputs Inputs;
  liq Liquid;  // the catalogue record of the chosen liquid
  LCDerived Derived = LCDerived::TLiqOut;
  RateMessages Messages;  // what the model said, also printed on standard error
  // The rating's first part; Capacity.Rated is false when the fans cannot move the air (the
  // window stops after the air flow).
  SingleCapacity Capacity;

  LiqcoolerRating() = default;
  LiqcoolerRating(const LiqcoolerRating&) = delete;  // the design points into Inputs
  LiqcoolerRating& operator=(const LiqcoolerRating&) = delete;
};

// Loads the design and the liquid into `r`, sets the derived liquid quantity from the duty,
// checks the conditions (InputError with the failed checks) and binds the design to them
// (the window's decimal separator, the messages to r.Messages); nothing rated yet.
void PrepareLiqcooler(LiqcoolerRating& r, const LiqcoolerRateArgs& a, const Context& ctx);
// PrepareLiqcooler, then "Расчет": r.Capacity, and the pressure drops at the rating's own flow.
void RateLiqcooler(LiqcoolerRating& r, const LiqcoolerRateArgs& a, const Context& ctx);

}  // namespace coolsel::cli
