// coolsel-cli list: on copies of the four demo lists, an unchanged export and import leaves each
// file byte for byte, one edited price changes only that price's bytes, multiplied prices are
// whole, sorted names are in ordinal order, and a bad table or row leaves the list untouched
// with exit 2 or 3 and a one-line message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/Csv.h"

#include "CliRun.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Family {
  const char* code;
  const char* demo;
  int priceColumn;
};
const Family kFamilies[] = {{"dc", "DryCoolers/Drycoolers/Main.DCList", 10},
                            {"lc", "LiqCoolers/LiqCoolers/Main.DCList", 11},
                            {"cn", "CNdensers/Condensers/Main.CNList", 10},
                            {"stev", "STEvaparators/STEvaparators/Main.STEvList", 7}};

// A copy of a family's demo list in a folder of its own.
struct Copy {
  fs::path dir;
  std::string list, original, family;
  explicit Copy(const Family& f) : family(f.code) {
    dir = fs::temp_directory_path() /
          ("coolsel-cli-list-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + f.code);
    fs::remove_all(dir);
    fs::create_directories(dir);
    list = (dir / "list").string();
    original = Slurp(std::string(COOLSEL_DATA_ROOT) + "/" + f.demo);
    Spit(list, original);
  }
  ~Copy() { fs::remove_all(dir); }
  std::string file(const char* name) const { return (dir / name).string(); }
  CliRun Run(const std::string& args) const {
    return Cli("list --family " + family + " --list '" + list + "' " + args);
  }
  CsvRows Grid() const {
    const CliRun r = Run("export");
    EXPECT_EQ(r.code, 0) << r.err;
    CsvRows rows;
    std::string error;
    EXPECT_TRUE(ParseCsv(r.out, rows, error)) << error;
    return rows;
  }
  void Write(const char* name, const CsvRows& rows) const {
    std::string text;
    for (const auto& r : rows) text += CsvLine(r);
    Spit(file(name), text);
  }
};

std::vector<std::size_t> Differences(const std::string& a, const std::string& b) {
  std::vector<std::size_t> d;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) d.push_back(i);
  return d;
}

}  // namespace

// Export, import unchanged: the file byte for byte. The JSON export is the same grid.
TEST(CliList, UnchangedExportImportIsByteIdentical) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.code);
    Copy c(f);
    const CliRun exp = c.Run("export --to '" + c.file("grid.csv") + "'");
    ASSERT_EQ(exp.code, 0) << exp.err;
    const CliRun imp = c.Run("import --from '" + c.file("grid.csv") + "'");
    ASSERT_EQ(imp.code, 0) << imp.err;
    EXPECT_TRUE(Slurp(c.list) == c.original);

    const CsvRows grid = c.Grid();
    ASSERT_GT(grid.size(), 3u);
    const CliRun js = c.Run("export --format json");
    ASSERT_EQ(js.code, 0) << js.err;
    const auto j = nlohmann::json::parse(js.out);
    EXPECT_EQ(j["columns"].get<std::vector<std::string>>(), grid[0]);
    EXPECT_EQ(j["rows"].get<CsvRows>(), CsvRows(grid.begin() + 1, grid.end()));
  }
}

// One price edited in the table: only that price's eight bytes change, to the typed value.
TEST(CliList, EditedPriceChangesOnlyItsBytes) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.code);
    Copy c(f);
    CsvRows grid = c.Grid();
    grid[2][f.priceColumn] = "98765.43";
    c.Write("edited.csv", grid);
    const CliRun r = c.Run("import --from '" + c.file("edited.csv") + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string now = Slurp(c.list);
    ASSERT_EQ(now.size(), c.original.size());
    const auto d = Differences(now, c.original);
    ASSERT_FALSE(d.empty());
    EXPECT_LE(d.back() - d.front(), 7u);
    EXPECT_EQ(c.Grid(), grid);
  }
}

