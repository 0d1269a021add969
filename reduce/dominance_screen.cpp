#include "reduce/dominance_screen.h"

#include <string>
#include <string_view>

#include "data/game_file.h"
#include "data/read_game.h"
#include "reduce/dominance.h"
#include "reduce/reduction_report.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/text_file.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr int kClosingRow = 22;

void ShowFileTitle(Console& console, std::string_view file_name) {
  ShowTitle(
      console, 2,
      "С О К Р А Щ Е Н И Е  Р А З М Е Р А  Д А Н Н Ы Х.      Ф А Й Л  : "_cp,
      file_name);
}

void ShowStartNotice(Console& console) {
  console.screen().ClearWindow();
  ShowMessageBox(console, {15, 7, 60, 9},
                 {{2, 1, "Попробуем сократить введенные вами данные ..."_cp},
                  {12, 3, kPressAnyKey}},
                 kNoticeBox);
}

void ShowAlreadyMinimal(Console& console) {
  ShowMessageBox(console, {15, 7, 60, 11},
                 {{12, 1, "Введенные вами данные"_cp},
                  {8, 3, "уже имеет минимальный размер..."_cp},
                  {10, 5, kPressAnyKey}});
}

// The value as the student reads it in the file: three decimals. Rounding
// that to fewer decimals, rather than the 48-bit value, keeps 0.135 at 0.14
// where the stored form lies just below it.
long double AsInTheFile(long double value) {
  long double shown = value;
  ParseReal(FormatFixed(value, 0, 3), shown);
  return shown;
}

// The most decimals (3 down to 0) at which every element takes at most
// `width` characters; 0 when none does (those fields then widen).
int DecimalsWithin(const GameMatrix& game, int width) {
  for (int decimals = 3; decimals > 0; --decimals) {
    bool fits = true;
    for (int i = 1; i <= game.RowCount() && fits; ++i)
      for (int j = 1; j <= game.ColumnCount() && fits; ++j)
        fits = FormatFixed(game.at(i, j), 0, decimals).size() <=
               static_cast<std::size_t>(width);
    if (fits)
      return decimals;
  }
  return 0;
}

}  // namespace

void ShowReducedMatrix(Console& console, const GameMatrix& game) {
  Screen& screen = console.screen();
  screen.GoToXY(14, 1);
  screen.WriteLine("М А Т Р И Ц А   П О С Л Е   С О К Р А Щ Е Н И Я :"_cp);
  const int rows = game.RowCount();
  const int columns = game.ColumnCount();
  const bool wide = columns > 9;
  const int row_step = rows > 9 ? 1 : 2;
  const int column_step = wide ? 6 : 8;
  const int width = wide ? 6 : 7;
  GameMatrix shown = game;
  if (wide) {
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= columns; ++j)
        shown.at(i, j) = AsInTheFile(game.at(i, j));
  }
  const int decimals = wide ? DecimalsWithin(shown, width - 1) : 3;
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= columns; ++j) {
      screen.WriteAt(3 + column_step * (j - 1), 3 + row_step * (i - 1),
                     FormatFixed(shown.at(i, j), width, decimals));
    }
  }
}

void ReduceByDominance(Console& console) {
  DataSource source = DataSource::Leave;
  ReadGameOptions options = TitledOpening(
      console, 16, "С О К Р А Щ Е Н И Е  Р А З М Е Р А  Д А Н Н Ы Х"_cp,
      &source);
  // The reduction rewrites the file it reads: Esc must not choose one.
  options.esc_leaves = true;
  const std::optional<GameMatrix> entered =
      ChooseAndReadGame(console, HeaderNumbers::kReals, options);
  if (!entered)
    return;
  const std::string_view file_name = DataFileName(source);
  ShowFileTitle(console, file_name);
  ClearWorkArea(console);
  // Elements are held as 48-bit reals from the moment they are read: a value
  // beyond that range stops the program here, before anything is shown.
  const GameMatrix working = ToWorkingMatrix(*entered);

  if (working.RowCount() == 2 && working.ColumnCount() == 2) {
    ShowFileTitle(console, file_name);
    ShowAlreadyMinimal(console);
    LeaveToMenu(console);
    return;
  }
  ShowStartNotice(console);
  const ReductionLog log = ReduceGameWithSteps(working);

  ClearWorkArea(console);
  ShowReducedMatrix(console, log.reduced);
  // Replace-by-rename: a write that fails stops the action and leaves the
  // game as it was entered.
  WriteGameFile(file_name, log.reduced, ValueLayout::kTrailingBlank);
  TextWriter steps(kReductionStepsFile);
  steps.Write(TextFileBytes(ReductionReportLines(file_name, *entered, log)));
  steps.Commit();
  // Row 16 lies between the matrix (odd rows, or rows 3-14 when there are
  // more than nine) and the closing box.
  console.screen().WriteAt(14, 16,
                           std::string("Шаги сокращения записаны в файл "_cp) +
                               std::string(kReductionStepsFile));
  ShowClosingBox(console, kClosingRow);
  LeaveToMenu(console);
}

}  // namespace matgame
