#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "data/game_file.h"
#include "methods/exact_solution.h"
#include "methods/simplex_screen.h"
#include "methods/simplex_tableau.h"
#include "rt/cp866.h"
#include "rt/real48.h"
#include "rt/text_file.h"
#include "tests/support/error_code.h"
#include "tests/support/lp_oracle.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::FileOf;
using testing::TempDir;

GameMatrix Game(int rows,
                int columns,
                std::initializer_list<long double> values = {}) {
  GameMatrix g(rows, columns);
  auto v = values.begin();
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns && v != values.end(); ++j)
      g.at(i, j) = *v++;
  return g;
}

// An expected protocol written readable: UTF-8 with LF.
std::string Expected(std::string_view utf8) {
  // Every LF gets a CR put before it, so a literal must not hold CR LF itself or the CR would come
  // out twice. The raw literals start right behind their opening bracket, because a line break
  // there would count as a blank first line.
  std::string out;
  for (char c : Utf8ToCp866(utf8)) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// Compares whole lines, trailing blanks included, so the argument must be the complete line as
// printed; a mere fragment is not found.
bool Contains(const std::vector<std::string>& lines, std::string_view utf8) {
  const std::string line = Utf8ToCp866(utf8);
  for (const auto& l : lines)
    if (l == line)
      return true;
  return false;
}

// Needs a protocol with at least one line, because back() on an empty vector is undefined.
std::string Last(const SimplexSolution& s) {
  return Cp866ToUtf8(s.protocol.back());
}

class SimplexTest : public ::testing::Test {
 protected:
  // Googletest constructs a new fixture for each test, so each one gets a TempDir of its own.
  TempDir dir_;
};

// The smallest payoff is -1, so a shift of 1 turns the game into (2 0; 0 2). Two pivots reach Z =
// -1, and the protocol prints v = 1 / 1 = 1, the value of the shifted game; taking the shift off
// gives the 0 of matching pennies.
TEST_F(SimplexTest, MatchingPenniesProtocolWhole) {
  const SimplexSolution s = SolveGameBySimplex(Game(2, 2, {1, -1, -1, 1}));
  EXPECT_FILE_BYTES(
      FileOf(s.protocol),
      Expected(
          R"(                 РЕШЕНИЕ ЗАДАЧИ ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ ДВУХ 
                            ЭТАПНЫМ СИМПЛЕКС МЕТОДОМ

Первоначальная таблица

Базис    Значение     X 1       X 2       X 3       X 4       
   3      1.0000    2.0000    0.0000    1.0000    0.0000
   4      1.0000    0.0000    2.0000    0.0000    1.0000
   -Z     0.0000   -1.0000   -1.0000    0.0000    0.0000
Ведущий элемент находится в строке 1 cтолбца 1

итерация 1

Базис    Значение     X 1       X 2       X 3       X 4       
   1      0.5000    1.0000    0.0000    0.5000    0.0000
   4      1.0000    0.0000    2.0000    0.0000    1.0000
   -Z     0.5000    0.0000   -1.0000    0.5000    0.0000
Ведущий элемент находится в строке 2 cтолбца 2

итерация 2

Базис    Значение     X 1       X 2       X 3       X 4       
   1      0.5000    1.0000    0.0000    0.5000    0.0000
   2      0.5000    0.0000    1.0000    0.0000    0.5000
   -Z     1.0000    0.0000    0.0000    0.5000    0.5000

Окончательное решение

Ограничение  Базис  Значение
     1          1     0.5000
     2          2     0.5000
Минимум функции Z равен  -1.0000

Базис    Значение     X 1       X 2       X 3       X 4       
   1      0.5000    1.0000    0.0000    0.5000    0.0000
   2      0.5000    0.0000    1.0000    0.0000    0.5000
   -Z     1.0000    0.0000    0.0000    0.5000    0.5000
Цена игры увеличина на :1.0
Цена игры v =  1.00000000000000E+0000
)"));
  EXPECT_EQ(s.end, SimplexEnd::kOptimal);
  EXPECT_EQ(s.shift, 1);
  // Counts pivots, not printed tables: two pivots go with four tables here, as the starting one is
  // printed and the last is repeated after the solution.
  EXPECT_EQ(s.tableau.iteration, 2);
  EXPECT_FALSE(s.tableau.bland_rule);
  // The solver must remove its scratch file before it returns.
  EXPECT_FALSE(FileExists("f.txt"));
}

// The tableau row starts as 1 | 4 1. Pivoting on the 4 gives X1 = 0.25 and Z = -0.25, and the
// value is the reciprocal, 1 / 0.25 = 4. With no negative payoff the shift stays 0.
TEST_F(SimplexTest, OneByOneGameOfFour) {
  const SimplexSolution s = SolveGameBySimplex(Game(1, 1, {4}));
  EXPECT_TRUE(
      Contains(s.protocol, "Ведущий элемент находится в строке 1 cтолбца 1"));
  EXPECT_TRUE(Contains(s.protocol, "Минимум функции Z равен  -0.2500"));
  EXPECT_TRUE(Contains(s.protocol, "Цена игры увеличина на : 0"));
  EXPECT_EQ(Last(s), "Цена игры v =  4.00000000000000E+0000");
  EXPECT_EQ(s.tableau.iteration, 1);
  EXPECT_EQ(s.value, 4);
}

TEST_F(SimplexTest, LargeGameWithoutNegativesIsNotShifted) {
  const SimplexSolution s =
      SolveGameBySimplex(Game(2, 2, {1000, 3000, 4000, 2000}));
  EXPECT_EQ(s.shift, 0);
  EXPECT_TRUE(Contains(s.protocol, "Цена игры увеличина на : 0"));
  // (1000 3000; 4000 2000): value (1000*2000 - 3000*4000) / (1000 + 2000 -
  // 3000 - 4000) = 2500.
  EXPECT_NEAR(static_cast<double>(s.value), 2500, 1e-6);
}

// All Z cells start at -1, so the tie sends column 1 in. Every right-hand side starts at 1, so the
// ratio 1 / a is smallest for the largest element of that column. The first columns here are (1 3
// 2), (1 3 3) and (7 3 7), which makes rows 2, 2 and 1 leave.
TEST_F(SimplexTest, FirstPivotTakesLargestElementOfColumnOneLowestOnTie) {
  struct Case {
    GameMatrix game;
    const char* pivot;
  };
  const Case cases[] = {
      {Game(3, 2, {1, 5, 3, 1, 2, 4}),
       "Ведущий элемент находится в строке 2 cтолбца 1"},
      {Game(3, 2, {1, 5, 3, 1, 3, 4}),
       "Ведущий элемент находится в строке 2 cтолбца 1"},
      {Game(3, 2, {7, 5, 3, 1, 7, 4}),
       "Ведущий элемент находится в строке 1 cтолбца 1"},
  };
  for (const auto& c : cases) {
    const SimplexSolution s = SolveGameBySimplex(c.game);
    const auto first = std::find_if(
        s.protocol.begin(), s.protocol.end(), [](const std::string& l) {
          return l.starts_with(Utf8ToCp866("Ведущий"));
        });
    // Stops the case before `first` is dereferenced when the protocol names no pivot.
    ASSERT_NE(first, s.protocol.end());
    EXPECT_EQ(Cp866ToUtf8(*first), c.pivot);
  }
}

// A column of the shifted game with no positive element makes the programme
// unbounded; that column holds the other player to 0 in the shifted game.
TEST_F(SimplexTest, UnboundedProgrammeWritesShiftedValueZero) {
  struct Case {
    const char* name;
    GameMatrix game;
    long double shift;
  };
  // In the last case the smallest payoff -2 fills column 2, so the shift of 2 gives (3 0 6; 2 0 5)
  // with a column of zeros. The solver reports 0 for the shifted game, and 0 - 2 = -2 is the value
  // GLPK must confirm.
  const Case cases[] = {
      {"one row with a negative element", Game(1, 3, {2, -1, 5}), 1},
      {"a zero column, no shift", Game(2, 2, {3, 0, 1, 0}), 0},
      {"a zero first column", Game(2, 2, {0, 3, 0, 1}), 0},
      {"a column of the smallest element", Game(2, 3, {1, -2, 4, 0, -2, 3}), 2},
  };
  for (const auto& c : cases) {
    const SimplexSolution s = SolveGameBySimplex(c.game);
    EXPECT_EQ(s.end, SimplexEnd::kUnbounded) << c.name;
    EXPECT_TRUE(Contains(s.protocol, "Переменная \"s\" не имеет ограничений"))
        << c.name;
    EXPECT_FALSE(Contains(s.protocol, "Окончательное решение")) << c.name;
    EXPECT_EQ(Last(s), "Цена игры v =  0.00000000000000E+0000") << c.name;
    EXPECT_EQ(s.shift, c.shift) << c.name;
    EXPECT_NEAR(static_cast<double>(s.value - s.shift),
                static_cast<double>(testing::GameValueByGlpk(c.game)), 1e-9)
        << c.name;
    EXPECT_FALSE(FileExists("f.txt")) << c.name;
  }
}

// The shift of 1 gives the row (3 0). Column 1 enters first and the pivot on 3 leaves 1/3; then
// column 2 still has -1 in the Z row but no positive element, so no row can leave. The message
// therefore comes after one pivot and not at the start.
TEST_F(SimplexTest, UnboundedProtocolEndsWithLastTableauShiftAndValue) {
  const SimplexSolution s = SolveGameBySimplex(Game(1, 2, {2, -1}));
  const std::string text = FileOf(s.protocol);
  const std::string tail =
      Expected(R"(   -Z     0.0000   -1.0000   -1.0000    0.0000
Ведущий элемент находится в строке 1 cтолбца 1

итерация 1

Базис    Значение     X 1       X 2       X 3       
   1      0.3333    1.0000    0.0000    0.3333
   -Z     0.3333    0.0000   -1.0000    0.3333
Переменная "s" не имеет ограничений

Базис    Значение     X 1       X 2       X 3       
   1      0.3333    1.0000    0.0000    0.3333
   -Z     0.3333    0.0000   -1.0000    0.3333
Цена игры увеличина на :1.0
Цена игры v =  0.00000000000000E+0000
)");
  // Without this check the subtraction below would wrap round for a protocol shorter than the
  // tail, and substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// With no constraint rows the Z cells of -1 still ask for a column to enter, but there is no row
// to leave, so the programme is unbounded before the first pivot.
TEST_F(SimplexTest, GameWithoutRows) {
  const SimplexSolution s = SolveGameBySimplex(Game(0, 2));
  EXPECT_FILE_BYTES(
      FileOf(s.protocol),
      Expected(
          R"(                 РЕШЕНИЕ ЗАДАЧИ ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ ДВУХ 
                            ЭТАПНЫМ СИМПЛЕКС МЕТОДОМ

Отсутствует этап 1 решения задачи!
Первоначальная таблица

Базис    Значение     X 1       X 2       
   -Z     0.0000   -1.0000   -1.0000
Переменная "s" не имеет ограничений

Базис    Значение     X 1       X 2       
   -Z     0.0000   -1.0000   -1.0000
Цена игры увеличина на : 0
Цена игры v =  0.00000000000000E+0000
)"));
  EXPECT_FALSE(FileExists("f.txt"));
}

// With no columns nothing can enter, so the starting tableau is already optimal with Z = 0. The
// value is then stated as 0 and not as the reciprocal of Z.
TEST_F(SimplexTest, GamesWithoutColumnsAreOptimalAtOnceWithValueZero) {
  const SimplexSolution none = SolveGameBySimplex(Game(0, 0));
  EXPECT_FILE_BYTES(
      FileOf(none.protocol),
      Expected(
          R"(                 РЕШЕНИЕ ЗАДАЧИ ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ ДВУХ 
                            ЭТАПНЫМ СИМПЛЕКС МЕТОДОМ

Отсутствует этап 1 решения задачи!
Первоначальная таблица

Базис    Значение     
   -Z     0.0000

Окончательное решение

Ограничение  Базис  Значение
Минимум функции Z равен   0.0000

Базис    Значение     
   -Z     0.0000
Цена игры увеличина на : 0
Цена игры v =  0.00000000000000E+0000
)"));

  // Rows without columns keep their auxiliary variables in the basis. These are numbered from n +
  // 1, here from 1, so row 2 holds variable 2 at its starting value 1.
  const SimplexSolution rows_only = SolveGameBySimplex(Game(2, 0));
  EXPECT_EQ(rows_only.end, SimplexEnd::kOptimal);
  EXPECT_TRUE(Contains(rows_only.protocol, "     2          2     1.0000"));
  EXPECT_EQ(Last(rows_only), "Цена игры v =  0.00000000000000E+0000");
}

TEST_F(SimplexTest, TwelveByTwelveLineLengths) {
  GameMatrix g = Game(12, 12);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      g.at(i, j) = ((i * 7 + j * 5) % 11) - 4;
  const SimplexSolution s = SolveGameBySimplex(g);
  const std::string header = Utf8ToCp866("Базис    Значение     X 1");
  int blocks = 0;
  for (std::size_t h = 0; h < s.protocol.size(); ++h) {
    if (!s.protocol[h].starts_with(header))
      continue;
    ++blocks;
    EXPECT_EQ(s.protocol[h].size(), 262u) << "line " << h;
    ASSERT_LT(h + 13, s.protocol.size());
    for (std::size_t r = h + 1; r <= h + 13; ++r)
      EXPECT_EQ(s.protocol[r].size(), 256u) << "line " << r;
    EXPECT_TRUE(s.protocol[h + 13].starts_with("   -Z "));
  }
  // The initial tableau, one per pivot and the last.
  EXPECT_EQ(blocks, s.tableau.iteration + 2);
  EXPECT_EQ(s.end, SimplexEnd::kOptimal);
  EXPECT_NEAR(static_cast<double>(s.value - s.shift),
              static_cast<double>(testing::GameValueByGlpk(g)), 1e-6);
}

TEST_F(SimplexTest, LpFileLayoutAndCountsReadBack) {
  struct Case {
    int m, n;
    const char* counts;
  };
  const Case cases[] = {
      {1, 1, " 0  1  0  1 "},   {10, 3, " 0 10  0  3 "},
      {11, 12, " 0 11  0 12 "}, {12, 12, " 0 12  0 12 "},
      {12, 10, " 0 12  0 10 "},
  };
  for (const auto& c : cases) {
    GameMatrix g = Game(c.m, c.n);
    for (int i = 1; i <= c.m; ++i)
      for (int j = 1; j <= c.n; ++j)
        g.at(i, j) = i * 100 + j + 0.25L;
    const ScratchFile lp = WriteLpFile(g);
    TextReader reader = lp.Reopen();
    const std::string bytes = testing::ReadBytes("f.txt");
    EXPECT_TRUE(bytes.starts_with(std::string(c.counts) + "\r\n")) << c.counts;
    SimplexTableau t;
    ReadTableau(reader, t);
    EXPECT_EQ(t.m, c.m) << c.counts;
    EXPECT_EQ(t.n, c.n) << c.counts;
    EXPECT_EQ(t.cell[c.m][c.n], c.m * 100 + c.n + 0.25L) << c.counts;
    EXPECT_EQ(t.cell[c.m + 1][c.n], -1) << c.counts;
    EXPECT_EQ(t.cell[c.m][0], 1) << c.counts;
    EXPECT_EQ(t.cell[c.m][c.n + c.m], 1) << c.counts;
    EXPECT_EQ(t.basis[c.m], c.n + c.m) << c.counts;
    EXPECT_TRUE(t.basic[c.n + 1]) << c.counts;
    EXPECT_FALSE(t.basic[c.n]) << c.counts;
  }
}

TEST_F(SimplexTest, LpFileBytes) {
  const GameMatrix g = Game(2, 3, {0, 1.5, 12345.678, 2.0004, 0.9996, 3});
  const std::string bytes = LpFileBytes(g);
  EXPECT_EQ(bytes,
            " 0  2  0  3 \r\n"
            "   0.000    1.500 12345.678 \r\n"
            "   2.000    1.000    3.000 \r\n"
            " -1 -1 -1\r\n"
            " 1 1\r\n");
  EXPECT_FALSE(FileExists("f.txt"));
  const ScratchFile lp = WriteLpFile(g);
  EXPECT_EQ(testing::ReadBytes("f.txt"), bytes);
}

// The programme's counts read back must be a game's: whole numbers 0..12.
TEST_F(SimplexTest, ProgrammeWithCountsNoGameHasIsRefused) {
  for (const char* bytes : {" 0  2.5  0  2 \r\n", " 0 13  0  1 \r\n",
                            " 0 -1  0  1 \r\n", " 0  1  0  1e30 \r\n"}) {
    TextReader reader = TextReader::FromBytes(bytes);
    SimplexTableau t;
    EXPECT_EQ(testing::ErrorCodeOf([&] { ReadTableau(reader, t); }), 106)
        << bytes;
  }
}

// The computation builds the programme's text in memory and writes nothing;
// the menu's run writes "f.txt", reads it back and erases it, and both give
// the same protocol to the byte, also where the file's 8:3 rounding of the
// shifted game matters.
TEST_F(SimplexTest, InMemoryAndThroughTheFileAgree) {
  const GameMatrix games[] = {
      Game(2, 2, {1, -1, -1, 1}),
      Game(3, 3, {3, -1, 0.7L, 0, 2, -1.3L, 1, 0.1L, 4}),
      Game(2, 3, {0.00049L, 1.2346L, -7, 2, 0.9996L, 3}),
      Game(0, 2),
  };
  for (const GameMatrix& g : games) {
    const SimplexSolution in_memory = SolveGameBySimplex(g);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              0);
    const SimplexSolution through_file = SolveGameBySimplexThroughFile(g);
    EXPECT_EQ(in_memory.protocol, through_file.protocol);
    EXPECT_EQ(in_memory.shift, through_file.shift);
    EXPECT_EQ(in_memory.value, through_file.value);
    EXPECT_FALSE(FileExists("f.txt"));
  }
}

// The payoffs pass through the three decimals of f.txt before they are solved, so both games must
// give the same protocol. For example 1.2346 is read as 1.235, and the shift of 1 makes it the
// 2.2350 in the row of variable 4.
TEST_F(SimplexTest, FourDecimalsAreSolvedAsRoundedToThree) {
  const GameMatrix four =
      Game(2, 3, {1.2346, -1, 0.4004, 2.0007, 0.9996, 3.1114});
  const GameMatrix three = Game(2, 3, {1.235, -1, 0.400, 2.001, 1.000, 3.111});
  const SimplexSolution a = SolveGameBySimplex(four);
  const SimplexSolution b = SolveGameBySimplex(three);
  EXPECT_FILE_BYTES(FileOf(a.protocol), FileOf(b.protocol));
  EXPECT_TRUE(Contains(
      a.protocol,
      "   4      1.0000    2.2350    0.0000    1.4000    1.0000    0.0000"))
      << "the tableau shows four decimals of the rounded value";
}

// Random games of three decimals: v minus the shift is the game's value.
TEST_F(SimplexTest, RandomGamesAgreeWithGlpk) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int m = 1 + static_cast<int>(rng() % 12);
    const int n = 1 + static_cast<int>(rng() % 12);
    GameMatrix g = Game(m, n);
    // Wide payoffs, then small integers: degenerate pivots and ties.
    const bool small = seed % 2 == 0;
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j)
        g.at(i, j) =
            small ? static_cast<long double>(static_cast<int>(rng() % 7) - 3)
                  : (static_cast<int>(rng() % 20001) - 10000) / 1000.0L;
    const SimplexSolution s = SolveGameBySimplex(g);
    EXPECT_NEAR(static_cast<double>(s.value - s.shift),
                static_cast<double>(testing::GameValueByGlpk(g)), 1e-6)
        << "seed " << seed << ", " << m << " x " << n;
  }
  EXPECT_FALSE(FileExists("f.txt"));
}

// A tableau with the auxiliary columns as its basis; `rows` holds the cells
// of columns 0..n of rows 1..m and then of the Z row.
SimplexTableau Tableau(
    int m,
    int n,
    std::initializer_list<std::initializer_list<long double>> rows) {
  SimplexTableau t;
  t.m = m;
  t.n = n;
  // The row lists fill rows 1..m and the last one lands in row m + 1, the Z row. A list must not
  // be longer than n + 1 cells, or it would run into the auxiliary columns.
  int i = 1;
  for (const auto& row : rows) {
    int j = 0;
    for (long double cell : row)
      t.cell[i][j++] = cell;
    ++i;
  }
  // Only the constraint rows get an auxiliary column, and basis[] and basic[] are set together
  // because they describe the same basis from two sides: which variable a row holds and whether a
  // variable is held.
  for (int r = 1; r <= m; ++r) {
    t.cell[r][n + r] = 1;
    t.basis[r] = n + r;
    t.basic[n + r] = true;
  }
  return t;
}

// The neighbouring 48-bit reals of a 48-bit real that is no power of two.
long double Real48Above(long double x) {
  // A 48-bit real has 40 significant bits, so its neighbours lie 2^(exponent - 39) away. Near 1e20
  // the exponent is 66 and the step is 2^27 = 134217728.
  return x + std::ldexp(1.0L, std::ilogb(x) - 39);
}
long double Real48Below(long double x) {
  // Below a power of two the spacing halves, so there this step would skip a value.
  return x - std::ldexp(1.0L, std::ilogb(x) - 39);
}

// The limits of the pivot rules are the 48-bit ones and strict, and the
// quotients are compared as stored.
// A mixed strategy: no negative share, shares summing to 1.
void ExpectMixed(const std::vector<long double>& shares, const char* what) {
  // The small negative allowance covers rounding in the tableau. An empty vector fails here with a
  // sum of 0, so callers must deal with a missing strategy first.
  long double sum = 0;
  for (long double share : shares) {
    EXPECT_GE(share, -1e-9L) << what;
    sum += share;
  }
  EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-6) << what;
}

