#include "methods/analytic.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/game_rows.h"
#include "tests/support/lp_oracle.h"
#include "tests/support/result_file.h"

namespace matgame {
namespace {

using testing::FileOf;
using testing::MakeGame;

TEST(AnalyticFile, MixedGame) {
  const AnalyticSolution s = SolveAnalytic(MakeGame({{3, -1}, {-2, 1}}));
  EXPECT_FALSE(s.size_warning);
  EXPECT_FALSE(s.zero_divisor);
  // With the elements 3, -1, -2, 1 the divisor is 3 + 1 - (-1) - (-2) = 7. From it follow x1 = (1
  // + 2) / 7 = 0.429, y1 = (1 + 1) / 7 = 0.286 and V = (3 - 2) / 7 = 0.143.
  EXPECT_EQ(s.d, 7);
  EXPECT_FILE_BYTES(
      AnalyticFileBytes(s),
      FileOf({
          "                     РЕШЕНИЕ ЗАДАЧИ АНАЛИТИЧЕСКИМ МЕТОДОМ"_cp,
          "",
          "",
          "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА : "_cp,
          "",
          "        3.000            -1.000     ",
          "       -2.000             1.000     ",
          "",
          "   ПОЛУЧЕННЫЕ СТРАТЕГИИ ИГРОКОВ : "_cp,
          "",
          "   Защитная стратегия 1-го игрока X={0.429;0.571}"_cp,
          "",
          "   Защитная стратегия 2-го игрока Y={0.286;0.714}"_cp,
          "",
          "   Цена игры V= 0.143"_cp,
      }));
}

// With a saddle point the formulas' equalizing answer means nothing
// (here X={1.333;-0.333}, V= 2.333): the method says so and gives the
// saddle point's pure strategies; the rest of the layout stays.
TEST(AnalyticFile, SaddlePointGivesPureStrategies) {
  const AnalyticSolution s = SolveAnalytic(MakeGame({{2, 3}, {1, 5}}));
  EXPECT_EQ(s.d, 3);
  EXPECT_FILE_BYTES(
      AnalyticFileBytes(s),
      FileOf({
          "                     РЕШЕНИЕ ЗАДАЧИ АНАЛИТИЧЕСКИМ МЕТОДОМ"_cp,
          "",
          "",
          "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА : "_cp,
          "",
          "        2.000             3.000     ",
          "        1.000             5.000     ",
          "",
          "   ПОЛУЧЕННЫЕ СТРАТЕГИИ ИГРОКОВ : "_cp,
          "   Седловая точка: строка 1, столбец 1 - решение в чистых "
          "стратегиях"_cp,
          "   Защитная стратегия 1-го игрока X={1.000;0.000}"_cp,
          "",
          "   Защитная стратегия 2-го игрока Y={1.000;0.000}"_cp,
          "",
          "   Цена игры V= 2.000"_cp,
      }));
  EXPECT_EQ(AnalyticScreenLines(s)[1],
            "          Седловая точка: строка 1, столбец 1 - решение в "
            "чистых стратегиях"_cp);
}

// The saddle point wherever it lies; of two, the first in row order. A
// zero denominator keeps its message (every such game has a saddle point,
// but the formulas give no answer to replace).
TEST(AnalyticSaddlePoint, EachPlace) {
  struct Case {
    testing::Rows game;
    int row, column;
    long double v;
  };
  const Case cases[] = {
      {{{3, 1}, {8, 2}}, 2, 2, 2},  // the formulas: X={1.500;-0.500}, V=0.5
      {{{1, 4}, {0, 7}}, 1, 1, 1},
      {{{5, 2}, {1, 0}}, 1, 2, 2},
      {{{1, 3}, {6, 4}}, 2, 2, 4},
      {{{-1, 3}, {2, -5}}, 0, 0, 0},  // none: the formulas
      {{{2, 2}, {1, 3}}, 1, 1, 2},    // (1, 2) is the least of row 1 only
      {{{5, 2}, {6, 9}}, 2, 1, 6},
      {{{1, 0}, {4, 2}}, 2, 2, 2},
  };
  for (const Case& c : cases) {
    const AnalyticSolution s = SolveAnalytic(MakeGame(c.game));
    SCOPED_TRACE(::testing::PrintToString(c.game));
    ASSERT_FALSE(s.zero_divisor);
    EXPECT_EQ(s.saddle_row, c.row);
    EXPECT_EQ(s.saddle_column, c.column);
    if (c.row == 0)
      continue;
    EXPECT_EQ(s.v, c.v);
    EXPECT_EQ(s.x1, c.row == 1 ? 1 : 0);
    EXPECT_EQ(s.x2, c.row == 2 ? 1 : 0);
    EXPECT_EQ(s.y1, c.column == 1 ? 1 : 0);
    EXPECT_EQ(s.y2, c.column == 2 ? 1 : 0);
  }
  const AnalyticSolution zero = SolveAnalytic(MakeGame({{1, 2}, {3, 4}}));
  EXPECT_TRUE(zero.zero_divisor);
  EXPECT_EQ(zero.saddle_row, 0);
}

// A larger matrix gives its first four elements in row order, so a 3 x 3
// takes a13 as g21 and a 3 x 2 takes the second row.
TEST(AnalyticFile, LargerMatricesUseTheFirstFourElements) {
  // Both matrices below begin with 4, 1, 2, 3, so one text serves for both: d = 4, x1 = (3 - 2) /
  // 4, y1 = (3 - 1) / 4, V = 10 / 4.
  const std::string expected = FileOf({
      "                     РЕШЕНИЕ ЗАДАЧИ АНАЛИТИЧЕСКИМ МЕТОДОМ"_cp,
      "",
      "",
      "      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА : "_cp,
      "",
      "        4.000             1.000     ",
      "        2.000             3.000     ",
      "",
      "   ПОЛУЧЕННЫЕ СТРАТЕГИИ ИГРОКОВ : "_cp,
      "",
      "   Защитная стратегия 1-го игрока X={0.250;0.750}"_cp,
      "",
      "   Защитная стратегия 2-го игрока Y={0.500;0.500}"_cp,
      "",
      "   Цена игры V= 2.500"_cp,
  });
  const AnalyticSolution square =
      SolveAnalytic(MakeGame({{4, 1, 2}, {3, 5, 0}, {6, 6, 6}}));
  EXPECT_TRUE(square.size_warning);
  EXPECT_FILE_BYTES(AnalyticFileBytes(square), expected);
  const AnalyticSolution tall =
      SolveAnalytic(MakeGame({{4, 1}, {2, 3}, {7, 7}}));
  EXPECT_TRUE(tall.size_warning);
  EXPECT_FILE_BYTES(AnalyticFileBytes(tall), expected);
}

TEST(AnalyticFile, ZeroDenominatorLeavesTwoLines) {
  const std::string two_lines = FileOf({
      "                     РЕШЕНИЕ ЗАДАЧИ АНАЛИТИЧЕСКИМ МЕТОДОМ"_cp,
      "",
  });
  // The divisor is 0 in all three: 1 + 4 - 2 - 3, 5 + 0 - 5 - 0, and zeros alone. Missing elements
  // raise no size warning; the larger matrices above do.
  const GameMatrix cases[] = {
      MakeGame({{1, 2}, {3, 4}}),
      MakeGame({{5, 5}}),  // one row (p, p): D = p - p
      MakeGame({}),        // no rows: every element 0
  };
  for (const GameMatrix& game : cases) {
    const AnalyticSolution s = SolveAnalytic(game);
    EXPECT_TRUE(s.zero_divisor);
    EXPECT_FALSE(s.size_warning);
    EXPECT_FILE_BYTES(AnalyticFileBytes(s), two_lines);
  }
}

TEST(AnalyticSolve, OneRowIsPaddedWithZeros) {
  const AnalyticSolution s = SolveAnalytic(MakeGame({{5, 2}}));
  EXPECT_FALSE(s.size_warning);
  ASSERT_FALSE(s.zero_divisor);
  EXPECT_EQ(s.d, 3);
  EXPECT_EQ(s.g[2], 0);
  EXPECT_EQ(s.g[3], 0);
  // The game (5, 2; 0, 0) has its saddle point at row 1, column 2: the
  // formulas' X={0.000;1.000}, V= 0.000 would be wrong for it and for the
  // row (5, 2) as entered.
  EXPECT_EQ(s.saddle_row, 1);
  EXPECT_EQ(s.saddle_column, 2);
  EXPECT_EQ(s.x1, 1);
  EXPECT_EQ(s.y2, 1);
  EXPECT_EQ(s.v, 2);
}

// Results are stored as 48-bit reals: 1/3 keeps 40 significant bits.
TEST(AnalyticSolve, ResultsAreStoredReals) {
  const AnalyticSolution s = SolveAnalytic(MakeGame({{1, -1}, {-1, 0}}));
  const long double third = 1.0L / 3;
  EXPECT_NE(s.y1, third);
  EXPECT_NEAR(static_cast<double>(s.y1 - third), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(s.x1 + s.x2), 1, 1e-11);
}

TEST(AnalyticScreen, ResultLines) {
  const AnalyticSolution s = SolveAnalytic(MakeGame({{3, -1}, {-2, 1}}));
  // These five lines are what the screen test finds on rows 9 to 13. They are indented by ten
  // blanks where the file uses three, and leave out the matrix.
  const std::vector<std::string> expected = {
      std::string("          Результаты записаны в файл 2x2.txt"_cp),
      "",
      std::string(
          "          Защитная стратегия 1-го игрока X={0.429;0.571}"_cp),
      std::string(
          "          Защитная стратегия 2-го игрока Y={0.286;0.714}"_cp),
      std::string("          Цена игры V= 0.143"_cp),
  };
  EXPECT_EQ(AnalyticScreenLines(s), expected);
}

// For every 2 x 2 game with a denominator, with a saddle point or without,
// the method gives the value that an independent LP solver finds and
// probabilities from 0 to 1.
TEST(AnalyticOracle, ValueOfRandomGamesMatchesLp) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> thousandths(-9999, 9999);
  int checked = 0;
  while (checked < 300) {
    GameMatrix game = MakeGame({{0, 0}, {0, 0}});
    for (int i = 1; i <= 2; ++i)
      for (int j = 1; j <= 2; ++j)
        game.at(i, j) = thousandths(random) / 1000.0L;
    const auto a = [&game](int i, int j) { return game.at(i, j); };
    const long double lower =
        std::max(std::min(a(1, 1), a(1, 2)), std::min(a(2, 1), a(2, 2)));
    const long double upper =
        std::min(std::max(a(1, 1), a(2, 1)), std::max(a(1, 2), a(2, 2)));
    const AnalyticSolution s = SolveAnalytic(game);
    if (s.zero_divisor)
      continue;
    EXPECT_EQ(s.saddle_row != 0, lower == upper);
    const long double value = testing::GameValueByGlpk(game);
    EXPECT_NEAR(static_cast<double>(s.v), static_cast<double>(value), 1e-7)
        << a(1, 1) << " " << a(1, 2) << " / " << a(2, 1) << " " << a(2, 2);
    EXPECT_GE(s.x1, 0);
    EXPECT_GE(s.y1, 0);
    EXPECT_LE(s.x1, 1);
    EXPECT_LE(s.y1, 1);
    ++checked;
  }
}

}  // namespace
}  // namespace matgame
