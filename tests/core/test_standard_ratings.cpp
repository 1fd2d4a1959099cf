// Standard ratings: the table against the published standard conditions, the energy classes at
// their edges, and every demo design's standard rating against the window's single rating with
// the table's conditions typed in, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DemoLiquids.h"
#include "DemoRefrigerants.h"
#include "modules/CNList.h"
#include "modules/CondenserSelection.h"
#include "modules/DCList.h"
#include "modules/DrycoolerSelection.h"
#include "modules/DrycoolerSheets.h"
#include "modules/LCList.h"
#include "modules/LiqcoolerSelection.h"
#include "modules/StandardRatings.h"

using namespace coolsel;

namespace {

const std::string kRoot = COOLSEL_DATA_ROOT;

template <class List>
List Demo(const char* file, ReadStatus (*read)(const std::string&, List&, std::string&)) {
  List list;
  std::string error;
  EXPECT_EQ(read(kRoot + "/" + file, list, error), ReadStatus::Ok) << error;
  return list;
}

const liq& CatalogueLiquid(const std::string& english) {
  for (const liq& x : testdata::Liquids())
    if (x.NameEng == english) return x;
  ADD_FAILURE() << english << " not in the demo catalogue";
  return testdata::Liquids().front();
}

}  // namespace

// EN 1048:2014, 5.2: air 25 °C, liquid 40 → 35 °C (ΔT1 = 15 K), water; dry air at sea level.
TEST(StandardTable, DryCoolersEN1048) {
  const StandardConditions& s = StandardFor(StandardFamily::Drycooler);
  EXPECT_STREQ(s.Name, "EN 1048");
  EXPECT_EQ(s.TAir, 25);
  EXPECT_EQ(s.TLiqIn, 40);
  EXPECT_EQ(s.TLiqOut, 35);
  EXPECT_EQ(s.TLiqIn - s.TAir, 15);
  EXPECT_STREQ(s.Liquid, "Water");
  EXPECT_EQ(s.RH, 0);
  EXPECT_EQ(s.Alt, 0);
}

// EN 327:2014, 5.2: air 25 °C, dew 40 °C at the inlet (ΔT1 = 15 K), 25 K superheat, 3 K
// subcooling; R404A as the certification programme states condenser ratings; a clean coil.
TEST(StandardTable, CondensersEN327) {
  const StandardConditions& s = StandardFor(StandardFamily::Condenser);
  EXPECT_STREQ(s.Name, "EN 327");
  EXPECT_EQ(s.TAir, 25);
  EXPECT_EQ(s.TCond, 40);
  EXPECT_EQ(s.TCond - s.TAir, 15);
  EXPECT_EQ(s.TVapIn - s.TCond, 25);
  EXPECT_EQ(s.Subcool, 3);
  EXPECT_STREQ(s.Refrigerant, "R404A");
  EXPECT_EQ(s.FoulingAir, 0);
  EXPECT_EQ(s.FoulingRef, 0);
  const std::vector<std::pair<std::string, std::string>> options{
      {"ref", "R404A"},
      {"tair", "25"},
      {"rh", "0"},
      {"alt", "0"},
      {"tcond", "40"},
      {"tvap-in", "65"},
      {"subcool", "3"},
      {"fouling-air", "0"},
      {"fouling-ref", "0"}};
  EXPECT_EQ(StandardOptions(StandardFamily::Condenser), options);
}

// EN 328:2014, SC2: air 0 °C, ΔT1 = 8 K to the coolant inlet, dry capacity; the liquid and its
// rise are ours: ethylene glycol 35 %, −8 → −4 °C.
TEST(StandardTable, LiquidAirCoolersEN328) {
  const StandardConditions& s = StandardFor(StandardFamily::Liqcooler);
  EXPECT_STREQ(s.Name, "EN 328");
  EXPECT_EQ(s.TAir, 0);
  EXPECT_EQ(s.TAir - s.TLiqIn, 8);
  EXPECT_EQ(s.TLiqOut, -4);
  EXPECT_STREQ(s.Liquid, "Ethylene glycol");
  EXPECT_EQ(s.Concentration, 35);
  EXPECT_EQ(s.RH, 0);
  const std::vector<std::pair<std::string, std::string>> options{
      {"tair", "0"},
      {"rh", "0"},
      {"alt", "0"},
      {"liquid", "Ethylene glycol"},
      {"conc", "35"},
      {"tliq-in", "-8"},
      {"tliq-out", "-4"},
      {"duty", "25"},
      {"derive", "flow"}};
  EXPECT_EQ(StandardOptions(StandardFamily::Liqcooler), options);
}

