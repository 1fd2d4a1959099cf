// The project: its file round-trips and refuses what is not a project, a later version still
// opens; a whole run keeps failing positions apart, gives the same on any thread count, keeps a
// chosen design and stops when cancelled; the result table in its three formats.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "modules/Project.h"
#include "modules/ProjectResult.h"
#include "numerics/Csv.h"
#include "properties/Xlsx.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

fs::path TempPath(const std::string& name) {
  return fs::temp_directory_path() / ("coolsel-project-" + std::to_string(::getpid()) + "-" + name);
}

Project Sample() {
  Project p;
  p.customer = "ООО \"Магазин\"";
  ProjectPosition a;
  a.family = "drycooler";
  a.tag = "Камера 1";
  a.quantity = 3;
  a.options = {{"tair", "32"}, {"fins", "0,1"}, {"tliq-in", "-5.5"}};
  a.hasDesign = true;
  a.design = {"DCV 71.3.3", 5, 5620.5, {{"Capacity", 81234.5}, {"AirFlowx", 6.25}}};
  a.userChosen = true;
  a.status = kPositionOk;
  a.messages = {"замечание"};
  ProjectPosition b;
  b.family = "unit";
  b.tag = "ККБ";
  b.status = kPositionFailed;
  b.messages = {"Температура воздуха должна быть меньше", "вторая"};
  p.positions = {a, b, ProjectPosition{"aircooler", "", 1, {}, false, {}, false, "", {}}};
  return p;
}

}  // namespace

TEST(Project, FileRoundTripsAndStartsWithItsVersion) {
  const Project p = Sample();
  const fs::path file = TempPath("roundtrip.json");
  std::string error;
  ASSERT_TRUE(SaveProject(file.string(), p, error)) << error;
  Project back;
  ASSERT_EQ(LoadProject(file.string(), back, error), ReadStatus::Ok) << error;
  EXPECT_EQ(back, p);
  // What is saved again is the same text: nothing lost or reordered.
  EXPECT_EQ(ProjectToJson(back), ProjectToJson(p));
  EXPECT_NE(ProjectToJson(p).find("\"version\": 1"), std::string::npos);
  fs::remove(file);
  EXPECT_EQ(LoadProject(file.string(), back, error), ReadStatus::Missing);
}

