#include "methods/exact_solution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/game_file.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/run_error.h"
#include "tests/support/error_code.h"
#include "tests/support/game_rows.h"
#include "tests/support/lp_oracle.h"

namespace matgame {
namespace {

using testing::MakeGame;
using Fractions = std::vector<mpq_class>;

// A status other than kOk is reported as a failure but the game is still returned, so the caller's
// own checks may fail after it.
ExactGame ReadText(const std::string& bytes) {
  TextReader reader = TextReader::FromBytes(bytes);
  ExactGame game;
  EXPECT_EQ(ReadExactGame(reader, game), ExactGameStatus::kOk);
  return game;
}

// The game as its data file holds it, read back exactly.
ExactGame Exact(const testing::Rows& rows) {
  // The way through text is what makes the values exact: 0.1 has no finite binary form, but its
  // printed digits read back as 1/10.
  return ReadText(GameFileBytes(MakeGame(rows), ValueLayout::kTrailingBlank));
}

Fractions Q(std::initializer_list<const char*> texts) {
  Fractions out;
  for (const char* t : texts)
    out.emplace_back(t);
  // GMP does not reduce a fraction built from a string, and its comparison expects both sides in
  // lowest terms.
  for (auto& q : out)
    q.canonicalize();
  return out;
}

// x guarantees at least v in every column and y concedes at most v in
// every row, exactly, and both are probability vectors.
void ExpectExactlyOptimal(const ExactGame& g, const ExactSolution& s) {
  // If x secures v against every column and y holds the loss to v against every row, no player can
  // do better, so both are optimal. The test needs no known solution for this. All values are
  // fractions, hence no tolerances.
  mpq_class sum_x = 0, sum_y = 0;
  for (const auto& p : s.x) {
    EXPECT_GE(p, 0);
    sum_x += p;
  }
  for (const auto& p : s.y) {
    EXPECT_GE(p, 0);
    sum_y += p;
  }
  EXPECT_EQ(sum_x, 1);
  EXPECT_EQ(sum_y, 1);
  for (int j = 1; j <= g.columns; ++j) {
    // Strategies are vectors counted from 0, while the matrix is counted from 1.
    mpq_class win = 0;
    for (int i = 1; i <= g.rows; ++i)
      win += s.x[static_cast<std::size_t>(i - 1)] * g.a[i][j];
    EXPECT_GE(win, s.value) << "column " << j;
  }
  for (int i = 1; i <= g.rows; ++i) {
    mpq_class loss = 0;
    for (int j = 1; j <= g.columns; ++j)
      loss += g.a[i][j] * s.y[static_cast<std::size_t>(j - 1)];
    EXPECT_LE(loss, s.value) << "row " << i;
  }
  // The loops above show only that v is a bound; equality here means that some column and some row
  // actually reach it.
  EXPECT_EQ(RowGuarantee(g, s.x), s.value);
  EXPECT_EQ(ColumnGuarantee(g, s.y), s.value);
}

TEST(ExactNumberTest, DecimalTextBecomesItsExactFraction) {
  // The digits become an integer over a power of ten and are reduced: 12345.678 is 12345678/1000 =
  // 6172839/500. A vanishingly small number such as 1e-9999 becomes 0, and zero loses its sign.
  const std::pair<const char*, const char*> cases[] = {
      {"1.5", "3/2"},    {"-0.125", "-1/8"},
      {"0.1", "1/10"},   {"1e3", "1000"},
      {"2.5E-1", "1/4"}, {".5", "1/2"},
      {"5.", "5"},       {"+7", "7"},
      {"-0.000", "0"},   {"12345.678", "6172839/500"},
      {"1e-9999", "0"},
  };
  for (const auto& [token, fraction] : cases) {
    mpq_class q;
    ASSERT_TRUE(ExactNumber(token, q)) << token;
    EXPECT_EQ(FractionText(q), fraction) << token;
  }
  // Bad syntax is answered with false, unlike a number too large, which throws. A decimal comma,
  // hexadecimal digits and "inf" count as bad syntax.
  for (const char* bad :
       {"", "-", "1,5", "abc", "1e", "0x10", "inf", "1.2.3"}) {
    mpq_class q;
    EXPECT_FALSE(ExactNumber(bad, q)) << bad;
  }
  // Far beyond: the overflow error, not a fraction of a billion digits.
  for (const char* huge : {"1e5000", "-1e999999999"}) {
    mpq_class q;
    try {
      // The call has to throw; the failure in the next line is reached only if it returns.
      ExactNumber(huge, q);
      ADD_FAILURE() << huge << ": no run-time error";
    } catch (const RunError& error) {
      EXPECT_EQ(error.code(), 205) << huge;
    }
  }
}

// The exact reader and the reals' reader share one tokenizer: a token is a
// number to both or to neither, and both take it for the same value.
// Random decimal tokens of up to 22 digits, some with exponents: the
// fraction is the digits over the power of ten, reduced, whatever way the
// reader takes (the short ones in 64-bit whole numbers).
TEST(ExactNumberTest, RandomTokensAreTheirReducedFractions) {
  std::mt19937_64 rng(31);
  for (int n = 0; n < 5000; ++n) {
    std::string whole, fraction;
    for (int k = static_cast<int>(rng() % 12); k > 0; --k)
      whole += static_cast<char>('0' + rng() % 10);
    for (int k = static_cast<int>(rng() % 12); k > 0; --k)
      fraction += static_cast<char>(rng() % 4 == 0 ? '0' : '0' + rng() % 10);
    if (whole.empty() && fraction.empty())
      whole = "0";
    const bool negative = (rng() & 1) != 0;
    const int exponent = rng() % 3 == 0 ? static_cast<int>(rng() % 41) - 20 : 0;
    std::string token = (negative ? "-" : "") + whole;
    if (!fraction.empty())
      token += "." + fraction;
    if (exponent != 0)
      token += "e" + std::to_string(exponent);
    // The reference: digits / 10^places * 10^exponent by GMP.
    mpz_class digits(whole + fraction, 10);
    mpz_class power;
    const long scale = exponent - static_cast<long>(fraction.size());
    mpz_ui_pow_ui(power.get_mpz_t(), 10,
                  static_cast<unsigned long>(scale < 0 ? -scale : scale));
    mpq_class want =
        scale < 0 ? mpq_class(digits, power) : mpq_class(digits * power, 1);
    want.canonicalize();
    if (negative)
      want = -want;
    mpq_class got;
    ASSERT_TRUE(ExactNumber(token, got)) << token;
    EXPECT_TRUE(got == want && got.get_den() == want.get_den() &&
                got.get_num() == want.get_num())
        << token << " gives " << got.get_str() << ", not " << want.get_str();
  }
}

TEST(ExactNumberTest, AgreesWithTheRealReaderOnEveryToken) {
  for (const char* token :
       {"0",      "-7",   "+3.25",     ".5",   "5.",   "1e3",   "2.5E-2",
        "-1.e+1", "0.1",  "12345.678", "",     "+",    ".",     "-.",
        "1e",     "1e+",  "e5",        "1,5",  " 1",   "1 ",    "inf",
        "nan",    "0x10", "--1",       "1.5x", "1..5", "1e2.5", "١"}) {
    long double real = 0;
    mpq_class exact;
    const bool is_real = ParseReal(token, real);
    ASSERT_EQ(ExactNumber(token, exact), is_real) << '"' << token << '"';
    if (is_real) {
      EXPECT_NEAR(exact.get_d(), static_cast<double>(real),
                  1e-15 * (1 + std::fabs(static_cast<double>(real))))
          << token;
    }
  }
}

TEST(ReadExactGameTest, ReadsValuesFromTheirTextNotFromBinary) {
  // 0.1 + 0.2 is 0.3 only when the values are the fractions their text
  // says.
  const ExactGame g = ReadText(" 0  1  0  3 \r\n 0.1 0.2 0.3\r\n");
  ASSERT_EQ(g.rows, 1);
  ASSERT_EQ(g.columns, 3);
  // In binary double arithmetic the sum would be 0.30000000000000004.
  EXPECT_EQ(g.a[1][1] + g.a[1][2], g.a[1][3]);
}

TEST(ReadExactGameTest, LineStructureMissingValuesBadCountsAndBadTokens) {
  // One value a line.
  const ExactGame g = ReadText("0\n2\n0\n2\n1\n-2.5\n3\n7");
  EXPECT_EQ(g.a[1][2], mpq_class(-5, 2));
  EXPECT_EQ(g.a[2][1], 3);
  EXPECT_EQ(g.a[2][2], 7);
  // A value missing at the end, also behind a Ctrl+Z, which ends the text
  // like every reader's, is refused as by the reals' reader; so is a value
  // beyond the 48-bit reals, which stops every method.
  struct Refused {
    const char* bytes;
    int code;
    const char* reason;
  };
  const Refused refused[] = {
      {"0\n2\n0\n2\n1\n-2.5\n3\n", kDiskReadError,
       "game.txt, строка 7: не хватает чисел (нужно 8, в файле 7)"},
      {" 0  1  0  2 \r\n 4 \x1a 5", kDiskReadError,
       "game.txt, строка 2: не хватает чисел (нужно 6, в файле 5)"},
      {" 0  1  0  2 \r\n 4 \r\n 1e400", kFloatingPointOverflow,
       "game.txt, строка 3: \"1e400\" - число вне пределов вещественных "
       "чисел программы"},
      {" 0  1  0  1 \r\n -1.7015E38", kFloatingPointOverflow,
       "game.txt, строка 2: \"-1.7015E38\" - число вне пределов "
       "вещественных чисел программы"},
  };
  for (const Refused& c : refused) {
    TextReader reader = TextReader::FromBytes(c.bytes, "game.txt");
    ExactGame game;
    try {
      ReadExactGame(reader, game);
      ADD_FAILURE() << c.reason;
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), c.code) << c.reason;
      EXPECT_EQ(Cp866ToUtf8(e.reason()), c.reason);
    }
  }
  // Just inside the 48-bit reals.
  EXPECT_EQ(ReadText(" 0  1  0  1 \r\n -1.7014E38").a[1][1],
            mpq_class(mpz_class("-170140000000000000000000000000000000000")));

