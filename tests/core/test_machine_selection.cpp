// The selection pass of the machine window and its pieces: the proposal rules, the envelope of
// units with condensers, the price texts, the options, the application chart, the chiller liquid.
#include <gtest/gtest.h>

#include <cmath>

#include "machines/ChillerLiquid.h"
#include "machines/MachineSelection.h"

using namespace coolsel;

namespace {

const std::string kFolder = std::string(COOLSEL_DATA_ROOT) + "/KelvoraSelect/";

AgrUnit UnitWithOptions(std::vector<std::pair<std::string, std::string>> options) {
  AgrUnit u;
  u.name = "OUT-1";
  u.price = "1000";
  for (std::size_t o = 0; o < options.size(); ++o) {
    u.optionName[o] = options[o].first;
    u.optionPrice[o] = options[o].second;
  }
  return u;
}

MachineSelectionResult Select(MachineSelectionInput in, MachineSelectionState& state) {
  MachineSelectionResult res;
  std::string err;
  EXPECT_TRUE(Tableoperations(in, kFolder, state, res, err)) << err;
  return res;
}

}  // namespace

TEST(MachineProposal, ByCapacity) {
  const std::vector<double> cap{10, 20, 30, 40};
  const std::vector<bool> all(4, true);
  struct Case {
    double duty;
    std::vector<bool> shown;
    int row;
  } cases[] = {
      {0, all, -1},  // no duty, no proposal
      {5, all, 0},
      {10, all, 0},  // at or below the smallest
      {15, all, 1},
      {29.99, all, 2},  // the first row above the duty
      {20, all, 1},
      {30, all, 2},     // equal to a row: that row, it meets the duty
      {20.01, all, 2},  // just above a row: the next one
      {40, all, 3},
      {55, all, 3},                           // at or above the largest
      {15, {true, false, false, true}, 3},    // empty cell: down to the next value
      {35, {true, true, false, false}, 1},    // none below: up to the nearest value
      {35, {false, false, false, false}, 0},  // no value anywhere: the first row
  };
  for (const Case& c : cases) EXPECT_EQ(ProposeByCapacity(cap, c.shown, c.duty), c.row) << c.duty;
  EXPECT_EQ(ProposeByCapacity({}, {}, 10), -1);
}

TEST(MachineProposal, ByMinimumPrice) {
  // The band is 0.95·duty < capacity < 1.3·duty, open at both ends.
  const std::vector<double> cap{95, 100, 120, 129.9, 130};
  const std::vector<double> price{1, 50, 40, 30, 2};
  EXPECT_EQ(ProposeByMinPrice(cap, {true, true, true, true, true}, price, 100), 3);
  EXPECT_EQ(ProposeByMinPrice(cap, {true, true, true, false, true}, price, 100), 2);              // outside its envelope
  EXPECT_EQ(ProposeByMinPrice(cap, {true, true, true, true, true}, {1, 40, 40, 40, 2}, 100), 1);  // first of equal
  // No candidate: the row the capacity rule gives.
  EXPECT_EQ(ProposeByMinPrice(cap, {true, true, true, true, true}, price, 1000), 4);
  EXPECT_EQ(ProposeByMinPrice(cap, {true, true, true, true, true}, price, 50), 0);
  EXPECT_EQ(ProposeByMinPrice(cap, {true, true, true, true, true}, price, 0), -1);
}

TEST(MachineSelectionPieces, EnvelopeOfUnitsWithCondensers) {
  AgrUnit u;
  u.lim.x = {-40, -10, 10, 10, -10, -40};
  u.lim.y = {25, 25, 25, 55, 60, 55};
  u.indconder = 1;
  u.ncondensator = 1;
  // With condensers the lower edge lies at 0 (the vertical axis is the ambient).
  struct Case {
    double to, tc;
    bool withCondenser, inside;
  } cases[] = {{-20, 10, true, true}, {-20, 10, false, false}, {-20, 40, true, true}, {-20, 40, false, true}, {-20, -1, true, false}, {15, 40, true, false}};
  for (const Case& c : cases) {
    u.ncondensator = c.withCondenser ? 1 : 0;
    EXPECT_EQ(InsideEnvelope(SelectionEnvelope(u), c.to, c.tc), c.inside) << c.to << " " << c.tc << " " << c.withCondenser;
  }
  u.ncondensator = 1;
  EXPECT_EQ(SelectionEnvelope(u).y[3], 55);  // vertices 4..6 keep their coordinate
}

