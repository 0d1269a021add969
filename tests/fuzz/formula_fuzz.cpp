// Arbitrary formula texts through the parser, and the trees through the
// evaluator at a few points. A run-time stop (overflow) is a legal outcome;
// a crash, a sanitizer report, a hang or a value that is not a 48-bit real
// is not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "formula/evaluator.h"
#include "formula/parser.h"
#include "rt/real48.h"
#include "rt/run_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace matgame;
  if (size > 255)
    return -1;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Most texts fail at the head: give the body a head unless it has one.
  if (text.empty() || text[0] != 'F')
    text = "F(x)=" + text;
  std::size_t messages = 0;
  MessageSink sink = [&](std::string_view line) {
    if (line.empty())
      std::abort();
    ++messages;
  };
  FormulaTree tree = ParseDefinition(text, sink);
  static constexpr long double kPoints[][2] = {
      {0, 0}, {2, 3}, {-1, 0.5L}, {1e10L, -1e-10L}, {-7.25L, 100}};
  for (const auto& point : kPoints) {
    try {
      std::optional<long double> value =
          EvaluateNode(tree.get(), point[0], point[1], sink);
      if (value && (!std::isfinite(*value) || ToReal48(*value) != *value))
        std::abort();
    } catch (const RunError& error) {
      if (error.code() != kFloatingPointOverflow)
        std::abort();
    }
  }
  return 0;
}
