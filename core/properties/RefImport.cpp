#include "properties/RefImport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "numerics/BinaryIO.h"

namespace coolsel {

namespace {

using ld = long double;

constexpr int kFirstRow = 3;   // rows 1 and 2 hold names and units
constexpr int kLastRow = 500;  // the table may run to this row, no further
constexpr int kMaxTables = 500;
constexpr int kTableWidth = 12;  // columns per isobar, the last one spare

enum Factor { kAsIs,
              kTimes1000,
              kPer1000,
              kPerMillion };

// Saturation columns 1..22: pressures, enthalpies, entropies, cv and cp arrive in k-units,
// conductivities in mW/(m K), viscosities in uPa s.
constexpr Factor kSatFactors[22] = {kAsIs, kTimes1000, kTimes1000, kAsIs, kAsIs, kTimes1000,
                                    kTimes1000, kTimes1000, kTimes1000, kTimes1000, kTimes1000, kTimes1000,
                                    kTimes1000, kAsIs, kAsIs, kPer1000, kPer1000, kPerMillion,
                                    kPerMillion, kAsIs, kAsIs, kAsIs};
// Isobar columns 1..11: T, P, density, h, s, cv, cp, speed of sound, conductivity, viscosity, Pr.
constexpr Factor kPropFactors[11] = {kAsIs, kTimes1000, kAsIs, kTimes1000, kTimes1000, kTimes1000,
                                     kTimes1000, kAsIs, kPer1000, kPerMillion, kAsIs};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The number in a cell's text, in extended precision so that the unit factor is applied before
// the one rounding to double.
bool ParseCell(std::string_view s, ld& out) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  if (s.empty() || s.size() > 64) return false;
  std::string t(s);
  bool negative = false;
  std::size_t i = 0;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
  }
  // One decimal separator, point or comma; from_chars wants the point.
  bool seenSep = false;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (t[k] == ',' || t[k] == '.') {
      if (seenSep) return false;
      seenSep = true;
      t[k] = '.';
    } else if (!((t[k] >= '0' && t[k] <= '9') || t[k] == 'e' || t[k] == 'E' || t[k] == '+' || t[k] == '-')) {
      return false;  // also keeps out "inf", "nan" and hexadecimal forms
    }
  }
  if (i >= t.size() || t[i] == '+' || t[i] == '-') return false;
  double d = 0;
  const char* first = t.data() + i;
  const char* last = t.data() + t.size();
  auto [p, ec] = std::from_chars(first, last, d, std::chars_format::general);
  if (ec != std::errc() || p != last || !std::isfinite(d)) return false;
  // A spreadsheet keeps a number as a double and shows it with 15 significant digits, and that
  // text is what the import reads: "0.6688030418000001" in a workbook and "0.6688030418" in
  // its CSV export are the same cell.
  char shown[48];
  const auto [end, ec2] = std::to_chars(shown, shown + sizeof shown, d, std::chars_format::general, 15);
  if (ec2 != std::errc()) return false;
  ld v = 0;
  if (std::from_chars(shown, end, v, std::chars_format::general).ec != std::errc()) return false;
  out = negative ? -v : v;
  return true;
}

double Scaled(std::string_view text, Factor f) {
  ld v = 0;
  if (!ParseCell(text, v)) return 0;
  switch (f) {
    case kAsIs: break;
    case kTimes1000: v *= 1000; break;
    case kPer1000: v /= 1000; break;
    case kPerMillion: v /= 1000000; break;
  }
  // A number that overflows a double in its unit is no number, like the infinities.
  const double d = static_cast<double>(v);
  return std::isfinite(d) ? d : 0;
}

// The last row of column 1 read downward from row 1 until the first empty cell, at most row 500.
int LastRow(const CellGrid& g) {
  int r = 1;
  while (r <= kLastRow && !g.Empty(r, 1)) ++r;
  return r - 1;
}

bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1
                          : (c >> 4) == 14  ? 2
                          : (c >> 3) == 30  ? 3
                                            : -1;
    if (more < 0 || i + std::size_t(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + std::size_t(k)]) >> 6) != 2) return false;
    i += std::size_t(more) + 1;
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool ReadCsvFile(const std::string& path, CellGrid& grid, std::string& error) {
  std::string bytes;
  switch (ReadWholeFile(path, bytes, error, std::size_t(256) << 20)) {
    case ReadStatus::Missing: error = "Файл \"" + path + "\" не найден"; return false;
    case ReadStatus::Failed: return false;
    case ReadStatus::Ok: break;
  }
  return ReadCsvGrid(bytes, path, grid, error);
}

}  // namespace

double CellNumber(std::string_view text) {
  ld v = 0;
  return ParseCell(text, v) ? static_cast<double>(v) : 0.0;
}

bool ReadCsvGrid(std::string_view bytes, const std::string& fileName, CellGrid& grid, std::string& error) {
  grid = CellGrid();
  std::string converted;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (!ValidUtf8(bytes)) {
    converted = Cp1251ToUtf8(bytes);
    bytes = converted;
  }
  // The separator: a tab or a semicolon wherever one stands outside quotes in the first lines
  // (a spreadsheet writes a semicolon where the decimal separator is a comma, so commas inside
  // numbers must not outvote it), else a comma.
  char sep = ',';
  {
    bool quoted = false, tab = false, semicolon = false;
    int lines = 0;
    for (std::size_t i = 0; i < bytes.size() && lines < 20; ++i) {
      const char c = bytes[i];
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == '\n') ++lines;
      tab = tab || c == '\t';
      semicolon = semicolon || c == ';';
    }
    if (tab) sep = '\t';
    else if (semicolon)
      sep = ';';
  }
  int row = 1, col = 1;
  std::string field;
  bool quoted = false, wasQuoted = false;
  auto emit = [&]() -> bool {
    if (col > CellGrid::kMaxCol) {
      error = "Файл \"" + fileName + "\": в строке " + std::to_string(row) + " больше " +
              std::to_string(CellGrid::kMaxCol) + " столбцов";
      return false;
    }
    if (!field.empty()) grid.Set(row, col, std::move(field));
    field.clear();
    wasQuoted = false;
    return true;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (c == sep) {
      if (!emit()) return false;
      ++col;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      if (!emit()) return false;
      ++row;
      col = 1;
      if (row > CellGrid::kMaxRow && i + 1 < bytes.size()) {
        error = "Файл \"" + fileName + "\": больше " + std::to_string(CellGrid::kMaxRow) + " строк";
        return false;
      }
    } else {
      field += c;
    }
  }
  if (quoted) {
    error = "Файл \"" + fileName + "\": кавычка в строке " + std::to_string(row) + " не закрыта";
    return false;
  }
  return emit();
}

std::string CsvSecondSheet(const std::string& sheet1Path) {
  namespace fs = std::filesystem;
  const fs::path p(sheet1Path);
  std::string stem = p.stem().string();
  const std::size_t one = stem.rfind('1');
  if (one == std::string::npos) return {};
  stem[one] = '2';
  return (p.parent_path() / (stem + p.extension().string())).string();
}

