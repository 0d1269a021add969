// The main program: the splash, the main menu built once, and the endless
// loop that runs the action bound to each chosen menu key.
#pragma once

#include <functional>
#include <map>

#include "kit/console.h"
#include "kit/menu.h"

namespace matgame {

// The action bound to each menu key (its low 16 bits).
using ActionTable = std::map<int, std::function<void(Console&)>>;

// The program's own bindings.
ActionTable MainActions();

inline constexpr MenuKey kExitKey = 7;
inline constexpr int kExitCode = 1;

void ShowSplash(Console& console);
void BuildMainMenu(Menu& menu);

// Splash, menu and loop; returns the exit code when "Выход" is chosen.
int RunMainProgram(Console& console, const ActionTable& actions);

}  // namespace matgame
