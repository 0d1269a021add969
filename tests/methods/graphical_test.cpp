#include "methods/graphical.h"
#include "methods/graphical_picture.h"
#include "methods/graphical_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "methods/simplex_tableau.h"
#include "rt/cp866.h"
#include "tests/support/game_rows.h"
#include "tests/support/lp_oracle.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::MakeGame;
using testing::Rows;

constexpr long double kTolerance = 1e-9L;

// Each player's strategy is a distribution, and it holds the other player
// to the value against every pure strategy: both are optimal.
void ExpectOptimal(const GraphicalSolution& s, const std::string& what) {
  long double x_sum = 0, y_sum = 0;
  for (int i = 1; i <= s.rows; ++i) {
    EXPECT_GE(s.x[i], -kTolerance) << what << ", x" << i;
    x_sum += s.x[i];
  }
  for (int j = 1; j <= s.columns; ++j) {
    EXPECT_GE(s.y[j], -kTolerance) << what << ", y" << j;
    y_sum += s.y[j];
  }
  EXPECT_NEAR(static_cast<double>(x_sum), 1, 1e-9) << what;
  EXPECT_NEAR(static_cast<double>(y_sum), 1, 1e-9) << what;
  for (int j = 1; j <= s.columns; ++j) {
    long double against = 0;
    for (int i = 1; i <= s.rows; ++i)
      against += s.x[i] * s.game.at(i, j);
    EXPECT_GE(against, s.value - 1e-9L) << what << ", column " << j;
  }
  for (int i = 1; i <= s.rows; ++i) {
    long double against = 0;
    for (int j = 1; j <= s.columns; ++j)
      against += s.game.at(i, j) * s.y[j];
    EXPECT_LE(against, s.value + 1e-9L) << what << ", row " << i;
  }
}

// The envelope runs from 0 to 1 without a gap, each piece on its own line.
void ExpectWholeEnvelope(const GraphicalSolution& s, const std::string& what) {
  ASSERT_FALSE(s.envelope.empty()) << what;
  EXPECT_EQ(s.envelope.front().from, 0) << what;
  EXPECT_EQ(s.envelope.back().to, 1) << what;
  for (std::size_t k = 0; k < s.envelope.size(); ++k) {
    EXPECT_LT(s.envelope[k].from, s.envelope[k].to) << what << ", piece " << k;
    if (k > 0) {
      EXPECT_EQ(s.envelope[k].from, s.envelope[k - 1].to) << what;
    }
  }
}

struct SolverCase {
  const char* what;
  Rows rows;
  GraphicalCase kind;
  long double low, high, value;
  std::vector<int> active;
};

