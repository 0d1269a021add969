// The action "Проверка решения": the game chosen like the methods', its
// exact solution and the check of every result file of the folder, written
// to "proverka.txt".
#pragma once

#include "kit/console.h"

namespace matgame {

// True when "proverka.txt" was written (the caller shows it); false when
// the user left the chooser or the game file was refused.
bool CheckSolutionFiles(Console& console);

}  // namespace matgame
