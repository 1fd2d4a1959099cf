// The peak memory of reading hostile workbooks, outside the unit tests' timing:
//
//   coolsel_xml_peak make FOLDER   writes the workbooks (small on disk: their parts compress well)
//   coolsel_xml_peak read FILE     reads one with the refrigerant import's reader and prints
//                                  whether it was refused, and the peak resident set (ru_maxrss)
//
// scripts/xml-peak runs both, each read in a fresh process, and fails when a peak reaches 256 MB.
// The workbooks: a 60 MB worksheet of tiny elements, 60 MB of nested elements, 60 MB of tiny
// shared strings, and a worksheet of 200 000 cells (near the reader's budget, read).
#include <sys/resource.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "properties/RefImport.h"

using namespace coolsel;

namespace {

constexpr std::size_t kHostile = std::size_t(60) << 20;

const char* kNs =
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const char* kRelsNs = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Streams a part into a file, a chunk at a time, so the maker itself stays small.
bool WritePart(const std::string& path, const std::string& head, const std::function<bool(std::string&)>& body,
               const std::string& tail) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(head.data(), 1, head.size(), f);
  std::string chunk;
  while (body(chunk)) {
    std::fwrite(chunk.data(), 1, chunk.size(), f);
    chunk.clear();
  }
  std::fwrite(tail.data(), 1, tail.size(), f);
  return std::fclose(f) == 0;
}

// `n` bytes of `unit` repeated, in chunks of about 1 MB.
std::function<bool(std::string&)> Repeat(const std::string& unit, std::size_t n) {
  auto left = std::make_shared<std::size_t>(n / unit.size());
  return [unit, left](std::string& out) {
    if (*left == 0) return false;
    const std::size_t k = std::min<std::size_t>(*left, (std::size_t(1) << 20) / unit.size());
    for (std::size_t i = 0; i < k; ++i) out += unit;
    *left -= k;
    return true;
  };
}

// One generator, then the other.
std::function<bool(std::string&)> Then(std::function<bool(std::string&)> a, std::function<bool(std::string&)> b) {
  return [a, b](std::string& out) { return a(out) || b(out); };
}

// A two-sheet workbook; sheet 1's part and the shared strings come from files.
bool MakeBook(const std::string& path, const std::string& sheet1File, const std::string& stringsFile) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  static const std::string workbook = std::string("<workbook ") + kNs +
                                      "><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>"
                                      "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
  static const std::string rels = std::string("<Relationships ") + kRelsNs + "><Relationship Id=\"rId1\" Type=\"" + kRel +
                                  "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                                  kRel + "worksheet\" Target=\"worksheets/sheet2.xml\"/><Relationship Id=\"rId3\" Type=\"" +
                                  kRel + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  static const std::string sheet2 = std::string("<worksheet ") + kNs +
                                    "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
  static const std::string strings = std::string("<sst ") + kNs + "><si><t>x</t></si></sst>";
  auto add = [&](const char* name, zip_source_t* s) { return s && zip_file_add(z, name, s, ZIP_FL_OVERWRITE) >= 0; };
  bool ok = add("xl/workbook.xml", zip_source_buffer(z, workbook.data(), workbook.size(), 0)) &&
            add("xl/_rels/workbook.xml.rels", zip_source_buffer(z, rels.data(), rels.size(), 0)) &&
            add("xl/worksheets/sheet1.xml", zip_source_file(z, sheet1File.c_str(), 0, -1)) &&
            add("xl/worksheets/sheet2.xml", zip_source_buffer(z, sheet2.data(), sheet2.size(), 0)) &&
            add("xl/sharedStrings.xml", stringsFile.empty() ? zip_source_buffer(z, strings.data(), strings.size(), 0)
                                                            : zip_source_file(z, stringsFile.c_str(), 0, -1));
  if (!ok) {
    zip_discard(z);
    return false;
  }
  return zip_close(z) == 0;
}

int Make(const std::string& folder) {
  const std::string sheetHead = std::string("<worksheet ") + kNs + "><sheetData><row r=\"1\">";
  const std::string sheetTail = "</row></sheetData></worksheet>";
  struct Book {
    const char* name;
    std::function<bool()> parts;
    bool hostileStrings;
  };
  const std::string part = folder + "/part.xml", sst = folder + "/sst.xml";
  const Book books[] = {
      {"tiny-elements.xlsx", [&] { return WritePart(part, sheetHead, Repeat("<c/>", kHostile), sheetTail); }, false},
      {"nested.xlsx",
       [&] {
         const std::size_t depth = kHostile / 7;  // "<c>" and "</c>" for every level
         return WritePart(part, sheetHead, Then(Repeat("<c>", depth * 3), Repeat("</c>", depth * 4)), sheetTail);
       },
       false},
      {"tiny-strings.xlsx",
       [&] { return WritePart(part, sheetHead, Repeat("<c t=\"s\"><v>0</v></c>", 1 << 20), sheetTail) &&
                    WritePart(sst, std::string("<sst ") + kNs + ">", Repeat("<si><t>x</t></si>", kHostile), "</sst>"); },
       true},
      {"many-cells.xlsx",
       [&] {
         // 200 000 cells on 2 000 rows: within the budget, so read.
         auto row = std::make_shared<int>(0);
         return WritePart(
             part, std::string("<worksheet ") + kNs + "><sheetData>",
             [row](std::string& out) {
               if (*row == 2000) return false;
               for (int k = 0; k < 100; ++k, ++*row) {
                 out += "<row>";
                 for (int c = 0; c < 100; ++c) out += "<c><v>1.5</v></c>";
                 out += "</row>";
               }
               return true;
             },
             "</sheetData></worksheet>");
       },
       false},
  };
  for (const Book& b : books) {
    if (!b.parts() || !MakeBook(folder + "/" + b.name, part, b.hostileStrings ? sst : "")) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), b.name);
      return 1;
    }
    std::remove(part.c_str());
    std::remove(sst.c_str());
  }
  return 0;
}

int Read(const std::string& path) {
  RefWorkbook book;
  std::string error;
  const bool ok = ReadRefWorkbook(path, book, error);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const long peakMb = u.ru_maxrss / 1024;  // ru_maxrss is in kilobytes
  std::printf("%-20s %-8s peak %4ld MB  %s\n", path.substr(path.rfind('/') + 1).c_str(), ok ? "read" : "refused",
              peakMb, ok ? ("cells " + std::to_string(book.sheet1.CellCount())).c_str() : error.c_str());
  return peakMb < 256 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) return Make(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) return Read(argv[2]);
  std::fprintf(stderr, "usage: coolsel_xml_peak make FOLDER | read FILE\n");
  return 2;
}
