// The calculator's compressor lists: which records a level keeps, per refrigerant block.
#include <gtest/gtest.h>

#include <memory>

#include "machines/CalculatorList.h"

using namespace coolsel;

namespace {

Envelope Env(double x1, double x3) {
  Envelope e;
  e.x = {x1, x1, x3, x3, x1, x1};
  e.y = {30, 50, 50, 30, 20, 20};
  return e;
}

}  // namespace

TEST(CalculatorList, LevelTestsAtTheirBounds) {
  struct Case {
    int block, level;
    double x1, x3;
    bool kept;
  } cases[] = {
      // R404A/R507: low needs x1 < -30 and x3 <= 0; medium x3 >= 0; no high compressors.
      {0, 1, -40, 0, true},
      {0, 1, -30, -5, false},
      {0, 1, -40, 0.5, false},
      {0, 2, -20, 0, true},
      {0, 2, -20, -0.5, false},
      {0, 3, -20, 20, false},
      // R22: low x1 < -25 and x3 <= 0; medium x3 > 0; high x3 > 5.
      {1, 1, -26, 0, true},
      {1, 1, -25, 0, false},
      {1, 2, -20, 0, false},
      {1, 2, -20, 0.1, true},
      {1, 3, -10, 5, false},
      {1, 3, -10, 5.1, true},
      // R407C: no low; medium x1 <= -10; high x3 >= 10.
      {2, 1, -40, 0, false},
      {2, 2, -10, 20, true},
      {2, 2, -9.9, 20, false},
      {2, 3, 0, 10, true},
      {2, 3, 0, 9.9, false},
      // R134a: low x1 < -20 and x3 <= 12.5; medium x1 < -10 and x3 > 12.5; high x3 > 10.
      {3, 1, -21, 12.5, true},
      {3, 1, -21, 13, false},
      {3, 2, -11, 13, true},
      {3, 2, -10, 13, false},
      {3, 3, 0, 10, false},
      {3, 3, 0, 10.5, true},
      // R410A has no polynomial block.
      {-1, 2, -20, 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelAccepts(c.block, c.level, Env(c.x1, c.x3)), c.kept)
        << "block " << c.block << " level " << c.level << " x1 " << c.x1 << " x3 " << c.x3;
}

TEST(CalculatorList, PolynomialRecordsKeepTheirNumbersAndTabulatedTheirEntries) {
  auto poly = std::make_shared<CompressorPolyFile>();
  CompressorPolyRecord r;
  r.name = "LOW-1";
  r.env = Env(-45, -5);
  poly->SetRecord(0, 2, r);
  r.name = "MED-1";
  r.env = Env(-20, 10);
  poly->SetRecord(0, 5, r);
  r.name = "R22-ONLY";
  poly->SetRecord(1, 1, r);
  CompressorDataSet data;
  for (int level = 1; level <= 3; ++level) data.links[kBock - 1][level - 1].poly = poly;

  auto names = [&](int maker, int level, MachineRef ref) {
    std::vector<std::pair<std::string, int>> out;
    for (const CompressorEntry& e : CalculatorCompressors(data, maker, level, ref)) out.emplace_back(e.name, e.record);
    return out;
  };
  using V = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(names(kBock, 1, MachineRef::R404A), (V{{"LOW-1", 2}}));
  EXPECT_EQ(names(kBock, 2, MachineRef::R507), (V{{"MED-1", 5}}));
  EXPECT_EQ(names(kBock, 3, MachineRef::R404A), V{});
  EXPECT_EQ(names(kBock, 2, MachineRef::R22), (V{{"R22-ONLY", 1}}));
  EXPECT_EQ(names(kBock, 2, MachineRef::R410A), V{});
  EXPECT_EQ(names(kBitzer, 2, MachineRef::R404A), V{});  // no file loaded

  auto catal = std::make_shared<Comprprop>();
  catal->name[0] = "ZS-A";
  catal->name[3] = "ZS-B";
  data.links[kScroll - 1][0].catal = catal;
  EXPECT_EQ(names(kScroll, 1, MachineRef::R404A), (V{{"ZS-A", 1}, {"ZS-B", 4}}));
  EXPECT_EQ(names(kScroll, 2, MachineRef::R404A), V{});
}
