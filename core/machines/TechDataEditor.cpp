#include "machines/TechDataEditor.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "numerics/BinaryIO.h"

namespace coolsel {

namespace {

// Lower case of Russian and Latin letters, through the single-byte code page.
std::string Lower(const std::string& utf8) {
  std::string b = Utf8ToCp1251(utf8);
  for (char& ch : b) {
    unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) c = static_cast<unsigned char>(c + 0x20);
    if (c == 0xA8) c = 0xB8;  // Ё
    ch = static_cast<char>(c);
  }
  return Cp1251ToUtf8(b);
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string Part(const std::string& s, bool second) {
  const auto p = s.find('+');
  if (p == std::string::npos) return second ? std::string() : s;
  return second ? s.substr(p + 1) : s.substr(0, p);
}

std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  std::string s = b;
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

int ToInt(const std::string& s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// The pre-filled value of a field of a new record, by what its name says.
std::string Prefill(const std::string& field, const UnitListEditor::Row& row, const Condenserprop& cond) {
  const std::string f = Lower(field);
  const bool count = Has(f, "кол");
  const bool second = Has(f, "2");
  const int ci = ToInt(row[4]) - 1;
  const bool hasCond = ci >= 0 && ci < cond.count && ci < kCondenserEntries;
  const int ncond = row[6].empty() ? 1 : ToInt(row[6]);
  const int fans = hasCond ? cond.Numfuns[std::size_t(ci)] * ncond : 0;
  if (Has(f, "питани")) return kPowerSupply;
  if (Has(f, "вентилятор")) {
    if (!hasCond) return {};
    if (count) return std::to_string(fans);
    if (Has(f, "мощн")) return Num(cond.FunsCap[std::size_t(ci)]) + " X " + std::to_string(fans);
    if (Has(f, "ток")) return Num(cond.FunsCurrent[std::size_t(ci)]) + " X " + std::to_string(fans);
    return {};
  }
  if (Has(f, "обозначени")) return hasCond ? cond.pol[std::size_t(ci)] : std::string();
  if (Has(f, "конденсатор")) return count ? std::to_string(ncond) : row[2];
  if (Has(f, "компрессор")) return Part(count ? row[5] : row[1], second);
  return {};
}

}  // namespace

TechDataSheet TechDataFor(const DbTable& table, const UnitListEditor::Row& row, const Condenserprop& condensers) {
  TechDataSheet s;
  for (const DbColumn& c : table.columns) s.labels.push_back(c.name);
  const std::string& name = row[0];
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    if (table.rows[r].size() > 1 && DbText(table.rows[r][1]) == name) {
      s.record = int(r);
      for (const DbValue& v : table.rows[r]) s.values.push_back(DbText(v));
      return s;
    }
  s.values.resize(s.labels.size());
  for (std::size_t f = 2; f < s.labels.size(); ++f) s.values[f] = Prefill(s.labels[f], row, condensers);
  if (!s.values.empty()) {
    if (table.columns[0].type == DbType::Integer) {
      std::int64_t next = 1;
      for (const auto& r : table.rows)
        if (!r.empty()) next = std::max(next, static_cast<std::int64_t>(DbNumber(r[0])) + 1);
      s.values[0] = std::to_string(next);
    } else {
      s.values[0] = name;
    }
  }
  if (s.values.size() > 1) s.values[1] = name;
  return s;
}

std::string StoreTechData(DbTable& table, const TechDataSheet& sheet) {
  std::vector<DbValue> rec(table.columns.size());
  for (std::size_t f = 0; f < rec.size() && f < sheet.values.size(); ++f) {
    const std::string& v = sheet.values[f];
    if (v.empty()) continue;
    switch (table.columns[f].type) {
      case DbType::Integer: rec[f] = static_cast<std::int64_t>(DbNumber(v)); break;
      case DbType::Real: rec[f] = DbNumber(v); break;
      case DbType::Blob: rec[f] = DbBlob{v}; break;
      case DbType::Text: rec[f] = v; break;
    }
  }
  if (sheet.record >= 0 && std::size_t(sheet.record) < table.rows.size())
    table.rows[std::size_t(sheet.record)] = rec;
  else
    table.rows.push_back(rec);
  return rec.empty() ? std::string() : DbText(rec[0]);
}

}  // namespace coolsel