TEST(MachineSelectionPieces, PricesWithDecimalCommaAndOptions) {
  agregat g;
  g.units.push_back(UnitWithOptions({{"Шумоглушитель", "120,5"}, {"Ресивер", "по запросу"}, {"Обогрев", "30,25"}}));
  g.units[0].price = "1234,5";
  agregat pointLocale = g;
  RepairDecimalCommas(pointLocale, '.');
  EXPECT_EQ(pointLocale.units[0].price, "1234.5");
  EXPECT_EQ(pointLocale.units[0].optionPrice[0], "120.5");
  RepairDecimalCommas(g, ',');  // the texts already read there
  EXPECT_EQ(g.units[0].price, "1234,5");

  AgrUnit& u = pointLocale.units[0];
  EXPECT_EQ(UnitTotalPrice(u, '.'), 1234.5);
  u.optionChosen = {1, 1, 1};  // a text price adds nothing
  EXPECT_NEAR(UnitTotalPrice(u, '.'), 1385.25, 1e-9);
  u.price = "нет";
  EXPECT_NEAR(UnitTotalPrice(u, '.'), 150.75, 1e-9);
  EXPECT_EQ(Round2(2.346), 2.35);
  EXPECT_EQ(Round2(-2.344), -2.34);
}

TEST(MachineSelectionPieces, OptionSuffixAndChoice) {
  agregat g;
  for (int k = 0; k < 3; ++k) {
    g.units.push_back(UnitWithOptions({{"Шумоглушитель", "1"}, {"Ресивер", "2"}, {"Обогрев", "3"}}));
    g.units.back().layer = k < 2 ? 1 : 2;  // units 1, 2 low level, unit 3 medium
    g.units.back().agrtype = kBock;
  }
  g.units[1].agrtype = kBitzer;
  EXPECT_EQ(OptionSuffixName(g.units[0]), "OUT-1-");
  // "OK" sets the flags of the units of the current unit's level and maker only.
  g.units.push_back(g.units[0]);
  ApplyOptionChoice(g, 1, {true, false, true});
  EXPECT_EQ(OptionSuffixName(g.units[0]), "OUT-1-ШО");
  EXPECT_EQ(OptionSuffixName(g.units[3]), "OUT-1-ШО");
  EXPECT_EQ(OptionSuffixName(g.units[1]), "OUT-1-");
  EXPECT_EQ(OptionSuffixName(g.units[2]), "OUT-1-");
  // A chosen flag beyond the first empty option name is not an option.
  g.units[0].optionName[1].clear();
  EXPECT_EQ(OptionCount(g.units[0]), 1);
  EXPECT_EQ(OptionSuffixName(g.units[0]), "OUT-1-Ш");
  ClearOptionChoice(g);
  for (const AgrUnit& u : g.units) EXPECT_EQ(u.optionChosen, (std::array<uint8_t, 11>{}));
}

TEST(MachineSelectionPieces, TechnicalDataRows) {
  const std::vector<std::string> names{"id", "Модель", "Холодопроизводительность, кВт"};
  auto rows = TechDataRows(names, std::vector<DbValue>{std::int64_t{7}, std::string("OUT-1"), 12.5});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Модель");
  EXPECT_EQ(rows[0].value, "OUT-1");
  EXPECT_EQ(rows[1].value, "12.5");
  rows = TechDataRows(names, std::nullopt);  // no record: names with empty values
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].name, names[2]);
  EXPECT_EQ(rows[1].value, "");
}

