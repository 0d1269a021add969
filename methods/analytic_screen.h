// The analytic method's action and its two message boxes.
#pragma once

#include "kit/console.h"

namespace matgame {

// Main-menu key 31: reads a game, solves it as a 2 x 2 game, shows the
// strategies and the value and writes "2x2.txt".
void SolveAnalytic2x2(Console& console);

// The red box saying only the first four elements are used; one key.
void ShowSizeWarning(Console& console);
// Clears the window in force, then the red box about a division by zero;
// one key.
void ShowZeroDivisorWarning(Console& console);

}  // namespace matgame
