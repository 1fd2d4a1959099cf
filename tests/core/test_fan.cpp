#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "engines/FanCatalogue.h"

using namespace coolsel;

namespace {

// The record image written field by field at its fixed offsets, independently of the encoder.
struct Image {
  std::string b = std::string(kPropFanSize, '\0');
  void f64(std::size_t off, double v) { std::memcpy(&b[off], &v, 8); }
  void i32(std::size_t off, int32_t v) { std::memcpy(&b[off], &v, 4); }
  void str(std::size_t off, const std::string& cp1251) {
    b[off] = char(cp1251.size());
    std::memcpy(&b[off + 1], cp1251.data(), cp1251.size());
  }
};

PropFan SampleFan() {
  PropFan f;
  f.FanName = "Вентилятор_1";
  f.funtype = "Осевой";
  f.Voltage = "380В/3ф/50Гц";
  const double q[] = {3450, 5180, 6900, 8620, 10120, 11500};
  const double p[] = {180, 162, 133, 94, 50, 0};
  for (int i = 0; i < 6; ++i) f.VFlow[i] = q[i], f.Dp[i] = p[i];
  f.Count = 6;
  f.MaxPower = 0.8;
  f.MaxCurrent = 1.48;
  f.Diametr = 630;
  f.NoiseLevel = 58;
  f.Pole = 4;
  f.Mass = 20;
  return f;
}

Image SampleImage() {
  Image m;
  const double q[] = {3450, 5180, 6900, 8620, 10120, 11500};
  const double p[] = {180, 162, 133, 94, 50, 0};
  for (int i = 0; i < 6; ++i) m.f64(8 * i, p[i]), m.f64(808 + 8 * i, q[i]);
  m.str(1616, "\xC2\xE5\xED\xF2\xE8\xEB\xFF\xF2\xEE\xF0_1");  // "Вентилятор_1" in Windows-1251
  m.str(1717, "\xCE\xF1\xE5\xE2\xEE\xE9");                    // "Осевой"
  m.f64(1824, 0.8);
  m.f64(1832, 1.48);
  m.str(1840, "380\xC2/3\xF4/50\xC3\xF6");  // "380В/3ф/50Гц"
  m.f64(1944, 630);
  m.f64(1952, 58);
  m.i32(1960, 4);
  m.f64(1968, 20);
  m.i32(1976, 6);
  return m;
}

std::filesystem::path TempDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("coolsel_fan_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(FanRecord, ImageHasEveryFieldAtItsOffset) {
  const std::string img = EncodePropFan(SampleFan());
  ASSERT_EQ(img.size(), 1984u);
  EXPECT_EQ(img, SampleImage().b);
}

TEST(FanRecord, UndefinedBytesSurviveAReadAndWrite) {
  // Padding and the tails of the strings hold whatever the writing program left there.
  Image m = SampleImage();
  for (std::size_t off : {1616u + 13, 1717u + 40, 1818u, 1823u, 1941u, 1964u, 1980u, 1983u}) m.b[off] = char(0xA5);
  std::string file(4, '\0');
  file[0] = 1;
  file += m.b;
  PropFan f;
  std::string err;
  ASSERT_TRUE(DecodePropFan("Fans.dcdat", file, 4, f, err)) << err;
  EXPECT_EQ(f.FanName, "Вентилятор_1");
  EXPECT_EQ(f.Voltage, "380В/3ф/50Гц");
  EXPECT_EQ(f.Pole, 4);
  EXPECT_EQ(f.Count, 6);
  EXPECT_EQ(f.VFlow[5], 11500);
  EXPECT_EQ(EncodePropFan(f), m.b);

  // A shorter name over the old image keeps its stored length right.
  f.FanName = "В";
  PropFan g;
  std::string again = std::string(file.data(), 4) + EncodePropFan(f);
  ASSERT_TRUE(DecodePropFan("Fans.dcdat", again, 4, g, err)) << err;
  EXPECT_EQ(g.FanName, "В");
}

TEST(FanList, SaveGivesCountThenRecordsAndReadsBackIdentically) {
  auto dir = TempDir("list");
  FanArray list{SampleFan(), SampleFan(), SampleFan()};
  list[1].FanName = "ОВ-800-EC-380";
  list[1].Pole = 0;
  list[2].Count = 0;
  const auto path = (dir / "Fans.dcdat").string();
  std::string err;
  ASSERT_TRUE(WriteFanFile(path, list, err)) << err;
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 4u + 1984 * 3);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\3\0\0\0", 4));
  EXPECT_EQ(bytes.substr(4, 1984), SampleImage().b);

