// The analytic method for 2 x 2 games: the closed formulas for both players'
// optimal mixed strategies and the value, and the bytes of "2x2.txt".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/game_matrix.h"

namespace matgame {

// The solution of the game made of the first four elements of a matrix.
// Every real here is stored as a 48-bit real.
struct AnalyticSolution {
  // More than 2 rows or more than 2 columns: the user is warned and the
  // first four elements in row order are used.
  bool size_warning = false;
  // g11, g12 (first row), g21, g22 (second row).
  long double g[4] = {};
  long double d = 0;
  // D is exactly 0: nothing below is computed.
  bool zero_divisor = true;
  long double x1 = 0, x2 = 0;
  long double y1 = 0, y2 = 0;
  long double v = 0;
  // The first element (in row order) that is the least of its row and the
  // greatest of its column, rows and columns from 1; 0 when there is none.
  // The formulas' equalizing answer then means nothing (it may hold
  // negative probabilities): X, Y and V are the saddle point's pure
  // strategies and its element instead.
  int saddle_row = 0;
  int saddle_column = 0;
};

// Solves the game; the matrix values pass through the 48-bit real first.
AnalyticSolution SolveAnalytic(const GameMatrix& game);

// Lines 1 and 2 of "2x2.txt": all of it when the denominator is zero.
std::vector<std::string> AnalyticHeadLines();
// Lines 3 to 15: the game, the strategies and the value.
std::vector<std::string> AnalyticReportLines(const AnalyticSolution& s);
// The whole file as written, CR LF after every line.
std::string AnalyticFileBytes(const AnalyticSolution& s);

// The result lines of the work area, from its row 5.
std::vector<std::string> AnalyticScreenLines(const AnalyticSolution& s);

}  // namespace matgame
