// Printing the dry-cooler window's sheets: the pages laid out by the core are painted on any paged
// device (a printer chosen in the print dialog, or a PDF file), one spooled document per print.
#pragma once

#include <QFont>
#include <QString>

#include "modules/DrycoolerSheets.h"

class QPagedPaintDevice;
class QWidget;

namespace coolsel {

// The current date and time as the system writes them.
std::string CurrentSheetDateTime();

// The page measures of `font` on `device`: the height and width of "A", the printable area's
// offsets, the page width and the printable height, in device pixels.
SheetMeasures MeasureSheetPage(QPagedPaintDevice& device, const QFont& font);

// Paints every page of the sheet on `device` (a QPrinter or a QPdfWriter, whose document title
// is set) in `font`, the font the window prints with. An empty DateTime of `data` is the current
// one. False when the device cannot be painted on.
bool PaintDrycoolerSheet(QPagedPaintDevice& device, const QFont& font, DCSheetKind kind,
                         const DCSheetData& data);

// Writes the sheet as a PDF file: to a temporary file beside `path`, renamed over it only when
// complete. False with the reason in `error` otherwise.
bool WriteDrycoolerSheetPdf(const QString& path, const QFont& font, DCSheetKind kind,
                            const DCSheetData& data, QString* error = nullptr);

// Shows the print dialog (a printer or a PDF file); Cancel prints nothing. True when printed.
bool PrintDrycoolerSheet(QWidget* parent, DCSheetKind kind, const DCSheetData& data,
                         const QFont& font);

}  // namespace coolsel