TEST(GraphicalSolverTest, GamesWithKnownAnswers) {
  const SolverCase cases[] = {
      {"2 x 3, mixed",
       {{1, 5, 3}, {4, 0, 4}},
       GraphicalCase::kTwoRows,
       0.5L,
       0.5L,
       2.5L,
       {1, 2}},
      {"2 x 4 of the help text",
       {{1, 3, 4, 0}, {5, 2, 1, 6}},
       GraphicalCase::kTwoRows,
       4 / 7.0L,
       4 / 7.0L,
       2 + 4 / 7.0L,
       {2, 4}},
      {"saddle point at p = 1",
       {{2, 3}, {1, 5}},
       GraphicalCase::kTwoRows,
       1,
       1,
       2,
       {1}},
      {"parallel lines, top at p = 0",
       {{1, 2}, {3, 4}},
       GraphicalCase::kTwoRows,
       0,
       0,
       3,
       {1}},
      // Columns 1, 2 and 4 all pass through (0.6, 1.4): the envelope goes
      // from the rising line to the one that falls fastest.
      {"three lines through the top",
       {{3, 1, 0, -1}, {-1, 2, 4, 5}},
       GraphicalCase::kTwoRows,
       0.6L,
       0.6L,
       1.4L,
       {1, 4}},
      {"duplicate columns, the lower number",
       {{1, 5, 5}, {4, 0, 0}},
       GraphicalCase::kTwoRows,
       0.5L,
       0.5L,
       2.5L,
       {1, 2}},
      {"flat piece from 0.4 to 1",
       {{2, 5, 2}, {2, 0, 2}},
       GraphicalCase::kTwoRows,
       0.4L,
       1,
       2,
       {1}},
      {"all columns equal",
       {{2, 2, 2}, {2, 2, 2}},
       GraphicalCase::kTwoRows,
       0,
       1,
       2,
       {1}},
      {"5 x 2, flat piece",
       {{1, 4}, {2, 3}, {5, -1}, {0, 6}, {3, 3}},
       GraphicalCase::kTwoColumns,
       0.5L,
       2 / 3.0L,
       3,
       {5}},
      {"3 x 2, mixed",
       {{3, -1}, {-2, 1}, {-3, -3}},
       GraphicalCase::kTwoColumns,
       2 / 7.0L,
       2 / 7.0L,
       1 / 7.0L,
       {1, 2}},
      {"1 x 3, the first smallest",
       {{4, 1, 1}},
       GraphicalCase::kPure,
       0,
       0,
       1,
       {}},
      {"3 x 1, the first largest",
       {{4}, {7}, {7}},
       GraphicalCase::kPure,
       0,
       0,
       7,
       {}},
  };
  for (const SolverCase& c : cases) {
    const GraphicalSolution s = SolveGameGraphically(MakeGame(c.rows));
    SCOPED_TRACE(c.what);
    ASSERT_EQ(s.kind, c.kind);
    EXPECT_NEAR(static_cast<double>(s.value), static_cast<double>(c.value),
                1e-12);
    EXPECT_EQ(s.active, c.active);
    ExpectOptimal(s, c.what);
    if (c.kind == GraphicalCase::kPure)
      continue;
    EXPECT_NEAR(static_cast<double>(s.low), static_cast<double>(c.low), 1e-12);
    EXPECT_NEAR(static_cast<double>(s.high), static_cast<double>(c.high),
                1e-12);
    EXPECT_EQ(s.Flat(), c.low < c.high);
    ExpectWholeEnvelope(s, c.what);
  }
}

TEST(GraphicalSolverTest, PureGamesPickTheFirstBestLine) {
  const GraphicalSolution row = SolveGameGraphically(MakeGame({{4, 1, 1}}));
  EXPECT_EQ(row.x[1], 1);
  EXPECT_EQ(row.y[1], 0);
  EXPECT_EQ(row.y[2], 1);
  EXPECT_EQ(row.y[3], 0);
  const GraphicalSolution column =
      SolveGameGraphically(MakeGame({{4}, {7}, {7}}));
  EXPECT_EQ(column.x[2], 1);
  EXPECT_EQ(column.x[3], 0);
  EXPECT_EQ(column.y[1], 1);
}

