// The iterative method (fictitious play): bounds of the game value and
// approximate optimal strategies, and the bytes of "iter.txt" and
// "iter_toc.txt".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/game_matrix.h"

namespace matgame {

// The stopping rule the user picks.
enum class IterationMode {
  ByCount,     // a number of iterations; results in "iter.txt"
  ByAccuracy,  // until the bounds are that close (at most 999 iterations);
               // results in "iter_toc.txt"
};

// "iter.txt" or "iter_toc.txt".
std::string_view IterativeResultFile(IterationMode mode);

// ByAccuracy never runs more iterations than this.
inline constexpr int kMaxAccuracyIterations = 999;

// What a user may ask for, in the menu's fields and on the command line
// alike: a count of 1 to 999 iterations (the field holds three digits), an
// accuracy above 0 (the bounds never meet closer than that: 999 iterations
// would end with the accuracy unreached) and below 10 (no iteration would
// run, and the bounds would divide by zero).
inline constexpr int kMaxIterationCount = 999;
constexpr bool IsIterationCount(long long count) {
  return count >= 1 && count <= kMaxIterationCount;
}
constexpr bool IsAccuracy(long double accuracy) {
  return accuracy > 0 && accuracy < 10;
}

// The state after the last iteration. Indices run from 1; the sums, bounds
// and frequencies are stored as 48-bit reals, the spread in extended
// precision.
struct IterativeSolution {
  static constexpr int kSize = GameMatrix::kMaxSize + 1;

  IterationMode mode = IterationMode::ByCount;
  int rows = 0;
  int columns = 0;
  // The work matrix: the game's values as 48-bit reals, zeros elsewhere.
  long double a[kSize][kSize] = {};
  int iterations = 0;
  // How the sums were kept. Every sum is the extended real sum rounded to a
  // 48-bit real; where the cells are whole multiples of a power of two
  // (every 48-bit real is) and the sums stay within the bits of a whole
  // number type, they are kept as such multiples and rounded by integer
  // work, giving the very same values.
  enum class Sums { kExtendedReals, kWhole64, kWhole128 };
  Sums sums = Sums::kExtendedReals;
  long double column_sums[kSize] = {};
  long double row_sums[kSize] = {};
  int row_counts[kSize] = {};
  int column_counts[kSize] = {};
  long double lower_bound = 0;
  long double upper_bound = 0;
  long double average = 0;
  long double spread = 10;  // ByAccuracy only
  long double x[kSize] = {};
  long double y[kSize] = {};
};

// Runs `count` iterations. A count of 0 or less runs none; the entry screen
// refuses it, since the bounds would divide by zero.
IterativeSolution IterateByCount(const GameMatrix& game, int count);
// Runs iterations while the spread exceeds `accuracy`, at most 999. An
// accuracy of 10 or more runs none; the entry screen refuses it.
IterativeSolution IterateByAccuracy(const GameMatrix& game,
                                    long double accuracy);

// The bounds after each of `count` iterations, by the same rule and in the
// same numbers as IterateByCount's last ones: element k - 1 after
// iteration k.
struct IterationBounds {
  long double lower = 0;
  long double upper = 0;
};
std::vector<IterationBounds> IterativeBoundsHistory(const GameMatrix& game,
                                                    int count);

// Groups 1 to 5 of the mode's result file: title, the matrix. All of the
// file when the user leaves the entry with Esc.
std::vector<std::string> IterativeHeadLines(const GameMatrix& game,
                                            IterationMode mode);
// Groups 6 to 17: the sums with their running extremes, the bounds, the
// strategies and the count or the accuracy.
std::vector<std::string> IterativeResultLines(const IterativeSolution& s);
// The whole file after a run, CR LF after every line.
std::string IterativeFileBytes(const GameMatrix& game,
                               const IterativeSolution& s);

// The work area's rows above the closing box.
inline constexpr std::size_t kIterativeScreenRows = 16;

// The result lines of the work area, written from its row 1: the file's
// name, the iterations done (in the accuracy mode after the accuracy
// reached), the bounds and the estimate of v as the file states them, and
// the strategies. When they would pass kIterativeScreenRows (a game of more
// than 9 rows and columns together), the X and the Y lines stand side by
// side and the empty lines around them go.
std::vector<std::string> IterativeScreenLines(const IterativeSolution& s);

}  // namespace matgame
