// What the coil rating and selection commands (drycooler and liqcooler rate and select) share:
// the choice of the design (a design file or an entry of a list file), the design file's common
// fields and fan record, the liquid from the catalogue, the condition and filter options with
// each window's defaults, and the reporting of the core's checks. The rules themselves are the
// core's (modules/*Selection.h).
#pragma once

#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/DesignFile.h"
#include "engines/FanCatalogue.h"
#include "engines/FanCoil.h"
#include "numerics/BinaryIO.h"
#include "modules/NamedList.h"
#include "modules/SelectionCommon.h"
#include "modules/SelectionSkeleton.h"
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
  // The family's start list below the data root: the list of --index or --name without --list,
  // as the family's window opens with it.
  std::string startList;
};

// Refuses a choice that is not exactly one of --design FILE or --index N / --name NAME (with
// --list FILE or the start list) (InputError); true for a design file. An entry asked for
// without --list gets `s.list` set to the start list of the data root.
bool DesignFileChosen(DesignSource& s, const Context& ctx);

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

// The entry of a list chosen by --index or --name; `what` names the kind of design in the
// message.
template <class List>
typename List::value_type PickFromList(const List& list, const DesignSource& s, const char* what) {
  if (s.index) {
    if (*s.index < 0 || std::size_t(*s.index) >= list.size())
      throw InputError("--index " + std::to_string(*s.index) + ": в списке " + Quoted(s.list) + " " +
                       std::to_string(list.size()) + " записей (номера с 0)");
    return list[std::size_t(*s.index)];
  }
  const int i = FindByName(list, s.name);
  if (i < 0) throw InputError(std::string(what) + " " + Quoted(s.name) + " не найден в списке " + Quoted(s.list));
  return list[std::size_t(i)];
}

// PickFromList on the list file s.list, read by `read` (as ReadDCListFile); a missing list or one
// that cannot be read is a FileError.
template <class List>
typename List::value_type PickFromListFile(const DesignSource& s,
                                           ReadStatus (*read)(const std::string&, List&, std::string&),
                                           const char* what) {
  List list;
  std::string error;
  switch (read(s.list, list, error)) {
    case ReadStatus::Ok: break;
    case ReadStatus::Missing: throw FileError("список " + Quoted(s.list) + " не найден");
    case ReadStatus::Failed: throw FileError(error);
  }
  return PickFromList(list, s, what);
}

// The design chosen by `s`: read by `fromFile` from the design file, or PickFromListFile.
template <class Design, class List>
Design LoadDesign(DesignSource s, const Context& ctx,
                  Design (*fromFile)(const std::string&, const Context&),
                  ReadStatus (*read)(const std::string&, List&, std::string&), const char* what) {
  if (DesignFileChosen(s, ctx)) return fromFile(s.design, ctx);
  return PickFromListFile(s, read, what);
}

// --- The conditions ---

// The messages of a rating: printed on standard error as they come and kept for the output.
struct RateMessages {
  std::vector<std::string> list;
  MessageSink sink(const Catalog& tr);
};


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

// --design, --list, --index, --name; `startList` is the family's start list below the data root.
void AddDesignOptions(CLI::App& cmd, DesignSource& s, const std::string& designHelp,
                      const std::string& listHelp, const std::string& startList);
// --tair, --rh, --alt, --liquid, --conc, --tliq-in, --tliq-out, --flow, --duty, --derive,
// --distance, starting from the window's defaults.
void AddConditionOptions(CLI::App& cmd, RateConditions& c, const ConditionDefaults& d);

// A command's conditions: air °C, humidity %, altitude km, concentration %, liquid °C, flow m³/h,
// duty kW.
struct ConditionValues {
  double tair, rh, alt, conc, tliqIn, tliqOut, flow, duty;
};
// The rating command's options with the window's defaults for what is not given.
ConditionValues ValuesOf(const RateConditions& c, const ConditionDefaults& d);

