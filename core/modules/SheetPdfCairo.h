// The printed sheets (modules/SheetLayout.h) as PDF files without any window library: the pages
// laid out by the core are drawn on cairo's PDF surface in DejaVu Sans (fonts-dejavu-core), read
// through FreeType and embedded as a subset. The command line writes its sheets this way; the
// windows keep their own painter for screen and printer, and both lay out the same pages.
//
//   std::string error;
//   if (!WriteSheetPdfCairo("out.pdf", sheet, "13.12.2026 1:40:00", 7, error)) fail(error);
//
// Contract:
// - The page is A4 portrait with 5 mm margins, measured in pixels of 1200 dpi as a PDF writer of
//   that resolution sees it: the page 595 × 842 points and the margins rounded to whole points.
// - The font is DejaVu Sans Book at `pointSize`; the page measures (h, w) and every width the
//   layout asks for follow the font's own metrics at the pixel size of each text: the ascent and
//   descent each rounded to a pixel, advances unhinted with the font's kerning, the sum rounded.
//   Texts of a given height are drawn at the pixel size whose ascent and descent make it.
// - The PDF names the sheet's title as its title and "coolsel" as its creator. It is written to
//   a temporary file beside `path` and renamed over it only when complete.
// - cairo, FreeType and the font load on the first call (the module "coolsel-sheetpdf" beside the
//   program); a missing module, font or a failed write gives false and one line in `error`.
// - No state is kept between calls; calls may run on any thread.
#pragma once

#include <string>

#include "modules/SheetLayout.h"

namespace coolsel {

bool WriteSheetPdfCairo(const std::string& path, const Sheet& sheet, const std::string& dateTime, double pointSize,
                        std::string& error);

// The device the module provides: the page measures and text widths the layout needs, and the
// drawing of its pages. Pixels are 1/1200 inch, y downwards from the top left corner of the page.
class SheetPdfDevice {
 public:
  virtual ~SheetPdfDevice() = default;
  virtual SheetMeasures Measures() const = 0;
  virtual int TextWidth(const std::string& text, int fontHeight) = 0;
  // The PDF's bytes, or false with the reason in `error`.
  virtual bool Render(const SheetLayout& layout, std::string& bytes, std::string& error) = 0;
};

// The module's entry: a device for the font at `pointSize`, or nullptr with the reason in `error`.
using SheetPdfDeviceOpen = SheetPdfDevice* (*)(double pointSize, std::string& error);
inline constexpr const char* kSheetPdfDeviceSymbol = "coolsel_sheet_pdf_device";

}  // namespace coolsel
