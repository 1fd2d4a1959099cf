// Unit price lists (the file and the number of the list for a unit list) and the unit list
// editor's model: load and write byte for byte, compose a row from the calculator, delete a row,
// fill prices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "machines/PriceList.h"
#include "machines/TechDataEditor.h"
#include "machines/UnitListEditor.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

const std::string kDemoMachines = std::string(COOLSEL_DATA_ROOT) + "/KelvoraSelect/";

struct TempFolder {
  fs::path dir;
  explicit TempFolder(const std::string& name) {
    dir = fs::temp_directory_path() / ("coolsel-unitlist-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "agrdata");
    fs::create_directories(dir / "Pricedata");
  }
  ~TempFolder() { fs::remove_all(dir); }
  std::string folder() const { return dir.string() + "/"; }
};

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A string field of random Windows-1251 letters of random length, the rest of the field random
// bytes: a decode and re-encode must leave every byte where it was.
void RandomString(std::mt19937& rng, std::string& img, std::size_t off, int len) {
  img[off] = static_cast<char>(len);
  for (int i = 0; i < len; ++i)
    img[off + 1 + std::size_t(i)] = static_cast<char>(i % 2 ? 'A' + rng() % 26 : 0xC0 + rng() % 64);
}

std::size_t Cell(int col, int row) { return std::size_t(col) * kListRows * kListCellSize + std::size_t(row) * kListCellSize; }

// A unit list of `units` rows whose every byte is used: random strings in every cell of the list,
// of the heading row and of the unused columns; below the list the grid's cells are empty but
// keep random bytes after their length byte.
std::string RandomUnitList(int units, unsigned seed) {
  std::mt19937 rng(seed);
  std::string img(kUnitListFileSize, '\0');
  for (char& c : img) c = static_cast<char>(rng() & 0xFF);
  for (int c = 0; c < kListColumns; ++c)
    for (int r = 0; r < kListRows; ++r) {
      const bool empty = c < kEditorColumns && r > units;
      RandomString(rng, img, Cell(c, r), empty ? 0 : 1 + int(rng() % 50));
    }
  return img;
}

CalculatorChoice Calculator() {
  CalculatorChoice c;
  c.compressor1 = "KB-L12";
  c.compressor2 = "KB-L24";
  c.record1 = 1;
  c.record2 = 2;
  c.count1 = 2;
  c.count2 = 1;
  c.condenser = "КВ-8";
  c.condenserPol = "КВ-8 (1x400)";
  c.condenserNumber = 2;
  c.ncond = 1;
  return c;
}

}  // namespace

