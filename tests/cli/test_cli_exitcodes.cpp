// Exit codes of coolsel-cli across its commands: 0 done, 2 invalid input, 3 a file that cannot be
// read or written; every failure is one line on standard error and leaves standard output empty.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliRun.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

fs::path Scratch() {
  const fs::path d = fs::temp_directory_path() /
                     ("coolsel-exit-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string Design(const std::string& name) { return std::string(COOLSEL_TEST_DATA) + "/" + name; }

void ExpectFailure(const CliRun& r, int code, const std::string& needle, const std::string& what) {
  EXPECT_EQ(r.code, code) << what << "\n"
                          << r.err;
  EXPECT_TRUE(r.out.empty()) << what << "\n"
                             << r.out;
  ASSERT_FALSE(r.err.empty()) << what;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what << ": not one line:\n"
                                                << r.err;
  EXPECT_NE(r.err.find(needle), std::string::npos) << what << ": " << r.err;
}

}  // namespace

TEST(CliExitCodes, DoneIsZeroWithNothingOnStandardError) {
  for (const std::string& args : std::vector<std::string>{
           "fan list", "liquid list", "refrigerant list", "air props --t 20 --rh 50",
           "coil geometry --design '" + Design("designs/dc_staggered_plain.json") + "'",
           "refrigerant sat --ref R22 --t 0", "drycooler rate --design '" + Design("drycooler/dc_4row_airflow.json") + "'"}) {
    const CliRun r = Cli(args);
    EXPECT_EQ(r.code, 0) << args << "\n"
                         << r.err;
    EXPECT_FALSE(r.out.empty()) << args;
    EXPECT_TRUE(r.err.empty()) << args << "\n"
                               << r.err;
  }
}

TEST(CliExitCodes, InvalidInputIsTwo) {
  const std::pair<std::string, std::string> cases[] = {
      {"nosuch", "nosuch"},
      {"--format xml fan list", "xml"},
      {"fan curve", "--name"},
      {"fan list --bogus", "--bogus"},
      {"air props --t warm", "warm"},
      {"fan curve --name nosuch", "nosuch"},
      {"liquid props --liquid nosuch --t 20", "nosuch"},
      {"refrigerant sat --ref R22", "--t"},
      {"refrigerant sat --ref R99 --t 0", "R99"},
      {"drycooler rate", "--design"},
      // Several failed checks of the conditions at once still make one line.
      {"drycooler rate --design '" + Design("drycooler/dc_4row_airflow.json") + "' --tair 60 --rh 200 --alt 9",
       "Относительная влажность"},
  };
  for (const auto& [args, needle] : cases) ExpectFailure(Cli(args), 2, needle, args);

  // A check whose text ends in ";" is joined to the next without a second one.
  const CliRun joined = Cli("drycooler rate --design '" + Design("drycooler/dc_4row_airflow.json") +
                            "' --tliq-in 150 --rh 200");
  ExpectFailure(joined, 2, "°C; Относительная влажность", "joined checks");
  EXPECT_EQ(joined.err.find(";;"), std::string::npos) << joined.err;
}

TEST(CliExitCodes, UnreadableOrUnwritableFileIsThree) {
  const fs::path dir = Scratch();
  // A data root whose catalogues are damaged: every command that reads one refuses it.
  const fs::path data = dir / "data";
  fs::create_directories(data / "Refdata");
  Spit(data / "Fans.dcdat", std::string("\x05\0\0\0", 4) + "not a fan list");
  Spit(data / "LiqsProperty.dcdat", std::string(10, '\xff'));
  Spit(data / "Refdata" / "massR22.ref", "PK\x03\x04 a zip, not a refrigerant");
  const fs::path badList = dir / "bad.DCList";
  Spit(badList, std::string("\x01\0\0\0", 4) + std::string(100, 'x'));
  const fs::path badJson = dir / "bad.json";
  Spit(badJson, "{\"Geom\": {\"Sdx\": 0.019,");

  const std::pair<std::string, std::string> cases[] = {
      {"fan list", "Fans.dcdat"},
      {"liquid list", "LiqsProperty.dcdat"},
      {"refrigerant sat --ref R22 --t 0", "massR22.ref"},
      {"coil geometry --design '" + (dir / "missing.json").string() + "'", "missing.json"},
      {"coil geometry --design '" + badJson.string() + "'", "bad.json"},
      {"drycooler rate --list '" + badList.string() + "' --index 0", "bad.DCList"},
  };
  for (const auto& [args, needle] : cases) ExpectFailure(Cli(args, data.string()), 3, needle, args);

  // A save that cannot be made: the folder for the refrigerant file is a regular file; the file
  // there stays as it was.
  Spit(dir / "taken", "прежнее");
  const std::string book = std::string(COOLSEL_TEST_DATA) + "/../../data-src/refrigerants/R32/R32.xlsx";
  ExpectFailure(Cli("refrigerant import '" + book + "' --out '" + (dir / "taken").string() + "'"), 3, "taken",
                "import into a file");
  EXPECT_EQ(Slurp(dir / "taken"), "прежнее");
}

// Every line a command writes on standard error starts with the program's name: errors of the
// catalogue commands and of the coil commands alike, warnings and notes of runs that go on.
TEST(CliExitCodes, EveryLineOnStandardErrorNamesTheProgram) {
  const std::string design = " --design '" + Design("drycooler/dc_4row_airflow.json") + "'";
  const struct {
    std::string args;
    int code;
  } cases[] = {
      {"catcondenser select --tair -30 --tcond -5", 2},        // two range messages
      {"aircooler select --tevap 11 --tair 15 --tliq 51", 2},  // two failed checks
      {"aircooler select --fins 12", 0},                       // nothing listed
      {"drycooler rate" + design + " --tair 60 --rh 200", 2},
      {"drycooler rate" + design + " --tair -30", 0},  // a warning of the checks
      {"nosuch", 2},
  };
  for (const auto& c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    ASSERT_FALSE(r.err.empty()) << c.args;
    std::size_t from = 0;
    while (from < r.err.size()) {
      const std::size_t end = r.err.find('\n', from);
      ASSERT_NE(end, std::string::npos) << c.args << ": unterminated line";
      EXPECT_EQ(r.err.compare(from, 13, "coolsel-cli: "), 0) << c.args << ": " << r.err.substr(from, end - from);
      from = end + 1;
    }
  }
}

// Design files the fuzzer found: each is refused with exit code 3 and one line, or accepted.
TEST(CliExitCodes, FuzzedDesignFilesStayHandled) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(COOLSEL_TEST_DATA) / "fuzz-regressions" / "designfile", ec)) {
    const CliRun r = Cli("coil geometry --design '" + e.path().string() + "'");
    if (r.code == 0) continue;
    ExpectFailure(r, 3, e.path().filename().string(), e.path().string());
  }
}
