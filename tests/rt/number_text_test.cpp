/*
 * Checks the number formatting and parsing of rt/number_text.h in two ways: tables of hand-written
 * cases, and large generated input sets compared with a slow reference. For fixed form the
 * reference is ReferenceFixed, which rounds printf's fifteen significant digits as a string; for
 * floating form it is those digits directly, and for ParseReal it is strtold. PrintfDigits serves
 * both formatting references, and DigitInputs supplies their values as well as the cells of the
 * row test. The random generators have fixed seeds, so a mismatch comes back on the next run. The
 * bulk tests count mismatches, print the first five and then expect a count of zero.
 */
#include "rt/number_text.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rt/real48.h"

namespace matgame {
namespace {

// One call of FormatFixed and the exact text it must give. A width of 0 asks for no padding, so
// the text is then just the number.
struct FixedCase {
  long double value;
  int width;
  int decimals;
  const char* text;
};

// Rounding works on the fifteen-digit decimal form, not on the binary value. 2.675 reads as
// 2.67500000000000 there, so the first dropped digit is 5 and the result is 2.68. 0.00049999 has a
// 4 as its first dropped digit and stays 0.000.
TEST(FormatFixed, RoundsTheVisibleDecimalHalfAwayFromZero) {
  const FixedCase cases[] = {
      {2.675L, 0, 2, "2.68"},  // binary value is below the tie
      {1.005L, 0, 2, "1.01"},
      {0.0625L, 0, 3, "0.063"},
      {2.5L, 0, 0, "3"},
      {-2.5L, 0, 0, "-3"},
      {0.5L, 0, 0, "1"},
      {9.5L, 0, 0, "10"},
      {999.9995L, 0, 3, "1000.000"},
      {0.0005L, 0, 3, "0.001"},
      {0.00049999L, 0, 3, "0.000"},
      {123.456L, 0, 1, "123.5"},
      {-123.449L, 0, 1, "-123.4"},
      {1.0L / 3, 0, 3, "0.333"},
      {2.0L / 3, 0, 3, "0.667"},
      {0.4L, 0, 0, "0"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
        << static_cast<double>(c.value) << ":" << c.width << ":" << c.decimals;
  }
}

// The second argument is the largest number of decimals, not a fixed one. -0.0000001 rounds to
// zero at six places and loses its sign with its zeros; 12.5 at no places rounds away from zero to
// 13 and has no point to drop.
TEST(FormatCompact, DropsTheZerosAndThePointAFixedFormAdds) {
  EXPECT_EQ(FormatCompact(0.5L, 6), "0.5");
  EXPECT_EQ(FormatCompact(-2, 6), "-2");
  EXPECT_EQ(FormatCompact(100, 6), "100");  // zeros before the point stay
  EXPECT_EQ(FormatCompact(0.1234567L, 3), "0.123");
  EXPECT_EQ(FormatCompact(-0.0000001L, 6), "0");
  EXPECT_EQ(FormatCompact(12.5L, 0), "13");
}

// The sign is decided after rounding: -0.4 at no places becomes 0, so the column that a minus
// would take is filled with a blank.
TEST(FormatFixed, ZeroHasNoMinusSign) {
  const FixedCase cases[] = {
      {-0.0004L, 0, 3, "0.000"}, {-0.0004L, 8, 3, "   0.000"},
      {-0.0L, 8, 3, "   0.000"}, {-0.4L, 2, 0, " 0"},
      {-1e-30L, 0, 2, "0.00"},   {0.0L, 8, 3, "   0.000"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
        << static_cast<double>(c.value);
  }
}

// Width is a minimum and the minus sign counts towards it. -1.5 at 8:3 is the six characters of
// -1.500 behind two blanks, while 12345.678 needs nine and is written whole instead of being cut.
TEST(FormatFixed, RightAlignsAndWidens) {
  const FixedCase cases[] = {
      {1.5L, 8, 3, "   1.500"},
      {-1.5L, 8, 3, "  -1.500"},
      {12345.678L, 8, 3, "12345.678"},
      {-12345.678L, 8, 3, "-12345.678"},
      {1234.5678L, 8, 3, "1234.568"},
      {3.0L, 2, 0, " 3"},
      {12.0L, 2, 0, "12"},
      {123.0L, 2, 0, "123"},
      {-7.0L, 2, 0, "-7"},
      {123.456L, 10, 1, "     123.5"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text)
        << static_cast<double>(c.value);
  }
}

// Fifteen significant digits are kept and the places after them filled with zeros.
// 123456789012345678 rounds to 123456789012346 followed by three zeros. In the last case the
// number takes 24 characters, so a width of 25 adds one blank.
TEST(FormatFixed, DigitsBeyondFifteenAreZeros) {
  EXPECT_EQ(FormatFixed(1e30L, 0, 3), "1000000000000000000000000000000.000");
  EXPECT_EQ(FormatFixed(123456789012345678.0L, 0, 0), "123456789012346000");
  EXPECT_EQ(FormatFixed(1.0L / 3, 0, 20), "0.33333333333333300000");
  EXPECT_EQ(FormatFixed(0.1L, 0, 17), "0.10000000000000000");
  EXPECT_EQ(FormatFixed(-1e20L, 25, 1), " -100000000000000000000.0");
}

// printf's 15 significant digits of |value| and the power of ten of the
// first one.
void PrintfDigits(long double value, std::string& digits, int& exponent) {
  // The value must be finite: the text of an infinity or a NaN has no 'e' for the strchr below to
  // find.
  char text[64];
  // fabs keeps a minus sign out of the text, so the first digit is at index 0 and the point at
  // index 1.
  std::snprintf(text, sizeof text, "%.14Le", std::fabs(value));
  // Joins the digit before the point to the 14 after it. 2.675 prints as 2.67500000000000e+00 and
  // gives the digits 267500000000000 with exponent 0.
  digits = std::string(1, text[0]) + std::string(text + 2, 14);
  exponent = std::atoi(std::strchr(text, 'e') + 1);
}

// The fixed-point rule spelled out on decimal strings: printf's 15 digits
// laid out around the point, then rounded half away from zero at
// `decimals` places.
std::string ReferenceFixed(long double value, int width, int decimals) {
  std::string digits;
  int exponent = 0;
  PrintfDigits(value, digits, exponent);
  std::string integer, fraction;
  // How many of the digits stand before the point. 123.456 has exponent 2, so three do; 0.0625 has
  // exponent -2, so this is -1 and one zero goes between the point and the first digit.
  const int before = exponent + 1;
  if (before <= 0) {
    integer = "0";
    fraction = std::string(static_cast<std::size_t>(-before), '0') + digits;
  } else if (before >= 15) {
    // All fifteen digits lie before the point, and zeros fill the rest: 1e30 has 31 digits there,
    // so 16 zeros follow.
    integer = digits + std::string(static_cast<std::size_t>(before - 15), '0');
  } else {
    integer = digits.substr(0, static_cast<std::size_t>(before));
    fraction = digits.substr(static_cast<std::size_t>(before));
  }
  const auto places = static_cast<std::size_t>(decimals);
  // Cuts or pads to one digit more than is shown. That extra digit alone decides the rounding,
  // since a half goes away from zero whatever follows it, and the padding makes sure it exists.
  fraction.resize(places + 1, '0');
  // The digits are held without the point so that a carry can run from the fraction into the
  // integer part.
  std::string kept = integer + fraction.substr(0, places);
  if (fraction[places] >= '5') {
    std::size_t i = kept.size();
    // Turns trailing nines into zeros and stops at the digit that takes the carry. For 999.9995 at
    // three places all of 999999 becomes zeros, i reaches 0, and the inserted 1 gives 1000000,
    // shown as 1000.000.
    while (i > 0 && kept[i - 1] == '9')
      kept[--i] = '0';
    if (i == 0)
      kept.insert(0, 1, '1');
    else
      ++kept[i - 1];
  }
  // Tested on the rounded digits, so that a small negative value which shows as zero gets no minus
  // sign.
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  std::string text = kept.substr(0, kept.size() - places);
  // For a lone zero the search finds nothing and returns npos; the limit of size - 1 keeps that
  // zero, where erasing up to npos would leave no integer part.
  text.erase(0, std::min(text.find_first_not_of('0'), text.size() - 1));
  if (places > 0)
    text += "." + kept.substr(kept.size() - places);
  // The sign goes in before the padding, so it counts in the width and stands next to the first
  // digit.
  if (std::signbit(value) && !zero)
    text.insert(0, 1, '-');
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// Inputs where the digit work can go wrong: every binade from far below
// the exact range to far above it, the three-decimal values of the data
// files, exact dyadic ties at the sixteenth digit (q * 2^-t with q * 5^t
// of sixteen digits, q odd), and values beside the places' half units.
std::vector<long double> DigitInputs() {
  std::mt19937_64 rng(15);
  std::vector<long double> inputs;
  for (int n = 0; n < 25000; ++n) {
    // The top bit is set so that the significand fills all 64 bits. Scaling by exponent - 63 then
    // puts x in the binade that starts at 2^exponent, with exponents from -70 to 69.
    const std::uint64_t significand = rng() | (std::uint64_t{1} << 63);
    const int exponent = static_cast<int>(rng() % 140) - 70;
    const long double x =
        std::ldexp(static_cast<long double>(significand), exponent - 63);
    inputs.push_back((rng() & 1) != 0 ? -x : x);
  }
  for (int n = 0; n < 12000; ++n) {
    // k runs from -10000000 to 10000000, so k / 1000 covers -10000.000 to 10000.000. Dividing by 7
    // as well gives values of the same size whose decimals mostly do not end.
    const auto k = static_cast<long long>(rng() % 20000001) - 10000000;
    inputs.push_back(static_cast<long double>(k) / 1000);
    inputs.push_back(static_cast<long double>(k) / 1000 / 7);
  }
  for (int t = 1; t <= 22; ++t) {
    const long double five_t = std::pow(5.0L, t);
    // The smallest q for which q * 5^t reaches 1e15. With t = 1 that is 200000000000000, made odd
    // by the | 1 below; half of 200000000000001 is 100000000000000.5, whose sixteenth digit is an
    // exact 5.
    const auto lowest = static_cast<std::uint64_t>(std::ceil(1e15L / five_t));
    for (std::uint64_t q = lowest | 1, i = 0; i < 200; q += 2, ++i)
      inputs.push_back(std::ldexp(static_cast<long double>(q), -t));
  }
  for (int d = 0; d <= 6; ++d) {
    const long double unit = std::pow(10.0L, -d);
    for (long double f : {0.05L, 0.1L, 0.5L, 1.0L})
      for (long double x : {f * unit, std::nextafter(f * unit, 0.0L),
                            std::nextafter(f * unit, 1.0L)})
        inputs.push_back(x);
  }
  // 48-bit reals, as the solvers store them, in every binade the places
  // can show and beyond.
  for (int n = 0; n < 25000; ++n) {
    // As in the first loop, but with exponents from -50 to 59 and rounded to a 48-bit real
    // afterwards.
    const std::uint64_t significand = rng() | (std::uint64_t{1} << 63);
    const int exponent = static_cast<int>(rng() % 110) - 50;
    const long double x = ToReal48(
        std::ldexp(static_cast<long double>(significand), exponent - 63));
    inputs.push_back((rng() & 1) != 0 ? -x : x);
  }
  for (int d = 0; d <= 8; ++d) {
    const long double unit = std::pow(10.0L, -d);
    for (int n = 0; n < 300; ++n) {
      const auto k = static_cast<long double>(rng() % 100000000);
      // An exact tie at d places: odd / 2^(d+1).
      inputs.push_back(std::ldexp(2 * k + 1, -(d + 1)));
      // Half a unit as the nearest long double, which the fifteen digits
      // turn into a tie, and its neighbours.
      long double x = (k + 0.5L) * unit;
      // Stores x and then the two long doubles next below it.
      for (int step = 0; step < 3; ++step) {
        inputs.push_back(x);
        x = std::nextafter(x, 0.0L);
      }
      // Computed afresh because the loop above has moved x down; this is the neighbour on the
      // upper side.
      inputs.push_back(std::nextafter((k + 0.5L) * unit, 1e30L));
      // The nearest 48-bit real and the one beside it.
      inputs.push_back(ToReal48((k + 0.5L) * unit));
      inputs.push_back(ToReal48((k + 0.5L) * unit * (1 + 0x1p-39L)));
    }
  }
  // The edges of the digit work's ranges, with their neighbours.
  for (long double edge : {0x1p-40L, 0x1p46L, 1e13L, 1e5L, 1e-4L, 1e-8L,
                           0.5e-8L, 0x1p-17L, 0x1p49L, 1e15L}) {
    for (long double x :
         {edge, std::nextafter(edge, 0.0L), std::nextafter(edge, 1e30L)}) {
      inputs.push_back(x);
      inputs.push_back(-x);
    }
  }
  // Both zeros and the ends of the range. Every input in this list is finite, as PrintfDigits
  // requires.
  for (long double x : {0.0L, -0.0L, 1e30L, -1e300L, 1e-300L,
                        std::numeric_limits<long double>::max(),
                        std::numeric_limits<long double>::denorm_min()})
    inputs.push_back(x);
  return inputs;
}

TEST(FormatFixed, AgreesWithTheRuleOnDecimalStrings) {
  int mismatches = 0;
  for (long double x : DigitInputs()) {
    for (int decimals = 0; decimals <= 9; ++decimals) {
      // Width 0 shows the bare number; decimals + 5 also tests the padding, as 8:3 does for
      // numbers shorter than eight characters.
      for (int width : {0, decimals + 5}) {
        const std::string want = ReferenceFixed(x, width, decimals);
        std::string got = "|";  // appended after what stands there
        AppendFixed(got, x, width, decimals);
        if (got != "|" + want && ++mismatches <= 5)
          ADD_FAILURE() << std::hexfloat << x << ":" << width << ":" << decimals
                        << " gives " << got << ", the rule " << want;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// A row of cells is the blanks and FormatFixed of each, also where a cell
// leaves the usual path (beside a half unit, too large, not finite, wider
// than the buffer's cell) and over more cells than one buffer holds.
TEST(AppendFixedCells, IsEachCellsBlanksAndFixedText) {
  std::vector<long double> values = DigitInputs();
  // Keeps the first 400 inputs, which all come from the first random loop, so the special cells
  // are appended afterwards.
  values.resize(400);
  for (long double x : {0.00005L, 1e30L, -1e300L, 2.675L, -0.0L, 1e13L})
    values.push_back(x);
  // A NaN and an infinity can be tested here because the expected text comes from FormatFixed and
  // not from ReferenceFixed.
  values.push_back(std::numeric_limits<long double>::quiet_NaN());
  values.push_back(-std::numeric_limits<long double>::infinity());
  struct Layout {
    int blanks, width, decimals;
  } layouts[] = {{2, 8, 4},  {0, 0, 0},   {1, 5, 3}, {17, 8, 4},
                 {2, 30, 2}, {16, 24, 8}, {3, 7, 9}};
  // The expected row is built one cell at a time. The bar in front shows that AppendFixedCells
  // adds to the string and keeps what it held.
  for (const Layout& l : layouts) {
    std::string want = "|";
    for (long double x : values)
      want += std::string(static_cast<std::size_t>(l.blanks), ' ') +
              FormatFixed(x, l.width, l.decimals);
    std::string got = "|";
    AppendFixedCells(got, values.data(), static_cast<int>(values.size()),
                     l.blanks, l.width, l.decimals);
    EXPECT_EQ(got, want) << l.blanks << " " << l.width << ":" << l.decimals;
  }
}

// Width 23 is exactly the room for fifteen digits: a sign column, the first digit, the point, 14
// digits, the E, the exponent's sign and its four digits.
TEST(FormatFloating, ShowsPrintfsFifteenDigits) {
  int mismatches = 0;
  for (long double x : DigitInputs()) {
    std::string digits;
    int exponent = 0;
    PrintfDigits(x, digits, exponent);
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "%c%04d",
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    // Negative zero is not below 0, so it gets the blank sign here as positive zero does.
    const std::string want = (x < 0 ? "-" : " ") + digits.substr(0, 1) + "." +
                             digits.substr(1) + "E" + exponent_text;
    const std::string got = FormatFloating(x, 23);
    if (got != want && ++mismatches <= 5)
      ADD_FAILURE() << std::hexfloat << x << " gives " << got << ", printf "
                    << want;
  }
  EXPECT_EQ(mismatches, 0);
}

struct FloatingCase {
  long double value;
  int width;
  const char* text;
};

// The width sets the number of digits: nine columns go to the sign, first digit, point and
// exponent, and the rest are decimals. Width 10 shows one, 12 shows three and 25 shows sixteen,
// the last of which is a zero because it lies past the fifteenth digit.
TEST(FormatFloating, Forms) {
  const FloatingCase cases[] = {
      {-2.0L, 10, "-2.0E+0000"},
      {0.0L, 10, " 0.0E+0000"},
      {-0.0L, 10, " 0.0E+0000"},
      {0.031L, 10, " 3.1E-0002"},
      {1.0L, 23, " 1.00000000000000E+0000"},
      {9.96L, 10, " 1.0E+0001"},  // carry out of the first digit
      {9.94L, 10, " 9.9E+0000"},
      {1.25L, 10, " 1.3E+0000"},  // ties away from zero
      {-1.25L, 10, "-1.3E+0000"},
      {2.675L, 11, " 2.68E+0000"},
      {123456.789L, 23, " 1.23456789000000E+0005"},
      {-1.0L / 3, 23, "-3.33333333333333E-0001"},
      {1.0L / 3, 25, " 3.3333333333333300E-0001"},
      {1e-300L, 10, " 1.0E-0300"},
      {1e300L, 10, " 1.0E+0300"},
      {99999.99L, 12, " 1.000E+0005"},
      {0.25L, 5, " 2.5E-0001"},  // below 10 columns the 10-column form
  };
  for (const FloatingCase& c : cases) {
    EXPECT_EQ(FormatFloating(c.value, c.width), c.text)
        << static_cast<double>(c.value) << ":" << c.width;
  }
}

// Every token gives strtold's value, the short ones (which ParseReal
// converts by one multiply or divide) and those beyond them: more digits,
// larger powers, halves of the last bit, signs and zeros.
TEST(ParseReal, GivesStrtoldsValue) {
  std::mt19937_64 rng(31);
  std::vector<std::string> tokens = {"0",
                                     "-0",
                                     "+0.000",
                                     "1e27",
                                     "1e28",
                                     "1e-27",
                                     "1e-28",
                                     "9999999999999999999",
                                     "18446744073709551615",
                                     "0.1",
                                     "123456789.0123456789",
                                     "4.9406564584124654e-324",
                                     "1e4932",
                                     "1e-4960",
                                     "-.5",
                                     "5.",
                                     "0000000000000000000001",
                                     "18446744073709551617e-30",
                                     "0.00000000000000000000000000001"};
  for (int n = 0; n < 20000; ++n) {
    std::string t = (rng() & 1) != 0 ? "-" : "";
    // Up to 11 digits on each side of the point gives as many as 22 in all, more than a 64-bit
    // integer can hold.
    const int whole = static_cast<int>(rng() % 12);
    const int fraction = static_cast<int>(rng() % 12);
    for (int k = 0; k < whole; ++k)
      t += static_cast<char>('0' + rng() % 10);
    // A token with no whole digits gets at least one after the point, since ParseReal refuses a
    // bare point or sign.
    if (fraction > 0 || whole == 0) {
      t += '.';
      for (int k = 0; k < std::max(fraction, 1); ++k)
        t += static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 3 == 0)
      t += "e" + std::to_string(static_cast<int>(rng() % 70) - 35);
    tokens.push_back(t);
  }
  // strtold takes its decimal point from the locale; passing the C locale to strtold_l fixes it as
  // '.' whatever the process has set.
  const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  int mismatches = 0;
  for (const std::string& t : tokens) {
    long double got = 7;
    ASSERT_TRUE(ParseReal(t, got)) << t;
    const long double want = strtold_l(t.c_str(), nullptr, c_locale);
    // The sign is compared separately because -0 equals 0, and a token such as -0 must keep its
    // minus.
    const bool same = got == want && std::signbit(got) == std::signbit(want);
    if (!same && ++mismatches <= 5)
      ADD_FAILURE() << t << " gives " << std::hexfloat << got << ", strtold "
                    << want;
  }
  freelocale(c_locale);
  EXPECT_EQ(mismatches, 0);
}

TEST(ParseReal, AcceptsDecimalTokens) {
  struct Case {
    const char* token;
    long double value;
  } cases[] = {
      {"1", 1.0L},
      {"-1", -1.0L},
      {"+1", 1.0L},
      {"1.5", 1.5L},
      {"-0.25", -0.25L},
      {"0001", 1.0L},
      {"1e3", 1000.0L},
      {"1E+3", 1000.0L},
      {"2.5e-2", 0.025L},
      {"0.1", 0.1L},
      {"2.675", 2.675L},
      {"12345.678", 12345.678L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"-.5", -0.5L},
      {"5.e1", 50.0L},
      {"1e-5000", 0.0L},
      {"1.18973149535723176502e+4932", std::numeric_limits<long double>::max()},
  };
  for (const auto& c : cases) {
    // No case expects -999, so a result that was not written shows up as a mismatch.
    long double value = -999;
    EXPECT_TRUE(ParseReal(c.token, value)) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
}

// The whole token must be a decimal number: blanks at either end, a comma, hex and the names of
// infinity and NaN are refused. On refusal the caller's value stays as it was, which the 42
// checks.
TEST(ParseReal, RefusesOtherText) {
  for (const char* token :
       {"",    "+",   "-",    ".",   "-.",   "1.2.3", "1e",
        "1e+", "e5",  ".e5",  "abc", "1,5",  " 1",    "1 ",
        "inf", "nan", "0x10", "--1", "1.5x", "1..5",  "1e2.5"}) {
    long double value = 42;
    EXPECT_FALSE(ParseReal(token, value)) << '"' << token << '"';
    EXPECT_EQ(value, 42) << token;
  }
}

// The parts every reader of numbers takes: what stands before and after the
// point and in the exponent, signs apart.
TEST(SplitNumber, PartsOfATokenAndRefusals) {
  struct Case {
    const char* token;
    bool negative;
    const char* whole;
    const char* fraction;
    bool negative_exponent;
    const char* exponent;
  } cases[] = {
      {"12", false, "12", "", false, ""},
      {"-0.250", true, "0", "250", false, ""},
      {"+.5", false, "", "5", false, ""},
      {"5.", false, "5", "", false, ""},
      {"1.5E-07", false, "1", "5", true, "07"},
      {"-3e+2", true, "3", "", false, "2"},
  };
  for (const Case& c : cases) {
    const std::optional<NumberToken> parts = SplitNumber(c.token);
    // Stops the test on a refusal, because the lines below read through the optional.
    ASSERT_TRUE(parts.has_value()) << c.token;
    EXPECT_EQ(parts->negative, c.negative) << c.token;
    EXPECT_EQ(parts->whole_digits, c.whole) << c.token;
    EXPECT_EQ(parts->fraction_digits, c.fraction) << c.token;
    EXPECT_EQ(parts->negative_exponent, c.negative_exponent) << c.token;
    EXPECT_EQ(parts->exponent_digits, c.exponent) << c.token;
  }
  for (const char* token : {"", ".", "-.e1", "1e", "1e-", "1.5.", "1 ", "+-1"})
    EXPECT_FALSE(SplitNumber(token).has_value()) << '"' << token << '"';
}

// Well-formed but beyond long double: infinity, which every store of a
// value turns into the overflow error, as it does 1e400.
TEST(ParseReal, BeyondTheRangeIsInfinity) {
  const long double inf = std::numeric_limits<long double>::infinity();
  struct Case {
    const char* token;
    long double value;
  } cases[] = {{"1e5000", inf}, {"-1e5000", -inf}, {"1e-5000", 0}};
  for (const Case& c : cases) {
    long double value = 42;
    EXPECT_TRUE(ParseReal(c.token, value)) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
}

// Leading zeros do not mean octal, so 012 is 12. Both ends of long long are accepted, and one step
// past either is refused, unlike ParseReal, which accepts a token beyond its range and gives
// infinity.
TEST(ParseInteger, WholeTokens) {
  struct Case {
    const char* token;
    long long value;
  } good[] = {
      {"0", 0},
      {"-5", -5},
      {"+7", 7},
      {"012", 12},
      {"9223372036854775807", std::numeric_limits<long long>::max()},
      {"-9223372036854775808", std::numeric_limits<long long>::min()},
  };
  for (const auto& c : good) {
    long long value = -1;
    EXPECT_TRUE(ParseInteger(c.token, value)) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
  for (const char* token :
       {"", "-", "+", "1.5", "1.", "1e3", " 1", "1 ", "9223372036854775808",
        "-9223372036854775809", "0x1", "12a"}) {
    // A refused token must leave this 42 untouched, also when its digits are good and only the
    // range is exceeded.
    long long value = 42;
    EXPECT_FALSE(ParseInteger(token, value)) << '"' << token << '"';
    EXPECT_EQ(value, 42);
  }
}

}  // namespace
}  // namespace matgame
