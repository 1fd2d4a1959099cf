#include "properties/Xlsx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>

#include "numerics/BinaryIO.h"
#include "numerics/LazyModule.h"
#include "properties/XlsxZip.h"

namespace coolsel {

// ---------------------------------------------------------------------------------------------
// Cell grid

std::string_view CellGrid::Text(int row, int col) const {
  if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol) return {};
  auto it = cells_.find(Key(row, col));
  if (it == cells_.end()) return {};
  if (it->second >= 0) return own_[std::size_t(it->second)];
  return (*shared_)[std::size_t(-1 - it->second)];
}

void CellGrid::Set(int row, int col, std::string text) {
  if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol) return;
  if (text.empty()) {
    cells_.erase(Key(row, col));
    return;
  }
  own_.push_back(std::move(text));
  cells_[Key(row, col)] = int64_t(own_.size()) - 1;
  maxRow_ = std::max(maxRow_, row);
  maxCol_ = std::max(maxCol_, col);
}

void CellGrid::SetShared(int row, int col, std::shared_ptr<const std::vector<std::string>> table,
                         std::size_t index) {
  if (!table || index >= table->size()) return;
  if ((*table)[index].empty()) {
    Set(row, col, {});
    return;
  }
  if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol) return;
  // One grid refers to one table; a second table (never met in practice) is copied in.
  if (shared_ && shared_ != table) {
    Set(row, col, (*table)[index]);
    return;
  }
  shared_ = std::move(table);
  cells_[Key(row, col)] = -1 - int64_t(index);
  maxRow_ = std::max(maxRow_, row);
  maxCol_ = std::max(maxCol_, col);
}

namespace {

// ---------------------------------------------------------------------------------------------
// The zip container: libzip in the module "coolsel-zip" (XlsxZip.h)

std::unique_ptr<XlsxZip> OpenZip(std::string_view bytes, std::string& why) {
  auto open = reinterpret_cast<XlsxZipOpen>(LazyModuleSymbol("coolsel-zip", kXlsxZipOpenSymbol, why));
  return std::unique_ptr<XlsxZip>(open ? open(bytes, why) : nullptr);
}

// ---------------------------------------------------------------------------------------------
// XML parts (pugixml)

// The default parse (escapes, CDATA, line ends) keeps text that is only spaces, which a cell or
// a rich-text run may hold. No document type node is built: pugixml skips it unread, so entities
// it declares stay unexpanded text and nothing outside the part is ever loaded.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

const char* ParseWhy(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_out_of_memory: return "не хватает памяти";
    case pugi::status_unrecognized_tag: return "разметка не распознана";
    case pugi::status_bad_pi: return "инструкция обработки повреждена";
    case pugi::status_bad_comment: return "комментарий не закрыт";
    case pugi::status_bad_cdata: return "раздел CDATA не закрыт";
    case pugi::status_bad_doctype: return "объявление типа документа повреждено";
    case pugi::status_bad_pcdata: return "текст поврежден";
    case pugi::status_bad_start_element: return "тег поврежден";
    case pugi::status_bad_attribute: return "атрибут поврежден";
    case pugi::status_bad_end_element: return "закрывающий тег поврежден";
    case pugi::status_end_element_mismatch: return "тег не закрыт или закрыт не тот";
    case pugi::status_no_document_element: return "нет корневого элемента";
    default: return "разметка повреждена";
  }
}

// What pugixml allocates per node and per attribute on a 64-bit build (its node and attribute
// structures; names and values stay in the parsed text).
constexpr std::size_t kNodeBytes = 64, kAttributeBytes = 40;

// An upper bound on the memory of the tree pugixml would build from `text`: every element,
// comment or CDATA section starts with '<' and at most one text node stands before each, and
// every attribute needs a '='. Real parts come to about a tenth of the budget.
std::size_t TreeBytes(std::string_view text) {
  std::size_t tags = 0, attributes = 0;
  for (const char ch : text) {
    tags += ch == '<';
    attributes += ch == '=';
  }
  // The document node and the text after the last tag besides.
  return (2 * tags + 2) * kNodeBytes + attributes * kAttributeBytes;
}

