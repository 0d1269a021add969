/*
 * Runs the analytic method as a dialogue: a game is chosen and read, solved, shown on the screen
 * and written to the result file. The head lines go to the file before solving, and the report
 * lines follow only if the divisor is not zero. Both branches commit the file, and both end by
 * returning to the whole screen.
 */
#include "methods/analytic_screen.h"

#include <string>

#include "data/game_file.h"
#include "data/read_game.h"
#include "methods/analytic.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

void ShowFileTitle(Console& console, DataSource source) {
  ShowTitle(
      console, 2,
      " РЕШЕНИЕ ЗАДАЧИ  А Н А Л И Т И Ч Е С К И М  МЕТОДОМ.      ФАЙЛ : "_cp,
      DataFileName(source));
}

}  // namespace

void ShowSizeWarning(Console& console) {
  ShowMessageBox(console, {15, 7, 60, 13},
                 {{6, 1, "Для данного метода данные введены"_cp},
                  {16, 2, "не корректно ..."_cp},
                  {6, 4, "В расчете принимают участие первые"_cp},
                  {15, 5, "четыре элемента..."_cp},
                  {11, 7, kPressAnyKey}});
}

void ShowZeroDivisorWarning(Console& console) {
  console.screen().ClearWindow();
  ShowMessageBox(console, {15, 7, 60, 11},
                 {{3, 1, "При вычислении произойдет деление на 0..."_cp},
                  {4, 3, "Вам необходимо повторить ввод данных..."_cp},
                  {11, 5, kPressAnyKey}});
}

void SolveAnalytic2x2(Console& console) {
  Screen& screen = console.screen();
  DataSource source = DataSource::Leave;
  const std::optional<GameMatrix> game = ChooseAndReadGame(
      console, HeaderNumbers::kReals,
      TitledOpening(console, 4,
                    "Р Е Ш Е Н И Е   З А Д А Ч И   А Н А Л И Т И Ч Е С К И М   "
                    "М Е Т О Д О М"_cp,
                    &source));
  // Leaving here comes before the TextWriter exists, so a game that was not read starts no result
  // file.
  if (!game)
    return;

  ShowFileTitle(console, source);
  TextWriter file(kAnalyticResultFile);
  for (const std::string& line : AnalyticHeadLines())
    file.WriteLine(line);

  const AnalyticSolution solution = SolveAnalytic(*game);
  // The size warning does not stop the method: the solution is already computed from the first
  // four elements and is shown after the box.
  if (solution.size_warning) {
    ShowFileTitle(console, source);
    ShowSizeWarning(console);
  }
  ClearWorkArea(console);

  if (solution.zero_divisor) {
    ShowZeroDivisorWarning(console);
    file.Commit();
  } else {
    ShowWorkArea(console);
    // AnalyticScreenLines is laid out to start at row 5, so the cursor must be placed before the
    // first line is written.
    screen.GoToXY(1, 5);
    for (const std::string& line : AnalyticScreenLines(solution))
      screen.WriteLine(line);
    for (const std::string& line : AnalyticReportLines(solution))
      file.WriteLine(line);
    // The file is complete before the user is asked for the last key.
    file.Commit();
    ShowClosingBox(console, 22);
  }
  ToWholeScreen(console);
}

}  // namespace matgame
