// The screens the matrix and the formula entries share.
#pragma once

#include "kit/console.h"

namespace matgame {

// A red box below the count fields, then one key; what it covers comes back
// afterwards.
void ReportBadCount(Console& console);

// The status line of the confirmation, the "Ввод данных завершен" box and one
// key; then back to the menu's screen.
void ShowEntryDone(Console& console);

}  // namespace matgame
