#include "modules/CoilListEditor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <type_traits>
#include <variant>

#include "modules/CNList.h"
#include "modules/DCList.h"
#include "modules/LCList.h"
#include "modules/STEvList.h"
#include "numerics/UnitUtil.h"

namespace coolsel {

namespace {

constexpr std::size_t kTextCapacity = 100;
constexpr int kPrecision = 7;
constexpr const char* kDrawingPrefix = "Drawings/";
constexpr const char* kCaptionCoils = "Редактирование теплообменных решеток";

const EditorFamilyInfo kInfos[] = {
    {EditorFamily::DC, "dc", "dclisteditor", "TEditCoils", kCaptionCoils, "DryCoolers",
     "DryCoolers/Drycoolers", "DCList", "Умножить", 10, 11, 15, true, false},
    {EditorFamily::LC, "lc", "lclisteditor", "TEditLCCoils", kCaptionCoils, "LiqCoolers",
     "LiqCoolers/LiqCoolers", "DCList", "Умножить цену на", 11, 12, 17, false, true},
    {EditorFamily::CN, "cn", "cnlisteditor", "TEditCNCoils", kCaptionCoils, "CNdensers",
     "CNdensers/Condensers", "CNList", "Умножить", 10, 11, 15, true, false},
    {EditorFamily::STEv, "stev", "stevlisteditor", "TEditSTEvapsCoils",
     "Редактирование кожухотрубных испарителей", "STEvaparators", "STEvaparators/STEvaparators",
     "STEvList", "Умножить", 7, 9, 15, true, true},
};

// A field of design D that a column shows.
template <class D>
using Field = std::variant<std::string D::*, double D::*, int32_t D::*>;

template <class D>
struct ColumnOf {
  EditorColumn column;
  Field<D> field;
};

// Column helpers: a text, a float with `dec` decimals, a diameter in mm, an integer.
template <class D, class B>
ColumnOf<D> Text(const char* h, int w, std::string B::*p) {
  return {{h, w, CellKind::Text}, static_cast<std::string D::*>(p)};
}
template <class D, class B>
ColumnOf<D> Real(const char* h, int w, double B::*p, int dec) {
  return {{h, w, CellKind::Fixed, dec}, static_cast<double D::*>(p)};
}
template <class D, class B>
ColumnOf<D> Mm(const char* h, int w, double B::*p) {
  return {{h, w, CellKind::Millimetre, 2}, static_cast<double D::*>(p)};
}
template <class D, class B>
ColumnOf<D> Int(const char* h, int w, int32_t B::*p, int32_t def = 0) {
  return {{h, w, CellKind::Integer, 0, def}, static_cast<int32_t D::*>(p)};
}

// Widths of the dry-cooler editor; every column after these is 64 pixels wide.
constexpr int kWidths[] = {117, 86, 88, 94, 80, 84, 102, 78};
constexpr int kWidthsLC[] = {117, 86, 88, 55, 80, 84, 102, 78};
template <std::size_t N>
int W(const int (&w)[N], std::size_t col) {
  return col < N ? w[col] : 64;
}

// The dry-cooler and condenser editors show the same 15 columns over their own fields.
template <class D, class DiamA, class DiamB, class Type>
std::vector<ColumnOf<D>> CoilColumns(DiamA diamColl, DiamB diamIn, Type type) {
  using F = FanCoilProperty;
  return {Text<D>("Название", W(kWidths, 0), &F::Name),
          Real<D>("Мощность,кВт", W(kWidths, 1), &F::CoilPower, 2),
          Int<D>("Кол-во вент", W(kWidths, 2), &F::FanNumber),
          Real<D>("Уровень шума, дБа", W(kWidths, 3), &F::NoiseLevel, 0),
          Text<D>("Размеры, мм", W(kWidths, 4), &F::Dimentions),
          Real<D>("Масса,кг", W(kWidths, 5), &F::massadd2, 2),
          Mm<D>("Диам колл,мм", W(kWidths, 6), diamColl),
          Mm<D>("Диам вх,мм", W(kWidths, 7), diamIn),
          Int<D>("Кол,вх", W(kWidths, 8), &D::InletNumber),
          Text<D>("Присоединения", W(kWidths, 9), &F::InOutDimentions),
          Real<D>("Цена, евро", W(kWidths, 10), &F::Price, 2),
          Text<D>("Ссылка на чертеж", W(kWidths, 11), &F::DrawingLink),
          Text<D>("Ссылка на фото", W(kWidths, 12), &F::Imagelink),
          Text<D>("Тип", W(kWidths, 13), type),
          Int<D>("Актуально", W(kWidths, 14), &F::aktual)};
}

std::vector<ColumnOf<LiqcoolerProperty>> LCColumns() {
  using D = LiqcoolerProperty;
  using F = FanCoilProperty;
  using L = LiquidCoilProperty;
  return {Text<D>("Название", W(kWidthsLC, 0), &F::Name),
          Real<D>("Мощность,кВт", W(kWidthsLC, 1), &F::CoilPower, 2),
          Int<D>("Кол-во вент", W(kWidthsLC, 2), &F::FanNumber),
          Real<D>("L стр до 0,5м/с", W(kWidthsLC, 3), &D::StreamLenght, 0),
          Real<D>("Уровень шума, дБа", W(kWidthsLC, 4), &F::NoiseLevel, 0),
          Text<D>("Размеры, мм", W(kWidthsLC, 5), &F::Dimentions),
          Real<D>("Масса,кг", W(kWidthsLC, 6), &F::massadd2, 2),
          Mm<D>("Диам колл,мм", W(kWidthsLC, 7), &L::DiamColl),
          Mm<D>("Диам вх,мм", W(kWidthsLC, 8), &L::DiamInOutlet),
          Int<D>("Кол,вх", W(kWidthsLC, 9), &L::InletNumber),
          Text<D>("Присоединения", W(kWidthsLC, 10), &F::InOutDimentions),
          Real<D>("Цена, евро", W(kWidthsLC, 11), &F::Price, 2),
          Text<D>("Ссылка на чертеж", W(kWidthsLC, 12), &F::DrawingLink),
          Text<D>("Ссылка на фото", W(kWidthsLC, 13), &F::Imagelink),
          Text<D>("Тип", W(kWidthsLC, 14), &D::TypeDC),
          Text<D>("Серия", W(kWidthsLC, 15), &D::SeriaDC),
          Int<D>("Актуально", W(kWidthsLC, 16), &F::aktual)};
}

std::vector<ColumnOf<MainProperty>> STEvColumns() {
  using D = MainProperty;
  return {Text<D>("Название", W(kWidths, 0), &D::Name),
          Int<D>("Ходов хлад.", W(kWidths, 1), &D::NPassesX, 2),
          Int<D>("Хол. контуров", W(kWidths, 2), &D::CircuitX, 1),
          Text<D>("Размеры (ДхШхВ),мм", W(kWidths, 3), &D::Dimentions),
          Real<D>("Масса,кг", W(kWidths, 4), &D::massInst, 1),
          Text<D>("Патрубки хлад.", W(kWidths, 5), &D::InOutRefDimentions),
          Text<D>("Патрубки жидк", W(kWidths, 6), &D::InOutLiqDimentions),
          Real<D>("Цена", W(kWidths, 7), &D::Price, 2),
          Text<D>("Валюта", W(kWidths, 8), &D::Currency),
          Text<D>("Чертеж", W(kWidths, 9), &D::DrawingLink),
          Text<D>("Изображение", W(kWidths, 10), &D::Imagelink),
          Text<D>("Тип испарителя", W(kWidths, 11), &D::TypeSTEv),
          Int<D>("Актуальность", W(kWidths, 12), &D::aktual)};
}

// A family's list: its design type, columns and file reader and writer.
struct DCTraits {
  using Design = DrycoolerProperty;
  using List = DCListArray;
  static constexpr EditorFamily kFamily = EditorFamily::DC;
  static std::vector<ColumnOf<Design>> Columns() {
    using L = LiquidCoilProperty;
    return CoilColumns<Design>(&L::DiamColl, &L::DiamInOutlet, &Design::TypeDC);
  }
  static ReadStatus Read(const std::string& p, List& l, std::string& e) { return ReadDCListFile(p, l, e); }
  static bool Write(const std::string& p, const List& l, std::string& e) { return WriteDCListFile(p, l, e); }
};

struct LCTraits {
  using Design = LiqcoolerProperty;
  using List = LiqCoolerList;
  static constexpr EditorFamily kFamily = EditorFamily::LC;
  static std::vector<ColumnOf<Design>> Columns() { return LCColumns(); }
  static ReadStatus Read(const std::string& p, List& l, std::string& e) { return ReadLCListFile(p, l, e); }
  static bool Write(const std::string& p, const List& l, std::string& e) { return WriteLCListFile(p, l, e); }
};

struct CNTraits {
  using Design = CondProperty;
  using List = CondenserList;
  static constexpr EditorFamily kFamily = EditorFamily::CN;
  static std::vector<ColumnOf<Design>> Columns() {
    return CoilColumns<Design>(&Design::DiamInColl, &Design::DiamInlet, &Design::TypeCN);
  }
  static ReadStatus Read(const std::string& p, List& l, std::string& e) { return ReadCNListFile(p, l, e); }
  static bool Write(const std::string& p, const List& l, std::string& e) { return WriteCNListFile(p, l, e); }
};

struct STEvTraits {
  using Design = MainProperty;
  using List = STEvList;
  static constexpr EditorFamily kFamily = EditorFamily::STEv;
  static std::vector<ColumnOf<Design>> Columns() { return STEvColumns(); }
  static ReadStatus Read(const std::string& p, List& l, std::string& e) { return ReadSTEvListFile(p, l, e); }
  static bool Write(const std::string& p, const List& l, std::string& e) { return WriteSTEvListFile(p, l, e); }
};

template <class T>
struct FamilyTables {
  std::vector<ColumnOf<typename T::Design>> fields = T::Columns();
  std::vector<EditorColumn> columns;
  FamilyTables() {
    for (const auto& f : fields) columns.push_back(f.column);
  }
};

template <class T>
const FamilyTables<T>& TablesOf() {
  static const FamilyTables<T> tables;
  return tables;
}

template <class T>
class FamilyEditor final : public CoilListEditor {
 public:
  explicit FamilyEditor(char sep) : CoilListEditor(EditorInfo(T::kFamily), TablesOf<T>().columns, sep) {}

