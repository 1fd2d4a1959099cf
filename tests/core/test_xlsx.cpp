// The .xlsx reader: the cells of a small workbook that uses the format's less common corners,
// the real refrigerant workbooks against their CSV exports, and damaged or hostile files: named
// refusals for broken containers, parts whose declared sizes or CRC do not hold, a document type
// whose entities stay unexpanded, and no fault under thousands of random corruptions.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "properties/RefImport.h"
#include "properties/Xlsx.h"

using namespace coolsel;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Fixture(const std::string& name) { return std::string(COOLSEL_TEST_DATA) + "/refrigerants/" + name; }

std::string Book(const std::string& ref, const std::string& file) {
  return std::string(COOLSEL_TEST_DATA) + "/../../data-src/refrigerants/" + ref + "/" + file;
}

uint32_t U32(const std::string& b, std::size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A zip archive of these parts, written by libzip; stored rather than deflated when asked, so a
// test can find a part's bytes in the archive.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& parts, bool stored = false) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  EXPECT_NE(z, nullptr);
  for (const auto& [name, text] : parts) {
    zip_source_t* s = zip_source_buffer(z, text.data(), text.size(), 0);
    const zip_int64_t index = zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0);
    if (stored) zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
  }
  EXPECT_EQ(zip_close(z), 0);
  std::string out;
  zip_stat_t st;
  EXPECT_EQ(zip_source_stat(buffer, &st), 0);
  EXPECT_EQ(zip_source_open(buffer), 0);
  out.resize(st.size);
  EXPECT_EQ(zip_source_read(buffer, out.data(), st.size), zip_int64_t(st.size));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

// A workbook of one worksheet with this sheet part.
std::string Workbook(const std::string& sheet, bool stored = false) {
  const std::string ns =
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  return Zip({{"xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
              {"xl/_rels/workbook.xml.rels",
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
               "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
               "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
              {"xl/worksheets/sheet1.xml", sheet}},
             stored);
}

// A copy of a zip with one field of a part's headers changed, in the directory record and in
// the local header alike (so that only the reading of the part itself can find it out) or in
// the directory alone. `central` is the field's offset in the directory record; the local
// header holds it 2 bytes earlier.
std::string WithField(const std::string& zip, const std::string& part, std::size_t central, uint32_t v,
                      bool bothHeaders = true) {
  std::string b = zip;
  for (std::size_t at = b.find("PK\x01\x02"); at != std::string::npos; at = b.find("PK\x01\x02", at + 1)) {
    if (b.compare(at + 46, part.size(), part) != 0) continue;
    std::memcpy(b.data() + at + central, &v, 4);
    if (bothHeaders) std::memcpy(b.data() + U32(b, at + 42) + central - 2, &v, 4);
    return b;
  }
  ADD_FAILURE() << "no part " << part;
  return b;
}

constexpr std::size_t kCrc = 16, kPackedSize = 20, kSize = 24, kLocalOffset = 42;

}  // namespace

// Shared and inline strings, rich text with a pronunciation run, entities and character
// references, formula text, booleans, cells without a position, the last cell of a sheet,
// absolute and relative part names, a chart sheet between the worksheets.
TEST(Xlsx, CellsOfASmallWorkbook) {
  std::vector<XlsxSheet> sheets;
  std::string error;
  ASSERT_TRUE(ReadXlsxFile(Fixture("tiny.xlsx"), sheets, error)) << error;
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "Один");
  EXPECT_EQ(sheets[1].name, "Two & more");
  const CellGrid& a = sheets[0].cells;
  EXPECT_EQ(a.Text(1, 1), "R134a <\"");
  EXPECT_EQ(a.Text(1, 2), "inline & text");
  EXPECT_EQ(a.Text(1, 3), "1.5E-3");
  EXPECT_EQ(a.Text(3, 1), "Rich text");
  EXPECT_EQ(a.Text(3, 2), "formula text");
  EXPECT_EQ(a.Text(3, 4), "TRUE");
  EXPECT_TRUE(a.Empty(3, 5));  // a styled cell without a value
  EXPECT_TRUE(a.Empty(3, 6));  // an empty shared string
  EXPECT_EQ(a.Text(4, 1), "42");
  EXPECT_EQ(a.Text(4, 2), "-0.6688030418000001");
  EXPECT_TRUE(a.Empty(2, 1));
  EXPECT_EQ(a.CellCount(), 8u);
  EXPECT_EQ(sheets[1].cells.Text(2, 28), "-7");
  EXPECT_EQ(sheets[1].cells.Text(CellGrid::kMaxRow, CellGrid::kMaxCol), "9");
  // The number a cell shows: 15 significant digits, as a spreadsheet keeps it.
  EXPECT_EQ(CellNumber(a.Text(4, 2)), -0.6688030418);
  EXPECT_EQ(CellNumber(a.Text(1, 3)), 0.0015);
  EXPECT_EQ(CellNumber(a.Text(1, 2)), 0.0);

  ASSERT_TRUE(ReadXlsxFile(Fixture("tiny.xlsx"), sheets, error, 1)) << error;
  EXPECT_EQ(sheets.size(), 1u);
}

