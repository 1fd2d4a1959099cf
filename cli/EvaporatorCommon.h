// What the shell-and-tube evaporator commands (evaporator rate, evaporator rate-list) share: the
// `evaporator` command group, the condition options with the evaporator window's initial values,
// the refrigerant and liquid they name, the window's checks of the conditions, the design file
// and the printed results of a rated design.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/CoilRateCommon.h"
#include "cli/DesignFile.h"
#include "engines/STEvaporator.h"

namespace coolsel::cli {

// The `evaporator` subcommand of the program, created by the first caller.
CLI::App& EvaporatorGroup(CLI::App& app);

// The condition options as typed; defaults are the window's initial fields.
struct EvapConditions {
  std::string ref;     // refrigerant name; the window's 7th of the list when empty
  std::string liquid;  // name or index in the liquid catalogue; the first when empty
  double conc = 0;     // %
  double duty = 1000;  // kW
  double tevap = 2, tcond = 45, subcool = 1, superheat = 5;
  double tliqIn = 12, tliqOut = 7;
  std::optional<double> flow;                         // m³/h; derived from the duty and the liquid temperatures when absent
  double foulingLiq = 0.43e-4, foulingRef = 0.43e-4;  // m²·K/W
  bool chen = false;                                  // "Считать по корр Чена"
  std::string derive = "flow";                        // the liquid quantity derived from the other three (flow, tin, tout, duty)
  int lang = 0;                                       // of the checks' texts
  bool ratable = true;                                // a single rating also refuses a liquid that is not cooled above TEvapDew
};

// --ref, --liquid, --conc, --duty, --tevap, --tcond, --subcool, --superheat, --tliq-in,
// --tliq-out, --flow, --fouling-liq, --fouling-ref, --chen.
void AddEvapConditionOptions(CLI::App& cmd, EvapConditions& c);

// The resolved conditions of a rating: the refrigerant and the liquid loaded, the inputs filled
// as the window's fields hold them (the flow derived from the duty unless given, then the
// quantity of `derive`, the refrigerant mass flow). Kept behind a pointer: the models point at `ref`.
struct EvapSetup {
  TRef ref;
  std::string refName;
  TLiquid liquid;
  std::string liquidName;  // Russian name from the catalogue
  STEvInputs in;
  bool flowDerived = false;
  std::vector<std::string> warnings;  // also printed on standard error
};

// Loads and checks (the window's checks: failures are one InputError, warnings go to standard
// error and into `warnings`). Missing data files are FileErrors.
std::unique_ptr<EvapSetup> PrepareEvapConditions(const EvapConditions& c, const Context& ctx);

// Why a design cannot be rated (sizes that are not positive, a wall thicker than the tube
// radius, pitches narrower than the tube, fewer tubes than passes, ...); empty when it can.
std::string CheckSTEvDesign(const MainProperty& d);

// A design file: a JSON object with the MainProperty fields in SI units (FinTwist in rad);
// absent fields keep the configuration tab's initial values, BaffleDistance and TypeSTEv are
// derived as the window derives them when absent. Bad values are FileErrors naming the key.
MainProperty ReadSTEvDesignFile(const std::string& path);

// The design of --design (a design file) or of --index or --name in --list or the start list; a
// list entry the model cannot take is an InputError.
MainProperty LoadSTEvDesign(DesignSource s, const Context& ctx);

// The design rated by `method` ("zone": MainSolve, "element": MSolve) under the setup's
// conditions; a rating that cannot run at all (code 1) is an InputError.
STEvProperty RateSTEvDesign(const MainProperty& design, const EvapSetup& s, const std::string& method);

// The conditions as the model received them, under the STEvInputs names.
void PutInputs(Json& out, const EvapSetup& s);
// Every result of a rated design under its field name (`method` "zone" or "element").
void PutResults(Json& out, const STEvProperty& e, const std::string& method);

}  // namespace coolsel::cli
