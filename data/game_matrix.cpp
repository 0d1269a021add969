/*
 * Keeps a game's payoffs in a fixed block with twelve places to every row, so rows and columns can
 * be dropped by shifting values in place. Element access passes through Place, which turns
 * positions counted from 1 into an index and refuses those outside the current counts. FromCounts
 * answers unusable reals with nothing, where the constructor throws.
 */
#include "data/game_matrix.h"

#include <cmath>
#include <stdexcept>

namespace matgame {

namespace {

void CheckCount(int count) {
  if (count < 0 || count > GameMatrix::kMaxSize)
    throw std::out_of_range("game count outside 0..12");
}

}  // namespace

bool IsValidCount(long double count) {
  // A NaN or an infinity fails one of the bounds, so neither reaches the conversion to int.
  return count >= 0 && count <= GameMatrix::kMaxSize &&
         count == std::floor(count);
}

GameMatrix::GameMatrix(int rows, int columns) : rows_(rows), columns_(columns) {
  CheckCount(rows);
  CheckCount(columns);
}

std::optional<GameMatrix> GameMatrix::FromCounts(long double rows,
                                                 long double columns) {
  if (!IsValidCount(rows) || !IsValidCount(columns))
    return std::nullopt;
  // Whole and within 0..12: the conversion is exact.
  return GameMatrix(static_cast<int>(rows), static_cast<int>(columns));
}

std::size_t GameMatrix::Place(int i, int j) const {
  if (i < 1 || i > rows_ || j < 1 || j > columns_)
    throw std::out_of_range("game element outside the game");
  // Row 2, column 3 is index 12 + 2 = 14, whatever the column count.
  return static_cast<std::size_t>((i - 1) * kMaxSize + (j - 1));
}

void GameMatrix::RemoveRow(int i) {
  if (i < 1 || i > rows_)
    throw std::out_of_range("game row outside the game");
  for (int r = i; r < rows_; ++r)
    for (int j = 1; j <= columns_; ++j)
      at(r, j) = at(r + 1, j);
  // Places outside the game stay zero, so that equal games compare equal.
  for (int j = 1; j <= columns_; ++j)
    at(rows_, j) = 0;
  // Lowered last, since at() must still reach the old last row to clear it.
  --rows_;
}

void GameMatrix::RemoveColumn(int j) {
  if (j < 1 || j > columns_)
    throw std::out_of_range("game column outside the game");
  for (int i = 1; i <= rows_; ++i) {
    for (int c = j; c < columns_; ++c)
      at(i, c) = at(i, c + 1);
    at(i, columns_) = 0;
  }
  --columns_;
}

}  // namespace matgame
