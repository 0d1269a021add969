// "Ввод данных" -> "Формулой": the screen on which the user types a payoff
// formula F(x, y) and the arrays X and Y, and which writes the computed
// matrix to "danform.txt".
#pragma once

#include <string_view>

#include "formula/formula_node.h"
#include "kit/console.h"

namespace matgame {

// The value of one element: the formula parsed anew and evaluated at x, y,
// its messages written to `sink`. An element whose formula has no usable
// tree or whose evaluation reported an error is 0. Overflow stops the
// program with run-time error 205.
long double ComputeElement(std::string_view formula,
                           long double x,
                           long double y,
                           const MessageSink& sink);

// The formula, X and Y steps, each confirmed (a Y is refused while the
// formula has an error or text left unread; N brings the step back as
// typed); then the matrix with the evaluator's messages on the work area
// and in "danform.txt". An element without a value (an evaluator's error,
// an overflow) writes no file and names the element. Esc in any field
// leaves at once and keeps the earlier file.
void EnterFormula(Console& console);

}  // namespace matgame
