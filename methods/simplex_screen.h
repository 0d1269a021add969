// The simplex method: the action of the "Симплекс" menu item. It solves the
// game of a data file by linear programming and writes the protocol
// "simpl.txt"; the computation is in methods/simplex_tableau.h.
#pragma once

#include "kit/console.h"

namespace matgame {

// Asks for the data file, solves its game, writes "simpl.txt" (with "f.txt"
// present only while it runs), shows the progress lines and the closing box.
void SolveSimplex(Console& console);

}  // namespace matgame
