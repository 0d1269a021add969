// The action of the menu's "Сокращение размерности данных": reads a game
// file, removes identical and dominated rows and columns, shows what remains
// and writes it back over the same file.
#pragma once

#include "data/game_matrix.h"
#include "kit/console.h"

namespace matgame {

void ReduceByDominance(Console& console);

// The screen of the remaining matrix, in the work area (already shown).
// Up to 9 rows and columns: every other row, 8 columns apart, fixed 7:3.
// More than 9 rows: one row per line. More than 9 columns: 6 columns apart,
// with as many decimals (3 down to 0) as keep every value within 5
// characters, so neighbours stay apart; fewer decimals round the value's
// three-decimal form, as the file shows it.
void ShowReducedMatrix(Console& console, const GameMatrix& game);

}  // namespace matgame
