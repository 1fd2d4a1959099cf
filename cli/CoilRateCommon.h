// What the coil rating commands (drycooler rate, liqcooler rate) share: the choice of the design
// (a design file or an entry of a list file), the design file's common fields and fan record,
// the liquid from the catalogue, the condition options with each window's defaults, and the
// checks both windows make on the liquid temperatures, the site and the humidity.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/DesignFile.h"
#include "engines/FanCatalogue.h"
#include "engines/FanCoil.h"
#include "numerics/BinaryIO.h"
#include "properties/Liquid.h"
#include "properties/Refrigerant.h"

namespace coolsel::cli {

inline std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// --- The design ---

struct DesignSource {
  std::string design;  // design file
  std::string list;    // or a list file with one of:
  std::optional<int> index;
  std::string name;
};

// Refuses a choice that is not exactly one of --design FILE or --list FILE with one of --index N
// or --name NAME (InputError); true for a design file.
bool DesignFileChosen(const DesignSource& s);

// The fan catalogue of the data root (empty when missing).
FanArray LoadFans(const Context& ctx);
// The fan record of a design file: an object with the record's fields and the curve as two
// arrays of equal length, VFlow (m³/h) and Dp (Pa).
PropFan FanFromJson(const DesignFile& f);
// What every liquid-coil design file gives: Name (the file's stem when absent), Geom,
// CoilNumber, headers, the air flow given or the fans (FanName from the catalogue or FanProp),
// CoilPower, Price, masses, AREA, NoiseLevel, Dimentions, InOutDimentions. Bad values are
// FileErrors naming the key.
void ReadCoilDesign(const DesignFile& f, const Context& ctx, LiquidCoilProperty& d);
// The part of it every fan-coil design file gives (the condenser's too): the air flow given or
// the fans, CoilPower, Price, masses, AREA, NoiseLevel (the fans' levels added up when absent),
// Dimentions, InOutDimentions.
void ReadFanCoilFields(const DesignFile& f, const Context& ctx, FanCoilProperty& d);

// The entry of a list chosen by --index or --name; `find` gives the index of a name or -1, `what`
// names the kind of design in the message.
template <class List, class Find>
typename List::value_type PickFromList(const List& list, const DesignSource& s, const char* what,
                                       Find&& find) {
  if (s.index) {
    if (*s.index < 0 || std::size_t(*s.index) >= list.size())
      throw InputError("--index " + std::to_string(*s.index) + ": в списке " + Quoted(s.list) + " " +
                       std::to_string(list.size()) + " записей (номера с 0)");
    return list[std::size_t(*s.index)];
  }
  const int i = find(list, s.name);
  if (i < 0) throw InputError(std::string(what) + " " + Quoted(s.name) + " не найден в списке " + Quoted(s.list));
  return list[std::size_t(i)];
}

// PickFromList on the list file s.list, read by `read` (as ReadDCListFile); a missing list or one
// that cannot be read is a FileError.
template <class List, class Find>
typename List::value_type PickFromListFile(const DesignSource& s,
                                           ReadStatus (*read)(const std::string&, List&, std::string&),
                                           const char* what, Find&& find) {
  List list;
  std::string error;
  switch (read(s.list, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(s.list) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  return PickFromList(list, s, what, find);
}

// The design chosen by `s`: read by `fromFile` from the design file, or PickFromListFile.
template <class Design, class List, class Find>
Design LoadDesign(const DesignSource& s, const Context& ctx,
                  Design (*fromFile)(const std::string&, const Context&),
                  ReadStatus (*read)(const std::string&, List&, std::string&), const char* what,
                  Find&& find) {
  if (DesignFileChosen(s)) return fromFile(s.design, ctx);
  return PickFromListFile(s, read, what, find);
}

// --- The conditions ---

struct RateConditions {
  double tair = 0, rh = 0, alt = 0;
  std::string liquid;  // name or index; the first liquid of the catalogue by default
  double conc = 0;
  std::optional<double> tliqIn, tliqOut, flow;  // flow in m³/h
  double duty = 0;                              // kW
  std::string derive = "tout";                  // tout, flow or tin
  double distance = 10;                         // m, for the sound level
};

// A window's initial field values: air °C, humidity %, liquid °C, flow m³/h, duty kW.
struct ConditionDefaults {
  double tair, rh, tliqIn, tliqOut, flow, duty;
};

// What the options of a rate command fill.
template <class Conditions>
struct RateCommandArgs {
  DesignSource source;
  Conditions cond;
};

// The command group `group` (one subcommand required) and its `rate` subcommand.
CLI::App& AddRateCommand(CLI::App& app, const std::string& group, const std::string& groupHelp,
                         const std::string& rateHelp);

// --design, --list, --index, --name.
void AddDesignOptions(CLI::App& cmd, DesignSource& s, const std::string& designHelp,
                      const std::string& listHelp);
// --tair, --rh, --alt, --liquid, --conc, --tliq-in, --tliq-out, --flow, --duty, --derive,
// --distance, starting from the window's defaults.
void AddConditionOptions(CLI::App& cmd, RateConditions& c, const ConditionDefaults& d);

// The derived quantity must not be given as well (InputError).
void RefuseGivenDerived(const RateConditions& c);

// The liquid catalogue of the data root; none at all is a FileError.
std::vector<liq> LoadLiquids(const Context& ctx);
// By Russian or English name or by index; the first one for an empty key.
const liq& ChooseLiquid(const std::vector<liq>& list, const std::string& key, const Context& ctx);

// What a number field of a window holds after the program wrote a value into it (fixed, 2
// decimals).
double Fixed2(double v);

// The windows' condition checks: failures collected one a line, warnings printed.
struct InputChecks {
  std::string failures, warnings;
  void fail(bool bad, const std::string& text);
  void warn(bool bad, const std::string& text);
  // Throws the failures as one InputError; otherwise prints the warnings on standard error.
  void finish();
};
// The first eight checks, the same in both windows: boiling and freezing point of a given inlet
// and outlet, altitude, humidity (a fraction).
void CheckLiquidAndSite(InputChecks& checks, TLiquid& liquid, double concentration, bool inGiven,
                        double tin, bool outGiven, double tout, double height, double humidity);

// The closing results every fan-coil rating prints, in this order: codemistake, messmistake,
// CoilPower, InletVolume (the model's, given), ExtArea, massFanandCoil, NoiseLevel, the distance
// r and NoiselevelfromDistance10 at it.
void PutUnitResults(Json& out, const FanCoilProperty& d, double inletVolume, double distance);

// The messages of a rating: printed on standard error as they come and kept for the output.
struct RateMessages {
  std::vector<std::string> list;
  MessageSink sink();
};

// --- The refrigerant (condenser rate, the evaporator commands) ---

// The refrigerant `name` of the data root's Refdata folder; an empty name takes the window's
// default entry and is set to it. A bad or unknown name is an InputError, an unreadable file a
// FileError.
TRef LoadRefrigerant(const Context& ctx, std::string& name);

}  // namespace coolsel::cli
