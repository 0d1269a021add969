// The formula evaluator: the value of a parsed formula at one pair x, y.
// Every value is a 48-bit real: each result is rounded to that format as it
// is formed, and one beyond its range stops the program with run-time
// error 205.
#pragma once

#include <optional>

#include "formula/formula_node.h"

namespace matgame {

// The node's value, or nothing after an error message (division by zero,
// zero to a non-positive power, LN of a negative number or of 0, SQRT of a
// negative number). A node with an empty place or an operand without a
// value has no value either, with no message of its own. Both operands of
// an operator are always evaluated, left first, so every message is
// written.
std::optional<long double> EvaluateNode(const FormulaNode* node,
                                        long double x,
                                        long double y,
                                        const MessageSink& sink);

// base to the whole power n by repeated squaring, every product rounded to
// the 48-bit format; n <= 0 gives 1. n is held as a real, so an exponent
// beyond any integer type still gets its power (overflowing to error 205 or
// underflowing to 0 as the numbers say).
long double IntegerPower(long double base, long double n);

}  // namespace matgame