  for (const char* bytes : {" 0 13 0 1 ", " 0 2.5 0 1 ", " 0 -1 0 1 "}) {
    TextReader reader = TextReader::FromBytes(bytes);
    ExactGame game;
    EXPECT_EQ(ReadExactGame(reader, game), ExactGameStatus::kBadCount) << bytes;
  }
  EXPECT_EQ(testing::ErrorCodeOf([] {
              TextReader reader = TextReader::FromBytes(" 0 1 0 2 3 x4 ");
              ExactGame game;
              ReadExactGame(reader, game);
            }),
            kInvalidNumericFormat);
}

// A value is decided as the methods decide it, on the same extended real:
// below the 48-bit reals' smallest (2^-128, about 2.94e-39) it is their 0,
// with more digits than any real holds it is their 48-bit real; any other
// value is its decimal exactly.
TEST(ReadExactGameTest, ValuesPastTheRealsAreReadAsTheMethodsTakeThem) {
  const std::string thirds = "0." + std::string(40, '3');
  struct Case {
    std::string token;
    mpq_class expected;
  };
  const Case cases[] = {
      {"104e-4900", 0},
      {"-1e-40", 0},
      {"2.9e-39", 0},
      {"1e-6000", 0},
      {"3e-39", mpq_class(mpz_class(3), mpz_class("1" + std::string(39, '0')))},
      {"0.1" + std::string(40, '0'), mpq_class(1, 10)},
      {thirds, mpq_class(static_cast<double>(ToReal48(1.0L / 3)))},
  };
  for (const Case& c : cases) {
    const ExactGame g = ReadText(" 0  1  0  1 \r\n " + c.token + "\r\n");
    EXPECT_EQ(g.a[1][1], c.expected) << c.token;
    long double real = 0;
    ASSERT_TRUE(ParseReal(c.token, real));
    EXPECT_EQ(sgn(g.a[1][1]) == 0, ToReal48(real) == 0) << c.token;
  }
}