  FanArray back;
  ASSERT_EQ(ReadFanFile(path, back, err), ReadStatus::Ok) << err;
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].FanName, "ОВ-800-EC-380");
  EXPECT_EQ(EncodeFanList(back), bytes);

  // An empty list is a file of four zero bytes.
  ASSERT_TRUE(WriteFanFile(path, {}, err)) << err;
  EXPECT_EQ(ReadBytes(path), std::string(4, '\0'));
  std::filesystem::remove_all(dir);
}

TEST(FanList, MissingFileLeavesTheListAsItWas) {
  FanArray list{SampleFan()};
  std::string err;
  EXPECT_EQ(ReadFanFile((TempDir("missing") / "Fans.dcdat").string(), list, err), ReadStatus::Missing);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(err.empty());
}

TEST(FanList, DamagedFilesAreRefusedWithFileAndOffset) {
  auto count = [](int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); };
  const std::string rec = SampleImage().b;
  Image tooManyPoints = SampleImage();
  tooManyPoints.i32(1976, 102);
  Image negativePoints = SampleImage();
  negativePoints.i32(1976, -1);
  Image longVoltage = SampleImage();
  longVoltage.b[1840] = char(101);
  struct Case {
    const char* what;
    std::string bytes;
    std::string offset;
  };
  const Case cases[] = {
      {"count larger than the records", count(2) + rec, "смещение 4"},
      {"negative count", count(-1), "смещение 4"},
      {"cut inside the count", std::string(3, '\0'), "смещение 0"},
      {"bytes after the records", count(1) + rec + "x", "смещение 1988"},
      {"point count above 101", count(2) + rec + tooManyPoints.b, "смещение " + std::to_string(1988 + 1976)},
      {"negative point count", count(1) + negativePoints.b, "смещение " + std::to_string(4 + 1976)},
      {"string longer than its field", count(1) + longVoltage.b, "смещение " + std::to_string(4 + 1840)},
  };
  auto dir = TempDir("damaged");
  const auto path = (dir / "Fans.dcdat").string();
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    FanArray list{SampleFan()};
    std::string err;
    EXPECT_EQ(ReadFanFile(path, list, err), ReadStatus::Failed) << c.what;
    EXPECT_NE(err.find(path), std::string::npos) << c.what << ": " << err;
    EXPECT_TRUE(err.ends_with(c.offset)) << c.what << ": " << err;
    EXPECT_EQ(list.size(), 1u) << c.what;
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.what;
  }
  std::filesystem::remove_all(dir);
}

TEST(FanList, NamesMatchAsStoredAndTheLastMatchWins) {
  FanArray list{SampleFan(), SampleFan(), SampleFan()};
  list[0].FanName = "A";
  list[1].FanName = std::string(100, 'x');
  list[2].FanName = "A";
  EXPECT_EQ(FindFan(list, "A"), 2);
  EXPECT_EQ(FindFan(list, "a"), -1);
  EXPECT_EQ(FindFan(list, std::string(120, 'x')), 1);  // cut to the 100 characters a file keeps
  EXPECT_EQ(FindFan({}, "A"), -1);
}

