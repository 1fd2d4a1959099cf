// Condenser list files: the condenser fields in the dry-cooler record's slots, the inner-finning
// text rebuilt into Finning, undefined bytes kept on a re-save, records no rating can use
// refused; and the demo start list (its variety, and its capacities at 45 °C condensing with
// air at 30 °C).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <unistd.h>

#include "engines/Condenser.h"
#include "modules/CNList.h"
#include "modules/DCInputs.h"
#include "properties/RefFile.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

double F64At(const std::string& bytes, std::size_t off) {
  double v = 0;
  std::memcpy(&v, bytes.data() + off, 8);
  return v;
}

int32_t I32At(const std::string& bytes, std::size_t off) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + off, 4);
  return v;
}

std::string WithF64(std::string b, std::size_t at, double v) {
  std::memcpy(b.data() + at, &v, 8);
  return b;
}

std::string DemoPath() { return std::string(COOLSEL_DATA_ROOT) + "/" + kCNListMain; }

CondProperty Sample() {
  CondProperty cn;
  cn.Name = "КД тест";
  cn.Geom = DCInputs::DefaultGeometry();
  cn.CoilNumber = 2;
  cn.TypeCN = "V";
  cn.DiamInColl = 0.039, cn.DiamInlet = 0.036, cn.InletNumber = 2;
  cn.DiamOutColl = 0.025, cn.DiamOutlet = 0.022, cn.OutletNumber = 3;
  cn.FinningRecord = "62;0,2;0,15;30;1;";
  cn.c3 = 3.5, cn.c4 = 4.5, cn.c5 = 5.5, cn.i2 = 8, cn.i3 = 9, cn.aktual = 2;
  cn.s2 = "второй", cn.s5 = "пятый";
  cn.bool3 = true;
  return cn;
}

}  // namespace

TEST(CondenserList, FieldsTakeTheirSlotsAndFinningIsRebuilt) {
  const CondProperty cn = Sample();
  const std::string file = EncodeCNList({cn});
  ASSERT_EQ(file.size(), 4 + 3386u);
  // Offsets inside the record of the slots the condenser uses: 15, 16, 17, 21, 24–31, 32.
  const std::size_t rec = 4;
  EXPECT_EQ(F64At(file, rec + 2491), 0.039);
  EXPECT_EQ(F64At(file, rec + 2499), 0.036);
  EXPECT_EQ(I32At(file, rec + 2507), 2);
  EXPECT_EQ(F64At(file, rec + 2519), 5.5);
  EXPECT_EQ(file.substr(rec + 2628, 2), std::string("\1V"));
  EXPECT_EQ(F64At(file, rec + 2834), 0.025);
  EXPECT_EQ(F64At(file, rec + 2842), 0.022);
  EXPECT_EQ(F64At(file, rec + 2850), 3.5);
  EXPECT_EQ(F64At(file, rec + 2858), 4.5);
  EXPECT_EQ(I32At(file, rec + 2866), 3);
  EXPECT_EQ(I32At(file, rec + 2870), 8);
  EXPECT_EQ(I32At(file, rec + 2874), 9);
  EXPECT_EQ(file.substr(rec + 2878, 18), std::string("\x11") + "62;0,2;0,15;30;1;");
  EXPECT_EQ(file[rec + 3385], 1);

  CondenserList back;
  std::string error;
  ASSERT_TRUE(DecodeCNList("t.CNList", file, back, error)) << error;
  ASSERT_EQ(back.size(), 1u);
  const CondProperty& b = back[0];
  EXPECT_EQ(b.Name, cn.Name);
  EXPECT_EQ(b.TypeCN, "V");
  EXPECT_EQ(b.DiamInColl, cn.DiamInColl);
  EXPECT_EQ(b.DiamInlet, cn.DiamInlet);
  EXPECT_EQ(b.DiamOutColl, cn.DiamOutColl);
  EXPECT_EQ(b.DiamOutlet, cn.DiamOutlet);
  EXPECT_EQ(b.InletNumber, 2);
  EXPECT_EQ(b.OutletNumber, 3);
  EXPECT_EQ(b.c3, 3.5);
  EXPECT_EQ(b.c4, 4.5);
  EXPECT_EQ(b.c5, 5.5);
  EXPECT_EQ(b.i2, 8);
  EXPECT_EQ(b.i3, 9);
  EXPECT_EQ(b.s2, "второй");
  EXPECT_EQ(b.s5, "пятый");
  EXPECT_TRUE(b.bool3);
  EXPECT_EQ(b.aktual, 2);
  // The text is kept and Finning rebuilt from it on the tube's inner diameter.
  EXPECT_EQ(b.FinningRecord, "62;0,2;0,15;30;1;");
  EXPECT_TRUE(b.Finning.Enable);
  EXPECT_EQ(b.Finning.FinNum, 62);
  EXPECT_NEAR(double(b.Finning.FinHeightBefore), 0.0002, 1e-15);
  EXPECT_NEAR(double(b.Finning.FinHeight), 0.00015, 1e-15);
  EXPECT_NEAR(double(b.Finning.twist), 30 * std::numbers::pi / 180, 1e-12);
  EXPECT_NEAR(double(b.Finning.Din), cn.Geom.DnarX - 2 * cn.Geom.WallTickX, 1e-15);
  EXPECT_GT(double(b.Finning.Enhancement()), 1);
  // Unticked and empty texts give plain tubes.
  for (const char* text : {"62;0,2;0,15;30;0;", ""}) {
    CondProperty plain = cn;
    plain.FinningRecord = text;
    ASSERT_TRUE(DecodeCNList("t.CNList", EncodeCNList({plain}), back, error)) << error;
    EXPECT_EQ(back[0].FinningRecord, text);
    EXPECT_FALSE(back[0].Finning.Enable) << text;
    EXPECT_EQ(double(back[0].Finning.Enhancement()), 1.0) << text;
  }
}

