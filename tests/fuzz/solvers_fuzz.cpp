// A game file's bytes through everything the program runs on a game: the
// reader, the 48-bit working copy, the reduction with its steps file, the
// 2 x 2 formulas, fictitious play by count and by accuracy, and the simplex
// method with its protocol. A run-time stop (a value beyond the 48-bit
// range, a bad token) is a legal outcome; a crash, a sanitizer report, a
// hang or a result that breaks its own invariants is not.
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
#include "methods/iterative.h"
#include "methods/simplex_tableau.h"
#include "reduce/dominance.h"
#include "reduce/reduction_report.h"
#include "rt/run_error.h"
#include "rt/text_file.h"

namespace {

using namespace matgame;

// Names the broken invariant before the fuzzer reports the abort.
#define Check(ok)                                                              \
  do {                                                                         \
    if (!(ok)) {                                                               \
      std::fprintf(stderr, "invariant broken: %s (line %d)\n", #ok, __LINE__); \
      std::abort();                                                            \
    }                                                                          \
  } while (false)

bool IsStop(const RunError& error) {
  return error.code() == kInvalidNumericFormat ||
         error.code() == kFloatingPointOverflow;
}

// The simplex method writes its scratch file in the current folder.
// A folder of its own, made anew (a crashed run leaves its folder behind,
// and a later process could be given the same number).
int EnterScratchFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "matgame-fuzz-XXXXXX").string();
  Check(mkdtemp(pattern.data()) != nullptr);
  std::filesystem::current_path(pattern);
  static const std::filesystem::path scratch = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  });
  return 0;
}

void CheckStrategy(const long double* p, int count) {
  long double sum = 0;
  for (int i = 1; i <= count; ++i) {
    Check(p[i] >= 0 && p[i] <= 1 + 1e-9L);
    sum += p[i];
  }
  Check(count == 0 || std::fabs(sum - 1) < 1e-6L);
}

// The simplex method in 48-bit reals and the exact rational solution of the
// same file must agree on the value wherever the simplex reaches an optimum
// with a value. The simplex solves the game as its scratch file holds it,
// each element to three decimals, and a game's value moves no more than its
// elements do: 0.0005, and what 48-bit reals lose on the largest element.
// It stops when no reduced cost is below -1e-8, which may leave the sum of
// the programme's variables short by 1e-8 per row: the shifted value v'
// then comes out high by up to 1e-8 * (m + 1) * v'^2. Its tolerance is
// absolute, too, so a game whose shifted elements pass 1000 can have cells
// below it that matter (a pivot of 6e11 hides 5230 / 6e11): the method is
// built so, and such games are left out of the comparison.
void CheckAgainstExact(const std::string& bytes,
                       const GameMatrix& game,
                       const SimplexSolution& simplex) {
  if (simplex.end != SimplexEnd::kOptimal || simplex.value == 0)
    return;
  TextReader reader = TextReader::FromBytes(bytes);
  ExactGame exact_game;
  if (ReadExactGame(reader, exact_game) != ExactGameStatus::kOk)
    return;
  const ExactSolution exact = SolveExactly(exact_game);
  if (!exact.solvable)
    return;
  const long double v = exact.value.get_d();
  const long double shown = simplex.value - simplex.shift;
  long double largest = std::fabs(simplex.shift);
  for (int i = 1; i <= game.RowCount(); ++i)
    for (int j = 1; j <= game.ColumnCount(); ++j)
      largest = std::max(largest, std::fabs(game.a[i][j]) + simplex.shift);
  if (largest > 1000)
    return;
  const long double stop_gap =
      1e-8L * (game.RowCount() + 1) * simplex.value * simplex.value;
  Check(std::fabs(shown - v) <= 0.0005L + 1e-9L * (1 + largest) + stop_gap);
}

void Solve(const std::string& bytes,
           const GameMatrix& game,
           std::uint8_t knob) {
  const GameMatrix working = ToWorkingMatrix(game);

  const ReductionLog log = ReduceGameWithSteps(working);
  Check(log.reduced.rows <= working.rows);
  Check(log.reduced.columns <= working.columns);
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
  CheckAgainstExact(bytes, game, simplex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const int entered = EnterScratchFolder();
  (void)entered;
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
