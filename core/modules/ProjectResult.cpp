#include "modules/ProjectResult.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <xlsxwriter.h>

#include "numerics/Csv.h"

namespace coolsel {

namespace {

using Json = nlohmann::ordered_json;

const std::vector<std::string> kHeadings{"tag", "family", "quantity", "status", "Name", "row", "Price", "messages"};

std::string Joined(const std::vector<std::string>& messages) {
  std::string s;
  for (const std::string& m : messages) s += (s.empty() ? "" : "; ") + m;
  return s;
}

// The shortest text that reads back to the same number, as the JSON has it.
std::string NumberText(double v) { return Json(v).dump(); }

bool WriteXlsx(const std::string& path, const Project& project, std::string& error) {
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
  lxw_worksheet* sheet = workbook_add_worksheet(book, "positions");
  for (std::size_t c = 0; c < kHeadings.size(); ++c)
    worksheet_write_string(sheet, 0, lxw_col_t(c), kHeadings[c].c_str(), nullptr);
  lxw_row_t r = 1;
  for (const ProjectPosition& p : project.positions) {
    worksheet_write_string(sheet, r, 0, p.tag.c_str(), nullptr);
    worksheet_write_string(sheet, r, 1, p.family.c_str(), nullptr);
    worksheet_write_number(sheet, r, 2, p.quantity, nullptr);
    worksheet_write_string(sheet, r, 3, p.status.c_str(), nullptr);
    if (p.hasDesign) {
      worksheet_write_string(sheet, r, 4, p.design.name.c_str(), nullptr);
      worksheet_write_number(sheet, r, 5, p.design.row, nullptr);
      worksheet_write_number(sheet, r, 6, p.design.price, nullptr);
    }
    const std::string m = Joined(p.messages);
    if (!m.empty()) worksheet_write_string(sheet, r, 7, m.c_str(), nullptr);
    ++r;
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

}  // namespace

std::string ProjectResultJson(const Project& project) {
  Json out = Json::array();
  for (const ProjectPosition& p : project.positions) {
    Json j{{"tag", p.tag}, {"family", p.family}, {"quantity", p.quantity}, {"status", p.status}, {"messages", p.messages}};
    if (p.hasDesign) {
      j["Name"] = p.design.name;
      j["row"] = p.design.row;
      j["Price"] = p.design.price;
    }
    out.push_back(std::move(j));
  }
  return out.dump(2) + "\n";
}

std::string ProjectResultCsv(const Project& project) {
  std::string out = CsvLine(kHeadings);
  for (const ProjectPosition& p : project.positions) {
    const bool d = p.hasDesign;
    out += CsvLine({p.tag, p.family, std::to_string(p.quantity), p.status, d ? p.design.name : "",
                    d ? std::to_string(p.design.row) : "", d ? NumberText(p.design.price) : "", Joined(p.messages)});
  }
  return out;
}

ResultFormat ResultFormatOf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ext == ".csv") return ResultFormat::Csv;
  if (ext == ".json") return ResultFormat::Json;
  if (ext == ".xlsx") return ResultFormat::Xlsx;
  return ResultFormat::Unknown;
}

bool WriteProjectResult(const std::string& path, const Project& project, std::string& error) {
  switch (ResultFormatOf(path)) {
    case ResultFormat::Csv: return AtomicWriteFile(path, ProjectResultCsv(project), error);
    case ResultFormat::Json: return AtomicWriteFile(path, ProjectResultJson(project), error);
    case ResultFormat::Xlsx: return WriteXlsx(path, project, error);
    case ResultFormat::Unknown: break;
  }
  error = path + ": неизвестный формат результата (нужен .csv, .json или .xlsx)";
  return false;
}

}  // namespace coolsel
