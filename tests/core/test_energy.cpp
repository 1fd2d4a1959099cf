// The year's fan energy: the per-bin fan control on a unit whose capacity is proportional to its
// air (speed and steps then follow the fan laws in closed form), the load line, the climate
// file's checks and the bins made from monthly normals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "modules/Climate.h"
#include "modules/Energy.h"

using namespace coolsel;

namespace {

// A unit of `fans` fans whose capacity grows in proportion to the air it moves: Qmax at full
// speed, Qmax·n at speed n, Qmax·k/N with k of N fans.
FanUnit Proportional(double QmaxW, double fullKW, int fans) {
  FanUnit u;
  u.fullKW = fullKW;
  u.fans = fans;
  u.atBin = [QmaxW](const ClimateBin&, double) -> SettingRating {
    return [QmaxW](double air, double) { return FanCapacity{QmaxW * air, true, {}}; };
  };
  return u;
}

Climate Bins(std::vector<ClimateBin> bins) {
  Climate c;
  c.name = "test";
  c.bins = std::move(bins);
  return c;
}

}  // namespace

// EC: speed = duty / Qmax, input = P·n³; a 40 % load line from 30 °C down to 0 °C.
TEST(Energy, EcSpeedFollowsFanLawsInClosedForm) {
  const double Qmax = 100e3, P = 2.0, design = 80e3;
  EnergySettings s;
  s.MinSpeed = 0.1;
  s.load = {false, 0.4, 0};
  s.price = 0.1;
  s.co2 = 0.5;
  const Climate c = Bins({{-10, 1000, {}}, {0, 2000, {}}, {15, 3000, {}}, {30, 2000, {}}, {35, 760, {}}});
  const EnergyYear y = RateYear(Proportional(Qmax, P, 4), c, design, 30, s);
  ASSERT_EQ(y.bins.size(), c.bins.size());
  double kWh = 0;
  for (std::size_t i = 0; i < y.bins.size(); ++i) {
    const EnergyBin& b = y.bins[i];
    const double t = c.bins[i].t;
    const double fraction = t >= 30 ? 1 : t <= 0 ? 0.4
                                                 : 0.4 + 0.6 * t / 30;
    EXPECT_NEAR(b.duty, design * fraction, 1e-6) << t;
    const double n = design * fraction / Qmax;
    EXPECT_NEAR(b.speed, n, 2e-4) << t;
    EXPECT_NEAR(b.fanKW, P * n * n * n, 3 * P * n * n * 2e-4) << t;
    EXPECT_NEAR(b.kWh, b.fanKW * c.bins[i].hours, 1e-9);
    EXPECT_TRUE(b.held);
    kWh += b.kWh;
  }
  EXPECT_DOUBLE_EQ(y.hours, 8760);
  EXPECT_NEAR(y.kWh, kWh, 1e-9);
  EXPECT_NEAR(y.cost, 0.1 * kWh, 1e-9);
  EXPECT_NEAR(y.co2kg, 0.5 * kWh, 1e-9);
}

// Steps: the fewest of N fans whose share k/N of Qmax does the duty; input k/N of full.
TEST(Energy, StepsTakeTheFewestFansThatHold) {
  EnergySettings s;
  s.control = FanControl::Steps;
  const FanUnit u = Proportional(60e3, 3.0, 6);
  for (const auto& [duty, k] : std::vector<std::pair<double, int>>{{1e3, 1}, {10e3, 1}, {10.02e3, 2}, {35e3, 4}, {60e3, 6}}) {
    const EnergyBin b = RateBin(u, {5, 100, {}}, duty, s);
    EXPECT_EQ(b.fansOn, k) << duty;
    EXPECT_NEAR(b.fanKW, 3.0 * k / 6, 1e-12) << duty;
    EXPECT_TRUE(b.held);
  }
}

