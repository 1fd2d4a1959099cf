// The printed sheets of the selection windows, whatever the family: a sheet is a title and its
// ordered (label, value) lines; the layout puts them on pages in printer pixels from the measures
// of the print's font, and the window layer (gui/printing/SheetPainter.h) only draws the segments and
// texts of those pages. What a sheet says and where it says it are tested without a printer.
//
//   Sheet s = TechTableSheet(table, "13.12.2026 1:40:00");    // or a family's own sheet
//   SheetLayout pages = LayoutSheet(s, measures, RussianLetterhead(), dateTime, textWidth);
//
// Contract:
// - Every page starts with the maker's letterhead (DrawSheetHeader). The first page then has the
//   date line ("ДАТА И ВРЕМЯ РАСЧЕТА:" centred on W/3, the date after it) and the title
//   "РЕЗУЛЬТАТ РАСЧЕТА" centred on W/2, one line (h + half) lower.
// - Each line goes one line lower; when P - BreakMargin < y + BreakHalves * half it goes instead
//   to the top of a new page (offY + 9h). The label stands at offX + 5w; a line with a value gets
//   a dot at offX + (t + 5)w for every t from (label length in characters) + 5 to 73, and the
//   value at offX + 80w. An empty value makes the label a heading; both empty, an empty line.
// - A value wider than the room between offX + 80w and the right edge (SheetMeasures::right)
//   is wrapped at blanks onto further lines in the value column (a word wider than the room is
//   cut between characters); each further line steps and breaks pages like a line of its own.
//   No text of a line runs past the right edge unless the value column itself starts beyond it.
// - Texts are UTF-8; widths come from the caller's SheetTextWidth, so the layout is exact for the
//   device's font. The layout keeps no state and may run on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "numerics/UnitUtil.h"

namespace coolsel {

inline constexpr const char* kSheetDateLabel = "ДАТА И ВРЕМЯ РАСЧЕТА:";
inline constexpr const char* kSheetResultTitle = "РЕЗУЛЬТАТ РАСЧЕТА";

// The maker's letterhead: three words of the name, three address lines, telephone, web and mail.
struct SheetLetterhead {
  std::array<std::string, 3> words;
  std::array<std::string, 5> contacts;
};

// A sheet's content: its spooled document title and its lines. A line with an empty value is a
// heading, an empty label and value an empty line.
struct Sheet {
  std::string Title;
  TecharStringArray Lines;
  // A new page starts when P - BreakMargin < y + BreakHalves * half.
  int BreakMargin = 100;
  int BreakHalves = 5;
  // The first page's date label and the heading centred under it, HeadingLines lines of h (and
  // a half) lower; a letterhead of the sheet's own instead of the one the layout is given.
  std::string DateLabel = kSheetDateLabel;
  std::string Heading = kSheetResultTitle;
  int HeadingLines = 1;
  std::optional<SheetLetterhead> Head;
  // A line whose label is "np" starts a new page and is not printed (the models' reports).
  bool PageBreakMarks = false;

  void Add(std::string label, std::string value = {}) {
    Lines.push_back({std::move(label), std::move(value)});
  }
  void Empty() { Add({}, {}); }
};

// The formats of the sheets' values, with the system's decimal separator.
struct SheetFormat {
  char sep = ',';
  // Fixed: `precision` significant digits, `digits` decimals.
  std::string F(double v, int precision, int digits) const;
  // The general form of a value shown to 15 significant digits, so a humidity typed as 55 % and
  // kept as the fraction 0.55 prints as 55, not as the product's last binary digit.
  std::string G(double v) const;
  static std::string I(long long v) { return std::to_string(v); }
};

// The technical table of a selection result as a window's "Печать" prints it: the grid's
// heading row ("Параметр", "Значение"), then its rows as they stand. The title is the design
// name of grid row 15 + " расcчитано " (the fourth letter a Latin c) + the date and time. It
// breaks pages later than the design sheets (margin 40, two halves).
Sheet TechTableSheet(const TTechar& table, const std::string& dateTime);
// The same for a table that has its own heading row or none (the catalogue windows'): its rows
// as they stand, the title from the value of row `nameRow` (0-based).
Sheet TechTableSheet(const TTechar& table, int nameRow, const std::string& dateTime);

// --- Page layout ---

// Page measures in printer pixels, taken from the print's font and the printer.
struct SheetMeasures {
  int h = 0;     // height of "A"
  int w = 0;     // width of "A"
  int offX = 0;  // physical offsets of the printable area
  int offY = 0;
  int W = 0;  // physical page width
  int P = 0;  // printable page height
  int half() const { return h / 2; }
  int u() const;  // unit of the letterhead: h / 3.2 rounded, halves to even
  // The right edge of the sheet's texts: the end of the letterhead's rule (W - 15u), and no
  // further than the printable area (W - offX).
  int right() const;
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

// The letterhead from the language table in language `lang` (0 Russian, 1 English).
SheetLetterhead LetterheadIn(int lang);
// The fixed Russian letterhead of the coil windows' sheets.
SheetLetterhead RussianLetterhead();

// Width in pixels of a text in a font `fontHeight` pixels high.
using SheetTextWidth = std::function<int(const std::string& text, int fontHeight)>;

// Body font height after the letterhead: 1.2 h rounded.
int SheetBodyFontHeight(const SheetMeasures& m);

// The letterhead drawn at the top of every page.
void DrawSheetHeader(SheetPage& page, const SheetMeasures& m, const SheetLetterhead& head,
                     const SheetTextWidth& width);

// The pages of a sheet (see the contract above).
SheetLayout LayoutSheet(const Sheet& sheet, const SheetMeasures& m, const SheetLetterhead& head,
                        const std::string& dateTime, const SheetTextWidth& width);

// A text cut into pieces no wider than `room` in a font `fontHeight` pixels high: at blanks, and
// a word wider than the room between characters (at least one character a piece). The text
// itself when it fits.
std::vector<std::string> WrapSheetText(const std::string& text, int room, int fontHeight,
                                       const SheetTextWidth& width);

// Characters of a UTF-8 text (the dots follow the label's length in characters).
int Utf8Length(const std::string& s);

}  // namespace coolsel
