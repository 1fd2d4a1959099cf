// The dry-cooler selection: the derived liquid quantity against water data nobody on the team
// wrote (CoolProp), the ordered checks with their edges, the filters, the sort and the proposed
// row on a small list, the grid and technical-table texts, and the single rating of a design
// configured by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "../data/dcselect/FixtureList.h"
#include "engines/FanCatalogue.h"
#include "modules/DrycoolerSelection.h"
#include "properties/LiquidCatalogue.h"

#include "DemoLiquids.h"

using namespace coolsel;

namespace {

using testdata::Liquids;

const FanArray& Fans() {
  static const FanArray list = [] {
    FanArray l;
    std::string error;
    ReadFanFile(std::string(COOLSEL_DATA_ROOT) + "/" + kFanFileName, l, error);
    return l;
  }();
  return list;
}

// The window's defaults with water, the outlet derived as the window shows it.
struct Defaults : DCInputs {
  Defaults() {
    Liquid = TLiquid(Liquids().at(0));
    TLiqOut = 40.65;
  }
};

std::vector<std::string> Names(const DCListArray& list, const DCSelectionRun& run) {
  std::vector<std::string> names;
  for (int r = 0; r < run.Rows(); ++r) names.push_back(list[std::size_t(run.Position(r))].Name);
  return names;
}

using Names_t = std::vector<std::string>;

}  // namespace

// Water from /work/shared/data/liquids/water.json (CoolProp): ρ(45 °C) = 990.2129 kg/m³,
// cp(40 °C) = 4179.415 and cp(45 °C) = 4180.142 J/(kg·K).
TEST(DrycoolerSelection, DerivedQuantitiesFollowTheEnergyBalanceOfWater) {
  ASSERT_FALSE(Liquids().empty());
  Defaults in;
  ASSERT_EQ(in.Liquid.getName(0), "Вода");
  const double V = 20.0 / 3600, rho45 = 990.2129;
  // The outlet with cp at the mean temperature, iterated as the balance prescribes.
  double t = 45;
  for (int i = 0; i < 20; ++i) {
    const double tm = (45 + t) / 2;
    const double cp = 4179.415 + (tm - 40) / 5 * (4180.142 - 4179.415);
    t = 45 - 100000 / (cp * V * rho45);
  }
  const auto tout = DerivedLiquidValue(in, DCDerived::TLiqOut, in.Liquid);
  ASSERT_TRUE(tout);
  EXPECT_NEAR(*tout, t, 0.01);
  EXPECT_EQ(FormatFixed(*tout, 7, 2, ','), "40,65");

  // The other three directions give the defaults back from that outlet.
  in.TLiqOut = *tout;
  const auto flow = DerivedLiquidValue(in, DCDerived::Flow, in.Liquid);
  const auto duty = DerivedLiquidValue(in, DCDerived::Duty, in.Liquid);
  const auto tin = DerivedLiquidValue(in, DCDerived::TLiqIn, in.Liquid);
  ASSERT_TRUE(flow && duty && tin);
  EXPECT_NEAR(*flow, 20, 0.05);
  EXPECT_NEAR(*duty, 100, 0.25);
  EXPECT_NEAR(*tin, 45, 0.02);

  // Where the balance has nothing to work with the field keeps its text.
  DCInputs none = in;
  none.VolFlow = 0;
  EXPECT_FALSE(DerivedLiquidValue(none, DCDerived::TLiqOut, in.Liquid));
  EXPECT_FALSE(DerivedLiquidValue(none, DCDerived::TLiqIn, in.Liquid));
  none = in;
  none.Duty = 0;
  EXPECT_FALSE(DerivedLiquidValue(none, DCDerived::TLiqOut, in.Liquid));
  none = in;
  none.TLiqOut = 45;
  EXPECT_FALSE(DerivedLiquidValue(none, DCDerived::Flow, in.Liquid));
}

