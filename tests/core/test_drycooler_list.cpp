// Dry-cooler list files: the record layout at its fixed offsets, a list written and read back
// field by field, undefined bytes kept on a re-save, and damaged files refused.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "modules/DCList.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

DrycoolerProperty FullDesign(int k) {
  DrycoolerProperty d;
  d.Name = "Драйкулер №" + std::to_string(k);
  d.CoilPower = 2.34 + k;
  d.Geom.Sdx = 0.019;
  d.Geom.Sfx = 0.025;
  d.Geom.Nrowsx = 4;
  d.Geom.Ntubex = 44;
  d.Geom.InCountX = 22;
  d.Geom.FinLengthx = 2.5;
  d.Geom.FinStepX = 0.00212;
  d.Geom.DnarX = 0.009525;
  d.Geom.WallTickX = 0.00028;
  d.Geom.TicknessLamX = 0.0001;
  d.Geom.Configurationx = 1;
  d.Geom.LamelTypex = 2;
  d.Geom.ThermocondTr = 385;
  d.Geom.ThermocondLam = 230;
  d.Geom.DensityTr = 8900;
  d.Geom.DensityLam = 2710;
  d.Geom.CoefAlfa = 1.1;
  d.FanNumber = 3;
  d.AirMethod = 1;
  d.AirFlowx = 9.25;
  d.Price = 4100.5;
  d.FanProp.FanName = "ОВ-800-6-380";
  d.FanProp.funtype = "Осевой";
  d.FanProp.Voltage = "380В/3ф/50Гц";
  d.FanProp.Count = 2;
  d.FanProp.VFlow[0] = 4710, d.FanProp.VFlow[1] = 15700;
  d.FanProp.Dp[0] = 129, d.FanProp.Dp[1] = 0;
  d.FanProp.Pole = 6;
  d.FanProp.Mass = 28;
  d.CoilNumber = 1 + k;
  d.Imagelink = "Images/flat.jpg";
  d.DrawingLink = "Drawings/ДК.pdf";
  d.massadd1 = 140;
  d.massadd2 = 180.5;
  d.NoiseLevel = 61;
  d.DiamColl = 0.08;
  d.DiamInOutlet = 0.054;
  d.InletNumber = 2;
  d.AREA = 180.4;
  d.c5 = 5;
  d.Dimentions = "3100x1250x1100";
  d.TypeDC = k ? "V" : "I";
  d.InOutDimentions = "2\"";
  d.aktual = 4;
  d.c1 = 1, d.c2 = 2, d.c3 = 3, d.c4 = 4;
  d.i1 = -1, d.i2 = 2, d.i3 = 3;
  d.s1 = "один", d.s2 = "два", d.s3 = "три", d.s4 = "", d.s5 = std::string(100, 'x');
  d.bool1 = true, d.bool3 = true;
  return d;
}

double F64At(const std::string& img, std::size_t off) {
  double v;
  std::memcpy(&v, img.data() + off, 8);
  return v;
}
int32_t I32At(const std::string& img, std::size_t off) {
  int32_t v;
  std::memcpy(&v, img.data() + off, 4);
  return v;
}

}  // namespace

TEST(DCList, RecordFieldsSitAtTheirOffsets) {
  const DrycoolerProperty d = FullDesign(1);
  const std::string img = EncodeDCRecord(d);
  ASSERT_EQ(img.size(), kDCListRecordSize);
  EXPECT_EQ(img[0], char(Utf8ToCp1251(d.Name).size()));
  EXPECT_EQ(F64At(img, 101), d.CoilPower);
  EXPECT_EQ(F64At(img, 109), d.Geom.Sdx);  // the block image starts here
  EXPECT_EQ(I32At(img, 109 + 24), d.Geom.InCountX);
  EXPECT_EQ(F64At(img, 109 + 32), d.Geom.FinLengthx);
  EXPECT_EQ(F64At(img, 109 + 112), d.Geom.CoefAlfa);
  EXPECT_EQ(I32At(img, 253), d.FanNumber);
  EXPECT_EQ(I32At(img, 257), d.AirMethod);
  EXPECT_EQ(F64At(img, 261), d.AirFlowx);
  EXPECT_EQ(F64At(img, 269), d.Price);
  EXPECT_EQ(F64At(img, 277 + 808), 4710);  // the fan image starts at 277
  EXPECT_EQ(I32At(img, 277 + 1960), 6);
  EXPECT_EQ(I32At(img, 2261), d.CoilNumber);
  EXPECT_EQ(F64At(img, 2467), d.massadd1);
  EXPECT_EQ(F64At(img, 2491), d.DiamColl);
  EXPECT_EQ(I32At(img, 2507), d.InletNumber);
  EXPECT_EQ(F64At(img, 2519), d.c5);
  EXPECT_EQ(img.substr(2628, 2), std::string("\x01V", 2));  // TypeDC
  EXPECT_EQ(I32At(img, 2830), d.aktual);
  EXPECT_EQ(F64At(img, 2858), d.c4);
  EXPECT_EQ(I32At(img, 2866), d.i1);
  EXPECT_EQ(static_cast<unsigned char>(img[3282]), 100u);  // s5, full
  EXPECT_EQ(img.substr(3383), std::string("\x01\x00\x01", 3));
}

