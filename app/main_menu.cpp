/*
 * Shows the splash, builds the menu from the table and then repeats one cycle until the exit item
 * is chosen: reopen the menu where it was left, read a choice, run its action. The item's key ties
 * the parts together, as it identifies the menu entry, finds the action and selects the help
 * sections. The table must outlive RunMainProgram's loop, which keeps pointers to its actions.
 */
#include "app/main_menu.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "data/game_matrix.h"
#include "reports/viewers.h"
#include "rt/cp866.h"
#include "rt/run_error.h"
#include "ui/palette.h"
#include "ui/run_error_box.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr int kHelpRow = 24;

void OpenMenuLevel(Menu& menu, int xl, int yl, MenuOrientation orientation) {
  menu.OpenLevel(xl, yl, kHelpRow, orientation, kSystemFrame, kMainMenuColors);
  menu.SetShadow(true);
}

void OpenSubmenu(Menu& menu, int xl) {
  OpenMenuLevel(menu, xl, 5, MenuOrientation::kVertical);
}

}  // namespace

void ShowSplash(Console& console) {
  console.screen().ClearWindow();
  OpenMessageBox(console, {11, 6, 69, 17},
                 {{9, 2, "КАФЕДРА ЛОРВЕНТА"_cp},
                  {20, 4, "Лабораторная работа"_cp},
                  {14, 7, "По курсу : МОДЕЛИРОВАНИЕ СИСТЕМ"_cp},
                  {27, 12, "1994"_cp}},
                 kSplashBox);
  console.Delay(3000);
  ResetScreen(console);
  console.screen().ClearWindow();
}

void BuildMainMenu(Menu& menu, const MainMenuTable& table) {
  // One set covers the bar and the submenus, because RunMainProgram looks actions up by key alone:
  // with a shared key, one item would run the other's action.
  std::set<MenuKey> keys;
  // A choice that runs nothing would be a silent dead key.
  auto add = [&](const MainMenuItem& item, int position, bool opens_submenu) {
    if (!keys.insert(item.key).second)
      throw std::logic_error("two main menu items share key " +
                             std::to_string(item.key));
    // The exit item may lack an action because RunMainProgram handles its key itself.
    if (!item.action && !opens_submenu && item.key != kExitKey)
      throw std::logic_error("main menu item " + std::to_string(item.key) +
                             " has no action");
    menu.AddItem(item.text, position, 1, item.key, item.help);
  };
  // An empty bar would return at once, without reading a key.
  if (table.empty())
    throw std::logic_error("the main menu has no items");
  OpenMenuLevel(menu, 1, 2, MenuOrientation::kHorizontal);
  for (const MainMenuBarItem& bar : table) {
    add(bar.item, bar.column, !bar.submenu.empty());
    if (bar.submenu.empty())
      continue;
    OpenSubmenu(menu, bar.submenu_column);
    int row = 0;
    for (const MainMenuItem& item : bar.submenu)
      add(item, ++row, false);
    menu.CloseLevel();
  }
  menu.CloseLevel();
  menu.Finish();
}

// Lists an item's own section first and its bar item's after it. Empty names are skipped, so key
// 41 gets only the section of item 4, and a key with no section at all is missing from the map.
std::map<MenuKey, std::vector<std::string_view>> HelpSections(
    const MainMenuTable& table) {
  std::map<MenuKey, std::vector<std::string_view>> sections;
  const auto add = [&](MenuKey key, std::string_view section) {
    if (!section.empty())
      sections[key].push_back(section);
  };
  for (const MainMenuBarItem& bar : table) {
    add(bar.item.key, bar.item.help_section);
    for (const MainMenuItem& item : bar.submenu) {
      add(item.key, item.help_section);
      add(item.key, bar.item.help_section);
    }
  }
  return sections;
}

int RunMainProgram(Console& console, const MainMenuTable& table) {
  ShowSplash(console);
  Menu menu;
  BuildMainMenu(menu, table);
  menu.SetTellsHelp(true);
  // The handler owns its map of sections. The context it receives is the key set before an action
  // runs; an unknown one gives an empty list.
  console.set_help([sections = HelpSections(table)](Console& c, int context) {
    const auto found = sections.find(context);
    ViewTextFileAt(c, kSystemHelpText,
                   found != sections.end() ? found->second
                                           : std::vector<std::string_view>{});
  });
  std::map<MenuKey, const MenuAction*> actions;
  for (const MainMenuBarItem& bar : table) {
    actions[bar.item.key] = &bar.item.action;
    for (const MainMenuItem& item : bar.submenu)
      actions[item.key] = &item.action;
  }
  // Closing once before the loop yields the starting path, so the first pass can reopen the menu
  // like the later ones.
  MenuPath path = menu.CloseAndRemember(console);
  for (;;) {
    ResetScreen(console);
    menu.Reopen(console, path);
    const MenuChoice choice = menu.Run(console);
    const MenuKey key = choice.key;
    // Tested before Esc is considered, so Esc with the exit item highlighted also ends the
    // program.
    if (key == kExitKey)
      return kExitCode;
    // Esc on the bar chooses the highlighted bar item, but runs no action:
    // the one bar item with an action, the reduction, rewrites a data file.
    const bool by_esc = choice.ByEsc();
    // The last test skips items whose action is empty, such as bar items that only open a submenu.
    if (auto found = actions.find(key);
        !by_esc && found != actions.end() && *found->second) {
      try {
        console.set_help_context(choice.key);
        (*found->second)(console);
      } catch (const RunError& error) {
        // The action's files are replaced only when complete, so nothing is
        // lost: the user reads what failed and goes on from the menu.
        ShowRunErrorBox(console, error);
      }
    }
    // Clears up after the action before the menu's place is remembered for the next pass.
    ResetScreen(console);
    path = menu.CloseAndRemember(console);
  }
}

}  // namespace matgame