TEST_F(SimplexTest, AnswerOfKnownGames) {
  struct Case {
    const char* name;
    GameMatrix game;
    long double value;
    std::vector<long double> first, second;
    // Payoffs near 10^6 leave v (near 10^6 too) its 48-bit digits:
    // 1e-9 of the largest payoff and 1e-6.
    double tolerance = 1e-9;
  };
  const Case cases[] = {
      {"pennies", Game(2, 2, {1, -1, -1, 1}), 0, {0.5L, 0.5L}, {0.5L, 0.5L}},
      {"value 1/7",
       Game(2, 2, {3, -1, -2, 1}),
       1 / 7.0L,
       {3 / 7.0L, 4 / 7.0L},
       {2 / 7.0L, 5 / 7.0L}},
      {"saddle point", Game(2, 3, {4, 5, 6, 1, 7, 0}), 4, {1, 0}, {1, 0, 0}},
      {"one by one", Game(1, 1, {4}), 4, {1}, {1}},
      // A fixed 1e-8 stopped these at the first tableau: the saddle point's
      // value is -1, not 0 and +1.
      {"saddle point below a shift of 10^6",
       Game(2, 2, {1, -1000000, 0, -1}),
       -1,
       {0, 1},
       {0, 1},
       2e-6},
      {"the same with 2 and 1",
       Game(2, 2, {2, -1000000, 1, -1}),
       -1,
       {0, 1},
       {0, 1},
       2e-6},
  };
  for (const Case& c : cases) {
    const SimplexAnswer a = GameAnswer(SolveGameBySimplex(c.game));
    EXPECT_NEAR(static_cast<double>(a.value), static_cast<double>(c.value),
                c.tolerance)
        << c.name;
    ASSERT_EQ(a.first.size(), c.first.size()) << c.name;
    ASSERT_EQ(a.second.size(), c.second.size()) << c.name;
    for (std::size_t k = 0; k < c.first.size(); ++k)
      EXPECT_NEAR(static_cast<double>(a.first[k]),
                  static_cast<double>(c.first[k]), c.tolerance)
          << c.name << " row " << k + 1;
    for (std::size_t k = 0; k < c.second.size(); ++k)
      EXPECT_NEAR(static_cast<double>(a.second[k]),
                  static_cast<double>(c.second[k]), c.tolerance)
          << c.name << " column " << k + 1;
  }
}