TEST(MachineChart, GeometryOfTheApplicationChart) {
  agregat g;
  AgrUnit u;
  u.lim.x = {-35, -10, 5, 5, -10, -35};
  u.lim.y = {25, 25, 25, 50, 60, 50};
  g.units.push_back(u);  // no condenser, no compressor data: vertices 4..6 at their own coordinate
  ApplicationChart c = BuildApplicationChart(g, 1, -20, 40, true);
  EXPECT_EQ(c.xMin, -40);
  EXPECT_EQ(c.xMax, 10);
  EXPECT_EQ(c.PixelX(-40), 35);
  EXPECT_EQ(c.PixelX(10), 355);
  EXPECT_EQ(c.PixelY(0), 250);
  EXPECT_EQ(c.PixelY(50), 50);  // 200 px over y5 - 10 = 50 K
  EXPECT_EQ(c.polygon[0].x, 35 + 5 * 320 / 50.0);
  EXPECT_EQ(c.polygon[0].y, 150);
  EXPECT_EQ(c.polygon[4].y, 10);
  EXPECT_EQ(c.fillSeed.x, c.polygon[1].x);
  EXPECT_EQ(c.fillSeed.y, c.polygon[1].y - 10);
  EXPECT_EQ(c.point.x, c.PixelX(-20));
  EXPECT_EQ(c.point.y, 90);
  EXPECT_FALSE(c.outside);
  // 8 horizontal lines 10..80 C, then vertical ones -40..10 C up to y5 + 5.
  ASSERT_EQ(c.gridLines.size(), 8u + 6u);
  EXPECT_EQ(c.gridLines[1].label, "20°C");
  EXPECT_EQ(c.gridLines[1].from.y, 170);
  EXPECT_EQ(c.gridLines[1].from.x, 35);
  EXPECT_EQ(c.gridLines[1].to.x, 355);
  EXPECT_EQ(c.gridLines[8].label, "-40°C");
  EXPECT_EQ(c.gridLines[8].to.y, c.PixelY(65));
  EXPECT_EQ(c.gridLines.back().label, "10°C");

  // A vertex exactly on a multiple of ten widens the range to the next one.
  g.units[0].lim.x = {-40, -10, 10, 10, -10, -40};
  c = BuildApplicationChart(g, 1, -20, 40, false);
  EXPECT_EQ(c.xMin, -50);
  EXPECT_EQ(c.xMax, 20);
  EXPECT_TRUE(c.outside);
  // A degenerate top (y5 <= 10) keeps a finite scale.
  g.units[0].lim.y[4] = 10;
  EXPECT_TRUE(std::isfinite(BuildApplicationChart(g, 1, -20, 40, true).PixelY(20)));
}

// The demo tree: a condensing unit with condensers draws vertices 1..3 at 0 and 4..6 at the
// ambient at which its condensers reach the vertex's condensing temperature, which is lower.
TEST(MachineChart, DemoUnitWithCondensers) {
  MachineSelectionState state;
  MachineSelectionInput in;
  in.levels = {2};
  in.tevap = -10;
  const MachineSelectionResult res = Select(in, state);
  ASSERT_FALSE(res.rows.empty());
  const MachineRow& row = res.rows.back();
  const AgrUnit& u = state.units.units[std::size_t(row.unit - 1)];
  ASSERT_TRUE(u.HasCondenser());
  const UnitDetails d = floodpola(in, kFolder, state, row, nullptr);
  EXPECT_EQ(d.modelLabel, u.name);
  ASSERT_TRUE(d.condensing.has_value());
  EXPECT_GT(*d.condensing, in.tair);
  EXPECT_FALSE(d.chillerEvaporating.has_value());
  const ApplicationChart& c = d.chart;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(c.polygon[std::size_t(k)].y, 250);
  for (int k = 3; k < 6; ++k) {
    const double ambient = state.units.outdoortemp(row.unit, u.lim.y[std::size_t(k)], u.lim.x[std::size_t(k)]);
    EXPECT_LT(ambient, u.lim.y[std::size_t(k)] - 3);
    EXPECT_NEAR(c.polygon[std::size_t(k)].y, c.PixelY(ambient), 1e-9);
  }
  EXPECT_EQ(c.point.y, c.PixelY(in.tair));
  // Missing files fall back to the placeholders.
  EXPECT_EQ(d.scopePath.substr(kFolder.size()), u.complectpath.empty() ? "Complect/Нет.txt" : u.complectpath);
  EXPECT_EQ(d.descriptionPath.substr(kFolder.size()), u.textpath.empty() ? "Textfiles/Нет.txt" : u.textpath);
}

