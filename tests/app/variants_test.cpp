/*
 * Checks the seeded making of practice games and the answer key written for them. A fixed random
 * generator is tested first, then MakeVariants: its games are solved again in exact fractions and
 * compared with one another by their file bytes. Last, hand-made games go straight to
 * AnswerKeyLines, so the expected fractions, reductions and method lists do not depend on the
 * generator. The tests share no state; each sets its own options or generator seed.
 */
#include "app/variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/game_file.h"
#include "methods/exact_solution.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "tests/support/game_rows.h"

namespace matgame {
namespace {

// Joins the key into one UTF-8 string with a line feed after each line, so that a test can search
// for whole lines. Only the count follows the games; size, range and seed stay at their defaults,
// even for a 2 x 3 game.
std::string Key(const std::vector<GameMatrix>& games) {
  VariantOptions options;
  options.count = static_cast<int>(games.size());
  std::string text;
  for (const std::string& line : AnswerKeyLines(options, games))
    text += Cp866ToUtf8(line) + "\n";
  return text;
}

TEST(VariantRandomTest, IsTheFixedGeneratorWhateverTheLibrary) {
  // splitmix64's published first outputs from the state 0.
  VariantRandom random(0);
  // Each call moves the state on, so the three checks must keep this order.
  EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFULL);
  EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4ULL);
  EXPECT_EQ(random.Next(), 0x06C45D188009454FULL);
}

TEST(VariantRandomTest, UniformReachesEveryNumberOfTheRangeAndNoOther) {
  struct Case {
    int low, high;
  };
  // A single number, a pair and a range wholly below zero are the edge cases; the generator starts
  // anew from 42 for each.
  for (const Case c : {Case{-9, 9}, Case{0, 1}, Case{5, 5}, Case{-999, -990}}) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    VariantRandom random(42);
    std::set<int> seen;
    for (int k = 0; k < 2000; ++k) {
      const int n = random.Uniform(c.low, c.high);
      ASSERT_GE(n, c.low);
      ASSERT_LE(n, c.high);
      seen.insert(n);
    }
    // The draws have already been held within the bounds, so the count of different ones is
    // enough: -9..9 must give 9 - (-9) + 1 = 19.
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1);
  }
}

TEST(VariantsTest, EveryGameIsWholeInRangeWithoutSaddleAndAwayFromZero) {
  struct Case {
    int count, rows, columns, low, high;
  };
  const Case cases[] = {
      {30, 3, 3, -9, 9},   {20, 2, 2, -9, 9},   {10, 2, 5, 0, 3},
      {10, 12, 12, -1, 1}, {5, 4, 2, 100, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) +
                 " " + std::to_string(c.low) + ".." + std::to_string(c.high));
    VariantOptions options;
    options.count = c.count;
    options.rows = c.rows;
    options.columns = c.columns;
    options.low = c.low;
    options.high = c.high;
    options.seed = 3;
    const auto games = MakeVariants(options);
    ASSERT_TRUE(games.has_value());
    ASSERT_EQ(static_cast<int>(games->size()), c.count);
    std::set<std::string> different;
    for (const GameMatrix& game : *games) {
      ASSERT_EQ(game.RowCount(), c.rows);
      ASSERT_EQ(game.ColumnCount(), c.columns);
      for (int i = 1; i <= c.rows; ++i) {
        for (int j = 1; j <= c.columns; ++j) {
          // The cast cuts off a fraction, so equality holds only for a whole number.
          EXPECT_EQ(game.at(i, j), static_cast<long long>(game.at(i, j)));
          EXPECT_GE(game.at(i, j), c.low);
          EXPECT_LE(game.at(i, j), c.high);
        }
      }
      const ExactSolution solution = SolveExactly(ExactVariant(game));
      // A strict gap between the two pure-strategy bounds means that the game has no saddle point.
      EXPECT_LT(solution.lower, solution.upper);
      EXPECT_TRUE(solution.saddle_points.empty());
      EXPECT_GE(abs(solution.value), mpq_class(1, 10));
      long double largest = 0;
      for (int i = 1; i <= c.rows; ++i) {
        for (int j = 1; j <= c.columns; ++j)
          largest = std::max(largest, std::abs(game.at(i, j)));
      }
      // This bound grows with the entries: a largest entry of 9 asks for |v| above 0.09, which the
      // 1/10 above already covers, but 120 asks for more than 1.2.
      EXPECT_GT(100 * abs(solution.value),
                mpq_class(static_cast<long>(largest)));
      different.insert(GameFileBytes(game, ValueLayout::kTrailingBlank));
    }
    // A set drops repeats, so two equal games would make it smaller than the count.
    EXPECT_EQ(static_cast<int>(different.size()), c.count);
  }
}

