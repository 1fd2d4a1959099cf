// Printing a sheet (core/modules/SheetLayout.h) on a paged device: the pages laid out by the core
// are painted on a printer chosen in the print dialog or on a PDF file, one spooled document per
// print, whatever the family.
//
//   SheetContent content = SheetOf(LCSheetContent, LCSheetKind::Customer, data);
//   PrintSheet(window, content, field->font());                        // print dialog
//   WriteSheetPdf("out.pdf", font, content, "13.12.2026 1:40:00", &error);   // no dialog
//
// Contract:
// - The content is asked once per print, with the date and time the print shows (the current
//   one in the system's format unless given), after the dialog was accepted.
// - The measures (SheetMeasures) come from the font on the device: the height and width of "A",
//   the printable area's offsets, the page width and the printable height in device pixels; the
//   texts are measured and drawn in fonts of the same family and style at the heights the layout
//   asks for.
// - The sheet's title names the spooled document (QPrinter) or the PDF's title (QPdfWriter).
// - Cancel in the print dialog prints nothing. A PDF is written to a temporary file beside the
//   target and renamed over it only when complete.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <string>

#include "modules/SheetLayout.h"

class QPagedPaintDevice;
class QWidget;

namespace coolsel {

// A sheet's content for the date and time of its print.
using SheetContent = std::function<Sheet(const std::string& dateTime)>;

// The content of a family's sheet: `make(kind, data)` with the data's DateTime set to the print's
// (as SheetOf(LCSheetContent, LCSheetKind::Customer, data)).
template <class Kind, class Data>
SheetContent SheetOf(Sheet (*make)(Kind, const Data&), Kind kind, const Data& data) {
  return [make, kind, data](const std::string& dateTime) {
    Data d = data;
    d.DateTime = dateTime;
    return make(kind, d);
  };
}

// The current date and time as the system writes them.
std::string CurrentSheetDateTime();

// The page measures of `font` on `device`.
SheetMeasures MeasureSheetPage(QPagedPaintDevice& device, const QFont& font);

// Paints every page of the sheet on `device` (a QPrinter or a QPdfWriter) in `font`; an empty
// `dateTime` is the current one. False when the device cannot be painted on.
bool PaintSheet(QPagedPaintDevice& device, const QFont& font, const SheetContent& content,
                const std::string& dateTime = {});

// Writes the sheet as a PDF file (A4, 5 mm margins). False with the reason in `error` otherwise.
bool WriteSheetPdf(const QString& path, const QFont& font, const SheetContent& content,
                   const std::string& dateTime = {}, QString* error = nullptr);

// Shows the print dialog (a printer or a PDF file); Cancel prints nothing. True when printed.
bool PrintSheet(QWidget* parent, const SheetContent& content, const QFont& font,
                const std::string& dateTime = {});

}  // namespace coolsel
