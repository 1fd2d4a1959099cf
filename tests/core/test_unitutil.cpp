#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "numerics/UnitUtil.h"

using namespace coolsel;

TEST(TTechar, KeepsLinesInOrder) {
  TTechar t;
  EXPECT_EQ(t.len(), 0);
  EXPECT_EQ(t.getString(0), TecharString{});
  t.add("Материал труб", "медь");
  t.add("np", "");
  t.add("Масса, кг", "12,5");
  ASSERT_EQ(t.len(), 3);
  EXPECT_EQ(t.getString(0), (TecharString{"Материал труб", "медь"}));
  EXPECT_TRUE(TTechar::IsPageBreak(t.getString(1)));
  EXPECT_FALSE(TTechar::IsPageBreak(t.getString(2)));
  EXPECT_EQ(t.getString(2).value, "12,5");
  EXPECT_EQ(t.getString(3), TecharString{});
  EXPECT_EQ(t.getString(-1), TecharString{});
  t.getList()[2].value = "13";
  EXPECT_EQ(t.getString(2).value, "13");
}

TEST(FixDecimalSeparator, ReplacesOnlyTheFirstForeignSeparator) {
  struct Case {
    const char* in;
    char sep;
    const char* out;
  } cases[] = {
      {"12.5", ',', "12,5"},
      {"1.2.3", ',', "1,2.3"},
      {"12,5", ',', "12,5"},
      {"12,5", '.', "12.5"},
      {"1,2,3", '.', "1.2,3"},
      {"12.5", '.', "12.5"},
      {"", ',', ""},
      {"abc", '.', "abc"},
      {"1.5", ';', "1.5"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    FixDecimalSeparator(s, c.sep);
    EXPECT_EQ(s, c.out) << c.in << " " << c.sep;
  }
}

TEST(ParseNumber, AcceptsEitherSeparatorAndRejectsTheRest) {
  struct Case {
    const char* text;
    char sep;
    bool ok;
    double value;
  } cases[] = {
      {"12,5", ',', true, 12.5},
      {"12.5", ',', true, 12.5},
      {"12,5", '.', true, 12.5},
      {" -3 ", ',', true, -3},
      {"+0,43", ',', true, 0.43},
      {"1E-6", ',', true, 1e-6},
      {"1,5E20", ',', true, 1.5e20},
      {"2e+3", '.', true, 2000},
      {",5", ',', true, 0.5},
      {"-0", ',', true, -0.0},
      {"", ',', false, 0},
      {"  ", ',', false, 0},
      {"abc", ',', false, 0},
      {"1.2.3", ',', false, 0},
      {"1,234.5", '.', false, 0},
      {"12a", ',', false, 0},
      {"1e", ',', false, 0},
      {"--1", ',', false, 0},
      {"-", ',', false, 0},
      {"inf", ',', false, 0},
      {"nan", '.', false, 0},
      {"0x10", '.', false, 0},
      {"1e400", '.', false, 0},
      {"1 000", ',', false, 0},
  };
  for (const auto& c : cases) {
    double v = 777;
    EXPECT_EQ(ParseNumber(c.text, c.sep, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 777) << c.text;
  }
  double v = 0;
  ASSERT_TRUE(ParseNumber("-0", ',', v));
  EXPECT_TRUE(std::signbit(v));
}

TEST(FormatGeneral, ShortestTextWithTheExponentRuleOfTheGeneralFormat) {
  struct Case {
    double v;
    char sep;
    const char* text;
  } cases[] = {
      {0.0, ',', "0"},
      {-0.0, ',', "0"},
      {1.0, ',', "1"},
      {-3.0, ',', "-3"},
      {12.5, ',', "12,5"},
      {12.5, '.', "12.5"},
      {-2.675, ',', "-2,675"},
      {0.1, ',', "0,1"},
      {0.1 + 0.2, '.', "0.30000000000000004"},
      {1000, ',', "1000"},
      {0.00001, ',', "0,00001"},  // exponent -5: still plain
      {0.0000123, ',', "0,0000123"},
      {0.000001, ',', "1E-6"},  // exponent -6: exponent form
      {-0.0000015, ',', "-1,5E-6"},
      {123456789012345.0, ',', "123456789012345"},  // 15 integer digits
      {999999999999999.9, '.', "999999999999999.9"},
      {1e15, ',', "1E15"},
      {1.5e20, ',', "1,5E20"},
      {-2.5e300, '.', "-2.5E300"},
      {std::numeric_limits<double>::max(), ',', "1,7976931348623157E308"},
      {std::numeric_limits<double>::denorm_min(), ',', "5E-324"},
      {std::numeric_limits<double>::quiet_NaN(), ',', "NAN"},
      {std::numeric_limits<double>::infinity(), ',', "INF"},
      {-std::numeric_limits<double>::infinity(), ',', "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.v, c.sep), c.text) << c.text;
}

TEST(FormatGeneral, ReadsBackToTheSameDouble) {
  std::mt19937_64 rng(20240601);
  for (int k = 0; k < 20000; ++k) {
    double v = std::bit_cast<double>(rng());
    if (!std::isfinite(v)) continue;
    for (char sep : {',', '.'}) {
      double back = 0;
      std::string s = FormatGeneral(v, sep);
      ASSERT_TRUE(ParseNumber(s, sep, back)) << s;
      ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(v == 0 ? 0.0 : v)) << s;
    }
  }
}

TEST(FormatFixed, RoundsTheDoubleAndSwitchesToExponentFormBeyondThePrecision) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    int precision, digits;
    char sep;
    const char* text;
  } cases[] = {
      {0.0, 15, 2, ',', "0,00"},
      {-0.0, 15, 2, ',', "0,00"},
      {-0.001, 15, 2, ',', "0,00"},  // rounds to zero: no minus sign
      {2.675, 15, 2, ',', "2,67"},   // the double lies below the half
      {2.665, 15, 2, ',', "2,67"},   // ... and this one above it
      {1.005, 15, 2, ',', "1,00"},
      {0.125, 15, 2, ',', "0,13"},  // an exact half goes away from zero
      {-0.125, 15, 2, ',', "-0,13"},
      {2.5, 15, 0, ',', "3"},
      {-1234.5678, 7, 2, ',', "-1234,57"},
      {3.14159, 15, 3, '.', "3.142"},
      {12.0, 15, 3, '.', "12.000"},
      {0.006, 15, 2, ',', "0,01"},
      {0.004, 15, 2, ',', "0,00"},
      {0.000123456, 2, 6, ',', "0,000120"},  // two significant digits, padded to six decimals
      {123.456, 4, 2, ',', "123,50"},
      {9.996, 3, 2, ',', "10,00"},
      {99999.4, 5, 0, ',', "99999"},
      {99999.6, 5, 0, ',', "1,0000E+005"},  // rounding adds the sixth integer digit
      {123456.789, 5, 2, ',', "1,2346E+005"},
      {12345.6, 4, 1, '.', "1.235E+004"},
      {-12345.6, 4, 1, ',', "-1,235E+004"},
      {1e20, 15, 2, ',', "1,00000000000000E+020"},
      {1e300, 4, 2, ',', "1,000E+300"},
      {0.1, 18, 18, '.', "0.100000000000000006"},        // the double's own digits
      {5.5, 0, 1, ',', "6,0"},                           // precision clamped to 1
      {1.25, 4, -3, ',', "1"},                           // digits clamped to 0
      {1.0 / 3.0, 25, 30, '.', "0.333333333333333315"},  // both clamped to 18
      {nan, 15, 2, ',', "NAN"},
      {inf, 15, 2, ',', "INF"},
      {-inf, 15, 2, ',', "-INF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixed(c.v, c.precision, c.digits, c.sep), c.text)
        << c.v << " " << c.precision << " " << c.digits;
}

TEST(EditAbsValue, WritesTheAbsoluteValueOrZero) {
  EXPECT_EQ(EditAbsValue("-3", ','), "3");
  EXPECT_EQ(EditAbsValue("-0.43", ','), "0,43");
  EXPECT_EQ(EditAbsValue("-0,43", '.'), "0.43");
  EXPECT_EQ(EditAbsValue("1000", ','), "1000");
  EXPECT_EQ(EditAbsValue("-0", ','), "0");
  EXPECT_EQ(EditAbsValue("abc", ','), "0");
  EXPECT_EQ(EditAbsValue("", ','), "0");
}

TEST(SetColWidthsProportional, FillsTheGridInProportion) {
  EXPECT_EQ(SetColWidthsProportional({1, 1, 2}, 3, 400), (intmass{100, 100, 200}));
  // Only the columns both lists have take part, in the sum too.
  EXPECT_EQ(SetColWidthsProportional({1, 1, 2}, 2, 400), (intmass{200, 200}));
  EXPECT_EQ(SetColWidthsProportional({64, 64}, 5, 300), (intmass{150, 150}));
  // Halves go to the even neighbour: 100.5 -> 100, 301.5 -> 302.
  EXPECT_EQ(SetColWidthsProportional({1, 3}, 2, 402), (intmass{100, 302}));
  EXPECT_EQ(SetColWidthsProportional({10, 20, 30}, 3, 100), (intmass{17, 33, 50}));
  // Nothing to take proportions from: the widths stay as they are, no division by zero.
  EXPECT_EQ(SetColWidthsProportional({0, 0}, 2, 400), (intmass{0, 0}));
  EXPECT_EQ(SetColWidthsProportional({}, 3, 400), intmass{});
  EXPECT_EQ(SetColWidthsProportional({5, 5}, 0, 400), intmass{});
  EXPECT_EQ(SetColWidthsProportional({5, 5}, -1, 400), intmass{});
}

TEST(LinePoint, InterpolatesAndExtrapolatesAlongTheLine) {
  EXPECT_DOUBLE_EQ(LinePoint(0, 10, 0, 100, 2.5), 25);
  EXPECT_DOUBLE_EQ(LinePoint(1, 3, 5, 1, 4), -1);  // beyond the second point
  EXPECT_DOUBLE_EQ(LinePoint(1, 3, 5, 1, -1), 9);  // before the first
  EXPECT_DOUBLE_EQ(LinePoint(2, 2, 7, 9, 5), 7);   // a vertical line gives y1, not NaN
}

TEST(QuickSortInt, SortsTheRangeOnly) {
  intmass a = {5, 3, 9, 1, 3, 7, 0, -2};
  QuickSortInt(a, 2, 6);
  EXPECT_EQ(a, (intmass{5, 3, 0, 1, 3, 7, 9, -2}));
  QuickSortInt(a, 0, int(a.size()) - 1);
  EXPECT_EQ(a, (intmass{-2, 0, 1, 3, 3, 5, 7, 9}));

  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 3, 17, 1000}) {
    intmass b(static_cast<std::size_t>(n));
    for (auto& x : b) x = int32_t(rng() % 50) - 25;
    intmass expect = b;
    std::sort(expect.begin(), expect.end());
    QuickSortInt(b, 0, n - 1);
    EXPECT_EQ(b, expect) << n;
  }
  // Many equal keys and an organ-pipe order, the classic bad cases of a middle pivot.
  intmass same(10000, 4);
  QuickSortInt(same, 0, 9999);
  EXPECT_TRUE(std::is_sorted(same.begin(), same.end()));
  intmass pipe;
  for (int i = 0; i < 5000; ++i) pipe.push_back(i);
  for (int i = 5000; i > 0; --i) pipe.push_back(i);
  QuickSortInt(pipe, 0, int(pipe.size()) - 1);
  EXPECT_TRUE(std::is_sorted(pipe.begin(), pipe.end()));
  // A range beyond the array is clipped instead of read out of bounds.
  intmass c = {3, 2, 1};
  QuickSortInt(c, -5, 10);
  EXPECT_EQ(c, (intmass{1, 2, 3}));
}