TEST(DCList, WrittenListReadsBackFieldByField) {
  const fs::path file = fs::temp_directory_path() / ("dclist-" + std::to_string(::getpid()) + ".DCList");
  const DCListArray list{FullDesign(0), FullDesign(1)};
  std::string error;
  ASSERT_TRUE(WriteDCListFile(file.string(), list, error)) << error;
  EXPECT_EQ(fs::file_size(file), 4 + 3386 * 2u);
  DCListArray back;
  ASSERT_EQ(ReadDCListFile(file.string(), back, error), ReadStatus::Ok) << error;
  fs::remove(file);
  ASSERT_EQ(back.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const DrycoolerProperty &a = list[k], &b = back[k];
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.CoilPower, a.CoilPower);
    EXPECT_EQ(b.Geom.Sdx, a.Geom.Sdx);
    EXPECT_EQ(b.Geom.InCountX, a.Geom.InCountX);
    EXPECT_EQ(b.Geom.FinLengthx, a.Geom.FinLengthx);
    EXPECT_EQ(b.Geom.LamelTypex, a.Geom.LamelTypex);
    EXPECT_EQ(b.Geom.DensityLam, a.Geom.DensityLam);
    EXPECT_EQ(b.Geom.CoefAlfa, a.Geom.CoefAlfa);
    EXPECT_EQ(b.FanNumber, a.FanNumber);
    EXPECT_EQ(b.AirMethod, a.AirMethod);
    EXPECT_EQ(b.AirFlowx, a.AirFlowx);
    EXPECT_EQ(b.Price, a.Price);
    EXPECT_EQ(b.FanProp.FanName, a.FanProp.FanName);
    EXPECT_EQ(b.FanProp.Voltage, a.FanProp.Voltage);
    EXPECT_EQ(b.FanProp.VFlow, a.FanProp.VFlow);
    // The curve object follows the record.
    EXPECT_EQ(b.Fan.Properties.Count, 2);
    EXPECT_EQ(b.Fan.DpfromVflow(4710), 129);
    EXPECT_EQ(b.CoilNumber, a.CoilNumber);
    EXPECT_EQ(b.Imagelink, a.Imagelink);
    EXPECT_EQ(b.DrawingLink, a.DrawingLink);
    EXPECT_EQ(b.massadd1, a.massadd1);
    EXPECT_EQ(b.massadd2, a.massadd2);
    EXPECT_EQ(b.NoiseLevel, a.NoiseLevel);
    EXPECT_EQ(b.DiamColl, a.DiamColl);
    EXPECT_EQ(b.DiamInOutlet, a.DiamInOutlet);
    EXPECT_EQ(b.InletNumber, a.InletNumber);
    EXPECT_EQ(b.AREA, a.AREA);
    EXPECT_EQ(b.Dimentions, a.Dimentions);
    EXPECT_EQ(b.TypeDC, a.TypeDC);
    EXPECT_EQ(b.InOutDimentions, a.InOutDimentions);
    EXPECT_EQ(b.aktual, a.aktual);
    EXPECT_EQ((std::array{b.c1, b.c2, b.c3, b.c4, b.c5}), (std::array{a.c1, a.c2, a.c3, a.c4, a.c5}));
    EXPECT_EQ((std::array{b.i1, b.i2, b.i3}), (std::array{a.i1, a.i2, a.i3}));
    EXPECT_EQ((std::array{b.s1, b.s2, b.s3, b.s4, b.s5}), (std::array{a.s1, a.s2, a.s3, a.s4, a.s5}));
    EXPECT_EQ((std::array{b.bool1, b.bool2, b.bool3}), (std::array{a.bool1, a.bool2, a.bool3}));
  }
  // Nothing is written without a file name.
  EXPECT_TRUE(WriteDCListFile("", list, error));
}

TEST(DCList, UndefinedBytesSurviveAnUnchangedSave) {
  std::string file = EncodeDCList({FullDesign(0)});
  // What another writer may leave: garbage after the texts and in the block's padding, a true
  // flag stored as 0xFF.
  for (std::size_t i = 4 + 1 + file[4]; i < 4 + 101; ++i) file[i] = char(0xAB);
  for (std::size_t i = 4 + 109 + 28; i < 4 + 109 + 32; ++i) file[i] = char(0xCD);
  file[4 + 3383] = char(0xFF);
  DCListArray list;
  std::string error;
  ASSERT_TRUE(DecodeDCList("x.DCList", file, list, error)) << error;
  EXPECT_TRUE(list[0].bool1);
  EXPECT_EQ(EncodeDCList(list), file);
  // A changed text writes its own bytes; what lies beyond them stays as it was.
  const std::size_t oldLength = std::size_t(file[4]);
  list[0].Name = "Д";
  const std::string changed = EncodeDCList(list);
  EXPECT_EQ(changed.substr(4, 2), "\x01\xC4");
  EXPECT_EQ(changed.substr(6), file.substr(6));
  EXPECT_EQ(changed[4 + 1 + oldLength], char(0xAB));
}

TEST(DCList, DamagedFilesAreRefused) {
  const std::string good = EncodeDCList({FullDesign(0)});
  std::string longName = good;
  longName[4] = char(101);  // a text longer than its field
  std::string negative = good;
  negative[3] = char(0x80);
  struct Case {
    const char* what;
    std::string data;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 1)},
      {"trailing bytes", good + "x"},
      {"negative count", negative},
      {"text longer than its field", longName},
  };
  for (const Case& c : cases) {
    DCListArray list{FullDesign(1)};
    std::string error;
    EXPECT_FALSE(DecodeDCList("bad.DCList", c.data, list, error)) << c.what;
    EXPECT_NE(error.find("bad.DCList"), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(list.size(), 1u) << c.what;
  }
  DCListArray list;
  std::string error;
  EXPECT_EQ(ReadDCListFile("/nonexistent/Main.DCList", list, error), ReadStatus::Missing);
  EXPECT_TRUE(list.empty());
}
