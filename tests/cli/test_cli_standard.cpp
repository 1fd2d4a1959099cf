// coolsel-cli drycooler|condenser|liqcooler standard: the printed conditions are the published
// standard conditions, `rate` with them gives the same capacity bit for bit, the energy ratio is
// capacity / fan power; a whole demo list in one command; bad input and missing lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "CliRun.h"

using nlohmann::json;

namespace {

json JsonOf(const std::string& args) {
  const CliRun r = Cli("--format json " + args);
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  return r.code == 0 ? json::parse(r.out) : json();
}

// The conditions object as the rate command's options.
std::string Options(const json& conditions) {
  std::string line;
  for (const auto& [key, value] : conditions.items())
    line += " --" + key + " " + (value.is_string() ? "'" + value.get<std::string>() + "'" : value.dump());
  return line;
}

struct Family {
  const char* group;
  const char* standard;
  json conditions;  // the published conditions, written out
};

const Family kFamilies[] = {
    {"drycooler", "EN 1048",
     json{{"tair", 25}, {"rh", 0}, {"alt", 0}, {"liquid", "Water"}, {"conc", 0}, {"tliq-in", 40}, {"tliq-out", 35}, {"duty", 100}, {"derive", "flow"}}},
    {"condenser", "EN 327",
     json{{"ref", "R404A"}, {"tair", 25}, {"rh", 0}, {"alt", 0}, {"tcond", 40}, {"tvap-in", 65}, {"subcool", 3}, {"fouling-air", 0}, {"fouling-ref", 0}}},
    {"liqcooler", "EN 328",
     json{{"tair", 0}, {"rh", 0}, {"alt", 0}, {"liquid", "Ethylene glycol"}, {"conc", 35}, {"tliq-in", -8}, {"tliq-out", -4}, {"duty", 25}, {"derive", "flow"}}},
};

// The family's start list in the demo data root.
std::string MainList(const std::string& group) {
  const char* file = group == "drycooler"   ? "DryCoolers/Drycoolers/Main.DCList"
                     : group == "condenser" ? "CNdensers/Condensers/Main.CNList"
                                            : "LiqCoolers/LiqCoolers/Main.DCList";
  return std::string(COOLSEL_DATA_ROOT) + "/" + file;
}

}  // namespace

// For the first designs of each demo list: standard, then rate with the printed conditions.
TEST(CliStandard, RateWithThePrintedConditionsGivesTheSameCapacity) {
  for (const Family& f : kFamilies) {
    const std::string group = f.group;
    for (int i = 0; i < 3; ++i) {
      const std::string design = " --list '" + MainList(group) + "' --index " + std::to_string(i);
      const json s = JsonOf(group + " standard" + design);
      ASSERT_TRUE(s.is_object());
      EXPECT_EQ(s["standard"], f.standard);
      EXPECT_EQ(s["conditions"], f.conditions) << group;
      ASSERT_TRUE(s["capacity_kW"].is_number()) << s.dump();
      const json r = JsonOf(group + " rate" + design + Options(s["conditions"]));
      ASSERT_TRUE(r.contains("Capacity")) << r.dump();
      EXPECT_EQ(s["Name"], r["Name"]);
      EXPECT_EQ(s["capacity_kW"].get<double>(), r["Capacity"].get<double>() / 1000) << group << " " << i;
      EXPECT_EQ(s["fan_power_kW"].get<double>(), r["CoilPower"].get<double>()) << group << " " << i;
      if (s["fan_power_kW"].get<double>() > 0) {
        EXPECT_EQ(s["ratio"].get<double>(), s["capacity_kW"].get<double>() / s["fan_power_kW"].get<double>());
      }
    }
  }
}

// Every design of each demo start list in one command, in list order, each the same as alone.
TEST(CliStandard, WholeDemoListInOneCommand) {
  for (const Family& f : kFamilies) {
    const std::string group = f.group;
    const json rows = JsonOf(group + " standard --all --threads 2");
    ASSERT_TRUE(rows.is_array());
    ASSERT_GE(rows.size(), 3u) << f.group;
    int rated = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]["position"], i);
      EXPECT_EQ(rows[i]["standard"], f.standard);
      if (rows[i]["capacity_kW"].is_number()) ++rated;
    }
    EXPECT_GT(rated, 0) << f.group;
    const std::size_t last = rows.size() - 1;
    const json one = JsonOf(group + " standard --list '" + MainList(group) + "' --index " + std::to_string(last));
    json expected = rows[last];
    expected.erase("position");
    EXPECT_EQ(one, expected) << f.group;
  }
  // The table names the standard and gives the conditions as options to paste.
  const CliRun t = Cli("condenser standard --all");
  ASSERT_EQ(t.code, 0) << t.err;
  EXPECT_NE(t.out.find("EN 327"), std::string::npos);
  EXPECT_NE(t.out.find("--ref R404A --tair 25"), std::string::npos);
  EXPECT_EQ(t.err, "");  // no progress when standard error is not a terminal
}

TEST(CliStandard, BadInput) {
  const struct {
    const char* args;
    int code;
  } cases[] = {
      {"drycooler standard --all --index 0", 2},
      {"drycooler standard", 2},
      {"condenser standard --all --threads -1", 2},
      {"liqcooler standard --all --list /nonexistent/Main.DCList", 3},
      {"drycooler standard --list /nonexistent/Main.DCList --index 0", 3},
  };
  for (const auto& c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n"
                              << r.err;
    EXPECT_NE(r.err, "") << c.args;
  }
}
