// The graphical method for games in which one player has two strategies:
// the lines of the other player's strategies over the mixing probability,
// the highest point of their lower envelope (2 x n) or the lowest point of
// their upper envelope (m x 2), the picture of them in box and block
// characters, and the bytes of "graf.txt".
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

// What a cell of the picture shows, for the colours of the screen.
enum class PictureCell : char {
  kBlank = ' ',
  kAxis = 'a',
  kLabel = 't',
  kLine = 'l',
  kEnvelope = 'e',
  kOptimum = 'o',
  kDrop = 'd',
};

// The picture of the lines: 16 rows of CP866 text (the axis name, 13 rows
// of the plot, the probability axis and its ticks) and, row by row, the
// kind of every cell as PictureCell characters.
struct GraphicalPicture {
  static constexpr int kPlotColumns = 37;  // probability 0 to 1
  static constexpr int kPlotRows = 13;
  std::vector<std::string> text;
  std::vector<std::string> kinds;
  // The column of the payoff axis; the plot starts right of it.
  int axis_column = 0;
};

// The picture of a kTwoRows or kTwoColumns solution.
GraphicalPicture DrawGraphicalPicture(const GraphicalSolution& s);
// The picture's lines as the result file holds them: envelope cells in "█".
std::vector<std::string> PictureFileLines(const GraphicalPicture& picture);
// A line's mark: its number, 10 to 12 as "A" to "C".
char LineMark(int line);

// The lines of "graf.txt" for a solution that is not kRefused.
std::vector<std::string> GraphicalFileLines(const GraphicalSolution& s);
std::string GraphicalFileBytes(const GraphicalSolution& s);

// The solution as the work area shows it beside the picture, lines at most
// `width` characters.
std::vector<std::string> GraphicalSummaryLines(const GraphicalSolution& s,
                                               std::size_t width);

}  // namespace matgame
