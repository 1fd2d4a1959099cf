// The module coolsel-xlsxw: WriteXlsxTable's body on libxlsxwriter.
#include <filesystem>
#include <unistd.h>
#include <xlsxwriter.h>

#include "numerics/LazyModule.h"
#include "properties/XlsxWrite.h"

COOLSEL_MODULE_ENTRY bool coolsel_xlsx_write_table(const std::string& path, const std::string& sheetName,
                                                   const std::vector<std::vector<coolsel::XlsxCell>>& rows,
                                                   std::string& error) {
  // The library writes the whole file on close: into a fresh name beside the target, then renamed
  // over it, so a failed write leaves the old file.
  const std::filesystem::path target(path);
  const std::filesystem::path tmp =
      target.parent_path() / (".~" + target.filename().string() + "." + std::to_string(getpid()) + ".tmp");
  lxw_workbook* book = workbook_new(tmp.c_str());
  if (!book) {
    error = path + ": не удалось создать книгу";
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const coolsel::XlsxCell& cell = rows[r][c];
      if (cell.number)
        worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), *cell.number, nullptr);
      else if (!cell.text.empty())
        worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.text.c_str(), nullptr);
    }
  const lxw_error e = workbook_close(book);
  std::error_code ec;
  if (e != LXW_NO_ERROR) {
    std::filesystem::remove(tmp, ec);
    error = path + ": " + lxw_strerror(e);
    return false;
  }
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    error = path + ": " + ec.message();
    return false;
  }
  return true;
}