// On any game the strategies are optimal: the first player's wins at least
// the value against every column, the second player's gives away at most the
// value against every row.
TEST_F(SimplexTest, AnswerOfRandomGamesIsOptimalForBothPlayers) {
  int unbounded = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    const int m = 1 + static_cast<int>(rng() % 12);
    const int n = 1 + static_cast<int>(rng() % 12);
    GameMatrix g = Game(m, n);
    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= n; ++j)
        g.at(i, j) = (static_cast<int>(rng() % 2001) - 1000) / 100.0L;
    const SimplexAnswer a = GameAnswer(SolveGameBySimplex(g));
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_NEAR(static_cast<double>(a.value),
                static_cast<double>(testing::GameValueByGlpk(g)), 1e-6);
    ASSERT_EQ(a.second.size(), static_cast<std::size_t>(n));
    ExpectMixed(a.second, "second player");
    for (int i = 1; i <= m; ++i) {
      long double lost = 0;
      for (int j = 1; j <= n; ++j)
        lost += a.second[static_cast<std::size_t>(j - 1)] * g.at(i, j);
      EXPECT_LE(lost, a.value + 1e-6L) << "row " << i;
    }
    // Empty only when a column of the smallest element makes any strategy
    // of the first player optimal.
    if (a.first.empty()) {
      ++unbounded;
      continue;
    }
    ASSERT_EQ(a.first.size(), static_cast<std::size_t>(m));
    ExpectMixed(a.first, "first player");
    for (int j = 1; j <= n; ++j) {
      long double won = 0;
      for (int i = 1; i <= m; ++i)
        won += a.first[static_cast<std::size_t>(i - 1)] * g.at(i, j);
      EXPECT_GE(won, a.value - 1e-6L) << "column " << j;
    }
  }
  EXPECT_LT(unbounded, 10) << "most games have a mixed answer";
}

