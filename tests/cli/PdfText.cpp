#include "PdfText.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <utility>

bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

std::string ShellOutput(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

std::string Squeeze(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c != ' ' && c != '.' && c != '\t') r.push_back(c);
  return r;
}

std::vector<std::string> PdfTextLines(const std::filesystem::path& pdf) {
  std::string text = ShellOutput("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
  // The font draws "ff", "fi" and "fl" as one glyph, which pdftotext gives back as a ligature.
  for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"\uFB00", "ff"}, {"\uFB01", "fi"}, {"\uFB02", "fl"}})
    for (std::size_t at = text.find(ligature); at != std::string::npos; at = text.find(ligature, at))
      text.replace(at, ligature.size(), letters);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n' || text[i] == '\f') {
      lines.push_back(Squeeze(text.substr(start, i - start)));
      start = i + 1;
    }
  return lines;
}

int FindPdfLine(const std::vector<std::string>& lines, std::size_t from, const std::string& label,
                const std::string& value, bool heading) {
  const std::string l = Squeeze(label), v = Squeeze(value);
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string& s = lines[i];
    if (heading && s != l) continue;
    if (s.rfind(l, 0) == 0 && s.size() >= l.size() + v.size() &&
        s.compare(s.size() - v.size(), v.size(), v) == 0)
      return int(i);
  }
  return -1;
}

void SheetCommandTest::SetUp() {
  if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  dir_ = std::filesystem::temp_directory_path() / ("coolsel-" + family_ + "-sheet-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir_);
}

void SheetCommandTest::TearDown() {
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}