// Fills a family's condition record: the liquid (its messages to `sink`), the concentration only
// for a solution (refused outside 0 … 100 %), the flow into member `flow` in m³/s, the duty in W
// and kW.
template <class Inputs>
void SetConditions(Inputs& in, double Inputs::*flow, const liq& chosen, const MessageSink& sink,
                   const ConditionValues& v) {
  if (v.conc < 0 || v.conc > 100) throw InputError("--conc: концентрация вне 0…100 %");
  in.Liquid = TLiquid(chosen, sink);
  in.TAir = v.tair;
  in.Humidity = v.rh / 100;
  in.Height = v.alt;
  in.Concentration = chosen.atribute == kLiqSolution ? v.conc : 0;
  in.TLiqIn = v.tliqIn;
  in.TLiqOut = v.tliqOut;
  in.*flow = v.flow / 3600;
  in.DutykW = v.duty;
  in.Duty = v.duty * 1000;
}

// --- The output of a rating ---

// The conditions as rated: liquid, concentration, air, site, the liquid quantities, `derive`.
void ConditionsJson(Json& out, const std::string& liquid, const LiquidCoilConditions& in,
                    double tliqOut, double flow, double duty, const std::string& derive);
// The air flow of a rating; false, with `out` finished (the design's code and message, the
// messages), when the rating stopped there because the fans cannot move the air.
bool AirFlowJson(Json& out, const LiquidCoilProperty& d, const SingleCapacity& r,
                 const RateMessages& messages);
// What the rating keeps besides the capacity: code and message, and the pressure drops at the
// rating's own flow (which for a derived flow is not the conditions') and mean temperature, the
// air's with the ice layer `dfrost`.
void KeepRated(LiquidCoilProperty& d, const SingleCapacity& r, const LiquidCoilConditions& in, double dfrost);
// The rated design's temperatures, flow, pressure drops, code, power, volume, surface, mass and
// sound level (at `distance`), in the model's units.
void RatedJson(Json& out, const LiquidCoilProperty& d, double distance);

// The derived quantity must not be given as well (InputError).
void RefuseGivenDerived(const RateConditions& c);

// The liquid catalogue of the data root; none at all is a FileError.
std::vector<liq> LoadLiquids(const Context& ctx);
// By Russian or English name or by index; the first one for an empty key.
const liq& ChooseLiquid(const std::vector<liq>& list, const std::string& key, const Context& ctx);

// What a number field of a window holds after the program wrote a value into it (fixed, 2
// decimals).
double Fixed2(double v);

// The checks of a command's conditions: failures collected one a line, warnings printed.
struct InputChecks {
  std::string failures, warnings;
  void fail(bool bad, const std::string& text);
  void warn(bool bad, const std::string& text);
  // Throws the failures as one InputError; otherwise prints the warnings on standard error.
  void finish(const Catalog& tr);
};
// A window's checks as the core made them: any failure is an InputError with every text (one
// line), otherwise the warnings are printed on standard error.
void FinishChecks(const coolsel::InputChecks& checks, const Context& ctx);

// The closing results every fan-coil rating prints, in this order: codemistake, messmistake,
// CoilPower, InletVolume (the model's, given), ExtArea, massFanandCoil, NoiseLevel, the distance
// r and NoiselevelfromDistance10 at it.
void PutUnitResults(Json& out, const FanCoilProperty& d, double inletVolume, double distance);

// "tin", "tout", "flow" or "duty".
LiquidDerived DerivedOf(const std::string& derive);
// The warning that the derived temperature did not settle, when it did not.
void WarnUnsettled(bool converged, const Context& ctx);

// --- Selection from a list ---

// The condition and filter options of "Подбор" that both selection commands have.
struct SelectOptions {
  double tair = 0, rh = 0, alt = 0;
  std::string liquid;
  double conc = 0;
  std::optional<double> tliqIn, tliqOut, flow, duty;  // °C, °C, m³/h, kW
  std::string derive = "tout";
  double bandMin = 90, bandMax = 150;
  std::string range = "all", minPrice = "yes";
  double maxDp = 100, noiseDistance = 10, maxNoise = 0;
  std::vector<std::string> poles, supply{"380В/3ф/50Гц", "220В/1ф/50ГЦ"};
  std::string list;
  int threads = 0;
  bool explain = false;
};
// A window's initial fields of the selection tab.
struct SelectDefaults {
  double tair, rh, tliqIn, tliqOut, flow, duty, maxNoise;
  std::vector<std::string> poles;
};
// --tair … --derive, the band, --range, --min-price, --max-dp, the noise, --poles and --supply;
// `listOptions` adds --list, --threads and --explain after the family's own options.
void AddSelectOptions(CLI::App& cmd, SelectOptions& a, const SelectDefaults& d);
// The band, --range, --min-price, --max-dp and the noise alone (AddSelectOptions adds them), with
// the values `a` holds as defaults.
void AddSelectFilterOptions(CLI::App& cmd, SelectOptions& a);
void AddSelectRunOptions(CLI::App& cmd, SelectOptions& a, const std::string& listHelp);
// Refuses a derived quantity that is also given, and a negative thread count.
void RefuseSelectConflicts(const SelectOptions& a);
// The shared filters from the options, around the duty `dutykW` the run reads.
void FillSelectionFilters(SelectionFilters& f, const SelectOptions& a, double dutykW);

