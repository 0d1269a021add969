/*
 * Checks the LP oracle against small games whose values can be worked out by hand, so that solver
 * tests can lean on it. The cases cover saddle points, mixed strategies, single rows and columns,
 * and negative values.
 */
#include "tests/support/lp_oracle.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tests/support/game_rows.h"

namespace matgame::testing {
namespace {

struct OracleCase {
  const char* name;
  GameMatrix game;
  long double value;
};

TEST(LpOracle, KnownGameValues) {
  const OracleCase cases[] = {
      {"matching pennies", MakeGame({{1, -1}, {-1, 1}}), 0},
      {"one cell", MakeGame({{4}}), 4},
      {"negative cell", MakeGame({{-2.5}}), -2.5},
      {"saddle point", MakeGame({{3, 5}, {1, 7}}), 3},
      // Mixed 2x2: (a d - b c) / (a + d - b - c) = (4*3 - 1*2) / 4.
      {"mixed 2x2", MakeGame({{4, 1}, {2, 3}}), 2.5},
      {"one row takes the minimum", MakeGame({{2, -1, 5}}), -1},
      {"one column takes the maximum", MakeGame({{2}, {-1}, {5}}), 5},
      // Rock-paper-scissors shifted by 1.
      {"rps", MakeGame({{1, 0, 2}, {2, 1, 0}, {0, 2, 1}}), 1},
  };
  // The simplex works in floating point, so values are compared within a tolerance.
  for (const auto& c : cases)
    EXPECT_NEAR(static_cast<double>(GameValueByGlpk(c.game)),
                static_cast<double>(c.value), 1e-9)
        << c.name;
}

// A game lacking a dimension returns before any LP is built, so exact equality holds.
TEST(LpOracle, EmptyGameHasValueZero) {
  GameMatrix g;
  EXPECT_EQ(GameValueByGlpk(g), 0);
  EXPECT_EQ(GameValueByGlpk(GameMatrix(3, 0)), 0);
}

}  // namespace
}  // namespace matgame::testing