// Numbers at the edges of the reals (tiny exponents, long digit strings)
// give no exact solution of thousand-digit fractions: every number of the
// solution stays within a few hundred bits, so it takes milliseconds.
TEST(SolveExactlyTest, AGameOfNumbersAtTheRealsEdgesStaysSmall) {
  std::mt19937 random(32);
  std::string text = " 0 12 0 12\r\n";
  for (int k = 0; k < 144; ++k) {
    switch (random() % 4) {
      case 0:
        text += std::to_string(100 + random() % 900) + "e-" +
                std::to_string(4800 + random() % 150);
        break;
      case 1: {
        text += std::to_string(1 + random() % 9) + ".";
        for (int d = 0; d < 2000; ++d)
          text += static_cast<char>('0' + random() % 10);
        break;
      }
      default:
        text += std::to_string(random() % 19) + "." +
                std::to_string(random() % 1000);
    }
    text += k % 12 == 11 ? "\r\n" : " ";
  }
  const ExactGame g = ReadText(text);
  const ExactSolution s = SolveExactly(g);
  ASSERT_TRUE(s.solvable);
  ExpectExactlyOptimal(g, s);
  std::size_t largest = mpz_sizeinbase(s.value.get_den_mpz_t(), 2);
  for (const Fractions* v : {&s.x, &s.y})
    for (const mpq_class& p : *v)
      largest = std::max({largest, mpz_sizeinbase(p.get_num_mpz_t(), 2),
                          mpz_sizeinbase(p.get_den_mpz_t(), 2)});
  EXPECT_LT(largest, 4096u);
}

