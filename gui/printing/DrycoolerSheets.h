// Printing the dry-cooler window's sheets through the shared sheet painter (SheetPainter.h).
#pragma once

#include <QFont>
#include <QString>

#include "gui/printing/SheetPainter.h"
#include "modules/DrycoolerSheets.h"

namespace coolsel {

// Paints the sheet on `device` (a QPrinter or a QPdfWriter) in `font`, the font the window prints
// with. An empty DateTime of `data` is the current one.
bool PaintDrycoolerSheet(QPagedPaintDevice& device, const QFont& font, DCSheetKind kind,
                         const DCSheetData& data);

// Writes the sheet as a PDF file, replaced only when complete.
bool WriteDrycoolerSheetPdf(const QString& path, const QFont& font, DCSheetKind kind,
                            const DCSheetData& data, QString* error = nullptr);

// Shows the print dialog; Cancel prints nothing. True when printed.
bool PrintDrycoolerSheet(QWidget* parent, DCSheetKind kind, const DCSheetData& data,
                         const QFont& font);

}  // namespace coolsel