TEST(Project, LaterVersionOpensAndBadFilesAreNamed) {
  Project p;
  std::string error;
  ASSERT_TRUE(ProjectFromJson(R"({"version": 7, "future": {"x": 1}, "positions": [
      {"family": "condenser", "tag": "K", "quantity": 2, "colour": "red", "options": {"tair": "30"}}]})",
                              p, error))
      << error;
  ASSERT_EQ(p.positions.size(), 1u);
  EXPECT_EQ(p.positions[0].quantity, 2);
  EXPECT_EQ(p.positions[0].options, (std::vector<std::pair<std::string, std::string>>{{"tair", "30"}}));

  const Project before = Sample();
  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"not json", "не JSON"},
      {R"([1, 2])", "не объект"},
      {R"({"positions": []})", "\"version\""},
      {R"({"version": "1"})", "\"version\""},
      {R"({"version": 1, "positions": {}})", "\"positions\""},
      {R"({"version": 1, "positions": [{"family": "drycooler"}, {"family": "fridge"}]})", "позиция 2: неизвестное семейство"},
      {R"({"version": 1, "positions": [{"family": "drycooler", "quantity": 0}]})", "\"quantity\""},
      {R"({"version": 1, "positions": [{"family": "drycooler", "quantity": 1.5}]})", "\"quantity\""},
      {R"({"version": 1, "positions": [{"family": "drycooler", "options": {"tair": 30}}]})", "\"tair\""},
      {R"({"version": 1, "positions": [{"family": "drycooler", "design": {"row": 2}}]})", "\"name\""},
      {R"({"version": 1, "positions": [{"family": "drycooler", "design": {"name": "A", "price": "x"}}]})", "\"price\""},
      {R"({"version": 1, "positions": [{"family": "drycooler", "messages": [1]}]})", "\"messages\""},
  };
  for (const auto& c : bad) {
    Project kept = before;
    error.clear();
    EXPECT_FALSE(ProjectFromJson(c.text, kept, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    EXPECT_EQ(kept, before) << c.text;
  }
}

namespace {

// A stand-in selection: the tag says what it lists.
PositionSelection FakeSelect(const ProjectPosition& p) {
  PositionSelection s;
  if (p.tag == "checks fail") {
    s.messages = {"Температура воздуха должна быть меньше температуры жидкости на входе"};
    return s;
  }
  s.ran = true;
  if (p.tag == "none proposed") {
    s.rows = {{"X", 1, 10, {}}};
    return s;
  }
  const double q = std::stod(p.options.at(0).second);
  s.rows = {{"small " + p.tag, 1, q, {{"Capacity", q}}}, {"big " + p.tag, 2, 2 * q, {{"Capacity", 2 * q}}}};
  s.proposed = 1;
  s.messages = {"note " + p.tag};
  return s;
}

Project RunInput() {
  Project p;
  for (int i = 0; i < 9; ++i)
    p.positions.push_back({"drycooler", "P" + std::to_string(i), 1, {{"duty", std::to_string(10 + i)}}, false, {}, false, "", {}});
  p.positions[2].tag = "checks fail";
  p.positions[6].tag = "none proposed";
  return p;
}

}  // namespace

TEST(Project, RunKeepsFailuresApartAndDoesNotDependOnThreads) {
  Project serial = RunInput();
  std::vector<int> seen;
  ASSERT_TRUE(RunProject(serial, FakeSelect, 1, [&](int done, int total) {
    EXPECT_EQ(total, 9);
    seen.push_back(done);
  }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (std::size_t i = 0; i < serial.positions.size(); ++i) {
    const ProjectPosition& p = serial.positions[i];
    if (i == 2) {
      EXPECT_EQ(p.status, kPositionFailed);
      EXPECT_FALSE(p.hasDesign);
      ASSERT_EQ(p.messages.size(), 1u);
      EXPECT_NE(p.messages[0].find("Температура воздуха"), std::string::npos);
    } else if (i == 6) {
      EXPECT_EQ(p.status, kPositionFailed);
      EXPECT_EQ(p.messages, std::vector<std::string>{"нет предложенной модели"});
    } else {
      EXPECT_EQ(p.status, kPositionOk) << i;
      ASSERT_TRUE(p.hasDesign);
      EXPECT_EQ(p.design.name, "big " + p.tag);
      EXPECT_EQ(p.design.row, 2);
      EXPECT_EQ(p.design.price, 2 * (10.0 + double(i)));
      EXPECT_EQ(p.messages, std::vector<std::string>{"note " + p.tag});
    }
  }
  for (int threads : {2, 4, 0}) {
    Project parallel = RunInput();
    ASSERT_TRUE(RunProject(parallel, FakeSelect, threads));
    EXPECT_EQ(parallel, serial) << threads;
  }
}

TEST(Project, RerunKeepsTheUsersDesignWhileListed) {
  Project p = RunInput();
  p.positions.resize(2);
  for (ProjectPosition& q : p.positions) {
    q.hasDesign = q.userChosen = true;
    q.design.name = "small " + q.tag;
  }
  p.positions[1].design.name = "gone";
  ASSERT_TRUE(RunProject(p, FakeSelect, 1));
  EXPECT_EQ(p.positions[0].design.row, 1);  // the user's row, not the proposed one
  EXPECT_TRUE(p.positions[0].userChosen);
  EXPECT_EQ(p.positions[1].design.name, "big P1");  // no longer listed: the proposal
  EXPECT_FALSE(p.positions[1].userChosen);
}

TEST(Project, CancelledRunLeavesPositionsNotReached) {
  Project p = RunInput();
  const Project before = p;
  std::atomic<bool> cancel{false};
  EXPECT_FALSE(RunProject(
      p, FakeSelect, 1, [&](int done, int) { cancel = done >= 3; }, &cancel));
  EXPECT_EQ(p.positions[1].status, kPositionOk);
  for (std::size_t i = 3; i < p.positions.size(); ++i) EXPECT_EQ(p.positions[i], before.positions[i]) << i;
}

TEST(Project, ResultTableInEachFormat) {
  Project p = RunInput();
  p.positions.resize(3);
  p.positions[0].tag = "Камера, \"1\"";
  p.positions[0].quantity = 4;
  ASSERT_TRUE(RunProject(p, FakeSelect, 1));

  const nlohmann::json j = nlohmann::json::parse(ProjectResultJson(p));
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0]["tag"], "Камера, \"1\"");
  EXPECT_EQ(j[0]["quantity"], 4);
  EXPECT_EQ(j[0]["status"], "ok");
  EXPECT_EQ(j[0]["Name"], "big Камера, \"1\"");
  EXPECT_EQ(j[0]["row"], 2);
  EXPECT_EQ(j[0]["Price"], 20.0);
  EXPECT_EQ(j[2]["status"], "failed");
  EXPECT_FALSE(j[2].contains("Name") || j[2].contains("row") || j[2].contains("Price"));
  EXPECT_EQ(j[2]["messages"].size(), 1u);

  CsvRows csv;
  std::string error;
  ASSERT_TRUE(ParseCsv(ProjectResultCsv(p), csv, error)) << error;
  ASSERT_EQ(csv.size(), 4u);
  EXPECT_EQ(csv[0], (std::vector<std::string>{"tag", "family", "quantity", "status", "Name", "row", "Price", "messages"}));
  EXPECT_EQ(csv[1], (std::vector<std::string>{"Камера, \"1\"", "drycooler", "4", "ok", "big Камера, \"1\"", "2", "20.0",
                                              "note Камера, \"1\""}));
  EXPECT_EQ(csv[3][4], "");

  const fs::path book = TempPath("result.XLSX");
  ASSERT_TRUE(WriteProjectResult(book.string(), p, error)) << error;
  std::vector<XlsxSheet> sheets;
  ASSERT_TRUE(ReadXlsxFile(book.string(), sheets, error)) << error;
  ASSERT_EQ(sheets.size(), 1u);
  for (std::size_t r = 0; r < csv.size(); ++r)
    for (std::size_t c = 0; c < csv[r].size(); ++c)
      if (c == 6 && r > 0 && !csv[r][c].empty())
        EXPECT_EQ(std::stod(std::string(sheets[0].cells.Text(int(r) + 1, int(c) + 1))), std::stod(csv[r][c]));
      else
        EXPECT_EQ(sheets[0].cells.Text(int(r) + 1, int(c) + 1), csv[r][c]) << r << "," << c;
  fs::remove(book);

  EXPECT_FALSE(WriteProjectResult(TempPath("result.txt").string(), p, error));
  EXPECT_NE(error.find(".xlsx"), std::string::npos);
  EXPECT_FALSE(fs::exists(TempPath("result.txt")));
}
