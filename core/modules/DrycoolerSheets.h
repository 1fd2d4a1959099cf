// The printed sheets of the dry-cooler window as data: the technical table ("Печать"), the working
// sheet of the configured design ("Пром распечатка") and the customer sheet ("Печать расчета"),
// first as their ordered (label, value) lines, then laid out on pages in printer pixels from the
// measures of the print's font. The window layer only draws the segments and texts of the pages,
// so what a sheet says and where it says it are tested without a printer.
//
// The sheets of this window are Russian whatever the interface language: their labels, the date
// line and the letterhead are fixed texts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engines/Drycooler.h"
#include "modules/DCInputs.h"
#include "modules/DrycoolerSelection.h"
#include "numerics/UnitUtil.h"

namespace coolsel {

enum class DCSheetKind { Table, Working, Customer };

// What the window holds when it prints.
struct DCSheetData {
  DrycoolerProperty Design;  // the configured design after its rating (working, customer)
  DCInputs Inputs;           // the conditions, with the current liquid
  DCDerived Derived = DCDerived::TLiqOut;
  std::string LiquidName;    // as the liquid combo shows it
  bool Solution = false;     // the liquid has no fixed composition: the concentration is printed
  // Texts of the configuration tab's fields, printed as they stand.
  std::string NoiseText, DimensionsText, TotalMassText, ConnectionsText;
  // The technical grid below its heading row (the table): line i is grid row i + 1.
  TTechar TechTable;
  std::string DateTime;  // the current date and time in the system's format
  char Sep = ',';        // the system's decimal separator
};

// A sheet's content: its spooled document title and its lines. A line with an empty value is a
// heading, an empty label and value an empty line.
struct DCSheet {
  std::string Title;
  TecharStringArray Lines;
  // A new page starts when P - BreakMargin < y + BreakHalves * half.
  int BreakMargin = 100;
  int BreakHalves = 5;
};

// The title of the technical table: the design name of grid row 15 + " расcчитано " + the date.
DCSheet DCSheetContent(DCSheetKind kind, const DCSheetData& data);

// --- Page layout ---

// Page measures in printer pixels, taken from the print's font and the printer.
struct SheetMeasures {
  int h = 0;     // height of "A"
  int w = 0;     // width of "A"
  int offX = 0;  // physical offsets of the printable area
  int offY = 0;
  int W = 0;     // physical page width
  int P = 0;     // printable page height
  int half() const { return h / 2; }
  int u() const;  // unit of the letterhead: h / 3.2 rounded, halves to even
};

inline constexpr uint32_t kSheetBlue = 0x0000FF;
inline constexpr uint32_t kSheetBlack = 0x000000;

struct SheetSegment {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int pen = 0;  // width in pixels (0: the thinnest line)
  uint32_t rgb = kSheetBlack;
};

// A text whose top left corner is (x, y), in a font `fontHeight` pixels high.
struct SheetText {
  int x = 0, y = 0;
  std::string text;
  int fontHeight = 0;
  uint32_t rgb = kSheetBlack;
};

struct SheetPage {
  std::vector<SheetSegment> segments;
  std::vector<SheetText> texts;
};

struct SheetLayout {
  std::string title;
  std::vector<SheetPage> pages;
};

// The maker's letterhead: three words of the name, three address lines, telephone, web and mail.
struct SheetLetterhead {
  std::array<std::string, 3> words;
  std::array<std::string, 5> contacts;
};
// The fixed Russian letterhead of the coil windows' sheets.
SheetLetterhead RussianLetterhead();

// Width in pixels of a text in a font `fontHeight` pixels high.
using SheetTextWidth = std::function<int(const std::string& text, int fontHeight)>;

inline constexpr const char* kSheetDateLabel = "ДАТА И ВРЕМЯ РАСЧЕТА:";
inline constexpr const char* kSheetResultTitle = "РЕЗУЛЬТАТ РАСЧЕТА";

// Body font height after the letterhead: 1.2 h rounded.
int SheetBodyFontHeight(const SheetMeasures& m);

// The letterhead drawn at the top of every page.
void DrawSheetHeader(SheetPage& page, const SheetMeasures& m, const SheetLetterhead& head,
                     const SheetTextWidth& width);

// The pages of a sheet: letterhead, date line and title on the first page, then every line at
// 5w with dots up to the value at 80w, a new page with its letterhead when the page is full.
SheetLayout LayoutSheet(const DCSheet& sheet, const SheetMeasures& m, const SheetLetterhead& head,
                        const std::string& dateTime, const SheetTextWidth& width);

// Characters of a UTF-8 text (the dots follow the label's length in characters).
int Utf8Length(const std::string& s);

}  // namespace coolsel
