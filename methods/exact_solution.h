// The exact solution of a game: its values taken from their decimal text as
// fractions, solved by the simplex method in rational arithmetic (Bland's
// rule, no tolerance), and what any stated strategy guarantees.
#pragma once

#include <gmpxx.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/game_matrix.h"
#include "rt/number_text.h"
#include "rt/text_file.h"

namespace matgame {

// A game with exact values, indexed from 1 like GameMatrix.
struct ExactGame {
  static constexpr int kSize = GameMatrix::kMaxSize + 1;
  int rows = 0;
  int columns = 0;
  mpq_class a[kSize][kSize];
};

// The exact value of a decimal token as ParseReal of rt/number_text.h
// accepts it (sign, digits, point, exponent). False when it is not a number.
// A value far below the range of any real (an exponent under -5000) reads
// as 0, as the program's reals read it; one beyond the extended reals
// (1e5000) is run-time error 205, as in the game file's reader.
bool ExactNumber(std::string_view token, mpq_class& value);
// The same of a token's parts (SplitNumber) whose real is finite.
void ExactNumberOf(const NumberToken& parts, mpq_class& value);

enum class ExactGameStatus { kOk, kBadCount };

// Reads a game file's text by the readers' rules (four header numbers, then
// the values in order). A token that is not a number is run-time error 106
// and a text that ends early run-time error 100 ("не хватает чисел"), as in
// every reader. A value is taken as the methods take it, decided on the
// same extended real: beyond the 48-bit reals (1e400), which stops every
// method, it is run-time error 205; below their smallest (1e-40) it is 0; of
// more than 30 significant digits it is its 48-bit real; otherwise its
// decimal exactly. Counts that are not whole numbers 0..12 give kBadCount.
ExactGameStatus ReadExactGame(TextReader& reader, ExactGame& game);

struct ExactSolution {
  // A game without rows or columns has no value; nothing below is set.
  bool solvable = false;
  // The lower value: max over rows of the row minimum, and the rows where it
  // is reached; the upper value: min over columns of the column maximum, and
  // those columns. Numbers from 1.
  mpq_class lower;
  std::vector<int> lower_rows;
  mpq_class upper;
  std::vector<int> upper_columns;
  // Every (row, column) whose element is the least of its row and the
  // greatest of its column; empty when lower < upper.
  std::vector<std::pair<int, int>> saddle_points;
  mpq_class value;
  // One optimal strategy of each player: x[i - 1] for row i, y[j - 1] for
  // column j.
  std::vector<mpq_class> x;
  std::vector<mpq_class> y;
  int pivots = 0;
};

ExactSolution SolveExactly(const ExactGame& game);

// The game's values as whole numbers over one common denominator (the
// least): a(i, j) = whole[i][j] / denominator. Sums and comparisons of
// them need no fraction reduced.
struct WholeGame {
  int rows = 0;
  int columns = 0;
  mpz_class denominator;
  mpz_class whole[ExactGame::kSize][ExactGame::kSize];
};
WholeGame WholeValues(const ExactGame& game);

// What a row strategy guarantees: the least over columns j of
// sum x[i - 1] * a(i, j). The strategy need not sum to 1.
mpq_class RowGuarantee(const ExactGame& game, const std::vector<mpq_class>& x);
// What a column strategy concedes at most: the greatest over rows i of
// sum a(i, j) * y[j - 1].
mpq_class ColumnGuarantee(const ExactGame& game,
                          const std::vector<mpq_class>& y);
// The same of the game's WholeValues, for several strategies of one game.
mpq_class RowGuarantee(const WholeGame& game, const std::vector<mpq_class>& x);
mpq_class ColumnGuarantee(const WholeGame& game,
                          const std::vector<mpq_class>& y);

// "1/7", "-3", "5/2": the reduced fraction.
std::string FractionText(const mpq_class& q);
// The number rounded half away from zero to `decimals` places, trailing
// zeros dropped ("0.1428571429", "2", "-0.5"); no minus sign on a zero.
std::string DecimalText(const mpq_class& q, int decimals);
// Fixed-point with exactly `decimals` places, right-aligned in `width`
// (widened when it needs more), rounded half away from zero.
std::string FixedText(const mpq_class& q, int width, int decimals);

}  // namespace matgame
