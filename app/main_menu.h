// The main program: the splash, the main menu built once from its table, and
// the endless loop that runs the action of each chosen item.
#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "kit/console.h"
#include "kit/menu.h"

namespace matgame {

using MenuAction = std::function<void(Console&)>;

// One item of the main menu: its key, text (CP866), help line and action.
// An item without an action runs nothing (a bar item with a submenu, Esc on
// it, and "Выход", which ends the program). `help_section`: a text of the
// help on the system (d4.txt) where F1 opens it, on the item and in its
// action; without one, or where the help does not have it, that of its bar
// item, else the help's top.
struct MainMenuItem {
  MenuKey key;
  std::string_view text;
  std::string_view help;
  MenuAction action = {};
  std::string_view help_section = {};
};

// A bar item at `column` of the bar; its submenu, if any, is pulled down at
// `submenu_column`, one row per item in order.
struct MainMenuBarItem {
  MainMenuItem item;
  int column;
  int submenu_column = 0;
  std::vector<MainMenuItem> submenu = {};
};

// The whole main menu, bar items left to right. Keys must be unique.
using MainMenuTable = std::vector<MainMenuBarItem>;

// The program's own menu: adding an item is one row there.
MainMenuTable MainMenuItems();

inline constexpr MenuKey kExitKey = 7;
inline constexpr int kExitCode = 1;

void ShowSplash(Console& console);
// Throws std::logic_error when the table is empty, two items share a key or
// an item that can be chosen has no action.
void BuildMainMenu(Menu& menu, const MainMenuTable& table);

// Where F1 opens the help on the system for each key of the table: the
// item's section, then its bar item's.
std::map<MenuKey, std::vector<std::string_view>> HelpSections(
    const MainMenuTable& table);

// Splash, menu and loop; returns the exit code when "Выход" is chosen. F1
// opens the help on the system at the section of the highlighted item, or
// of the action running; Esc there comes back to where it was. A
// run-time error inside an action is shown in its box and the menu comes
// back; one raised before the menu exists goes up to the caller.
int RunMainProgram(Console& console, const MainMenuTable& table);

}  // namespace matgame
