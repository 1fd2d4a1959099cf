#include <iostream>
#include <string>

#include "cli/Cli.h"

namespace coolsel::cli {

namespace {

constexpr const char* kPrefix = "coolsel-cli: ";

// Several failed checks become one line; texts that already end in ";" (the temperature checks
// do) keep just the one.
std::string OneLine(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  for (std::size_t i; (i = s.find('\n')) != std::string::npos;)
    s.replace(i, 1, i > 0 && s[i - 1] == ';' ? " " : "; ");
  return s;
}

void EachLine(const std::string& message, const std::string& lead) {
  std::size_t from = 0;
  while (from < message.size()) {
    std::size_t end = message.find('\n', from);
    if (end == std::string::npos) end = message.size();
    if (end > from) std::cerr << kPrefix << lead << message.substr(from, end - from) << '\n';
    from = end + 1;
  }
}

}  // namespace

void PrintError(const std::string& message, const Catalog& tr) {
  std::cerr << kPrefix << OneLine(tr.Translate(message)) << '\n';
}

void PrintWarning(const std::string& message, const Catalog& tr) {
  EachLine(tr.Translate(message), tr.Text("внимание: "));
}

void PrintNote(const std::string& message, const Catalog& tr) { EachLine(tr.Translate(message), ""); }

}  // namespace coolsel::cli