TEST(SolveExactlyTest, KnownGames) {
  struct Case {
    const char* name;
    testing::Rows rows;
    const char* value;
    Fractions x, y;  // the optimal strategies where they are unique
  };
  const Case cases[] = {
      {"matching pennies",
       {{1, -1}, {-1, 1}},
       "0",
       Q({"1/2", "1/2"}),
       Q({"1/2", "1/2"})},
      {"rock-paper-scissors",
       {{0, -1, 1}, {1, 0, -1}, {-1, 1, 0}},
       "0",
       Q({"1/3", "1/3", "1/3"}),
       Q({"1/3", "1/3", "1/3"})},
      {"help example 2",
       {{3, -1}, {-2, 1}},
       "1/7",
       Q({"3/7", "4/7"}),
       Q({"2/7", "5/7"})},
      {"help example 3 (dominated strategies)",
       {{3, 1, 4}, {1, 5, 9}, {2, 6, 5}},
       "8/3",
       Q({"2/3", "0", "1/3"}),
       Q({"5/6", "1/6", "0"})},
      {"help example 1 (saddle point)",
       {{2, 3}, {1, 5}},
       "2",
       Q({"1", "0"}),
       Q({"1", "0"})},
      {"1 x 1", {{-4.25}}, "-17/4", Q({"1"}), Q({"1"})},
      {"decimals",
       {{0.1, 0.7}, {0.5, 0.2}},
       "11/30",
       Q({"1/3", "2/3"}),
       Q({"5/9", "4/9"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactGame g = Exact(c.rows);
    const ExactSolution s = SolveExactly(g);
    ASSERT_TRUE(s.solvable);
    EXPECT_EQ(FractionText(s.value), c.value);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
    // For help example 3, x = (2/3, 0, 1/3) wins 8/3, 8/3 and 13/3 in the three columns, and y =
    // (5/6, 1/6, 0) concedes 8/3, 5/3 and 8/3 in the rows, so 8/3 is the value.
    ExpectExactlyOptimal(g, s);
  }
}

// The lower value is the greatest row minimum and the upper one the least column maximum. For {{3,
// -1}, {-2, 1}} the row minima are -1 and -2 and the column maxima 3 and 1: lower -1 in row 1,
// upper 1 in column 2. Places are counted from 1 and listed in rising order, ties included.
TEST(SolveExactlyTest, LowerAndUpperValuesWithTheirPlacesAndSaddlePoints) {
  struct Case {
    const char* name;
    testing::Rows rows;
    const char *lower, *upper;
    std::vector<int> lower_rows, upper_columns;
    std::vector<std::pair<int, int>> saddle_points;
  };
  const Case cases[] = {
      {"no saddle point", {{3, -1}, {-2, 1}}, "-1", "1", {1}, {2}, {}},
      {"one saddle point", {{2, 3}, {1, 5}}, "2", "2", {1}, {1}, {{1, 1}}},
      {"a row of saddle points",
       {{1, 1}, {0, 0}},
       "1",
       "1",
       {1},
       {1, 2},
       {{1, 1}, {1, 2}}},
      {"four saddle points",
       {{2, 3, 2}, {-1, 5, -3}, {2, 4, 2}},
       "2",
       "2",
       {1, 3},
       {1, 3},
       {{1, 1}, {1, 3}, {3, 1}, {3, 3}}},
      {"both ways several places",
       {{0, 4, 0}, {4, 0, 4}},
       "0",
       "4",
       {1, 2},
       {1, 2, 3},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactSolution s = SolveExactly(Exact(c.rows));
    EXPECT_EQ(FractionText(s.lower), c.lower);
    EXPECT_EQ(FractionText(s.upper), c.upper);
    EXPECT_EQ(s.lower_rows, c.lower_rows);
    EXPECT_EQ(s.upper_columns, c.upper_columns);
    // When lower equals upper, each listed row pairs with each listed column: rows 1, 3 and
    // columns 1, 3 give four points. When they differ, as 0 and 4 in the last case, the list is
    // empty.
    EXPECT_EQ(s.saddle_points, c.saddle_points);
  }
}

TEST(SolveExactlyTest, TwelveByTwelveWithKnownValue) {
  // The diagonal game diag(1, 2, ..., 12): v = 1 / (1 + 1/2 + ... + 1/12),
  // each player plays strategy k with v / k.
  testing::Rows rows(12, std::vector<long double>(12, 0));
  for (std::size_t k = 0; k < 12; ++k)
    rows[k][k] = static_cast<long double>(k + 1);
  const ExactGame g = Exact(rows);
  const ExactSolution s = SolveExactly(g);
  // The sum 1 + 1/2 + ... + 1/12 is 86021/27720, and the value is its inverse.
  EXPECT_EQ(FractionText(s.value), "27720/86021");
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(s.x[k], s.value / static_cast<unsigned>(k + 1));
    EXPECT_EQ(s.y[k], s.value / static_cast<unsigned>(k + 1));
  }
  ExpectExactlyOptimal(g, s);

  // A cyclic 12 x 12 (every row and column a permutation of 0..11, minus
  // 5.5 so that it is fair): value 0, whatever strategies are found.
  for (std::size_t i = 0; i < 12; ++i)
    for (std::size_t j = 0; j < 12; ++j)
      rows[i][j] = static_cast<long double>((i * 5 + j * 7) % 12) - 5.5L;
  const ExactGame cyclic = Exact(rows);
  const ExactSolution c = SolveExactly(cyclic);
  // 5 and 7 have no factor in common with 12, so a row or column holds 0 to 11 once each and adds
  // up to 66 - 12 * 5.5 = 0. Playing all strategies evenly then gives 0 to both sides.
  EXPECT_EQ(c.value, 0);
  ExpectExactlyOptimal(cyclic, c);
}

// Such games are read without complaint; it is the solver that marks them as not solvable.
TEST(SolveExactlyTest, GamesWithoutRowsOrColumnsHaveNoValue) {
  EXPECT_FALSE(SolveExactly(ReadText(" 0  0  0  3 \r\n")).solvable);
  EXPECT_FALSE(SolveExactly(ReadText(" 0  2  0  0 \r\n\r\n\r\n")).solvable);
}

TEST(SolveExactlyTest, RandomGamesAgreeWithGlpkAndAreExactlyOptimal) {
  std::mt19937 rng(2024);
  for (int k = 0; k < 200; ++k) {
    // Sizes run from 1 to 12 either way, so single rows and columns are covered too.
    const std::size_t m = 1 + rng() % 12;
    const std::size_t n = 1 + rng() % 12;
    testing::Rows rows(m, std::vector<long double>(n));
    for (auto& row : rows)
      for (auto& v : row)
        v = (static_cast<int>(rng() % 20001) - 10000) / 1000.0L;
    const GameMatrix game = MakeGame(rows);
    const ExactGame g = Exact(rows);
    const ExactSolution s = SolveExactly(g);
    SCOPED_TRACE("game " + std::to_string(k) + ", " + std::to_string(m) +
                 " x " + std::to_string(n));
    // GLPK calculates in floating point, so only this comparison needs a tolerance; the optimality
    // check below is exact.
    EXPECT_NEAR(s.value.get_d(),
                static_cast<double>(testing::GameValueByGlpk(game)), 1e-9);
    EXPECT_LE(s.lower, s.value);
    EXPECT_GE(s.upper, s.value);
    ExpectExactlyOptimal(g, s);
  }
}

// The method as it is defined, in fractions: the programme over the raised
// game A' (every element at least 1), max sum t with A' t <= 1, pivoted by
// Bland's rule on a tableau of reduced fractions.
struct RationalAnswer {
  mpq_class value;
  Fractions x, y;
  int pivots = 0;
};
RationalAnswer SolveInFractions(const ExactGame& g) {
  const int m = g.rows, n = g.columns, last = n + m;
  mpq_class least = g.a[1][1];
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j)
      least = std::min(least, g.a[i][j]);
  const mpq_class shift = 1 - least;
  std::vector<std::vector<mpq_class>> t(
      static_cast<std::size_t>(m + 1),
      std::vector<mpq_class>(static_cast<std::size_t>(last + 1)));
  std::vector<int> basis(static_cast<std::size_t>(m + 1));
  auto at = [&t](int i, int k) -> mpq_class& {
    return t[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
  };
  for (int j = 1; j <= n; ++j)
    at(0, j) = -1;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j)
      at(i, j) = g.a[i][j] + shift;
    at(i, n + i) = 1;
    at(i, 0) = 1;
    basis[static_cast<std::size_t>(i)] = n + i;
  }
  RationalAnswer r;
  for (;;) {
    int e = 0;
    for (int k = 1; k <= last && e == 0; ++k)
      if (at(0, k) < 0)
        e = k;
    if (e == 0)
      break;
    int l = 0;
    mpq_class best;
    for (int i = 1; i <= m; ++i) {
      if (at(i, e) <= 0)
        continue;
      const mpq_class ratio = at(i, 0) / at(i, e);
      if (l == 0 || ratio < best ||
          (ratio == best && basis[static_cast<std::size_t>(i)] <
                                basis[static_cast<std::size_t>(l)])) {
        l = i;
        best = ratio;
      }
    }
    const mpq_class pivot = at(l, e);
    for (int k = 0; k <= last; ++k)
      at(l, k) /= pivot;
    for (int i = 0; i <= m; ++i) {
      const mpq_class factor = at(i, e);
      if (i != l && factor != 0)
        for (int k = 0; k <= last; ++k)
          at(i, k) -= factor * at(l, k);
    }
    basis[static_cast<std::size_t>(l)] = e;
    ++r.pivots;
  }
  const mpq_class raised = 1 / at(0, 0);
  r.value = raised - shift;
  r.x.assign(static_cast<std::size_t>(m), 0);
  r.y.assign(static_cast<std::size_t>(n), 0);
  for (int i = 1; i <= m; ++i) {
    r.x[static_cast<std::size_t>(i - 1)] = at(0, n + i) * raised;
    const int b = basis[static_cast<std::size_t>(i)];
    if (b <= n)
      r.y[static_cast<std::size_t>(b - 1)] = at(i, 0) * raised;
  }
  return r;
}

// Games with many optimal strategies and ties in the ratio test (few
// distinct small values) and games of decimals of different lengths: the
// solver picks the very strategies and pivots the fractions pick, and
// every fraction it gives is reduced.
TEST(SolveExactlyTest, SameStrategiesAndPivotsAsTheMethodInFractions) {
  std::mt19937 rng(31);
  const char* const kinds[] = {"0..2", "-3..3", "decimals", "mixed lengths"};
  for (const char* kind : kinds) {
    for (int k = 0; k < 40; ++k) {
      const std::size_t m = 1 + rng() % 12;
      const std::size_t n = 1 + rng() % 12;
      testing::Rows rows(m, std::vector<long double>(n));
      for (auto& row : rows)
        for (auto& v : row) {
          const int r = static_cast<int>(rng() % 20001) - 10000;
          if (kind == kinds[0])
            v = static_cast<long double>(r % 3 < 0 ? -(r % 3) : r % 3);
          else if (kind == kinds[1])
            v = static_cast<long double>(r % 4);
          else if (kind == kinds[2])
            v = r / 1000.0L;
          else
            v = r / std::pow(10.0L, static_cast<int>(rng() % 4));
        }
      const ExactGame g = Exact(rows);
      const ExactSolution s = SolveExactly(g);
      const RationalAnswer want = SolveInFractions(g);
      SCOPED_TRACE(std::string(kind) + ", game " + std::to_string(k));
      EXPECT_EQ(s.value, want.value);
      EXPECT_EQ(s.x, want.x);
      EXPECT_EQ(s.y, want.y);
      EXPECT_EQ(s.pivots, want.pivots);
      std::vector<const mpq_class*> all{&s.value};
      for (const auto& q : s.x)
        all.push_back(&q);
      for (const auto& q : s.y)
        all.push_back(&q);
      for (const mpq_class* q : all) {
        mpq_class reduced = *q;
        reduced.canonicalize();
        EXPECT_TRUE(reduced.get_num() == q->get_num() &&
                    reduced.get_den() == q->get_den())
            << q->get_str();
      }
      ExpectExactlyOptimal(g, s);
    }
  }
}

// What a stated strategy guarantees, against the sums written out in
// fractions: strategies of other lengths than the game's (missing places
// count 0, extra ones nothing), of any denominators, games of decimals.
TEST(SolveExactlyTest, GuaranteesAreTheLeastAndGreatestSums) {
  std::mt19937 rng(7);
  for (int k = 0; k < 60; ++k) {
    const std::size_t m = 1 + rng() % 12, n = 1 + rng() % 12;
    testing::Rows rows(m, std::vector<long double>(n));
    for (auto& row : rows)
      for (auto& v : row)
        v = (static_cast<int>(rng() % 20001) - 10000) / 1000.0L;
    const ExactGame g = Exact(rows);
    auto strategy = [&rng](std::size_t size) {
      Fractions p;
      for (std::size_t i = 0; i < size; ++i) {
        p.emplace_back(static_cast<long>(rng() % 2001) - 1000, 1 + rng() % 997);
        p.back().canonicalize();
      }
      return p;
    };
    const Fractions x = strategy(m + rng() % 3 - 1);
    const Fractions y = strategy(n + rng() % 3 - 1);
    mpq_class least, greatest;
    for (int j = 1; j <= g.columns; ++j) {
      mpq_class sum = 0;
      for (int i = 1; i <= g.rows && static_cast<std::size_t>(i) <= x.size();
           ++i)
        sum += x[static_cast<std::size_t>(i - 1)] * g.a[i][j];
      if (j == 1 || sum < least)
        least = sum;
    }
    for (int i = 1; i <= g.rows; ++i) {
      mpq_class sum = 0;
      for (int j = 1; j <= g.columns && static_cast<std::size_t>(j) <= y.size();
           ++j)
        sum += g.a[i][j] * y[static_cast<std::size_t>(j - 1)];
      if (i == 1 || sum > greatest)
        greatest = sum;
    }
    const mpq_class row = RowGuarantee(g, x);
    const mpq_class column = ColumnGuarantee(g, y);
    EXPECT_EQ(row, least) << k;
    EXPECT_EQ(column, greatest) << k;
    EXPECT_EQ(FractionText(row), row.get_str()) << "not reduced";
    EXPECT_EQ(FractionText(column), column.get_str()) << "not reduced";
  }
}

// Fixed and decimal texts of fractions small and large (numerators and
// denominators past 64 bits), against the rounding done in GMP's whole
// numbers: |q| * 10^d + 1/2, rounded down.
TEST(ExactTextTest, RoundsEveryFractionHalfUp) {
  std::mt19937_64 rng(31);
  for (int n = 0; n < 3000; ++n) {
    mpz_class num(std::to_string(rng() >> (rng() % 64)));
    mpz_class den(std::to_string(1 + (rng() >> (rng() % 64))));
    if (n % 5 == 0)
      num *= mpz_class("18446744073709551629");
    if (n % 7 == 0)
      den *= mpz_class("18446744073709551629");
    if (n % 11 == 0)
      den = 2 * (num % 1000 + 1);  // ties
    mpq_class q(num, den);
    q.canonicalize();
    if ((rng() & 1) != 0)
      q = -q;
    const int decimals = static_cast<int>(rng() % 10);
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(decimals));
    mpz_class scaled;
    const mpz_class top = 2 * abs(q.get_num()) * power + q.get_den();
    const mpz_class bottom = 2 * q.get_den();
    mpz_fdiv_q(scaled.get_mpz_t(), top.get_mpz_t(), bottom.get_mpz_t());
    std::string digits = scaled.get_str();
    if (digits.size() <= static_cast<std::size_t>(decimals))
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(),
                    '0');
    if (decimals > 0)
      digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");
    const std::string want =
        (sgn(q) < 0 && sgn(scaled) != 0 ? "-" : "") + digits;
    EXPECT_EQ(FixedText(q, 0, decimals), want)
        << q.get_str() << ":" << decimals;
  }
}

