// coolsel-cli unit select on the demo tree: the list in ascending capacity, the proposed row by
// capacity and by minimum price, capacities that fall as the ambient rises, bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "CliRun.h"

using nlohmann::json;

namespace {

json Select(const std::string& args) {
  const CliRun r = Cli("--format json unit select " + args);
  EXPECT_EQ(r.code, 0) << args << "\n"
                       << r.err;
  return r.code == 0 ? json::parse(r.out) : json::object();
}

int DefaultRow(const json& j) {
  int row = -1, count = 0;
  for (std::size_t r = 0; r < j["rows"].size(); ++r)
    if (j["rows"][r]["default"].get<bool>()) row = int(r), ++count;
  EXPECT_LE(count, 1);
  return row;
}

const std::string kUnits = "--page units --ref R404A --tair 30 --tevap -10 --levels medium";

}  // namespace

TEST(CliUnitSelect, ListAscendsAndNamesItsColumns) {
  for (const std::string& args : {kUnits + " --duty 0", std::string("--page receivers --ref R22 --tcond 45 --tevap -10"),
                                  std::string("--page racks --ref R404A --tcond 40 --tevap -30 --levels low"),
                                  std::string("--page chillers --type lkma --ref R407C --tair 30 --tliquid 7 --levels high")}) {
    const json j = Select(args);
    ASSERT_GT(j["total"].get<int>(), 2) << args;
    ASSERT_EQ(j["rows"].size(), j["total"].get<std::size_t>());
    double last = -1;
    int shown = 0;
    for (std::size_t r = 0; r < j["rows"].size(); ++r) {
      const json& row = j["rows"][r];
      EXPECT_EQ(row["row"], r + 1);
      EXPECT_TRUE(row["Price"].is_number());
      EXPECT_FALSE(row["default"].get<bool>());  // no duty, no proposal
      if (row["Capacity"].is_null()) {
        EXPECT_TRUE(row["Power"].is_null() && row["Heat"].is_null() && row["Current"].is_null());
        continue;
      }
      ++shown;
      const double q = row["Capacity"];
      EXPECT_GE(q, last) << args << " row " << r + 1;
      EXPECT_GT(row["Heat"].get<double>(), q);
      EXPECT_GT(row["Current"].get<double>(), 0);
      EXPECT_EQ(q, std::round(q * 100) / 100);
      last = q;
    }
    EXPECT_GT(shown, 0) << args;
  }
}

// Duties around listed capacities put the proposal where the rule says: the first row that meets
// the duty (a row equal to it is that row), the ends; with minimum price the cheapest row of
// 95..130 % of the duty.
TEST(CliUnitSelect, ProposedRowForSeveralDuties) {
  const json base = Select(kUnits);
  std::vector<double> cap;
  for (const json& row : base["rows"]) {
    ASSERT_FALSE(row["Capacity"].is_null());  // the demo medium units all run at -10/30
    cap.push_back(row["Capacity"]);
  }
  const int n = int(cap.size());
  ASSERT_GT(n, 4);
  int k = n / 2;
  while (k + 1 < n && cap[std::size_t(k - 1)] == cap[std::size_t(k)]) ++k;
  int next = k + 1;  // the first row above row k's capacity
  while (next + 1 < n && cap[std::size_t(next)] == cap[std::size_t(k)]) ++next;
  auto fmt = [](double v) { return nlohmann::json(v).dump(); };
  struct Case {
    double duty;
    int row;
  } cases[] = {{cap[0] / 2, 0}, {cap[0], 0}, {cap[std::size_t(k)] - 0.005, k}, {cap[std::size_t(k)], k}, {cap[std::size_t(k)] + 0.005, next}, {cap.back(), n - 1}, {cap.back() * 2, n - 1}};
  for (const Case& c : cases)
    EXPECT_EQ(DefaultRow(Select(kUnits + " --duty " + fmt(c.duty))), c.row) << c.duty;

  for (double duty : {cap[std::size_t(k)], cap[1] * 1.1, cap.back() * 0.9}) {
    const json j = Select(kUnits + " --min-price yes --duty " + fmt(duty));
    int best = -1;
    double price = 0;
    for (std::size_t r = 0; r < j["rows"].size(); ++r) {
      const double q = j["rows"][r]["Capacity"], p = j["rows"][r]["Price"];
      if (0.95 * duty < q && q < 1.3 * duty && (best < 0 || p < price)) best = int(r), price = p;
    }
    ASSERT_GE(best, 0) << duty;
    EXPECT_EQ(DefaultRow(j), best) << duty;
  }
  // No unit within the band: the proposal by capacity.
  EXPECT_EQ(DefaultRow(Select(kUnits + " --min-price yes --duty " + fmt(cap.back() * 3))), n - 1);
}

