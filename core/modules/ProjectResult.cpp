#include "modules/ProjectResult.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "numerics/Csv.h"
#include "properties/XlsxWrite.h"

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
  std::vector<std::vector<XlsxCell>> rows;
  rows.emplace_back(kHeadings.begin(), kHeadings.end());
  for (const ProjectPosition& p : project.positions) {
    std::vector<XlsxCell>& row = rows.emplace_back(kHeadings.size());
    row[0].text = p.tag;
    row[1].text = p.family;
    row[2] = XlsxCell::Number(p.quantity);
    row[3].text = p.status;
    if (p.hasDesign) {
      row[4].text = p.design.name;
      row[5] = XlsxCell::Number(p.design.row);
      row[6] = XlsxCell::Number(p.design.price);
    }
    row[7].text = Joined(p.messages);
  }
  return WriteXlsxTable(path, "positions", rows, error);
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
