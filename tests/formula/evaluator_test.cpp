/*
 * Parses a formula, evaluates it at given X and Y, and compares the value and the messages
 * exactly. A mathematical failure such as division by zero yields no value and a message, while a
 * result beyond the 48-bit range throws RunError. The parser and the evaluator write to one sink,
 * so the order of their messages is checked too. Expected values that are inexact in binary go
 * through ToReal48, because results are rounded to that format.
 */
#include "formula/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "formula/parser.h"
#include "rt/cp866.h"
#include "rt/real48.h"
#include "rt/run_error.h"
#include "tests/support/param_names.h"

namespace matgame {
namespace {

struct Evaluated {
  // Empty when the formula could not be evaluated at this point.
  std::optional<long double> value;
  std::vector<std::string> messages;  // the parser's, then the evaluator's
};

Evaluated Evaluate(std::string_view text, long double x, long double y) {
  Evaluated out;
  MessageSink sink = [&](std::string_view line) {
    // A view does not own its text, so the line is copied into a string that can be kept.
    out.messages.emplace_back(line);
  };
  // Parsing is finished before evaluation starts, which puts the parser's messages first. A parser
  // message does not end the run: the tree is evaluated all the same.
  FormulaTree tree = ParseDefinition(text, sink);
  out.value = EvaluateNode(tree.get(), x, y, sink);
  return out;
}

// Returns the code of the run error, or 0 when evaluation ends without one, even if it gave no
// value.
int RunErrorOf(std::string_view text, long double x, long double y) {
  try {
    Evaluate(text, x, y);
  } catch (const RunError& error) {
    return error.code();
  }
  return 0;
}

std::string Cp(std::string_view cp866) {
  return std::string(cp866);
}

const std::string kDivision = Cp("***** Деление на нуль *****"_cp);

struct EvalCase {
  const char* text;
  long double x;
  long double y;
  std::optional<long double> value;
  std::vector<std::string> messages;
};

// GoogleTest finds this by argument lookup and prints the formula of a failing case instead of its
// raw bytes.
void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << c.text;
}

class EvaluateNodeTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluateNodeTest, GivesValueAndMessages) {
  const EvalCase& c = GetParam();
  Evaluated out = Evaluate(c.text, c.x, c.y);
  // Both sides are optionals: two empty ones are equal, and two values must match to the last bit.
  EXPECT_EQ(out.value, c.value);
  EXPECT_EQ(out.messages, c.messages);
}

// The cases fix how formulas are read. X*Y*2 at (2, 3) is 6 and 2^3^2 is 8, since the second
// operator of the same rank is not applied; (X*Y)*2 gives 12. Sums do chain from the left: 2-3+1
// is 0. A leading minus acts after the power, so -X^2 is -4, but before the sum, so -X+Y is 1. A
// malformed number counts as 0 after its message. EXP of -100 is about 4e-44, below the smallest
// real, and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic,
    EvaluateNodeTest,
    ::testing::Values(
        EvalCase{"F(x)=X+Y", 2, 3, 5, {}},
        EvalCase{"F(x)=X-Y", 2, 3, -1, {}},
        EvalCase{"F(x)=X*Y", 2, 3, 6, {}},
        EvalCase{"F(x)=X/Y", 2, 3, ToReal48(2.0L / 3), {}},
        EvalCase{"F(x)=X^Y", 2, 3, 8, {}},
        EvalCase{"F(x)=Y^X", 2, 3, 9, {}},
        EvalCase{"F(x)=(X+Y)", 2, 3, 5, {}},
        EvalCase{"F(x)=X*Y*2", 2, 3, 6, {}},
        EvalCase{"F(x)=(X*Y)*2", 2, 3, 12, {}},
        EvalCase{"F(x)=2^3^2", 2, 3, 8, {}},
        EvalCase{"F(x)=-X^2", 2, 3, -4, {}},
        EvalCase{"F(x)=-X+Y", 2, 3, 1, {}},
        EvalCase{"F(x)=X-Y+1", 2, 3, 0, {}},
        EvalCase{"F(x)=X+", 2, 3, 2, {}},
        EvalCase{"F(x)=X Y", 2, 3, 2, {}},
        EvalCase{"F(x)=1.5.2",
                 2,
                 3,
                 0,
                 {Cp(" Ошибка в числе 1.5.2, позиция 6"_cp)}},
        EvalCase{"F(x)=-X", 0, 3, 0, {}},
        EvalCase{"F(x)=SIN (X)+1", 0, 3, 1, {}},
        EvalCase{"F(x)=SIN (COS (X))", 0, 3, ToReal48(std::sin(1.0L)), {}},
        EvalCase{"F(x)=LN  (X)", 1, 3, 0, {}},
        EvalCase{"F(x)=EXP (X)", 0, 3, 1, {}},
        EvalCase{"F(x)=EXP (X)", -100, 3, 0, {}},
        EvalCase{"F(x)=ABS (X)", -2.5L, 3, 2.5L, {}},
        EvalCase{"F(x)=SQRT(X)", 16, 3, 4, {}}),
    testing::NameFrom<&EvalCase::text>{});

