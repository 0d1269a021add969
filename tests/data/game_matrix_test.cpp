/*
 * Checks the limits a game matrix keeps: counts from 0 to 12, places numbered from 1 and bounded
 * by the current size, and removal that closes the gap. Counts from outside go through FromCounts,
 * which answers a bad pair with an empty optional, while the constructor throws out_of_range.
 */
#include "data/game_matrix.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

#include "tests/support/game_rows.h"

namespace matgame {
namespace {

using testing::MakeGame;
using testing::Rows;
using testing::RowsOf;

TEST(GameMatrixCounts, OnlyWholeNumbersUpTo12MakeAGame) {
  constexpr long double kInf = std::numeric_limits<long double>::infinity();
  constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    long double rows, columns;
    bool valid;
  };
  // NaN compares false with everything, so a check asking only whether a count is too small or too
  // large would let it through. 1e30 does not fit an int, so the range has to be tested before any
  // conversion.
  const Case cases[] = {
      {0, 0, true},      {12, 12, true},         {3, 1e1L, true},
      {-1, 2, false},    {2, 13, false},         {2.5L, 2, false},
      {kNaN, 2, false},  {2, kInf, false},       {1e30L, 1, false},
      {-kInf, 1, false}, {12.000001L, 1, false},
  };
  for (const Case& c : cases) {
    const std::optional<GameMatrix> game =
        GameMatrix::FromCounts(c.rows, c.columns);
    ASSERT_EQ(game.has_value(), c.valid) << c.rows << " x " << c.columns;
    if (game) {
      EXPECT_EQ(game->RowCount(), static_cast<int>(c.rows));
      EXPECT_EQ(game->ColumnCount(), static_cast<int>(c.columns));
    }
  }
  EXPECT_THROW(GameMatrix(13, 1), std::out_of_range);
  EXPECT_THROW(GameMatrix(1, -1), std::out_of_range);
}

TEST(GameMatrixAccess, PlacesOutsideTheGameAreRefused) {
  GameMatrix game(2, 3);
  game.at(2, 3) = 7;
  EXPECT_EQ(game.at(2, 3), 7);
  EXPECT_EQ(game.at(1, 1), 0);
  // Places such as (3, 1) and (1, 4) lie within 12 x 12 but outside this 2 x 3 game.
  const int outside[][2] = {{0, 1}, {1, 0}, {3, 1}, {1, 4}, {-1, 2}, {13, 13}};
  for (const auto& place : outside)
    EXPECT_THROW(game.at(place[0], place[1]), std::out_of_range)
        << place[0] << ", " << place[1];
  EXPECT_THROW(GameMatrix{}.at(1, 1), std::out_of_range);
}

// Removing moves the later lines up and leaves no trace of the removed one:
// the result equals the game built without it.
TEST(GameMatrixRemoval, RemovedLineLeavesTheGameBuiltWithoutIt) {
  GameMatrix game = MakeGame({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  game.RemoveRow(2);
  EXPECT_EQ(RowsOf(game), (Rows{{1, 2, 3}, {7, 8, 9}}));
  game.RemoveColumn(1);
  EXPECT_EQ(game, MakeGame({{2, 3}, {8, 9}}));
  // Row 2 goes first, since after removing row 1 there would be no row 2 left. The column count
  // survives the loss of all rows, giving 0 x 2.
  game.RemoveRow(2);
  game.RemoveRow(1);
  EXPECT_EQ(game, GameMatrix(0, 2));
  EXPECT_THROW(game.RemoveRow(1), std::out_of_range);
  EXPECT_THROW(game.RemoveColumn(3), std::out_of_range);
}

}  // namespace
}  // namespace matgame
