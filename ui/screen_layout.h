// The screen routines every action is built from: the title bar (rows 1-3),
// the framed work area (rows 4-24), the status line (row 25), boxes with a
// drop shadow, the choosers, the message boxes and the confirmation step.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "kit/console.h"
#include "kit/menu.h"
#include "rt/cp866.h"
#include "ui/palette.h"

namespace matgame {

// Window := whole screen; clear it; then the desktop's colours.
void ResetScreen(Console& console);
// Frame (1,4)-(80,24) and window (2,5)-(79,23) in the work area's colours;
// not cleared.
void ShowWorkArea(Console& console);
// The status lines of an entry step and of its confirmation.
inline constexpr std::string_view kEntryStatus =
    "<Enter> - Ввод                                               <Esc> - Выход..."_cp;
inline constexpr std::string_view kConfirmStatus =
    "<Y> - Запомнить          <N> - Повторить ввод                     Выход Esc.."_cp;
// Window (1,25)-(80,25) in the given colours, cleared, text from column 2.
void ShowStatusLine(Console& console,
                    int background,
                    int color,
                    std::string_view text);
// Frame (1,1)-(80,3); window (2,2)-(79,2) in the given colours, cleared.
void ShowTitleBar(Console& console,
                  int background,
                  int color,
                  std::uint8_t frame_attr);
// ShowWorkArea, then the work area cleared.
void ClearWorkArea(Console& console);
// The title bar of an action: light grey, the text (and a file name after
// it) at `column` of row 2.
void ShowTitle(Console& console,
               int column,
               std::string_view text,
               std::string_view file_name = {});
// The first screen of an action: the window in force cleared, the title
// (as ShowTitle) and the cleared work area.
void ShowOpening(Console& console, int column, std::string_view title);
// Window := whole screen, light grey on black; not cleared.
void ToWholeScreen(Console& console);
// The way back to the main menu: window := whole screen, cleared in the
// attribute in force, then light grey on black.
void LeaveToMenu(Console& console);
// A framed box with a black shadow round the inner rectangle; leaves the
// window on the inner rectangle, cleared in the given colours.
void OpenShadowBox(Console& console,
                   int x1,
                   int y1,
                   int x2,
                   int y2,
                   int background,
                   int color,
                   std::uint8_t frame_attr);

// A text of a message box at (x, y) of its inner rectangle.
struct BoxLine {
  int x;
  int y;
  std::string_view text;
};

// The last line of most message boxes.
inline constexpr std::string_view kPressAnyKey = "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ..."_cp;

// OpenShadowBox round `inner`, then the lines; the window stays on `inner`.
void OpenMessageBox(Console& console,
                    const Rect& inner,
                    std::initializer_list<BoxLine> lines,
                    const BoxColors& colors);
// OpenMessageBox, then one key.
void ShowMessageBox(Console& console,
                    const Rect& inner,
                    std::initializer_list<BoxLine> lines,
                    const BoxColors& colors = kWarningBox);

// A question: OpenMessageBox in kPromptBox, the system's tone, then one key,
// which it returns.
KeyPress AskInBox(Console& console,
                  const Rect& inner,
                  std::initializer_list<BoxLine> lines);

// The answers of the choosers, their items in order.
enum class DataSourceChoice : MenuKey { kMatrix = 1, kFormula, kLeave };
enum class PrintChoice : MenuKey {
  kAnalytic = 1,
  kIterative,
  kSimplex,
  kGraphical,
  kReduction,
  kCheck,
  kLeave,
};
enum class IterResultsChoice : MenuKey { kByCount = 1, kByAccuracy, kLeave };

DataSourceChoice ChooseDataSource(Console& console);
// As ChooseDataSource, but with `esc_leaves` Esc leaves whatever is
// highlighted, instead of choosing the highlighted item as Enter does.
DataSourceChoice ChooseDataSource(Console& console, bool esc_leaves);
PrintChoice ChooseResultsToPrint(Console& console);
IterResultsChoice ChooseIterResults(Console& console);

// " Вы забыли создать файл данных..." and a key.
void ReportNoDataFile(Console& console);
// " На диске нет нужного файла..." and a key.
void ReportMissingFile(Console& console);

// A key as the answer to a (Y/N) question: "Y" and "N" in either case, and
// the Cyrillic letters on the same keys of the Russian layout ("Н", "Т"),
// so the answer does not depend on the keyboard layout in force.
enum class YesNo { kYes, kNo, kOther };
YesNo AnswerOf(KeyPress key);

// The confirmation after an entry step: status line, the box at
// (55,17)-(75,17), the tone, one key. Y keeps what was typed, Esc leaves the
// entry (as its status line says), any other key repeats the step.
enum class StepAnswer { kKeep, kRepeat, kLeave };
StepAnswer ConfirmStep(Console& console);

// Runs `step` and its confirmation until the user keeps what was typed
// (true) or leaves (false): `step` returns false when the user left one of
// its fields with Esc.
bool RunConfirmedStep(Console& console, const std::function<bool()>& step);
// As above, but a Y is taken only when `may_keep` says so; otherwise the
// step is repeated, as after N (`may_keep` keeps the reason for the step to
// show).
bool RunConfirmedStep(Console& console,
                      const std::function<bool()>& step,
                      const std::function<bool()>& may_keep);

// The closing box of a finished computation on `row` (22, or 21 for the
// simplex method): the message at the box's column 2, the tone, one key;
// then window := whole screen, light grey on black (not cleared).
void ShowClosingBox(Console& console, int row);

}  // namespace matgame
