// coolsel-cli condenser sheet: the customer sheet of a rated demo condenser written to PDF and read
// back with pdftotext holds the refrigerant's lines and the rating's figures in their order; the
// working sheet and the technical table carry their own lines and titles.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "numerics/UnitUtil.h"

#include "CliRun.h"
#include "PdfText.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = " --index 0 --ref R134a --tair 32 --rh 40 --tcond 48";

std::string F(double v, int p, int d) { return coolsel::FormatFixed(v, p, d, ','); }

using Lines = std::vector<std::pair<std::string, std::string>>;

// Every (label, value) of `want` in order ("?" for a value only required to be there, "" for a
// heading).
void ExpectInOrder(const std::vector<std::string>& lines, const Lines& want) {
  std::size_t at = 0;
  for (const auto& [label, value] : want) {
    const bool some = value == "?";
    const int i = FindPdfLine(lines, at, label, some ? "" : value, value.empty());
    EXPECT_NE(i, -1) << label << " … " << value;
    if (i < 0) continue;
    if (some) {
      EXPECT_GT(lines[std::size_t(i)].size(), Squeeze(label).size()) << label;
    }
    at = std::size_t(i) + 1;
  }
}

}  // namespace

class CliCondenserSheet : public SheetCommandTest {
 protected:
  CliCondenserSheet() : SheetCommandTest("condenser") {}
};

TEST_F(CliCondenserSheet, CustomerSheetOfARatedDemoDesign) {
  const CliRun rated = Cli("--format json condenser rate" + kDemo);
  ASSERT_EQ(rated.code, 0) << rated.err;
  const nlohmann::json r = nlohmann::json::parse(rated.out);
  auto v = [&](const char* key) { return r[key].get<double>(); };
  ASSERT_GT(v("Capacity"), 0);

  const fs::path pdf = dir_ / "customer.pdf";
  const CliRun w = Cli("--format json condenser sheet" + kDemo + " --kind customer --pdf '" + pdf.string() + "'");
  ASSERT_EQ(w.code, 0) << w.err;
  EXPECT_EQ(nlohmann::json::parse(w.out)["title"], "Выбранный конденсатор");
  const std::vector<std::string> lines = PdfTextLines(pdf);
  ExpectInOrder(lines, {{"Название", r["Name"].get<std::string>()},
                        {"ИСХОДНЫЕ ДАННЫЕ", ""},
                        {"По воздуху:", ""},
                        {"Температура на входе°C", "32"},
                        {"Влажность,%", "40"},
                        {"Хладагент", ""},
                        {"Марка хладгента", "R134a"},
                        {"Температура конденсации (Dew.p),°C", "48"},
                        {"Температура паров на входе,°C", "80"},
                        {"Перехоохлаждение в конденсаторе,°K", "1"},
                        {"РЕЗУЛЬТАТЫ", ""},
                        {"Производительность, кВт", F(v("Capacity") / 1000, 4, 1)},
                        {"Расход воздуха, куб.м/ч", F(v("AirFlowx") * 3600, 10, 0)},
                        {"Массовый расход хладагента, кг/сек", "?"},
                        {"Потери давления по воздуху, Па", F(v("APD"), 4, 1)},
                        {"Потери давления по хладагенту общие, кПа", F(v("LPD") / 1000, 4, 1)},
                        {"Общая потребляемая мощность, кВт", "?"},
                        {"Тип охладителя", "?"},
                        {"Площадь теплообменной поверхности кв.м", F(v("ExtArea"), 5, 1)},
                        {"Внутренний объем,л", F(v("InletVolume") * 1000, 5, 1)},
                        {"Шаг ламели, мм", "?"},
                        {"Тип ламелей", "?"}});
  // No coil heading, no property blocks, no "Параметр" line.
  for (const char* absent : {"ТЕПЛООБМЕННАЯ РЕШЁТКА", "СРЕДНИЕ СВОЙСТВА ВОЗДУХА", "Параметр"})
    EXPECT_EQ(FindPdfLine(lines, 0, absent, "", true), -1) << absent;
}

TEST_F(CliCondenserSheet, WorkingSheetAndTechnicalTable) {
  const fs::path working = dir_ / "working.pdf";
  const CliRun w = Cli("--format json condenser sheet" + kDemo + " --kind working --pdf '" + working.string() + "'");
  ASSERT_EQ(w.code, 0) << w.err;
  EXPECT_NE(nlohmann::json::parse(w.out)["title"].get<std::string>().find(" производственная распечатка"),
            std::string::npos);
  ExpectInOrder(PdfTextLines(working), {{"Марка хладгента", "R134a"},
                                        {"Расход жидкости, кг/сек", "?"},
                                        {"Потери давления по жидкости общие, кПа", "?"},
                                        {"ТЕПЛООБМЕННАЯ РЕШЁТКА", ""},
                                        {"Количество патрубков входа, шт", "?"},
                                        {"СРЕДНИЕ СВОЙСТВА ВОЗДУХА", ""}});

  const fs::path table = dir_ / "table.pdf";
  const CliRun t = Cli("--format json condenser sheet" + kDemo + " --kind table --pdf '" + table.string() + "'");
  ASSERT_EQ(t.code, 0) << t.err;
  ExpectInOrder(PdfTextLines(table), {{"Параметр", "Значение"},
                                      {"Название жидкости", ""},
                                      {"Название сухого охладителя", "?"},
                                      {"Сопротивление коллекторов, кПа", "?"}});

  // The window's checks refuse the conditions before anything is written.
  const CliRun bad = Cli("condenser sheet --index 0 --tair 50 --pdf '" + (dir_ / "bad.pdf").string() + "'");
  EXPECT_EQ(bad.code, 2);
  EXPECT_FALSE(fs::exists(dir_ / "bad.pdf"));
}