// Prices times 1.1 are whole numbers (and 10 % higher); sorted names are in ordinal order.
TEST(CliList, PricesAndSort) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.code);
    Copy c(f);
    const CsvRows before = c.Grid();
    ASSERT_EQ(c.Run("prices --multiply 1.1").code, 0);
    const CsvRows after = c.Grid();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t r = 1; r < after.size(); ++r) {
      const double p = std::stod(after[r][f.priceColumn]), old = std::stod(before[r][f.priceColumn]);
      EXPECT_EQ(p, std::round(p)) << after[r][f.priceColumn];
      EXPECT_NEAR(p, old * 1.1, 0.5);
    }
    const CliRun s = c.Run("sort");
    if (std::string(f.code) == "lc") {
      EXPECT_EQ(s.code, 2);
      continue;
    }
    ASSERT_EQ(s.code, 0) << s.err;
    std::vector<std::string> names;
    const CsvRows sorted = c.Grid();
    for (std::size_t r = 1; r < sorted.size(); ++r) names.push_back(sorted[r][0]);
    EXPECT_EQ(names.size(), after.size() - 1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  }
}

// Delete and drawing by row, 1-based; the link is cut to 100 characters.
TEST(CliList, DeleteAndDrawing) {
  Copy c(kFamilies[2]);
  const CsvRows grid = c.Grid();
  ASSERT_EQ(c.Run("delete --row 2").code, 0);
  CsvRows now = c.Grid();
  ASSERT_EQ(now.size(), grid.size() - 1);
  EXPECT_EQ(now[2], grid[3]);
  const std::string name(150, 'd');
  ASSERT_EQ(c.Run("drawing --row 1 --file 'C:\\Drawings\\" + name + ".pdf'").code, 0);
  EXPECT_EQ(c.Grid()[1][11], "Drawings/" + name.substr(0, 91));
}

// Refused inputs: exit 2 or 3, one line naming what is wrong, the list file untouched.
TEST(CliList, RefusedInputsLeaveTheListUntouched) {
  Copy c(kFamilies[0]);
  CsvRows grid = c.Grid();
  CsvRows fewer(grid.begin(), grid.end() - 1);
  CsvRows shortRow = grid;
  shortRow[2].pop_back();
  CsvRows textInNumber = grid;
  textInNumber[3][10] = "дорого";
  CsvRows emptyNumber = grid;
  emptyNumber[1][2] = "";
  CsvRows otherHeader = grid;
  otherHeader[0][1] = "Мощность";
  c.Write("fewer.csv", fewer);
  c.Write("short.csv", shortRow);
  c.Write("text.csv", textInNumber);
  c.Write("empty.csv", emptyNumber);
  c.Write("header.csv", otherHeader);
  Spit(c.file("broken.csv"), "\"Название,\"Мощность\n\"x");
  struct Case {
    std::string args;
    int code;
    std::string inMessage;
  } cases[] = {
      {"import --from '" + c.file("fewer.csv") + "'", 2, "строк с конструкциями"},
      {"import --from '" + c.file("short.csv") + "'", 2, "строка 3: столбцов 14"},
      {"import --from '" + c.file("text.csv") + "'", 2, "\"Цена, евро\": \"дорого\""},
      {"import --from '" + c.file("empty.csv") + "'", 2, "\"Кол-во вент\""},
      {"import --from '" + c.file("header.csv") + "'", 2, "строка 1"},
      {"import --from '" + c.file("broken.csv") + "'", 2, "broken.csv"},
      {"import --from '" + c.file("none.csv") + "'", 3, "none.csv"},
      {"prices --multiply abc", 2, "\"abc\""},
      {"delete --row 0", 2, "--row 0"},
      {"delete --row 99", 2, "--row 99"},
      {"drawing --row 99 --file x.pdf", 2, "--row 99"},
  };
  for (const Case& k : cases) {
    const CliRun r = c.Run(k.args);
    EXPECT_EQ(r.code, k.code) << k.args << ": " << r.err;
    EXPECT_NE(r.err.find(k.inMessage), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(Slurp(c.list) == c.original) << k.args;
  }
  const CliRun missing = Cli("list --family dc --list '" + c.file("none.DCList") + "' export");
  EXPECT_EQ(missing.code, 3);
  Spit(c.file("damaged.DCList"), std::string("\x07\0\0\0", 4));
  EXPECT_EQ(Cli("list --family dc --list '" + c.file("damaged.DCList") + "' sort").code, 3);
  EXPECT_EQ(Slurp(c.file("damaged.DCList")), std::string("\x07\0\0\0", 4));
}