TEST_F(SimplexTest, AnswerOfAnUnboundedProgrammeIsTheColumnOfZeros) {
  // Shifted by 2, the second column is all zeros: the game is worth -2.
  const SimplexAnswer a =
      GameAnswer(SolveGameBySimplex(Game(2, 3, {1, -2, 4, 0, -2, 3})));
  EXPECT_EQ(a.value, -2);
  EXPECT_TRUE(a.first.empty()) << "any strategy of the first player";
  EXPECT_EQ(a.second, (std::vector<long double>{0, 1, 0}));
  // A game without rows has no strategies to state, so the second player's vector is empty too,
  // although there are three columns.
  const SimplexAnswer none = GameAnswer(SolveGameBySimplex(Game(0, 3)));
  EXPECT_TRUE(none.first.empty());
  EXPECT_TRUE(none.second.empty());
}

// A tableau whose cell (row, column) came from numbers of `size`.
SimplexTableau WithSize(SimplexTableau t,
                        int row,
                        int column,
                        long double size) {
  t.size[row][column] = size;
  return t;
}

// v - shift takes the shift from the payoff as the game holds it, not as
// the 48-bit real that lost its last digits.
TEST_F(SimplexTest, ValueSubtractsTheExactShift) {
  const SimplexSolution s = SolveGameBySimplex(Game(1, 2, {-123456.789L, 0}));
  ASSERT_NE(s.shift, 123456.789L) << "the game must lose digits as stored";
  EXPECT_EQ(s.exact_shift, 123456.789L);
  EXPECT_EQ(GameAnswer(s).value, -123456.789L) << "the column of zeros";
}

