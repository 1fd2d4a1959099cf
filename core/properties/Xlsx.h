// A reader of .xlsx workbooks (the format every spreadsheet saves by default): the text of every
// cell of the worksheets. Refrigerant tables arrive as workbooks, and the calculation side must
// read them without a spreadsheet application.
//
// The zip container is opened by libzip and the XML parts are parsed by pugixml. Nothing here
// trusts the file: the number of parts and the unpacked size of each part are bounded from the
// archive's directory before anything is unpacked, libzip verifies the CRC-32 of every part it
// reads, the trees of the parts are held to a memory budget, and the XML parser expands only the predefined entities and character references (a
// document type is skipped unread, so no entity it declares and no outside file is ever used).
// A damaged or foreign file gives a one-line message naming it, never a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace coolsel {

// The text of the non-empty cells of one worksheet, addressed by row and column from 1 (A1 is
// (1, 1)). Numbers are kept as the text the file holds, so "1.5" stays "1.5".
class CellGrid {
 public:
  static constexpr int kMaxRow = 1048576;  // the largest sheet a spreadsheet can hold
  static constexpr int kMaxCol = 16384;

  // "" for an empty cell or one outside the sheet.
  std::string_view Text(int row, int col) const;
  bool Empty(int row, int col) const { return Text(row, col).empty(); }
  // An empty text clears the cell. Out-of-range positions are ignored.
  void Set(int row, int col, std::string text);
  // A cell that shows entry `index` of a shared string table (stored once for all its cells).
  void SetShared(int row, int col, std::shared_ptr<const std::vector<std::string>> table, std::size_t index);
  std::size_t CellCount() const { return cells_.size(); }
  int MaxRow() const { return maxRow_; }
  int MaxCol() const { return maxCol_; }

 private:
  static uint64_t Key(int row, int col) { return uint64_t(row) * (kMaxCol + 1) + uint64_t(col); }
  // >= 0: entry of own_; < 0: entry -1 - v of shared_.
  std::unordered_map<uint64_t, int64_t> cells_;
  std::vector<std::string> own_;
  std::shared_ptr<const std::vector<std::string>> shared_;
  int maxRow_ = 0, maxCol_ = 0;
};

struct XlsxSheet {
  std::string name;
  CellGrid cells;
};

// The largest part a workbook may declare, unpacked, and the most parts it may hold; real
// workbooks have a dozen parts of at most a few megabytes.
inline constexpr std::size_t kMaxXlsxPartSize = std::size_t(64) << 20;
inline constexpr std::size_t kMaxXlsxParts = 65535;
// The memory one read may spend on the parts it unpacks and the document trees it builds of
// them, together (a tree is estimated from the part's text before it is built). A part of tens
// of megabytes of tiny elements would take a gigabyte as a tree; it is refused instead, so a
// read stays well under 256 MB whatever the file. A real refrigerant workbook needs a few MB.
inline constexpr std::size_t kMaxXlsxReadBudget = std::size_t(128) << 20;
// The largest workbook file ReadXlsxFile reads.
inline constexpr std::size_t kMaxXlsxFileSize = std::size_t(64) << 20;

// Reads the first `maxSheets` worksheets of a workbook image, in the workbook's order (chart
// sheets are skipped). `fileName` only names the file in messages.
bool ReadXlsx(std::string_view bytes, const std::string& fileName, std::vector<XlsxSheet>& sheets,
              std::string& error, int maxSheets = 1 << 20);
bool ReadXlsxFile(const std::string& path, std::vector<XlsxSheet>& sheets, std::string& error,
                  int maxSheets = 1 << 20);

}  // namespace coolsel