TEST(MachineSelectionPass, DemoUnitsOneThreadOrMany) {
  MachineSelectionInput in;
  in.levels = {1, 2, 3};
  in.makers = {1, 2, 3, 4};
  in.tevap = -10;
  in.duty = 8;
  in.threads = 1;
  MachineSelectionState s1, s4;
  const MachineSelectionResult a = Select(in, s1);
  in.threads = 4;
  const MachineSelectionResult b = Select(in, s4);
  ASSERT_GT(a.total, 24);  // enough to rate on workers
  EXPECT_EQ(a.totalText, "Всего установок: " + std::to_string(a.total));
  EXPECT_EQ(a.headings[0], "Агрегат");
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (std::size_t r = 0; r < a.rows.size(); ++r) {
    EXPECT_EQ(a.rows[r].name, b.rows[r].name);
    EXPECT_EQ(a.rows[r].capacity, b.rows[r].capacity);
    EXPECT_EQ(a.rows[r].current, b.rows[r].current);
  }
  EXPECT_EQ(a.proposed, b.proposed);
  ASSERT_GE(a.proposed, 0);
  EXPECT_GE(*a.rows[std::size_t(a.proposed)].capacity, in.duty);

  // The option choice survives the rerun that "OK" starts.
  const int unit = a.rows[0].unit;
  ApplyOptionChoice(s1.units, unit, {true});
  in.threads = 1;
  const MachineSelectionResult c = Select(in, s1);
  const std::string name = s1.units.units[std::size_t(unit - 1)].name;
  bool found = false;
  for (const MachineRow& row : c.rows)
    if (row.unit == unit) {
      found = true;
      EXPECT_EQ(row.name, name + "-" + s1.units.units[std::size_t(unit - 1)].optionName[0].substr(0, 2));
      EXPECT_GT(row.price, a.rows[0].price);
    }
  EXPECT_TRUE(found);
}

TEST(MachineSelectionPass, NoListsAndChillers) {
  MachineSelectionState state;
  MachineSelectionInput in;
  in.ref = MachineRef::R410A;
  in.makers = {kBitzer};  // the demo has no R410A polynomials
  MachineSelectionResult res = Select(in, state);
  EXPECT_FALSE(res.anyFile);
  EXPECT_EQ(res.totalText, "Всего установок: 0");
  EXPECT_EQ(res.emptyMessage, "Установок с заданными характеристиками нет.");

  // Chillers: the evaporating temperature is the leaving liquid less the unit's offset.
  in = MachineSelectionInput{};
  in.page = MachinePage::Chillers;
  in.ref = MachineRef::R407C;
  in.levels = {3};
  in.makers = {1, 2, 3, 4};
  in.tLiquidOut = 7;
  res = Select(in, state);
  ASSERT_FALSE(res.rows.empty());
  EXPECT_EQ(res.headings[0], "Холодильная установка");
  for (const MachineRow& row : res.rows) {
    const AgrUnit& u = state.units.units[std::size_t(row.unit - 1)];
    EXPECT_EQ(row.to, 7 - u.delta);
    const UnitDetails d = floodpola(in, kFolder, state, row, nullptr);
    EXPECT_EQ(d.chillerEvaporating, 7 - u.delta);
  }
}

