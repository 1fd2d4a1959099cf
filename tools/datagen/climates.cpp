// coolsel-datagen climate SOURCE.csv OUTPUT.csv: one demo climate of the data root
// (climates/<name>.csv) from a station's published monthly normals (data-src/climates/<name>.csv:
// columns month, mean, max, min in °C, twelve months in order; '#' lines name the source and are
// carried into the output). The bins follow ClimateFromNormals (modules/Climate.h). The source is
// checked strictly: a typo must stop the build rather than ship a wrong climate.
#include <array>
#include <sstream>

#include "Datagen.h"
#include "modules/Climate.h"
#include "numerics/Csv.h"
#include "numerics/UnitUtil.h"

namespace coolsel::datagen {
namespace {

std::string WriteClimate(const std::string& source, const std::string& output) {
  std::string text, error;
  if (ReadWholeFile(source, text, error) != ReadStatus::Ok) return error.empty() ? source + ": нет файла" : error;
  std::string comment, table;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty() && l[0] == '#')
      comment += l.substr(l.size() > 1 && l[1] == ' ' ? 2 : 1) + "\n";
    else
      table += l + "\n";
  }
  CsvRows rows;
  if (!ParseCsv(table, rows, error)) return source + ": " + error;
  const std::vector<std::string> header{"month", "mean", "max", "min"};
  if (rows.size() != 13 || rows[0] != header) return source + ": ожидается заголовок month,mean,max,min и 12 месяцев";
  std::array<MonthlyNormal, 12> months{};
  for (std::size_t m = 0; m < 12; ++m) {
    const std::vector<std::string>& r = rows[m + 1];
    double month = 0;
    if (r.size() != 4 || !ParseNumber(r[0], '.', month) || month != double(m + 1) ||
        !ParseNumber(r[1], '.', months[m].mean) || !ParseNumber(r[2], '.', months[m].meanMax) ||
        !ParseNumber(r[3], '.', months[m].meanMin))
      return source + ": строка месяца " + std::to_string(m + 1) + " неверна";
    if (!(months[m].meanMin <= months[m].mean && months[m].mean <= months[m].meanMax))
      return source + ": месяц " + std::to_string(m + 1) + ": средняя не между средним минимумом и максимумом";
  }
  const Climate c = ClimateFromNormals(months);
  comment += "Hourly bins from the monthly normals above by the Erbs, Klein & Beckman (1983) method.";
  return AtomicWriteFile(output, ClimateCsv(c, comment), error) ? std::string() : error;
}

const bool reg = RegisterKind("climate", &WriteClimate);

}  // namespace
}  // namespace coolsel::datagen