TEST(DrycoolerSelection, EachCheckHasItsTextAndItsEdge) {
  struct Case {
    const char* what;
    void (*set)(DCInputs&);
    DCDerived derived;
    bool failed;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"defaults", [](DCInputs&) {}, DCDerived::TLiqOut, false, {}},
      {"inlet above boiling", [](DCInputs& in) { in.TLiqIn = 101; }, DCDerived::TLiqOut, true, {"Температура на входе выше точки кипения жидкости =100°C;"}},
      {"outlet above boiling", [](DCInputs& in) { in.TLiqOut = 100.5; in.TLiqIn = 100; }, DCDerived::TLiqIn, true, {"Температура на выходе выше точки кипения жидкости =100°C;"}},
      {"inlet below freezing",
       [](DCInputs& in) { in.TLiqIn = -1; in.TAir = -5; },
       DCDerived::TLiqOut,
       true,
       {"Температура на входе ниже точки замерзания =0°C;",
        "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!"}},
      {"outlet below freezing, the flow derived",
       [](DCInputs& in) { in.TLiqOut = -0.5; in.TAir = -2; },
       DCDerived::Flow,
       true,
       {"Температура на выходе ниже точки замерзания =0°C;",
        "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!"}},
      {"altitude 4", [](DCInputs& in) { in.Height = 4; }, DCDerived::TLiqOut, false, {}},
      {"altitude 4.01", [](DCInputs& in) { in.Height = 4.01; }, DCDerived::TLiqOut, true, {"Высота над уровнем моря превышает допустимых 4 км"}},
      {"altitude -1", [](DCInputs& in) { in.Height = -1; }, DCDerived::TLiqOut, false, {}},
      {"altitude -1.01", [](DCInputs& in) { in.Height = -1.01; }, DCDerived::TLiqOut, true, {"Глубина предполагаемого нахождения драйкулера превышает допустимый 1 км"}},
      {"humidity -1 %", [](DCInputs& in) { in.Humidity = -0.01; }, DCDerived::TLiqOut, true, {"Относительная влажность не может быть отрицательной"}},
      {"humidity 100 %", [](DCInputs& in) { in.Humidity = 100 / 100.0; }, DCDerived::TLiqOut, false, {}},
      {"humidity 100.5 %", [](DCInputs& in) { in.Humidity = 100.5 / 100; }, DCDerived::TLiqOut, true, {"Относительная влажность не должна первышать 100%"}},
      {"flow derived, outlet not below inlet", [](DCInputs& in) { in.TLiqOut = 45; }, DCDerived::Flow, true, {"Температура на выходе должна быть меньше температуры на входе"}},
      {"duty derived, outlet above inlet", [](DCInputs& in) { in.TLiqOut = 46; }, DCDerived::Duty, true, {"Температура на выходе должна быть меньше температуры на входе"}},
      {"air at the inlet", [](DCInputs& in) { in.TAir = 45; in.TLiqOut = 46; }, DCDerived::TLiqOut, true, {"Температура воздуха должна быть меньше температуры жидкости на входе"}},
      {"air at the outlet, the inlet derived", [](DCInputs& in) { in.TAir = 40.65; }, DCDerived::TLiqIn, true, {"Температура воздуха должна быть меньше температуры жидкости на выходе"}},
      {"air -70", [](DCInputs& in) { in.TAir = -70; }, DCDerived::TLiqOut, false, {"Температура воздуха ниже допустимой рабочей температуры вентилятора!", "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!"}},
      {"air -70.1", [](DCInputs& in) { in.TAir = -70.1; }, DCDerived::TLiqOut, true, {"Температура воздуха ниже допустимой!", "Температура воздуха ниже допустимой рабочей температуры вентилятора!", "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!"}},
      // Ethylene glycol at 55 % freezes at -43.225 °C (CoolProp, MEG).
      {"glycol inlet below its freezing point",
       [](DCInputs& in) {
         in.Liquid = TLiquid(Liquids().at(1));
         in.Concentration = 55;
         in.TLiqIn = -44;
         in.TAir = -50;
       },
       DCDerived::TLiqOut,
       true,
       {"Температура на входе ниже точки замерзания =-43,225°C;",
        "Температура воздуха ниже допустимой рабочей температуры вентилятора!",
        "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!"}},
      {"no flow", [](DCInputs& in) { in.VolFlow = 0; }, DCDerived::TLiqOut, true, {"Расход должен быть больше нуля!"}},
      {"no duty", [](DCInputs& in) { in.Duty = 0; }, DCDerived::TLiqOut, true, {"Требуемая производительность должна быть больше 0!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Defaults in;
    c.set(in);
    const InputChecks r = CheckMainInputs(in, c.derived, in.Liquid, ',');
    EXPECT_EQ(r.Failed(), c.failed);
    EXPECT_EQ(r.Texts(), c.texts);
  }

  // The fans' limit is a warning only: -35 °C passes silently, -35.1 °C warns and goes on.
  Defaults in;
  in.Liquid = TLiquid(Liquids().at(1));
  in.Concentration = 55;
  for (double tair : {-35.0, -35.1}) {
    in.TAir = tair;
    const InputChecks r = CheckMainInputs(in, DCDerived::TLiqOut, in.Liquid, ',');
    EXPECT_FALSE(r.Failed());
    EXPECT_EQ(r.Texts(), tair < -35 ? std::vector<std::string>{"Температура воздуха ниже допустимой рабочей температуры вентилятора!"}
                                    : std::vector<std::string>{})
        << tair;
  }

  // All at once: the texts come in the fixed order, one a line.
  Defaults all;
  all.TLiqIn = 101;
  all.Height = 5;
  all.Humidity = -0.5;
  all.TAir = -71;
  all.VolFlow = 0;
  all.Duty = 0;
  const InputChecks r = CheckMainInputs(all, DCDerived::TLiqOut, all.Liquid, ',');
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.Message(),
            "Температура на входе выше точки кипения жидкости =100°C;\n"
            "Высота над уровнем моря превышает допустимых 4 км\n"
            "Относительная влажность не может быть отрицательной\n"
            "Температура воздуха ниже допустимой!\n"
            "Расход должен быть больше нуля!\n"
            "Требуемая производительность должна быть больше 0!\n"
            "Температура воздуха ниже допустимой рабочей температуры вентилятора!\n"
            "Опасность замерзания! Температура воздуха ниже точки кристаллизации жидкости!!!\n");

  // Without a liquid nothing is asked of the property tables.
  DCInputs empty;
  const InputChecks refused = CheckMainInputs(empty, DCDerived::TLiqOut, empty.Liquid, ',');
  EXPECT_TRUE(refused.Failed());
  ASSERT_EQ(refused.Texts().size(), 1u);
  EXPECT_NE(refused.Message().find("LiqsProperty.dcdat"), std::string::npos);
}