TEST(SimplexRules, LimitsAndStoredQuotients) {
  const long double bound = SimplexBound();
  ASSERT_EQ(ToReal48(bound), bound);
  ASSERT_NE(bound, 1e20L) << "the bound must not be the extended 1e20";
  ASSERT_EQ(Real48Below(bound), ToReal48(Real48Below(bound)));

  // A cell is judged against the numbers it came from: a share of 2^-32.
  const long double share = 0x1p-32L;
  const SimplexTableau plain = Tableau(1, 2, {{1, 1, 1}, {0, -1, 0}});
  EXPECT_EQ(CellTolerance(plain, 2, 1), share) << "its own magnitude";
  EXPECT_EQ(CellTolerance(WithSize(plain, 2, 1, 1e6L), 2, 1), share * 1e6L);

  struct Entering {
    const char* name;
    SimplexTableau t;
    int column;
  };
  const Entering entering[] = {
      {"a Z cell at its tolerance does not enter",
       WithSize(Tableau(1, 2, {{1, 1, 1}, {0, -share, 0}}), 2, 1, 1), 0},
      {"one just beyond it enters",
       WithSize(Tableau(1, 2, {{1, 1, 1}, {0, -Real48Above(share), 0}}), 2, 1,
                1),
       1},
      {"1e-7 from numbers near 1e6 is noise",
       WithSize(Tableau(1, 2, {{1, 1, 1}, {0, -1e-7L, 0}}), 2, 1, 1e6L), 0},
      {"1e-12 from numbers near 1e-6 is a value (no fixed 1e-8)",
       WithSize(Tableau(1, 2, {{1, 1, 1}, {0, -1e-12L, 0}}), 2, 1, 1e-6L), 1},
      {"equal Z cells: the lowest column",
       Tableau(1, 3, {{1, 1, 2, 3}, {0, -0.5L, -2, -2}}), 2},
  };
  for (const auto& c : entering)
    EXPECT_EQ(ChooseEnteringColumn(c.t), c.column) << c.name;

  // 1/3 as a quotient rounds to the 48-bit third, which lies above 1/3.
  const long double third = ToReal48(1.0L / 3);
  ASSERT_GT(third, 1.0L / 3);
  struct Leaving {
    const char* name;
    SimplexTableau t;
    int row;
  };
  const Leaving leaving[] = {
      {"a cell at its tolerance is no candidate",
       WithSize(Tableau(2, 1, {{1e-9L, 1e-9L * 1e6L * share}, {5, 1}, {0, -1}}),
                1, 1, 1e6L),
       2},
      {"a cell of 1e-9 from numbers near 1e-9 is one",
       Tableau(2, 1, {{1e-9L, 1e-9L}, {5, 1}, {0, -1}}), 1},
      {"a ratio of exactly the bound is not taken",
       Tableau(1, 1, {{bound, 1}, {0, -1}}), 0},
      {"a ratio just below the bound is taken",
       Tableau(1, 1, {{Real48Below(bound), 1}, {0, -1}}), 1},
      {"ratios equal once stored: the lowest row",
       Tableau(2, 1, {{third, 1}, {1, 3}, {0, -1}}), 1},
  };
  for (const auto& c : leaving)
    EXPECT_EQ(ChooseLeavingRow(c.t, 1), c.row) << c.name;
}

