/*
 * Checks a solver for matrix games that plays the two sides against each other and keeps running
 * sums. IterateByCount plays a given number of iterations, while IterateByAccuracy plays until the
 * two bounds are close enough or a cap is reached. Their solutions go through the file and screen
 * formatters and are compared with literal text worked out for small games. Two references check
 * the numbers on random games: a linear programming solver for the bounds, and RoundedEveryTime
 * for the exact sums and counts. The tests share only the constant kSmall, so they can run in any
 * order.
 */
#include "methods/iterative.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "rt/real48.h"
#include "tests/support/game_rows.h"
#include "tests/support/lp_oracle.h"
#include "tests/support/param_names.h"
#include "tests/support/result_file.h"

namespace matgame {
namespace {

using testing::FileOf;
using testing::MakeGame;

// The game of value 1/7 most cases below play.
const GameMatrix kSmall = MakeGame({{3, -1}, {-2, 1}});

struct CountCase {
  int count;
  // The complete text for this count, in the same one-byte encoding as the _cp literals, so blanks
  // and line ends count too.
  std::string expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// CountCase. A failure then names the count instead of dumping the whole expected text.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.count;
}

class IterByCountFile : public ::testing::TestWithParam<CountCase> {};

TEST_P(IterByCountFile, WholeFile) {
  const IterativeSolution s = IterateByCount(kSmall, GetParam().count);
  EXPECT_EQ(s.iterations, GetParam().count);
  EXPECT_FILE_BYTES(IterativeFileBytes(kSmall, s), GetParam().expected);
}

// The first iterations on kSmall can be followed by hand. Iteration 1 plays row 1, so the column
// sums are 3 and -1; column 2 is smallest, the row sums become -1 and 1, and row 2 is counted.
// Iteration 2 plays row 2, giving 1 and 0, then -2 and 2. Iteration 3 gives -1 and 1, picks column
// 1, and the row sums 1 and 0 choose row 1. Dividing the extremes by 3 gives the bounds -0.333 and
// 0.333.
INSTANTIATE_TEST_SUITE_P(
    SmallGame,
    IterByCountFile,
    ::testing::Values(
        // Row 1 is played but row 2 is the one counted.
        CountCase{
            1,
            FileOf({
                "                      РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  "_cp,
                "",
                "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :    "_cp,
                "",
                "    3.00   -1.00",
                "   -2.00    1.00",
                "   Итерация 1"_cp,
                "   строка                      минимум                      номер"_cp,
                "       3.000                      3.000                      "
                "1",
                "      -1.000                     -1.000                      "
                "2",
                "   столбец                     максимум                     номер"_cp,
                "      -1.000                     -1.000                      "
                "1",
                "       1.000                      1.000                      "
                "2",
                "   Мин.граница  -1.000   Макс.граница   1.000   Среднее V=  0.000"_cp,
                "",
                "     Стратегия X1=0.000"_cp,
                "     Стратегия X2=1.000"_cp,
                "",
                "     Стратегия Y1=0.000"_cp,
                "     Стратегия Y2=1.000"_cp,
                "",
                "     Всего итераций :   1"_cp,
            })},
        CountCase{
            3,
            FileOf({
                "                      РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  "_cp,
                "",
                "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :    "_cp,
                "",
                "    3.00   -1.00",
                "   -2.00    1.00",
                "   Итерация 3"_cp,
                "   строка                      минимум                      номер"_cp,
                "      -1.000                     -1.000                      "
                "1",
                "       1.000                     -1.000                      "
                "1",
                "   столбец                     максимум                     номер"_cp,
                "       1.000                      1.000                      "
                "1",
                "       0.000                      1.000                      "
                "1",
                "   Мин.граница  -0.333   Макс.граница   0.333   Среднее V=  0.000"_cp,
                "",
                "     Стратегия X1=0.333"_cp,
                "     Стратегия X2=0.667"_cp,
                "",
                "     Стратегия Y1=0.333"_cp,
                "     Стратегия Y2=0.667"_cp,
                "",
                "     Всего итераций :   3"_cp,
            })},
        CountCase{
            10,
            FileOf({
                "                      РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  "_cp,
                "",
                "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :    "_cp,
                "",
                "    3.00   -1.00",
                "   -2.00    1.00",
                "   Итерация 10"_cp,
                "   строка                      минимум                      номер"_cp,
                "       5.000                      5.000                      "
                "1",
                "       0.000                      0.000                      "
                "2",
                "   столбец                     максимум                     номер"_cp,
                "      -2.000                     -2.000                      "
                "1",
                "       4.000                      4.000                      "
                "2",
                "   Мин.граница   0.000   Макс.граница   0.400   Среднее V=  0.200"_cp,
                "",
                "     Стратегия X1=0.400"_cp,
                "     Стратегия X2=0.600"_cp,
                "",
                "     Стратегия Y1=0.200"_cp,
                "     Стратегия Y2=0.800"_cp,
                "",
                "     Всего итераций :  10"_cp,
            })}),
    testing::NameFrom<&CountCase::count>{});

// The spreads on kSmall run 2, 1, 0.667, 0.25, so 0.5 is first met at iteration 4. The layout of
// this mode differs from the count mode: one more blank before the title and after the matrix
// heading, narrower numbers in the bounds line, and a last line with the accuracy reached, 0.250,
// rather than the one asked for.
TEST(IterByAccuracyFile, HalfStopsAfterFourIterations) {
  const IterativeSolution s = IterateByAccuracy(kSmall, 0.5L);
  EXPECT_EQ(s.iterations, 4);
  EXPECT_FILE_BYTES(
      IterativeFileBytes(kSmall, s),
      FileOf({
          "                       РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  "_cp,
          "",
          "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :     "_cp,
          "",
          "    3.00   -1.00",
          "   -2.00    1.00",
          "   Итерация 4"_cp,
          "   строка                      минимум                      номер"_cp,
          "       2.000                      2.000                      1",
          "       0.000                      0.000                      2",
          "   столбец                     максимум                     номер"_cp,
          "       0.000                      0.000                      1",
          "       1.000                      1.000                      2",
          "   Мин.граница 0.000   Макс.граница 0.250   Точность0.250   Среднее V=0.125"_cp,
          "",
          "     Стратегия X1=0.250"_cp,
          "     Стратегия X2=0.750"_cp,
          "",
          "     Стратегия Y1=0.250"_cp,
          "     Стратегия Y2=0.750"_cp,
          "",
          "     Точность :  0.250"_cp,
      }));
}

// Ties go to the first column and the first row, in the choice and in the
// running extremes of the tables; a wide value widens its field.
TEST(IterByCountFile, TiesAndAWideValue) {
  // Row 1 gives the column sums 2, 5, 2, and the tie goes to column 1. The row sums are then 2, 4,
  // 4, and the tie goes to row 2, so the bounds are 2 and 4. In the matrix 12345.68 takes nine
  // characters with its leading blank, where the other cells take eight.
  const GameMatrix game = MakeGame({{2, 5, 2}, {4, 0, 1}, {4, 3, 12345.678L}});
  EXPECT_FILE_BYTES(
      IterativeFileBytes(game, IterateByCount(game, 1)),
      FileOf({
          "                      РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  "_cp,
          "",
          "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :    "_cp,
          "",
          "    2.00    5.00    2.00",
          "    4.00    0.00    1.00",
          "    4.00    3.00 12345.68",
          "   Итерация 1"_cp,
          "   строка                      минимум                      номер"_cp,
          "       2.000                      2.000                      1",
          "       5.000                      2.000                      1",
          "       2.000                      2.000                      1",
          "   столбец                     максимум                     номер"_cp,
          "       2.000                      2.000                      1",
          "       4.000                      4.000                      2",
          "       4.000                      4.000                      2",
          "   Мин.граница   2.000   Макс.граница   4.000   Среднее V=  3.000"_cp,
          "",
          "     Стратегия X1=0.000"_cp,
          "     Стратегия X2=1.000"_cp,
          "     Стратегия X3=0.000"_cp,
          "",
          "     Стратегия Y1=1.000"_cp,
          "     Стратегия Y2=0.000"_cp,
          "     Стратегия Y3=0.000"_cp,
          "",
          "     Всего итераций :   1"_cp,
      }));
}

// The head depends on the game and the mode alone, with no solution needed. It must equal the
// first lines of the full file, including the extra blanks of the accuracy mode.
TEST(IterFile, HeadAloneIsWhatEscLeaves) {
  EXPECT_FILE_BYTES(
      FileOf(IterativeHeadLines(kSmall, IterationMode::ByAccuracy)),
      FileOf({
          "                       РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  "_cp,
          "",
          "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :     "_cp,
          "",
          "    3.00   -1.00",
          "   -2.00    1.00",
      }));
}

// The last line puts two blanks before a number field two wide: 3 and 10 fill the same width,
// while 100 makes the line one character longer. The iteration heading has a single blank and no
// padding at all.
TEST(IterByCount, ThreeDigitCountWidensTheLastLine) {
  const IterativeSolution s = IterateByCount(kSmall, 100);
  const std::vector<std::string> lines = IterativeResultLines(s);
  EXPECT_EQ(lines.back(), std::string("     Всего итераций :  100"_cp));
  EXPECT_EQ(lines.front(), std::string("   Итерация 100"_cp));
}

struct AccuracyCase {
  long double accuracy;
  int iterations;
  // The exact spread expected at the end; a negative value means only that the spread must still
  // be above zero.
  long double spread;
};

// 0 runs until the bounds meet exactly (both 23/161); a negative accuracy
// can never be reached and runs to the cap.
TEST(IterByAccuracy, StoppingRule) {
  // An accuracy of 0 ends at iteration 161, so a spread equal to the accuracy already stops the
  // run. With 9.99 the first spread, 1 - (-1) = 2, is small enough, which shows that one iteration
  // is played before the test. The spreads 0.25, 0 and 2 are exact in binary, so they can be
  // compared for equality.
  const AccuracyCase cases[] = {
      {0.5L, 4, 0.25L},
      {0, 161, 0},
      {-1, kMaxAccuracyIterations, -1},
      {9.99L, 1, 2},
  };
  for (const AccuracyCase& c : cases) {
    const IterativeSolution s = IterateByAccuracy(kSmall, c.accuracy);
    EXPECT_EQ(s.iterations, c.iterations) << c.accuracy;
    if (c.spread >= 0)
      EXPECT_EQ(s.spread, c.spread) << c.accuracy;
    else
      EXPECT_GT(s.spread, 0) << c.accuracy;
  }
}

// Sums and bounds are stored reals; the spread is their exact difference.
TEST(IterByAccuracy, SpreadIsTheDifferenceOfStoredBounds) {
  // The upper bound after three iterations is 1/3, which has no finite binary form. Rounding it to
  // a 48-bit real moves it by less than 1e-12 but away from the long double 1.0L / 3, so the first
  // check fails if the bound is kept unrounded.
  const IterativeSolution s = IterateByCount(kSmall, 3);
  EXPECT_NE(s.upper_bound, 1.0L / 3);
  EXPECT_NEAR(static_cast<double>(s.upper_bound), 1.0 / 3, 1e-12);
  // A negative accuracy runs to the cap, where the bounds are quotients by a large count rather
  // than convenient fractions.
  const IterativeSolution t = IterateByAccuracy(kSmall, -1);
  EXPECT_EQ(t.spread, t.upper_bound - t.lower_bound);
}

// The usual indent is 15, but the bounds line of the accuracy mode is 72 characters long and would
// reach 87. It gets an indent of 5 instead, which brings it to exactly the 77 that the next test
// allows.
TEST(IterScreen, ResultLinesOfBothModes) {
  const std::string indent(15, ' ');
  auto line = [&](std::string_view text) { return indent + std::string(text); };
  EXPECT_EQ(IterativeScreenLines(IterateByCount(kSmall, 3)),
            (std::vector<std::string>{
                "",
                line("Результат записан в файл ITER.TXT"_cp),
                "",
                line("Всего итераций :   3"_cp),
                line("Мин.граница  -0.333   Макс.граница   0.333   Среднее "
                     "V=  0.000"_cp),
                "",
                line("Стратегия X1=0.333"_cp),
                line("Стратегия X2=0.667"_cp),
                "",
                line("Стратегия Y1=0.333"_cp),
                line("Стратегия Y2=0.667"_cp),
            }));
  EXPECT_EQ(IterativeScreenLines(IterateByAccuracy(kSmall, 0.5L)),
            (std::vector<std::string>{
                "",
                line("Результат записан в файл ITER_TOC.TXT"_cp),
                "",
                line("Точность :  0.250   Всего итераций :   4"_cp),
                // The file's line as far in as it fits on one row.
                std::string(5, ' ') +
                    std::string("Мин.граница 0.000   Макс.граница 0.250   "
                                "Точность0.250   Среднее V=0.125"_cp),
                "",
                line("Стратегия X1=0.250"_cp),
                line("Стратегия X2=0.750"_cp),
                "",
                line("Стратегия Y1=0.250"_cp),
                line("Стратегия Y2=0.750"_cp),
            }));
}

// The lines stay in the Part's layout while they fit the 16 rows above the
// closing box; beyond, X and Y stand side by side in as many rows as the
// larger count.
TEST(IterScreenLines, LargeGamesPutXAndYSideBySide) {
  // One above the other, the lines number 7 + rows + columns: 4 x 5 gives 16 and still fits, 5 x 5
  // gives 17 and does not. Side by side they number 4 + the larger count, so 5 x 5 needs 9, and 12
  // x 1 needs 16 instead of 20.
  struct Case {
    int rows, columns;
    IterationMode mode;
    std::size_t lines;
    bool side_by_side;
  } cases[] = {
      {4, 5, IterationMode::ByCount, 16, false},
      {5, 5, IterationMode::ByCount, 9, true},
      {5, 4, IterationMode::ByAccuracy, 16, false},
      {5, 5, IterationMode::ByAccuracy, 9, true},
      {12, 1, IterationMode::ByCount, 16, true},
      {12, 12, IterationMode::ByAccuracy, 16, true},
  };
  for (const Case& c : cases) {
    // The cell values only have to give a playable game; the layout under test follows from the
    // sizes and the mode.
    GameMatrix g(c.rows, c.columns);
    for (int i = 1; i <= c.rows; ++i)
      for (int j = 1; j <= c.columns; ++j)
        g.at(i, j) = (i + 2 * j) % 5;
    const IterativeSolution s = c.mode == IterationMode::ByCount
                                    ? IterateByCount(g, 20)
                                    : IterateByAccuracy(g, 0.001L);
    const std::vector<std::string> lines = IterativeScreenLines(s);
    const std::string label =
        std::to_string(c.rows) + "x" + std::to_string(c.columns);
    EXPECT_EQ(lines.size(), c.lines) << label;
    // A line that holds both an X and a Y entry adds to both totals, so the same check serves both
    // layouts and catches a strategy lost where the two counts differ, as in 12 x 1.
    std::size_t x_lines = 0, y_lines = 0;
    for (const std::string& line : lines) {
      x_lines += line.find("Стратегия X"_cp) != std::string::npos;
      y_lines += line.find("Стратегия Y"_cp) != std::string::npos;
      // The text is one byte per character, so size() is the width on the screen.
      EXPECT_LE(line.size(), 77u) << label;
    }
    EXPECT_EQ(x_lines, static_cast<std::size_t>(c.rows)) << label;
    EXPECT_EQ(y_lines, static_cast<std::size_t>(c.columns)) << label;
    if (c.side_by_side) {
      // After the title, an empty line, the count (and accuracy), the
      // bounds.
      const std::string& first_pair = lines[4];
      EXPECT_EQ(first_pair.substr(40, 13), std::string("Стратегия Y1="_cp))
          << label;
    }
  }
}

// A game without columns or rows runs without touching storage outside the
// game, and reports zeros.
TEST(IterByCount, EmptyGame) {
  // The second game has two rows but no columns, so one player has choices and the other has none.
  // The iterations are still counted up to the 5 asked for.
  for (const GameMatrix& game : {MakeGame({}), MakeGame({{}, {}})}) {
    const IterativeSolution s = IterateByCount(game, 5);
    EXPECT_EQ(s.iterations, 5);
    EXPECT_EQ(s.lower_bound, 0);
    EXPECT_EQ(s.upper_bound, 0);
  }
}

// The independent check: after any number of iterations the two bounds
// bracket the value of the game as a general LP solver computes it, and the
// counts of both players add up to the iterations.
TEST(IterOracle, BoundsBracketTheLpValue) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    // The seed is printed on failure to replay the game. The standard leaves the mapping of
    // uniform_int_distribution to the library, so the same seed may give another game with a
    // different standard library.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> size(1, GameMatrix::kMaxSize);
    std::uniform_int_distribution<int> thousandths(-50000, 50000);
    std::uniform_int_distribution<int> count(1, 400);
    // Separate statements fix the order of the two draws. As arguments of one call they could be
    // evaluated in either order, and a seed would no longer stand for one game.
    const int rows = size(random);
    const int columns = size(random);
    GameMatrix game(rows, columns);
    for (int i = 1; i <= game.RowCount(); ++i)
      for (int j = 1; j <= game.ColumnCount(); ++j)
        game.at(i, j) = thousandths(random) / 1000.0L;
    const long double value = testing::GameValueByGlpk(game);
    // GLPK works in doubles: a bound may meet the value within its noise.
    const long double slack = 1e-7L;
    const int n = count(random);
    const IterativeSolution by_count = IterateByCount(game, n);
    // Some games may reach the cap before 0.05 is met; the checks below hold either way, so the
    // iteration count is not compared with anything fixed.
    const IterativeSolution by_accuracy = IterateByAccuracy(game, 0.05L);
    // The column sums divided by the iterations are what a mix of rows earns against each column,
    // so their minimum cannot exceed the value of the game. The row sums likewise come from a mix
    // of columns, and their maximum cannot fall below it. This holds at every iteration, although
    // the bounds need not improve steadily: on kSmall the lower one goes from 0 back to -0.333.
    for (const IterativeSolution* s : {&by_count, &by_accuracy}) {
      EXPECT_LE(s->lower_bound, value + slack)
          << "seed " << seed << " " << game.RowCount() << "x"
          << game.ColumnCount();
      EXPECT_GE(s->upper_bound, value - slack)
          << "seed " << seed << " " << game.RowCount() << "x"
          << game.ColumnCount();
      // Each iteration counts one row and one column. The row counted is the one to be played
      // next, so the counts lag one step behind the column sums, yet their total is still the
      // number of iterations.
      int rows_chosen = 0, columns_chosen = 0;
      for (int i = 1; i <= game.RowCount(); ++i)
        rows_chosen += s->row_counts[i];
      for (int j = 1; j <= game.ColumnCount(); ++j)
        columns_chosen += s->column_counts[j];
      EXPECT_EQ(rows_chosen, s->iterations);
      EXPECT_EQ(columns_chosen, s->iterations);
    }
    EXPECT_EQ(by_count.iterations, n);
  }
}

}  // namespace
}  // namespace matgame

