// Texts of database values and addresses, compiled into the program and into the server module
// (core/shell/PgDatabase.cpp), which both need them.
#include <charconv>

#include "shell/Database.h"

namespace coolsel {

std::string DbText(const DbValue& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, *d);
    return std::string(buf, res.ptr);
  }
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* b = std::get_if<DbBlob>(&v)) {
    static const char hex[] = "0123456789abcdef";
    std::string r;
    for (unsigned char c : b->bytes) r += {hex[c >> 4], hex[c & 15]};
    return r;
  }
  return {};
}

std::string MaskPassword(const std::string& where) {
  // scheme://user:password@host...  and  ...?password=...
  std::string r = where;
  const std::size_t scheme = r.find("://");
  if (scheme != std::string::npos) {
    const std::size_t at = r.find('@', scheme + 3);
    const std::size_t colon = r.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at) r.replace(colon + 1, at - colon - 1, "***");
  }
  for (std::size_t p = r.find("password="); p != std::string::npos; p = r.find("password=", p + 1)) {
    const std::size_t end = r.find('&', p);
    r.replace(p + 9, (end == std::string::npos ? r.size() : end) - p - 9, "***");
  }
  return r;
}

}  // namespace coolsel
