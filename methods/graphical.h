// The graphical method for games in which one player has two strategies:
// the lines of the other player's strategies over the mixing probability,
// the highest point of their lower envelope (2 x n) or the lowest point of
// their upper envelope (m x 2). The picture of them is
// methods/graphical_picture.h, the texts of the result
// methods/graphical_report.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/game_matrix.h"

namespace matgame {

enum class GraphicalCase {
  // Neither 2 rows nor 2 columns, or no rows or no columns at all.
  kRefused,
  // One row or one column: solved at once in pure strategies.
  kPure,
  // 2 x n: the first player mixes (p, 1 - p), one line per column.
  kTwoRows,
  // m x 2: the second player mixes (q, 1 - q), one line per row.
  kTwoColumns,
};

// A stretch of the envelope: `line` is the lowest (2 x n) or the highest
// (m x 2) of the lines from `from` to `to`.
struct EnvelopePiece {
  int line = 0;
  long double from = 0;
  long double to = 0;
};

struct GraphicalSolution {
  GraphicalCase kind = GraphicalCase::kRefused;
  int rows = 0;
  int columns = 0;
  // The payoffs as solved: rounded to three decimals, as the game files
  // hold them.
  GameMatrix game;
  // The lines, numbered from 1 like the columns (2 x n) or the rows (m x 2):
  // the payoff at probability 0 and at probability 1.
  int line_count = 0;
  long double at0[GameMatrix::kMaxSize + 1] = {};
  long double at1[GameMatrix::kMaxSize + 1] = {};
  // Left to right over [0, 1]; at most one piece per line.
  std::vector<EnvelopePiece> envelope;
  // The optimal probabilities: one point, or a flat piece of the envelope
  // from `low` to `high`.
  long double low = 0;
  long double high = 0;
  long double value = 0;
  // Both players' optimal strategies, indexed from 1; the mixing player's
  // is the one at `low`.
  long double x[GameMatrix::kMaxSize + 1] = {};
  long double y[GameMatrix::kMaxSize + 1] = {};
  // The lines the other player mixes, in ascending order (one or two).
  std::vector<int> active;

  bool Flat() const { return low < high; }
};

// Solves the game. The counts must be whole numbers 0..12 (the game reader
// refuses others). Ties, parallel and duplicate lines are decided exactly
// while the payoffs stay below 10^12 (in thousandths, in 128-bit integers).
GraphicalSolution SolveGameGraphically(const GameMatrix& game);

}  // namespace matgame