TEST(PriceListNumber, FollowsTheTablesOfKindLevelMakerAndRefrigerant) {
  using K = UnitKind;
  using R = MachineRef;
  struct Case {
    K kind;
    int level, maker;
    R ref;
    int expected;  // 0: no price list
  };
  const Case cases[] = {
      {K::Agr, 1, kBock, R::R404A, 1},
      {K::Agr, 1, kScroll, R::R22, 3},
      {K::Agr, 1, kBitzer, R::R404A, 6},
      {K::Agr, 1, kStream, R::R404A, 40},
      {K::Agr, 2, kBock, R::R404A, 2},
      {K::Agr, 3, kBock, R::R22, 2},
      {K::Agr, 3, kScroll, R::R22, 5},
      {K::Agr, 3, kBitzer, R::R22, 0},
      {K::Agr, 3, kStream, R::R22, 39},
      {K::Mka, 1, kBock, R::R404A, 8},
      {K::Mka, 2, kScroll, R::R404A, 11},
      {K::Mka, 2, kBitzer, R::R404A, 14},
      {K::Mka, 3, kScroll, R::R134a, 12},
      {K::Mka, 3, kBitzer, R::R134a, 0},
      {K::Mka, 1, kStream, R::R22, 42},
      {K::Mka, 3, kStream, R::R22, 41},
      {K::Out, 1, kBock, R::R404A, 22},
      {K::Out, 1, kScroll, R::R404A, 24},
      {K::Out, 2, kBock, R::R22, 21},
      {K::Out, 2, kScroll, R::R22, 23},
      {K::Out, 1, kBitzer, R::R404A, 0},
      {K::Out, 2, kStream, R::R404A, 0},
      {K::Out, 3, kBock, R::R22, 0},
      {K::Out, 3, kScroll, R::R410A, 27},
      {K::Out, 3, kScroll, R::R407C, 25},
      {K::Out, 3, kScroll, R::R22, 25},
      {K::Out, 3, kScroll, R::R134a, 26},
      {K::Out, 3, kScroll, R::R404A, 0},
      {K::Lkma, 3, kBock, R::R410A, 15},
      {K::Lkma, 3, kScroll, R::R22, 16},
      {K::Lkma, 3, kScroll, R::R410A, 43},
      {K::Lkma, 3, kBitzer, R::R22, 0},
      {K::Lkma, 2, kScroll, R::R22, 0},
      {K::Lkmb, 3, kBock, R::R22, 17},
      {K::Lkmb, 3, kScroll, R::R134a, 18},
      {K::Lkmb, 3, kScroll, R::R410A, 44},
      {K::Lkmv, 3, kScroll, R::R22, 19},
      {K::Lkmv, 3, kBock, R::R22, 0},
      {K::Lkmg, 3, kScroll, R::R410A, 20},
      {K::Lkpa, 3, kBock, R::R22, 29},
      {K::Lkpa, 3, kScroll, R::R22, 28},
      {K::Lkpa, 3, kBitzer, R::R22, 31},
      {K::Lkpa, 3, kStream, R::R22, 30},
      {K::Lkpb, 2, kBock, R::R22, 33},
      {K::Lkpb, 2, kScroll, R::R22, 32},
      {K::Lkpb, 2, kBitzer, R::R22, 35},
      {K::Lkpb, 2, kStream, R::R22, 34},
      {K::Lkpb, 3, kBock, R::R22, 0},
      {K::Lkpc, 1, kBock, R::R404A, 37},
      {K::Lkpc, 1, kScroll, R::R404A, 36},
      {K::Lkpc, 1, kBitzer, R::R404A, 0},
      {K::Lkpc, 1, kStream, R::R404A, 38},
      {K::Out, 0, kBock, R::R404A, 0},
      {K::Out, 1, 5, R::R404A, 0},
  };
  for (const Case& c : cases) {
    const auto n = PriceListNumber(c.kind, c.level, c.maker, c.ref);
    EXPECT_EQ(n.value_or(0), c.expected) << KindPrefix(c.kind) << " level " << c.level << " maker " << c.maker
                                         << " ref " << int(c.ref);
  }
  EXPECT_EQ(PriceListName(7), "Pricedata/mashine7.dat");
}

TEST(PriceListFile, ReadsAndWritesByteForByte) {
  TempFolder t("prices");
  std::mt19937 rng(7);
  std::string img(kPriceFileSize, '\0');
  for (char& c : img) c = static_cast<char>(rng() & 0xFF);
  for (int k = 0; k < kPriceRecords; ++k) {
    const std::size_t o = std::size_t(k) * kPriceRecordSize;
    RandomString(rng, img, o, k == 150 ? 0 : 1 + int(rng() % 100));
    RandomString(rng, img, o + 101, int(rng() % 101));
    for (int i = 0; i < kPriceOptions; ++i) RandomString(rng, img, o + 202 + 102 * std::size_t(i), int(rng() % 102));
  }
  WriteBytes(t.dir / "in.dat", img);
  PriceListFile p;
  std::string err;
  ASSERT_EQ(ReadPriceListFile((t.dir / "in.dat").string(), p, err), ReadStatus::Ok) << err;
  EXPECT_EQ(p.Count(), 150);
  ASSERT_TRUE(WritePriceListFile((t.dir / "out.dat").string(), p, err)) << err;
  EXPECT_EQ(ReadBytes(t.dir / "out.dat"), img);

  // Fields decode where the layout puts them; a record rewritten with its own values changes nothing.
  const PriceRecord r = p.Record(3);
  EXPECT_EQ(Utf8ToCp1251(r.options[10]), img.substr(3 * kPriceRecordSize + 202 + 1020 + 1, std::size_t(static_cast<unsigned char>(img[3 * kPriceRecordSize + 1222]))));
  p.SetRecord(3, r);
  EXPECT_EQ(p.Image(), img);
}

