/*
 * Builds the fixed 80 by 25 layout and the dialogues on it out of a few moves: set the console's
 * window, set its colours, clear, write. The window and text attribute are shared state, and what
 * one routine leaves in force is what the next writes into, so the order of calls matters. Message
 * boxes, questions and closing boxes all go through OpenShadowBox, and the choosers through
 * RunChooser. RunConfirmedStep ties an entry step to its question and loops until the user keeps
 * the input or leaves.
 */
#include "ui/screen_layout.h"
#include "ui/palette.h"

#include <string>

#include "rt/cp866.h"

namespace matgame {

namespace {

// The tone of a question box.
constexpr int kQuestionToneMs = 80;

// Below the screen: the choosers show no help line.
constexpr int kChooserHelpRow = 26;

// Where each chooser's frame starts (its top left corner).
struct ChooserPlace {
  // The first item goes on the row below: with row 8 and three items the items take rows 9 to 11
  // and the frame ends on row 12.
  int column, row;
};
constexpr ChooserPlace kDataSourcePlace{22, 8};
constexpr ChooserPlace kResultsToPrintPlace{11, 8};
constexpr ChooserPlace kIterResultsPlace{15, 11};

// Numbers the items from 1 in list order and returns the menu's choice. The callers cast that key
// straight to their enum, whose values also start at 1, so an item added, removed or moved here
// needs the same change in the enum.
MenuChoice RunChooser(Console& console,
                      ChooserPlace place,
                      std::initializer_list<std::string_view> items) {
  Menu menu;
  menu.OpenLevel(place.column, place.row, kChooserHelpRow,
                 MenuOrientation::kVertical, kSystemFrame, kChooserColors);
  int row = 1;
  MenuKey key = 1;
  for (std::string_view text : items)
    menu.AddItem(text, row++, 1, key++, " ");
  menu.CloseLevel();
  menu.Finish();
  return menu.Run(console);
}

// A report box of rows 9 to 11 between `left` and `right`, its message at
// `message_column` of its first row, "press any key" on its third.
struct ReportPlace {
  // `left` and `right` are screen columns of the inside, but `message_column` counts from 1 within
  // it: 15 and 7 give screen column 21.
  int left, right, message_column;
};
constexpr int kReportTop = 9;
constexpr int kReportBottom = 11;
constexpr int kPressAnyKeyColumn = 12;
constexpr ReportPlace kNoDataFilePlace{15, 60, 7};
constexpr ReportPlace kMissingFilePlace{18, 63, 8};
// The confirmation's box at the bottom right, over the status line.
constexpr Rect kConfirmBox{55, 17, 75, 17};

// Clears whatever window is in force, so the caller decides how much of the screen goes blank.
// Afterwards the window stays on the box's inside.
void ClearAndReport(Console& console,
                    ReportPlace place,
                    std::string_view message) {
  console.screen().ClearWindow();
  ShowMessageBox(console, {place.left, kReportTop, place.right, kReportBottom},
                 {{place.message_column, 1, message},
                  {kPressAnyKeyColumn, 3, kPressAnyKey}});
}

}  // namespace

void ResetScreen(Console& console) {
  Screen& screen = console.screen();
  screen.SetWindow(1, 1, Screen::kWidth, Screen::kHeight);
  // Cleared before the desktop colours are set, so the cells take the attribute the caller had. A
  // second call in a row would paint them in the desktop's.
  screen.ClearWindow();
  screen.SetTextColor(kDesktopColor);
  screen.SetTextBackground(kDesktopColor);
}

void ShowWorkArea(Console& console) {
  Screen& screen = console.screen();
  // DrawFrame takes screen coordinates, not window ones, so it can come before SetWindow.
  screen.DrawFrame(1, 4, 80, 24, kSystemFrame, kWorkAreaAttr);
  screen.SetWindow(2, 5, 79, 23);
  screen.SetTextBackground(kWorkAreaBackground);
  screen.SetTextColor(kWorkAreaColor);
}

void ShowStatusLine(Console& console,
                    int background,
                    int color,
                    std::string_view text) {
  Screen& screen = console.screen();
  screen.SetWindow(1, 25, 80, 25);
  screen.SetTextBackground(background);
  screen.SetTextColor(color);
  // The clear paints in the current attribute, so it has to follow the colours; it also removes
  // the tail of a longer earlier text.
  screen.ClearWindow();
  // Column 1 stays blank. The text is cut to 255 bytes, and a shorter or empty one passes
  // unchanged.
  screen.WriteAt(2, 1, text.substr(0, 255));
}

void ShowTitleBar(Console& console,
                  int background,
                  int color,
                  std::uint8_t frame_attr) {
  Screen& screen = console.screen();
  screen.DrawFrame(1, 1, 80, 3, kSystemFrame, frame_attr);
  screen.SetWindow(2, 2, 79, 2);
  screen.SetTextBackground(background);
  screen.SetTextColor(color);
  screen.ClearWindow();
}

// Works because ShowWorkArea leaves its window and colours in force. The frame lies outside that
// window and survives the clear.
void ClearWorkArea(Console& console) {
  ShowWorkArea(console);
  console.screen().ClearWindow();
}

void ShowTitle(Console& console,
               int column,
               std::string_view text,
               std::string_view file_name) {
  ShowTitleBar(console, kTitleBarBackground, kTitleBarColor,
               kTitleBarFrameAttr);
  Screen& screen = console.screen();
  // `column` counts within the window, which starts at screen column 2, so column 1 appears at
  // screen column 2. Write then goes on from where this text ends, which puts the file name
  // directly after it.
  screen.WriteAt(column, 1, text);
  screen.Write(file_name);
}

// Only the window in force is cleared at first, so anything outside it, such as a status line, may
// stay. On return the window is on the empty work area, ready for the action's own text.
void ShowOpening(Console& console, int column, std::string_view title) {
  console.screen().ClearWindow();
  ShowTitle(console, column, title);
  ClearWorkArea(console);
}

void ToWholeScreen(Console& console) {
  Screen& screen = console.screen();
  screen.SetWindow(1, 1, Screen::kWidth, Screen::kHeight);
  screen.SetTextColor(kPlainColor);
  screen.SetTextBackground(kPlainBackground);
}

void LeaveToMenu(Console& console) {
  // The window is widened and cleared before ToWholeScreen, because that call changes the colours
  // and the clear has to use the old ones.
  console.screen().SetWindow(1, 1, Screen::kWidth, Screen::kHeight);
  console.screen().ClearWindow();
  ToWholeScreen(console);
}

// The shadow is a cleared rectangle moved right and down, which the frame and the inside then
// mostly cover. For an inside of (55, 22)-(75, 22) it is (56, 22)-(78, 24) and the frame is (54,
// 21)-(76, 23), so columns 77-78 and row 24 stay visible. Drawn in another order, the shadow would
// wipe the box. It fits on the screen only when x2 is at most 77 and y2 at most 23.
void OpenShadowBox(Console& console,
                   int x1,
                   int y1,
                   int x2,
                   int y2,
                   int background,
                   int color,
                   std::uint8_t frame_attr) {
  Screen& screen = console.screen();
  screen.SetWindow(x1 + 1, y1, x2 + 3, y2 + 2);
  screen.SetTextColor(kShadowAttr);
  screen.SetTextBackground(kShadowAttr);
  screen.ClearWindow();
  screen.DrawFrame(x1 - 1, y1 - 1, x2 + 1, y2 + 1, kSystemFrame, frame_attr);
  screen.SetWindow(x1, y1, x2, y2);
  screen.SetTextBackground(background);
  screen.SetTextColor(color);
  screen.ClearWindow();
}

// Line positions count from 1 within `inner`, since OpenShadowBox leaves the window there.
void OpenMessageBox(Console& console,
                    const Rect& inner,
                    std::initializer_list<BoxLine> lines,
                    const BoxColors& colors) {
  OpenShadowBox(console, inner.x1, inner.y1, inner.x2, inner.y2,
                colors.background, colors.color, colors.frame_attr);
  for (const BoxLine& line : lines)
    console.screen().WriteAt(line.x, line.y, line.text);
}

void ShowMessageBox(Console& console,
                    const Rect& inner,
                    std::initializer_list<BoxLine> lines,
                    const BoxColors& colors) {
  OpenMessageBox(console, inner, lines, colors);
  // The press is thrown away, so whatever it is closes the box. Nothing is restored: the box stays
  // drawn and the window stays on it.
  console.ReadKeyPress();
}

// The box is drawn before the tone and the wait. The press comes back unfiltered, mouse events
// included, so a caller for whom they matter has to skip them as ConfirmStep does.
KeyPress AskInBox(Console& console,
                  const Rect& inner,
                  std::initializer_list<BoxLine> lines) {
  OpenMessageBox(console, inner, lines, kPromptBox);
  console.Tone(kToneHz, kQuestionToneMs);
  return console.ReadKeyPress();
}

DataSourceChoice ChooseDataSource(Console& console) {
  return ChooseDataSource(console, false);
}

DataSourceChoice ChooseDataSource(Console& console, bool esc_leaves) {
  const MenuChoice choice = RunChooser(
      console, kDataSourcePlace,
      {" Данные введены матрицей      "_cp, " Данные вычислены по формуле  "_cp,
       " Выход                        "_cp});
  // On Esc the menu still reports the highlighted item's key, so ByEsc() is the only way to tell
  // it from Enter. With `esc_leaves` false, Esc on the second item gives kFormula.
  return esc_leaves && choice.ByEsc()
             ? DataSourceChoice::kLeave
             : static_cast<DataSourceChoice>(choice.key);
}

PrintChoice ChooseResultsToPrint(Console& console) {
  return static_cast<PrintChoice>(
      RunChooser(console, kResultsToPrintPlace,
                 {" Печать результатов вычисления аналитического метода "_cp,
                  " Печать результатов вычисления итеративным методом  "_cp,
                  " Печать результатов вычисления симплекс метода      "_cp,
                  " Печать результатов решения графическим методом      "_cp,
                  " Печать шагов сокращения размерности                "_cp,
                  " Печать результатов проверки решения                "_cp,
                  " Выход                                             "_cp})
          .key);
}

IterResultsChoice ChooseIterResults(Console& console) {
  return static_cast<IterResultsChoice>(
      RunChooser(console, kIterResultsPlace,
                 {" Результат вычисления с заданным числом итераций "_cp,
                  " Результат вычисления с заданной точностью       "_cp,
                  " Выход                                           "_cp})
          .key);
}

void ReportNoDataFile(Console& console) {
  ClearAndReport(console, kNoDataFilePlace,
                 " Вы забыли создать файл данных..."_cp);
}

void ReportMissingFile(Console& console) {
  ClearAndReport(console, kMissingFilePlace,
                 " На диске нет нужного файла..."_cp);
}

// Compares single bytes, which works because CP866 holds each letter in one byte. An extended key
// has a zero character and its code in `scan`, so it is turned away before the letters are
// searched.
YesNo AnswerOf(KeyPress key) {
  static constexpr std::string_view kYes = "YyНн"_cp;
  static constexpr std::string_view kNo = "NnТт"_cp;
  if (key.ch == 0)
    return YesNo::kOther;
  const char ch = static_cast<char>(key.ch);
  if (kYes.find(ch) != std::string_view::npos)
    return YesNo::kYes;
  if (kNo.find(ch) != std::string_view::npos)
    return YesNo::kNo;
  return YesNo::kOther;
}

StepAnswer ConfirmStep(Console& console) {
  // Comes before the box because it moves the window to row 25. The box then takes the window and
  // keeps it on return.
  ShowStatusLine(console, kStatusBackground, kStatusColor, kConfirmStatus);
  KeyPress key =
      AskInBox(console, kConfirmBox, {{3, 1, "Нажмите клавишу..."_cp}});
  // A click or a turn of the wheel answers nothing: a stray one must not
  // throw away what was typed.
  while (IsMouse(key))
    key = console.ReadKeyPress();
  // Esc is tested before AnswerOf, which would report it as kOther and so repeat the step.
  if (key.ch == kKeyEsc)
    return StepAnswer::kLeave;
  return AnswerOf(key) == YesNo::kYes ? StepAnswer::kKeep : StepAnswer::kRepeat;
}

bool RunConfirmedStep(Console& console, const std::function<bool()>& step) {
  return RunConfirmedStep(console, step, [] { return true; });
}

// `step` is called again after each refusal with the window and colours still on the confirmation
// box, so it must set its own each time. `may_keep` is asked only after a Y, once for each.
bool RunConfirmedStep(Console& console,
                      const std::function<bool()>& step,
                      const std::function<bool()>& may_keep) {
  for (;;) {
    if (!step())
      return false;
    switch (ConfirmStep(console)) {
      case StepAnswer::kKeep:
        // This break leaves only the switch, so a refused Y goes round the loop just as kRepeat
        // does.
        if (!may_keep())
          break;
        return true;
      case StepAnswer::kLeave:
        return false;
      case StepAnswer::kRepeat:
        break;
    }
  }
}

// The inside is the single row `row`, so the frame takes the rows above and below and the shadow
// one more: for row 22 the frame ends on 23 and the shadow on 24, clear of the status line. Which
// key was pressed does not matter.
void ShowClosingBox(Console& console, int row) {
  AskInBox(console, {13, row, 67, row},
           {{2, 1, "Программа завершила работу.Нажмите любую клавишу..."_cp}});
  ToWholeScreen(console);
}

}  // namespace matgame
