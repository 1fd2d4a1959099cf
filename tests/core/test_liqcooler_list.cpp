// Liquid-cooler list files: the liquid-cooler fields in the dry-cooler record's slots, undefined
// bytes kept on a re-save, and the demo start list (its variety and that every design rates at
// the window's initial conditions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engines/Liqcooler.h"
#include "modules/LCInputs.h"
#include "modules/LCList.h"
#include "properties/LiquidCatalogue.h"

using namespace coolsel;

namespace {

double F64At(const std::string& bytes, std::size_t off) {
  double v = 0;
  std::memcpy(&v, bytes.data() + off, 8);
  return v;
}

std::string DemoPath() { return std::string(COOLSEL_DATA_ROOT) + "/" + kLCListMain; }

}  // namespace

TEST(LiqcoolerList, FieldsTakeTheirSlotsAndUndefinedBytesSurvive) {
  LiqcoolerProperty lc;
  lc.Name = "ZKH тест";
  lc.Geom = LCInputs::DefaultGeometry();
  lc.CoilNumber = 1;
  lc.DefrostPower = 3.5;
  lc.StreamLenght = 19;
  lc.DefrostPrice = 240;
  lc.SeriaDC = "ZKH";
  lc.TypeDC = "I";
  lc.c1 = 1.5, lc.c2 = 2.5, lc.i1 = 7, lc.i2 = 8, lc.aktual = 2;
  lc.s2 = "второй";
  lc.bool2 = true;
  const std::string file = EncodeLCList({lc});
  ASSERT_EQ(file.size(), 4 + 3386u);
  // Offsets inside the record: slot 19 (after the texts, the fan and the headers), slots 26, 27
  // and the text of slot 31.
  const std::size_t rec = 4;
  EXPECT_EQ(F64At(file, rec + 2519), 3.5);
  EXPECT_EQ(F64At(file, rec + 2834), 1.5);
  EXPECT_EQ(F64At(file, rec + 2850), 19.0);
  EXPECT_EQ(F64At(file, rec + 2858), 240.0);
  EXPECT_EQ(file.substr(rec + 2878, 4), std::string("\3ZKH"));

  LiqCoolerList back;
  std::string error;
  ASSERT_TRUE(DecodeLCList("t.DCList", file, back, error)) << error;
  ASSERT_EQ(back.size(), 1u);
  const LiqcoolerProperty& b = back[0];
  EXPECT_EQ(b.Name, lc.Name);
  EXPECT_EQ(b.DefrostPower, 3.5);
  EXPECT_EQ(b.StreamLenght, 19);
  EXPECT_EQ(b.DefrostPrice, 240);
  EXPECT_EQ(b.SeriaDC, "ZKH");
  EXPECT_EQ(b.TypeDC, "I");
  EXPECT_EQ(b.c1, 1.5);
  EXPECT_EQ(b.i1, 7);
  EXPECT_EQ(b.i2, 8);
  EXPECT_EQ(b.s2, "второй");
  EXPECT_TRUE(b.bool2);
  EXPECT_EQ(b.Geom.FinStepX, lc.Geom.FinStepX);

  // Leftovers after the texts and a true flag stored as another byte come back as they were.
  std::string dirty = file;
  dirty[rec + 1 + 12] = 'x';    // after the name
  dirty[rec + 2878 + 4] = 'y';  // after the series
  dirty[rec + 3383 + 1] = 5;    // bool2
  ASSERT_TRUE(DecodeLCList("t.DCList", dirty, back, error)) << error;
  EXPECT_EQ(EncodeLCList(back), dirty);
  // A changed value is written over the kept image.
  back[0].DefrostPower = 4;
  const std::string changed = EncodeLCList(back);
  EXPECT_EQ(F64At(changed, rec + 2519), 4.0);
  EXPECT_EQ(changed[rec + 2878 + 4], 'y');

  // A damaged file is refused and the list kept.
  EXPECT_FALSE(DecodeLCList("t.DCList", file.substr(0, 3000), back, error));
  EXPECT_NE(error.find("t.DCList"), std::string::npos);
  EXPECT_EQ(back.size(), 1u);
}