// Every cell the pivoting stores is a 48-bit real.
TEST_F(SimplexTest, TableauCellsAreStoredAs48BitReals) {
  const SimplexSolution s =
      SolveGameBySimplex(Game(3, 3, {3, -1, 0.7L, 0, 2, -1.3L, 1, 0.1L, 4}));
  ASSERT_EQ(s.end, SimplexEnd::kOptimal);
  // At least two pivots are required so that the cells checked are results of the arithmetic and
  // not just values read from the file.
  ASSERT_GE(s.tableau.iteration, 2);
  bool inexact = false;  // some cell that extended precision would keep finer
  // Covers the Z row and column 0 as well, since they are updated by the same pivots.
  for (int i = 1; i <= s.tableau.ZRow(); ++i) {
    for (int j = 0; j <= s.tableau.LastColumn(); ++j) {
      const long double c = s.tableau.cell[i][j];
      EXPECT_EQ(ToReal48(c), c) << "cell " << i << ", " << j;
      inexact = inexact || c * 3 != std::nearbyint(c * 3);
    }
  }
  EXPECT_TRUE(inexact) << "the game must give cells beyond 48 bits";
}

// Beale's programme: the rules of most negative Z cell and lowest row on a
// tie go round six degenerate pivots back to the starting basis.
SimplexTableau BealeTableau() {
  SimplexTableau t;
  t.m = 3;
  t.n = 4;
  // Column 0 comes first. The zeros there in rows 1 and 2 make the programme degenerate: a pivot
  // in either row has ratio 0 and leaves Z where it was.
  const long double a[3][5] = {
      {0, 0.25L, -8, -1, 9}, {0, 0.5L, -12, -0.5L, 3}, {1, 0, 0, 1, 0}};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 0; j <= 4; ++j)
      t.cell[i][j] = a[i - 1][j];
    t.cell[i][4 + i] = 1;
    t.basis[i] = 4 + i;
    t.basic[4 + i] = true;
  }
  const long double z[5] = {0, -0.75L, 20, -0.5L, 6};
  for (int j = 0; j <= 4; ++j)
    t.cell[4][j] = z[j];
  return t;
}

TEST(SimplexCycling, BealeProgrammeCyclesUnderThePlainRules) {
  // Calls the choice rules and Pivot directly, without the repeat detection of RunSimplexPivots.
  // Column 1 has the lowest Z cell, -0.75, and rows 1 and 2 tie at ratio 0, so the first pivot is
  // in row 1.
  SimplexTableau t = BealeTableau();
  for (int k = 0; k < 6; ++k) {
    const int column = ChooseEnteringColumn(t);
    ASSERT_NE(column, 0);
    const int row = ChooseLeavingRow(t, column);
    ASSERT_NE(row, 0);
    Pivot(t, row, column);
  }
  // The starting basis was 5, 6, 7 in rows 1 to 3, so finding it again in the same order closes
  // the cycle.
  EXPECT_EQ(t.basis[1], 5);
  EXPECT_EQ(t.basis[2], 6);
  EXPECT_EQ(t.basis[3], 7);
  EXPECT_EQ(t.cell[4][0], 0) << "no progress in six pivots";
}

