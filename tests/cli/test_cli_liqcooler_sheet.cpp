// coolsel-cli liqcooler sheet: the customer sheet of a rated demo design written to PDF and read
// back with pdftotext holds every line of the sheet with the rating's figures and stays Russian
// in the English interface; the technical table's and the working sheet's own lines and titles;
// refused input and files.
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

const std::string kDesign =
    " --list '" + std::string(COOLSEL_DATA_ROOT) + "/LiqCoolers/LiqCoolers/Main.DCList' --name 'PT 2-500-7'";
const std::string kDemo = kDesign + " --tair 27 --rh 60";

std::string F(double v, int p, int d) { return coolsel::FormatFixed(v, p, d, ','); }

}  // namespace

class CliLiqcoolerSheet : public SheetCommandTest {
 protected:
  CliLiqcoolerSheet() : SheetCommandTest("liqcooler") {}
};

// Air 27 °C at 60 % over water at 7 °C, 5 m³/h (the outlet derived from 25 kW): the coil dries
// the air, so the customer sheet shows the condensate and the air at both ends.
TEST_F(CliLiqcoolerSheet, CustomerSheetOfARatedDemoDesignHoldsEveryLine) {
  const CliRun rated = Cli("--format json liqcooler rate" + kDemo);
  ASSERT_EQ(rated.code, 0) << rated.err;
  const nlohmann::json r = nlohmann::json::parse(rated.out);
  ASSERT_GT(r["lostwatermassCoil"].get<double>(), 0);
  auto v = [&](const char* key) { return r[key].get<double>(); };

  // Label and value ("?" for a value only required to be there, "" for a heading).
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Параметр", "Значение"},
      {"Название", "PT 2-500-7"},
      {"ИСХОДНЫЕ ДАННЫЕ", ""},
      {"По воздуху:", ""},
      {"Температура на входе°C", "27"},
      {"Влажность,%", "60"},
      {"Высота, км", "0"},
      {"По жидкости:", ""},
      {"Название жидкости", "Вода"},
      {"Температура жидкости на входе,°C", "7"},
      {"Расход жидкости, куб.м/ч", "5"},
      {"РЕЗУЛЬТАТЫ", ""},
      {"Производительность, кВт", F(v("Capacity") / 1000, 4, 1)},
      {"Температура жидкости на входе,°C", "7,0"},
      {"Температура жидкости на выходе,°C", F(v("tliqoutlet"), 4, 1)},
      {"Температура воздуха на выходе, °C", F(v("tairoutlet"), 4, 1)},
      {"Расход воздуха, куб.м/ч", F(v("AirFlowx") * 3600, 10, 0)},
      {"Расход жидкости, куб.м/ч", "5"},
      {"Потери давления по воздуху, Па", F(v("APD"), 4, 1)},
      {"Потери давления по жидкости общие, кПа", F(v("LPD") / 1000, 4, 1)},
      {"Количество отведенной влаги, г/сек", F(v("lostwatermassCoil") * 1000, 4, 1)},
      {"Потери давления в коллекторах, входных и выходных патрубках, кПа", F(v("HPD") / 1000, 4, 1)},
      {"Потребляемая мощность, кВт", F(v("CoilPower"), 3, 2)},
      {"Уровень шума, дБа", "?"},
      {"Тип воздухоохладителя", "плоский"},
      {"Габаритные размеры, мм", "?"},
      {"Площадь теплообменной поверхности кв.м", "?"},
      {"Внутренний объем,л", "?"},
      {"Масса, кг", "?"},
      {"Присоединения", "?"},
      {"Количество вентиляторов", "2"},
      {"Розничная цена, евро", "?"},
      {"ВЕНТИЛЯТОРЫ", ""},
      {"Количество вентиляторов в воздухоохладителе, шт", "2"},
      {"Название", r["FanName"].get<std::string>()},
      {"Тип вентилятора", "?"},
      {"Максимальная потребляемая мощность, кВт", "?"},
      {"Максимальный рабочий ток, А", "?"},
      {"Количество полюсов вентилятора", "4"},
      {"Диаметр крыльчатки, мм", "500"},
      {"Электропитание", "?"},
      {"СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ", ""},
      {"Температура, °C", F((7 + v("tliqoutlet")) / 2, 4, 1)},
      {"Плотность кг/куб.м, ", "?"},
      {"Теплоемкость, Дж/(кг*К)", "?"},
      {"Дин. вязкость, сантипуаз", "?"},
      {"Теплопроводность, Вт/(м*К)", "?"},
      {"Свойства воздуха на входе", ""},
      {"Температура, °C", "27,0"},
      {"Давление, Па", "?"},
      {"Плотность кг/куб.м, ", "?"},
      {"Теплоемкость, Дж/(кг*К)", "?"},
      {"Дин. вязкость, сантипуаз", "?"},
      {"Теплопроводность, Вт/(м*К)", "?"},
      {"Свойства воздуха на выходе", ""},
      {"Температура, °C", F(v("tairoutlet"), 4, 1)},
      {"Давление, Па", "?"},
      {"Плотность кг/куб.м, ", "?"},
      {"Теплоемкость, Дж/(кг*К)", "?"},
      {"Дин. вязкость, сантипуаз", "?"},
      {"Теплопроводность, Вт/(м*К)", "?"},
  };

  const fs::path pdf = dir_ / "customer.pdf";
  const CliRun w = Cli("--format json liqcooler sheet" + kDemo + " --kind customer --lang ru --pdf '" +
                       pdf.string() + "'");
  ASSERT_EQ(w.code, 0) << w.err;
  EXPECT_EQ(nlohmann::json::parse(w.out)["title"], "PT 2-500-7");
  const std::vector<std::string> lines = PdfTextLines(pdf);
  ASSERT_NE(FindPdfLine(lines, 0, "ДАТА И ВРЕМЯ РАСЧЕТА:", ""), -1);
  ASSERT_NE(FindPdfLine(lines, 0, "РЕЗУЛЬТАТ РАСЧЕТА", "", true), -1);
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
  EXPECT_EQ(FindPdfLine(lines, 0, "ТЕПЛООБМЕННАЯ РЕШЁТКА", "", true), -1);
  EXPECT_NE(ShellOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null").find("PT 2-500-7"), std::string::npos);
}

