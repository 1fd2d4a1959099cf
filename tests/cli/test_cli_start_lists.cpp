// One habit for every family that rates one design of a list: --index N or --name NAME without
// --list take the family's start list of the data root (the list its window opens with), and give
// exactly what the same entry of that list gives when it is named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "CliRun.h"
#include "modules/CNList.h"
#include "modules/DCList.h"
#include "modules/LCList.h"
#include "modules/STEvList.h"

using nlohmann::json;

namespace {

struct Family {
  std::string command;
  const char* startList;
  std::string conditions;
};

const Family kFamilies[] = {
    {"drycooler rate", coolsel::kDCListMain, ""},
    {"liqcooler rate", coolsel::kLCListMain, ""},
    {"evaporator rate", coolsel::kSTEvListMain, " --ref R134a --duty 100"},
    {"condenser rate", coolsel::kCNListMain, ""},
};

}  // namespace

TEST(CliStartLists, IndexOrNameAloneTakeTheFamilysStartList) {
  for (const Family& f : kFamilies) {
    const std::string list = " --list '" + std::string(COOLSEL_DATA_ROOT) + "/" + f.startList + "'";
    const CliRun byIndex = Cli("--format json " + f.command + " --index 1" + f.conditions);
    ASSERT_EQ(byIndex.code, 0) << f.command << "\n"
                               << byIndex.err;
    const CliRun listed = Cli("--format json " + f.command + list + " --index 1" + f.conditions);
    ASSERT_EQ(listed.code, 0) << f.command << "\n"
                              << listed.err;
    EXPECT_EQ(byIndex.out, listed.out) << f.command;

    const std::string name = json::parse(byIndex.out)["Name"];
    ASSERT_FALSE(name.empty()) << f.command;
    const CliRun byName = Cli("--format json " + f.command + " --name '" + name + "'" + f.conditions);
    ASSERT_EQ(byName.code, 0) << f.command << "\n"
                              << byName.err;
    EXPECT_EQ(byName.out, listed.out) << f.command << " " << name;

    // An entry the start list does not have names that list.
    const CliRun missing = Cli(f.command + " --index 100000" + f.conditions);
    EXPECT_EQ(missing.code, 2) << f.command;
    EXPECT_NE(missing.err.find(f.startList), std::string::npos) << f.command << ": " << missing.err;
  }
}