TEST(FanCurve, PressureFromFlowAndBack) {
  TFan fan{SampleFan()};
  struct Case {
    double flow, dp;
  };
  const Case cases[] = {
      {3450, 180},                               // first point
      {11500, 0},                                // free blowing
      {9000, 94 - (9000 - 8620) * 44 / 1500.0},  // between points 3 and 4
      {6000, 162 - (6000 - 5180) * 29 / 1720.0},
      // Outside the curve: along the chord from the first to the last point, negative beyond.
      {20000, 180 - (20000 - 3450) * 180 / 8050.0},
      {0, 180 + 3450 * 180 / 8050.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(fan.DpfromVflow(c.flow), c.dp, 1e-9) << c.flow;
    EXPECT_NEAR(fan.VFlowfromDP(c.dp), c.flow, 1e-9) << c.dp;
  }
}

TEST(FanCurve, ShortAndDegenerateCurves) {
  TFan fan{SampleFan()};
  fan.Properties.Count = 2;  // fewer than three points: point 0 for every flow
  EXPECT_EQ(fan.DpfromVflow(5000), 180);
  EXPECT_EQ(fan.DpfromVflow(1e6), 180);
  EXPECT_EQ(fan.VFlowfromDP(50), 5180);  // reversed, the first point is the second one entered
  fan.Properties.Count = 0;
  EXPECT_EQ(fan.DpfromVflow(5000), 180);
  fan.Properties.Count = 1000;  // out of range in memory: held to the 101 points of the record
  EXPECT_TRUE(std::isfinite(fan.DpfromVflow(5000)));

  // A flow typed twice does not pin the curve to one point, and a flat stretch of pressure
  // does not stop the inverse.
  PropFan f = SampleFan();
  const double q[] = {3450, 5180, 5180, 6900, 8620, 8620, 11500};
  const double p[] = {180, 162, 162, 133, 94, 94, 0};
  for (int i = 0; i < 7; ++i) f.VFlow[i] = q[i], f.Dp[i] = p[i];
  f.Count = 7;
  TFan repeated{f};
  EXPECT_NEAR(repeated.DpfromVflow(7760), (133 + 94) / 2.0, 1e-9);
  EXPECT_NEAR(repeated.VFlowfromDP(147.5), (5180 + 6900) / 2.0, 1e-9);
}

// The demo catalogue of the data root: what a rating relies on, and the fan laws (flow ~ n·D³,
// pressure ~ n²·D², with n ~ 1/poles at the same slip) across the whole family.
TEST(FanDemoCatalogue, RealisticFamilyObeyingTheFanLaws) {
  FanArray list;
  std::string err;
  ASSERT_EQ(ReadFanFile(std::string(COOLSEL_DATA_ROOT) + "/Fans.dcdat", list, err), ReadStatus::Ok) << err;
  ASSERT_GE(list.size(), 12u);
  std::set<int> poles;
  std::set<std::string> supplies;
  double flowRef = 0, dpRef = 0;
  for (const PropFan& f : list) {
    SCOPED_TRACE(f.FanName);
    poles.insert(f.Pole);
    supplies.insert(f.Voltage);
    EXPECT_GE(f.Diametr, 450);
    EXPECT_LE(f.Diametr, 1000);
    ASSERT_GE(f.Count, 5);
    for (int i = 1; i < f.Count; ++i) {
      EXPECT_GT(f.VFlow[i], f.VFlow[i - 1]);
      EXPECT_LT(f.Dp[i], f.Dp[i - 1]);
    }
    EXPECT_GT(f.MaxPower, 0.05);
    EXPECT_LT(f.MaxPower, 3);
    EXPECT_GT(f.MaxCurrent, f.MaxPower * 1000 / (std::sqrt(3.0) * 400));  // never above unity power factor
    EXPECT_GT(f.Mass, 5);
    EXPECT_LT(f.Mass, 80);
    EXPECT_GT(f.NoiseLevel, 35);
    EXPECT_LT(f.NoiseLevel, 70);
    if (f.Pole == 0) continue;  // EC speed is not tied to the poles
    const double d = f.Diametr / 1000, n = 1.0 / f.Pole;
    const double flow = f.VFlow[f.Count - 1] / (n * d * d * d), dp = f.Dp[0] / (n * n * d * d);
    if (flowRef == 0) flowRef = flow, dpRef = dp;
    EXPECT_NEAR(flow / flowRef, 1, 0.02);
    EXPECT_NEAR(dp / dpRef, 1, 0.03);
  }
  EXPECT_EQ(poles, (std::set<int>{0, 4, 6, 8, 12}));
  EXPECT_EQ(supplies, (std::set<std::string>{"380В/3ф/50Гц", "220В/1ф/50ГЦ"}));
}
