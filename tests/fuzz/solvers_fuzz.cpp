// A game file's bytes through everything the program runs on a game: the
// reader, the 48-bit working copy, the reduction with its steps file, the
// 2 x 2 formulas, fictitious play by count and by accuracy, the simplex
// method with its protocol and the graphical method with its picture. A
// run-time stop (a value beyond the 48-bit range, a bad token) is a legal
// outcome; a crash, a sanitizer report, a hang or a result that breaks its own
// invariants is not.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/game_file.h"
#include "methods/analytic.h"
#include "methods/exact_solution.h"
#include "methods/graphical.h"
#include "methods/graphical_report.h"
#include "methods/iterative.h"
#include "methods/simplex_tableau.h"
#include "reduce/dominance.h"
#include "reduce/reduction_report.h"
#include "rt/real48.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace matgame;

bool IsStop(const RunError& error) {
  return error.code() == kInvalidNumericFormat ||
         error.code() == kDiskReadError ||
         error.code() == kFloatingPointOverflow;
}

void CheckStrategy(const long double* p, int count) {
  long double sum = 0;
  for (int i = 1; i <= count; ++i) {
    Check(p[i] >= 0 && p[i] <= 1 + 1e-9L);
    sum += p[i];
  }
  Check(count == 0 || std::fabs(sum - 1) < 1e-6L);
}

// The exact reader takes the same numbers from the same tokens as the
// program's reader, and solves what it read. (Its value is not compared
// with the simplex method's: in 48-bit reals with an absolute tolerance of
// 1e-8 the method can end at a wrong table, for instance on a 12 x 12 with
// two equal rows, where a cell that is 0 exactly comes out as rounding
// noise above the tolerance and is taken as a pivot. The method is defined
// so, protocol and all; telling such a result is the exact check's job.)
void CheckExactReading(const std::string& bytes, const GameMatrix& game) {
  TextReader reader = TextReader::FromBytes(bytes);
  ExactGame exact_game;
  if (ReadExactGame(reader, exact_game) != ExactGameStatus::kOk)
    return;
  Check(exact_game.rows == game.RowCount() &&
        exact_game.columns == game.ColumnCount());
  for (int i = 1; i <= game.RowCount(); ++i)
    for (int j = 1; j <= game.ColumnCount(); ++j)
      Check(std::fabs(exact_game.a[i][j].get_d() - game.at(i, j)) <=
            1e-12L * (1 + std::fabs(game.at(i, j))));
  // One rule for the values past the reals: the methods' 0 is the exact 0.
  for (int i = 1; i <= game.RowCount(); ++i)
    for (int j = 1; j <= game.ColumnCount(); ++j)
      Check((sgn(exact_game.a[i][j]) == 0) == (ToReal48(game.at(i, j)) == 0));
  const ExactSolution exact = SolveExactly(exact_game);
  if (exact.solvable)
    Check(exact.lower <= exact.value && exact.value <= exact.upper);
}

// Below 10^12, where the graphical method decides exactly on the elements
// rounded to three decimals: its strategies hold each other to its value,
// its file keeps to 78 columns while the numbers have at most nine whole
// digits (past that a number's field widens, as in every file), and its
// value is the exact one within what that rounding moves it.
void CheckGraphical(const std::string& bytes, const GameMatrix& game) {
  const GraphicalSolution s = SolveGameGraphically(game);
  if (s.kind == GraphicalCase::kRefused)
    return;
  CheckStrategy(s.x, s.rows);
  CheckStrategy(s.y, s.columns);
  long double largest = 0;
  for (int i = 1; i <= s.rows; ++i)
    for (int j = 1; j <= s.columns; ++j)
      largest = std::max(largest, std::fabs(s.game.at(i, j)));
  // From 10^12 up it computes in long double: where a line is steeper by
  // 10^20 than the others, a probability of 10^-8 that should be 0 already
  // moves a guarantee by far more than any slack; only the probabilities
  // themselves are checked there.
  if (largest >= 1e12L)
    return;
  const long double slack = 1e-9L * (1 + largest);
  for (int j = 1; j <= s.columns; ++j) {
    long double against = 0;
    for (int i = 1; i <= s.rows; ++i)
      against += s.x[i] * s.game.at(i, j);
    Check(against >= s.value - slack);
  }
  for (int i = 1; i <= s.rows; ++i) {
    long double against = 0;
    for (int j = 1; j <= s.columns; ++j)
      against += s.game.at(i, j) * s.y[j];
    Check(against <= s.value + slack);
  }
  if (largest < 1e9L) {
    for (const std::string& line : GraphicalFileLines(s))
      Check(line.size() <= 78);
  }
  TextReader reader = TextReader::FromBytes(bytes);
  ExactGame exact_game;
  if (ReadExactGame(reader, exact_game) != ExactGameStatus::kOk)
    return;
  const ExactSolution exact = SolveExactly(exact_game);
  if (exact.solvable)
    Check(std::fabs(s.value - exact.value.get_d()) <= 0.0005L + slack);
}

void Solve(const std::string& bytes,
           const GameMatrix& game,
           std::uint8_t knob) {
  const GameMatrix working = ToWorkingMatrix(game);

  const ReductionLog log = ReduceGameWithSteps(working);
  Check(log.reduced.RowCount() <= working.RowCount());
  Check(log.reduced.ColumnCount() <= working.ColumnCount());
  for (int i = 2; i <= log.reduced.RowCount(); ++i)
    Check(log.row_numbers[static_cast<std::size_t>(i - 1)] <
          log.row_numbers[static_cast<std::size_t>(i)]);
  ReductionReportLines("dannie.txt", game, log);

  const AnalyticSolution analytic = SolveAnalytic(game);
  AnalyticFileBytes(analytic);
  AnalyticScreenLines(analytic);

  if (game.RowCount() > 0 && game.ColumnCount() > 0) {
    const IterativeSolution by_count = IterateByCount(game, 1 + knob % 40);
    CheckStrategy(by_count.x, by_count.rows);
    CheckStrategy(by_count.y, by_count.columns);
    Check(by_count.lower_bound <=
          by_count.upper_bound + 1e-9L * (1 + std::fabs(by_count.upper_bound)));
    IterativeFileBytes(game, by_count);
    const long double accuracy = (knob & 1) ? 0.5L : 0.01L;
    const IterativeSolution by_accuracy = IterateByAccuracy(game, accuracy);
    Check(by_accuracy.iterations <= 999);
    IterativeFileBytes(game, by_accuracy);
  }

  const SimplexSolution simplex = SolveGameBySimplex(game);
  Check(!simplex.protocol.empty());
  CheckExactReading(bytes, game);
  CheckGraphical(bytes, game);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  matgame::fuzz::ArtifactsInTheProcessDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const fuzz::InScratchFolder scratch;
  if (size < 1)
    return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  TextReader reader = TextReader::FromBytes(bytes);
  GameFileResult read;
  try {
    read = ReadGameText(reader, HeaderNumbers::kReals);
  } catch (const RunError& error) {
    Check(IsStop(error));
    return 0;
  }
  if (read.status != GameFileStatus::kOk)
    return 0;
  try {
    Solve(bytes, read.game, data[0]);
  } catch (const RunError& error) {
    Check(IsStop(error));
  }
  // Nothing but the scratch file's absence is left behind.
  Check(!FileExists("f.txt"));
  return 0;
}
