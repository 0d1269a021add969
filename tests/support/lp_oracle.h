// An independent check of the solvers: the value of a game computed by a
// general LP solver (GLPK), used only by the tests.
#pragma once

#include "data/game_matrix.h"

namespace matgame::testing {

// The value of the zero-sum game, the row player maximising: the largest v
// for which some mixed row strategy wins at least v against every column.
// A game without rows or without columns has value 0. Throws
// std::runtime_error when GLPK finds no optimum (it always should).
long double GameValueByGlpk(const GameMatrix& game);

}  // namespace matgame::testing
