#include "methods/graphical.h"

#include <algorithm>
#include <cmath>

#include "rt/number_text.h"
#include "rt/real48.h"

namespace matgame {

namespace {

// Products of two differences of thousandths below 10^15 stay far inside.
__extension__ typedef __int128 Wide;

constexpr int kMax = GameMatrix::kMaxSize;

// A probability or a payoff as num / den with den > 0.
template <typename T>
struct Fraction {
  T num;
  T den;
};

template <typename T>
bool Less(const Fraction<T>& a, const Fraction<T>& b) {
  // Cross-multiplying avoids a division, so Wide fractions compare without rounding. It is valid
  // only because both denominators are positive. For 2/4 and 1/2 both products are 4, so neither
  // is less.
  return a.num * b.den < b.num * a.den;
}

// Fractions are kept unreduced, and this division is the first step that can round a Wide result.
// Comparisons should therefore be made before converting.
template <typename T>
long double ToLong(const Fraction<T>& f) {
  return static_cast<long double>(f.num) / static_cast<long double>(f.den);
}

// A stretch of the envelope on which one line is the lowest. Neighbouring pieces share their end
// point, and together they cover 0 to 1.
template <typename T>
struct Piece {
  int line;
  Fraction<T> from;
  Fraction<T> to;
};

// The highest point of the lower envelope of the lines
// at0[j] + slope[j] * p over [0, 1], and the mix of lines that holds the
// envelope's owner to it.
template <typename T>
struct HighestPoint {
  std::vector<Piece<T>> pieces;
  Fraction<T> low{0, 1};
  Fraction<T> high{0, 1};
  Fraction<T> value{0, 1};
  int left = 0;   // the one line, or the rising line of a crossing
  int right = 0;  // the falling line of a crossing; 0 when one line
  long double left_weight = 1;
  long double right_weight = 0;
};

template <typename T>
HighestPoint<T> FindHighestPoint(int count, const T* at0, const T* slope) {
  HighestPoint<T> r;
  // Walk the envelope from p = 0: at each point the owner is the lowest
  // line, among equals the one that falls fastest, among duplicates the
  // lowest number. Each step takes a line of smaller slope, so the walk ends.
  int owner = 1;
  for (int j = 2; j <= count; ++j) {
    if (at0[j] < at0[owner] ||
        (at0[j] == at0[owner] && slope[j] < slope[owner]))
      owner = j;
  }
  const Fraction<T> one{1, 1};
  Fraction<T> at{0, 1};
  for (;;) {
    int next = 0;
    Fraction<T> cross{0, 1};
    for (int j = 1; j <= count; ++j) {
      // Only a line of smaller slope can pass below the owner further right. This also keeps the
      // denominator of p positive, as Less requires.
      if (!(slope[j] < slope[owner]))
        continue;
      const Fraction<T> p{at0[j] - at0[owner], slope[owner] - slope[j]};
      // Where several lines meet the owner at one point, the one with the smallest slope is lowest
      // beyond it. Taking it at once avoids pieces of zero length.
      if (next == 0 || Less(p, cross) ||
          (!Less(cross, p) && slope[j] < slope[next])) {
        next = j;
        cross = p;
      }
    }
    // A crossing at exactly 1 starts no new piece; the present owner keeps the stretch up to the
    // end.
    if (next == 0 || !Less(cross, one)) {
      r.pieces.push_back({owner, at, one});
      break;
    }
    r.pieces.push_back({owner, at, cross});
    at = cross;
    owner = next;
  }

  // The slopes fall from piece to piece: the top is where they stop rising.
  std::size_t k = 0;
  while (k < r.pieces.size() && slope[r.pieces[k].line] > 0)
    ++k;
  int line = 0;
  // Every piece rises, so the top is at the right end and the last line holds it alone.
  if (k == r.pieces.size()) {
    line = r.pieces.back().line;
    r.low = r.high = one;
  } else {
    line = r.pieces[k].line;
    r.low = r.pieces[k].from;
    // On a flat piece every point is optimal, so its whole stretch is kept. Otherwise the top is
    // the start of the first falling piece, which is 0 when even the first piece falls.
    r.high = slope[line] == 0 ? r.pieces[k].to : r.low;
  }
  r.left = line;
  if (k > 0 && k < r.pieces.size() && slope[line] < 0) {
    // A rising and a falling line cross at the top: mixed so that their
    // slopes cancel, they hold the envelope's owner to its top everywhere.
    const int rising = r.pieces[k - 1].line;
    // With slopes 1 and -3 the spread is 4 and the weights are 3/4 and 1/4: 3/4 * 1 + 1/4 * -3 =
    // 0. Both weights are positive and they sum to 1.
    const long double spread =
        static_cast<long double>(slope[rising] - slope[line]);
    const long double rising_weight =
        static_cast<long double>(-slope[line]) / spread;
    const long double falling_weight =
        static_cast<long double>(slope[rising]) / spread;
    // The lower line number goes to left whichever way that line slopes, so the active lines are
    // later listed in ascending order. Each weight must move with its line.
    if (rising < line) {
      r.left = rising;
      r.right = line;
      r.left_weight = rising_weight;
      r.right_weight = falling_weight;
    } else {
      r.left = line;
      r.right = rising;
      r.left_weight = falling_weight;
      r.right_weight = rising_weight;
    }
  }
  // This is at0 + slope * low brought to the denominator of low, so the value is still an
  // undivided fraction.
  r.value = {at0[line] * r.low.den + slope[line] * r.low.num, r.low.den};
  return r;
}

// The payoff as a whole number of thousandths, as its three-decimal text
// reads; false from 10^12 on.
bool ToThousandths(long double value, long long& out) {
  // 2.5 is formatted as "2.500", and without the point it parses as 2500. Going through the text
  // makes the solver work on the same digits the report prints.
  std::string digits;
  for (char c : FormatFixed(value, 0, 3)) {
    if (c != '.')
      digits += c;
  }
  return digits.size() <= 16 && ParseInteger(digits, out);
}

// The envelope, the optimum and both strategies from the lines (payoffs
// divided by `scale`). The m x 2 game's upper envelope is solved as the
// lower envelope of the lines turned upside down.
template <typename T>
void SolveLines(GraphicalSolution& s,
                const T* at0,
                const T* at1,
                long double scale) {
  // Minimising the greatest line is the same as maximising the least of the negated lines, so an
  // upper envelope with its lowest point at 2.5 is found as a top at -2.5. The sign then turns the
  // value back.
  const long double sign = s.kind == GraphicalCase::kTwoRows ? 1 : -1;
  T low_values[kMax + 1] = {};
  T slopes[kMax + 1] = {};
  for (int j = 1; j <= s.line_count; ++j) {
    low_values[j] = sign < 0 ? -at0[j] : at0[j];
    slopes[j] = (sign < 0 ? -at1[j] : at1[j]) - low_values[j];
  }
  const HighestPoint<T> top =
      FindHighestPoint(s.line_count, low_values, slopes);
  for (const Piece<T>& piece : top.pieces)
    s.envelope.push_back({piece.line, ToLong(piece.from), ToLong(piece.to)});
  s.low = ToLong(top.low);
  s.high = ToLong(top.high);
  s.value = sign * ToLong(top.value) / scale;
  const long double first = s.low;
  // Formed from the numerators instead of 1 - first, so in the Wide case it is rounded only once:
  // for 1/3 it is (3 - 1) / 3.
  const long double second =
      ToLong(Fraction<T>{top.low.den - top.low.num, top.low.den});
  // The player with two strategies mixes by the position of the top; the opponent gets weight only
  // on the one or two lines that hold it. On a flat optimum the mix stored here is its lower end.
  long double* mixing = s.kind == GraphicalCase::kTwoRows ? s.x : s.y;
  long double* other = s.kind == GraphicalCase::kTwoRows ? s.y : s.x;
  mixing[1] = first;
  mixing[2] = second;
  other[top.left] = top.left_weight;
  s.active.push_back(top.left);
  if (top.right != 0) {
    other[top.right] = top.right_weight;
    s.active.push_back(top.right);
  }
}

void SolvePure(GraphicalSolution& s) {
  const GameMatrix& g = s.game;
  if (s.rows == 1) {
    // The first player's only row against the column that costs him most.
    int best = 1;
    for (int j = 2; j <= s.columns; ++j) {
      if (g.at(1, j) < g.at(1, best))
        best = j;
    }
    s.x[1] = 1;
    s.y[best] = 1;
    s.value = g.at(1, best);
  } else {
    int best = 1;
    for (int i = 2; i <= s.rows; ++i) {
      if (g.at(i, 1) > g.at(best, 1))
        best = i;
    }
    s.x[best] = 1;
    s.y[1] = 1;
    s.value = g.at(best, 1);
  }
}

}  // namespace

GraphicalSolution SolveGameGraphically(const GameMatrix& game) {
  GraphicalSolution s;
  s.rows = game.RowCount();
  s.columns = game.ColumnCount();
  s.game = GameMatrix(s.rows, s.columns);
  if (s.rows == 0 || s.columns == 0)
    return s;
  if (s.rows == 1 || s.columns == 1)
    s.kind = GraphicalCase::kPure;
  else if (s.rows == 2)
    s.kind = GraphicalCase::kTwoRows;
  else if (s.columns == 2)
    s.kind = GraphicalCase::kTwoColumns;
  else
    return s;

  bool exact = true;
  long long thousandths[kMax + 1][kMax + 1] = {};
  for (int i = 1; i <= s.rows; ++i) {
    for (int j = 1; j <= s.columns; ++j) {
      const long double value = ToReal48(game.at(i, j));
      exact = exact && ToThousandths(value, thousandths[i][j]);
      s.game.at(i, j) = value;
    }
  }
  if (exact) {
    for (int i = 1; i <= s.rows; ++i) {
      for (int j = 1; j <= s.columns; ++j)
        s.game.at(i, j) = static_cast<long double>(thousandths[i][j]) / 1000;
    }
  }
  if (s.kind == GraphicalCase::kPure) {
    SolvePure(s);
    return s;
  }

  // Column j of a 2 x n game: a(2,j) at p = 0, a(1,j) at p = 1. Row i of an
  // m x 2 game: a(i,2) at q = 0, a(i,1) at q = 1.
  const bool by_columns = s.kind == GraphicalCase::kTwoRows;
  s.line_count = by_columns ? s.columns : s.rows;
  Wide wide0[kMax + 1] = {}, wide1[kMax + 1] = {};
  long double real0[kMax + 1] = {}, real1[kMax + 1] = {};
  for (int k = 1; k <= s.line_count; ++k) {
    const int i0 = by_columns ? 2 : k, j0 = by_columns ? k : 2;
    const int i1 = by_columns ? 1 : k, j1 = by_columns ? k : 1;
    s.at0[k] = s.game.at(i0, j0);
    s.at1[k] = s.game.at(i1, j1);
    wide0[k] = thousandths[i0][j0];
    wide1[k] = thousandths[i1][j1];
    real0[k] = s.at0[k];
    real1[k] = s.at1[k];
  }
  if (exact)
    SolveLines<Wide>(s, wide0, wide1, 1000);
  else
    SolveLines<long double>(s, real0, real1, 1);
  return s;
}

}  // namespace matgame
