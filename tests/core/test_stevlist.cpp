// Evaporator list files: the record image field by field, foreign bytes kept on save, refusals of
// damaged records, the file round trip and the demo start list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "modules/STEvList.h"

using namespace coolsel;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

double F64(const std::string& b, std::size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
int32_t I32(const std::string& b, std::size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::string Str(const std::string& b, std::size_t at) {
  return Cp1251ToUtf8(b.substr(at + 1, static_cast<unsigned char>(b[at])));
}

// Every field distinct, so a field written at the wrong offset shows.
MainProperty Distinct() {
  MainProperty d;
  d.Name = "Испаритель ИК-1";
  d.Sdx = 0.0112583, d.Sfx = 0.013;
  d.Ntubex = 684, d.NRowsx = 30, d.NPassesX = 4, d.CircuitX = 2;
  d.TubeLength = 3.57, d.DnarX = 0.009525, d.WallTickX = 0.0005;
  d.Configurationx = 1;
  d.FirstBaffleDistance = 0.349, d.LastBaffleDistance = 0.309, d.NBaffles = 21;
  d.BaffleDistance = 0.1456, d.BaffleCut = 0.3;
  d.DiamNozzles = 0.002, d.DiamRefin = 0.04, d.DiamRefOut = 0.1, d.DiamLiqInOutlet = 0.2;
  d.LiqInletNumber = 3;
  d.ThermocondTr = 50, d.DensityTr = 8899, d.ThermocondShell = 16, d.DensityShell = 8000, d.ShellDensity = 7859;
  d.ShellDiameter = 0.426, d.ShellWallThickness = 0.01, d.ShellLength = 3.86;
  d.CoefAlfa = 1.1, d.CoefDP = 1.2, d.CoefposAlfa = 1.3, d.CoefPosDp = 1.4;
  d.FinEnable = true, d.FinNum = 62;
  d.FinHeightBefore = 0.0002L, d.FinHeight = 0.00015L, d.FinTwist = 0.3141592653589793238L;
  d.Dimentions = "4090x570x890", d.TypeSTEv = "U", d.InOutLiqDimentions = "Ду150", d.InOutRefDimentions = "2 x 54x2";
  d.massInst = 818, d.Price = 12840, d.Currency = "EUR";
  d.Imagelink = "Images/u.jpg", d.DrawingLink = "Drawings/u.pdf";
  d.aktual = 7;
  for (int k = 0; k < 20; ++k) {
    d.r[std::size_t(k)] = 0.5 + k;
    d.i[std::size_t(k)] = 100 + k;
    d.s[std::size_t(k)] = "s" + std::to_string(k + 1);
    d.b[std::size_t(k)] = k % 3 == 0;
  }
  return d;
}

// The text fields' offsets in a record.
std::vector<std::size_t> TextOffsets() {
  std::vector<std::size_t> t{0, 394, 495, 596, 697, 816, 917, 1018};
  for (int k = 0; k < 20; ++k) t.push_back(1368 + 101 * std::size_t(k));
  return t;
}
// The padding between fields.
const std::pair<std::size_t, std::size_t> kPadding[] = {{101, 3}, {164, 4}, {188, 4}, {244, 4}, {345, 3}, {362, 6}, {378, 6}, {798, 2}, {1119, 1}, {1124, 4}};

fs::path Scratch() {
  const fs::path d = fs::temp_directory_path() / ("coolsel-stevlist-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

}  // namespace

TEST(STEvList, RecordImageHasEveryFieldAtItsOffset) {
  const MainProperty d = Distinct();
  const std::string b = EncodeSTEvRecord(d);
  ASSERT_EQ(b.size(), 3408u);
  EXPECT_EQ(Str(b, 0), d.Name);
  const std::pair<std::size_t, double> reals[] = {
      {104, d.Sdx},
      {112, d.Sfx},
      {136, d.TubeLength},
      {144, d.DnarX},
      {152, d.WallTickX},
      {168, d.FirstBaffleDistance},
      {176, d.LastBaffleDistance},
      {192, d.BaffleDistance},
      {200, d.BaffleCut},
      {208, d.DiamNozzles},
      {216, d.DiamRefin},
      {224, d.DiamRefOut},
      {232, d.DiamLiqInOutlet},
      {248, d.ThermocondTr},
      {256, d.DensityTr},
      {264, d.ThermocondShell},
      {272, d.DensityShell},
      {280, d.ShellDensity},
      {288, d.ShellDiameter},
      {296, d.ShellWallThickness},
      {304, d.ShellLength},
      {312, d.CoefAlfa},
      {320, d.CoefDP},
      {328, d.CoefposAlfa},
      {336, d.CoefPosDp},
      {800, d.massInst},
      {808, d.Price},
      {1128, d.r[0]},
      {1280, d.r[19]}};
  for (auto [at, v] : reals) EXPECT_EQ(F64(b, at), v) << "offset " << at;
  const std::pair<std::size_t, int32_t> ints[] = {{120, d.Ntubex}, {124, d.NRowsx}, {128, d.NPassesX}, {132, d.CircuitX}, {160, d.Configurationx}, {184, d.NBaffles}, {240, d.LiqInletNumber}, {348, d.FinNum}, {1120, d.aktual}, {1288, d.i[0]}, {1364, d.i[19]}};
  for (auto [at, v] : ints) EXPECT_EQ(I32(b, at), v) << "offset " << at;
  const std::pair<std::size_t, long double> exts[] = {{352, d.FinHeightBefore}, {368, d.FinHeight}, {384, d.FinTwist}};
  for (auto [at, v] : exts) EXPECT_EQ(DecodeExtended(reinterpret_cast<const unsigned char*>(b.data() + at)), v);
  const std::pair<std::size_t, std::string> texts[] = {
      {394, d.Dimentions},
      {495, d.TypeSTEv},
      {596, d.InOutLiqDimentions},
      {697, d.InOutRefDimentions},
      {816, d.Currency},
      {917, d.Imagelink},
      {1018, d.DrawingLink},
      {1368, d.s[0]},
      {3287, d.s[19]}};
  for (const auto& [at, v] : texts) EXPECT_EQ(Str(b, at), v) << "offset " << at;
  EXPECT_EQ(b[344], 1);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(b[3388 + std::size_t(k)], d.b[std::size_t(k)] ? 1 : 0) << "b" << k + 1;
  for (auto [at, len] : kPadding) EXPECT_EQ(b.substr(at, len), std::string(len, '\0')) << "padding at " << at;

  // And back: every field read from where it was written.
  STEvList list;
  std::string error;
  ASSERT_TRUE(DecodeSTEvList("a.STEvList", EncodeSTEvList({d, MainProperty{}}), list, error)) << error;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(EncodeSTEvRecord(list[0]), b);
  EXPECT_EQ(list[0].FinTwist, d.FinTwist);
  EXPECT_EQ(list[0].s[19], "s20");
  EXPECT_EQ(list[1].Name, "Новый испаритель");
  EXPECT_EQ(FindByName(list, "Новый испаритель"), 1);
  EXPECT_EQ(FindByName(list, "нет такого"), -1);
}

// Bytes the format leaves undefined (padding, past each text), a true flag stored as another
// non-zero byte and an extended value in a non-canonical form come back as they were read; a
// changed field is written anew without disturbing the rest.
TEST(STEvList, ForeignBytesSaveBackByteForByte) {
  MainProperty d = Distinct();
  d.FinHeight = 1.0L / 4096;  // a mantissa with room to shift
  std::string rec = EncodeSTEvRecord(d);
  unsigned char fill = 0x11;
  for (auto [at, len] : kPadding)
    for (std::size_t k = 0; k < len; ++k) rec[at + k] = char(fill++);
  for (std::size_t at : TextOffsets())
    for (std::size_t k = at + 1 + static_cast<unsigned char>(rec[at]); k < at + 101; ++k) rec[k] = char(fill++);
  rec[344] = 5;            // FinEnable
  rec[3388 + 3] = '\xFF';  // b4
  // FinHeight as an unnormal: the same value with the integer bit cleared and the exponent raised.
  unsigned char* p = reinterpret_cast<unsigned char*>(rec.data() + 368);
  const long double before = DecodeExtended(p);
  uint64_t mant;
  std::memcpy(&mant, p, 8);
  mant >>= 1;
  std::memcpy(p, &mant, 8);
  uint16_t se;
  std::memcpy(&se, p + 8, 2);
  ++se;
  std::memcpy(p + 8, &se, 2);
  ASSERT_EQ(DecodeExtended(p), before);

  const std::string image = std::string("\x02\x00\x00\x00", 4) + rec + rec;
  STEvList list;
  std::string error;
  ASSERT_TRUE(DecodeSTEvList("a.STEvList", image, list, error)) << error;
  EXPECT_TRUE(list[0].FinEnable && list[0].b[3]);
  EXPECT_EQ(EncodeSTEvList(list), image);

  list[1].Name = "Короче";
  list[1].FinEnable = false;
  list[1].FinHeight = 0.0001L;
  const std::string changed = EncodeSTEvRecord(list[1]);
  EXPECT_EQ(Str(changed, 0), "Короче");
  EXPECT_EQ(changed[344], 0);
  EXPECT_EQ(DecodeExtended(reinterpret_cast<const unsigned char*>(changed.data() + 368)), 0.0001L);
  EXPECT_EQ(changed.substr(101, 3), rec.substr(101, 3));        // padding after the name
  EXPECT_EQ(changed.substr(1369, 100), rec.substr(1369, 100));  // s1 with its tail
  EXPECT_EQ(changed[3388 + 3], '\xFF');
}

TEST(STEvList, DamagedRecordsAreRefusedNamingTheRecordAndField) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  MainProperty second = Distinct();
  second.Name = "ИК-2";
  const std::string good = EncodeSTEvList({Distinct(), second});
  const std::size_t rec2 = 4 + kSTEvListRecordSize;
  struct Case {
    const char* what;
    std::size_t at;
    std::string bytes;
    const char* expect;  // in the message
  };
  auto f64 = [](double v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
  auto i32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  unsigned char infExt[10];
  EncodeExtended(std::numeric_limits<long double>::infinity(), infExt);
  unsigned char hugeExt[10];
  EncodeExtended(1e300L * 1e300L, hugeExt);
  const Case cases[] = {
      {"NaN BaffleCut", rec2 + 200, f64(nan), "BaffleCut"},
      {"inf ShellDiameter", rec2 + 288, f64(std::numeric_limits<double>::infinity()), "ShellDiameter"},
      {"inf FinHeight", rec2 + 368, std::string(reinterpret_cast<char*>(infExt), 10), "FinHeight"},
      {"FinTwist beyond a double", rec2 + 384, std::string(reinterpret_cast<char*>(hugeExt), 10), "FinTwist"},
      {"negative passes", rec2 + 128, i32(-2), "NPassesX"},
      {"baffles beyond any shell", rec2 + 184, i32(2000000000), "NBaffles"},
      {"tubes beyond any shell", rec2 + 120, i32(1 << 30), "Ntubex"},
      {"name longer than its field", rec2 + 0, std::string(1, char(150)), "длина строки"},
      {"count beyond the file", 0, i32(3), "записей"},
      {"bytes after the records", good.size(), std::string(7, 'x'), "лишние байты"},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    bad.replace(c.at, std::min(c.bytes.size(), bad.size() - std::min(c.at, bad.size())), c.bytes);
    STEvList list{MainProperty{}};
    list[0].Name = "был";
    std::string error;
    EXPECT_FALSE(DecodeSTEvList("Main.STEvList", bad, list, error)) << c.what;
    EXPECT_NE(error.find("Main.STEvList"), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    if (c.at >= rec2 && c.at < rec2 + kSTEvListRecordSize && std::string(c.expect) != "длина строки") {
      EXPECT_NE(error.find("запись 2 (\"ИК-2\")"), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_TRUE(list.size() == 1 && list[0].Name == "был") << c.what;
  }
}

TEST(STEvList, FilesRoundTripMissingAndFailedSaves) {
  const fs::path dir = Scratch();
  const std::string path = (dir / "Main.STEvList").string();
  STEvList list{Distinct()};
  std::string error;
  EXPECT_EQ(ReadSTEvListFile(path, list, error), ReadStatus::Missing);
  EXPECT_EQ(list.size(), 1u);

  ASSERT_TRUE(WriteSTEvListFile(path, {Distinct(), MainProperty{}}, error)) << error;
  STEvList back;
  ASSERT_EQ(ReadSTEvListFile(path, back, error), ReadStatus::Ok) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(Slurp(path), EncodeSTEvList(back));
  EXPECT_TRUE(WriteSTEvListFile("", back, error));

  // A save into a folder that does not exist fails with a message and leaves nothing behind.
  const std::string nowhere = (dir / "нет" / "Main.STEvList").string();
  error.clear();
  EXPECT_FALSE(WriteSTEvListFile(nowhere, back, error));
  EXPECT_NE(error.find(nowhere), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(nowhere));
}

// The demo start list: the range the catalogue promises, tube counts that fit their shells, and
// a save that gives back the very file.
TEST(STEvList, DemoStartListCoversTheCatalogue) {
  const fs::path file = fs::path(COOLSEL_DATA_ROOT) / kSTEvListMain;
  STEvList list;
  std::string error;
  ASSERT_EQ(ReadSTEvListFile(file.string(), list, error), ReadStatus::Ok) << file << ": " << error;
  EXPECT_EQ(EncodeSTEvList(list), Slurp(file));
  EXPECT_GE(list.size(), 25u);
  EXPECT_LE(list.size(), 40u);
  std::set<std::pair<std::string, int>> typePasses;
  std::set<int> circuits;
  std::set<bool> grooved;
  std::set<double> tubeMetals;
  double minShell = 1, maxShell = 0;
  for (const MainProperty& d : list) {
    SCOPED_TRACE(d.Name);
    typePasses.insert({d.TypeSTEv, d.NPassesX});
    circuits.insert(d.CircuitX);
    grooved.insert(d.FinEnable);
    tubeMetals.insert(d.DensityTr);
    minShell = std::min(minShell, d.ShellDiameter);
    maxShell = std::max(maxShell, d.ShellDiameter);
    const double bore = d.ShellDiameter - 2 * d.ShellWallThickness;
    EXPECT_LE(d.Ntubex, getMaxTubeNumber(bore, d.DnarX, d.Sfx, d.Sdx, d.CircuitX, d.NPassesX));
    EXPECT_EQ(d.Ntubex % (d.CircuitX * d.NPassesX), 0);
    EXPECT_NEAR(d.Sdx, d.Sfx * std::sqrt(3.0) / 2, 1e-7);
    EXPECT_NEAR(d.BaffleDistance, (d.TubeLength - d.FirstBaffleDistance - d.LastBaffleDistance) / (d.NBaffles - 1),
                1e-12);
    EXPECT_GT(d.ShellLength, d.TubeLength);
    EXPECT_GT(d.massInst, 0);
    EXPECT_GT(d.Price, 0);
    EXPECT_TRUE(fs::exists(fs::path(COOLSEL_DATA_ROOT) / "STEvaparators" / d.DrawingLink)) << d.DrawingLink;
  }
  const std::set<std::pair<std::string, int>> wanted{{"I", 1}, {"U", 2}, {"U", 4}};
  EXPECT_EQ(typePasses, wanted);
  EXPECT_EQ(circuits, (std::set<int>{1, 2}));
  EXPECT_EQ(grooved, (std::set<bool>{false, true}));
  EXPECT_EQ(tubeMetals, (std::set<double>{8000, 8899, 8900}));
  EXPECT_LE(minShell, 0.16);
  EXPECT_GE(maxShell, 0.6);
  EXPECT_TRUE(fs::exists(fs::path(COOLSEL_DATA_ROOT) / "STEvaparators/Drawings/None.pdf"));

  // The configuration tab's initial design is in the list (grooved): its shell of 406 mm bore
  // takes at most 820 tubes at 13 × 11.2583 mm with 2 passes and 2 circuits (hand count:
  // (π·0.406²/4 − 0.406·0.013 − 0.406·0.0112583 + e) / e = 818.2 with e = 0.013·0.0112583).
  const int k = FindByName(list, "STU 426-36/2 G");
  ASSERT_GE(k, 0);
  const MainProperty& d = list[std::size_t(k)];
  EXPECT_EQ(d.Ntubex, 684);
  EXPECT_EQ(d.NRowsx, 30);
  EXPECT_EQ(getMaxTubeNumber(0.406, d.DnarX, 0.013, 0.0112583, 2, 2), 820);
}