TEST(DrycoolerSelection, DefaultRunListsByCapacityAndProposesTheCheapestInTheBand) {
  ASSERT_FALSE(Fans().empty());
  Defaults in;
  DCListArray list = dcfixture::List(Fans());
  const DCFilters f;
  std::vector<std::pair<int, int>> progress;
  const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, ',', [&](int done, int total) {
    progress.emplace_back(done, total);
  });
  // Type N, long delivery, the 120 kPa coil and the loud one never get rated.
  EXPECT_EQ(run.PreSuitable, (std::vector<int>{0, 1, 2, 3, 4, 5, 8}));
  EXPECT_EQ(progress.front(), std::make_pair(0, 7));
  EXPECT_EQ(progress.back(), std::make_pair(7, 7));
  EXPECT_EQ(Names(list, run), (Names_t{"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500",
                                       "V-3-2500", "V-4-2500"}));
  for (int r = 1; r < run.Rows(); ++r)
    EXPECT_LE(list[std::size_t(run.Position(r - 1))].Capacity, list[std::size_t(run.Position(r))].Capacity);
  EXPECT_TRUE(run.Messages.empty());
  // V-4-1500 is the first to meet 100 kW; V-3-2500 costs the same within 90…150 % and is larger.
  ASSERT_EQ(run.DefaultRow, 5);
  EXPECT_EQ(list[std::size_t(run.Position(run.DefaultRow))].Name, "V-3-2500");
  // The rating stored its results in the list's own designs.
  const DrycoolerProperty& d = list[3];
  EXPECT_NEAR(d.Capacity, 130.1e3, 1.5e3);
  EXPECT_DOUBLE_EQ(d.tliqinlet, 45);
  EXPECT_DOUBLE_EQ(d.SecRes, d.tliqoutlet);
  EXPECT_NEAR(DutyByFlow(in.Liquid, 0, in.VolFlow, d.SecRes, 45), d.Capacity, 0.01 * d.Capacity);
  EXPECT_EQ(d.codemistake, 0);
}