// Parses a part in place: `text` must outlive the document.
bool ParsePart(std::string& text, pugi::xml_document& doc, std::string& error) {
  const pugi::xml_parse_result r = doc.load_buffer_inplace(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
  if (r) return true;
  error = std::string(ParseWhy(r.status)) + " (символ " + std::to_string(r.offset) + ")";
  return false;
}

// Element and attribute names are matched without their namespace prefix, as workbooks use
// both prefixed and default namespaces.
std::string_view LocalName(const char* name) {
  const std::string_view n(name);
  const std::size_t colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool Is(const pugi::xml_node& n, std::string_view local) {
  return n.type() == pugi::node_element && LocalName(n.name()) == local;
}

pugi::xml_attribute Attr(const pugi::xml_node& n, std::string_view local) {
  for (const pugi::xml_attribute& a : n.attributes()) {
    const std::string_view name(a.name());
    if (name == "xmlns" || name.starts_with("xmlns:")) continue;
    if (LocalName(a.name()) == local) return a;
  }
  return {};
}

std::string AttrText(const pugi::xml_node& n, std::string_view local) { return Attr(n, local).value(); }

// The text directly inside an element (CDATA included).
void AppendText(const pugi::xml_node& n, std::string& out) {
  for (const pugi::xml_node& k : n.children())
    if (k.type() == pugi::node_pcdata || k.type() == pugi::node_cdata) out += k.value();
}

// The text of a string item (a shared string or an inline one): its plain text or its rich-text
// runs. Pronunciation hints (rPh) are not part of what the cell shows.
void AppendStringItem(const pugi::xml_node& item, std::string& out) {
  for (const pugi::xml_node& k : item.children()) {
    if (Is(k, "t")) {
      AppendText(k, out);
    } else if (Is(k, "r")) {
      for (const pugi::xml_node& t : k.children())
        if (Is(t, "t")) AppendText(t, out);
    }
  }
}

// The first child element with this local name.
pugi::xml_node Child(const pugi::xml_node& n, std::string_view local) {
  for (const pugi::xml_node& k : n.children())
    if (Is(k, local)) return k;
  return {};
}

// "B3" -> row 3, column 2. False for anything else or a cell beyond the largest sheet.
bool ParseCellRef(std::string_view ref, int& row, int& col) {
  std::size_t i = 0;
  long c = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3) c = c * 26 + (ref[i++] - 'A' + 1);
  if (i == 0 || c > CellGrid::kMaxCol) return false;
  long r = 0;
  const std::size_t digits = i;
  while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && i - digits < 8) r = r * 10 + (ref[i++] - '0');
  if (i == digits || i != ref.size() || r < 1 || r > CellGrid::kMaxRow) return false;
  row = int(r);
  col = int(c);
  return true;
}

using StringTable = std::shared_ptr<const std::vector<std::string>>;

void ReadSharedStrings(const pugi::xml_document& doc, std::vector<std::string>& out) {
  for (const pugi::xml_node& si : doc.document_element().children()) {
    if (!Is(si, "si")) continue;
    std::string text;
    AppendStringItem(si, text);
    out.push_back(std::move(text));
  }
}

// The cells of a worksheet: rows in sheetData, cells in rows. A row or cell without its
// position follows the one before it.
bool ReadSheet(const pugi::xml_document& doc, const StringTable& strings, CellGrid& grid, std::string& error) {
  int row = 0;
  for (const pugi::xml_node& r : Child(doc.document_element(), "sheetData").children()) {
    if (!Is(r, "row")) continue;
    if (const pugi::xml_attribute a = Attr(r, "r")) {
      const std::string_view s = a.value();
      int v = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (ec != std::errc() || p != s.data() + s.size() || v < 1 || v > CellGrid::kMaxRow) {
        error = "неверный номер строки \"" + std::string(s) + "\"";
        return false;
      }
      row = v;
    } else {
      ++row;
    }
    int lastCol = 0;
    for (const pugi::xml_node& c : r.children()) {
      if (!Is(c, "c")) continue;
      int cellRow = row, cellCol = lastCol + 1;
      if (const pugi::xml_attribute a = Attr(c, "r")) {
        if (!ParseCellRef(a.value(), cellRow, cellCol)) {
          error = "неверная ссылка на ячейку \"" + std::string(a.value()) + "\"";
          return false;
        }
      } else if (cellCol > CellGrid::kMaxCol) {
        error = "ячейка за последним столбцом листа";
        return false;
      }
      lastCol = cellCol;
      std::string value;
      for (const pugi::xml_node& k : c.children()) {
        if (Is(k, "v")) AppendText(k, value);
        else if (Is(k, "is"))
          AppendStringItem(k, value);
      }
      const std::string_view type = Attr(c, "t").value();
      if (type == "s") {
        if (value.empty()) continue;
        std::size_t idx = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), idx);
        if (ec != std::errc() || p != value.data() + value.size() || !strings || idx >= strings->size()) {
          error = "ячейка ссылается на несуществующую строку \"" + value + "\"";
          return false;
        }
        grid.SetShared(cellRow, cellCol, strings, idx);
      } else if (type == "b") {
        grid.Set(cellRow, cellCol, value == "1" ? "TRUE" : value.empty() ? ""
                                                                         : "FALSE");
      } else {
        grid.Set(cellRow, cellCol, std::move(value));
      }
    }
  }
  return true;
}

struct Relationship {
  std::string id, type, target;
};

void ReadRelationships(const pugi::xml_document& doc, std::vector<Relationship>& out) {
  for (const pugi::xml_node& r : doc.document_element().children())
    if (Is(r, "Relationship") && AttrText(r, "TargetMode") != "External")
      out.push_back({AttrText(r, "Id"), AttrText(r, "Type"), AttrText(r, "Target")});
}

bool EndsWith(std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail; }

