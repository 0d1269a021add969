// The pull-down menu facility: levels of keyed items, a help row, frames and
// colours, drop shadows, and a remembered path of pulled-down submenus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace matgame {

using MenuKey = std::int32_t;

enum class MenuOrientation { kHorizontal, kVertical };

// Frame, body, highlighted item, select character, help line, disabled
// item, shadow.
struct MenuColors {
  std::uint8_t frame, body, highlight, select_char, help, disabled, shadow;
};

// The submenus pulled down when the menu was closed, outermost first. Each
// level keeps its own highlighted item.
struct MenuPath {
  std::vector<int> levels;
};

// What ended a menu's run: the chosen item's key (0 for a level without
// items) and the key that chose it (Enter, Esc on the bar or the letter).
struct MenuChoice {
  MenuKey key = 0;
  KeyPress ending;

  bool ByEsc() const { return ending.ch == kKeyEsc; }
};

// Upper case by the CP866 letters: Latin and Cyrillic (menu selection).
std::uint8_t UpCaseCp866(std::uint8_t ch);

class Menu {
 public:
  Menu();
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // The first call makes the root; each later call opens a level that hangs
  // under the item added last on the current level, and makes it current.
  void OpenLevel(int xl,
                 int yl,
                 int help_row,
                 MenuOrientation orientation,
                 const FrameChars& frame,
                 const MenuColors& colors);
  // Whether the current level casts a shadow.
  void SetShadow(bool shadow);
  // Appends to the current level; the level's frame grows to fit.
  void AddItem(std::string_view text,
               int display_position,
               int select_position,
               MenuKey key,
               std::string_view help);
  // The parent level becomes current again.
  void CloseLevel();
  // Ends the building: the first item of every level is highlighted.
  void Finish();

  // Shows the menu (the root and whatever is pulled down) and handles keys
  // until a choice. A click of the left button on an item acts as Enter
  // on it (on a bar item, after the open submenu closes); a click beside
  // every menu window closes the innermost submenu.
  MenuChoice Run(Console& console);
  // While the menu runs, the console's help context is the highlighted
  // item's key (the main menu: F1 opens the help at that item).
  void SetTellsHelp(bool tells) { tells_help_ = tells; }

  // Records the submenus now pulled down and closes every menu window,
  // restoring what was on the screen under each.
  MenuPath CloseAndRemember(Console& console);
  // Pulls the recorded submenus down again, each with its highlighted item.
  void Reopen(Console& console, MenuPath& path);

  struct Level;

 private:
  void OpenWindow(Console& console, int level);
  void CloseWindow(Console& console);
  void DrawItems(Console& console, int level);
  void DrawHelp(Console& console, int level);
  // Enter on the highlighted item: pulls a submenu down and returns false,
  // or returns true when the item is a choice.
  bool Choose(Console& console);
  // The keys of Run, each true when it made the choice.
  bool OnExtendedKey(Console& console, std::uint8_t scan);
  bool OnEsc(Console& console);
  bool OnLetter(Console& console, std::uint8_t ch);
  bool OnMouse(Console& console, const KeyPress& mouse);
  // The item of open level `level` at a screen cell, or -1.
  int ItemAt(int level, int x, int y) const;
  // The level whose window is on top, and an item of it highlighted.
  Level& Current();
  void Highlight(Console& console, int item);
  void MoveOnBar(Console& console, int step);

  std::vector<std::unique_ptr<Level>> levels_;
  std::vector<int> building_;  // the stack of levels while building
  std::vector<int> open_;      // levels whose windows are on the screen
  bool tells_help_ = false;
};

}  // namespace matgame