TEST(CondenserList, UndefinedBytesSurviveAndChangesAreWritten) {
  const std::string file = EncodeCNList({Sample(), Sample()});
  const std::size_t rec2 = 4 + 3386;
  std::string dirty = file;
  dirty[rec2 + 1 + 12] = 'x';         // after the name
  dirty[rec2 + 109 + 28] = 'p';       // the block's padding
  dirty[rec2 + 2878 + 18 + 3] = 'y';  // after the finning text
  dirty[rec2 + 3385] = 7;             // bool3 stored as another true byte
  CondenserList list;
  std::string error;
  ASSERT_TRUE(DecodeCNList("t.CNList", dirty, list, error)) << error;
  EXPECT_EQ(EncodeCNList(list), dirty);

  // A changed value goes over the kept image, and a shorter finning text leaves its old tail.
  list[1].DiamOutColl = 0.031;
  list[1].FinningRecord = "60;0,2;0,15;18;1;";
  const std::string changed = EncodeCNList(list);
  EXPECT_EQ(F64At(changed, rec2 + 2834), 0.031);
  EXPECT_EQ(changed[rec2 + 2878 + 18 + 3], 'y');
  EXPECT_EQ(changed[rec2 + 109 + 28], 'p');

  // Through the file: same bytes, 4 + 3 386·n; an empty path writes nothing; no file is Missing.
  const fs::path dir = fs::temp_directory_path() / ("coolsel-cnlist-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "Main.CNList").string();
  ASSERT_TRUE(WriteCNListFile(path, list, error)) << error;
  EXPECT_EQ(fs::file_size(path), 4 + 2 * 3386u);
  CondenserList again;
  ASSERT_EQ(ReadCNListFile(path, again, error), ReadStatus::Ok) << error;
  EXPECT_EQ(EncodeCNList(again), changed);
  EXPECT_TRUE(WriteCNListFile("", list, error));
  EXPECT_EQ(ReadCNListFile((dir / "none.CNList").string(), again, error), ReadStatus::Missing);
  fs::remove_all(dir);
}

// Records no rating can use refuse the file, naming it and the record; the caller's list stays.
TEST(CondenserList, RecordsNoRatingCanUseAreRefused) {
  const std::string good = EncodeCNList({Sample(), Sample()});
  const std::size_t rec2 = 4 + 3386;
  CondProperty badText = Sample();
  badText.Name = "КД плохой";
  badText.FinningRecord = "62;0,2;0,15;30;да;";
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"outlet header NaN", WithF64(good, rec2 + 2834, std::numeric_limits<double>::quiet_NaN()), "DiamOutColl"},
      {"outlet nozzle infinite", WithF64(good, rec2 + 2842, std::numeric_limits<double>::infinity()), "DiamOutlet"},
      {"inlet header NaN", WithF64(good, rec2 + 2491, std::numeric_limits<double>::quiet_NaN()), "DiamColl"},
      {"finning text unreadable", EncodeCNList({Sample(), badText}), "КД плохой"},
      {"negative count", std::string("\xff\xff\xff\xff", 4) + good.substr(4), "конденсаторы"},
      {"huge count", std::string("\xff\xff\xff\x7f", 4) + good.substr(4), "конденсаторы"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CondenserList list{Sample()};
    list[0].Name = "был";
    std::string error;
    EXPECT_FALSE(DecodeCNList("t.CNList", c.bytes, list, error));
    EXPECT_NE(error.find("t.CNList"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, "был");
  }
}

TEST(CondenserList, DemoListHoldsFlatAndVUnitsWithAndWithoutGrooving) {
  CondenserList list;
  std::string error;
  ASSERT_EQ(ReadCNListFile(DemoPath(), list, error), ReadStatus::Ok) << error;
  ASSERT_GE(list.size(), 36u);
  ASSERT_LE(list.size(), 44u);
  std::string bytes;
  ASSERT_EQ(ReadWholeFile(DemoPath(), bytes, error), ReadStatus::Ok);
  EXPECT_EQ(EncodeCNList(list), bytes);
  EXPECT_TRUE(fs::exists(std::string(COOLSEL_DATA_ROOT) + "/" + kCNDrawingNone));

  std::set<std::string> names;
  int flat = 0, v = 0, grooved = 0, unticked = 0, noText = 0, given = 0;
  for (const CondProperty& d : list) {
    SCOPED_TRACE(d.Name);
    EXPECT_TRUE(names.insert(d.Name).second);
    if (d.TypeCN == "I") ++flat;
    if (d.TypeCN == "V") ++v;
    EXPECT_EQ(d.CoilNumber, d.TypeCN == "V" ? 2 : 1);
    if (d.FinningRecord.empty()) ++noText;
    else if (d.Finning.Enable)
      ++grooved;
    else
      ++unticked;
    if (d.AirMethod == kAirFlowGiven) {
      ++given;
      EXPECT_GT(d.AirFlowx, 0);
    } else {
      EXPECT_EQ(d.AirMethod, kAirFlowFans);
      EXPECT_GT(d.FanNumber, 0);
      EXPECT_EQ(d.Fan.Properties.FanName, d.FanProp.FanName);
      EXPECT_NEAR(d.CoilPower, d.FanNumber * d.FanProp.MaxPower, 0.006);
    }
    EXPECT_GT(d.DiamInColl, d.DiamOutColl);
    EXPECT_GT(d.DiamOutColl, 0);
    EXPECT_GE(d.InletNumber, 1);
    EXPECT_GE(d.OutletNumber, 1);
    EXPECT_EQ(d.DrawingLink, "Drawings/None.pdf");
    EXPECT_GT(d.massadd2, d.massadd1);
    EXPECT_NEAR(d.massadd1, d.massFanandCoil(), 0.06);
    EXPECT_NEAR(d.AREA, d.ExtArea(), 0.06);
    EXPECT_GT(d.Price, 1000);
    EXPECT_FALSE(d.Dimentions.empty());
    EXPECT_FALSE(d.InOutDimentions.empty());
    EXPECT_EQ(d.Geom.TubesPerCoil() % d.Geom.InCountX, 0);
  }
  EXPECT_GE(flat, 12);
  EXPECT_GE(v, 12);
  EXPECT_GE(grooved, 8);
  EXPECT_GE(unticked, 3);
  EXPECT_GE(noText, 8);
  EXPECT_GE(given, 2);
}

// At the window's refrigerant (R404A), 45 °C condensing, 80 °C vapour, 1 K subcooling and dry air
// at 30 °C, every demo design rates and the list spans about 10 kW to 500 kW.
TEST(CondenserList, DemoDesignsSpanTenToFiveHundredKilowatts) {
  CondenserList list;
  std::string error;
  ASSERT_EQ(ReadCNListFile(DemoPath(), list, error), ReadStatus::Ok) << error;
  TRef ref;
  ASSERT_EQ(ref.ReadFromFile(RefFilePath(std::string(COOLSEL_DATA_ROOT) + "/Refdata", "R404A"), error),
            ReadStatus::Ok)
      << error;
  TCondInputs in;
  in.tAirIn = 30, in.tCondDew = 45, in.tVapIn = 80, in.tSC = 1;
  in.foulingAir = in.foulingRef = 1e-5;
  double lo = 1e12, hi = 0;
  for (CondProperty& d : list) {
    SCOPED_TRACE(d.Name);
    d.Ref = &ref;
    d.ipts = in;
    d.MainSolveM();
    ASSERT_TRUE(d.enable) << d.messmistake;
    EXPECT_EQ(d.codemistake, 0) << d.messmistake;
    EXPECT_GT(d.TAirOut, 30);
    EXPECT_LT(d.TAirOut, 45);
    // Within the window's 100 kPa refrigerant pressure-drop filter.
    EXPECT_LT(d.LPD, 100e3);
    lo = std::min(lo, d.Capacity);
    hi = std::max(hi, d.Capacity);
  }
  EXPECT_GT(lo, 8e3);
  EXPECT_LT(lo, 12e3);
  EXPECT_GT(hi, 420e3);
  EXPECT_LT(hi, 550e3);
}
