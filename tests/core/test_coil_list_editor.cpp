// The coil design editors: an unedited save of every demo list is byte for byte the file, an edit
// changes only its own bytes, the cell formats read back as the list holds them, and the
// operations (sort, delete, price multiplication, drawing link) behave at their edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modules/CoilListEditor.h"
#include "modules/DCList.h"
#include "numerics/Csv.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* DemoList(EditorFamily f) {
  switch (f) {
    case EditorFamily::DC: return "DryCoolers/Drycoolers/Main.DCList";
    case EditorFamily::LC: return "LiqCoolers/LiqCoolers/Main.DCList";
    case EditorFamily::CN: return "CNdensers/Condensers/Main.CNList";
    case EditorFamily::STEv: return "STEvaparators/STEvaparators/Main.STEvList";
  }
  return "";
}

const EditorFamily kFamilies[] = {EditorFamily::DC, EditorFamily::LC, EditorFamily::CN, EditorFamily::STEv};

struct TempDir {
  fs::path dir;
  TempDir() {
    dir = fs::temp_directory_path() / ("coolsel-editor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~TempDir() { fs::remove_all(dir); }
  std::string file(const std::string& name) const { return (dir / name).string(); }
};

// An editor on a copy of a family's demo list.
struct DemoEditor {
  TempDir tmp;
  std::string path, original;
  std::unique_ptr<CoilListEditor> ed;
  explicit DemoEditor(EditorFamily f, char sep = '.') {
    original = Slurp(std::string(COOLSEL_DATA_ROOT) + "/" + DemoList(f));
    path = tmp.file("list");
    std::ofstream(path, std::ios::binary) << original;
    ed = CoilListEditor::Create(f, sep);
    std::string error;
    EXPECT_EQ(ed->Open(path, error), ReadStatus::Ok) << error;
  }
  std::string Saved() {
    std::string error;
    EXPECT_TRUE(ed->Save(path, error)) << error;
    return Slurp(path);
  }
};

int Column(const CoilListEditor& ed, const std::string& header) {
  for (std::size_t c = 0; c < ed.Columns().size(); ++c)
    if (ed.Columns()[c].header == header) return int(c);
  ADD_FAILURE() << header;
  return 0;
}

// A dry-cooler list file of designs with these names.
std::string WriteNamed(const TempDir& tmp, const std::vector<std::string>& names) {
  DCListArray list(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    list[i].Name = names[i];
    list[i].Price = 100.0 * double(i + 1);
  }
  const std::string path = tmp.file("named.DCList");
  std::string error;
  EXPECT_TRUE(WriteDCListFile(path, list, error)) << error;
  return path;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<std::string> Names(const CoilListEditor& ed) {
  std::vector<std::string> n;
  for (int r = 0; r < ed.RowCount(); ++r) n.push_back(ed.Cell(r, 0));
  return n;
}

}  // namespace

// Opening and saving without an edit, with either decimal separator, writes every demo list back
// byte for byte, though its grid shows rounded prices, masses and diameters; retyping a number in
// another spelling of the same value is no edit either.
TEST(CoilListEditor, UneditedSaveIsByteIdenticalForEveryDemoList) {
  for (EditorFamily f : kFamilies)
    for (char sep : {'.', ','}) {
      DemoEditor d(f, sep);
      SCOPED_TRACE(DemoList(f));
      ASSERT_GT(d.ed->RowCount(), 2);
      const int price = d.ed->Info().priceColumn;
      d.ed->SetCell(0, price, d.ed->Cell(0, price) + "0");  // "1234.50" -> "1234.500"
      EXPECT_TRUE(d.Saved() == d.original);
    }
}

// One edited price changes the eight bytes of that price in that record, and the value is the
// typed one; the other cells keep their unrounded values.
TEST(CoilListEditor, EditedPriceChangesOnlyItsBytes) {
  for (EditorFamily f : kFamilies) {
    SCOPED_TRACE(DemoList(f));
    DemoEditor d(f);
    const int price = d.ed->Info().priceColumn;
    d.ed->SetCell(1, price, "4321.25");
    const std::string saved = d.Saved();
    ASSERT_EQ(saved.size(), d.original.size());
    std::vector<std::size_t> diff;
    for (std::size_t i = 0; i < saved.size(); ++i)
      if (saved[i] != d.original[i]) diff.push_back(i);
    ASSERT_FALSE(diff.empty());
    EXPECT_LE(diff.back() - diff.front(), 7u);
    const std::size_t record = (saved.size() - 4) / std::size_t(d.ed->ListSize());
    EXPECT_EQ((diff.front() - 4) / record, 1u);
    auto again = CoilListEditor::Create(f, '.');
    std::string error;
    ASSERT_EQ(again->Open(d.path, error), ReadStatus::Ok) << error;
    EXPECT_EQ(again->Cell(1, price), "4321.25");
  }
}

// Cell formats both ways: a diameter typed in mm is stored in metres and shown in mm with the
// system's separator, a long name keeps its first 100 characters, a number cell that is not a
// number stores the column's default.
TEST(CoilListEditor, CellsStoreAsTheListHoldsThem) {
  DemoEditor d(EditorFamily::DC, ',');
  const int coll = Column(*d.ed, "Диам колл,мм");
  const int fans = Column(*d.ed, "Кол-во вент");
  const std::string longName(50, 'x');
  const std::string name150 = longName + Repeat("Ж", 100);  // 150 characters, 250 bytes
  d.ed->SetCell(0, 0, name150);
  d.ed->SetCell(0, coll, "50");
  d.ed->SetCell(0, fans, "много");
  d.Saved();
  d.ed->Floodtable();
  EXPECT_EQ(d.ed->Cell(0, coll), "50,00");
  EXPECT_EQ(d.ed->Cell(0, fans), "0");
  EXPECT_EQ(d.ed->Cell(0, 0), longName + Repeat("Ж", 50));
  DCListArray back;
  std::string error;
  ASSERT_EQ(ReadDCListFile(d.path, back, error), ReadStatus::Ok) << error;
  EXPECT_DOUBLE_EQ(back[0].DiamColl, 0.05);

  DemoEditor ev(EditorFamily::STEv);
  ev.ed->SetCell(0, 1, "два");
  ev.ed->SetCell(0, 2, "");
  ev.Saved();
  ev.ed->Floodtable();
  EXPECT_EQ(ev.ed->Cell(0, 1), "2");
  EXPECT_EQ(ev.ed->Cell(0, 2), "1");
}

// Sorting by name compares code units: capitals before small letters, Latin before Cyrillic, no
// locale; unsaved grid edits are dropped by the refill.
TEST(CoilListEditor, SortIsOrdinalAndCaseSensitive) {
  TempDir tmp;
  auto ed = CoilListEditor::Create(EditorFamily::DC, '.');
  std::string error;
  ASSERT_EQ(ed->Open(WriteNamed(tmp, {"b", "я", "B", "a10", "Я", "a2", "A", "ё", "Ё", "b"}), error), ReadStatus::Ok);
  ed->SetCell(0, 10, "1");
  ed->SortByName();
  EXPECT_EQ(Names(*ed), (std::vector<std::string>{"A", "B", "a10", "a2", "b", "b", "Ё", "Я", "я", "ё"}));
  for (int r = 0; r < ed->RowCount(); ++r) EXPECT_NE(ed->Cell(r, 10), "1");

  ASSERT_EQ(ed->Open(WriteNamed(tmp, {}), error), ReadStatus::Ok);
  ed->SortByName();
  EXPECT_EQ(ed->RowCount(), 0);
}

// Delete at n = 0, 1 and 3; the liquid-cooler and evaporator editors keep an unsaved edit in
// another row, the dry-cooler and condenser editors refill the grid and lose it.
TEST(CoilListEditor, DeleteRowAtTheEdgesAndPerFamily) {
  for (EditorFamily f : kFamilies) {
    SCOPED_TRACE(DemoList(f));
    DemoEditor d(f);
    const int n = d.ed->ListSize();
    const std::string third = d.ed->Cell(2, 0);
    d.ed->SetCell(0, 0, "правка");
    EXPECT_FALSE(d.ed->DeleteRow(0));
    EXPECT_FALSE(d.ed->DeleteRow(n + 1));
    ASSERT_TRUE(d.ed->DeleteRow(2));
    EXPECT_EQ(d.ed->ListSize(), n - 1);
    EXPECT_EQ(d.ed->RowCount(), n - 1);
    EXPECT_EQ(d.ed->Cell(1, 0), third);
    EXPECT_EQ(d.ed->Cell(0, 0) == "правка", d.ed->Info().deleteKeepsEdits);
    // What was kept is saved into the right design.
    const std::string saved = d.Saved();
    auto again = CoilListEditor::Create(f, '.');
    std::string error;
    ASSERT_EQ(again->Open(d.path, error), ReadStatus::Ok);
    EXPECT_EQ(again->Grid(), d.ed->Grid());
    while (d.ed->ListSize() > 1) ASSERT_TRUE(d.ed->DeleteRow(1));
    ASSERT_TRUE(d.ed->DeleteRow(1));
    EXPECT_EQ(d.ed->ListSize(), 0);
    EXPECT_EQ(d.ed->RowCount(), 0);
    EXPECT_FALSE(d.ed->DeleteRow(1));
    EXPECT_EQ(d.Saved(), std::string(4, '\0'));
  }
}

// Multiplying prices: the cell's number times the coefficient, whole numbers; a cell that is not
// a number counts as 0; a coefficient that is not a number changes no cell.
TEST(CoilListEditor, MultiplyPrices) {
  DemoEditor d(EditorFamily::LC, ',');
  const int price = d.ed->Info().priceColumn;
  d.ed->SetCell(0, price, "1234,56");
  d.ed->SetCell(1, price, "дорого");
  d.ed->SetCell(2, price, "100");
  const auto before = d.ed->Grid();
  std::string error;
  for (const char* bad : {"abc", "", "1,1,1", "1.1x"}) {
    EXPECT_FALSE(d.ed->MultiplyPrices(bad, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos);
    EXPECT_EQ(d.ed->Grid(), before);
  }
  ASSERT_TRUE(d.ed->MultiplyPrices("1", error));
  EXPECT_EQ(d.ed->Cell(0, price), "1235");
  EXPECT_EQ(d.ed->Cell(1, price), "0");
  ASSERT_TRUE(d.ed->MultiplyPrices("1,5", error));
  EXPECT_EQ(d.ed->Cell(0, price), "1853");  // 1852,5 rounds half away from zero
  EXPECT_EQ(d.ed->Cell(2, price), "150");
  // Only the grid changed; the save takes the new prices.
  d.Saved();
  auto again = CoilListEditor::Create(EditorFamily::LC, ',');
  ASSERT_EQ(again->Open(d.path, error), ReadStatus::Ok);
  EXPECT_EQ(again->Cell(0, price), "1853,00");
}

// The drawing link: the chosen file's name after its last folder, behind "Drawings/", cut to 100
// characters, in the list at once; rows without a design change nothing.
TEST(CoilListEditor, DrawingLink) {
  for (EditorFamily f : kFamilies) {
    SCOPED_TRACE(DemoList(f));
    DemoEditor d(f);
    const int col = d.ed->Info().drawingColumn;
    const std::string longName = Repeat("ч", 120) + ".pdf";
    ASSERT_TRUE(d.ed->SetDrawing(2, "C:\\Каталог\\Drawings\\" + longName));
    const std::string expected = "Drawings/" + Repeat("ч", 91);
    EXPECT_EQ(d.ed->DrawingLink(1), expected);
    EXPECT_EQ(d.ed->Cell(1, col), expected);
    ASSERT_TRUE(d.ed->SetDrawing(1, "/home/u/a b.pdf"));
    EXPECT_EQ(d.ed->DrawingLink(0), "Drawings/a b.pdf");
    const auto grid = d.ed->Grid();
    EXPECT_FALSE(d.ed->SetDrawing(0, "x.pdf"));
    EXPECT_FALSE(d.ed->SetDrawing(d.ed->ListSize() + 1, "x.pdf"));
    EXPECT_EQ(d.ed->Grid(), grid);
  }
}

// Opening: a missing file is an empty list under that name; a damaged one keeps the list and the
// name and says why.
TEST(CoilListEditor, OpenMissingAndDamagedFiles) {
  DemoEditor d(EditorFamily::CN);
  const int n = d.ed->ListSize();
  std::string error;
  const std::string damaged = d.tmp.file("damaged.CNList");
  std::ofstream(damaged, std::ios::binary) << std::string("\x05\0\0\0abc", 7);
  EXPECT_EQ(d.ed->Open(damaged, error), ReadStatus::Failed);
  EXPECT_NE(error.find("damaged.CNList"), std::string::npos);
  EXPECT_EQ(d.ed->ListSize(), n);
  EXPECT_EQ(d.ed->FileName(), d.path);
  EXPECT_EQ(d.ed->Open(d.tmp.file("none.CNList"), error), ReadStatus::Missing);
  EXPECT_EQ(d.ed->ListSize(), 0);
  EXPECT_EQ(d.ed->RowCount(), 0);
  EXPECT_EQ(d.ed->FileName(), d.tmp.file("none.CNList"));
}

// CSV through libcsv: quotes, separators and line feeds inside fields and Cyrillic text come back
// as written; a byte-order mark is skipped; broken quoting is refused.
TEST(Csv, RoundTripAndBrokenQuoting) {
  const std::vector<std::vector<std::string>> rows = {
      {"Название", "Цена, евро", ""},
      {"DC \"A\" 1", " 12.5 ", "две\nстроки"},
      {"", "", ","}};
  std::string text = "\xEF\xBB\xBF";
  for (const auto& r : rows) text += CsvLine(r);
  CsvRows back;
  std::string error;
  ASSERT_TRUE(ParseCsv(text, back, error)) << error;
  EXPECT_EQ(back, rows);
  ASSERT_TRUE(ParseCsv("a,b\r\n\r\nc,d", back, error));
  EXPECT_EQ(back, (CsvRows{{"a", "b"}, {"c", "d"}}));
  back = {{"kept"}};
  EXPECT_FALSE(ParseCsv("a,\"b\nc,d", back, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(back, CsvRows{{"kept"}});
}
