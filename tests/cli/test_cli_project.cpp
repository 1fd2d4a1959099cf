// coolsel-cli project: the example schedule with one position of every family, plus one whose
// checks fail, runs end to end and each proposed design is the one its family's select proposes
// alone; a bad cell stops the run naming its row and column; the project file kept by --save is
// listed, grown and shrunk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unistd.h>

#include "CliRun.h"
#include "numerics/Csv.h"
#include "properties/Xlsx.h"
#include "properties/XlsxWrite.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kExample = std::string(COOLSEL_TEST_DATA) + "/../../examples/schedule.csv";

class CliProject : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("coolsel-project-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

// The proposed row of `family select` with the schedule's cells as options, run alone.
json ProposedAlone(const std::string& family, const std::vector<std::pair<std::string, std::string>>& options) {
  std::string args = "--format json " + family + " select";
  for (const auto& [k, v] : options) args += " '--" + k + "=" + v + "'";
  const CliRun r = Cli(args);
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  const json j = json::parse(r.out, nullptr, false);
  const json& rows = j.is_object() ? j["rows"] : j;
  for (const json& row : rows)
    if (row["default"].get<bool>()) return row;
  return json();
}

}  // namespace

TEST_F(CliProject, EveryFamilyAsItsSelectAloneAndAFailureDoesNotStopTheRest) {
  coolsel::CsvRows cells;
  std::string error;
  ASSERT_TRUE(coolsel::ParseCsv(Read(kExample), cells, error)) << error;
  const std::vector<std::string>& heads = cells[0];
  // A dry cooler in air warmer than the liquid entering (45 °C): the window's checks refuse it.
  std::string text = Read(kExample);
  std::vector<std::string> failing(heads.size());
  for (std::size_t c = 0; c < heads.size(); ++c) {
    if (heads[c] == "family") failing[c] = "drycooler";
    if (heads[c] == "tag") failing[c] = "Холодная жидкость";
    if (heads[c] == "tair") failing[c] = "50";
  }
  text = text + coolsel::CsvLine(failing);
  // …and one more after it, which must still run.
  text = text + cells[1][0];
  for (std::size_t c = 1; c < heads.size(); ++c) text += "," + std::string(c == 1 ? "после отказа" : "");
  text += "\n";
  const std::string schedule = Write("schedule.csv", text);

  const CliRun run = Cli("--format json project run --from '" + schedule + "' --to '" + Path("result.json") +
                         "' --save '" + Path("project.json") + "'");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("позиция \"Холодная жидкость\" (drycooler): не подобрана: "), std::string::npos) << run.err;
  const json result = json::parse(Read(Path("result.json")));
  ASSERT_EQ(result.size(), cells.size() + 1);

  std::set<std::string> families;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const json& p = result[i];
    const std::vector<std::string>& line = i + 1 < cells.size() ? cells[i + 1] : std::vector<std::string>{};
    if (p["tag"] == "Холодная жидкость") {
      EXPECT_EQ(p["status"], "failed");
      EXPECT_FALSE(p.contains("Name") || p.contains("row") || p.contains("Price"));
      ASSERT_FALSE(p["messages"].empty());
      EXPECT_NE(p["messages"].back().get<std::string>().find("Температура воздуха"), std::string::npos) << p;
      continue;
    }
    EXPECT_EQ(p["status"], "ok") << p;
    EXPECT_TRUE(p["messages"].is_array());
    families.insert(p["family"].get<std::string>());
    std::vector<std::pair<std::string, std::string>> options;
    for (std::size_t c = 3; c < line.size(); ++c)
      if (!line[c].empty()) options.emplace_back(heads[c], line[c]);
    if (!line.empty()) {
      EXPECT_EQ(p["family"], line[0]);
      EXPECT_EQ(p["tag"], line[1]);
      EXPECT_EQ(p["quantity"], std::stoi(line[2]));
    } else {
      EXPECT_EQ(p["quantity"], 1);  // empty cell: one
    }
    const json alone = ProposedAlone(p["family"], options);
    ASSERT_TRUE(alone.is_object()) << p;
    EXPECT_EQ(p["Name"], alone["Name"]) << p["tag"];
    EXPECT_EQ(p["row"], alone["row"]) << p["tag"];
    EXPECT_EQ(p["Price"], alone["Price"]) << p["tag"];
  }
  EXPECT_EQ(families, (std::set<std::string>{"drycooler", "liqcooler", "condenser", "evaporator", "catcondenser",
                                             "aircooler", "unit"}));

  // The printed positions and the saved project say the same.
  const CliRun list = Cli("--format json project list '" + Path("project.json") + "'");
  ASSERT_EQ(list.code, 0) << list.err;
  const json listed = json::parse(list.out);
  ASSERT_EQ(listed, json::parse(run.out));
  for (std::size_t i = 0; i < result.size(); ++i) {
    EXPECT_EQ(listed[i]["status"], result[i]["status"]);
    EXPECT_EQ(listed[i]["Name"], result[i].value("Name", json()));
  }

  // The same schedule as a workbook, its numbers stored as numbers, gives the same result.
  {
    coolsel::CsvRows all;
    ASSERT_TRUE(coolsel::ParseCsv(text, all, error)) << error;
    std::vector<std::vector<coolsel::XlsxCell>> cells(all.size());
    for (std::size_t r = 0; r < all.size(); ++r)
      for (const std::string& v : all[r]) {
        std::size_t used = 0;
        double x = 0;
        try {
          x = std::stod(v, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        cells[r].push_back(!v.empty() && used == v.size() ? coolsel::XlsxCell::Number(x) : coolsel::XlsxCell{v, std::nullopt});
      }
    ASSERT_TRUE(coolsel::WriteXlsxTable(Path("schedule.xlsx"), "schedule", cells, error)) << error;
    const CliRun x = Cli("project run --from '" + Path("schedule.xlsx") + "' --to '" + Path("from-book.json") + "'");
    ASSERT_EQ(x.code, 0) << x.err;
    EXPECT_EQ(json::parse(Read(Path("from-book.json"))), result);
  }

  // A workbook result holds the same names, rows and prices.
  ASSERT_EQ(Cli("project run --from '" + schedule + "' --to '" + Path("result.xlsx") + "'").code, 0);
  std::vector<coolsel::XlsxSheet> sheets;
  ASSERT_TRUE(coolsel::ReadXlsxFile(Path("result.xlsx"), sheets, error)) << error;
  const coolsel::CellGrid& g = sheets.at(0).cells;
  EXPECT_EQ(g.Text(1, 5), "Name");
  for (std::size_t i = 0; i < result.size(); ++i) {
    const int r = int(i) + 2;
    EXPECT_EQ(g.Text(r, 1), result[i]["tag"].get<std::string>());
    EXPECT_EQ(g.Text(r, 4), result[i]["status"].get<std::string>());
    EXPECT_EQ(std::string(g.Text(r, 5)), result[i].value("Name", std::string()));
    if (result[i].contains("Price")) {
      EXPECT_DOUBLE_EQ(std::stod(std::string(g.Text(r, 7))), result[i]["Price"].get<double>());
    }
  }
}

TEST_F(CliProject, BadCellStopsTheRunNamingRowAndColumn) {
  const std::string ok = "drycooler,A,30,\n";
  const struct {
    std::string rows, message;
  } cases[] = {
      {ok + "liqcooler,B,,7\n", "строка 3, столбец D (extra): у команды liqcooler select нет параметра --extra"},
      {ok + "drycooler,B,abc,\n", "строка 3, столбец C (tair): "},
      {"fridge,A,,\n", "строка 2, столбец A (family): \"fridge\" — нет такого семейства"},
      {ok + ok + "unit,C,x,\n", "строка 4, столбец C (tair): "},
  };
  for (const auto& c : cases) {
    const std::string schedule = Write("bad.csv", "family,tag,tair,extra\n" + c.rows);
    const CliRun r = Cli("project run --from '" + schedule + "' --to '" + Path("r.json") + "'");
    EXPECT_EQ(r.code, 2) << c.rows;
    EXPECT_NE(r.err.find("coolsel-cli: " + c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("r.json")));
  }
  const struct {
    std::string head, row, message;
  } values[] = {
      {"family,tag,quantity", "drycooler,A,0", "строка 2, столбец C (quantity): \"0\" — нужно целое число от 1"},
      {"family,tag,range", "drycooler,A,bad", "строка 2, столбец C (range): --range: bad not in"},
      {"family,tag,fins", "drycooler,A,\"0,9\"", "строка 2, столбец C (fins): --fins: \"9\" — нет такого пункта"},
      {"family,tag,page", "unit,A,cellar", "строка 2, столбец C (page): "},
      {"family,tag,help", "unit,A,1", "строка 2, столбец C (help): у команды unit select нет параметра --help"},
  };
  for (const auto& c : values) {
    const std::string schedule = Write("bad.csv", c.head + "\n" + c.row + "\n");
    const CliRun r = Cli("project run --from '" + schedule + "' --to '" + Path("r.json") + "'");
    EXPECT_EQ(r.code, 2) << c.row;
    EXPECT_NE(r.err.find("coolsel-cli: " + c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(Cli("project run --from '" + Path("missing.csv") + "' --to '" + Path("r.json") + "'").code, 3);
  EXPECT_EQ(Cli("project run --from '" + Write("broken.xlsx", "not a workbook") + "' --to '" + Path("r.json") + "'").code, 3);
  EXPECT_EQ(Cli("project run --from '" + kExample + "' --to '" + Path("r.txt") + "'").code, 2);
  EXPECT_FALSE(fs::exists(Path("r.json")));
}

TEST_F(CliProject, AddListAndRemoveOnAProjectFile) {
  const std::string project = Path("p.json");
  const CliRun add = Cli("--format json project add '" + project + "' drycooler --tag 'Камера 5' --quantity 2 --tair 32 --duty=60 --fins 0,1");
  ASSERT_EQ(add.code, 0) << add.err;
  const json alone = ProposedAlone("drycooler", {{"tair", "32"}, {"duty", "60"}, {"fins", "0,1"}});
  const CliRun unit = Cli("--format json project add '" + project + "' unit --page units --ref R404A --tair 30 --tevap -10 --duty 5");
  ASSERT_EQ(unit.code, 0) << unit.err;
  json listed = json::parse(Cli("--format json project list '" + project + "'").out);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["tag"], "Камера 5");
  EXPECT_EQ(listed[0]["quantity"], 2);
  EXPECT_EQ(listed[0]["Name"], alone["Name"]);
  EXPECT_EQ(listed[0]["row"], alone["row"]);
  EXPECT_EQ(listed[1]["Name"], ProposedAlone("unit", {{"page", "units"}, {"ref", "R404A"}, {"tair", "30"}, {"tevap", "-10"}, {"duty", "5"}})["Name"]);
  const json file = json::parse(Read(project));
  EXPECT_EQ(file["version"], 1);
  EXPECT_EQ(file["positions"][0]["options"], (json{{"tair", "32"}, {"duty", "60"}, {"fins", "0,1"}}));

  EXPECT_EQ(Cli("project add '" + project + "' drycooler --nosuch 1").code, 2);
  EXPECT_EQ(Cli("project add '" + project + "' drycooler --range bad").code, 2);
  EXPECT_EQ(json::parse(Read(project)), file);  // refused additions leave the file as it was

  ASSERT_EQ(Cli("project remove '" + project + "' --tag 'Камера 5'").code, 0);
  listed = json::parse(Cli("--format json project list '" + project + "'").out);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["family"], "unit");
  EXPECT_EQ(Cli("project remove '" + project + "' --position 2").code, 2);
  EXPECT_EQ(Cli("project list '" + Write("bad.json", "{\"positions\": []}") + "'").code, 3);
  EXPECT_EQ(Cli("project list '" + Path("none.json") + "'").code, 3);
}
