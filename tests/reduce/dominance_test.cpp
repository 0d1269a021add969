/*
 * Checks the pairwise reduction of a game matrix at three levels: one step on its own, the
 * repeated passes of ReduceGame, and the rounded working copy on which elements are compared.
 * Matrices are built from literal rows by MakeGame and read back through RowsOf, so an expectation
 * covers both the surviving values and their order. The step functions change the matrix they are
 * given, while ReduceGame returns its result.
 */
#include "reduce/dominance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rt/run_error.h"
#include "tests/support/game_rows.h"

namespace matgame {
namespace {

using testing::MakeGame;
using testing::Rows;
using testing::RowsOf;

struct StepCase {
  std::string name;
  // Returns nothing, so a step that declines to act shows only as before equal to after.
  void (*step)(GameMatrix&);
  Rows before;
  Rows after;
};

// One call of one step: which line goes, and when the step does nothing.
TEST(ReductionSteps, RemoveAtMostOneLineInScanningOrder) {
  // A row goes when it is nowhere larger than another, a column when it is nowhere smaller. The
  // pair order matters in the first case: pair (1, 4) is met before (2, 3), so row 4 goes and both
  // copies of {3, 4} stay. Each step's limit of two counts only its own kind of line, hence the
  // skipped games with three lines the other way.
  const StepCase cases[] = {
      {"duplicate row: the later copy goes, first pair first",
       RemoveDuplicateRow,
       {{1, 2}, {3, 4}, {3, 4}, {1, 2}},
       {{1, 2}, {3, 4}, {3, 4}}},
      {"duplicate row: skipped at two rows",
       RemoveDuplicateRow,
       {{1, 2, 3}, {1, 2, 3}},
       {{1, 2, 3}, {1, 2, 3}}},
      {"duplicate row: rows that differ in one column stay",
       RemoveDuplicateRow,
       {{1, 2}, {1, 3}, {0, 2}},
       {{1, 2}, {1, 3}, {0, 2}}},
      {"duplicate column: the later copy goes",
       RemoveDuplicateColumn,
       {{1, 5, 1}, {2, 6, 2}},
       {{1, 5}, {2, 6}}},
      {"duplicate column: skipped at two columns",
       RemoveDuplicateColumn,
       {{1, 1}, {2, 2}, {3, 3}},
       {{1, 1}, {2, 2}, {3, 3}}},
      {"dominated row: a later, smaller row goes",
       RemoveDominatedRow,
       {{5, 5}, {9, 0}, {4, 5}},
       {{5, 5}, {9, 0}}},
      {"dominated row: an earlier, smaller row goes",
       RemoveDominatedRow,
       {{1, 1}, {9, 0}, {2, 1}},
       {{9, 0}, {2, 1}}},
      {"dominated row: of two equal rows the later goes",
       RemoveDominatedRow,
       {{7, 0}, {3, 3}, {3, 3}},
       {{7, 0}, {3, 3}}},
      {"dominated row: skipped at two rows",
       RemoveDominatedRow,
       {{1, 1, 1}, {2, 2, 2}},
       {{1, 1, 1}, {2, 2, 2}}},
      {"dominated column: a later, larger column goes",
       RemoveDominatedColumn,
       {{1, 0, 2}, {1, 5, 1}},
       {{1, 0}, {1, 5}}},
      {"dominated column: an earlier, larger column goes",
       RemoveDominatedColumn,
       {{4, 0, 3}, {4, 5, 1}},
       {{0, 3}, {5, 1}}},
      {"dominated column: of two equal columns the later goes",
       RemoveDominatedColumn,
       {{0, 2, 2}, {9, 1, 1}},
       {{0, 2}, {9, 1}}},
      {"dominated column: skipped at two columns",
       RemoveDominatedColumn,
       {{1, 2}, {1, 2}, {1, 2}},
       {{1, 2}, {1, 2}, {1, 2}}},
      {"no pair qualifies",
       RemoveDominatedRow,
       {{0, 1, -1}, {-1, 0, 1}, {1, -1, 0}},
       {{0, 1, -1}, {-1, 0, 1}, {1, -1, 0}}},
  };
  for (const StepCase& c : cases) {
    GameMatrix game = MakeGame(c.before);
    c.step(game);
    EXPECT_EQ(RowsOf(game), c.after) << c.name;
  }
}

TEST(ReductionSteps, RemovedLineLeavesTheOthersInOrder) {
  GameMatrix game = MakeGame(
      {{11, 12, 13, 14}, {21, 22, 23, 24}, {31, 32, 33, 34}, {41, 42, 43, 44}});
  // Line numbers start at 1: this drops the row beginning with 21, and the next call drops the
  // column headed by 11.
  RemoveRow(game, 2);
  RemoveColumn(game, 1);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(RowsOf(game), (Rows{{12, 13, 14}, {32, 33, 34}, {42, 43, 44}}));
  EXPECT_EQ(game.RowCount(), 3);
  EXPECT_EQ(game.ColumnCount(), 3);
}

struct ReduceCase {
  std::string name;
  Rows entered;
  Rows reduced;
};

// Within a pass the row steps come before the column steps, and each removes at most one line. In
// the saddle point case, pass one drops row 1 (below row 2) and column 2 (above column 1); pass
// two drops rows and columns numbered 3 as entered, leaving rows 2 and 4 with columns 1 and 4.
TEST(ReduceGame, PassesUntilNothingChangesOrBothCountsAreTwo) {
  const ReduceCase cases[] = {
      {"two rows: only the column steps run; column 2 >= column 1 goes",
       {{1, 2, 3}, {4, 5, 6}},
       {{1, 3}, {4, 6}}},
      {"a copy goes; at two rows a dominated row stays",
       {{1, 2}, {3, 4}, {1, 2}},
       {{1, 2}, {3, 4}}},
      {"a column in the first pass, a row in the second",
       {{3, 1, 4}, {1, 5, 9}, {2, 6, 5}},
       {{3, 1}, {2, 6}}},
      {"one row: one column per pass, the larger of the first pair",
       {{5, 1, 7}},
       {{1, 7}}},
      {"one row of equal values: the later ones go", {{4, 4, 4, 4}}, {{4, 4}}},
      {"one column: the smaller rows go down to two",
       {{3}, {1}, {2}, {0}},
       {{3}, {0}}},
      {"nothing dominated: left as it is",
       {{0, 1, -1}, {-1, 0, 1}, {1, -1, 0}},
       {{0, 1, -1}, {-1, 0, 1}, {1, -1, 0}}},
      {"a saddle point shrinks to two by two",
       {{1, 2, 3, 4}, {2, 3, 4, 5}, {0, 1, 2, 3}, {-1, 0, 1, 2}},
       {{2, 5}, {-1, 2}}},
      {"negative values and fractions",
       {{-0.5, -2.25, 1}, {-0.5, -2.25, 1}, {-1.5, 3.125, -4}},
       {{-0.5, -2.25, 1}, {-1.5, 3.125, -4}}},
  };
  for (const ReduceCase& c : cases) {
    EXPECT_EQ(RowsOf(ReduceGame(MakeGame(c.entered))), c.reduced) << c.name;
  }
}

TEST(ReduceGame, OneByOneAndEmptyGamesPassUnchanged) {
  EXPECT_EQ(RowsOf(ReduceGame(MakeGame({{42}}))), (Rows{{42}}));
  // With no lines at all the passes must still end, and both counts stay zero.
  GameMatrix empty = ReduceGame(GameMatrix{});
  EXPECT_EQ(empty.RowCount(), 0);
  EXPECT_EQ(empty.ColumnCount(), 0);
}

// Values that only differ beyond the 40-bit significand of a 48-bit real are
// one value to the reduction; a difference inside it is kept. Row 2 is below
// row 1 only once 1 + d has become 1.
TEST(ReduceGame, ComparesElementsAsFortyEightBitReals) {
  // With 40 significant bits the last bit of 1 is worth 2^-39, so adding 2^-45 rounds back to 1,
  // while 2^-30 survives.
  const long double tiny = std::ldexp(1.0L, -45);   // below 1's last bit
  const long double small = std::ldexp(1.0L, -30);  // well inside
  EXPECT_EQ(RowsOf(ReduceGame(MakeGame({{1, 5}, {1 + tiny, 4}, {0, 9}}))),
            (Rows{{1, 5}, {0, 9}}));
  // Here 1 + small stays above 1 while 4 is below 5, so neither row dominates the other. The third
  // row keeps the game above two rows, where row steps still run.
  EXPECT_EQ(RowsOf(ReduceGame(MakeGame({{1, 5}, {1 + small, 4}, {0, 9}}))),
            (Rows{{1, 5}, {1 + small, 4}, {0, 9}}));
}

TEST(ReduceGame, WorkingValuesAreRounded) {
  const GameMatrix game = MakeGame({{0.1L, 1}, {2, 3}, {4, 0}});
  const GameMatrix work = ToWorkingMatrix(game);
  // 0.1 has no finite binary form, so cutting it to 40 bits must change it; the error is below
  // 1e-13, well within the tolerance that follows. The 3 is exact.
  EXPECT_NE(work.at(1, 1), 0.1L);
  EXPECT_NEAR(static_cast<double>(work.at(1, 1)), 0.1, 1e-12);
  EXPECT_EQ(work.at(2, 2), 3);
}

TEST(ReduceGame, ValueBeyondTheFortyEightBitRangeStopsTheProgram) {
  // 1e39 fits a long double but exceeds the 48-bit real's maximum of about 1.7e38, so the failure
  // comes from the conversion and not from building the game.
  const GameMatrix game = MakeGame({{1e39L, 1}, {2, 3}, {4, 0}});
  try {
    ToWorkingMatrix(game);
    // Reached only if the conversion returns normally; without it a missing exception would let
    // the test pass.
    FAIL() << "no run-time error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code(), 205);
  }
}

}  // namespace
}  // namespace matgame
