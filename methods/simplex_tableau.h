// The computation of the simplex method: the tableau, its pivoting, the
// scratch file "f.txt" and the lines of the protocol "simpl.txt". Plain
// functions over plain data; no screen.
#pragma once

#include <string>
#include <vector>

#include "data/game_matrix.h"
#include "rt/text_file.h"

namespace matgame {

// The solver's working state. The programme is: minimise
// Z = -(y1 + ... + yn) subject to A y + s = 1, y, s >= 0, where A is the
// shifted game. Every cell holds a 48-bit real.
struct SimplexTableau {
  static constexpr int kMaxRows = 32;         // cell rows 1..32
  static constexpr int kMaxColumns = 30;      // cell columns 1..30 besides 0
  static constexpr int kMaxConstraints = 30;  // basis rows 1..30

  int m = 0;  // constraint rows 1..m; row m + 1 is the Z row
  int n = 0;  // structural columns 1..n; auxiliary columns n + 1..n + m
  // Column 0 holds the right-hand sides (the Z row's holds -Z).
  long double cell[kMaxRows + 1][kMaxColumns + 1] = {};
  // The size of the numbers a cell came from: the largest magnitude among
  // the terms of the eliminations that made it, in its own units. A cell
  // far smaller than its size is rounding noise. 0 stands for the cell's
  // own magnitude (a cell as read, or set by hand).
  long double size[kMaxRows + 1][kMaxColumns + 1] = {};
  int basis[kMaxConstraints + 1] = {};   // the column basic in each row
  bool basic[kMaxColumns + 1] = {};      // whether a column is basic now
  long double saved[kMaxRows + 1] = {};  // the entering column, kept
  int iteration = 0;
  // Set for the rest of a run once a basis comes back (the programme would
  // cycle for ever): from then on the choices follow Bland's rule.
  bool bland_rule = false;

  int LastColumn() const { return n + m; }
  int ZRow() const { return m + 1; }
};

// The starting bound of the ratio test, as a 48-bit real.
long double SimplexBound();

// How far from 0 a cell must lie to count as positive or negative: a fixed
// share of its size (rounding leaves a cell some 2^-40 of the numbers it
// came from). A fixed tolerance would call the cells of a game with payoffs
// near 10^6 zero (they are near 10^-6 and their differences far below) and
// the noise of its large cells a value.
long double CellTolerance(const SimplexTableau& t, int row, int column);

// The entering column: the non-basic column with the most negative Z cell
// below minus its tolerance, the lowest on a tie (under Bland's rule: the
// lowest such column). 0 when the tableau is optimal.
int ChooseEnteringColumn(const SimplexTableau& t);
// The leaving row for `column`: among rows whose cell there exceeds its
// tolerance, the smallest ratio of column 0 to that cell (the quotient
// stored as a 48-bit real), the lowest row on a tie (under Bland's rule:
// the row whose basic column is lowest). 0 when none: the programme is
// unbounded.
int ChooseLeavingRow(const SimplexTableau& t, int column);
// Pivots on cell (row, column) and makes `column` basic in `row`; every
// cell it changes carries its size on.
void Pivot(SimplexTableau& t, int row, int column);

// How the pivoting ended: at the optimum, at a column with no row to leave,
// or at the pivot limit (rounding can keep the tables turning for tens of
// thousands of pivots and a protocol of hundreds of megabytes; a game of
// 12 x 12 needs a few dozen).
enum class SimplexEnd { kOptimal, kUnbounded, kPivotLimit };
inline constexpr int kMaxSimplexPivots = 200;

// Appends a tableau block (an empty line, the header, the constraint rows
// and the Z row) to the protocol lines.
void PrintTableau(const SimplexTableau& t, std::vector<std::string>& lines);

// Pivots until no column improves Z or an entering column has no row to
// leave, appending for each pivot its line, "итерация k" and the new
// tableau, and the unbounded line when it ends that way. Ends on every
// tableau: a basis that repeats switches to Bland's rule. A tableau that
// looks optimal is checked against the tableau of its basis computed
// afresh from `t` as given, in extended precision; where that one still
// improves Z (rounding had hidden it), the protocol says so, shows it, and
// the pivoting goes on from it (at most three times a run).
SimplexEnd RunSimplexPivots(SimplexTableau& t, std::vector<std::string>& lines);

// The text of "f.txt" for the shifted game: the counts, the rows fixed 8:3,
// the objective, the right-hand sides, CR LF after each line.
std::string LpFileBytes(const GameMatrix& shifted);

// The game as the method takes it: the elements as 48-bit reals, raised by
// `shift` so that the smallest is 0.
struct SimplexStart {
  GameMatrix shifted;
  long double shift = 0;
  // The same from the smallest payoff as the game holds it, before the
  // 48-bit rounding: v - shift subtracts this.
  long double exact_shift = 0;
};
SimplexStart ShiftForSimplex(const GameMatrix& game);

// Reads the counts and the programme from "f.txt" into a cleared tableau
// with the auxiliary columns as its basis.
void ReadTableau(TextReader& lp_file, SimplexTableau& t);

struct SimplexSolution {
  std::vector<std::string> protocol;  // the lines of "simpl.txt"
  SimplexEnd end = SimplexEnd::kOptimal;
  long double shift = 0;  // what every payoff was raised by, as stored
  // SimplexStart's: v - shift subtracts it, so that a large shift loses
  // nothing beyond the 48-bit v.
  long double exact_shift = 0;
  // The value of the shifted game as written; the game's own value is
  // value - shift. 0 when the programme is unbounded (a column of the
  // shifted game holds no positive element) or when the final Z is 0.
  long double value = 0;
  SimplexTableau tableau;  // the last tableau
};

// The answer for the game as entered, read from the last tableau: its value
// (v - shift) and the players' mixed strategies, the first player's from
// the Z row under the auxiliary columns, the second player's from the basic
// structural columns, each times v. When the programme is unbounded a
// column of the shifted game pays nothing: the value is -shift, the second
// player plays that column and any strategy of the first player is optimal
// (`first` is empty). Both are empty for a game without rows or columns.
struct SimplexAnswer {
  long double value = 0;
  std::vector<long double> first;   // one per row
  std::vector<long double> second;  // one per column
};
SimplexAnswer GameAnswer(const SimplexSolution& solution);

// The method from its programme as read back from the text of "f.txt"
// (LpFileBytes of ShiftForSimplex's game): the tableau, the pivoting and the
// whole protocol.
SimplexSolution SolveLpProgramme(const SimplexStart& start,
                                 TextReader& lp_file);

// ShiftForSimplex, LpFileBytes and SolveLpProgramme in memory, no file
// written. The screen's run (methods/simplex_screen.h) goes through "f.txt".
SimplexSolution SolveGameBySimplex(const GameMatrix& game);

}  // namespace matgame