TEST(LiqcoolerList, DemoListCoversTheThreeSeries) {
  LiqCoolerList list;
  std::string error;
  ASSERT_EQ(ReadLCListFile(DemoPath(), list, error), ReadStatus::Ok) << error;
  ASSERT_GE(list.size(), 28u);
  ASSERT_LE(list.size(), 36u);
  // Read and written back byte for byte.
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(DemoPath(), bytes, error), ReadStatus::Ok);
  EXPECT_EQ(EncodeLCList(list), bytes);

  std::map<std::string, int> perSeries;
  int given = 0;
  double minStep = 1, maxStep = 0;
  for (const LiqcoolerProperty& d : list) {
    SCOPED_TRACE(d.Name);
    ++perSeries[d.SeriaDC];
    EXPECT_EQ(d.Name.rfind(d.SeriaDC + " ", 0), 0u);
    EXPECT_EQ(d.CoilNumber, d.TypeDC == "V" ? 2 : 1);
    EXPECT_EQ(d.TypeDC == "V", d.SeriaDC == "WTN");
    minStep = std::min(minStep, d.Geom.FinStepX);
    maxStep = std::max(maxStep, d.Geom.FinStepX);
    if (d.AirMethod == kAirFlowGiven) {
      ++given;
      EXPECT_GT(d.AirFlowx, 0);
      EXPECT_EQ(d.StreamLenght, 0);
    } else {
      EXPECT_EQ(d.AirMethod, kAirFlowFans);
      EXPECT_GT(d.StreamLenght, 5);
      EXPECT_GT(d.FanNumber, 0);
      EXPECT_EQ(d.Fan.Properties.FanName, d.FanProp.FanName);
    }
    // Electric defrost on the low-temperature pitches only, priced within the unit.
    EXPECT_EQ(d.DefrostPower > 0, d.Geom.FinStepX >= 0.006 - 1e-9);
    EXPECT_EQ(d.DefrostPrice > 0, d.DefrostPower > 0);
    EXPECT_GT(d.Price, d.DefrostPrice + 1000);
    EXPECT_GT(d.massadd2, d.massadd1);
    EXPECT_NEAR(d.massadd1, d.massFanandCoil(), 0.06);
    EXPECT_EQ(d.Geom.TubesPerCoil() % d.Geom.InCountX, 0);
    EXPECT_GT(d.DiamColl, 0);
    EXPECT_GE(d.aktual, 0);
  }
  EXPECT_GE(perSeries["PT"], 8);
  EXPECT_GE(perSeries["ZKH"], 8);
  EXPECT_GE(perSeries["WTN"], 6);
  EXPECT_EQ(perSeries.size(), 3u);
  EXPECT_GE(given, 2);
  EXPECT_NEAR(minStep, 0.004, 1e-9);
  EXPECT_NEAR(maxStep, 0.012, 1e-9);
}

TEST(LiqcoolerList, DemoDesignsRateAtTheWindowDefaults) {
  LiqCoolerList list;
  std::string error;
  ASSERT_EQ(ReadLCListFile(DemoPath(), list, error), ReadStatus::Ok) << error;
  std::vector<liq> liquids;
  ASSERT_EQ(LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, liquids, error),
            ReadStatus::Ok);
  // Air 20 °C at 10 %, water 7 °C at 5 m³/h: every design cools the air, dry; some reach the
  // window's band around 25 kW.
  LCInputs in;
  in.Liquid = TLiquid(liquids.at(0));
  int inBand = 0;
  for (LiqcoolerProperty& d : list) {
    SCOPED_TRACE(d.Name);
    d.Bind(in);
    d.AirFlow(in.TAir, in.Humidity);
    ASSERT_TRUE(d.enable) << d.messmistake;
    double hum = 0, tlout = 0, taout = 0, water = 0;
    int code = -1;
    std::string mess;
    const double Q = d.CapCoilTinVFM(in.Height, in.Humidity, hum, 5, in.TLiqIn, in.TAir, in.LiqVolFlow,
                                     tlout, taout, water, code, mess);
    EXPECT_EQ(code, 0) << mess;
    EXPECT_GT(Q, 1000);
    EXPECT_GT(tlout, in.TLiqIn);
    EXPECT_LT(taout, in.TAir);
    EXPECT_EQ(water, 0);
    if (Q >= 0.9 * in.Duty && Q <= 1.5 * in.Duty) ++inBand;
  }
  EXPECT_GE(inBand, 2);
}