  int ListSize() const override { return int(list_.size()); }
  std::string DrawingLink(int row) const override { return list_[row].DrawingLink; }

 protected:
  ReadStatus ReadList(const std::string& path, std::string& error) override {
    typename T::List read;
    const ReadStatus st = T::Read(path, read, error);
    if (st != ReadStatus::Failed) list_ = std::move(read);
    return st;
  }
  bool WriteList(const std::string& path, std::string& error) const override {
    return T::Write(path, list_, error);
  }
  std::string Show(int k, int col) const override {
    const auto& d = list_[k];
    return std::visit(
        [&](auto p) -> std::string {
          using V = std::remove_cvref_t<decltype(d.*p)>;
          if constexpr (std::is_same_v<V, std::string>) return d.*p;
          else if constexpr (std::is_same_v<V, double>)
            return FormatNumber(col, d.*p);
          else
            return std::to_string(d.*p);
        },
        Fields()[col].field);
  }
  void Store(int k, int col, const std::string& text) override {
    auto& d = list_[k];
    std::visit(
        [&](auto p) {
          using V = std::remove_cvref_t<decltype(d.*p)>;
          if constexpr (std::is_same_v<V, std::string>) d.*p = ListFileText(text);
          else if constexpr (std::is_same_v<V, double>)
            d.*p = ReadNumber(col, text);
          else
            d.*p = ReadInteger(col, text);
        },
        Fields()[col].field);
  }
  const std::string& Name(int k) const override { return list_[k].Name; }
  void SwapDesigns(int a, int b) override { std::swap(list_[a], list_[b]); }
  void EraseDesign(int k) override { list_.erase(list_.begin() + k); }
  void SetDrawingLink(int k, std::string link) override { list_[k].DrawingLink = std::move(link); }

