// Printing the dry-cooler sheets on a printer or into a PDF.
#include "gui/printing/DrycoolerSheets.h"

namespace coolsel {

bool PaintDrycoolerSheet(QPagedPaintDevice& device, const QFont& font, DCSheetKind kind,
                         const DCSheetData& data) {
  return PaintSheet(device, font, SheetOf(DCSheetContent, kind, data), data.DateTime);
}

bool WriteDrycoolerSheetPdf(const QString& path, const QFont& font, DCSheetKind kind,
                            const DCSheetData& data, QString* error) {
  return WriteSheetPdf(path, font, SheetOf(DCSheetContent, kind, data), data.DateTime, error);
}

bool PrintDrycoolerSheet(QWidget* parent, DCSheetKind kind, const DCSheetData& data,
                         const QFont& font) {
  return PrintSheet(parent, SheetOf(DCSheetContent, kind, data), font, data.DateTime);
}

}  // namespace coolsel
