// The action "Проверка решения": the game chosen like the methods', its
// exact solution and the check of every result file of the folder, written
// to "proverka.txt".
#pragma once

#include <vector>

#include "kit/console.h"
#include "methods/solution_check.h"

namespace matgame {

// True when "proverka.txt" was written (the caller shows it); false when
// the user left the chooser or the game file was refused.
bool CheckSolutionFiles(Console& console);

// The result files of CheckedResultFiles that exist in the current folder,
// each read as ResultFileFromText (the menu's check and the command line's).
std::vector<ResultFileText> ReadResultFiles();

}  // namespace matgame