namespace matgame {
namespace {

// The rule with every sum stored as a 48-bit real, as the method is
// defined; the method skips the rounding when the sums can only be whole
// numbers below 2^39, and must give the very same bits.
IterativeSolution RoundedEveryTime(const GameMatrix& game, int count) {
  // Only the sizes, cells, sums and counts are filled in here, not the bounds or the iteration
  // number, so a caller may compare nothing else. The sums and counts must start at zero.
  IterativeSolution s;
  s.rows = game.RowCount();
  s.columns = game.ColumnCount();
  for (int i = 1; i <= s.rows; ++i)
    for (int j = 1; j <= s.columns; ++j)
      s.a[i][j] = ToReal48(game.at(i, j));
  // The first move is row 1 by rule and is not counted. Later rows come from the previous
  // iteration.
  int row = 1;
  for (int k = 1; k <= count; ++k) {
    // The addition is done in long double and then rounded to a 48-bit real, so each sum is
    // rounded twice. The order of additions matters for the bits and must stay one row per
    // iteration.
    for (int j = 1; j <= s.columns; ++j)
      s.column_sums[j] = ToReal48(s.column_sums[j] + s.a[row][j]);
    int q = 1;
    // The strict comparison keeps the lowest index on a tie; the row choice below does the same. A
    // different tie rule would change the play from that point on.
    for (int j = 2; j <= s.columns; ++j)
      if (s.column_sums[j] < s.column_sums[q])
        q = j;
    ++s.column_counts[q];
    // The rows answer the column just chosen, so this must come after the choice of q. The two
    // sides do not move at the same time.
    for (int i = 1; i <= s.rows; ++i)
      s.row_sums[i] = ToReal48(s.row_sums[i] + s.a[i][q]);
    row = 1;
    for (int i = 2; i <= s.rows; ++i)
      if (s.row_sums[i] > s.row_sums[row])
        row = i;
    ++s.row_counts[row];
  }
  return s;
}

// Games of each way of keeping the sums, with the rule's own bits.
TEST(IterByCount, SumsKeptAsWholeMultiplesGiveTheRulesBits) {
  using Sums = IterativeSolution::Sums;
  std::mt19937_64 random(20261223);
  struct Case {
    const char* what;
    // Together with the step and the count this sets how many bits an exact sum needs: 2^20 in
    // steps of 2^-60 takes about 80 bits, plus 10 for 999 additions, and fits 128. From 2^60 down
    // to 2^-70 takes 130 and does not.
    long double largest;  // a cell is a random multiple of `step` up to it
    long double step;
    int count;
    // How the solver is expected to keep the sums for this kind of cells.
    Sums sums;
  } cases[] = {
      {"small whole numbers", 9, 1, 999, Sums::kWhole64},
      {"whole numbers", 100000, 1, 999, Sums::kWhole64},
      // 999 * 6e8 passes 2^39: the sums are rounded.
      {"large whole numbers", 600000000, 1, 999, Sums::kWhole64},
      {"three decimals", 10, 0.001L, 999, Sums::kWhole128},
      {"halves", 50, 0.5L, 500, Sums::kWhole64},
      // Exact sums of more than 64 bits: rounded to 64, then to 40.
      {"wide binades", 0x1p20L, 0x1p-60L, 999, Sums::kWhole128},
      {"beyond 128 bits", 0x1p60L, 0x1p-70L, 999, Sums::kExtendedReals},
  };
  for (const Case& c : cases) {
    for (int trial = 0; trial < 20; ++trial) {
      std::uniform_real_distribution<long double> share(-1, 1);
      testing::Rows rows(12, std::vector<long double>(12));
      for (auto& r : rows)
        for (long double& v : r)
          v = std::nearbyint(share(random) * (c.largest / c.step)) * c.step;
      // The largest value and the smallest step are set by hand, so every trial spans the full
      // range of its case whatever was drawn, and the expected way of keeping the sums does not
      // depend on luck.
      rows[0][0] = c.largest;
      rows[11][11] = c.step;
      // One cell well below the others: its bits fall off the sums.
      if (trial % 2 == 1)
        rows[5][7] = c.step * 3 / 1024;
      const GameMatrix game = MakeGame(rows);
      const IterativeSolution fast = IterateByCount(game, c.count);
      const IterativeSolution rule = RoundedEveryTime(game, c.count);
      // The small cell of the odd trials makes the common unit finer and may call for another way
      // of keeping the sums, so only the even trials check which one was chosen. The results must
      // match the rule in both.
      if (trial % 2 == 0) {
        EXPECT_EQ(fast.sums, c.sums) << c.what;
      }
      for (int j = 1; j <= 12; ++j) {
        // Exact equality is intended here. One differing bit can turn a tie into a choice and send
        // all later iterations another way, which the counts would then show.
        EXPECT_EQ(fast.column_sums[j], rule.column_sums[j]) << c.what;
        EXPECT_EQ(fast.column_counts[j], rule.column_counts[j]) << c.what;
      }
      for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(fast.row_sums[i], rule.row_sums[i]) << c.what;
        EXPECT_EQ(fast.row_counts[i], rule.row_counts[i]) << c.what;
      }
    }
  }
}

// 1 + b, b = 2^-40 + 2^-70, is half a unit of a 48-bit real above 1 and a
// little more: rounded once it goes up, but the extended real's sum drops
// the 2^-70 first and the tie then goes to the even 1.
TEST(IterByCount, SumsRoundedTwiceAsTheExtendedRealsDo) {
  const long double b = 0x1p-40L + 0x1p-70L;
  // Iteration 1 adds row 1, picks column 2 for its b, and the row sums b, 1, b choose row 2.
  // Iteration 2 then forms 1 + b in column 1 and b + 1 in column 2. Both must end as 1, where a
  // single rounding would give 1 + 2^-39.
  const GameMatrix game = MakeGame({{1, b, 2}, {b, 1, b}, {2, b, 1}});
  // Checking every count from 1 shows the first iteration at which the sums part, before later
  // additions can hide the difference.
  for (int count = 1; count <= 6; ++count) {
    const IterativeSolution fast = IterateByCount(game, count);
    const IterativeSolution rule = RoundedEveryTime(game, count);
    // The unit 2^-70 beside cells of 2 needs more than 64 bits, so the sums are kept exactly in
    // 128 and the double rounding has to be reproduced on purpose.
    EXPECT_EQ(fast.sums, IterativeSolution::Sums::kWhole128);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(fast.column_sums[k], rule.column_sums[k]) << count << " " << k;
      EXPECT_EQ(fast.row_sums[k], rule.row_sums[k]) << count << " " << k;
    }
  }
}

}  // namespace
}  // namespace matgame