// A relationship target resolved against the folder of the part that refers to it.
std::string ResolvePart(std::string_view baseFolder, std::string_view target) {
  std::vector<std::string> parts;
  std::string path = target.starts_with("/") ? std::string(target.substr(1)) : std::string(baseFolder) + std::string(target);
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t slash = path.find('/', i);
    if (slash == std::string::npos) slash = path.size();
    const std::string seg = path.substr(i, slash - i);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    i = slash + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

std::string FolderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string RelsOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
  const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

}  // namespace

bool ReadXlsx(std::string_view bytes, const std::string& fileName, std::vector<XlsxSheet>& sheets,
              std::string& error, int maxSheets) {
  sheets.clear();
  const std::string who = "Книга \"" + fileName + "\": ";
  std::string why;
  const std::unique_ptr<XlsxZip> zip = OpenZip(bytes, why);
  if (!zip) {
    error = who + why;
    return false;
  }
  // Every part unpacked and every tree built counts against one budget: the read keeps little of
  // them (the cells), so the sum bounds what it can hold at once.
  std::size_t budget = kMaxXlsxReadBudget;
  // Unpacks and parses one part into `doc` (whose text lives in `text`): 1 done, 0 absent and
  // not required, -1 refused with `error` set.
  auto part = [&](const std::string& name, std::string& text, pugi::xml_document& doc, bool required) -> int {
    const long long index = zip->Locate(name);
    if (index < 0) {
      if (required) error = who + "нет части \"" + name + "\" — это не книга .xlsx";
      return required ? -1 : 0;
    }
    if (!zip->ReadPart(index, name, budget, text, why)) {
      error = who + why;
      return -1;
    }
    const std::size_t cost = text.size() + TreeBytes(text);
    if (cost > budget) {
      error = who + "часть \"" + name + "\" слишком велика для разбора (" + std::to_string(text.size()) +
              " байт разметки, до " + std::to_string(TreeBytes(text) >> 20) +
              " МБ на ее дерево); книга с таблицами хладагента столько не занимает";
      text.clear();
      return -1;
    }
    budget -= cost;
    if (!ParsePart(text, doc, why)) {
      error = who + "часть \"" + name + "\" повреждена: " + why;
      return -1;
    }
    return 1;
  };

  // The workbook part: named by the package relationships, by convention xl/workbook.xml.
  std::string workbookPart = "xl/workbook.xml";
  std::string text;
  {
    pugi::xml_document doc;
    const int got = part("_rels/.rels", text, doc, false);
    if (got < 0) return false;
    std::vector<Relationship> rels;
    if (got > 0) ReadRelationships(doc, rels);
    for (const Relationship& r : rels)
      if (EndsWith(r.type, "/officeDocument")) workbookPart = ResolvePart("", r.target);
  }
  std::string workbookText;
  pugi::xml_document workbook;
  if (part(workbookPart, workbookText, workbook, true) < 0) return false;
  std::vector<Relationship> rels;
  {
    pugi::xml_document doc;
    if (part(RelsOf(workbookPart), text, doc, true) < 0) return false;
    ReadRelationships(doc, rels);
  }
  const std::string base = FolderOf(workbookPart);

  auto strings = std::make_shared<std::vector<std::string>>();
  for (const Relationship& r : rels) {
    if (!EndsWith(r.type, "/sharedStrings")) continue;
    pugi::xml_document doc;
    if (part(ResolvePart(base, r.target), text, doc, true) < 0) return false;
    ReadSharedStrings(doc, *strings);
    break;
  }
  const StringTable table = strings;

  // Worksheets in the order of the workbook's sheet list.
  for (const pugi::xml_node& s : Child(workbook.document_element(), "sheets").children()) {
    if (!Is(s, "sheet")) continue;
    if (int(sheets.size()) >= maxSheets) break;
    const std::string name = AttrText(s, "name"), id = AttrText(s, "id");
    const Relationship* rel = nullptr;
    for (const Relationship& r : rels)
      if (r.id == id) rel = &r;
    if (!rel) {
      error = who + "для листа \"" + name + "\" нет связи \"" + id + "\"";
      sheets.clear();
      return false;
    }
    if (!EndsWith(rel->type, "/worksheet")) continue;  // a chart sheet holds no cells
    pugi::xml_document doc;
    if (part(ResolvePart(base, rel->target), text, doc, true) < 0) {
      sheets.clear();
      return false;
    }
    XlsxSheet& sheet = sheets.emplace_back();
    sheet.name = name;
    if (!ReadSheet(doc, table, sheet.cells, why)) {
      error = who + "лист \"" + name + "\" поврежден: " + why;
      sheets.clear();
      return false;
    }
  }
  return true;
}

bool ReadXlsxFile(const std::string& path, std::vector<XlsxSheet>& sheets, std::string& error, int maxSheets) {
  std::string bytes;
  switch (ReadWholeFile(path, bytes, error, kMaxXlsxFileSize)) {
    case ReadStatus::Missing: error = "Книга \"" + path + "\" не найдена"; return false;
    case ReadStatus::Failed: return false;
    case ReadStatus::Ok: break;
  }
  return ReadXlsx(bytes, path, sheets, error, maxSheets);
}

}  // namespace coolsel