TEST(GraphicalSolverTest, RefusesGamesWithoutTwoRowsOrTwoColumns) {
  for (const Rows& rows :
       {Rows{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, Rows{}, Rows{{}, {}}}) {
    const GraphicalSolution s = SolveGameGraphically(MakeGame(rows));
    EXPECT_EQ(s.kind, GraphicalCase::kRefused) << rows.size() << " rows";
  }
}

// Decimal payoffs whose crossings no binary fraction holds: three lines
// meet in (0.5, 0.4) and the third is flat there. Decided exactly, the top
// is the single point with the first two lines; a rounding would leave a
// sliver of a flat piece on the third.
TEST(GraphicalSolverTest, DecimalCrossingsAreDecidedExactly) {
  const GraphicalSolution s =
      SolveGameGraphically(MakeGame({{0.7L, 0.1L, 0.4L}, {0.1L, 0.7L, 0.4L}}));
  EXPECT_FALSE(s.Flat());
  EXPECT_EQ(s.low, 0.5L);
  EXPECT_EQ(s.active, (std::vector<int>{1, 2}));
  EXPECT_NEAR(static_cast<double>(s.value), 0.4, 1e-15);
  ASSERT_EQ(s.envelope.size(), 2u);
  EXPECT_EQ(s.envelope[0].line, 1);
  EXPECT_EQ(s.envelope[1].line, 2);
  // A flat line a thousandth below the crossing is the whole top.
  const GraphicalSolution flat = SolveGameGraphically(
      MakeGame({{0.7L, 0.1L, 0.399L}, {0.1L, 0.7L, 0.399L}}));
  EXPECT_TRUE(flat.Flat());
  EXPECT_EQ(flat.active, std::vector<int>{3});
}

// Payoffs are solved as the game files hold them: three decimals.
TEST(GraphicalSolverTest, PayoffsAreRoundedToThreeDecimals) {
  const GraphicalSolution s =
      SolveGameGraphically(MakeGame({{1.2346L, 0}, {0, 1.0004L}}));
  EXPECT_EQ(s.game.at(1, 1), 1.235L);
  EXPECT_EQ(s.game.at(2, 2), 1);
  EXPECT_EQ(s.at1[1], 1.235L);
}

// Payoffs from 10^12 on leave the exact path; the answer is still optimal.
TEST(GraphicalSolverTest, HugePayoffsAreSolvedInLongDouble) {
  const GameMatrix game = MakeGame({{3e14L, -1e14L}, {-2e14L, 1e14L}});
  const GraphicalSolution s = SolveGameGraphically(game);
  EXPECT_NEAR(static_cast<double>(s.value / 1e14L), 1 / 7.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(s.low), 3 / 7.0, 1e-9);
}

// Random 2 x n and m x 2 games up to 12 lines, some with saddle points,
// duplicate and parallel lines and equal columns: the value agrees with the
// simplex method and with GLPK, and both strategies are optimal.
TEST(GraphicalSolverTest, RandomGamesAgreeWithSimplexAndGlpk) {
  testing::TempDir dir;  // the simplex method writes "f.txt"
  for (unsigned seed = 1; seed <= 240; ++seed) {
    std::mt19937 rng(seed);
    const int lines = 1 + static_cast<int>(rng() % 12);
    const bool two_rows = seed % 2 == 0;
    const int style = static_cast<int>(seed / 2 % 4);
    auto payoff = [&] {
      // Wide three-decimal payoffs, or small whole ones that tie often.
      return style == 0
                 ? (static_cast<int>(rng() % 20001) - 10000) / 1000.0L
                 : static_cast<long double>(static_cast<int>(rng() % 7) - 3);
    };
    // Line k: its payoffs against the two strategies of the mixing player.
    long double first[13] = {}, second[13] = {};
    for (int k = 1; k <= lines; ++k) {
      first[k] = payoff();
      second[k] = payoff();
      if (style == 2 && k > 1 && rng() % 2 == 0) {
        // A duplicate of an earlier line, or one parallel to it.
        const int earlier =
            1 + static_cast<int>(rng() % static_cast<unsigned>(k - 1));
        const long double shift = static_cast<long double>(rng() % 3);
        first[k] = first[earlier] + shift;
        second[k] = second[earlier] + shift;
      }
      if (style == 3)
        second[k] = first[k];  // flat lines: equal payoffs
    }
    GameMatrix game(two_rows ? 2 : lines, two_rows ? lines : 2);
    for (int k = 1; k <= lines; ++k) {
      if (two_rows) {
        game.at(1, k) = first[k];
        game.at(2, k) = second[k];
      } else {
        game.at(k, 1) = first[k];
        game.at(k, 2) = second[k];
      }
    }
    const std::string what = "seed " + std::to_string(seed) + ", " +
                             std::to_string(game.RowCount()) + " x " +
                             std::to_string(game.ColumnCount());
    const GraphicalSolution s = SolveGameGraphically(game);
    ASSERT_NE(s.kind, GraphicalCase::kRefused) << what;
    const SimplexSolution simplex = SolveGameBySimplex(game);
    EXPECT_NEAR(static_cast<double>(s.value),
                static_cast<double>(simplex.value - simplex.shift), 1e-6)
        << what;
    EXPECT_NEAR(static_cast<double>(s.value),
                static_cast<double>(testing::GameValueByGlpk(game)), 1e-7)
        << what;
    ExpectOptimal(s, what);
    if (s.kind != GraphicalCase::kPure)
      ExpectWholeEnvelope(s, what);
  }
}

// ---- The picture
// -------------------------------------------------------------

std::string Cell(const GraphicalPicture& p, int x, int y) {
  return Cp866ToUtf8(p.text[static_cast<std::size_t>(y)].substr(
      static_cast<std::size_t>(x), 1));
}
char Kind(const GraphicalPicture& p, int x, int y) {
  return p.kinds[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}

// Plot column c (0..36) and the cell of a payoff.
int PlotX(const GraphicalPicture& p, int c) {
  return p.axis_column + 1 + c;
}

TEST(GraphicalPictureTest, AxesTicksAndTheOptimum) {
  // Payoffs from 0 to 5: a payoff v stands on row 1 + round((5 - v) / 5 * 12).
  const GraphicalSolution s =
      SolveGameGraphically(MakeGame({{1, 5, 3}, {4, 0, 4}}));
  const GraphicalPicture p = DrawGraphicalPicture(s);
  ASSERT_EQ(p.text.size(), 16u);
  EXPECT_EQ(p.axis_column, 5);  // "5.000"
  EXPECT_EQ(Cp866ToUtf8(p.text[1].substr(0, 6)), "5.000┤");
  EXPECT_EQ(Cp866ToUtf8(p.text[13].substr(0, 6)), "0.000┤");
  EXPECT_EQ(Cell(p, 5, 7), "│");
  EXPECT_EQ(Cell(p, 5, 0), "v");
  EXPECT_EQ(Cp866ToUtf8(p.text[14].substr(5, 13)), "└┬────────┬──");
  EXPECT_EQ(Cp866ToUtf8(p.text[14].substr(43)), " p");
  EXPECT_EQ(Cp866ToUtf8(p.text[15]),
            "      0       0.25     0.5      0.75      1  ");
  // The top, p = 0.5 and v = 2.5: plot column 18, row 1 + 6.
  EXPECT_EQ(Cell(p, PlotX(p, 18), 7), "■");
  EXPECT_EQ(Kind(p, PlotX(p, 18), 7), 'o');
  for (int row = 8; row <= 13; ++row) {
    EXPECT_EQ(Cell(p, PlotX(p, 18), row), "░") << row;
    EXPECT_EQ(Kind(p, PlotX(p, 18), row), 'd') << row;
  }
  // Column 2 rises from 0 to 5 and is lowest up to the top; column 1 falls
  // from 4 to 1 (row 1 + 9.6) and is lowest after it.
  EXPECT_EQ(Cell(p, PlotX(p, 0), 13), "2");
  EXPECT_EQ(Kind(p, PlotX(p, 0), 13), 'e') << "column 2 is lowest at p = 0";
  EXPECT_EQ(Cell(p, PlotX(p, 36), 1), "2");
  EXPECT_EQ(Kind(p, PlotX(p, 36), 1), 'l');
  EXPECT_EQ(Cell(p, PlotX(p, 36), 11), "1");
  EXPECT_EQ(Kind(p, PlotX(p, 36), 11), 'e');
  // Columns 1 and 3 both start at 4 (row 3.4): the lower number shows.
  EXPECT_EQ(Cell(p, PlotX(p, 0), 3), "1");
  EXPECT_EQ(Kind(p, PlotX(p, 0), 3), 'l');
}

// Where marks share a cell the envelope's wins, then the lower number; a
// 12-line game keeps to the picture's width and its characters.
TEST(GraphicalPictureTest, SharedCellsAndTwelveLines) {
  // Columns 2 and 3 are one line, column 1 lies below both.
  const GraphicalSolution dup =
      SolveGameGraphically(MakeGame({{0, 4, 4}, {0, 4, 4}}));
  const GraphicalPicture p = DrawGraphicalPicture(dup);
  EXPECT_EQ(Cell(p, PlotX(p, 10), 1), "2");
  EXPECT_EQ(Cell(p, PlotX(p, 10), 13), "1");
  EXPECT_EQ(Kind(p, PlotX(p, 10), 13), 'e');
  // Columns 1 (2.1) and 3 (2) fall in one row; column 3 is the envelope
  // from p = 0.4 on and wins the cells there.
  const GraphicalSolution close =
      SolveGameGraphically(MakeGame({{2.1L, 5, 2}, {2.1L, 0, 2}}));
  const GraphicalPicture q = DrawGraphicalPicture(close);
  EXPECT_EQ(Cell(q, PlotX(q, 0), 8), "1");
  EXPECT_EQ(Kind(q, PlotX(q, 0), 8), 'l');
  EXPECT_EQ(Cell(q, PlotX(q, 30), 8), "3");
  EXPECT_EQ(Kind(q, PlotX(q, 30), 8), 'e');
  // The flat top from 0.4 to 1 is marked at both ends.
  EXPECT_EQ(Cell(q, PlotX(q, 14), 8), "■");
  EXPECT_EQ(Cell(q, PlotX(q, 36), 8), "■");
  EXPECT_EQ(Cell(q, PlotX(q, 14), 9), "░");

  Rows twelve(2);
  for (int j = 1; j <= 12; ++j) {
    twelve[0].push_back(j * 0.5L);
    twelve[1].push_back(13 - j);
  }
  const GraphicalSolution s = SolveGameGraphically(MakeGame(twelve));
  const GraphicalPicture t = DrawGraphicalPicture(s);
  const std::string allowed = "0123456789ABC.-v pq" + std::string("│┤└┬─■░"_cp);
  for (const std::string& line : t.text) {
    EXPECT_LE(line.size(), 78u);
    for (char c : line)
      EXPECT_NE(allowed.find(c), std::string::npos) << Cp866ToUtf8(line);
  }
  std::string marks;
  for (const std::string& line : t.text)
    marks += line;
  for (char mark : std::string("123456789ABC"))
    EXPECT_NE(marks.find(mark), std::string::npos) << mark;
}

// ---- graf.txt
// ----------------------------------------------------------------

// An expected file written readable: UTF-8 with LF.
std::string Expected(std::string_view utf8) {
  std::string out;
  for (char c : Utf8ToCp866(utf8)) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

TEST(GraphicalFileTest, TwoByFourGame) {
  const GraphicalSolution s =
      SolveGameGraphically(MakeGame({{1, 3, 4, 0}, {5, 2, 1, 6}}));
  EXPECT_FILE_BYTES(
      GraphicalFileBytes(s),
      Expected(R"(                       РЕШЕНИЕ ИГРЫ ГРАФИЧЕСКИМ МЕТОДОМ

      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА 2 x 4 : 

             1         2         3         4
   1     1.000     3.000     4.000     0.000
   2     5.000     2.000     1.000     6.000

   ВЫИГРЫШ 1-ГО ИГРОКА ПРИ СТРАТЕГИИ X={p;1-p} :

   Столбец 1:  v = 1.000*p + 5.000*(1-p)
   Столбец 2:  v = 3.000*p + 2.000*(1-p)
   Столбец 3:  v = 4.000*p + 1.000*(1-p)
   Столбец 4:  v = 0.000*p + 6.000*(1-p)

     v
6.000┤44
     │  444
     │111  444
     │   1111 444
     │       1111144                    333
     │            11114           333333
     │                11111 333333222222222
     │          222222█████■█11222
     │2222222222██████     ░ ███1111
     │    ██████           ░    ███ 1111
     │████                 ░       ███  111
     │                     ░          ███
0.000┤                     ░             ██
     └┬────────┬────────┬────────┬────────┬ p
      0       0.25     0.5      0.75      1

   Нижняя огибающая █ достигает максимума при p = 0.571
   Активные прямые: столбцы 2 и 4

   Защитная стратегия 1-го игрока X={0.571;0.429}
   Защитная стратегия 2-го игрока Y={0.000;0.857;0.000;0.143}

   Цена игры V= 2.571
)"));
}

TEST(GraphicalFileTest, FiveByTwoGame) {
  const GraphicalSolution s =
      SolveGameGraphically(MakeGame({{1, 4}, {2, 3}, {5, -1}, {0, 6}, {3, 3}}));
  EXPECT_FILE_BYTES(
      GraphicalFileBytes(s),
      Expected(R"(                       РЕШЕНИЕ ИГРЫ ГРАФИЧЕСКИМ МЕТОДОМ

      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА 5 x 2 : 

             1         2
   1     1.000     4.000
   2     2.000     3.000
   3     5.000    -1.000
   4     0.000     6.000
   5     3.000     3.000

   ПРОИГРЫШ 2-ГО ИГРОКА ПРИ СТРАТЕГИИ Y={q;1-q} :

   Строка 1:  v = 1.000*q + 4.000*(1-q)
   Строка 2:  v = 2.000*q + 3.000*(1-q)
   Строка 3:  v = 5.000*q - 1.000*(1-q)
   Строка 4:  v = 0.000*q + 6.000*(1-q)
   Строка 5:  v = 3.000*q + 3.000*(1-q)

      v
 6.000┤██
      │  ████
      │      ███                         ███
      │1        ████                 ████
      │ 1111111     ███           ███
      │2222222211111115██■█████■██5555555555
      │        222222211111112222222
      │                3333  111111122222222
      │             333  ░     ░  441111111
      │         3333     ░     ░     4444  1
 0.000┤      333         ░     ░         444
      │  3333            ░     ░
-1.000┤33                ░     ░
      └┬────────┬────────┬────────┬────────┬ q
       0       0.25     0.5      0.75      1

   Верхняя огибающая █ достигает минимума при 0.500 <= q <= 0.667
   Активная прямая: строка 5

   Защитная стратегия 1-го игрока X={0.000;0.000;0.000;0.000;1.000}
   Защитная стратегия 2-го игрока Y={0.500;0.500}..
      {0.667;0.333}

   Цена игры V= 3.000
)"));
}

// Every line of every kind of file stays within 78 columns: twelve wide
// columns, long strategies, a flat optimum, a pure game.
TEST(GraphicalFileTest, LinesFitSeventyEightColumns) {
  Rows wide(2);
  for (int j = 1; j <= 12; ++j) {
    wide[0].push_back(-123456.789L * j);
    wide[1].push_back(98765.432L * (13 - j));
  }
  Rows tall;
  for (int i = 1; i <= 12; ++i)
    tall.push_back({i % 3 - 1.0L, 1.0L - i % 3});
  for (const Rows& rows :
       {wide, tall, Rows{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        Rows{{2, 2}, {2, 2}}}) {
    const GraphicalSolution s = SolveGameGraphically(MakeGame(rows));
    for (const std::string& line : GraphicalFileLines(s))
      EXPECT_LE(line.size(), 78u) << Cp866ToUtf8(line);
    for (const std::string& line : GraphicalSummaryLines(s, 27))
      EXPECT_LE(line.size(), 27u) << Cp866ToUtf8(line);
  }
}

}  // namespace
}  // namespace matgame