bool ReadRefWorkbook(const std::string& path, RefWorkbook& book, std::string& error) {
  book = RefWorkbook();
  std::string bytes;
  switch (ReadWholeFile(path, bytes, error, std::size_t(256) << 20)) {
    case ReadStatus::Missing: error = "Файл \"" + path + "\" не найден"; return false;
    case ReadStatus::Failed: return false;
    case ReadStatus::Ok: break;
  }
  if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06")) {
    std::vector<XlsxSheet> sheets;
    if (!ReadXlsx(bytes, path, sheets, error, 2)) return false;
    if (sheets.size() < 2) {
      error = "Книга \"" + path + "\": нужны два листа (таблица насыщения и изобары), а в ней листов: " +
              std::to_string(sheets.size());
      return false;
    }
    book.sheet1 = std::move(sheets[0].cells);
    book.sheet2 = std::move(sheets[1].cells);
    return true;
  }
  if (bytes.starts_with("\xD0\xCF\x11\xE0")) {
    error = "Файл \"" + path + "\" — книга старого формата .xls: сохраните ее как .xlsx или как два файла CSV";
    return false;
  }
  if (Lower(std::filesystem::path(path).extension().string()) != ".csv") {
    error = "Файл \"" + path + "\" — не книга .xlsx и не файл CSV";
    return false;
  }
  const std::string second = CsvSecondSheet(path);
  if (second.empty()) {
    error = "Файл \"" + path + "\": не понять, где второй лист (ожидается пара sheet1.csv и sheet2.csv)";
    return false;
  }
  if (!ReadCsvGrid(bytes, path, book.sheet1, error)) return false;
  if (!ReadCsvFile(second, book.sheet2, error)) {
    if (!std::filesystem::exists(second)) error = "Нет второго листа книги (изобары): \"" + second + "\" не найден";
    return false;
  }
  return true;
}

bool ImportRefrigerant(const RefWorkbook& book, const std::string& source, TRef& ref, std::string& error) {
  const CellGrid& s1 = book.sheet1;
  const CellGrid& s2 = book.sheet2;
  const int length = std::max(LastRow(s1) - (kFirstRow - 1), 0);
  int ntables = 0;
  while (ntables < kMaxTables && !s2.Empty(1, kTableWidth * ntables + 11)) ++ntables;
  const int nlines = std::max(LastRow(s2) - (kFirstRow - 1), 0);
  if (length == 0) {
    error = "Книга \"" + source + "\": на листе 1 нет таблицы насыщения (столбец A с 3-й строки пуст)";
    return false;
  }
  if (ntables == 0 || nlines == 0) {
    error = "Книга \"" + source + "\": на листе 2 нет изобар (нет заголовков в строке 1 или точек с 3-й строки)";
    return false;
  }
  // A text cell is read as 0, but a column 1 without a single number holds no table at all: that
  // is another kind of file read as a worksheet, not a refrigerant of zeros.
  auto anyNumber = [](const CellGrid& g, int rows) {
    ld v = 0;
    for (int r = 0; r < rows; ++r)
      if (ParseCell(g.Text(kFirstRow + r, 1), v)) return true;
    return false;
  };
  if (!anyNumber(s1, length) || !anyNumber(s2, nlines)) {
    error = "Книга \"" + source + "\": в столбце 1 листа " + (anyNumber(s1, length) ? "2" : "1") +
            " с 3-й строки нет ни одного числа — это не таблица хладагента";
    return false;
  }
  TRef out;
  out.SetSPLenght(length);
  out.SetPropLenghts(ntables, nlines);
  SatPropline& s = out.SatProp;
  for (int r = 0; r < length; ++r)
    for (int c = 0; c < 22; ++c) (s.*kSatColumns[c])[std::size_t(r)] = Scaled(s1.Text(kFirstRow + r, c + 1), kSatFactors[c]);
  s.RefName = std::string(s1.Text(kFirstRow, 23));
  double* constants[] = {&s.MolarMass, &s.TriplePtTemperature, &s.NormalBoilingPoint, &s.CPTemperature,
                         &s.CPPressure, &s.CPDensity, &s.GWP};
  for (int k = 0; k < 7; ++k) *constants[k] = Scaled(s1.Text(kFirstRow, 24 + k), kAsIs);
  s.ASHRAE = std::string(s1.Text(kFirstRow, 31));
  for (int j = 0; j < ntables; ++j)
    for (int r = 0; r < nlines; ++r)
      for (int c = 0; c < 11; ++c)
        (out.Prop.*kPropColumns[c])[std::size_t(j)][std::size_t(r)] =
            Scaled(s2.Text(kFirstRow + r, kTableWidth * j + c + 1), kPropFactors[c]);
  ref = std::move(out);
  return true;
}

}  // namespace coolsel