TEST(PriceListFile, ReadsAShortListToItsLastRecordAndRefusesDamage) {
  TempFolder t("shortprices");
  PriceListFile full;
  full.SetRecord(0, {"Название агрегата", "Цена(EUR)", {"Зимний пуск"}});
  full.SetRecord(1, {"ККБ-1", "1234,50", {"220,00"}});
  const std::string two = full.Image().substr(0, 2 * kPriceRecordSize);
  struct Case {
    std::string name, bytes;
    ReadStatus expected;
    std::string inMessage;
  };
  std::string longName = two;
  longName[kPriceRecordSize] = char(101);
  std::string longOption = two;
  longOption[kPriceRecordSize + 202 + 102 * 4] = char(102);
  const Case cases[] = {
      {"two records", two, ReadStatus::Ok, ""},
      {"empty", "", ReadStatus::Ok, ""},
      {"cut inside a record", two.substr(0, 2000), ReadStatus::Failed, "2000 байт"},
      {"one byte too many", full.Image() + '\0', ReadStatus::Failed, "264801 байт"},
      {"name longer than its field", longName, ReadStatus::Failed, "запись 1, название"},
      {"option longer than its field", longOption, ReadStatus::Failed, "запись 1, опция 5"},
  };
  for (const Case& c : cases) {
    WriteBytes(t.dir / "p.dat", c.bytes);
    PriceListFile p;
    std::string err;
    EXPECT_EQ(ReadPriceListFile((t.dir / "p.dat").string(), p, err), c.expected) << c.name;
    EXPECT_NE(err.find(c.inMessage), std::string::npos) << c.name << ": " << err;
    if (c.expected == ReadStatus::Failed) {
      EXPECT_EQ(err.find('\n'), std::string::npos);
    }
  }
  PriceListFile p;
  std::string err;
  WriteBytes(t.dir / "p.dat", two);
  ASSERT_EQ(ReadPriceListFile((t.dir / "p.dat").string(), p, err), ReadStatus::Ok);
  EXPECT_EQ(p.Count(), 2);
  EXPECT_EQ(p.Record(1).price, "1234,50");
  EXPECT_EQ(p.Record(1).options[0], "220,00");
  EXPECT_EQ(p.Record(2).name, "");  // past the end: empty
  EXPECT_EQ(ReadPriceListFile((t.dir / "none.dat").string(), p, err), ReadStatus::Missing);
}

TEST(UnitListEditor, LoadThenWriteReproducesTheFile) {
  TempFolder t("roundtrip");
  UnitListEditor ed;
  ed.choice = {UnitKind::Mka, 2, kBitzer, MachineRef::R22};
  ASSERT_EQ(ed.FileName(), "agrdata/mkabitzermiddle22.dat");
  const std::string img = RandomUnitList(7, 11);
  WriteBytes(t.dir / ed.FileName(), img);
  std::string err;
  ASSERT_EQ(ed.Load(t.folder(), err), ReadStatus::Ok) << err;
  EXPECT_EQ(ed.UnitCount(), 7);
  EXPECT_EQ(ed.RowCount(), 9);
  EXPECT_TRUE(ed.rows.back()[0].empty());
  EXPECT_EQ(ed.insertionRow, 8);
  EXPECT_EQ(ed.rows[0][0], "Название агрегата");
  EXPECT_EQ(ed.rows[0][23], "Описание");
  UnitListFile file;
  ASSERT_EQ(ReadUnitListFile((t.dir / ed.FileName()).string(), file, err), ReadStatus::Ok);
  EXPECT_EQ(ed.rows[0][15], file.Cell(15, 0));  // option names are the headings
  EXPECT_EQ(ed.rows[7][23], file.Cell(23, 7));
  ASSERT_TRUE(ed.Save(t.folder(), err)) << err;
  EXPECT_EQ(ReadBytes(t.dir / ed.FileName()), img);

  // A demo list too.
  UnitListEditor demo;
  demo.choice = {UnitKind::Out, 1, kBock, MachineRef::R404A};
  ASSERT_EQ(demo.Load(kDemoMachines, err), ReadStatus::Ok) << err;
  EXPECT_GT(demo.UnitCount(), 0);
  EXPECT_EQ(demo.Image(), ReadBytes(kDemoMachines + demo.FileName()));

  // A missing file leaves the grid as it was.
  demo.choice.ref = MachineRef::R410A;
  const auto before = demo.rows;
  EXPECT_EQ(demo.Load(t.folder(), err), ReadStatus::Missing);
  EXPECT_EQ(demo.rows, before);
}

