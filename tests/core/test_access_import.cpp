// Access files through libmdb, checked against what mdbtools' own programs report of the same
// files (mdb-tables, mdb-count, mdb-json), and the import's behaviour on damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/AccessImport.h"
#include "shell/DataSources.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

const std::string kAccess = COOLSEL_SHARED_DATA "/access/";

std::string Program(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.push_back(l);
  return lines;
}

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class AccessFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(AccessFiles, TablesCountsAndFirstValuesAsMdbtoolsReports) {
  const std::string file = kAccess + GetParam();
  if (Program("command -v mdb-json").empty()) GTEST_SKIP() << "mdbtools' programs are not installed";
  const std::vector<DbTable> tables = ReadAccessTables(file);
  std::vector<std::string> names;
  for (const DbTable& t : tables) names.push_back(t.name);
  EXPECT_EQ(names, Lines(Program("mdb-tables -1 '" + file + "'")));

  for (const DbTable& t : tables) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(std::to_string(t.rows.size()), Lines(Program("mdb-count '" + file + "' '" + t.name + "'")).at(0));
    ASSERT_FALSE(t.rows.empty());
    const std::string first = Lines(Program("mdb-json -T '%Y-%m-%d %H:%M:%S' -D '%Y-%m-%d' '" + file + "' '" +
                                            t.name + "'"))
                                  .at(0);
    const nlohmann::json expected = nlohmann::json::parse(first);
    for (std::size_t k = 0; k < t.columns.size(); ++k) {
      const DbValue& v = t.rows[0][k];
      const std::string& col = t.columns[k].name;
      if (!expected.contains(col)) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(v)) << col;  // mdb-json leaves NULLs out
        continue;
      }
      const nlohmann::json& e = expected[col];
      if (e.is_number()) {
        EXPECT_NEAR(DbNumber(v), e.get<double>(), 1e-9 * std::max(1.0, std::fabs(e.get<double>()))) << col;
      } else if (e.is_string()) {
        EXPECT_EQ(DbText(v), e.get<std::string>()) << col;
      } else {
        EXPECT_TRUE(std::holds_alternative<DbBlob>(v)) << col;  // OLE objects: {"$binary": ...}
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shared, AccessFiles,
                         ::testing::Values("nwind.mdb", "ASampleDatabase.accdb", "DateTestDatabase.mdb"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

TEST(AccessImport, CopyIsTheTablesAndTheSourceStaysUntouched) {
  const fs::path to = fs::temp_directory_path() / ("coolsel-import-" + std::to_string(::getpid()) + ".sqlite");
  const std::string source = kAccess + "DateTestDatabase.mdb";
  const std::string before = Bytes(source);
  ImportAccess(source, to.string());
  EXPECT_EQ(Bytes(source), before);
  const std::vector<DbTable> tables = ReadAccessTables(source);
  auto db = OpenDatabase(to.string());
  ASSERT_EQ(db->Tables(), std::vector<std::string>{"DateTest"});
  const DbTable copy = db->ReadTable("DateTest");
  EXPECT_EQ(copy.rows, tables[0].rows);
  EXPECT_EQ(DbText(copy.rows[0][1]), "2021-12-02 00:00:00");  // dates as ISO text
  fs::remove(to);
}

// A damaged or foreign file ends in a message; an earlier copy stays as it was.
TEST(AccessImport, DamagedFilesLeaveTheCopyAlone) {
  const fs::path dir = fs::temp_directory_path();
  const fs::path to = dir / ("coolsel-keep-" + std::to_string(::getpid()) + ".sqlite");
  std::ofstream(to, std::ios::binary) << "earlier copy";
  const std::string nwind = Bytes(kAccess + "nwind.mdb");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut", nwind.substr(0, 200000)},
      {"header only", nwind.substr(0, 4096)},
      {"junk", std::string(100000, '\x5a')},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    const fs::path bad = dir / ("coolsel-bad-" + std::to_string(::getpid()) + ".mdb");
    std::ofstream(bad, std::ios::binary) << c.bytes;
    try {
      ImportAccess(bad.string(), to.string());
      // libmdb may read a cut file's surviving tables; then the copy holds exactly those.
      EXPECT_EQ(c.bytes.size(), 200000u) << c.name << ": accepted";
      std::ofstream(to, std::ios::binary) << "earlier copy";
    } catch (const DbError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos) << c.name << ": " << e.what();
      EXPECT_EQ(Bytes(to), "earlier copy") << c.name;
    }
    fs::remove(bad);
  }
  EXPECT_THROW(ImportAccess((dir / "no-such-coolsel.mdb").string(), to.string()), DbError);
  EXPECT_EQ(Bytes(to), "earlier copy");
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(to.filename().string() + ".tmp"), std::string::npos);
  fs::remove(to);
}

}  // namespace

// The machine module's technical data: the Access file is imported once into TD.sqlite beside it,
// which is used from then on; rows are found by their second field.
TEST(DataModules, AccessFileImportedOnceThenTheCopyIsUsed) {
  const fs::path root = fs::temp_directory_path() / ("coolsel-root-" + std::to_string(::getpid()));
  fs::create_directories(root);
  fs::copy_file(kAccess + "DateTestDatabase.mdb", root / kTechDataDatabase);
  {
    TDataModuleMachine1 td(root.string(), "");
    EXPECT_EQ(td.TableName(), "out");
    EXPECT_THROW(td.OpenTable(), DbError);  // the demo file has no table "out"
    td.SwitchTable("DateTest");
    const auto row = td.FindUnit("2021-12-02 00:00:00");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(DbText((*row)[0]), "1");
    EXPECT_FALSE(td.FindUnit("no such unit").has_value());
  }
  EXPECT_TRUE(fs::exists(root / "TD.sqlite"));
  fs::remove(root / kTechDataDatabase);
  TDataModuleMachine1 again(root.string(), "");
  again.SwitchTable("DateTest");
  EXPECT_EQ(again.OpenTable().rows.size(), 6u);
  TDataModule1 coolers(root.string(), "");
  EXPECT_THROW(coolers.OpenTable(), DbError);  // neither Coolers.accdb nor Coolers.sqlite
  fs::remove_all(root);
}