// Each real workbook and its CSV export hold the same cells: the same texts, and numbers that
// agree to the 15 digits a spreadsheet keeps.
TEST(Xlsx, RealWorkbooksMatchTheirCsvExports) {
  for (const char* ref : {"R134a", "R404A", "R407C", "R410A", "R507A", "R22", "R717", "R290", "R32", "R1234yf",
                          "R1234ze(E)", "R744"}) {
    std::vector<XlsxSheet> sheets;
    std::string error;
    ASSERT_TRUE(ReadXlsxFile(Book(ref, std::string(ref) + ".xlsx"), sheets, error)) << error;
    ASSERT_EQ(sheets.size(), 2u) << ref;
    EXPECT_EQ(sheets[0].name, "Saturation");
    EXPECT_EQ(sheets[1].name, "Isobars");
    for (int s = 0; s < 2; ++s) {
      CellGrid csv;
      const std::string path = Book(ref, s == 0 ? "sheet1.csv" : "sheet2.csv");
      ASSERT_TRUE(ReadCsvGrid(Slurp(path), path, csv, error)) << error;
      const CellGrid& x = sheets[std::size_t(s)].cells;
      ASSERT_EQ(x.CellCount(), csv.CellCount()) << ref << " sheet " << s + 1;
      ASSERT_EQ(x.MaxRow(), csv.MaxRow());
      ASSERT_EQ(x.MaxCol(), csv.MaxCol());
      int differing = 0;
      for (int r = 1; r <= x.MaxRow(); ++r)
        for (int c = 1; c <= x.MaxCol(); ++c) {
          const std::string_view a = x.Text(r, c), b = csv.Text(r, c);
          if (a == b) continue;
          ++differing;
          EXPECT_EQ(CellNumber(a), CellNumber(b)) << ref << " sheet " << s + 1 << " R" << r << "C" << c;
          EXPECT_NE(CellNumber(b), 0.0);
        }
      EXPECT_LT(differing, x.CellCount() / 10) << ref;
    }
  }
}

