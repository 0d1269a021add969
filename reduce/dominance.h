// The reduction of a game by identical and dominated strategies, over the
// matrix alone (no screen). Rows belong to the maximising player, so a row
// that is nowhere greater than another goes; columns belong to the
// minimising player, so a column that is nowhere less than another goes.
// No dimension is brought below 2.
#pragma once

#include <array>
#include <vector>

#include "data/game_matrix.h"

namespace matgame {

// The working copy of a game: every element rounded to a 48-bit real, the
// form in which elements are compared. Counts outside 0..12 are cut to the
// storage.
GameMatrix ToWorkingMatrix(const GameMatrix& game);

// The four steps of a pass. Each removes at most one row or column (the
// first qualifying pair, a < k, in scanning order); the caller sees a
// removal by the change of the count. Each is skipped when its count is 2.
void RemoveDuplicateRow(GameMatrix& game);
void RemoveDuplicateColumn(GameMatrix& game);
void RemoveDominatedRow(GameMatrix& game);
void RemoveDominatedColumn(GameMatrix& game);

// Takes out row (column) d: the later ones move up (left) one place.
void RemoveRow(GameMatrix& game, int d);
void RemoveColumn(GameMatrix& game, int d);

// Passes of the four steps, repeated while a pass changed a count and one
// of them is still above 2. Works on the working copy of `game`.
GameMatrix ReduceGame(const GameMatrix& game);

// One removal, with the lines named by their numbers in the game as entered
// (not by their place in the shrinking matrix), as the student must report.
struct ReductionStep {
  enum class Kind {
    kDuplicateRow,
    kDuplicateColumn,
    kDominatedRow,
    kDominatedColumn
  };
  Kind kind;
  int pass;     // 1, 2, ...
  int removed;  // the line that went
  int kept;     // the line it was compared with
  // Dominated with equality in some place: non-strict dominance, which
  // keeps the value and at least one optimal strategy but may lose others.
  // A duplicate is not counted: its strategies live on in the copy kept.
  bool weak;
};

// What ReduceGame does, step by step.
struct ReductionLog {
  GameMatrix reduced;
  std::vector<ReductionStep> steps;
  // The numbers in the game as entered of the rows and columns that remain,
  // indexed from 1 like the matrix.
  std::array<int, GameMatrix::kMaxSize + 1> row_numbers{};
  std::array<int, GameMatrix::kMaxSize + 1> column_numbers{};
};

ReductionLog ReduceGameWithSteps(const GameMatrix& game);

}  // namespace matgame
