#include "rt/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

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

// The rounding as the library's functions do it, slow but plainly right:
// the oracle of the bit-level version. Empty where it overflows.
std::optional<long double> ReferenceReal48(long double x) {
  if (!std::isfinite(x))
    return std::nullopt;
  if (std::fabs(x) < Pow2(-128))
    return 0.0L;
  int exponent = 0;
  const long double fraction = std::frexp(x, &exponent);
  const long double rounded =
      std::ldexp(std::nearbyint(std::ldexp(fraction, 40)), exponent - 40);
  if (std::fabs(rounded) >= Pow2(127))
    return std::nullopt;
  return rounded;
}

std::optional<long double> Real48OrOverflow(long double x) {
  try {
    return ToReal48(x);
  } catch (const RunError&) {
    return std::nullopt;
  }
}

// The ten value bytes of an extended real (the rest is padding).
bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

long double FromParts(bool negative, std::uint64_t significand, int exponent) {
  const long double x =
      std::ldexp(static_cast<long double>(significand), exponent - 63);
  return negative ? -x : x;
}

TEST(ToReal48, BitExactAgainstTheReferenceOnMillionsOfInputs) {
  std::mt19937_64 rng(48);
  // Random significands over every binade from below 2^-128 to above
  // 2^127, and for each the patterns that decide the rounding: exact ties
  // (odd and even kept part), a bit either side of a tie, and all ones,
  // which carries into the next binade.
  const std::uint64_t kTie = std::uint64_t{1} << 23;
  const std::uint64_t kLow = (std::uint64_t{1} << 24) - 1;
  long mismatches = 0;
  long ties = 0;
  for (int n = 0; n < 400000; ++n) {
    const std::uint64_t random = rng() | (std::uint64_t{1} << 63);
    const int exponent = static_cast<int>(rng() % 275) - 140;
    const bool negative = (rng() & 1) != 0;
    const std::uint64_t high = random & ~kLow;
    for (std::uint64_t significand :
         {random, high | kTie, (high | kTie) ^ (kLow + 1), high | (kTie - 1),
          high | (kTie + 1), random | kLow}) {
      ties += (significand & kLow) == kTie;
      const long double x = FromParts(negative, significand, exponent);
      const std::optional<long double> want = ReferenceReal48(x);
      const std::optional<long double> got = Real48OrOverflow(x);
      const bool same = want.has_value() == got.has_value() &&
                        (!want || SameBits(*want, *got));
      if (!same && ++mismatches <= 5)
        ADD_FAILURE() << "significand " << std::hex << significand << std::dec
                      << " exponent " << exponent;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GE(ties, 800000);
}

TEST(ToReal48, LimitsAtEveryRoundingPattern) {
  // The same oracle at the two ends of the range, where the carry of a
  // round-up decides between a value and 0 or error 205.
  const std::uint64_t kAllOnes = ~std::uint64_t{0};
  const std::uint64_t kTieAtTop =
      (std::uint64_t{0xFFFFFFFFFF} << 24) | (std::uint64_t{1} << 23);
  for (int exponent : {-129, -128, -127, 126, 127}) {
    for (std::uint64_t significand :
         {std::uint64_t{1} << 63, kAllOnes, kTieAtTop, kTieAtTop - 1}) {
      for (bool negative : {false, true}) {
        const long double x = FromParts(negative, significand, exponent);
        const std::optional<long double> want = ReferenceReal48(x);
        const std::optional<long double> got = Real48OrOverflow(x);
        ASSERT_EQ(want.has_value(), got.has_value())
            << exponent << " " << std::hex << significand;
        if (want) {
          EXPECT_TRUE(SameBits(*want, *got))
              << exponent << " " << std::hex << significand;
        }
      }
    }
  }
}

}  // namespace
}  // namespace matgame
