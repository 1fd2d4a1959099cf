// One table written as an .xlsx workbook (libxlsxwriter, which pulls in OpenSSL's libcrypto: it
// lives in the module coolsel-xlsxw and is loaded on the first write, so that programs that never
// write a workbook do not pay its start-up).
//
//   std::vector<std::vector<XlsxCell>> rows{{{"tag"}, {"quantity"}}, {{"Камера 1"}, XlsxCell::Number(2)}};
//   if (!WriteXlsxTable("result.xlsx", "positions", rows, error)) report(error);
//
// Contract: the whole file is written beside the target under a fresh name and renamed over it,
// so a failed write leaves the old file. An empty text cell is left blank. False with a one-line
// message naming the file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace coolsel {

struct XlsxCell {
  std::string text;
  std::optional<double> number;  // written as a number instead of the text
  static XlsxCell Number(double v) { return {{}, v}; }
};

bool WriteXlsxTable(const std::string& path, const std::string& sheetName,
                    const std::vector<std::vector<XlsxCell>>& rows, std::string& error);

}  // namespace coolsel