TEST(UnitListEditor, WritesCellsCutToFiftyCharacters) {
  TempFolder t("cut");
  UnitListEditor ed;
  std::string longName;
  for (int i = 0; i < 60; ++i) longName += i % 2 ? "Я" : "z";
  ed.rows[1][0] = longName;
  ed.rows[1][10] = "1234,50";
  ed.rows.emplace_back();
  std::string err;
  ASSERT_TRUE(ed.Save(t.folder(), err)) << err;
  UnitListFile f;
  ASSERT_EQ(ReadUnitListFile(t.folder() + ed.FileName(), f, err), ReadStatus::Ok) << err;
  std::string expected;
  for (int i = 0; i < 50; ++i) expected += i % 2 ? "Я" : "z";
  EXPECT_EQ(f.Cell(0, 1), expected);
  EXPECT_EQ(f.Cell(10, 1), "1234,50");
  EXPECT_EQ(f.Cell(0, 2), "");
}

TEST(UnitListEditor, DeletingARowInTheMiddleKeepsTheOrder) {
  TempFolder t("delete");
  UnitListEditor ed;
  const std::string img = RandomUnitList(5, 23);
  WriteBytes(t.dir / ed.FileName(), img);
  std::string err;
  ASSERT_EQ(ed.Load(t.folder(), err), ReadStatus::Ok) << err;
  std::vector<std::string> names;
  for (int r = 1; r <= 5; ++r) names.push_back(ed.rows[std::size_t(r)][0]);
  ed.insertionRow = 4;
  ed.currentRow = 2;
  ed.DeleteCurrentRow();
  ASSERT_EQ(ed.UnitCount(), 4);
  const std::vector<std::string> expected = {names[0], names[2], names[3], names[4]};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(ed.rows[std::size_t(r)][0], expected[std::size_t(r - 1)]);
  EXPECT_EQ(ed.insertionRow, 3);  // it lay below the deleted row
  EXPECT_TRUE(ed.rows.back()[0].empty());
  // The file image moved with the grid: the unused columns follow their rows.
  const std::string out = ed.Image();
  EXPECT_EQ(out.substr(Cell(30, 2), kListCellSize), img.substr(Cell(30, 3), kListCellSize));
  EXPECT_EQ(out.substr(Cell(5, 1), kListCellSize), img.substr(Cell(5, 1), kListCellSize));
  EXPECT_EQ(out.substr(Cell(30, 200), kListCellSize), std::string(kListCellSize, '\0'));

  // The empty last row is never deleted.
  ed.currentRow = ed.RowCount() - 1;
  ed.DeleteCurrentRow();
  EXPECT_EQ(ed.UnitCount(), 4);
}

TEST(UnitListEditor, ComposesARowFromTheCalculator) {
  struct Case {
    std::string what;
    int maker, level;
    bool second, tcond;
    std::array<std::string, 7> columns;  // 0..6
  };
  const Case cases[] = {
      {"Bock, two compressors, no condenser", kBock, 1, true, true, {"АНТПКВ-8 (1x400)-2xKB-L12", "KB-L12+KB-L24", "Нет конденсатора", "1+2", "0", "2+1", "0"}},
      {"one compressor type with a condenser", kBitzer, 3, false, false, {"АВТКВ-8 (1x400)-2xKB-L12", "KB-L12", "КВ-8", "1", "2", "2", "1"}},
  };
  for (const Case& c : cases) {
    UnitListEditor ed;
    ed.choice.maker = c.maker;
    ed.choice.level = c.level;
    CalculatorChoice calc = Calculator();
    calc.useSecond = c.second;
    calc.tcondGiven = c.tcond;
    std::string err;
    ASSERT_TRUE(ed.Add(calc, err)) << err;
    for (int col = 0; col < 7; ++col) EXPECT_EQ(ed.rows[1][std::size_t(col)], c.columns[std::size_t(col)]) << c.what << ", column " << col;
    EXPECT_EQ(ed.insertionRow, 2);
    EXPECT_EQ(ed.currentRow, 2);
    EXPECT_EQ(ed.RowCount(), 3);
    EXPECT_TRUE(ed.rows.back()[0].empty());
  }
  // A single compressor makes no "x"; a short series code still takes "П" at the end.
  CalculatorChoice one = Calculator();
  one.count1 = 1;
  one.condenserPol = "";
  EXPECT_EQ(ComposeUnitName(one, 2, kScroll), "АСТ-KB-L12");
  EXPECT_EQ(ComposeUnitName(one, 2, kBock), "АСТП-KB-L12");
}

