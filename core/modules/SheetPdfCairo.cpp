#include "modules/SheetPdfCairo.h"

#include <memory>

#include "numerics/BinaryIO.h"
#include "numerics/LazyModule.h"

namespace coolsel {

bool WriteSheetPdfCairo(const std::string& path, const Sheet& sheet, const std::string& dateTime, double pointSize,
                        std::string& error) {
  auto open = reinterpret_cast<SheetPdfDeviceOpen>(LazyModuleSymbol("coolsel-sheetpdf", kSheetPdfDeviceSymbol, error));
  if (!open) return false;
  std::unique_ptr<SheetPdfDevice> device(open(pointSize, error));
  if (!device) return false;
  const SheetLayout layout =
      LayoutSheet(sheet, device->Measures(), RussianLetterhead(), dateTime,
                  [&](const std::string& text, int fontHeight) { return device->TextWidth(text, fontHeight); });
  std::string bytes;
  if (!device->Render(layout, bytes, error)) return false;
  return AtomicWriteFile(path, bytes, error);
}

}  // namespace coolsel
