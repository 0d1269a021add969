// The iterative method's action.
#pragma once

#include "kit/console.h"

namespace matgame {

// Main-menu key 32: reads a game, asks for a number of iterations or an
// accuracy, plays the game fictitiously, shows the strategies and writes
// "iter.txt" or "iter_toc.txt".
void SolveIterative(Console& console);

}  // namespace matgame