TEST(UnitListEditor, AddOnANamedRowKeepsTheName) {
  UnitListEditor ed;
  ed.rows[1][0] = "ККБ-особый";
  ed.rows[1][1] = "старый";
  ed.rows[1][10] = "999";
  ed.rows.emplace_back();
  ed.rows[2][0] = "следующий";
  ed.rows.emplace_back();
  ed.insertionRow = 1;
  std::string err;
  ASSERT_TRUE(ed.Add(Calculator(), err));
  EXPECT_EQ(ed.rows[1][0], "ККБ-особый");
  EXPECT_EQ(ed.rows[1][1], "KB-L12");
  EXPECT_EQ(ed.rows[1][2], "КВ-8");
  EXPECT_EQ(ed.rows[1][5], "2");
  EXPECT_EQ(ed.rows[1][10], "999");
  EXPECT_EQ(ed.rows[2][0], "следующий");
  EXPECT_EQ(ed.RowCount(), 4);

  // The file has 200 unit rows; an insertion row past them is refused.
  ed.insertionRow = kMaxListUnits + 1;
  EXPECT_FALSE(ed.Add(Calculator(), err));
  EXPECT_NE(err.find("200"), std::string::npos);
}

TEST(UnitListEditor, FillsPricesFromThePriceList) {
  TempFolder t("fill");
  std::string err;
  // The demo list and its price list agree: filling a copy with blanked prices restores them.
  UnitListEditor demo;
  demo.choice = {UnitKind::Out, 1, kBock, MachineRef::R22};
  ASSERT_EQ(demo.Load(kDemoMachines, err), ReadStatus::Ok) << err;
  const auto loaded = demo.rows;
  for (auto& row : demo.rows) {
    if (&row != &demo.rows[0]) row[10].clear();
    for (int c = kFirstOptionColumn; c <= kLastOptionColumn; ++c) row[std::size_t(c)].clear();
  }
  ASSERT_EQ(demo.FillPrices(kDemoMachines, err), ReadStatus::Ok) << err;
  ASSERT_EQ(demo.RowCount(), int(loaded.size()));
  for (std::size_t r = 0; r < loaded.size(); ++r)
    for (std::size_t c = 0; c < loaded[r].size(); ++c) EXPECT_EQ(demo.rows[r][c], loaded[r][c]) << "row " << r << ", column " << c;
  EXPECT_NE(loaded[1][10].find(','), std::string::npos);  // euro with a decimal comma

  // A shorter price list: names, prices and options of its units, the rest of their rows kept,
  // the grid cut one empty row after them.
  UnitListEditor ed;
  ed.choice = {UnitKind::Agr, 2, kScroll, MachineRef::R404A};  // price list 4
  ed.rows.resize(5);
  for (int r = 1; r <= 3; ++r) {
    ed.rows[std::size_t(r)][0] = "агрегат " + std::to_string(r);
    ed.rows[std::size_t(r)][3] = std::to_string(r);
  }
  EXPECT_EQ(ed.FillPrices(t.folder(), err), ReadStatus::Missing);  // no file: nothing changes
  EXPECT_EQ(ed.rows[2][0], "агрегат 2");
  PriceListFile p;
  p.SetRecord(0, {"Название агрегата", "Цена(EUR)", {"Зимний пуск", "Реле"}});
  p.SetRecord(1, {"АКР-1", "1000,50", {"220,00", "60,00"}});
  p.SetRecord(2, {"АКР-2", "2000", {"230,00"}});
  ASSERT_TRUE(WritePriceListFile(t.folder() + PriceListName(4), p, err)) << err;
  ASSERT_EQ(ed.FillPrices(t.folder(), err), ReadStatus::Ok) << err;
  ASSERT_EQ(ed.RowCount(), 4);
  EXPECT_EQ(ed.rows[0][12], "Зимний пуск");
  EXPECT_EQ(ed.rows[0][13], "Реле");
  EXPECT_EQ(ed.rows[0][0], "Название агрегата");
  EXPECT_EQ(ed.rows[1][0], "АКР-1");
  EXPECT_EQ(ed.rows[1][10], "1000,50");
  EXPECT_EQ(ed.rows[1][13], "60,00");
  EXPECT_EQ(ed.rows[1][3], "1");
  EXPECT_EQ(ed.rows[2][0], "АКР-2");
  EXPECT_EQ(ed.rows[2][13], "");
  EXPECT_EQ(ed.rows[3], UnitListEditor::Row{});

  // A combination without a price list leaves the grid.
  ed.choice = {UnitKind::Out, 3, kBock, MachineRef::R22};
  const auto before = ed.rows;
  EXPECT_EQ(ed.FillPrices(t.folder(), err), ReadStatus::Missing);
  EXPECT_EQ(ed.rows, before);
}

