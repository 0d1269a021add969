// Number text: every number the program writes to a screen or a file goes
// through these functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace matgame {

// Fixed-point w:d. The value is taken as its decimal value at 15 significant
// digits and rounded to `decimals` places half away from zero (2.675:0:2 is
// "2.68", 2.5:0:0 is "3"); a result that rounds to zero has no minus sign;
// right-aligned in `width` columns, widened when it needs more. Width 0 gives
// the number with no leading blanks.
std::string FormatFixed(long double value, int width, int decimals);
// The same text, appended to `out` (the protocol lines are built this way).
void AppendFixed(std::string& out, long double value, int width, int decimals);
// A row of table cells: for each of the `count` values, `blanks` blanks and
// then its FormatFixed(value, width, decimals), appended to `out`.
void AppendFixedCells(std::string& out,
                      const long double* values,
                      int count,
                      int blanks,
                      int width,
                      int decimals);
// FormatFixed with width 0 and without the zeros (and the point) a fixed
// form adds at the end: 0.5 with 6 decimals is "0.5", 2 is "2": a number as
// a person writes it.
std::string FormatCompact(long double value, int decimals);

// The floating form of `width` characters (at least 10): a blank or "-", one
// digit, ".", width - 9 digits, "E", a sign and four exponent digits.
// Width 10: "-2.0E+0000", " 3.1E-0002"; width 23: " 1.00000000000000E+0000".
std::string FormatFloating(long double value, int width);

// A token of the program's number syntax split into its parts: optional
// sign, digits, optional point with digits (a digit on at least one side:
// ".5" and "5." are numbers), optional exponent ("e" or "E", optional sign,
// digits). Every reader of numbers takes its parts from here, so that none
// accepts what another refuses.
struct NumberToken {
  bool negative = false;
  std::string_view whole_digits;     // before the point
  std::string_view fraction_digits;  // after the point
  bool negative_exponent = false;
  std::string_view exponent_digits;  // empty without an exponent
};

// The parts of a whole token; none when it is not a number (strtold's
// hexadecimal, "inf", "nan" and blanks are not).
std::optional<NumberToken> SplitNumber(std::string_view token);

// Decimal real conversion of a whole token of that syntax. False when the
// token is not a number; a number beyond the range of long double is
// infinity.
bool ParseReal(std::string_view token, long double& value);

// Whole-number conversion of a whole token (optional sign, digits).
bool ParseInteger(std::string_view token, long long& value);

}  // namespace matgame