// The exponent is rounded to a whole number first, halves going to the even neighbour: 0.5 becomes
// 0, 2.5 becomes 2 and 3.5 becomes 4, so 2^3.5 is 16. For base 0 the unrounded exponent decides:
// 0.3 is positive and gives 1, while 0 and -1 give a message. A negative exponent takes the
// reciprocal, so -3 to the power -2 is 1/9.
INSTANTIATE_TEST_SUITE_P(
    Powers,
    EvaluateNodeTest,
    ::testing::Values(
        EvalCase{"F(x)=X^0.5", 7, 0, 1, {}},
        EvalCase{"F(x)=2^2.5", 0, 0, 4, {}},
        EvalCase{"F(x)=2^3.5", 0, 0, 16, {}},
        EvalCase{"F(x)=2^(-1)", 0, 0, 0.5L, {}},
        EvalCase{"F(x)=X^3", -2, 0, -8, {}},
        EvalCase{"F(x)=X^Y", 0, 0.3L, 1, {}},
        EvalCase{"F(x)=X^Y",
                 0,
                 -1,
                 std::nullopt,
                 {Cp("****** В степени-1.0E+0000"_cp)}},
        EvalCase{"F(x)=X^Y",
                 0,
                 0,
                 std::nullopt,
                 {Cp("****** В степени 0.0E+0000"_cp)}},
        EvalCase{"F(x)=X^Y", -3, -2, ToReal48(1.0L / 9), {}},
        EvalCase{"F(x)=X^Y", 10, -3, ToReal48(1.0L / 1000), {}},
        // Exponents beyond a 16-bit integer: the same squaring, held as reals.
        EvalCase{"F(x)=X^Y", 1, 40000, 1, {}},
        EvalCase{"F(x)=X^Y", -1, 40001, -1, {}},
        EvalCase{"F(x)=X^Y", 0.5L, 40000, 0, {}},
        EvalCase{"F(x)=X^Y", 1, 1e30L, 1, {}}),
    testing::NameFrom<&EvalCase::text>{});

// Messages show the offending operand with two significant digits, so -0.0314 appears as
// -3.1E-0002. A number that is not negative has a blank in the place of the sign.
INSTANTIATE_TEST_SUITE_P(
    Errors,
    EvaluateNodeTest,
    ::testing::Values(
        EvalCase{"F(x)=X/Y", 2, 0, std::nullopt, {kDivision}},
        EvalCase{"F(x)=SQRT(X)",
                 -4,
                 0,
                 std::nullopt,
                 {Cp("****Sqrt(-4.0E+0000)"_cp)}},
        EvalCase{"F(x)=LN  (X)",
                 -0.0314L,
                 0,
                 std::nullopt,
                 {Cp("****LN(-3.1E-0002)"_cp)}},
        EvalCase{"F(x)=LN  (X)",
                 0,
                 0,
                 std::nullopt,
                 {Cp("****LN( 0.0E+0000)"_cp)}},
        // A failed operand fails the whole formula, and every message of
        // both sides is still written, left side first.
        EvalCase{"F(x)=X/Y+LN  (Y-X)",
                 2,
                 0,
                 std::nullopt,
                 {kDivision, Cp("****LN(-2.0E+0000)"_cp)}},
        EvalCase{"F(x)=ABS (X/Y)*SQRT(Y-X)",
                 2,
                 0,
                 std::nullopt,
                 {kDivision, Cp("****Sqrt(-2.0E+0000)"_cp)}},
        // An empty place left by the parser: no value, no further message.
        EvalCase{"F(x)=X*a",
                 2,
                 0,
                 std::nullopt,
                 {Cp(" Имя не прочитано, позиция 8 (переменные: X и Y)"_cp)}},
        EvalCase{"F(y)=X",
                 2,
                 0,
                 std::nullopt,
                 {Cp(" Ошибка  Описание функции"_cp)}}),
    testing::NameFrom<&EvalCase::text>{});