TEST(Xlsx, DamagedFilesAreRefusedWithTheirName) {
  const std::string good = Slurp(Fixture("tiny.xlsx"));
  ASSERT_GT(good.size(), 1000u);
  auto patched = [&](const std::string& from, const std::string& to) {
    std::string b = good;
    for (std::size_t at = b.find(from); at != std::string::npos; at = b.find(from, at + 1)) b.replace(at, from.size(), to);
    return b;
  };
  const std::string sheet1 = "xl/worksheets/sheet1.xml";
  std::size_t record = good.find("PK\x01\x02");
  while (record != std::string::npos && good.compare(record + 46, sheet1.size(), sheet1) != 0)
    record = good.find("PK\x01\x02", record + 1);
  ASSERT_NE(record, std::string::npos);
  const uint32_t realSize = U32(good, record + kSize);
  std::string flipped = good;
  flipped[U32(good, record + kLocalOffset) + 30 + sheet1.size() + 20] ^= 0x55;  // inside the packed data

  const std::pair<std::string, std::string> cases[] = {
      {"just some text, not a workbook", "не zip"},
      {good.substr(0, good.size() / 2), "не zip"},
      {good.substr(0, good.size() - 3), "не zip"},
      {patched("xl/workbook.xml", "xl/workbook.xmz"), "нет части"},
      {WithField(good, sheet1, kSize, 0x7FFFFFFF), "слишком велика"},
      {WithField(good, sheet1, kSize, 0x00100000), "невозможен"},
      {WithField(good, sheet1, kSize, realSize - 1), "больше объявленного"},
      {WithField(good, sheet1, kSize, realSize + 1), "не совпадает"},
      {WithField(good, sheet1, kCrc, 0x12345678), "контрольная сумма"},
      {WithField(good, sheet1, kCrc, 0x12345678, false), "не сходится"},
      {WithField(good, sheet1, kPackedSize, 3), "sheet1.xml"},
      {WithField(good, sheet1, kLocalOffset, 0x7FFFFFF0, false), "не zip"},
      {flipped, "sheet1.xml"},
  };
  for (const auto& [bytes, what] : cases) {
    std::vector<XlsxSheet> sheets;
    std::string error;
    EXPECT_FALSE(ReadXlsx(bytes, "broken.xlsx", sheets, error)) << what;
    EXPECT_NE(error.find("broken.xlsx"), std::string::npos) << error;
    EXPECT_NE(error.find(what), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(sheets.empty());
  }
}

// A part whose bytes were changed after it was written, with every header intact, is caught by
// its CRC alone (stored, so no decompressor stands in the way).
TEST(Xlsx, APartThatFailsItsCrcIsRefused) {
  const std::string good = Workbook("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1.25</v></c></row></sheetData></worksheet>", true);
  std::vector<XlsxSheet> sheets;
  std::string error;
  ASSERT_TRUE(ReadXlsx(good, "good.xlsx", sheets, error)) << error;
  EXPECT_EQ(sheets.at(0).cells.Text(1, 1), "1.25");

  std::string bad = good;
  const std::size_t at = bad.find("1.25");
  ASSERT_NE(at, std::string::npos);
  bad[at + 3] = '6';  // still a number, still well-formed XML
  EXPECT_FALSE(ReadXlsx(bad, "bad.xlsx", sheets, error));
  EXPECT_NE(error.find("bad.xlsx"), std::string::npos) << error;
  EXPECT_NE(error.find("sheet1.xml"), std::string::npos) << error;
  EXPECT_NE(error.find("контрольная сумма"), std::string::npos) << error;
  EXPECT_TRUE(sheets.empty());
}

// A document type is skipped unread: the entities it declares, inside or outside the file, are
// never expanded, and the text keeps the reference as written. Only the predefined entities and
// character references are decoded.
TEST(Xlsx, ADocumentTypeDeclaresNothingTheReaderUses) {
  const std::string sheet =
      "<?xml version=\"1.0\"?>"
      "<!DOCTYPE worksheet ["
      "<!ENTITY inner \"expanded\">"
      "<!ENTITY outer SYSTEM \"file:///etc/passwd\">"
      "<!ENTITY % param SYSTEM \"http://example.com/evil.dtd\"> %param;"
      "<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "]>"
      "<worksheet><sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"inlineStr\"><is><t>&inner;</t></is></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>&outer;</t></is></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><t>&lol2;</t></is></c>"
      "<c r=\"D1\" t=\"inlineStr\"><is><t>&lt;&#1046;&#x416;&amp;</t></is></c>"
      "</row></sheetData></worksheet>";
  std::vector<XlsxSheet> sheets;
  std::string error;
  ASSERT_TRUE(ReadXlsx(Workbook(sheet), "dtd.xlsx", sheets, error)) << error;
  const CellGrid& g = sheets.at(0).cells;
  EXPECT_EQ(g.Text(1, 1), "&inner;");
  EXPECT_EQ(g.Text(1, 2), "&outer;");
  EXPECT_EQ(g.Text(1, 3), "&lol2;");
  EXPECT_EQ(g.Text(1, 4), "<ЖЖ&");
}

// Malformed XML in a part: the message names the file, the part and where it broke.
TEST(Xlsx, BrokenXmlIsRefusedWithThePartAndPosition) {
  for (const char* sheet : {"<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</c></row></sheetData></worksheet>",
                            "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>", "",
                            "<worksheet><sheetData><row r=\"x\"/></sheetData></worksheet>",
                            "<worksheet><sheetData><row><c r=\"A0\"/></row></sheetData></worksheet>"}) {
    std::vector<XlsxSheet> sheets;
    std::string error;
    EXPECT_FALSE(ReadXlsx(Workbook(sheet), "xml.xlsx", sheets, error)) << sheet;
    EXPECT_NE(error.find("xml.xlsx"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(sheets.empty());
  }
}

// Random damage anywhere in a workbook: every outcome is a result or a message, never a fault
// (run under the sanitizers in CI).
TEST(Xlsx, SurvivesRandomCorruption) {
  const std::string good = Slurp(Fixture("tiny.xlsx"));
  std::mt19937 rng(20240611);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string b = good;
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % b.size();
      switch (rng() % 3) {
        case 0: b[at] = char(rng()); break;
        case 1: b[at] ^= char(1 << (rng() % 8)); break;
        default: b.resize(at); break;
      }
      if (b.empty()) break;
    }
    std::vector<XlsxSheet> sheets;
    std::string error;
    if (!ReadXlsx(b, "fuzz.xlsx", sheets, error)) {
      ++refused;
      EXPECT_FALSE(error.empty());
    }
  }
  EXPECT_GT(refused, 1000);
}