TEST(DrycoolerSelection, FiltersRemoveTheirDesigns) {
  struct Case {
    const char* what;
    void (*set)(DCFilters&, DCInputs&);
    Names_t names;  // in grid order
    const char* proposed;
  };
  const Case cases[] = {
      {"no EC: the given air flow goes too", [](DCFilters& f, DCInputs&) { f.Poles[4] = false; }, {"I-3-1500", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"three-phase only", [](DCFilters& f, DCInputs&) { f.Supplies = {"380В/3ф/50Гц"}; }, {"I-3-1500", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"flat only", [](DCFilters& f, DCInputs&) { f.VShaped = false; }, {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500"}, "I-4-2500"},
      {"any delivery", [](DCFilters& f, DCInputs&) { f.ShortDelivery = false; }, {"I-3-1500", "I-3-2500-EC", "I-3-2500-0", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"plain fins unticked", [](DCFilters& f, DCInputs&) { f.Lamel[0] = false; }, {}, nullptr},
      {"the band filters", [](DCFilters& f, DCInputs&) { f.RangeOnly = true; }, {"V-4-1500", "V-3-2500"}, "V-3-2500"},
      {"band fields not numbers: 100…200 %",
       [](DCFilters& f, DCInputs&) {
         f.RangeOnly = true;
         f.MinPercent.reset();
         f.MaxPercent.reset();
       },
       {"V-4-1500", "V-3-2500", "V-4-2500"},
       "V-4-1500"},
      {"no price rule: the first to meet the duty", [](DCFilters& f, DCInputs&) { f.MinPrice = false; }, {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"}, "V-4-1500"},
      {"none meets 200 kW: the largest",
       [](DCFilters& f, DCInputs& in) {
         f.DutykW = 200;
         in.DutykW = 200;
       },
       {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"},
       "V-4-2500"},
      {"the price rule picks a cheaper smaller one",
       [](DCFilters& f, DCInputs& in) {
         f.DutykW = 85;
         in.DutykW = 85;
       },
       {"I-3-1500", "I-3-2500-EC", "I-4-2500-Q", "I-4-2500", "V-4-1500", "V-3-2500", "V-4-2500"},
       "I-4-2500-Q"},
      {"20 kPa at most", [](DCFilters& f, DCInputs&) { f.DP = 20; }, {"V-4-1500", "V-3-2500", "V-4-2500"}, "V-3-2500"},
      {"58 dB(A) at 10 m", [](DCFilters& f, DCInputs&) { f.NoiseMax = 58; }, {"I-3-1500", "I-4-2500-Q", "I-4-2500", "V-4-1500"}, "V-4-1500"},
      {"distance not a number: levels at 1 m", [](DCFilters& f, DCInputs&) { f.Distance.reset(); }, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Defaults in;
    DCFilters f;
    c.set(f, in);
    DCListArray list = dcfixture::List(Fans());
    const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, ',');
    EXPECT_EQ(Names(list, run), c.names);
    if (c.proposed)
      EXPECT_EQ(list[std::size_t(run.Position(run.DefaultRow))].Name, c.proposed);
    else
      EXPECT_EQ(run.DefaultRow, -1);
  }
}

TEST(DrycoolerSelection, ProposedRowAndSortRules) {
  struct Case {
    std::vector<double> value, price;
    double target;
    bool minPrice;
    int row;
  };
  const Case cases[] = {
      {{}, {}, 100, true, -1},
      {{50, 80, 120, 140}, {1, 2, 3, 4}, 100, false, 2},
      {{50, 80}, {1, 2}, 100, false, 1},                 // none meets: the last
      {{50, 95, 120, 140}, {1, 5, 5, 4}, 100, true, 3},  // cheapest in [90, 150]
      {{50, 95, 120, 140}, {1, 3, 5, 5}, 100, true, 1},  // a smaller one that is cheaper
      {{50, 95, 120, 160}, {1, 6, 5, 1}, 100, true, 2},  // the cheap one is outside the band
      {{100, 100, 100}, {7, 7, 7}, 100, true, 2},        // equal prices: the later row
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProposedRow(c.value, c.price, c.target, c.minPrice, 0.9 * c.target, 1.5 * c.target), c.row);

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, 20);
  for (int n : {0, 1, 2, 7, 100}) {
    std::vector<double> keys;
    for (int i = 0; i < n; ++i) keys.push_back(pick(rng));
    const intmass idx = SortIndexBy(keys);
    std::vector<int> seen(idx.begin(), idx.end());
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < n; ++i) EXPECT_EQ(seen[std::size_t(i)], i);  // a permutation
    for (int i = 1; i < n; ++i) EXPECT_LE(keys[std::size_t(idx[std::size_t(i - 1)])], keys[std::size_t(idx[std::size_t(i)])]);
  }
}

TEST(DrycoolerSelection, GridAndTechnicalTableTexts) {
  Defaults in;
  DCListArray list = dcfixture::List(Fans());
  const DCFilters f;
  const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, ',');
  const auto rows = DCGridRows(list, run, f, ',');
  ASSERT_EQ(rows.size(), 7u);
  const auto& row = rows[5];  // V-3-2500: 6 fans ОВ-800-6 of 0.78 kW
  EXPECT_EQ(row[0], "V-3-2500");
  EXPECT_EQ(row[2], "4,68");
  EXPECT_EQ(row[7], "59");
  EXPECT_EQ(row[8], "6400");
  const DrycoolerProperty& d = list[3];
  EXPECT_EQ(row[1], FormatFixed(d.Capacity / 1000, 4, 1, ','));
  EXPECT_EQ(row[3], FormatFixed(d.SecRes, 7, 2, ','));
  EXPECT_EQ(row[4], FormatFixed(d.AirFlowx * 3600, 7, 0, ','));
  EXPECT_EQ(row[6], FormatFixed(d.LPD / 1000, 7, 2, ','));
  EXPECT_EQ(std::string(DCGridHeadings()[1]), "Теплопередача,кВт");

  TTechar t = DCTechTable(list[3], in, in.Liquid, {"0", "40", "0", "Вода", false}, ',');
  ASSERT_EQ(t.len(), kDCTechRows);
  auto line = [&t](int row) { return t.getString(row - 1); };
  EXPECT_EQ(line(1).parameter, "ИСХОДНЫЕ ДАННЫЕ");
  EXPECT_EQ(line(6).value, "40");
  EXPECT_EQ(line(10), (TecharString{"", ""}));  // water is no solution
  EXPECT_EQ(line(12).value, "20,00");
  EXPECT_EQ(line(15).value, "V-3-2500");
  EXPECT_EQ(line(21).value, FormatFixed((d.Capacity / 1000 - 100) / 100 * 100, 7, 0, ','));
  EXPECT_EQ(line(25).value, "V - образный");
  EXPECT_EQ(line(31).value, "6");
  EXPECT_EQ(line(35).value, "ОВ-800-6-380");
  EXPECT_EQ(line(39).value, "6");
  EXPECT_EQ(line(41).value, "380В/3ф/50Гц");
  EXPECT_EQ(line(48).parameter, "Теплопроводность, Вт/(м*К)");
  // Mean properties at the mean of 45 °C and the rated outlet, against CoolProp's water.
  const double tm = (45 + d.SecRes) / 2, w = (tm - 40) / 5;
  EXPECT_EQ(line(44).value, FormatFixed(tm, 7, 2, ','));
  double rho = 0, lambda = 0;
  ParseNumber(line(45).value, ',', rho);
  ParseNumber(line(48).value, ',', lambda);
  EXPECT_NEAR(rho, 992.2164 + w * (990.2129 - 992.2164), 0.05);
  EXPECT_NEAR(lambda, 0.628486 + w * (0.634783 - 0.628486), 2e-4);

  // A design with a given air flow has no fan to describe; a solution shows its concentration.
  TTechar q = DCTechTable(list[5], in, in.Liquid, {"0", "0", "35", "Этиленгликоль", true}, ',');
  EXPECT_EQ(q.getString(34).value, "не определен");
  EXPECT_EQ(q.getString(40).value, "не определено");
  EXPECT_EQ(q.getString(9), (TecharString{"Концентрация,%", "35"}));
  EXPECT_EQ(q.getString(24).value, "Плоский");
}

TEST(DrycoolerSelection, AFreezingOutletIsListedWithItsMessage) {
  Defaults in;
  in.TAir = -20;
  in.TLiqIn = 6;
  in.VolFlow = 1.0 / 3600;
  DCListArray list = dcfixture::List(Fans());
  list.resize(1);
  const DCFilters f;
  const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, ',');
  ASSERT_EQ(run.Rows(), 1);
  const auto rows = DCGridRows(list, run, f, ',');
  EXPECT_EQ(list[0].codemistake, kCoilFreezing);
  EXPECT_EQ(rows[0][1].rfind("Температура на выходе ниже точки замерзания жидкости=0°C!!! ", 0), 0u);
  EXPECT_EQ(rows[0][3], "");
  EXPECT_EQ(rows[0][6], "");
  EXPECT_FALSE(rows[0][5].empty());
}

TEST(DrycoolerSelection, ConfiguredDesignIsBuiltAndRatedForEachDerivedQuantity) {
  for (auto [coils, type] : {std::pair{1, "I"}, {2, "V"}, {3, "N"}, {4, "W"}, {5, "M"}, {0, "M"}})
    EXPECT_EQ(TypeCodeForCoils(coils), type);

  Defaults in;
  DCConfiguration c;
  c.CoilNumber = 2;
  c.Fans = true;
  c.Fan = Fans().at(std::size_t(FindFan(Fans(), "ОВ-800-6-380")));
  c.FanCount = 4;
  c.Price = 6400;
  c.Dimensions = std::string(120, 'x');
  c.Connections = "2 x DN80";
  in.DesignGeom.FinLengthx = 1.5;
  DrycoolerProperty d = InsertDryCooler(c, in);
  EXPECT_EQ(d.TypeDC, "V");
  EXPECT_EQ(d.AirMethod, kAirFlowFans);
  EXPECT_EQ(d.FanNumber, 4);
  EXPECT_EQ(d.Dimentions.size(), 100u);
  EXPECT_EQ(d.Name, "");
  EXPECT_EQ(d.aktual, 0);
  EXPECT_DOUBLE_EQ(d.DiamColl, 0.08);

  // The outlet derived: the same design as V-4-1500 of the list rates the same.
  DCListArray list = dcfixture::List(Fans());
  RateForSelection(list[2], in, in.Liquid, ',');
  const DCSingleCapacity out = RateConfigured(d, in, in.Liquid, DCDerived::TLiqOut, 0, ',');
  ASSERT_TRUE(out.Rated);
  EXPECT_EQ(out.Code, 0);
  EXPECT_DOUBLE_EQ(out.Capacity, list[2].Capacity);
  EXPECT_DOUBLE_EQ(out.tliqoutlet, list[2].SecRes);
  EXPECT_DOUBLE_EQ(d.CoilPower, 4 * c.Fan.MaxPower);
  // The flow derived for that outlet gives the flow back; the inlet derived gives 45 °C back.
  in.TLiqOut = out.tliqoutlet;
  const DCSingleCapacity flow = RateConfigured(d, in, in.Liquid, DCDerived::Flow, 0, ',');
  EXPECT_NEAR(flow.LiqVolFlow * 3600, 20, 0.4);
  EXPECT_NEAR(flow.Capacity, out.Capacity, 0.02 * out.Capacity);
  const DCSingleCapacity tin = RateConfigured(d, in, in.Liquid, DCDerived::TLiqIn, 0, ',');
  EXPECT_NEAR(tin.tliqinlet, 45, 0.3);  // this direction rates with the earlier air-side form
  const DCSingleCapacity duty = RateConfigured(d, in, in.Liquid, DCDerived::Duty, 0, ',');
  EXPECT_TRUE(duty.Rated);
  EXPECT_FALSE(duty.CapacityCalled);

  const DCSingleDetails det = ConfiguredDetails(d, in, in.Liquid);
  EXPECT_GT(det.APD, 0);
  EXPECT_GT(det.LPD, det.HPD);
  ASSERT_TRUE(det.FanNoise);
  EXPECT_DOUBLE_EQ(*det.FanNoise, std::nearbyint(10 * std::log10(4.0) + c.Fan.NoiseLevel));
  // Re = di·w/ν for 20 m³/h in 2 × 44 circuits of 8.965 mm.
  const double di = 0.009525 - 2 * 0.00028, wv = 4 * in.VolFlow / (di * di * std::numbers::pi * 44 * 2);
  EXPECT_NEAR(det.Reynolds, di * wv / in.Liquid.CinVisc((tin.tliqinlet + tin.tliqoutlet) / 2, 0), 1e-6 * det.Reynolds);

  // 4 fans of 70 dB(A): 76.
  PropFan loud = c.Fan;
  loud.NoiseLevel = 70;
  d.SetFans(loud, 4);
  EXPECT_DOUBLE_EQ(*ConfiguredDetails(d, in, in.Liquid).FanNoise, 76);

  // Fans that cannot push air through the coil stop the rating with the model's message.
  DrycoolerProperty weak = d;
  weak.SetFans(Fans().at(std::size_t(FindFan(Fans(), "ОВ-450-4-220"))), 1);
  weak.Geom.Ntubex = 2;
  weak.Geom.InCountX = 2;
  weak.Geom.FinLengthx = 0.1;
  const DCSingleCapacity w = RateConfigured(weak, in, in.Liquid, DCDerived::TLiqOut, 0, ',');
  EXPECT_FALSE(w.Rated);
  ASSERT_EQ(w.Messages.size(), 1u);
  EXPECT_EQ(w.Messages[0].rfind(kMsgFansTooWeak, 0), 0u);
  // No coil: nothing to rate, and nothing divided by zero.
  DCConfiguration noCoil;
  noCoil.CoilNumber = 0;
  DrycoolerProperty none = InsertDryCooler(noCoil, in);
  const DCSingleCapacity z = RateConfigured(none, in, in.Liquid, DCDerived::TLiqOut, 0, ',');
  EXPECT_FALSE(z.Rated);
  EXPECT_EQ(z.Messages, (std::vector<std::string>{"Количество койлов должно быть не меньше 1"}));
  EXPECT_TRUE(std::isfinite(ConfiguredDetails(none, in, in.Liquid).APD));

  // Without a liquid catalogue nothing asks the empty property tables.
  TLiquid empty;
  EXPECT_FALSE(RateConfigured(d, in, empty, DCDerived::TLiqOut, 0, ',').Rated);
  EXPECT_EQ(ConfiguredDetails(d, in, empty).Reynolds, 0);
  DCListArray list2 = dcfixture::List(Fans());
  EXPECT_EQ(RunSelection(list2, in, empty, DCFilters{}, ',').Rows(), 0);
  EXPECT_EQ(DCTechTable(list2[0], in, empty, {}, ',').len(), kDCTechRows);
}

namespace {

// 500 designs made by varying the fixture's: rows, finned length, fan count, price and
// availability change from design to design, so the list has every filter at work and many
// capacities (some equal, where the sort must not depend on the rating order).
DCListArray Synthetic(int n) {
  const DCListArray base = dcfixture::List(Fans());
  DCListArray list;
  for (int i = 0; i < n; ++i) {
    DrycoolerProperty d = base[std::size_t(i) % base.size()];
    d.Name += "#" + std::to_string(i);
    d.Geom.Nrowsx = 2 + i % 5;
    d.Geom.FinLengthx = 1.2 + 0.1 * (i % 23);
    if (d.AirMethod == kAirFlowFans) d.SetFans(d.FanProp, 2 + i % 5);
    d.Price = 900 + 37 * (i % 61);
    d.aktual = i % 9 == 0 ? 4 : d.aktual;
    list.push_back(std::move(d));
  }
  return list;
}

// Everything a run writes into a design, as raw bits.
std::vector<std::uint64_t> RatedBits(const DrycoolerProperty& d) {
  std::vector<std::uint64_t> bits;
  for (double v : {d.AirFlowx, d.MassAirflow, d.Capacity, d.CoilPower, d.APD, d.SecRes, d.tairoutlet,
                   d.tliqinlet, d.tliqoutlet, d.LPD, d.HPD})
    bits.push_back(std::bit_cast<std::uint64_t>(v));
  bits.push_back(std::uint64_t(d.codemistake) * 2 + d.enable);
  return bits;
}

}  // namespace

TEST(DrycoolerSelection, ParallelRunEqualsTheSerialOneBitForBit) {
  Defaults in;
  in.Liquid = TLiquid(Liquids().at(1));  // a solution: the liquid's curve caches are at work
  in.Concentration = 30;
  in.TLiqOut = 40;
  DCFilters f;
  f.ShortDelivery = true;
  f.NoiseMax = 66;
  DCListArray serial = Synthetic(500);
  const DCSelectionRun one = RunSelection(serial, in, in.Liquid, f, ',', {}, 1);
  ASSERT_FALSE(one.Cancelled);
  ASSERT_GT(one.PreSuitable.size(), 150u);
  ASSERT_GT(one.Rows(), 100);
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    DCListArray list = Synthetic(500);
    std::vector<int> done;
    const DCSelectionRun run = RunSelection(
        list, in, in.Liquid, f, ',',
        [&](int d, int) { done.push_back(d); }, threads);
    EXPECT_EQ(run.PreSuitable, one.PreSuitable);
    EXPECT_EQ(run.Suitable, one.Suitable);
    EXPECT_EQ(run.SortIndex, one.SortIndex);
    EXPECT_EQ(run.DefaultRow, one.DefaultRow);
    EXPECT_EQ(run.Messages, one.Messages);
    EXPECT_EQ(run.Dropped, one.Dropped);
    ASSERT_EQ(done.size(), one.PreSuitable.size() + 1);
    EXPECT_EQ(done.back(), int(one.PreSuitable.size()));
    for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(RatedBits(list[i]), RatedBits(serial[i])) << i;
    EXPECT_EQ(DCGridRows(list, run, f, ','), DCGridRows(serial, one, f, ','));
  }
}

TEST(DrycoolerSelection, AStoppedRunLeavesThePreviousResults) {
  Defaults in;
  const DCFilters f;
  DCListArray list = Synthetic(60);
  const DCSelectionRun first = RunSelection(list, in, in.Liquid, f, ',', {}, 2);
  ASSERT_GT(first.Rows(), 10);
  std::vector<std::vector<std::uint64_t>> before;
  for (const DrycoolerProperty& d : list) before.push_back(RatedBits(d));

  // Other conditions, stopped after five designs (from the progress callback, as the window does;
  // on one worker, so the callback runs between designs: with two, a loaded machine may let both
  // finish the list before the caller's thread reports the fifth), and stopped before the start.
  in.TAir = 20;
  in.VolFlow = 30.0 / 3600;
  for (int stopAt : {5, -1}) {
    SCOPED_TRACE(stopAt);
    std::atomic<bool> stop{stopAt < 0};
    const DCSelectionRun run = RunSelection(
        list, in, in.Liquid, f, ',', [&](int done, int) { if (done == stopAt) stop = true; },
        stopAt < 0 ? 2 : 1, &stop);
    EXPECT_TRUE(run.Cancelled);
    EXPECT_EQ(run.Rows(), 0);
    for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(RatedBits(list[i]), before[i]) << i;
  }
  // The next complete run rates again.
  const DCSelectionRun again = RunSelection(list, in, in.Liquid, f, ',', {}, 2);
  EXPECT_FALSE(again.Cancelled);
  EXPECT_NE(RatedBits(list[std::size_t(again.Position(0))]), before[std::size_t(again.Position(0))]);
}

TEST(DrycoolerSelection, EachDroppedDesignKeepsTheTestThatDroppedIt) {
  Defaults in;
  DCFilters f;
  f.RangeOnly = true;
  f.Supplies = {"380В/3ф/50Гц"};
  DCListArray list = dcfixture::List(Fans());
  const DCSelectionRun run = RunSelection(list, in, in.Liquid, f, ',');
  using S = DCFilterStep;
  ASSERT_EQ(run.Dropped.size(), list.size());
  const std::pair<const char*, S> expected[] = {
      {"I-3-1500", S::Band},
      {"I-4-2500", S::Band},
      {"V-4-1500", S::Passed},
      {"V-3-2500", S::Passed},
      {"V-4-2500", S::Band},
      {"I-4-2500-Q", S::Band},
      {"N-3-1500", S::Type},
      {"I-3-2500-0", S::Delivery},
      {"I-3-2500-EC", S::Supply},
      {"I-6-3500", S::LiquidDrop},
      {"I-2-2500-N", S::Noise}};
  for (auto [name, step] : expected) {
    const int i = FindByName(list, name);
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(run.Dropped[std::size_t(i)], step) << name;
    EXPECT_EQ(std::string(DCFilterStepText(step)).empty(), step == S::Passed);
  }
  // Without a liquid nothing passes, and the run says why.
  TLiquid none;
  const DCSelectionRun empty = RunSelection(list, in, none, f, ',');
  EXPECT_EQ(empty.Rows(), 0);
  EXPECT_EQ(empty.Dropped, std::vector<S>(list.size(), S::NoLiquid));
}
