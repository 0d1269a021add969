#include "rt/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rt/run_error.h"

namespace matgame {
namespace {

long double Pow2(int e) {
  return std::ldexp(1.0L, e);
}

int CodeOf(long double x) {
  try {
    ToReal48(x);
  } catch (const RunError& error) {
    return error.code();
  }
  return 0;
}

TEST(ToReal48, KeepsValuesThatFit) {
  const long double max48 = Pow2(127) - Pow2(127 - 40);
  for (long double x : {1.0L, -1.0L, 0.5L, 3.0L, 1234.5L, Pow2(-128),
                        -Pow2(-128), max48, -max48, 1.0L + Pow2(-39)}) {
    EXPECT_EQ(ToReal48(x), x) << static_cast<double>(x);
  }
}

TEST(ToReal48, BelowRangeIsUnsignedZero) {
  // The largest 40-bit value under 2^-128 still goes to 0.
  const long double just_below = Pow2(-128) - Pow2(-128 - 40);
  for (long double x : {just_below, -just_below, Pow2(-200), -0.0L}) {
    long double r = ToReal48(x);
    EXPECT_EQ(r, 0.0L);
    EXPECT_FALSE(std::signbit(r));
  }
}

TEST(ToReal48, OverflowIsError205) {
  const long double max48 = Pow2(127) - Pow2(127 - 40);
  EXPECT_EQ(CodeOf(Pow2(127)), 205);
  EXPECT_EQ(CodeOf(-Pow2(127)), 205);
  EXPECT_EQ(CodeOf(1e300L), 205);
  // Half an ulp above the largest value is a tie and rounds to even: 2^127.
  EXPECT_EQ(CodeOf(max48 + Pow2(127 - 41)), 205);
  // Just under the tie rounds down and is kept.
  long double under_tie = max48 + Pow2(127 - 41) - Pow2(127 - 60);
  EXPECT_EQ(CodeOf(under_tie), 0);
  EXPECT_EQ(ToReal48(under_tie), max48);
  EXPECT_EQ(CodeOf(std::numeric_limits<long double>::infinity()), 205);
  EXPECT_EQ(CodeOf(-std::numeric_limits<long double>::infinity()), 205);
  EXPECT_EQ(CodeOf(std::numeric_limits<long double>::quiet_NaN()), 205);
}

TEST(ToReal48, RoundsToFortyBitsTiesToEven) {
  const long double ulp = Pow2(-39);  // at 1.0
  struct Case {
    long double in, out;
  } cases[] = {
      {1.0L + ulp / 2, 1.0L},                    // tie, even is 1.0
      {1.0L + ulp + ulp / 2, 1.0L + 2 * ulp},    // tie, even is upward
      {1.0L + ulp / 2 + Pow2(-60), 1.0L + ulp},  // above the tie
      {1.0L + ulp / 2 - Pow2(-60), 1.0L},        // below the tie
      {-(1.0L + ulp + ulp / 2), -(1.0L + 2 * ulp)},
      {2.0L - ulp / 4, 2.0L},  // carries into the next binade
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToReal48(c.in), c.out) << static_cast<double>(c.in);
  }
}

TEST(ToReal48, TenthGetsFortyBitSignificand) {
  // 0.1 = 0.CCCC...h * 2^-3; its 40-bit significand rounds up to
  // 0xCCCCCCCCCD.
  long double expected =
      std::ldexp(static_cast<long double>(0xCCCCCCCCCDLL), -43);
  EXPECT_EQ(ToReal48(0.1L), expected);
  EXPECT_NE(ToReal48(0.1L), 0.1L);
}

}  // namespace
}  // namespace matgame