// A duty exactly equal to a listed capacity proposes that unit, which meets the duty, never the
// smaller one listed before it; on a page that computes the condensing temperature and on one
// that takes it as entered.
TEST(CliUnitSelect, DutyEqualToAListedCapacityProposesThatUnit) {
  for (const std::string& page : {kUnits, std::string("--page receivers --ref R404A --tcond 45 --tevap -10 --levels medium")}) {
    const json base = Select(page);
    const json& rows = base["rows"];
    ASSERT_GT(rows.size(), 2u) << page;
    for (std::size_t r : {std::size_t(1), rows.size() / 2, rows.size() - 2}) {
      if (rows[r]["Capacity"].is_null()) continue;
      const double duty = rows[r]["Capacity"];
      const json j = Select(page + " --duty " + json(duty).dump());
      const int row = DefaultRow(j);
      ASSERT_GE(row, 0) << page << " " << duty;
      EXPECT_EQ(j["rows"][std::size_t(row)]["Capacity"].get<double>(), duty) << page;
      EXPECT_LE(row, int(r)) << page;  // the first of equal capacities
      if (row > 0 && !j["rows"][std::size_t(row - 1)]["Capacity"].is_null()) {
        EXPECT_LT(j["rows"][std::size_t(row - 1)]["Capacity"].get<double>(), duty) << page;
      }
    }
  }
}

TEST(CliUnitSelect, CapacitiesFallAsTheAmbientRises) {
  for (const std::string& page : {std::string("--page units --tair "), std::string("--page receivers --tcond ")}) {
    std::map<std::string, double> last;
    for (int t : {25, 32, 40}) {
      const json j = Select(page + std::to_string(t) + " --ref R404A --tevap -10 --levels medium --makers bock,bitzer");
      int compared = 0;
      for (const json& row : j["rows"]) {
        if (row["Capacity"].is_null()) continue;
        const std::string name = row["Name"];
        if (last.count(name)) {
          EXPECT_LT(row["Capacity"].get<double>(), last[name]) << page << t << " " << name;
          ++compared;
        }
        last[name] = row["Capacity"];
      }
      if (t > 25) {
        EXPECT_GT(compared, 2) << page << t;
      }
    }
  }
}

TEST(CliUnitSelect, OptionsTableAndBadInput) {
  // A chosen option adds its price and the first letter of its name.
  const json plain = Select(kUnits + " --makers bock");
  ASSERT_GT(plain["rows"].size(), 0u);
  const CliRun list = Cli("--format json unit list --kind out --maker bock --level medium");
  ASSERT_EQ(list.code, 0) << list.err;
  const json units = json::parse(list.out)["units"];
  ASSERT_GT(units[0]["options"].size(), 0u);
  const std::string option = units[0]["options"][0][0];
  const json with = Select(kUnits + " --makers bock --options '" + option + "'");
  ASSERT_EQ(with["rows"].size(), plain["rows"].size());
  const std::string name = with["rows"][0]["Name"];
  EXPECT_EQ(name, plain["rows"][0]["Name"].get<std::string>() + option.substr(0, option[0] & 0x80 ? 2 : 1));
  EXPECT_GE(with["rows"][0]["Price"].get<double>(), plain["rows"][0]["Price"].get<double>());

  const CliRun table = Cli("unit select " + kUnits + " --duty 5");
  EXPECT_EQ(table.code, 0);
  EXPECT_NE(table.out.find("Capacity"), std::string::npos);
  EXPECT_NE(table.out.find("Всего установок: "), std::string::npos);
  const CliRun none = Cli("unit select --page units --ref R410A --makers bitzer --tair 30");
  EXPECT_EQ(none.code, 0);
  EXPECT_NE(none.out.find("Установок с заданными характеристиками нет."), std::string::npos);

  for (const char* bad : {"--page units --tcond 45", "--page receivers --tair 30", "--page pumps",
                          "--ref R999", "--levels hot", "--makers acme", "--min-price maybe", "--duty -5",
                          "--page units --tliquid 7", "--duty abc"}) {
    const CliRun r = Cli(std::string("unit select ") + bad);
    EXPECT_EQ(r.code, 2) << bad;
    EXPECT_FALSE(r.err.empty()) << bad;
  }
}
