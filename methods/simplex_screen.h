// The simplex method: the action of the "Симплекс" menu item. It solves the
// game of a data file by linear programming and writes the protocol
// "simpl.txt"; the computation is in methods/simplex_tableau.h.
#pragma once

#include <functional>

#include "data/game_matrix.h"
#include "kit/console.h"
#include "methods/simplex_tableau.h"
#include "rt/text_file.h"

namespace matgame {

// Asks for the data file, solves its game, writes "simpl.txt" (with "f.txt"
// present only while it runs), shows the progress lines and the closing box.
void SolveSimplex(Console& console);

// Writes "f.txt" (LpFileBytes) as the step's scratch file: never over a
// file of that name it did not write, erased when the result is destroyed.
// `on_wait`: as ScratchFile's.
ScratchFile WriteLpFile(const GameMatrix& shifted,
                        const std::function<void()>& on_wait = {});

// SolveGameBySimplex as the menu's method runs it: "f.txt" written, read
// back and erased before the pivoting starts.
SimplexSolution SolveGameBySimplexThroughFile(
    const GameMatrix& game,
    const std::function<void()>& on_wait = {});

}  // namespace matgame