 private:
  static const std::vector<ColumnOf<typename T::Design>>& Fields() { return TablesOf<T>().fields; }
  typename T::List list_;
};

bool ParseInteger(std::string_view text, int32_t& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  out = v;
  return true;
}

}  // namespace

const EditorFamilyInfo& EditorInfo(EditorFamily f) {
  for (const auto& i : kInfos)
    if (i.family == f) return i;
  return kInfos[0];
}

bool EditorFamilyOfCode(std::string_view code, EditorFamily& f) {
  for (const auto& i : kInfos)
    if (code == i.code) {
      f = i.family;
      return true;
    }
  return false;
}

std::string ListFileText(std::string_view utf8) {
  std::string bytes = Utf8ToCp1251(utf8);
  if (bytes.size() > kTextCapacity) bytes.resize(kTextCapacity);
  return Cp1251ToUtf8(bytes);
}

std::unique_ptr<CoilListEditor> CoilListEditor::Create(EditorFamily family, char sep) {
  switch (family) {
    case EditorFamily::DC: return std::make_unique<FamilyEditor<DCTraits>>(sep);
    case EditorFamily::LC: return std::make_unique<FamilyEditor<LCTraits>>(sep);
    case EditorFamily::CN: return std::make_unique<FamilyEditor<CNTraits>>(sep);
    case EditorFamily::STEv: return std::make_unique<FamilyEditor<STEvTraits>>(sep);
  }
  return nullptr;
}

void CoilListEditor::SetCell(int row, int col, std::string text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= int(Columns().size())) return;
  grid_[row][col] = std::move(text);
}

ReadStatus CoilListEditor::Open(const std::string& path, std::string& error) {
  const ReadStatus st = ReadList(path, error);
  if (st != ReadStatus::Failed) fileName_ = path;
  Floodtable();
  return st;
}

