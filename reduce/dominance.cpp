#include "reduce/dominance.h"

#include "rt/real48.h"

namespace matgame {

namespace {

int Rows(const GameMatrix& game) {
  return StoredCount(game.rows);
}
int Columns(const GameMatrix& game) {
  return StoredCount(game.columns);
}

bool RowsEqual(const GameMatrix& game, int a, int k) {
  for (int j = 1; j <= Columns(game); ++j)
    if (game.a[a][j] != game.a[k][j])
      return false;
  return true;
}

bool ColumnsEqual(const GameMatrix& game, int a, int k) {
  for (int i = 1; i <= Rows(game); ++i)
    if (game.a[i][a] != game.a[i][k])
      return false;
  return true;
}

}  // namespace

GameMatrix ToWorkingMatrix(const GameMatrix& game) {
  GameMatrix work;
  work.rows = Rows(game);
  work.columns = Columns(game);
  for (int i = 1; i <= Rows(work); ++i)
    for (int j = 1; j <= Columns(work); ++j)
      work.a[i][j] = ToReal48(game.a[i][j]);
  return work;
}

void RemoveRow(GameMatrix& game, int d) {
  const int m = Rows(game);
  if (d < 1 || d > m)
    return;
  for (int i = d; i < m; ++i)
    for (int j = 1; j <= GameMatrix::kMaxSize; ++j)
      game.a[i][j] = game.a[i + 1][j];
  game.rows = m - 1;
}

void RemoveColumn(GameMatrix& game, int d) {
  const int n = Columns(game);
  if (d < 1 || d > n)
    return;
  for (int i = 1; i <= GameMatrix::kMaxSize; ++i)
    for (int j = d; j < n; ++j)
      game.a[i][j] = game.a[i][j + 1];
  game.columns = n - 1;
}

void RemoveDuplicateRow(GameMatrix& game) {
  if (game.rows == 2)
    return;
  const int m = Rows(game);
  for (int a = 1; a < m; ++a)
    for (int k = a + 1; k <= m; ++k)
      if (RowsEqual(game, a, k)) {
        RemoveRow(game, k);
        return;
      }
}

void RemoveDuplicateColumn(GameMatrix& game) {
  if (game.columns == 2)
    return;
  const int n = Columns(game);
  for (int a = 1; a < n; ++a)
    for (int k = a + 1; k <= n; ++k)
      if (ColumnsEqual(game, a, k)) {
        RemoveColumn(game, k);
        return;
      }
}

void RemoveDominatedRow(GameMatrix& game) {
  if (game.rows == 2)
    return;
  const int m = Rows(game);
  const int n = Columns(game);
  for (int a = 1; a < m; ++a) {
    for (int k = a + 1; k <= m; ++k) {
      int greater = 0;
      int less = 0;
      int equal = 0;
      for (int j = 1; j <= n; ++j) {
        if (game.a[a][j] > game.a[k][j])
          ++greater;
        else if (game.a[a][j] < game.a[k][j])
          ++less;
        else
          ++equal;
      }
      if (greater + equal == n) {
        RemoveRow(game, k);
        return;
      }
      if (less + equal == n) {
        RemoveRow(game, a);
        return;
      }
    }
  }
}

void RemoveDominatedColumn(GameMatrix& game) {
  if (game.columns == 2)
    return;
  const int m = Rows(game);
  const int n = Columns(game);
  for (int a = 1; a < n; ++a) {
    for (int k = a + 1; k <= n; ++k) {
      int k_greater = 0;
      int a_greater = 0;
      int equal = 0;
      for (int i = 1; i <= m; ++i) {
        if (game.a[i][k] > game.a[i][a])
          ++k_greater;
        else if (game.a[i][k] < game.a[i][a])
          ++a_greater;
        else
          ++equal;
      }
      if (k_greater + equal == m) {
        RemoveColumn(game, k);
        return;
      }
      if (a_greater + equal == m) {
        RemoveColumn(game, a);
        return;
      }
    }
  }
}

GameMatrix ReduceGame(const GameMatrix& game) {
  GameMatrix work = ToWorkingMatrix(game);
  for (;;) {
    const long double m = work.rows;
    const long double n = work.columns;
    RemoveDuplicateRow(work);
    RemoveDuplicateColumn(work);
    RemoveDominatedRow(work);
    RemoveDominatedColumn(work);
    const bool changed = work.rows != m || work.columns != n;
    if (!changed || !(work.rows > 2 || work.columns > 2))
      break;
  }
  return work;
}

}  // namespace matgame