TEST_F(CliLiqcoolerSheet, TableAndWorkingSheetsCarryTheirOwnLines) {
  struct Case {
    const char* kind;
    std::string title;  // "" for the technical table's, which carries the date
    std::vector<std::pair<std::string, std::string>> lines;
  };
  const Case cases[] = {
      {"table", "", {{"Параметр", "Значение"}, {"Название жидкостного воздухоохладителя", "PT 2-500-7"}, {"Производительность явная, кВт", ""}, {"Уровень шума на расстояние 10,мдБа", ""}, {"Тип охладителя", "Кубический потолочный"}}},
      {"working", "Выбранный жидкостный воздухоохладитель", {{"Температура на входе,°C", "7,0"}, {"ТЕПЛООБМЕННАЯ РЕШЁТКА", ""}, {"Количество рядов, шт", "6"}, {"Шаг ламели, мм", "7,000"}, {"Количество вентиляторов в воздухоохладителе, шт", "2"}, {"СРЕДНИЕ СВОЙСТВА ВОЗДУХА", ""}}},
  };
  for (const Case& c : cases) {
    const fs::path pdf = dir_ / (std::string(c.kind) + ".pdf");
    const CliRun w = Cli("--format json liqcooler sheet" + kDemo + " --kind " + c.kind + " --pdf '" + pdf.string() + "'");
    ASSERT_EQ(w.code, 0) << w.err;
    const std::string title = nlohmann::json::parse(w.out)["title"];
    if (c.title.empty()) {
      EXPECT_EQ(title.rfind("PT 2-500-7 рас\x63\xD1\x87итано ", 0), 0u) << title;
    } else {
      EXPECT_EQ(title, c.title);
    }
    const std::vector<std::string> lines = PdfTextLines(pdf);
    for (const auto& [label, value] : c.lines) EXPECT_NE(FindPdfLine(lines, 0, label, value), -1) << c.kind << ": " << label;
    if (c.title.empty()) continue;
    // The sheet's name is wider than the value column on A4: it wraps onto the next line.
    const int name = FindPdfLine(lines, 0, "Название", "Выбранный жидкостный");
    ASSERT_NE(name, -1);
    EXPECT_EQ(lines[std::size_t(name) + 1], "воздухоохладитель");
  }
}

TEST_F(CliLiqcoolerSheet, RefusesBadInputAndUnwritableFiles) {
  const fs::path pdf = dir_ / "x.pdf";
  const std::string to = " --pdf '" + pdf.string() + "'";
  EXPECT_EQ(Cli("liqcooler sheet" + kDemo + " --kind summary" + to).code, 2);
  EXPECT_EQ(Cli("liqcooler sheet" + kDemo).code, 2);  // no --pdf
  // The window's checks: air colder than the liquid.
  const CliRun cold = Cli("liqcooler sheet" + kDesign + " --tair 5" + to);
  EXPECT_EQ(cold.code, 2);
  EXPECT_NE(cold.err.find("Температура воздуха должна быть больше температуры жидкости на входе"), std::string::npos)
      << cold.err;
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_EQ(Cli("liqcooler sheet" + kDemo + " --pdf '" + (dir_ / "no/such/x.pdf").string() + "'").code, 3);
}
