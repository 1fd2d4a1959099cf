// coolsel-cli unit prices on the demo price lists.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRun.h"

TEST(CliUnitPrices, DemoListAndBadInput) {
  const CliRun r = Cli("--format json unit prices --number 22");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto rows = nlohmann::json::parse(r.out);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0]["name"], "ККБ-KB-L12-1");
  EXPECT_NE(rows[0]["price"].get<std::string>().find(','), std::string::npos);
  EXPECT_EQ(rows[0]["Зимний пуск"], "220,00");

  struct Case {
    std::string args;
    int code;
  };
  for (const Case& c : {Case{"unit prices --number 0", 2}, Case{"unit prices --number 45", 2}, Case{"unit prices", 2}}) {
    const CliRun bad = Cli(c.args);
    EXPECT_EQ(bad.code, c.code) << c.args;
    EXPECT_FALSE(bad.err.empty()) << c.args;
  }
  const CliRun missing = Cli("unit prices --number 3", "/nonexistent");
  EXPECT_EQ(missing.code, 3);
  EXPECT_NE(missing.err.find("mashine3.dat"), std::string::npos) << missing.err;
}
