#include "numerics/Csv.h"

#include <csv.h>

namespace coolsel {

namespace {

struct Collector {
  CsvRows rows;
  std::vector<std::string> row;
};

void OnField(void* s, std::size_t len, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->row.emplace_back(s ? static_cast<const char*>(s) : "", s ? len : 0);
}

void OnRowEnd(int, void* data) {
  auto* c = static_cast<Collector*>(data);
  c->rows.push_back(std::move(c->row));
  c->row.clear();
}

int NoSpace(unsigned char) { return 0; }

}  // namespace

bool ParseCsv(std::string_view text, CsvRows& rows, std::string& error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  csv_parser p;
  if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    error = "нет памяти для разбора CSV";
    return false;
  }
  csv_set_space_func(&p, NoSpace);
  Collector c;
  const std::size_t done = csv_parse(&p, text.data(), text.size(), OnField, OnRowEnd, &c);
  bool ok = done == text.size();
  if (ok && csv_fini(&p, OnField, OnRowEnd, &c) != 0) ok = false;
  if (!ok) error = std::string(csv_strerror(csv_error(&p))) + ", байт " + std::to_string(done);
  csv_free(&p);
  if (!ok) return false;
  rows = std::move(c.rows);
  return true;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ',';
    std::string quoted(fields[i].size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), fields[i].data(), fields[i].size()));
    out += quoted;
  }
  out += '\n';
  return out;
}

}  // namespace coolsel
