// The exact reader and solver on arbitrary bytes: whatever game it accepts
// is solved with strategies that are exactly optimal, between the lower and
// the upper value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "methods/exact_solution.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace matgame;
  TextReader reader = TextReader::FromBytes(
      std::string(reinterpret_cast<const char*>(data), size));
  ExactGame game;
  try {
    if (ReadExactGame(reader, game) != ExactGameStatus::kOk)
      return 0;
  } catch (const RunError& error) {
    Check(error.code() == kInvalidNumericFormat ||
          error.code() == kDiskReadError ||
          error.code() == kFloatingPointOverflow);
    return 0;
  }
  Check(game.rows >= 0 && game.rows <= 12 && game.columns >= 0 &&
        game.columns <= 12);
  const ExactSolution s = SolveExactly(game);
  if (!s.solvable)
    return 0;
  Check(s.lower <= s.value && s.value <= s.upper);
  Check(RowGuarantee(game, s.x) == s.value);
  Check(ColumnGuarantee(game, s.y) == s.value);
  return 0;
}
