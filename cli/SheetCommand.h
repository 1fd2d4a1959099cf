// What the sheet commands (drycooler sheet, liqcooler sheet) share: the options that choose the
// sheet and its file, the configuration tab's field texts as a rating leaves them, and the
// writing of the PDF (the core's cairo painter in the window's small field font, the date as a
// Russian system writes it).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "modules/CoilSheets.h"
#include "modules/SelectionCommon.h"
#include "modules/SheetLayout.h"

namespace coolsel::cli {

// A sheet's content for the date and time of its print.
using SheetContent = std::function<Sheet(const std::string& dateTime)>;

// The content of a family's sheet: `make(kind, data)` with the data's DateTime set to the print's.
template <class Kind, class Data>
SheetContent SheetOf(Sheet (*make)(Kind, const Data&), Kind kind, const Data& data) {
  return [make, kind, data](const std::string& dateTime) {
    Data d = data;
    d.DateTime = dateTime;
    return make(kind, d);
  };
}

struct SheetOptions {
  std::string kind = "customer";  // table, working or customer
  std::string lang;               // empty: the program's language
  std::string pdf;
};

// --kind, --lang (the sheet's language; the program's when not given), --pdf (required).
void AddSheetOptions(CLI::App& cmd, SheetOptions& o);

// The sheet a --kind value names, in a family's enum of Table, Working and Customer.
template <class Kind>
Kind SheetKindOf(const std::string& kind) {
  if (kind == "table") return Kind::Table;
  if (kind == "working") return Kind::Working;
  return Kind::Customer;
}

// Prints the model's messages on standard error as warnings.
void PrintWarnings(const std::vector<std::string>& messages, const Catalog& tr);

// The condition texts of a technical table as the window's fields show them (`rh` in %).
void SetTableTexts(SelectionTableTexts& t, const LiquidCoilConditions& in, double rh, const liq& chosen,
                   char sep);

// Says on standard error that the rating stopped (the fans cannot move the air) and the sheet
// shows the design as it was before.
void WarnSheetNotRated(const Catalog& tr);

// The field texts a rated design leaves on the configuration tab: the sound level (`noise`, the
// fans' after a rating, else the design's own; none when 0), the dimensions, the total mass (2
// decimals; none when 0) and the connections.
void SetRatedFieldTexts(CoilSheetFields& f, const FanCoilProperty& d, std::optional<double> noise);

// Writes the sheet to the file of --pdf (a FileError when it cannot) and returns what the command
// prints: the file, the kind and the sheet's title.
// `pointSize` is the size of the print's font.
Json WriteSheetFile(const SheetOptions& o, const SheetContent& content, const Context& ctx, int pointSize = 7);
// The catalogue of a sheet's --lang (the program's own when it is not given or the same).
Catalog SheetCatalog(const SheetOptions& o, const Context& ctx);

}  // namespace coolsel::cli
