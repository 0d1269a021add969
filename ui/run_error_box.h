// The box that shows a run-time error raised inside an action, after which
// the main loop brings the menu back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/console.h"
#include "rt/run_error.h"

namespace matgame {

// The lines of the box (CP866): "Ошибка выполнения N (WHERE)", the reason
// broken into lines of at most `width` columns, that earlier files are
// unchanged, a blank line and "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...".
std::vector<std::string> RunErrorBoxLines(const RunError& error,
                                          int width = 56);

// The lines centred in a red shadow box in the middle of the screen, then
// one key; the window is left on the whole screen, light grey on black.
void ShowRunErrorBox(Console& console, const RunError& error);

}  // namespace matgame