TEST(TechDataEditor, PrefillsANewUnitAndStoresItsRecord) {
  DbTable t{"out",
            {{"Код", DbType::Integer},
             {"Название", DbType::Text},
             {"Компрессор 1", DbType::Text},
             {"Кол. компрессоров 1", DbType::Text},
             {"Компрессор 2", DbType::Text},
             {"Кол. компрессоров 2", DbType::Text},
             {"Конденсатор", DbType::Text},
             {"Кол. конденсаторов", DbType::Integer},
             {"Кол. вентиляторов", DbType::Integer},
             {"Обозначение конденсатора", DbType::Text},
             {"Мощность вентиляторов, кВт", DbType::Text},
             {"Ток вентиляторов, А", DbType::Text},
             {"Электропитание", DbType::Text},
             {"Масса, кг", DbType::Real}},
            {}};
  t.rows.push_back({std::int64_t(7), std::string("другой"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 12.5});
  Condenserprop cond;
  cond.count = 3;
  cond.name[2] = "КВ-14";
  cond.Numfuns[2] = 2;
  cond.FunsCap[2] = 0.15;
  cond.FunsCurrent[2] = 0.7;
  cond.pol[2] = "КВ-14 (2x400)";
  UnitListEditor::Row row{};
  row[0] = "ККБ-новый";
  row[1] = "KB-L12+KB-L24";
  row[2] = "КВ-14";
  row[3] = "1+2";
  row[4] = "3";
  row[5] = "2+1";
  row[6] = "2";
  TechDataSheet s = TechDataFor(t, row, cond);
  EXPECT_EQ(s.record, -1);
  const std::vector<std::string> expected = {"8", "ККБ-новый", "KB-L12", "2", "KB-L24", "1", "КВ-14", "2",
                                             "4", "КВ-14 (2x400)", "0,15 X 4", "0,7 X 4", kPowerSupply, ""};
  EXPECT_EQ(s.values, expected);
  EXPECT_EQ(s.labels[8], "Кол. вентиляторов");

  s.values[13] = "310,5";
  EXPECT_EQ(StoreTechData(t, s), "8");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1][13], DbValue(310.5));
  EXPECT_EQ(t.rows[1][7], DbValue(std::int64_t(2)));
  EXPECT_EQ(t.rows[1][1], DbValue(std::string("ККБ-новый")));

  // Now the unit has its record: it is shown as stored and written back in place.
  TechDataSheet again = TechDataFor(t, row, cond);
  EXPECT_EQ(again.record, 1);
  EXPECT_EQ(again.values[13], "310.5");
  again.values[2] = "KB-L48";
  EXPECT_EQ(StoreTechData(t, again), "8");
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1][2], DbValue(std::string("KB-L48")));
  EXPECT_EQ(t.rows[0][13], DbValue(12.5));
}

// Every demo unit list that has a price list agrees with it: filling its prices changes nothing.
// (The high-level lists whose number the medium level shares are priced by their own columns.)
TEST(DemoPriceLists, AgreeWithTheirUnitLists) {
  const UnitKind kinds[] = {UnitKind::Out, UnitKind::Agr, UnitKind::Mka, UnitKind::Lkma, UnitKind::Lkmb,
                            UnitKind::Lkmv, UnitKind::Lkmg, UnitKind::Lkpa, UnitKind::Lkpb, UnitKind::Lkpc};
  const MachineRef refs[] = {MachineRef::R404A, MachineRef::R22, MachineRef::R407C, MachineRef::R134a, MachineRef::R410A};
  int compared = 0;
  for (UnitKind kind : kinds)
    for (MachineRef ref : refs)
      for (int maker = 1; maker <= 4; ++maker)
        for (int level = 1; level <= 3; ++level) {
          const bool shared = level == 3 && (kind == UnitKind::Agr || kind == UnitKind::Mka) && maker != kScroll;
          if (shared || !PriceListNumber(kind, level, maker, ref)) continue;
          UnitListEditor ed;
          ed.choice = {kind, level, maker, ref};
          std::string err;
          if (ed.Load(kDemoMachines, err) != ReadStatus::Ok) continue;
          const auto loaded = ed.rows;
          ASSERT_EQ(ed.FillPrices(kDemoMachines, err), ReadStatus::Ok) << ed.FileName() << ": " << err;
          EXPECT_TRUE(ed.rows == loaded) << ed.FileName();
          ++compared;
        }
  EXPECT_GT(compared, 44);  // some list of every number, several refrigerants for most
}