// A ratio on a boundary belongs to the better class; just below it to the next one.
TEST(StandardTable, EnergyClassEdges) {
  const struct {
    double ratio;
    const char* cls;
  } cases[] = {{1000, "A+"}, {110, "A+"}, {std::nextafter(110.0, 0.0), "A"}, {70, "A"}, {69.99, "B"}, {45, "B"}, {44.99, "C"}, {30, "C"}, {29.99, "D"}, {20, "D"}, {19.99, "E"}, {0, "E"}};
  for (const auto& c : cases) {
    EXPECT_EQ(EnergyClassOf(StandardFamily::Condenser, c.ratio), c.cls) << c.ratio;
    EXPECT_EQ(EnergyClassOf(StandardFamily::Drycooler, c.ratio), c.cls) << c.ratio;
  }
  EXPECT_EQ(EnergyClassOf(StandardFamily::Liqcooler, 80), "");
  EXPECT_TRUE(EnergyClasses(StandardFamily::Liqcooler).empty());

  StandardRating r;
  r.Capacity_kW = 22;
  r.FanPower_kW = 0.2;
  SetRatio(r, StandardFamily::Condenser);
  ASSERT_TRUE(r.Ratio);
  EXPECT_EQ(*r.Ratio, 22 / 0.2);
  EXPECT_EQ(r.Class, "A+");
  r.FanPower_kW = 0;  // a given air flow without a typed power: no ratio, no class
  SetRatio(r, StandardFamily::Condenser);
  EXPECT_FALSE(r.Ratio);
  EXPECT_EQ(r.Class, "");
}

// The window's "Расчет" with the table's conditions typed in: the flow derived from the two
// temperatures, after the flow field was set from the duty.
TEST(StandardRating, DryCoolersAreTheSingleRatingAtTheConditions) {
  const DCListArray list = Demo(kDCListMain, ReadDCListFile);
  ASSERT_FALSE(list.empty());
  const StandardConditions& s = StandardFor(StandardFamily::Drycooler);
  // The whole list on two workers, each design against its own single rating.
  const std::vector<StandardRating> all = StandardRatingsOf(list, testdata::Liquids(), ',', 2);
  ASSERT_EQ(all.size(), list.size());
  int rated = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const DrycoolerProperty& design = list[i];
    const StandardRating& r = all[i];
    DrycoolerProperty d = design;
    DCInputs in;
    in.Liquid = TLiquid(CatalogueLiquid("Water"));
    in.TAir = 25;
    in.Humidity = 0;
    in.TLiqIn = 40;
    in.TLiqOut = 35;
    in.DutykW = s.DutykW;
    in.Duty = s.DutykW * 1000;
    ASSERT_TRUE(DeriveAsShown(in, DCDerived::Flow, in.Liquid));
    ASSERT_FALSE(CheckMainInputs(in, DCDerived::Flow, in.Liquid, ',').Failed());
    d.Bind(in);
    const SingleCapacity c = RateConfigured(d, in, in.Liquid, DCDerived::Flow, d.CoilPower, ',');
    ASSERT_EQ(r.Rated, c.Rated && c.Code == kCoilOk) << design.Name << ": " << r.Message;
    if (!r.Rated) continue;
    ++rated;
    EXPECT_EQ(r.Capacity_kW, c.Capacity / 1000) << design.Name;
    EXPECT_EQ(r.FanPower_kW, d.CoilPower) << design.Name;
    // Water gives up ρ·cp·V·5 K at the flow the rating found.
    EXPECT_NEAR(c.Capacity, 1000 * 4180 * c.LiqVolFlow * 5, 0.02 * c.Capacity) << design.Name;
    if (r.Ratio) {
      EXPECT_EQ(*r.Ratio, r.Capacity_kW / r.FanPower_kW);
    }
  }
  EXPECT_GT(rated, 0);
}

TEST(StandardRating, LiquidAirCoolersAreTheSingleRatingAtTheConditions) {
  const LiqCoolerList list = Demo(kLCListMain, ReadLCListFile);
  ASSERT_FALSE(list.empty());
  int rated = 0;
  for (const LiqcoolerProperty& design : list) {
    const StandardRating r = LiqcoolerStandardRating(design, testdata::Liquids());
    LiqcoolerProperty d = design;
    LCInputs in;
    in.Liquid = TLiquid(CatalogueLiquid("Ethylene glycol"));
    in.TAir = 0;
    in.Humidity = 0;
    in.Concentration = 35;
    in.TLiqIn = -8;
    in.TLiqOut = -4;
    ASSERT_TRUE(LCDeriveAsShown(in, LCDerived::Flow, in.Liquid));
    d.Bind(in);
    const SingleCapacity c = LCRateConfigured(d, in, in.Liquid, LCDerived::Flow, d.CoilPower, ',');
    ASSERT_EQ(r.Rated, c.Rated && c.Code == kCoilOk) << design.Name << ": " << r.Message;
    if (!r.Rated) continue;
    ++rated;
    EXPECT_EQ(r.Capacity_kW, c.Capacity / 1000) << design.Name;
    EXPECT_GT(r.Capacity_kW, 0);
    EXPECT_EQ(r.Class, "");
  }
  EXPECT_GT(rated, 0);
}

