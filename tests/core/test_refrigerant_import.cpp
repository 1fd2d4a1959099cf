// Import of the two-sheet workbook: the real workbooks from .xlsx and from CSV give the same
// bytes, the layout rules (positions, unit factors, row and table limits, cells that are not
// numbers) on a small CSV pair, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "properties/RefFile.h"
#include "properties/RefImport.h"
#include "properties/Refrigerant.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Book(const std::string& ref, const std::string& file) {
  return std::string(COOLSEL_TEST_DATA) + "/../../data-src/refrigerants/" + ref + "/" + file;
}

// A sheet as rows of cells, written as CSV with the given separator.
using Sheet = std::vector<std::vector<std::string>>;

void Put(Sheet& s, int row, int col, const std::string& text) {
  if (int(s.size()) < row) s.resize(std::size_t(row));
  auto& r = s[std::size_t(row - 1)];
  if (int(r.size()) < col) r.resize(std::size_t(col));
  r[std::size_t(col - 1)] = text;
}

void WriteCsv(const std::string& path, const Sheet& s, char sep) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& row : s) {
    for (std::size_t c = 0; c < row.size(); ++c) out << (c ? std::string(1, sep) : "") << row[c];
    out << "\r\n";
  }
}

class RefImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("coolsel-refimp-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

}  // namespace

// Every workbook of the data gives one file, whether read from .xlsx or from CSV, and that file
// is the one the build put into the data root.
TEST_F(RefImportTest, RealWorkbooksGiveTheSameFileFromXlsxAndCsv) {
  struct Expect {
    const char* name;
    int length, ntables, nlines;
  } books[] = {
      {"R134a", 159, 62, 52},
      {"R404A", 131, 51, 52},
      {"R407C", 144, 111, 56},
      {"R410A", 130, 51, 52},
      {"R507A", 129, 50, 52},
      {"R22", 155, 61, 52},
      {"R717", 191, 75, 52},
      {"R290", 155, 61, 52},
      {"R32", 137, 54, 52},
      {"R1234yf", 153, 61, 52},
      {"R1234ze(E)", 168, 66, 52},
      {"R744", 86, 55, 52},
  };
  for (const Expect& e : books) {
    TRef fromXlsx, fromCsv;
    std::string error;
    ASSERT_TRUE(fromXlsx.ReadFromXL(Book(e.name, std::string(e.name) + ".xlsx"), error)) << error;
    ASSERT_TRUE(fromCsv.ReadFromXL(Book(e.name, "sheet1.csv"), error)) << error;
    EXPECT_EQ(fromXlsx.SatProp.RefName, e.name);
    EXPECT_EQ(fromXlsx.SatProp.length, e.length) << e.name;
    EXPECT_EQ(fromXlsx.Prop.ntables, e.ntables) << e.name;
    EXPECT_EQ(fromXlsx.Prop.nlines, e.nlines) << e.name;
    EXPECT_TRUE(fromXlsx.HasLookups());
    const std::string bytes = EncodeRefFile(fromXlsx);
    EXPECT_TRUE(bytes == EncodeRefFile(fromCsv)) << e.name << ": .xlsx and CSV imports differ";
    EXPECT_TRUE(bytes == Slurp(RefFilePath(std::string(COOLSEL_DATA_ROOT) + "/Refdata", e.name))) << e.name;
  }
}