void CoilListEditor::Floodtable() {
  const int n = ListSize();
  grid_.assign(n, std::vector<std::string>(Columns().size()));
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < int(Columns().size()); ++c) grid_[k][c] = Show(k, c);
  filled_ = grid_;
}

void CoilListEditor::SaveMainChanges() {
  const int n = std::min(ListSize(), RowCount());
  for (int k = 0; k < n; ++k)
    for (int c = 0; c < int(Columns().size()); ++c) {
      if (!CellChanged(c, grid_[k][c], filled_[k][c])) continue;
      Store(k, c, grid_[k][c]);
      filled_[k][c] = grid_[k][c];
    }
}

bool CoilListEditor::Save(const std::string& path, std::string& error) {
  SaveMainChanges();
  if (!WriteList(path, error)) return false;
  fileName_ = path;
  return true;
}

void CoilListEditor::QuickSort(int lo, int hi) {
  // Recurses into the shorter part only, so a sorted or adversarial list cannot exhaust the stack;
  // the parts are sorted independently, so the order is the plain recursion's.
  while (lo < hi) {
    int i = lo, j = hi;
    const std::string pivot = Name(lo + (hi - lo) / 2);
    do {
      while (Name(i) < pivot) ++i;
      while (pivot < Name(j)) --j;
      if (i <= j) {
        if (i != j) SwapDesigns(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      QuickSort(lo, j);
      lo = i;
    } else {
      QuickSort(i, hi);
      hi = j;
    }
  }
}

void CoilListEditor::SortByName() {
  QuickSort(0, ListSize() - 1);
  Floodtable();
}

bool CoilListEditor::DeleteRow(int gridRow) {
  const int n = ListSize();
  if (gridRow < 1 || gridRow > n) return false;
  EraseDesign(gridRow - 1);
  if (!Info().deleteKeepsEdits) {
    Floodtable();
    return true;
  }
  // The rows below move up with their unsaved edits and with the base they are compared with.
  grid_.erase(grid_.begin() + (gridRow - 1));
  filled_.erase(filled_.begin() + (gridRow - 1));
  return true;
}

bool CoilListEditor::MultiplyPrices(std::string_view coefficient, std::string& error) {
  double k = 0;
  if (!ParseNumber(coefficient, sep_, k)) {
    error = "\"" + std::string(coefficient) + "\" не является числом: цены не изменены";
    return false;
  }
  const int col = Info().priceColumn;
  for (auto& row : grid_) {
    double v = 0;
    if (!ParseNumber(row[col], sep_, v)) v = 0;
    row[col] = FormatFixed(v * k, kPrecision, 0, sep_);
  }
  return true;
}

bool CoilListEditor::SetDrawing(int gridRow, std::string_view chosenFile) {
  if (gridRow < 1 || gridRow > ListSize() || gridRow > RowCount()) return false;
  const std::size_t cut = chosenFile.find_last_of("\\/");
  const std::string_view name = cut == std::string_view::npos ? chosenFile : chosenFile.substr(cut + 1);
  std::string link = ListFileText(std::string(kDrawingPrefix) + std::string(name));
  const int col = Info().drawingColumn;
  grid_[gridRow - 1][col] = link;
  filled_[gridRow - 1][col] = link;
  SetDrawingLink(gridRow - 1, std::move(link));
  return true;
}

bool CoilListEditor::CellReadable(int col, std::string_view text) const {
  double v = 0;
  int32_t i = 0;
  switch (Columns()[col].kind) {
    case CellKind::Text: return true;
    case CellKind::Integer: return ParseInteger(text, i);
    default: return ParseNumber(text, sep_, v);
  }
}

std::string CoilListEditor::FormatNumber(int col, double v) const {
  const EditorColumn& c = Columns()[col];
  return FormatFixed(c.kind == CellKind::Millimetre ? v * 1000 : v, kPrecision, c.decimals, sep_);
}

double CoilListEditor::ReadNumber(int col, const std::string& text) const {
  double v = 0;
  if (!ParseNumber(text, sep_, v)) v = 0;
  return Columns()[col].kind == CellKind::Millimetre ? v / 1000 : v;
}

int32_t CoilListEditor::ReadInteger(int col, const std::string& text) const {
  int32_t v = 0;
  return ParseInteger(text, v) ? v : Columns()[col].intDefault;
}

bool CoilListEditor::CellChanged(int col, const std::string& now, const std::string& before) const {
  if (now == before) return false;
  switch (Columns()[col].kind) {
    case CellKind::Text: return true;
    case CellKind::Integer: {
      int32_t a = 0, b = 0;
      return !(ParseInteger(now, a) && ParseInteger(before, b) && a == b);
    }
    default: {
      double a = 0, b = 0;
      return !(ParseNumber(now, sep_, a) && ParseNumber(before, sep_, b) && a == b);
    }
  }
}

}  // namespace coolsel
