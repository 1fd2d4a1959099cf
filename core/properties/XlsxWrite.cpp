#include "properties/XlsxWrite.h"

#include "numerics/LazyModule.h"

namespace coolsel {

using WriteTable = bool (*)(const std::string&, const std::string&, const std::vector<std::vector<XlsxCell>>&,
                            std::string&);

bool WriteXlsxTable(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<XlsxCell>>& rows, std::string& error) {
  const auto write = reinterpret_cast<WriteTable>(LazyModuleSymbol("coolsel-xlsxw", "coolsel_xlsx_write_table", error));
  if (!write) {
    error = path + ": " + error;
    return false;
  }
  return write(path, sheetName, rows, error);
}

}  // namespace coolsel