TEST(ChillerLiquid, GlycolTableAndCapacity) {
  // Nine of the table's points are the spline's knots; 15 % lies between them.
  struct Case {
    ChillerLiquid liquid;
    double percent, freezing, density, c, tol;
  } cases[] = {
      {ChillerLiquid::Ethylene, 40, -24.4, 1073, 3.44, 1e-9},
      {ChillerLiquid::Ethylene, 50, -38.3, 1093, 3.183, 1e-9},
      {ChillerLiquid::Propylene, 25, -10.1, 1031, 3.965, 1e-9},
      {ChillerLiquid::Ethylene, 15, -8.0, 1027, 3.969, 0.2},
      {ChillerLiquid::Propylene, 15, -4.7, 1018, 4.085, 0.3},
      {ChillerLiquid::Ethylene, 70, -38.3, 1093, 3.183, 1e-9},   // above 50: 50
      {ChillerLiquid::Propylene, -3, -34.0, 1065, 3.527, 1e-9},  // negative: 50
      {ChillerLiquid::Water, 30, 0, 1000, 4.2, 0},
  };
  for (const Case& k : cases) {
    const GlycolProperties p = LiquidProperties(k.liquid, k.percent);
    EXPECT_NEAR(p.freezing, k.freezing, k.tol) << k.percent;
    EXPECT_NEAR(p.density, k.density, k.tol * 10) << k.percent;
    EXPECT_NEAR(p.c, k.c, k.tol / 10) << k.percent;
  }

  ChillerLiquidInput in;
  in.tin = 12;
  in.tout = 7;
  in.flow = 1;
  ChillerLiquidResult r = CalculateChillerLiquid(in);
  ASSERT_TRUE(r.complete);
  EXPECT_NEAR(r.capacity, 21, 1e-12);  // 4.2 · 1 · 5
  // The same water as a volume flow in each unit.
  for (auto [unit, flow] : {std::pair{ChillerFlowUnit::KgPerH, 3600.0}, std::pair{ChillerFlowUnit::LPerS, 1.0},
                            std::pair{ChillerFlowUnit::LPerH, 3600.0}, std::pair{ChillerFlowUnit::M3PerH, 3.6}}) {
    in.unit = unit;
    in.flow = flow;
    EXPECT_NEAR(CalculateChillerLiquid(in).capacity, 21, 1e-9);
  }
  // A glycol volume flow weighs its density.
  in.liquid = ChillerLiquid::Ethylene;
  in.concentration = 40;
  in.unit = ChillerFlowUnit::LPerS;
  in.flow = 1;
  r = CalculateChillerLiquid(in);
  EXPECT_NEAR(r.massFlow, 1.073, 1e-9);
  EXPECT_NEAR(r.capacity, 3.44 * 1.073 * 5, 1e-9);
  in.flow.reset();
  EXPECT_FALSE(CalculateChillerLiquid(in).complete);
}

TEST(ChillerLiquid, FreezingWarningAndMargin) {
  EXPECT_EQ(ExchangerMargin(kExchangerAll, 0), 0);
  EXPECT_EQ(ExchangerMargin(0, 0), 5);
  EXPECT_EQ(ExchangerMargin(kExchangerAll, 5), 5);  // "Все" keeps the last margin
  struct Case {
    ChillerLiquid liquid;
    double percent, tout, margin;
    bool freezes;
  } cases[] = {{ChillerLiquid::Water, 0, 3, 0, false}, {ChillerLiquid::Water, 0, 3, 5, true}, {ChillerLiquid::Water, 0, -1, 0, true}, {ChillerLiquid::Ethylene, 30, -10, 5, false}, {ChillerLiquid::Ethylene, 30, -11, 5, true}};
  for (const Case& c : cases) {
    ChillerLiquidInput in;
    in.liquid = c.liquid;
    in.concentration = c.percent;
    in.tin = c.tout + 5;
    in.tout = c.tout;
    in.flow = 1;
    in.margin = c.margin;
    EXPECT_EQ(CalculateChillerLiquid(in).freezes, c.freezes) << c.tout << " " << c.margin;
  }
}