// The first row and the first isobar point of R134a in engine units: the workbook's kPa, kJ/kg,
// kJ/(kg K), mW/(m K) and uPa s become Pa, J/kg, J/(kg K), W/(m K) and Pa s; the critical
// constants stay as given.
TEST_F(RefImportTest, UnitFactors) {
  TRef r;
  std::string error;
  ASSERT_TRUE(r.ReadFromXL(Book("R134a", "sheet1.csv"), error)) << error;
  const SatPropline& s = r.SatProp;
  // Row 3 of sheet 1: -60,15.9063857,15.9063857,1474.333636,0.9267559619,123.3641056,361.3103736,
  // 0.6846204393,1.800952919,0.8127416067,0.6040430699,1.223027918,0.6923869574,902.9790041,
  // 139.4106174,120.7088884,6.55543768,660.5177622,8.519368767,6.692395849,0.8998178471,0.02037691327
  EXPECT_EQ(s.Temperature[0], -60);
  EXPECT_DOUBLE_EQ(s.LiqPressure[0], 15906.3857);
  EXPECT_DOUBLE_EQ(s.LiqDensity[0], 1474.333636);
  EXPECT_DOUBLE_EQ(s.VapEnthalpy[0], 361310.3736);
  EXPECT_DOUBLE_EQ(s.LiqEntropy[0], 684.6204393);
  EXPECT_DOUBLE_EQ(s.VapCv[0], 604.0430699);
  EXPECT_DOUBLE_EQ(s.VapCp[0], 692.3869574);
  EXPECT_DOUBLE_EQ(s.LiqSpeedOfSound[0], 902.9790041);
  EXPECT_DOUBLE_EQ(s.LiqThermalConductivity[0], 0.1207088884);
  EXPECT_DOUBLE_EQ(s.VapViscosity[0], 8.519368767e-6);
  EXPECT_DOUBLE_EQ(s.VapPrandtlNumber[0], 0.8998178471);
  EXPECT_DOUBLE_EQ(s.LiqSurfaceTension[0], 0.02037691327);
  EXPECT_EQ(s.MolarMass, 102.032);
  EXPECT_EQ(s.TriplePtTemperature, -103.3);
  EXPECT_EQ(s.CPTemperature, 101.0619666);
  EXPECT_EQ(s.CPPressure, 4059.276374);
  EXPECT_EQ(s.GWP, 1430);
  EXPECT_EQ(s.ASHRAE, "A1");
  // Row 3 of sheet 2, first isobar: -80,18.67454585,1529.044677,99.16702118,0.5654257768,
  // 0.7968215731,1.198084343,1001.879633,131.5492337,1020.471153,9.293938683; the second starts
  // at column 13.
  EXPECT_EQ(r.Prop.Temperature[0][0], -80);
  EXPECT_DOUBLE_EQ(r.Prop.Pressure[0][0], 18674.54585);
  EXPECT_DOUBLE_EQ(r.Prop.Density[0][0], 1529.044677);
  EXPECT_DOUBLE_EQ(r.Prop.Entalpy[0][0], 99167.02118);
  EXPECT_DOUBLE_EQ(r.Prop.Entropy[0][0], 565.4257768);
  EXPECT_DOUBLE_EQ(r.Prop.Cv[0][0], 796.8215731);
  EXPECT_DOUBLE_EQ(r.Prop.CP[0][0], 1198.084343);
  EXPECT_DOUBLE_EQ(r.Prop.SpeedOfSound[0][0], 1001.879633);
  EXPECT_DOUBLE_EQ(r.Prop.ThermalConductivity[0][0], 0.1315492337);
  EXPECT_DOUBLE_EQ(r.Prop.Viscosity[0][0], 1.020471153e-3);
  EXPECT_DOUBLE_EQ(r.Prop.PrandtlNumber[0][0], 9.293938683);
  EXPECT_DOUBLE_EQ(r.Prop.Pressure[1][0], 21827.99214);
}

