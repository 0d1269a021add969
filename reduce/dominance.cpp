/*
 * Shrinks a payoff matrix by searching for one removable row or column at a time. Finders compare
 * lines pairwise and return the pair as places in the current matrix, without changing it;
 * separate code then takes the line out. The single-step functions drop the pair once used, while
 * the logged reduction first turns its places into the entered game's numbers. Those numbers sit
 * in two arrays that must shrink in step with the matrix, or later log entries would name the
 * wrong lines.
 */
#include "reduce/dominance.h"

#include <cstddef>
#include <optional>

#include "rt/real48.h"

namespace matgame {

namespace {

int Rows(const GameMatrix& game) {
  return game.RowCount();
}
int Columns(const GameMatrix& game) {
  return game.ColumnCount();
}

// Exact comparison with no tolerance, so whether two rows count as equal depends on the precision
// the elements were rounded to beforehand.
bool RowsEqual(const GameMatrix& game, int a, int k) {
  for (int j = 1; j <= Columns(game); ++j)
    if (game.at(a, j) != game.at(k, j))
      return false;
  return true;
}

bool ColumnsEqual(const GameMatrix& game, int a, int k) {
  for (int i = 1; i <= Rows(game); ++i)
    if (game.at(i, a) != game.at(i, k))
      return false;
  return true;
}

}  // namespace

GameMatrix ToWorkingMatrix(const GameMatrix& game) {
  GameMatrix work(Rows(game), Columns(game));
  // Bounds come from the copy, not from the source, because the copy's counts may have been cut to
  // the storage.
  for (int i = 1; i <= Rows(work); ++i)
    for (int j = 1; j <= Columns(work); ++j)
      work.at(i, j) = ToReal48(game.at(i, j));
  return work;
}

void RemoveRow(GameMatrix& game, int d) {
  const int m = Rows(game);
  // A place outside the matrix is ignored and leaves the game unchanged.
  if (d < 1 || d > m)
    return;
  game.RemoveRow(d);
}

void RemoveColumn(GameMatrix& game, int d) {
  const int n = Columns(game);
  if (d < 1 || d > n)
    return;
  game.RemoveColumn(d);
}

namespace {

// The pair a step acts on: `removed` goes, `kept` is the line it was
// compared with; both are places in the current matrix.
struct Removal {
  ReductionStep::Kind kind;
  int removed;
  int kept;
  bool weak;
};

// Every kind not named here is handled as a column, so a new row kind must be added to this test.
bool RemovesRow(ReductionStep::Kind kind) {
  return kind == ReductionStep::Kind::kDuplicateRow ||
         kind == ReductionStep::Kind::kDominatedRow;
}

std::optional<Removal> FindDuplicateRow(const GameMatrix& game) {
  if (game.RowCount() == 2)
    return std::nullopt;
  const int m = Rows(game);
  // The later row of a pair goes, so the earliest copy keeps its place. Of three equal rows, one
  // call gives up only the second.
  for (int a = 1; a < m; ++a)
    for (int k = a + 1; k <= m; ++k)
      if (RowsEqual(game, a, k))
        return Removal{ReductionStep::Kind::kDuplicateRow, k, a, false};
  return std::nullopt;
}

std::optional<Removal> FindDuplicateColumn(const GameMatrix& game) {
  if (game.ColumnCount() == 2)
    return std::nullopt;
  const int n = Columns(game);
  for (int a = 1; a < n; ++a)
    for (int k = a + 1; k <= n; ++k)
      if (ColumnsEqual(game, a, k))
        return Removal{ReductionStep::Kind::kDuplicateColumn, k, a, false};
  return std::nullopt;
}

std::optional<Removal> FindDominatedRow(const GameMatrix& game) {
  if (game.RowCount() == 2)
    return std::nullopt;
  const int m = Rows(game);
  const int n = Columns(game);
  for (int a = 1; a < m; ++a) {
    for (int k = a + 1; k <= m; ++k) {
      int greater = 0;
      int less = 0;
      int equal = 0;
      for (int j = 1; j <= n; ++j) {
        if (game.at(a, j) > game.at(k, j))
          ++greater;
        else if (game.at(a, j) < game.at(k, j))
          ++less;
        else
          ++equal;
      }
      // Row a is nowhere less, so k goes. With a = (3, 5) and k = (3, 4), greater is 1 and equal
      // is 1, which makes n = 2, and the removal is weak. Fully equal rows also stop here, so the
      // later one goes.
      if (greater + equal == n)
        return Removal{ReductionStep::Kind::kDominatedRow, k, a, equal > 0};
      if (less + equal == n)
        return Removal{ReductionStep::Kind::kDominatedRow, a, k, equal > 0};
    }
  }
  return std::nullopt;
}

std::optional<Removal> FindDominatedColumn(const GameMatrix& game) {
  if (game.ColumnCount() == 2)
    return std::nullopt;
  const int m = Rows(game);
  const int n = Columns(game);
  for (int a = 1; a < n; ++a) {
    for (int k = a + 1; k <= n; ++k) {
      int k_greater = 0;
      int a_greater = 0;
      int equal = 0;
      for (int i = 1; i <= m; ++i) {
        if (game.at(i, k) > game.at(i, a))
          ++k_greater;
        else if (game.at(i, k) < game.at(i, a))
          ++a_greater;
        else
          ++equal;
      }
      // The mirror of the row test: the greater column goes. With a = (1, 4) and k = (2, 4),
      // k_greater is 1 and equal is 1, so k is removed as weak.
      if (k_greater + equal == m)
        return Removal{ReductionStep::Kind::kDominatedColumn, k, a, equal > 0};
      if (a_greater + equal == m)
        return Removal{ReductionStep::Kind::kDominatedColumn, a, k, equal > 0};
    }
  }
  return std::nullopt;
}

// Takes the line out of the matrix and out of the numbering beside it.
void Apply(const Removal& removal,
           GameMatrix& game,
           std::array<int, GameMatrix::kMaxSize + 1>& row_numbers,
           std::array<int, GameMatrix::kMaxSize + 1>& column_numbers) {
  const bool row = RemovesRow(removal.kind);
  auto& numbers = row ? row_numbers : column_numbers;
  // Taken before the removal, since the shift below needs the old count. Removing place 2 from
  // numbers 1, 2, 3, 4 leaves 1, 3, 4, 4; the last slot is stale and lies beyond the new count.
  const int count = row ? Rows(game) : Columns(game);
  for (int i = removal.removed; i < count; ++i)
    numbers[static_cast<std::size_t>(i)] =
        numbers[static_cast<std::size_t>(i) + 1];
  if (row)
    RemoveRow(game, removal.removed);
  else
    RemoveColumn(game, removal.removed);
}

void RemoveFound(GameMatrix& game, const std::optional<Removal>& removal) {
  if (!removal)
    return;
  if (RemovesRow(removal->kind))
    RemoveRow(game, removal->removed);
  else
    RemoveColumn(game, removal->removed);
}

}  // namespace

// Compares the elements as they stand: unlike the full reduction, the single steps do no rounding
// first.
void RemoveDuplicateRow(GameMatrix& game) {
  RemoveFound(game, FindDuplicateRow(game));
}

void RemoveDuplicateColumn(GameMatrix& game) {
  RemoveFound(game, FindDuplicateColumn(game));
}

void RemoveDominatedRow(GameMatrix& game) {
  RemoveFound(game, FindDominatedRow(game));
}

void RemoveDominatedColumn(GameMatrix& game) {
  RemoveFound(game, FindDominatedColumn(game));
}

ReductionLog ReduceGameWithSteps(const GameMatrix& game) {
  ReductionLog log;
  log.reduced = ToWorkingMatrix(game);
  // An alias, so each removal below edits the matrix that the log returns.
  GameMatrix& work = log.reduced;
  // At the start every line's number is its own place.
  for (int i = 0; i <= GameMatrix::kMaxSize; ++i) {
    log.row_numbers[static_cast<std::size_t>(i)] = i;
    log.column_numbers[static_cast<std::size_t>(i)] = i;
  }
  using Finder = std::optional<Removal> (*)(const GameMatrix&);
  constexpr Finder kSteps[] = {FindDuplicateRow, FindDuplicateColumn,
                               FindDominatedRow, FindDominatedColumn};
  for (int pass = 1;; ++pass) {
    const int m = work.RowCount();
    const int n = work.ColumnCount();
    // Each finder sees the matrix as the previous one left it, so a pass can remove up to four
    // lines.
    for (Finder find : kSteps) {
      const std::optional<Removal> removal = find(work);
      if (!removal)
        continue;
      const auto& numbers =
          RemovesRow(removal->kind) ? log.row_numbers : log.column_numbers;
      // Must come before Apply: the shift would put the next line's number at the removed place.
      log.steps.push_back({removal->kind, pass,
                           numbers[static_cast<std::size_t>(removal->removed)],
                           numbers[static_cast<std::size_t>(removal->kept)],
                           removal->weak});
      Apply(*removal, work, log.row_numbers, log.column_numbers);
    }
    const bool changed = work.RowCount() != m || work.ColumnCount() != n;
    // Another pass is needed after a change because a lost row can make a column dominated, and
    // the reverse. Every repeated pass has removed a line, so the loop ends. A 2 x 5 game goes on,
    // as its columns can still shrink.
    if (!changed || !(work.RowCount() > 2 || work.ColumnCount() > 2))
      break;
  }
  return log;
}

GameMatrix ReduceGame(const GameMatrix& game) {
  return ReduceGameWithSteps(game).reduced;
}

}  // namespace matgame