TEST(StandardRating, CondensersAreTheSingleRatingAtTheConditions) {
  const CondenserList list = Demo(kCNListMain, ReadCNListFile);
  ASSERT_FALSE(list.empty());
  const TRef& ref = testdata::Refrigerant("R404A");
  int rated = 0;
  for (const CondProperty& design : list) {
    const StandardRating r = CondenserStandardRating(design, ref);
    CondProperty d = design;
    d.Ref = &ref;
    d.ipts.tAirIn = 25;
    d.ipts.tCondDew = 40;
    d.ipts.tVapIn = 65;
    d.ipts.tSC = 3;
    d.ipts.duty = 100000;
    d.MainSolveM();
    ASSERT_EQ(r.Rated, d.enable && d.codemistake == kCoilOk) << design.Name << ": " << r.Message;
    if (!r.Rated) continue;
    ++rated;
    EXPECT_EQ(r.Capacity_kW, d.Capacity / 1000) << design.Name;
    if (d.AirMethod == kAirFlowFans) {
      EXPECT_EQ(r.FanPower_kW, d.FanNumber * d.FanProp.MaxPower);
    }
    // Rejecting heat at ΔT1 = 15 K warms the air, never past the condensing temperature.
    EXPECT_GT(d.TAirOut, 25);
    EXPECT_LT(d.TAirOut, 40);
  }
  EXPECT_GT(rated, 0);
}

// A standard whose liquid the catalogue lacks is not rated, and says so.
TEST(StandardRating, MissingLiquidIsNotRated) {
  const DCListArray list = Demo(kDCListMain, ReadDCListFile);
  ASSERT_FALSE(list.empty());
  const StandardRating r = DrycoolerStandardRating(list[0], {});
  EXPECT_FALSE(r.Rated);
  EXPECT_NE(r.Message.find("Water"), std::string::npos);
}

// The technical table's extra lines and the grid's cell.
TEST(StandardRating, TechLinesAndCell) {
  StandardRating r;
  r.Rated = true;
  r.Capacity_kW = 52.346;
  r.FanPower_kW = 1.2;
  SetRatio(r, StandardFamily::Drycooler);
  TTechar t;
  AppendStandardTechLines(t, StandardFamily::Drycooler, r, ',');
  ASSERT_EQ(t.len(), 4);
  EXPECT_EQ(t.getString(0).parameter, "Номинальная производительность (EN 1048)");
  EXPECT_EQ(t.getString(0).value, "52,35 кВт");
  EXPECT_EQ(t.getString(2).value, "43,6");
  EXPECT_EQ(t.getString(3).value, "C");
  EXPECT_EQ(StandardColumnCell(r, ','), "52,3 (C)");

  StandardRating failed;
  failed.Message = "вентиляторы не преодолевают сопротивление";
  TTechar f;
  AppendStandardTechLines(f, StandardFamily::Liqcooler, failed, ',');
  ASSERT_EQ(f.len(), 1);
  EXPECT_EQ(f.getString(0).parameter, "Номинальная производительность (EN 328)");
  EXPECT_NE(f.getString(0).value.find(failed.Message), std::string::npos);
  EXPECT_EQ(StandardColumnCell(failed, ','), "");
}

// The customer sheet carries the line after the power input; the working sheet does not.
TEST(StandardRating, CustomerSheetLine) {
  const DCListArray list = Demo(kDCListMain, ReadDCListFile);
  ASSERT_FALSE(list.empty());
  DCSheetData data;
  data.Design = list[0];
  const StandardRating r = DrycoolerStandardRating(list[0], testdata::Liquids());
  ASSERT_TRUE(r.Rated) << r.Message;
  SetStandardSheetLine(data, StandardFamily::Drycooler, r);
  const Sheet customer = DCSheetContent(DCSheetKind::Customer, data);
  int at = -1;
  for (std::size_t i = 0; i < customer.Lines.size(); ++i)
    if (customer.Lines[i].parameter == "Номинальная производительность (EN 1048)") at = int(i);
  ASSERT_GT(at, 0);
  EXPECT_EQ(customer.Lines[std::size_t(at) - 1].parameter, "Потребляемая мощность, кВт");
  EXPECT_EQ(customer.Lines[std::size_t(at)].value, SheetFormat{','}.F(r.Capacity_kW, 4, 1) + " кВт");
  for (const TecharString& l : DCSheetContent(DCSheetKind::Working, data).Lines)
    EXPECT_NE(l.parameter, "Номинальная производительность (EN 1048)");
}