// The same tableau run through RunSimplexPivots must notice the repeated basis, switch to Bland's
// rule and finish. The repeat needs six pivots to appear, hence more than 6 iterations. Cell
// [4][0] holds -Z, so the optimum shows as +1.25.
TEST(SimplexCycling, RepeatedBasisSwitchesToBlandAndEnds) {
  SimplexTableau t = BealeTableau();
  std::vector<std::string> lines;
  EXPECT_EQ(RunSimplexPivots(t, lines), SimplexEnd::kOptimal);
  EXPECT_TRUE(t.bland_rule);
  // The optimum of Beale's programme is Z = -5/4.
  EXPECT_NEAR(static_cast<double>(t.cell[4][0]), 1.25, 1e-9);
  EXPECT_GT(t.iteration, 6);
  EXPECT_LT(t.iteration, 20);
}

}  // namespace
}  // namespace matgame

namespace matgame {
namespace {

// A game file's text solved by the method and exactly.
struct BothWays {
  SimplexSolution simplex;
  double exact = 0;
};
BothWays SolveBothWays(const std::string& bytes) {
  TextReader reader = TextReader::FromBytes(bytes);
  const GameFileResult read = ReadGameText(reader, HeaderNumbers::kReals);
  EXPECT_EQ(read.status, GameFileStatus::kOk);
  TextReader again = TextReader::FromBytes(bytes);
  ExactGame exact;
  EXPECT_EQ(ReadExactGame(again, exact), ExactGameStatus::kOk);
  return {SolveGameBySimplex(read.game), SolveExactly(exact).value.get_d()};
}

// A game the solvers' fuzzer found, with payoffs from 0.5 to 3e28: judged
// against a fixed 1e-8, the noise of its large cells kept the tables
// turning for 32 809 pivots and a protocol of some 150 MB. Judged against
// their sizes it takes a few pivots, and its value is the exact one.
TEST(SimplexWideGames, FuzzerGameOfLargePayoffsEndsAtTheOptimum) {
  const std::string bytes =
      " 0 12  0 12 \r\n"
      "   2.500   -2.000   -6.500    2.500   -5.500   -0.500   -4.500    0.500 "
      "   5.500   -3.500    0.500 2500.000 \r\n"
      "328615082666667000000000.000 32861082088150800000000000000.000 "
      "328610280883.000 666666660.000 32861508266666.000    2.000 "
      "666666660.000 3286150826666670000000.000 328610820883.000 666666660.000 "
      "2391868802353760000.000 314305410441775.000 \r\n"
      "   0.000  300.000   -4.500    0.500    4.500   -3.500    0.000   -2.500 "
      "   2.500   -5.500    9.000    2.000 \r\n"
      "666666660.000 32861508266666.000   -5.500   -6.500   -1.500    3.500    "
      "1.000    2.000    5.000    9.000    2.000    5.000 \r\n"
      "   9.000    2.000 666666660.000 3286150826666670000000.000 "
      "328610820883.000 666666660.000 32861508266666.000    2.000 "
      "666666660.000 3286150826666600000.000 328610820883.000 666666666660.000 "
      "\r\n"
      "2386150826666.000 666666660.000 65723016533332.000   -5.500    0.000    "
      "0.000    0.000    0.000    0.000    0.000    0.000    0.000 \r\n"
      "   0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000 "
      "   0.000    0.000    0.000    0.000 \r\n"
      "   0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000 "
      "   0.000    0.000    0.000    0.000 \r\n"
      "   0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000 "
      "   0.000    0.000    0.000    0.000 \r\n"
      "   0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000 "
      "   0.000    0.000    0.000    0.000 \r\n"
      "   0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000 "
      "   0.000    0.000    0.000    0.000 \r\n"
      "   0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000 "
      "   0.000    0.000    0.000    0.000 \r\n";
  const BothWays both = SolveBothWays(bytes);
  const SimplexSolution& s = both.simplex;
  EXPECT_EQ(s.end, SimplexEnd::kOptimal);
  EXPECT_LT(s.tableau.iteration, 20);
  EXPECT_NEAR(static_cast<double>(GameAnswer(s).value), both.exact,
              1e-9 * 3.3e28);
}

// A 12 x 9 game with payoffs from 0.003 to 10^6 (one of the random games
// below): after a dozen pivots a Z cell that still improves is lost among
// the noise of its large terms, and the tableau looks optimal with a value
// some 7 percent off. The tableau of the same basis computed afresh
// from the programme shows the improvement; the protocol says so, and the
// pivoting goes on to the game's value.
TEST(SimplexWideGames, RoundingThatHidesAnImprovementIsFoundAfresh) {
  const std::string bytes =
      " 0 12  0  9 \r\n"
      "58245.814 -56716.102    0.235   -0.006   -0.025 -5618.605 -538722.953  "
      "-37.038  -88.655 \r\n"
      "  -5.156 5753.687   -2.086   -0.004   -0.835 -112933.375   15.401 "
      "945255.718   -0.623 \r\n"
      "   0.423   -0.005 1018.232 -416767.853 255462.924    7.770    3.226 "
      "12225.416   11.752 \r\n"
      "-2276.175 -389.001    0.017  329.610  -39.306   -0.642    0.011 "
      "3648.937    0.032 \r\n"
      "  -0.002 -27825.994  171.062   -0.230 -169321.979 -166.782   -2.851    "
      "0.144  -28.507 \r\n"
      " -13.678 -4192.232 19432.243    3.679 -591.814    0.182 -2266.890  "
      "-33.642    5.145 \r\n"
      "   0.002 -16595.742   -3.224 -931.337   -0.199 -862.053  394.817 "
      "-8126.954   -0.825 \r\n"
      "-133150.765    0.962    0.065   -0.028    0.075   -0.005    0.021 "
      "-35383.544    0.001 \r\n"
      "  -0.383 -1197.508 -8319.820 -163.025 455221.497 -1522.993   -4.797 "
      "17352.774    0.436 \r\n"
      "  -5.624  246.757    0.003 -1836.144 -22255.438 -2790.154    0.298 "
      "2045.671    0.514 \r\n"
      "   0.008 -623371.260   -0.006 11562.408 -440.561   -6.978  -79.494   "
      "79.106 -177.441 \r\n"
      "1613.728    5.256   -0.014   -0.002   23.185    0.123    0.126 3196.306 "
      " 398.861 \r\n";
  const BothWays both = SolveBothWays(bytes);
  const SimplexSolution& s = both.simplex;
  EXPECT_EQ(s.end, SimplexEnd::kOptimal);
  EXPECT_EQ(std::count(s.protocol.begin(), s.protocol.end(),
                       std::string("Таблица пересчитана по исходным данным: "
                                   "ошибки округления скрыли улучшение"_cp)),
            1);
  EXPECT_NEAR(static_cast<double>(GameAnswer(s).value), both.exact,
              1e-9 * 1e6 + 1e-6);
}

// Klee and Minty's programme in n variables takes 2^n - 1 pivots under the
// rule of the most negative Z cell: with n = 8 the pivoting stops at its
// limit and says so, with n = 7 (127 pivots) it ends at the optimum 5^7.
SimplexTableau KleeMintyTableau(int n) {
  SimplexTableau t;
  t.m = n;
  t.n = n;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j < i; ++j)
      t.cell[i][j] = std::ldexp(1.0L, i - j + 1);
    t.cell[i][i] = 1;
    t.cell[i][0] = std::pow(5.0L, i);
    t.cell[i][n + i] = 1;
    t.basis[i] = n + i;
    t.basic[n + i] = true;
  }
  for (int j = 1; j <= n; ++j)
    t.cell[n + 1][j] = -std::ldexp(1.0L, n - j);
  return t;
}

