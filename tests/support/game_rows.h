// Games written as lists of rows, for the tests: MakeGame({{3, -1}, {-2, 1}}).
#pragma once

#include <cstddef>
#include <vector>

#include "data/game_matrix.h"

namespace matgame::testing {

using Rows = std::vector<std::vector<long double>>;

// The width comes from the first row alone, so all rows must be equally long. Indices shift from
// 0-based to the matrix's 1-based, and an empty list gives a 0 by 0 game.
inline GameMatrix MakeGame(const Rows& rows) {
  GameMatrix game(static_cast<int>(rows.size()),
                  rows.empty() ? 0 : static_cast<int>(rows[0].size()));
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j)
      game.at(static_cast<int>(i) + 1, static_cast<int>(j) + 1) = rows[i][j];
  return game;
}

// Rows without columns come back as empty rows, so the row count survives.
inline Rows RowsOf(const GameMatrix& game) {
  Rows rows;
  for (int i = 1; i <= game.RowCount(); ++i) {
    rows.emplace_back();
    for (int j = 1; j <= game.ColumnCount(); ++j)
      rows.back().push_back(game.at(i, j));
  }
  return rows;
}

}  // namespace matgame::testing