// Ends of the range: more than full speed gives full speed and says so; less than the slowest
// speed runs the slowest; no duty stops the fans.
TEST(Energy, FullSpeedShortMinimumSpeedAndNoDuty) {
  EnergySettings s;
  s.MinSpeed = 0.2;
  const FanUnit u = Proportional(50e3, 1.0, 2);
  const EnergyBin over = RateBin(u, {35, 10, {}}, 60e3, s);
  EXPECT_EQ(over.speed, 1);
  EXPECT_EQ(over.fanKW, 1.0);
  EXPECT_FALSE(over.held);
  EXPECT_NE(over.note.find("меньше нагрузки"), std::string::npos);
  // Within 0.1 % of full capacity the duty is held at full speed, the models' own precision.
  for (const double duty : {50e3, 50.04e3}) {
    const EnergyBin edge = RateBin(u, {30, 10, {}}, duty, s);
    EXPECT_EQ(edge.speed, 1) << duty;
    EXPECT_TRUE(edge.held) << duty;
  }
  EXPECT_FALSE(RateBin(u, {30, 10, {}}, 50.1e3, s).held);
  const EnergyBin slow = RateBin(u, {-20, 10, {}}, 5e3, s);
  EXPECT_EQ(slow.speed, 0.2);
  EXPECT_NEAR(slow.fanKW, 0.008, 1e-12);
  EXPECT_TRUE(slow.held);
  const EnergyBin none = RateBin(u, {-20, 10, {}}, 0, s);
  EXPECT_EQ(none.fanKW, 0);
  EXPECT_EQ(none.kWh, 0);
}

// A unit the model cannot rate counts as delivering nothing: full speed and the model's reason.
TEST(Energy, UnratedUnitRunsFullAndSaysWhy) {
  FanUnit u = Proportional(50e3, 1.0, 2);
  u.atBin = [](const ClimateBin&, double) -> SettingRating {
    return [](double, double) { return FanCapacity{1e9, false, "не рассчитан"}; };
  };
  const EnergyBin b = RateBin(u, {0, 1, {}}, 10e3, EnergySettings{});
  EXPECT_EQ(b.speed, 1);
  EXPECT_FALSE(b.held);
  EXPECT_EQ(b.note, "не рассчитан");
}

TEST(Energy, LoadLine) {
  const LoadLine l{false, 0.25, -5};
  EXPECT_EQ(l.FractionAt(40, 35), 1);
  EXPECT_EQ(l.FractionAt(35, 35), 1);
  EXPECT_DOUBLE_EQ(l.FractionAt(15, 35), 0.625);
  EXPECT_EQ(l.FractionAt(-5, 35), 0.25);
  EXPECT_EQ(l.FractionAt(-30, 35), 0.25);
  EXPECT_EQ(LoadLine{}.FractionAt(-30, 35), 1);
}

// --- The climate file ---

TEST(Climate, ReadsColumnsInAnyOrderWithComments) {
  Climate c;
  std::string error;
  ASSERT_TRUE(ParseClimateCsv("\xEF\xBB\xBF# a station\r\nhours,rh,t\r\n\r\n10,80,5\r\n2.5,55.5,-3\r\n", "dir/kazan.csv", c, error))
      << error;
  EXPECT_EQ(c.name, "kazan");
  ASSERT_EQ(c.bins.size(), 2u);
  EXPECT_EQ(c.bins[0].t, -3);  // ascending
  EXPECT_EQ(c.bins[0].hours, 2.5);
  EXPECT_DOUBLE_EQ(*c.bins[0].rh, 0.555);
  EXPECT_EQ(c.Hours(), 12.5);
  EXPECT_EQ(c.Shifted(-10).bins[1].t, -5);
  // What is written reads back the same.
  Climate back;
  ASSERT_TRUE(ParseClimateCsv(ClimateCsv(c, "line one\nline two"), "x.csv", back, error)) << error;
  ASSERT_EQ(back.bins.size(), 2u);
  EXPECT_EQ(back.bins[1].t, 5);
  EXPECT_EQ(back.bins[1].hours, 10);
  EXPECT_DOUBLE_EQ(*back.bins[1].rh, 0.8);
}

