// coolsel-cli catcondenser select / aircooler select end to end on the demo catalogues: the rows,
// their order, values and proposed row equal the core selection's; the range messages and failed
// checks on one line after the program's name, as every command's errors, with exit 2; an empty
// listing; unreadable files with exit 3; the printed sheets read back with pdftotext.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/Condense.h"
#include "engines/DirectCooler.h"

#include "CliRun.h"
#include "PdfText.h"

using nlohmann::json;
using namespace coolsel;
namespace fs = std::filesystem;

namespace {

const std::string kRoot = COOLSEL_DATA_ROOT;

json Rows(const std::string& args) {
  const CliRun r = Cli("--format json " + args);
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  return r.code == 0 ? json::parse(r.out).at("rows") : json::array();
}

int DefaultRow(const json& rows) {
  int found = -1, count = 0;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i]["default"].get<bool>()) found = int(i), ++count;
  EXPECT_EQ(count, rows.empty() ? 0 : 1);
  return found;
}

std::string TempFile(const std::string& name, const std::string& bytes) {
  const fs::path p = fs::temp_directory_path() / (std::to_string(::getpid()) + name);
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

}  // namespace

TEST(CliCatCondenser, RowsOrderAndProposalEqualTheSelection) {
  CondenseCatalogue cat;
  std::string err;
  ASSERT_EQ(ReadCondenseCatalogue(kRoot + "/" + kCondenseCatalogue, cat, err), ReadStatus::Ok) << err;
  const struct {
    std::string args;
    void (*set)(CondenseInputs&);
  } cases[] = {
      {"", [](CondenseInputs&) {}},
      {"--duty 120 --tair 32 --tcond 48 --ref R22 --min-price no", [](CondenseInputs& in) {
         in.Duty = 120, in.Ambient = 32, in.Condens = 48, in.Ref = CondenseRef::R22, in.MinPrice = false;
       }},
      {"--by-dt yes --duty 30 --series QTB Kelvora --duct 350", [](CondenseInputs& in) {
         in.ByDt = true, in.Duty = 30, in.Series = {true, true, false, false, false}, in.Duct = 350;
       }},
      {"--ref R410A --poles 8 12 --circuits 2 --connection D EC --delivery any --noise-limit yes --max-noise 60", [](CondenseInputs& in) {
         in.Ref = CondenseRef::R410A, in.Poles = {false, false, true, true}, in.Circuits = {false, true};
         in.Connection = {true, false, false, true}, in.CurrentOnly = false, in.NoiseLimit = true, in.MaxNoise = 60;
       }},
  };
  for (const auto& c : cases) {
    CondenseInputs in;
    c.set(in);
    const CondenseRun run = CondenseSelect(cat.Models, in);
    const json rows = Rows("catcondenser select " + c.args);
    ASSERT_EQ(rows.size(), run.Rows.size()) << c.args;
    ASSERT_FALSE(rows.empty()) << c.args;
    EXPECT_EQ(DefaultRow(rows), run.Current) << c.args;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const CondenseModel& m = cat.Models[std::size_t(run.Rows[r])];
      EXPECT_EQ(rows[r]["Name"], m.Name);
      EXPECT_DOUBLE_EQ(rows[r]["Capacity"].get<double>(), CondenseCapacity(m, in) * 1000);
      EXPECT_DOUBLE_EQ(rows[r]["DTreq"].get<double>(), CondenseDTreq(m, in));
      EXPECT_EQ(rows[r]["row"], r + 1);
    }
  }
}

TEST(CliCatCondenser, RangeMessagesOnOneLineAndUnreadableFiles) {
  CliRun r = Cli("catcondenser select --tair -30 --tcond -5");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "coolsel-cli: Перепад между температурой конденсации и температурой окружающей среды не может быть "
            "больше 21К!; Недопустимо низкая температура конденсации(<0 град. Цельсия)!\n");
  EXPECT_EQ(r.out, "");
  r = Cli("catcondenser select --tcond 36.9");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "coolsel-cli: Перепад между температурой конденсации и температурой окружающей среды не может быть "
            "меньше 7К!\n");
  EXPECT_EQ(Cli("catcondenser select --tcond 37").code, 0);

  // A missing catalogue is an empty one; a short one cannot be read.
  EXPECT_EQ(Cli("--format json catcondenser select --file /nonexistent/condensers.dat").out, "{\n  \"rows\": []\n}\n");
  const std::string shortFile = TempFile("short_condensers.dat", std::string(2784, '\0'));
  r = Cli("catcondenser select --file " + shortFile);
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("2784 байт"), std::string::npos) << r.err;
  fs::remove(shortFile);
  EXPECT_EQ(Cli("catcondenser select --series XYZ").code, 2);
  EXPECT_EQ(Cli("catcondenser select --ref R600").code, 2);
}