// Rows from 3 to the first empty cell of column 1 but no further than row 500; isobars while
// their header cell in row 1 (column 12 i + 11) is filled, up to the first gap; a cell that is
// not a number reads as 0. The sheets here come from a spreadsheet in a comma-decimal locale.
TEST_F(RefImportTest, LayoutRules) {
  Sheet s1, s2;
  Put(s1, 1, 1, "Temperature");
  Put(s1, 2, 1, "C");
  for (int row = 3; row <= 505; ++row) {
    Put(s1, row, 1, std::to_string(row - 63));
    Put(s1, row, 2, "1,5");
    Put(s1, row, 4, row == 4 ? "abc" : "1200");
    Put(s1, row, 18, "660");
  }
  Put(s1, 3, 23, "\"R-Test; (E)\"");
  Put(s1, 3, 24, "102,03");
  Put(s1, 3, 28, "  4059,5 ");
  Put(s1, 3, 30, "n/a");
  Put(s1, 3, 31, "A2L");
  Put(s2, 1, 1, "Temperature");
  for (int j : {0, 1, 3}) Put(s2, 1, 12 * j + 11, "PrandtlNumber");
  Put(s2, 2, 1, "C");
  for (int row = 3; row <= 6; ++row)
    for (int j = 0; j < 4; ++j) {
      Put(s2, row, 12 * j + 1, std::to_string(row * 10 + j));
      Put(s2, row, 12 * j + 2, std::to_string(100 + j) + ",25");
      Put(s2, row, 12 * j + 4, "2E2");
      Put(s2, row, 12 * j + 9, "12");
    }
  WriteCsv(path("sheet1.csv"), s1, ';');
  WriteCsv(path("sheet2.csv"), s2, ';');

  TRef r;
  std::string error;
  ASSERT_TRUE(r.ReadFromXL(path("sheet1.csv"), error)) << error;
  EXPECT_EQ(r.SatProp.length, 498);
  EXPECT_EQ(r.SatProp.Temperature.front(), -60);
  EXPECT_EQ(r.SatProp.Temperature.back(), 437);  // row 500
  EXPECT_EQ(r.SatProp.LiqPressure[7], 1500);
  EXPECT_EQ(r.SatProp.LiqDensity[1], 0);  // "abc"
  EXPECT_EQ(r.SatProp.LiqDensity[2], 1200);
  EXPECT_DOUBLE_EQ(r.SatProp.LiqViscosity[0], 660e-6);
  EXPECT_EQ(r.SatProp.RefName, "R-Test; (E)");
  EXPECT_EQ(r.SatProp.MolarMass, 102.03);
  EXPECT_EQ(r.SatProp.CPPressure, 4059.5);
  EXPECT_EQ(r.SatProp.GWP, 0);
  EXPECT_EQ(r.SatProp.ASHRAE, "A2L");
  EXPECT_EQ(r.Prop.ntables, 2);  // the header of table 2 is missing; table 3 does not count
  EXPECT_EQ(r.Prop.nlines, 4);
  EXPECT_EQ(r.Prop.Temperature[1][3], 61);
  EXPECT_EQ(r.Prop.Pressure[1][0], 101250);
  EXPECT_EQ(r.Prop.Entalpy[0][2], 200000);
  EXPECT_DOUBLE_EQ(r.Prop.ThermalConductivity[1][1], 0.012);

  // A gap in column 1 ends the saturation table there.
  Put(s1, 10, 1, "");
  WriteCsv(path("sheet1.csv"), s1, ';');
  ASSERT_TRUE(r.ReadFromXL(path("sheet1.csv"), error)) << error;
  EXPECT_EQ(r.SatProp.length, 7);
}

TEST_F(RefImportTest, RefusedWorkbooksLeaveTheObjectAsItWas) {
  TRef r;
  std::string error;
  ASSERT_TRUE(r.ReadFromXL(Book("R22", "sheet1.csv"), error)) << error;
  fs::copy_file(Book("R22", "sheet1.csv"), path("sheet1.csv"));
  std::ofstream(path("old.xls"), std::ios::binary) << std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << "rest";
  std::ofstream(path("notes.txt")) << "T;P\n1;2\n";
  Sheet header;
  Put(header, 1, 1, "Temperature");
  Put(header, 2, 1, "C");
  fs::create_directories(dir_ / "empty");
  WriteCsv(path("empty/sheet1.csv"), header, ',');
  WriteCsv(path("empty/sheet2.csv"), header, ',');
  const std::pair<std::string, std::string> cases[] = {
      {path("sheet1.csv"), "sheet2.csv"},  // the second worksheet is not beside the first
      {std::string(COOLSEL_TEST_DATA) + "/refrigerants/one-sheet.xlsx", "два листа"},
      {path("old.xls"), ".xls"},
      {path("notes.txt"), "не книга"},
      {path("missing.xlsx"), "не найден"},
      {path("empty/sheet1.csv"), "нет таблицы насыщения"},
  };
  for (const auto& [file, what] : cases) {
    EXPECT_FALSE(r.ReadFromXL(file, error)) << file;
    EXPECT_NE(error.find(what), std::string::npos) << error;
    EXPECT_EQ(r.SatProp.RefName, "R22");
    EXPECT_EQ(r.SatProp.length, 155);
  }
  EXPECT_EQ(CsvSecondSheet("/a/b/sheet1.csv"), "/a/b/sheet2.csv");
  EXPECT_EQ(CsvSecondSheet("/a/R22-1.csv"), "/a/R22-2.csv");
  EXPECT_EQ(CsvSecondSheet("/a/R22.csv"), "");
}
