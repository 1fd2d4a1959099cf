// coolsel-cli condenser select: the same rows, values and proposed row as the selection itself on
// the demo list, the derived duty, the grid's texts in table form, the explanation of the designs
// left out, and the checks' messages with exit code 2 on bad input.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "modules/CondenserSelection.h"
#include "properties/RefFile.h"

#include "CliRun.h"

using nlohmann::json;
using namespace coolsel;

namespace {

json SelectJson(const std::string& args) {
  const CliRun r = Cli("--format json condenser select " + args);
  EXPECT_EQ(r.code, 0) << r.err;
  return r.code == 0 ? json::parse(r.out) : json::array();
}

TRef Load(const std::string& name) {
  TRef ref;
  std::string error;
  EXPECT_EQ(ref.ReadFromFile(RefFilePath(std::string(COOLSEL_DATA_ROOT) + "/" + kRefdataFolder, name), error),
            ReadStatus::Ok)
      << error;
  return ref;
}

CondenserList DemoList() {
  CondenserList list;
  std::string error;
  EXPECT_EQ(ReadCNListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kCNListMain, list, error), ReadStatus::Ok);
  return list;
}

}  // namespace

// The window's defaults (R404A, the seventh refrigerant) and a hot R134a case with the duty
// derived: the command's rows are the selection's, value for value, with the same proposal.
TEST(CliCondenserSelect, DemoListEqualsTheSelection) {
  struct Case {
    std::string args, ref;
    CNDerived derived;
    void (*set)(CNInputs&, CNFilters&);
  } cases[] = {
      {"", "R404A", CNDerived::MassFlow, [](CNInputs&, CNFilters&) {}},
      {"--ref R134a --tair 35 --rh 40 --tcond 50 --tvap-in 85 --subcool 3 --derive duty --massflow 0.6 "
       "--max-noise 90 --delivery any --min-price no --types I",
       "R134a", CNDerived::Duty,
       [](CNInputs& in, CNFilters& f) {
         in.tAirIn = 35;
         in.humidity = 0.4;
         in.tCondDew = 50;
         in.tVapIn = 85;
         in.tSC = 3;
         in.massFlow = 0.6;
         f.NoiseMax = 90;
         f.ShortDelivery = false;
         f.MinPrice = false;
         f.VShaped = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const TRef ref = Load(c.ref);
    CNInputs in;
    CNFilters f;
    c.set(in, f);
    ASSERT_TRUE(CNDeriveAsShown(in, c.derived, ref));
    f.DutykW = in.DutykW;
    CondenserList list = DemoList();
    const CNSelectionRun run = CNRunSelection(list, in, ref, f);
    ASSERT_GT(run.Rows(), 1);

    const json rows = SelectJson(c.args);
    ASSERT_EQ(int(rows.size()), run.Rows());
    for (int r = 0; r < run.Rows(); ++r) {
      const CondProperty& d = list[std::size_t(run.Position(r))];
      const json& row = rows[std::size_t(r)];
      EXPECT_EQ(row["row"], r + 1);
      EXPECT_EQ(row["Name"], d.Name);
      EXPECT_DOUBLE_EQ(row["Capacity"].get<double>(), d.Capacity);
      EXPECT_DOUBLE_EQ(row["SecRes"].get<double>(), d.TRefOut);
      EXPECT_DOUBLE_EQ(row["LPD"].get<double>(), d.LPD);
      EXPECT_DOUBLE_EQ(row["massflow"].get<double>(), d.massflow);
      EXPECT_EQ(row["default"], r == run.DefaultRow);
    }
  }
}

TEST(CliCondenserSelect, TableShowsTheGridAndExplainNamesTheFilters) {
  const CliRun t = Cli("--format csv condenser select --max-noise 200 --delivery any");
  ASSERT_EQ(t.code, 0) << t.err;
  EXPECT_NE(t.out.find("Теплопередача,кВт"), std::string::npos);
  EXPECT_NE(t.out.find("Тжидк_вых, °C"), std::string::npos);

  // Only V types ticked: every flat design is dropped by the type filter.
  const CliRun e = Cli("--format json condenser select --types V --explain");
  ASSERT_EQ(e.code, 0) << e.err;
  const json out = json::parse(e.out);
  ASSERT_TRUE(out.contains("rows") && out.contains("dropped"));
  int types = 0;
  for (const json& d : out["dropped"]) types += d["filter"] == "тип не отмечен" && d["value"] == "I";
  EXPECT_GT(types, 0);
  for (const json& r : out["rows"]) EXPECT_EQ(r["TypeCN"], "V");
}

TEST(CliCondenserSelect, BadConditionsExitWithTheChecks) {
  const struct {
    std::string args, message;
  } cases[] = {
      {"--tair 44", "Температура воздуха должна быть меньше температуры жидкости на выходе"},
      {"--tvap-in 45", "Температура на выходе должна быть меньше температуры на входе"},
      {"--derive duty --massflow 0", "Расход должен быть больше нуля!"},
      {"--duty 0", "Требуемая производительность должна быть больше 0!"},
      {"--massflow 3", "--massflow"},
      {"--ref R999", "R999"},
  };
  for (const auto& c : cases) {
    const CliRun r = Cli("condenser select " + c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
  // Both failures in the window's order, on one line each.
  const CliRun two = Cli("condenser select --tvap-in 40");
  EXPECT_EQ(two.code, 2);
  const auto below = two.err.find("Температура на входе ниже температуры конденсации45°C;");
  const auto order = two.err.find("Температура на выходе должна быть меньше температуры на входе");
  EXPECT_NE(below, std::string::npos) << two.err;
  EXPECT_LT(below, order);
}
