/*
 * Shows the two message boxes that data entry shares: one returns the user to the field being
 * edited, the other ends the entry and goes back to the menu.
 */
#include "data/entry_steps.h"

#include "rt/cp866.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace matgame {

void ReportBadCount(Console& console) {
  Screen& screen = console.screen();
  // Saved wider than the box, to column 63 against 60, so its surroundings come back too.
  const SavedRect under = screen.Save({14, 11, 63, 16});
  ShowMessageBox(
      console, {15, 12, 60, 14},
      {{7, 1, " Введите целое число от 0 до 12..."_cp}, {12, 3, kPressAnyKey}});
  screen.Restore(under);
  ShowWorkArea(console);
}

void ShowEntryDone(Console& console) {
  ShowStatusLine(console, kStatusBackground, kStatusColor, kConfirmStatus);
  console.screen().ClearWindow();
  ShowMessageBox(console, {15, 22, 65, 22},
                 {{5, 1, "Ввод данных завершен.Нажмите любую клавишу..."_cp}},
                 kPromptBox);
  LeaveToMenu(console);
}

}  // namespace matgame
