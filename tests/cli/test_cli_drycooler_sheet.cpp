// coolsel-cli drycooler sheet: the customer sheet of a rated demo design written to PDF and read
// back with pdftotext holds every line of the sheet in both interface languages, with the
// rating's figures; the other two sheets, the document title, and refused input and files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "numerics/UnitUtil.h"

#include "CliRun.h"
#include "PdfText.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemoList = std::string(COOLSEL_DATA_ROOT) + "/DryCoolers/Drycoolers/Main.DCList";

nlohmann::json Rated(const std::string& args) {
  const CliRun r = Cli("--format json drycooler rate " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

std::string F(double v, int p, int d) { return coolsel::FormatFixed(v, p, d, ','); }

}  // namespace

class CliDrycoolerSheet : public SheetCommandTest {
 protected:
  CliDrycoolerSheet() : SheetCommandTest("drycooler") {}
};

// The first demo design, a fan design, rated at the window's initial conditions (water
// 45 °C at 20 m³/h, the outlet derived): the customer sheet in its order, in both languages.
TEST_F(CliDrycoolerSheet, CustomerSheetOfARatedDemoDesignHoldsEveryLine) {
  const std::string design = "--list '" + kDemoList + "' --index 0";
  const nlohmann::json r = Rated(design);
  ASSERT_EQ(r["AirMethod"], 1);
  ASSERT_EQ(r["enable"], true);
  const double capacity = r["Capacity"], tout = r["tliqoutlet"], air = r["AirFlowx"];
  const double apd = r["APD"], lpd = r["LPD"], hpd = r["HPD"], power = r["CoilPower"];
  const int fans = r["FanNumber"];

  // Label and value ("?" for a value only required to be there, "" for a heading).
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Параметр", "Значение"},
      {"Название", "Выбранный сухой охладитель"},
      {"ИСХОДНЫЕ ДАННЫЕ", ""},
      {"По воздуху:", ""},
      {"Температура на входе°C", "30"},
      {"Влажность,%", "0"},
      {"Высота, км", "0"},
      {"По жидкости:", ""},
      {"Название жидкости", "Вода"},
      {"Температура жидкости на входе,°C", "45"},
      {"Расход жидкости, куб.м/ч", "20"},
      {"РЕЗУЛЬТАТЫ", ""},
      {"Производительность, кВт", F(capacity / 1000, 4, 1)},
      {"Температура на входе,°C", "45,0"},
      {"Температура на выходе,°C", F(tout, 4, 1)},
      {"Расход воздуха, куб.м/ч", F(air * 3600, 10, 0)},
      {"Расход жидкости, куб.м/ч", "20"},
      {"Потери давления по воздуху, Па", F(apd, 4, 1)},
      {"Потери давления по жидкости общие, кПа", F(lpd / 1000, 4, 1)},
      {"Потери давления в коллекторах, входных и выходных патрубках, кПа", F(hpd / 1000, 4, 1)},
      {"Потребляемая мощность, кВт", F(power, 3, 2)},
      {"Уровень шума, дБа", "?"},
      {"Тип охладителя", "?"},
      {"Габаритные размеры, мм", "?"},
      {"Площадь теплообменной поверхности кв.м", "?"},
      {"Внутренний объем,л", "?"},
      {"Масса, кг", "?"},
      {"Присоединения", "?"},
      {"Количество вентиляторов", std::to_string(fans)},
      {"Розничная цена, евро", "?"},
      {"ВЕНТИЛЯТОРЫ", ""},
      {"Количество вентиляторов в драйкулере, шт", std::to_string(fans)},
      {"Название", r["FanName"].get<std::string>()},
      {"Тип вентилятора", "?"},
      {"Максимальная потребляемая мощность, кВт", "?"},
      {"Максимальный рабочий ток, А", "?"},
      {"Количество полюсов вентилятора", "?"},
      {"Диаметр крыльчатки, мм", "?"},
      {"Электропитание", "?"},
      {"СРЕДНИЕ СВОЙСТВА ЖИДКОСТИ", ""},
      {"Температура, °C", F((45 + tout) / 2, 4, 1)},
      {"Плотность кг/куб.м, ", "?"},
      {"Теплоемкость, Дж/(кг*К)", "?"},
      {"Дин. вязкость, сантипуаз", "?"},
      {"Теплопроводность, Вт/(м*К)", "?"},
      {"СРЕДНИЕ СВОЙСТВА ВОЗДУХА", ""},
      {"Температура, °C", F((30 + r["tairoutlet"].get<double>()) / 2, 4, 1)},
      {"Давление, Па", "?"},
      {"Плотность кг/куб.м, ", "?"},
      {"Теплоемкость, Дж/(кг*К)", "?"},
      {"Дин. вязкость, сантипуаз", "?"},
      {"Теплопроводность, Вт/(м*К)", "?"},
  };

  // Russian by default and with the sheet's own --lang ru.
  for (const char* lang : {"", "ru"}) {
    const fs::path pdf = dir_ / (std::string("customer-") + lang + ".pdf");
    const CliRun w = Cli("--format json drycooler sheet " + design + " --kind customer" +
                         (*lang ? std::string(" --lang ") + lang : std::string()) + " --pdf '" + pdf.string() + "'");
    ASSERT_EQ(w.code, 0) << w.err;
    EXPECT_EQ(nlohmann::json::parse(w.out)["title"], "Выбранный сухой охладитель");
    const std::vector<std::string> lines = PdfTextLines(pdf);
    ASSERT_NE(FindPdfLine(lines, 0, "ДАТА И ВРЕМЯ РАСЧЕТА:", ""), -1) << lang;
    ASSERT_NE(FindPdfLine(lines, 0, "РЕЗУЛЬТАТ РАСЧЕТА", ""), -1) << lang;
    std::size_t at = 0;
    for (const auto& [label, value] : want) {
      int i = -1;
      if (value == "?") {
        // Some value after the dots.
        for (std::size_t k = at; k < lines.size() && i < 0; ++k)
          if (lines[k].rfind(Squeeze(label), 0) == 0 && lines[k].size() > Squeeze(label).size()) i = int(k);
      } else {
        i = FindPdfLine(lines, at, label, value);
        if (value.empty() && i >= 0 && lines[std::size_t(i)] != Squeeze(label)) i = -1;
      }
      EXPECT_NE(i, -1) << lang << ": " << label << " … " << value;
      if (i >= 0) at = std::size_t(i) + 1;
    }
    // No coil construction on the customer's sheet.
    EXPECT_EQ(FindPdfLine(lines, 0, "ТЕПЛООБМЕННАЯ РЕШЁТКА", ""), -1);
    const std::string info = ShellOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    EXPECT_NE(info.find("Выбранный сухой охладитель"), std::string::npos) << info;
  }
}