TEST(Climate, MalformedFileRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"t,hours\n1,2\n3,x\n", "строка 3: hours \"x\" не число"},
      {"t,hours\n1,2\n\n3,-1\n", "строка 4: hours меньше нуля"},
      {"t,hours,rh\n1,2,101\n", "строка 2: rh вне 0…100 %"},
      {"t,hours\n1,2\n1.0,3\n", "строка 3: класс t = 1.0 уже задан в строке 2"},
      {"t,hours,wind\n", "строка 1: неизвестный столбец \"wind\""},
      {"t,t,hours\n", "строка 1: столбец \"t\" указан дважды"},
      {"hours\n1\n", "строка 1: в заголовке нет столбцов t и hours"},
      {"t,hours\n1,2,3\n", "строка 2: полей 3, а в заголовке 2"},
      {"t,hours\n1e400,2\n", "строка 2: t \"1e400\" не число"},
      {"t,hours\n\"1,2\n", "строка 2:"},
      {"# nothing\n", "нет заголовка"},
      {"t,hours\n1,0\n", "нет ни одного часа"},
  };
  for (const auto& k : cases) {
    Climate c;
    c.name = "kept";
    std::string error;
    EXPECT_FALSE(ParseClimateCsv(k.text, "bad.csv", c, error)) << k.text;
    EXPECT_NE(error.find("климат \"bad.csv\""), std::string::npos) << error;
    EXPECT_NE(error.find(k.expected), std::string::npos) << k.text << " -> " << error;
    EXPECT_EQ(c.name, "kept");
  }
}

// --- Bins from monthly normals ---

// The year has its 8 760 hours; the hourly profile averages to nothing over a day and the daily
// means are spread symmetrically about the month's mean, so the bins keep the annual mean; the
// warmest and coldest classes lie beyond the extreme months' mean daily maximum and minimum.
TEST(Climate, BinsFromNormalsKeepTheYearAndItsMean) {
  // Twelve months of a continental climate (°C): mean, mean daily max, mean daily min.
  const std::array<MonthlyNormal, 12> m{{{-10, -6, -14},
                                         {-9, -4, -14},
                                         {-3, 2, -8},
                                         {5, 11, 0},
                                         {13, 19, 7},
                                         {17, 23, 11},
                                         {19, 25, 13},
                                         {17, 23, 11},
                                         {11, 16, 6},
                                         {4, 8, 1},
                                         {-3, 0, -6},
                                         {-8, -5, -11}}};
  const Climate c = ClimateFromNormals(m);
  EXPECT_EQ(c.Hours(), 8760);
  double mean = 0, annual = 0;
  for (const ClimateBin& b : c.bins) {
    EXPECT_EQ(b.hours, std::floor(b.hours));
    mean += b.t * b.hours / 8760;
  }
  const std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (std::size_t i = 0; i < 12; ++i) annual += m[i].mean * days[i] / 365.0;
  EXPECT_NEAR(mean, annual, 0.05);
  EXPECT_GT(c.bins.back().t, 25);
  EXPECT_LT(c.bins.front().t, -14);
  for (std::size_t i = 1; i < c.bins.size(); ++i) EXPECT_EQ(c.bins[i].t, c.bins[i - 1].t + 1);
}

// The hours of a day follow the month's range: a month of one daily mean (all months alike, so
// the spread of the means is its least) puts its hottest hours near mean + A/2.
TEST(Climate, DailyRangeWidensTheBins) {
  std::array<MonthlyNormal, 12> narrow{}, wide{};
  for (std::size_t i = 0; i < 12; ++i) {
    narrow[i] = {10, 11, 9};
    wide[i] = {10, 20, 0};
  }
  const Climate a = ClimateFromNormals(narrow), b = ClimateFromNormals(wide);
  EXPECT_EQ(a.Hours(), 8760);
  EXPECT_EQ(b.Hours(), 8760);
  EXPECT_GT(b.bins.back().t - b.bins.front().t, a.bins.back().t - a.bins.front().t + 8);
}

// Every demo climate of the data root reads back and holds a 365-day year.
TEST(Climate, DemoClimatesHoldAYear) {
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(std::string(COOLSEL_DATA_ROOT) + "/climates", ec)) {
    Climate c;
    std::string error;
    ASSERT_EQ(ReadClimateFile(f.path().string(), c, error), ReadStatus::Ok) << error;
    EXPECT_EQ(c.Hours(), 8760) << f.path();
  }
}