TEST(EvaluateNodeRoundingTest, EveryResultIsA48BitReal) {
  // 2^-45 is below the last bit of a 40-bit significand at 1.
  long double tiny = std::ldexp(1.0L, -45);
  EXPECT_EQ(Evaluate("F(x)=X+Y", 1, tiny).value, 1);
  // The variables themselves are rounded before use.
  EXPECT_EQ(Evaluate("F(x)=X-1", 1 + tiny, 0).value, 0);
  // A third is not the extended-precision third.
  std::optional<long double> third = Evaluate("F(x)=1/X", 3, 0).value;
  // Reading an empty optional is undefined, so the test has to stop here if there is no value.
  ASSERT_TRUE(third);
  EXPECT_NE(*third, 1.0L / 3);
  EXPECT_EQ(*third, ToReal48(1.0L / 3));
  // Below 2^-128 is 0.
  EXPECT_EQ(
      Evaluate("F(x)=X*Y", std::ldexp(1.0L, -70), std::ldexp(1.0L, -70)).value,
      0);
}

TEST(EvaluateNodeOverflowTest, StopsWithRunError205) {
  // The largest 48-bit real is about 1.7e38. EXP of 100 is about 2.7e43 and overflows; EXP of 80,
  // the last check below, is about 5.5e34 and fits.
  EXPECT_EQ(RunErrorOf("F(x)=EXP (X)", 100, 0), kFloatingPointOverflow);
  EXPECT_EQ(RunErrorOf("F(x)=X*Y", 1e20L, 1e20L), kFloatingPointOverflow);
  EXPECT_EQ(RunErrorOf("F(x)=X^Y", 2, 200), kFloatingPointOverflow);
  EXPECT_EQ(RunErrorOf("F(x)=X^Y", 2, 40000), kFloatingPointOverflow);
  // The reciprocal of a power that underflowed to 0 is beyond the range.
  EXPECT_EQ(RunErrorOf("F(x)=X^Y", 0.5L, -200), kFloatingPointOverflow);
  // No operator is needed for an overflow: a variable or a written number that is too large fails
  // by itself.
  EXPECT_EQ(RunErrorOf("F(x)=X", 1e39L, 0), kFloatingPointOverflow);
  EXPECT_EQ(RunErrorOf("F(x)=1000000000000000000000000000000000000000", 0, 0),
            kFloatingPointOverflow);
  EXPECT_EQ(RunErrorOf("F(x)=EXP (X)", 80, 0), 0);
}

TEST(IntegerPowerTest, RepeatedSquaring) {
  EXPECT_EQ(IntegerPower(3, 0), 1);
  // Exponents below 1 give 1 here. The reciprocal for a negative exponent is taken by the
  // evaluator, not by this function.
  EXPECT_EQ(IntegerPower(3, -5), 1);
  EXPECT_EQ(IntegerPower(3, 1), 3);
  // 5 is 101 in binary, so the result is 3 times 81, the first and fourth powers.
  EXPECT_EQ(IntegerPower(3, 5), 243);
  EXPECT_EQ(IntegerPower(-2, 7), -128);
  // The highest square needed is 2^64. One more squaring after the last bit would form 2^128,
  // which is beyond the range, although the result itself fits.
  EXPECT_EQ(IntegerPower(2, 126), std::ldexp(1.0L, 126));
  EXPECT_EQ(IntegerPower(0.5L, 128), std::ldexp(1.0L, -128));
  // 2^-128 is the smallest positive real, so one more halving gives 0 without an error.
  EXPECT_EQ(IntegerPower(0.5L, 129), 0);
  // Each product is rounded as it is formed.
  long double base = 1 + std::ldexp(1.0L, -30);
  EXPECT_EQ(IntegerPower(base, 2), ToReal48(base * base));
  // The exact square is 1 + 2^-29 + 2^-60, and its last term does not fit in 40 bits. This line
  // proves that rounding took place, the one before that it gave the right value.
  EXPECT_NE(IntegerPower(base, 2), base * base);
}

}  // namespace
}  // namespace matgame
