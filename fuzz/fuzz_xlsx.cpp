// Refrigerant workbooks as .xlsx: the reader (libzip and pugixml under our size and CRC checks), then the import.
#include "RefChecks.h"
#include "properties/RefImport.h"

using namespace coolsel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string name = "R22.xlsx";
  std::vector<XlsxSheet> sheets;
  std::string error;
  if (!ReadXlsx(fuzz::Bytes(data, size), name, sheets, error, 2)) {
    fuzz::RequireRefusal(error, name);
    return 0;
  }
  if (sheets.size() < 2) return 0;
  RefWorkbook book{std::move(sheets[0].cells), std::move(sheets[1].cells)};
  TRef ref;
  if (!ImportRefrigerant(book, name, ref, error)) {
    fuzz::RequireRefusal(error, name);
    return 0;
  }
  fuzz::RequireFiniteTables(ref);
  fuzz::RequireFileRoundTrip(ref);
  fuzz::Exercise(ref);
  return 0;
}
