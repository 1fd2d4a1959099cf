// Hostile XML: a workbook part of millions of tiny or nested elements (small on disk, as it
// compresses well) and an exchange-rate answer of the same kind are refused with a message
// before a tree is built, instead of taking a gigabyte. The peak memory itself is measured by
// scripts/xml-peak, outside the tests.
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "properties/Xlsx.h"
#include "shell/Currency.h"

using namespace coolsel;

namespace {

std::string Repeat(const std::string& unit, std::size_t n) {
  std::string s;
  s.reserve(unit.size() * n);
  for (std::size_t i = 0; i < n; ++i) s += unit;
  return s;
}

// A deflated one-sheet workbook with this worksheet body (inside sheetData).
std::string Workbook(const std::string& sheetData) {
  const std::string ns =
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
       "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + sheetData + "</sheetData></worksheet>"}};
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  EXPECT_NE(z, nullptr);
  for (const auto& [name, text] : parts)
    EXPECT_GE(zip_file_add(z, name.c_str(), zip_source_buffer(z, text.data(), text.size(), 0), 0), 0);
  EXPECT_EQ(zip_close(z), 0);
  zip_stat_t st;
  EXPECT_EQ(zip_source_stat(buffer, &st), 0);
  EXPECT_EQ(zip_source_open(buffer), 0);
  std::string out(st.size, '\0');
  EXPECT_EQ(zip_source_read(buffer, out.data(), st.size), zip_int64_t(st.size));
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

}  // namespace

TEST(HostileXml, WorkbookPartsOfMillionsOfElementsAreRefused) {
  struct Case {
    const char* what;
    std::string sheetData;
  };
  // Each part is some 15 MB unpacked, well within the part size limit, but its tree would take
  // over 200 MB; a row of 4 million empty cells, and 2 million nested elements.
  const Case cases[] = {{"tiny elements", "<row>" + Repeat("<c/>", 4'000'000) + "</row>"},
                        {"deep nesting", Repeat("<row>", 2'000'000) + Repeat("</row>", 2'000'000)}};
  for (const Case& c : cases) {
    const std::string book = Workbook(c.sheetData);
    EXPECT_LT(book.size(), std::size_t(1) << 20) << c.what << ": the file itself is small";
    std::vector<XlsxSheet> sheets;
    std::string error;
    EXPECT_FALSE(ReadXlsx(book, "hostile.xlsx", sheets, error)) << c.what;
    EXPECT_NE(error.find("hostile.xlsx"), std::string::npos) << error;
    EXPECT_NE(error.find("xl/worksheets/sheet1.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("слишком велика для разбора"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(sheets.empty());
  }

  // The same shape at a size a real table has is read.
  std::vector<XlsxSheet> sheets;
  std::string error;
  ASSERT_TRUE(ReadXlsx(Workbook("<row>" + Repeat("<c><v>1.5</v></c>", 10'000) + "</row>"), "fine.xlsx", sheets, error))
      << error;
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].cells.CellCount(), 10'000u);
  EXPECT_EQ(sheets[0].cells.Text(1, 10'000), "1.5");
}

TEST(HostileXml, CurrencyAnswersOfTooManyElementsOrBytesAreRefused) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs Date=\"13.12.2026\">";
  const std::string valute = "<Valute><Name>X</Name><Value>1,5</Value></Valute>";
  // A long but honest answer still reads.
  EXPECT_EQ(ParseCurrencyRates(head + Repeat(valute, 1000) + "</ValCurs>").size(), 1000u);

  const struct {
    const char* what;
    std::string body;
    const char* message;
  } cases[] = {{"tiny elements", head + Repeat("<a/>", 200'000) + "</ValCurs>", "элементов разметки"},
               {"deep nesting", head + Repeat("<a>", 100'000) + Repeat("</a>", 100'000) + "</ValCurs>", "элементов разметки"},
               {"too long", head + std::string(kCurrencyMaxAnswerBytes, ' ') + "</ValCurs>", "больше"}};
  for (const auto& c : cases) {
    try {
      ParseCurrencyRates(c.body);
      ADD_FAILURE() << c.what << ": read";
    } catch (const CurrencyError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.message), std::string::npos) << c.what << ": " << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}
