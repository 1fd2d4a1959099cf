// coolsel-cli evaporator sheet: the short and the full report of a demo design written to PDF and
// read back with pdftotext hold every line of the model's report, in order, in Russian and in
// English, under the letterhead and date label of that language.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "CliRun.h"
#include "PdfText.h"

namespace fs = std::filesystem;

namespace {

const std::string kDesign = " --list '" + std::string(COOLSEL_DATA_ROOT) +
                            "/STEvaparators/STEvaparators/Main.STEvList' --index 0 --ref R134a --liquid Water --duty 300";

}  // namespace

class CliEvaporatorSheet : public SheetCommandTest {
 protected:
  CliEvaporatorSheet() : SheetCommandTest("evaporator") {}
};

TEST_F(CliEvaporatorSheet, ReportsReadBackInBothLanguages) {
  struct Case {
    const char* kind;
    const char* lang;
    const char* dateLabel;
  } cases[] = {{"short", "ru", "ДАТА И ВРЕМЯ РАСЧЕТА:"},
               {"short", "en", "CALCULATION DATE & TIME:"},
               {"full", "en", "CALCULATION DATE & TIME:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.lang);
    const CliRun rated =
        Cli("--format json evaporator rate" + kDesign + " --report " + c.kind + " --lang " + c.lang);
    ASSERT_EQ(rated.code, 0) << rated.err;
    const nlohmann::json r = nlohmann::json::parse(rated.out);
    const nlohmann::json& report = r[std::string(c.kind) + "Report"];
    ASSERT_GT(report.size(), 10u);

    const fs::path pdf = dir_ / (std::string(c.kind) + c.lang + ".pdf");
    const CliRun w = Cli("--format json evaporator sheet" + kDesign + " --kind " + c.kind + " --lang " + c.lang +
                         " --pdf '" + pdf.string() + "'");
    ASSERT_EQ(w.code, 0) << w.err;
    const std::string name = r["Name"].get<std::string>();
    const std::string title = nlohmann::json::parse(w.out)["title"].get<std::string>();
    EXPECT_EQ(title.rfind(name + (std::string(c.lang) == "en" ? "_calculated_" : "_рассчитано_"), 0), 0u) << title;

    const std::vector<std::string> lines = PdfTextLines(pdf);
    ASSERT_NE(FindPdfLine(lines, 0, c.dateLabel, ""), -1);
    EXPECT_EQ(FindPdfLine(lines, 0, "РЕЗУЛЬТАТ РАСЧЕТА", "", true), -1);
    const int heading = FindPdfLine(lines, 0, name, "", true);
    ASSERT_NE(heading, -1);
    std::size_t at = std::size_t(heading) + 1;
    for (const nlohmann::json& line : report) {
      const std::string p = line["parameter"], v = line["value"];
      if (p == "np" || (p.empty() && v.empty())) continue;
      // A long label may push its value onto the next line, and a long value wraps: the value's
      // first word stands on the label's line or the one after it.
      const int i = FindPdfLine(lines, at, p, "", v.empty());
      ASSERT_NE(i, -1) << p << " … " << v;
      at = std::size_t(i) + 1;
      if (v.empty()) continue;
      const std::string both = lines[std::size_t(i)] + (at < lines.size() ? lines[at] : std::string());
      EXPECT_NE(both.find(Squeeze(v.substr(0, v.find(' ')))), std::string::npos) << p << " … " << v;
    }
    EXPECT_EQ(FindPdfLine(lines, 0, "np", "", true), -1);
  }
}
