#include "machines/UnitListEditor.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "machines/PriceList.h"

namespace coolsel {

namespace {

constexpr int kCellCap = 50;

std::size_t CellOffset(int col, int row) {
  return std::size_t(col) * kListRows * kListCellSize + std::size_t(row) * kListCellSize;
}

// Byte offset of UTF-8 character `n` (0-based), or the end of the text.
std::size_t Utf8CharOffset(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

std::string WithSecond(const std::string& first, bool second, const std::string& other) {
  return second ? first + "+" + other : first;
}

}  // namespace

std::string UnitListHeading(int col) {
  static const char* headings[12] = {"Название агрегата", "Компрессор", "Конденсатор",
                                     "инд. компрессора", "инд. конденсатора", "кол. компрессоров",
                                     "кол. конденсаторов", "габаритный чертеж", "комплект",
                                     "Техничекие характеристики", "Цена(EUR)", "картинка"};
  if (col >= 0 && col < 12) return headings[col];
  if (col == 23) return "Описание";
  return {};
}

const std::array<ChillerType, 7>& ChillerTypes() {
  static const std::array<ChillerType, 7> types = {{{"ЛКМА", UnitKind::Lkma},
                                                    {"ЛКМБ", UnitKind::Lkmb},
                                                    {"ЛКМВ", UnitKind::Lkmv},
                                                    {"ЛКМГ", UnitKind::Lkmg},
                                                    {"ЛКПА(высокотемпературные)", UnitKind::Lkpa},
                                                    {"ЛКПБ(среднетемпературные)", UnitKind::Lkpb},
                                                    {"ЛКПВ(низкотемпературные)", UnitKind::Lkpc}}};
  return types;
}

std::string ComposeUnitName(const CalculatorChoice& c, int level, int maker) {
  std::string name = level >= 1 && level <= 3 ? kSeriesCodes[std::size_t(level - 1)] : "";
  name += c.condenserPol + "-";
  if (c.count1 != 1) name += std::to_string(c.count1) + "x";
  name += c.compressor1;
  if (maker == kBock) name.insert(Utf8CharOffset(name, 3), "П");
  return name;
}

std::string UnitListEditor::FileName() const { return UnitListName(choice.kind, choice.maker, choice.level, choice.ref); }

void UnitListEditor::Clear() {
  rows.assign(2, Row{});
  for (int c = 0; c < kEditorColumns; ++c) rows[0][std::size_t(c)] = UnitListHeading(c);
  insertionRow = currentRow = 1;
  image_.assign(kUnitListFileSize, '\0');
}

ReadStatus UnitListEditor::Load(const std::string& folder, std::string& error) {
  UnitListFile file;
  const ReadStatus st = ReadUnitListFile(folder + FileName(), file, error);
  if (st != ReadStatus::Ok) return st;
  Clear();
  image_ = file.Image();
  for (int c = kFirstOptionColumn; c <= kLastOptionColumn; ++c) rows[0][std::size_t(c)] = file.Cell(c, 0);
  rows.pop_back();
  for (int r = 1; r < kListRows && !file.Cell(0, r).empty(); ++r) {
    Row row;
    for (int c = 0; c < kEditorColumns; ++c) row[std::size_t(c)] = file.Cell(c, r);
    rows.push_back(std::move(row));
  }
  rows.emplace_back();
  insertionRow = RowCount() - 1;
  currentRow = 1;
  return ReadStatus::Ok;
}

std::string UnitListEditor::Image() const {
  std::string img = image_;
  // Row 0 keeps the file's own heading cells; only the option names are the grid's.
  for (int c = kFirstOptionColumn; c <= kLastOptionColumn; ++c)
    PutShortString(img, CellOffset(c, 0), kCellCap, rows[0][std::size_t(c)]);
  const int units = std::min(UnitCount(), kMaxListUnits);
  for (int c = 0; c < kListColumns; ++c)
    for (int r = 1; r < kListRows; ++r) {
      if (c < kEditorColumns && r <= units) {
        // One byte per character in the file, so the cut at 50 is a cut at 50 characters.
        PutShortString(img, CellOffset(c, r), kCellCap, rows[std::size_t(r)][std::size_t(c)]);
      } else if (c < kEditorColumns) {
        img[CellOffset(c, r)] = '\0';
      }
    }
  return img;
}

bool UnitListEditor::Save(const std::string& folder, std::string& error) const {
  const std::filesystem::path path(folder + FileName());
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return AtomicWriteFile(path.string(), Image(), error);
}

bool UnitListEditor::Compose(const CalculatorChoice& c, std::string& error) {
  if (insertionRow < 1) insertionRow = 1;
  if (insertionRow > kMaxListUnits) {
    error = "Список полон: в файле помещается не больше " + std::to_string(kMaxListUnits) + " агрегатов";
    return false;
  }
  while (insertionRow >= RowCount() - 1) rows.emplace_back();  // keep an empty row after it
  Row& row = rows[std::size_t(insertionRow)];
  if (row[0].empty()) row[0] = ComposeUnitName(c, choice.level, choice.maker);
  row[1] = WithSecond(c.compressor1, c.useSecond, c.compressor2);
  if (c.tcondGiven) {
    row[2] = "Нет конденсатора";
    row[4] = "0";
    row[6] = "0";
  } else {
    row[2] = c.condenser;
    row[4] = std::to_string(c.condenserNumber);
    row[6] = std::to_string(c.ncond);
  }
  row[3] = WithSecond(std::to_string(c.record1), c.useSecond, std::to_string(c.record2));
  row[5] = WithSecond(std::to_string(c.count1), c.useSecond, std::to_string(c.count2));
  return true;
}

bool UnitListEditor::Add(const CalculatorChoice& c, std::string& error) {
  if (!Compose(c, error)) return false;
  // Compose left an empty row after the insertion row, so both stay inside the grid.
  ++insertionRow;
  currentRow = std::min(currentRow + 1, RowCount() - 1);
  return true;
}

void UnitListEditor::DeleteCurrentRow() {
  const int k = currentRow;
  if (k < 1 || k >= RowCount() - 1) return;  // the headings and the empty last row stay
  rows.erase(rows.begin() + k);
  // The file image follows, so its unused bytes stay with their rows.
  for (int c = 0; c < kListColumns; ++c) {
    char* col = image_.data() + CellOffset(c, 0);
    std::memmove(col + CellOffset(0, k), col + CellOffset(0, k + 1), (std::size_t(kListRows) - 1 - std::size_t(k)) * kListCellSize);
    std::memset(col + CellOffset(0, kListRows - 1), 0, kListCellSize);
  }
  if (insertionRow > k) --insertionRow;
  if (currentRow > RowCount() - 1) currentRow = RowCount() - 1;
}

ReadStatus UnitListEditor::FillPrices(const std::string& folder, std::string& error) {
  const auto number = PriceListNumber(choice.kind, choice.level, choice.maker, choice.ref);
  if (!number) return ReadStatus::Missing;
  PriceListFile prices;
  const ReadStatus st = ReadPriceListFile(folder + PriceListName(*number), prices, error);
  if (st != ReadStatus::Ok) return st;
  const PriceRecord head = prices.Record(0);
  for (int o = 0; o < kPriceOptions; ++o) rows[0][std::size_t(kFirstOptionColumn + o)] = head.options[std::size_t(o)];
  const int units = std::max(prices.Count() - 1, 0);
  rows.resize(std::size_t(units) + 2);
  for (int k = 1; k <= units + 1; ++k) {
    const PriceRecord rec = prices.Record(k);  // past the last unit: the empty record
    Row& row = rows[std::size_t(k)];
    row[0] = rec.name;
    row[10] = rec.price;
    for (int o = 0; o < kPriceOptions; ++o) row[std::size_t(kFirstOptionColumn + o)] = rec.options[std::size_t(o)];
  }
  rows.back() = Row{};
  if (insertionRow > RowCount() - 1) insertionRow = RowCount() - 1;
  if (currentRow > RowCount() - 1) currentRow = RowCount() - 1;
  return ReadStatus::Ok;
}

}  // namespace coolsel