TEST(SimplexPivotLimit, ProgrammeBeyondTheLimitStopsThere) {
  SimplexTableau seven = KleeMintyTableau(7);
  std::vector<std::string> lines;
  EXPECT_EQ(RunSimplexPivots(seven, lines), SimplexEnd::kOptimal);
  EXPECT_EQ(seven.iteration, 127);
  EXPECT_EQ(seven.cell[8][0], std::pow(5.0L, 7));

  SimplexTableau eight = KleeMintyTableau(8);
  lines.clear();
  EXPECT_EQ(RunSimplexPivots(eight, lines), SimplexEnd::kPivotLimit);
  EXPECT_EQ(eight.iteration, kMaxSimplexPivots);
  EXPECT_EQ(Cp866ToUtf8(lines.back()),
            "Решение не найдено за 200 итераций: таблицы повторяются из-за "
            "ошибок округления");
}

}  // namespace
}  // namespace matgame

namespace matgame {
namespace {

// A random game of three decimals with both its forms: the reals the solver
// takes and the fractions the exact solver takes.
struct TwoFormGame {
  GameMatrix game;
  ExactGame exact;
  long double largest = 0;  // the largest payoff's magnitude
};

enum class Payoffs { kWide, kOrdinary, kSmallWhole };

TwoFormGame RandomGame(std::mt19937_64& rng, int m, int n, Payoffs kind) {
  TwoFormGame g;
  g.game = GameMatrix(m, n);
  g.exact.rows = m;
  g.exact.columns = n;
  std::uniform_real_distribution<double> exponent(-3, 6);
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) {
      // Thousandths, as the game files hold them.
      long long k = 0;
      switch (kind) {
        case Payoffs::kWide:
          k = std::llround(std::pow(10.0, exponent(rng)) * 1000);
          break;
        case Payoffs::kOrdinary:
          k = static_cast<long long>(rng() % 20000001) - 10000000;
          break;
        case Payoffs::kSmallWhole:
          k = (static_cast<long long>(rng() % 7) - 3) * 1000;
          break;
      }
      if (kind == Payoffs::kWide && rng() % 2 == 0)
        k = -k;
      g.game.at(i, j) = static_cast<long double>(k) / 1000;
      g.exact.a[i][j] = mpq_class(mpz_class(std::to_string(k)), 1000);
      g.exact.a[i][j].canonicalize();
      g.largest = std::max(g.largest, std::fabs(g.game.at(i, j)));
    }
  }
  return g;
}

// The value the method states (v minus the shift) is the game's own, within
// the 48-bit reals' reach of the largest payoff: on payoffs spanning nine
// orders of magnitude as on ordinary ones, up to 12 x 12.
TEST_F(SimplexTest, RandomGamesAgreeWithTheExactSolution) {
  std::mt19937_64 rng(20270103);
  int wrong = 0;
  std::string report;
  for (int game = 0; game < 300; ++game) {
    const Payoffs kind = game % 3 == 0   ? Payoffs::kWide
                         : game % 3 == 1 ? Payoffs::kOrdinary
                                         : Payoffs::kSmallWhole;
    const bool full = game % 5 == 0;
    const int m = full ? 12 : 1 + static_cast<int>(rng() % 12);
    const int n = full ? 12 : 1 + static_cast<int>(rng() % 12);
    const TwoFormGame g = RandomGame(rng, m, n, kind);
    const SimplexAnswer answer = GameAnswer(SolveGameBySimplex(g.game));
    const long double exact = SolveExactly(g.exact).value.get_d();
    const long double error = std::fabs(answer.value - exact);
    if (!(error <= 1e-9L * g.largest + 1e-6L)) {
      ++wrong;
      report += "game " + std::to_string(game) + " (" + std::to_string(m) +
                " x " + std::to_string(n) +
                "): " + std::to_string(static_cast<double>(answer.value)) +
                " instead of " + std::to_string(static_cast<double>(exact)) +
                "\n";
    }
  }
  EXPECT_EQ(wrong, 0) << report;
}

}  // namespace
}  // namespace matgame