TEST(VariantsTest, TheSeedDecidesTheGames) {
  VariantOptions options;
  options.count = 5;
  const auto first = MakeVariants(options);
  const auto again = MakeVariants(options);
  options.seed = 2;
  const auto other = MakeVariants(options);
  ASSERT_TRUE(first && again && other);
  auto bytes = [](const std::vector<GameMatrix>& games) {
    std::vector<std::string> out;
    for (const GameMatrix& game : games)
      out.push_back(GameFileBytes(game, ValueLayout::kTrailingBlank));
    return out;
  };
  EXPECT_EQ(bytes(*first), bytes(*again));
  const auto a = bytes(*first), b = bytes(*other);
  // Compared place by place: one game shared at the same number fails, even if the rest of the
  // lists differ.
  for (std::size_t k = 0; k < a.size(); ++k)
    EXPECT_NE(a[k], b[k]) << k;
}

TEST(VariantsTest, ARangeTooNarrowForTheCountGivesNothing) {
  // 0 and 1 make two 2 x 2 games without a saddle point, both of value 1/2.
  VariantOptions options;
  options.rows = 2;
  options.columns = 2;
  options.low = 0;
  options.high = 1;
  options.count = 2;
  EXPECT_TRUE(MakeVariants(options).has_value());
  // A third game would have to repeat one of the two, so the whole request gives an empty
  // optional, not a shorter list.
  options.count = 3;
  EXPECT_FALSE(MakeVariants(options).has_value());
}

TEST(VariantsTest, FileNamesHaveTwoDigits) {
  EXPECT_EQ(VariantFileName(1), "var01.txt");
  EXPECT_EQ(VariantFileName(10), "var10.txt");
  EXPECT_EQ(VariantFileName(99), "var99.txt");
}

// The first game shrinks to {6, -5}, {-9, 6}, so v = (6*6 - 5*9) / (6 + 5 + 9 + 6) = -9/26. Y3
// keeps its number from the full game although column 1 is gone.
TEST(AnswerKeyTest, SolvesEachGameAndSaysWhatTheReductionAndMethodsDo) {
  struct Case {
    GameMatrix game;
    std::vector<std::string> shown;  // lines the key must have
  };
  const Case cases[] = {
      // Row 3 is dominated by row 1 and then column 1 by column 2 (weakly:
      // equal in row 1).
      {testing::MakeGame({{6, 6, -5}, {-6, -9, 6}, {4, 0, -8}}),
       {" Цена игры v = -9/26 = -0.3461538462", "   X1 = 15/26 = 0.5769230769",
        "   Y3 = 15/26 = 0.5769230769",
        " Сокращение удаляет строку 3 и столбец 1,",
        "   остается игра 2 x 2; доминирование нестрогое.",
        " Методы: итеративный, симплекс.",
        "   после сокращения также: аналитический, графический."}},
      {testing::MakeGame({{3, -1}, {-2, 1}}),
       {" Цена игры v = 1/7 = 0.1428571429", " Сокращение ничего не удаляет.",
        " Методы: итеративный, симплекс, аналитический, графический."}},
      // A 2 x 3 game whose third column is dominated by the first.
      {testing::MakeGame({{1, -1, 2}, {-1, 1, 0}}),
       {" Сокращение удаляет столбец 3,", "   остается игра 2 x 2.",
        " Методы: итеративный, симплекс, графический.",
        "   после сокращения также: аналитический."}},
  };
  for (const Case& c : cases) {
    const std::string key = Key({c.game});
    SCOPED_TRACE(key);
    // The line feeds on both sides demand the whole line, so extra text after a fraction fails.
    // The key's very first line could not be found this way, having no line feed before it.
    for (const std::string& line : c.shown)
      EXPECT_NE(key.find("\n" + line + "\n"), std::string::npos) << line;
    EXPECT_NE(key.find("\n Вариант 1\n Файл данных: var01.txt"),
              std::string::npos);
  }
}

TEST(AnswerKeyTest, LinesFitTheViewerForTheWidestGames) {
  VariantOptions options;
  options.count = 3;
  options.rows = 12;
  options.columns = 12;
  options.low = -999;
  options.high = 999;
  options.seed = 123456789012345ULL;
  const auto games = MakeVariants(options);
  ASSERT_TRUE(games);
  // CP866 takes one byte a character, so size() is the width on the screen; in UTF-8 the Cyrillic
  // letters would count twice.
  for (const std::string& line : AnswerKeyLines(options, *games))
    EXPECT_LE(line.size(), 78u) << Cp866ToUtf8(line);
}

}  // namespace
}  // namespace matgame