// DecimalText drops trailing zeros, while FixedText keeps them and pads on the left to 8
// characters. A longer number is not cut: 0.1428571429 takes 12. A half is rounded on the exact
// fraction, so 2.675 gives 2.68, although the nearest double lies just below the half.
TEST(ExactTextTest, FractionsDecimalsAndFixedFields) {
  struct Case {
    const char* q;
    int decimals;
    const char *decimal, *fixed8;
  };
  const Case cases[] = {
      {"1/7", 10, "0.1428571429", "0.1428571429"},
      {"1/7", 3, "0.143", "   0.143"},
      {"2", 6, "2", "2.000000"},
      {"-1/2", 6, "-0.5", "-0.500000"},
      {"-1/2000", 3, "-0.001", "  -0.001"},  // half away from zero
      {"1/2000", 3, "0.001", "   0.001"},
      {"-1/3000", 3, "0", "   0.000"},  // rounds to zero: no sign
      {"2675/1000", 2, "2.68", "    2.68"},
      {"5/2", 0, "3", "       3"},
  };
  for (const auto& c : cases) {
    // 2675/1000 has to be reduced to 107/40 before GMP arithmetic may use it.
    mpq_class q(c.q);
    q.canonicalize();
    EXPECT_EQ(DecimalText(q, c.decimals), c.decimal) << c.q;
    EXPECT_EQ(FixedText(q, 8, c.decimals), c.fixed8) << c.q;
  }
  // The constructor keeps 6 and 4 as they are, so it is FractionText that must reduce them.
  EXPECT_EQ(FractionText(mpq_class(6, 4)), "3/2");
}

}  // namespace
}  // namespace matgame
