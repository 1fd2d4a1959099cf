// The list rating on a worker pool: the same numbers as a serial run and as a design rated on its
// own, bit for bit; progress per design in order; a cancelled run; the demo list's duty range.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "modules/STEvListRating.h"
#include "properties/LiquidCatalogue.h"
#include "DemoRefrigerants.h"
#include "properties/RefFile.h"

using namespace coolsel;

namespace {

const TRef& R134a() { return testdata::Refrigerant("R134a"); }

TLiquid Water() {
  std::vector<liq> list;
  std::string error;
  LoadLiquidCatalogue(std::string(COOLSEL_DATA_ROOT) + "/" + kLiquidCatalogueFile, list, error);
  for (const liq& x : list)
    if (x.NameEng == "Water") return TLiquid(x);
  ADD_FAILURE() << "no water in the catalogue: " << error;
  return TLiquid();
}

const STEvList& Demo() {
  static const STEvList list = [] {
    STEvList l;
    std::string error;
    EXPECT_EQ(ReadSTEvListFile(std::string(COOLSEL_DATA_ROOT) + "/" + kSTEvListMain, l, error), ReadStatus::Ok)
        << error;
    return l;
  }();
  return list;
}

// Water 12/7 °C carrying the duty.
STEvInputs Conditions(double dutyW) {
  STEvInputs in;
  in.Duty = dutyW;
  in.VolFlowLiqIn = dutyW / (4195.0 * 999.6 * 5);
  return in;
}

// Every result a list run reports, compared as bit patterns (NaN included).
std::vector<uint64_t> Bits(const STEvProperty& e) {
  const double v[] = {e.Margin, e.Capacity, e.tm, e.tStart, e.DTDP, e.RefPD, e.HPD,
                      e.LPD, e.wRefOut, e.wRefIn, e.wRefStrat, e.wLiqM, e.AlfaR, e.AlfaL,
                      e.MassflowRef, e.MassflowLiq, e.ReLiqAv, e.partSh, e.DTEvap, e.PressStart, e.massCalculate};
  std::vector<uint64_t> out;
  for (double x : v) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    out.push_back(b);
  }
  out.push_back(uint64_t(e.codemistake));
  return out;
}

}  // namespace

TEST(STEvListRating, ParallelRunEqualsSerialRunAndSingleRatingsBitForBit) {
  const STEvList& list = Demo();
  ASSERT_FALSE(list.empty());
  const TLiquid water = Water();
  const STEvInputs in = Conditions(300e3);
  std::vector<STEvProperty> serial, parallel, three;
  ASSERT_TRUE(RateSTEvList(list, R134a(), water, in, serial, 1));
  ASSERT_TRUE(RateSTEvList(list, R134a(), water, in, parallel, 2));
  ASSERT_TRUE(RateSTEvList(list, R134a(), water, in, three, 3));
  ASSERT_EQ(serial.size(), list.size());
  ASSERT_EQ(parallel.size(), list.size());
  int rated = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].Name);
    EXPECT_EQ(serial[i].Main.Name, list[i].Name);
    EXPECT_EQ(Bits(parallel[i]), Bits(serial[i]));
    EXPECT_EQ(Bits(three[i]), Bits(serial[i]));
    EXPECT_EQ(parallel[i].messmistake, serial[i].messmistake);
    if (serial[i].codemistake == 0 || serial[i].codemistake == 3) ++rated;
  }
  EXPECT_EQ(rated, int(list.size()));
  // A design rated on its own, as the window's single rating does it.
  for (std::size_t i : {std::size_t(0), list.size() / 2, list.size() - 1}) {
    STEvProperty alone(list[i], R134a(), water, in);
    alone.MainSolve();
    EXPECT_EQ(Bits(alone), Bits(parallel[i])) << list[i].Name;
  }
}

TEST(STEvListRating, ProgressPerDesignInOrderAndCancel) {
  const STEvList& list = Demo();
  const int n = int(list.size());
  const TLiquid water = Water();
  const STEvInputs in = Conditions(200e3);
  std::vector<int> seen;
  std::vector<STEvProperty> rated;
  STEvListRun run(2);
  run.progress = [&](int done, int total) {
    EXPECT_EQ(total, n);
    seen.push_back(done);
  };
  ASSERT_TRUE(RateSTEvList(list, R134a(), water, in, rated, run));
  ASSERT_EQ(int(seen.size()), n);
  for (int k = 0; k < n; ++k) EXPECT_EQ(seen[std::size_t(k)], k + 1);

  // Cancelled from the progress callback after the third design: nothing more starts, the run
  // says so and hands back no partial list. On one worker, so the callback runs between designs:
  // with two, both workers may finish the short list before the caller's thread reports design 3.
  std::atomic<bool> stop{false};
  int calls = 0;
  rated.assign(1, STEvProperty(list[0]));
  run.threads = 1;
  run.progress = [&](int done, int) {
    ++calls;
    if (done == 3) stop = true;
  };
  run.cancel = &stop;
  EXPECT_FALSE(RateSTEvList(list, R134a(), water, in, rated, run));
  EXPECT_TRUE(rated.empty());
  EXPECT_LT(calls, n);

  // An empty list: done at once, no progress.
  calls = 0;
  stop = false;
  EXPECT_TRUE(RateSTEvList({}, R134a(), water, in, rated, run));
  EXPECT_TRUE(rated.empty());
  EXPECT_EQ(calls, 0);
}

// The demo catalogue covers water 12/7 °C from about 20 kW to 1 MW: the smallest design carries
// 20 kW within half its surface, and at 1 MW some design both has a positive margin and stays
// within the window's initial liquid pressure-drop limit of 100 kPa.
TEST(STEvListRating, DemoListSpansTwentyKilowattsToOneMegawatt) {
  const STEvList& list = Demo();
  const TLiquid water = Water();
  std::vector<STEvProperty> rated;
  ASSERT_TRUE(RateSTEvList(list, R134a(), water, Conditions(20e3), rated, 2));
  const STEvProperty* smallest = &rated[0];
  for (const STEvProperty& e : rated)
    if (e.ExtArea() < smallest->ExtArea()) smallest = &e;
  EXPECT_EQ(smallest->codemistake, 0) << smallest->messmistake;
  EXPECT_GT(smallest->Margin, -50) << smallest->Main.Name;
  EXPECT_LT(smallest->Margin, 50) << smallest->Main.Name;

  ASSERT_TRUE(RateSTEvList(list, R134a(), water, Conditions(1000e3), rated, 2));
  double best = -1e9;
  for (const STEvProperty& e : rated)
    if (e.codemistake == 0 && e.LPD <= 100e3) best = std::max(best, e.Margin);
  EXPECT_GT(best, 0);
  EXPECT_LT(best, 60);
}