TEST(CliAirCooler, RowsOrderAndProposalEqualTheSelection) {
  CoolersMass file;
  std::string err;
  ASSERT_EQ(ReadCoolerTable(kRoot + "/" + kCoolerLength, kRoot + "/" + kCoolerTable, file, err), ReadStatus::Ok);
  const struct {
    std::string args;
    void (*set)(CoolerInputs&);
  } cases[] = {
      {"", [](CoolerInputs&) {}},
      {"--tevap -25 --tair -18 --tliq 30 --duty 12000 --ref R22 --fins 5 7 --min-price no", [](CoolerInputs& in) {
         in.Tevap = -25, in.Tair = -18, in.Tliq = 30, in.QRequired = 12000, in.Ref = CoolerRef::R22;
         in.Fins = {false, true, false, true, false, false}, in.MinPrice = false;
       }},
      {"--series RZM VYH-UPF --tevap -31 --tair -25 --duty 20000 --t0-limits no", [](CoolerInputs& in) {
         in.Series = {false, false, false, true, false, false, true, false}, in.Tevap = -31, in.Tair = -25;
         in.QRequired = 20000, in.T0Limits = false;
       }},
      {"--ref R23 --series NKY --tevap -72 --tair -62 --tliq -25 --duty 3000", [](CoolerInputs& in) {
         in.Ref = CoolerRef::R23, in.Series = {false, false, false, false, true, false, false, false};
         in.Tevap = -72, in.Tair = -62, in.Tliq = -25, in.QRequired = 3000;
       }},
      {"--delivery any --band-min 80 --band-max 200 --duty 9000", [](CoolerInputs& in) {
         in.CurrentOnly = false, in.BandMin = 80, in.BandMax = 200, in.QRequired = 9000;
       }},
  };
  for (const auto& c : cases) {
    CoolerInputs in;
    c.set(in);
    CoolersMass coolers = file;
    const CoolerSelection s = CoolerSelect(coolers, in);
    const json rows = Rows("aircooler select " + c.args);
    ASSERT_EQ(rows.size(), s.Rows.size()) << c.args;
    ASSERT_FALSE(rows.empty()) << c.args;
    EXPECT_EQ(DefaultRow(rows), s.Current) << c.args;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const Cooler& k = coolers[std::size_t(s.Rows[r])];
      EXPECT_EQ(rows[r]["Name"], k.Name);
      EXPECT_DOUBLE_EQ(rows[r]["Capacity"].get<double>(), CoolerListedCapacity(coolers, s, int(r)));
      EXPECT_EQ(rows[r]["DT"], s.Grid[r][2]);
      EXPECT_TRUE(rows[r].contains(CoolerFamilyOf(k) == CoolerFamily::BlastFreezer ? "Dp" : "Throw"));
    }
  }
}

TEST(CliAirCooler, ChecksNothingListedAndUnreadableFiles) {
  CliRun r = Cli("aircooler select --ref R23 --tevap -85 --tair -75 --tliq -25");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "coolsel-cli: Для R23 температура кипения не допускается ниже -80°C\n");
  r = Cli("aircooler select --tevap 11 --tair 15 --tliq 51");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "coolsel-cli: Температура кипения не допускается выше +10°C; "
            "Температура жидкости на входе в воздухоохладитель должна укладываться между+10°Cи+50°C\n");
  EXPECT_EQ(r.out, "");

  r = Cli("--format json aircooler select --fins 12");  // no standard model has 12 mm fins
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "{\n  \"rows\": []\n}\n");
  EXPECT_EQ(r.err, "coolsel-cli: " + std::string(kCoolerNoneMessage) + "\n");
  r = Cli("--format json aircooler select --length /nonexistent/Length.dat");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(json::parse(r.out)["rows"].size(), 0u);

  const std::string bad = TempFile("Length.dat", std::string("\x05\x00", 2));
  r = Cli("aircooler select --length " + bad);
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("Length.dat"), std::string::npos) << r.err;
  fs::remove(bad);
}

class CliCatalogueSheets : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Cli("aircooler --help").out.find("\n  sheet") == std::string::npos)
      GTEST_SKIP() << "coolsel-cli built without Qt: no sheet command";
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
};

TEST_F(CliCatalogueSheets, SheetsHoldTheTechnicalTablesOfTheChosenModels) {
  const fs::path pdf = fs::temp_directory_path() / (std::to_string(::getpid()) + "catalogue-sheet.pdf");
  const json rows = Rows("aircooler select --duty 9000");
  const std::string proposed = rows.at(std::size_t(DefaultRow(rows)))["Name"];
  CliRun r = Cli("--format json aircooler sheet --duty 9000 --pdf '" + pdf.string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["title"].get<std::string>().rfind(proposed + " расcчитано ", 0), 0u);
  std::vector<std::string> lines = PdfTextLines(pdf);
  auto has = [&](const std::string& label, const std::string& value) {
    return FindPdfLine(lines, 0, Squeeze(label), Squeeze(value), value.empty()) >= 0;
  };
  EXPECT_TRUE(has("Наименование воздухоохладителя", proposed));
  EXPECT_TRUE(has("Требуемая холодопроизводительность, Вт", "9000"));
  EXPECT_TRUE(has("РЕЗУЛЬТАТ РАСЧЕТА", ""));

  r = Cli("catcondenser sheet --model 'ZTB 808-6V' --duty 150 --pdf '" + pdf.string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  lines = PdfTextLines(pdf);
  EXPECT_TRUE(has("Выбранный конденсатор:", "ZTB 808-6V"));
  EXPECT_TRUE(has("Тип", "V-образный"));
  EXPECT_TRUE(has("Диапазон применения по температуре окружающего воздуха, °C", "от -50 до +40"));
  EXPECT_TRUE(has("Требуемая теплопроизводительность, кВт", "150"));
  EXPECT_EQ(Cli("catcondenser sheet --model 'нет такой' --pdf '" + pdf.string() + "'").code, 2);
  fs::remove(pdf);
}