TEST_F(CliDrycoolerSheet, TableAndWorkingSheetsCarryTheirOwnLines) {
  struct Case {
    const char* kind;
    std::vector<std::pair<std::string, std::string>> lines;
    std::string titleEnd;
  };
  const Case cases[] = {
      {"table", {{"Параметр", "Значение"}, {"Название сухого охладителя", ""}, {"Запас по производительности, %", ""}}, ""},
      {"working", {{"ТЕПЛООБМЕННАЯ РЕШЁТКА", ""}, {"Количество койлов, шт", ""}, {"Материал ламелей", "алюминий"}}, " производственная распечатка"},
  };
  for (const Case& c : cases) {
    const fs::path pdf = dir_ / (std::string(c.kind) + ".pdf");
    const CliRun w = Cli("--format json drycooler sheet --list '" + kDemoList + "' --index 0 --kind " + c.kind +
                         " --pdf '" + pdf.string() + "'");
    ASSERT_EQ(w.code, 0) << w.err;
    const std::string title = nlohmann::json::parse(w.out)["title"];
    if (!c.titleEnd.empty()) {
      EXPECT_TRUE(title.ends_with(c.titleEnd)) << title;
    } else {
      EXPECT_NE(title.find(" рас\x63\xD1\x87итано "), std::string::npos) << title;
    }
    const std::vector<std::string> lines = PdfTextLines(pdf);
    for (const auto& [label, value] : c.lines) EXPECT_NE(FindPdfLine(lines, 0, label, value), -1) << c.kind << ": " << label;
  }
}

TEST_F(CliDrycoolerSheet, RefusesBadInputAndUnwritableFiles) {
  const std::string design = "--list '" + kDemoList + "' --index 0";
  const fs::path pdf = dir_ / "x.pdf";
  EXPECT_EQ(Cli("drycooler sheet " + design + " --kind summary --pdf '" + pdf.string() + "'").code, 2);
  EXPECT_EQ(Cli("drycooler sheet " + design + " --lang de --pdf '" + pdf.string() + "'").code, 2);
  EXPECT_EQ(Cli("drycooler sheet " + design).code, 2);  // no --pdf
  EXPECT_EQ(Cli("drycooler sheet " + design + " --tliq-in 20 --pdf '" + pdf.string() + "'").code, 2);
  EXPECT_FALSE(fs::exists(pdf));
  const CliRun r = Cli("drycooler sheet " + design + " --pdf '" + (dir_ / "no/such/folder/x.pdf").string() + "'");
  EXPECT_EQ(r.code, 3) << r.err;
  // A sheet replaces an existing file whole, and leaves no temporary file beside it.
  { std::ofstream(pdf) << "old"; }
  ASSERT_EQ(Cli("drycooler sheet " + design + " --pdf '" + pdf.string() + "'").code, 0);
  std::ifstream in(pdf, std::ios::binary);
  const std::string head(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(head.rfind("%PDF", 0), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 1);
}