// Ticks of a check list from an option's values; `items` are the list's texts in order, `alias`
// other accepted names of the same items (empty: none).
template <std::size_t N>
std::array<bool, N> Ticks(const std::vector<std::string>& values, const char* option,
                          const std::array<const char*, N>& items,
                          const std::array<const char*, N>& alias) {
  std::array<bool, N> on{};
  for (const std::string& v : values) {
    if (v.empty()) continue;
    bool found = false;
    for (std::size_t i = 0; i < N; ++i)
      if (v == items[i] || (alias[i][0] != 0 && v == alias[i])) on[i] = found = true;
    if (!found) {
      std::string known;
      for (const char* s : items) known += std::string(known.empty() ? "" : ", ") + s;
      throw InputError(std::string(option) + ": " + Quoted(v) + " — нет такого пункта (" + known + ")");
    }
  }
  return on;
}

// Prints the selected rows; with --explain also the designs left out (JSON: {"rows", "dropped"};
// table and CSV: the two tables one after the other).
void PrintSelection(const Json& rows, const Json& dropped, bool explain, const Context& ctx);

// The name of a listed design: its Name, or the Name of its record (the evaporators' Main).
template <class Design>
const std::string& DesignNameOf(const Design& d) {
  if constexpr (requires { d.Name; })
    return d.Name;
  else
    return d.Main.Name;
}

// Prints a run: the models' messages on standard error; JSON rows with `fields(design)` (the model's units), table and CSV rows with the
// grid's texts under its headings; "row" and "default" (the proposed row) in both. With `explain`
// every design not listed, with `text(step)` of the filter that dropped it and `detail(design,
// step)`, the value that failed it.
template <class Design, class Step, std::size_t N, class Fields, class Detail>
void PrintRun(const std::vector<Design>& list, const SelectionRun<Step>& run,
              const std::vector<std::array<std::string, N>>& grid,
              const std::array<const char*, N>& headings, Fields&& fields, const char* (*text)(Step),
              Detail&& detail, bool explain, const Context& ctx) {
  for (const std::string& m : run.Messages) PrintNote(m, ctx.tr);
  Json rows = Json::array();
  for (int r = 0; r < run.Rows(); ++r) {
    Json row;
    row["row"] = r + 1;
    if (ctx.format == "json") {
      row.update(fields(list[std::size_t(run.Position(r))]));
      row["default"] = r == run.DefaultRow;
    } else {
      for (std::size_t c = 0; c < N; ++c) row[headings[c]] = grid[std::size_t(r)][c];
      row["default"] = r == run.DefaultRow ? "*" : "";
    }
    rows.push_back(std::move(row));
  }
  Json dropped = Json::array();
  for (std::size_t i = 0; explain && i < list.size(); ++i) {
    const Step step = run.Dropped[i];
    if (step == Step::Passed) continue;
    dropped.push_back(Json{{"position", i}, {"Name", DesignNameOf(list[i])}, {"filter", text(step)}, {"value", detail(list[i], step)}});
  }
  PrintSelection(rows, dropped, explain, ctx);
}


// --- The refrigerant (condenser rate, the evaporator commands) ---

// The refrigerant `name` of the data root's Refdata folder; an empty name takes the window's
// default entry and is set to it. A bad or unknown name is an InputError, an unreadable file a
// FileError.
TRef LoadRefrigerant(const Context& ctx, std::string& name);

}  // namespace coolsel::cli
