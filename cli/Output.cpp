#include <algorithm>
#include <ostream>
#include <vector>

#include "cli/Cli.h"

namespace coolsel::cli {

namespace {

std::string Cell(const Json& v, const Catalog& tr) {
  if (v.is_string()) return tr.Text(v.get<std::string>());
  if (v.is_null()) return "";
  return v.dump();  // numbers: the shortest text that reads back to the same value
}

// CSV, like JSON, is read by programs: it stays as the program writes it in every language.
std::string CsvCell(const Json& v) {
  std::string s = Cell(v, Catalog());
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += (c == '"') ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Display width of UTF-8 text (counts code points; the tables hold Cyrillic captions).
std::size_t Width(const std::string& s) {
  return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void PrintAligned(const std::vector<std::vector<std::string>>& lines, std::ostream& out) {
  std::vector<std::size_t> w;
  for (auto& l : lines)
    for (std::size_t i = 0; i < l.size(); ++i) {
      if (w.size() <= i) w.resize(i + 1, 0);
      w[i] = std::max(w[i], Width(l[i]));
    }
  for (auto& l : lines) {
    for (std::size_t i = 0; i < l.size(); ++i) {
      out << l[i];
      if (i + 1 < l.size()) out << std::string(w[i] - Width(l[i]) + 2, ' ');
    }
    out << "\n";
  }
}

}  // namespace

void PrintObject(const Json& object, const Context& ctx, std::ostream& out) {
  if (ctx.format == "json") {
    out << object.dump(2) << "\n";
  } else if (ctx.format == "csv") {
    bool first = true;
    for (auto& [k, v] : object.items()) out << (first ? "" : ",") << CsvCell(k), first = false;
    out << "\n";
    first = true;
    for (auto& [k, v] : object.items()) out << (first ? "" : ",") << CsvCell(v), first = false;
    out << "\n";
  } else {
    std::vector<std::vector<std::string>> lines;
    for (auto& [k, v] : object.items()) lines.push_back({ctx.tr.Text(k), Cell(v, ctx.tr)});
    PrintAligned(lines, out);
  }
}

void PrintRows(const Json& rows, const Context& ctx, std::ostream& out) {
  if (ctx.format == "json") {
    out << rows.dump(2) << "\n";
    return;
  }
  std::vector<std::string> keys;
  for (auto& r : rows)
    for (auto& [k, v] : r.items())
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  if (ctx.format == "csv") {
    for (std::size_t i = 0; i < keys.size(); ++i) out << (i ? "," : "") << CsvCell(keys[i]);
    out << "\n";
    for (auto& r : rows) {
      for (std::size_t i = 0; i < keys.size(); ++i)
        out << (i ? "," : "") << (r.contains(keys[i]) ? CsvCell(r[keys[i]]) : "");
      out << "\n";
    }
    return;
  }
  std::vector<std::vector<std::string>> lines(1);
  for (auto& k : keys) lines[0].push_back(ctx.tr.Text(k));
  for (auto& r : rows) {
    std::vector<std::string> l;
    for (auto& k : keys) l.push_back(r.contains(k) ? Cell(r[k], ctx.tr) : "");
    lines.push_back(std::move(l));
  }
  PrintAligned(lines, out);
}

}  // namespace coolsel::cli
