/*
 * Runs a two-step dialog, first the counts and then the elements, and saves the confirmed matrix
 * as a game file. Each step is a lambda given to RunConfirmedStep, which may run it again, so it
 * redraws the work area and edits variables that live outside it. A false from a field editor
 * passes up through the step to one shared exit that writes nothing.
 */
#include "data/enter_matrix.h"

#include <optional>

#include "data/entry_steps.h"
#include "data/game_file.h"
#include "data/game_matrix.h"
#include "kit/field_editor.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr int kShownDecimals = 2;

// Edits a count until it is a whole number 0..12; false on Esc.
bool EditCount(Console& console,
               std::string_view prompt,
               int row,
               long double& count) {
  const FieldSpec field{prompt, row, 11, 2, kWorkAreaAttr, kWorkAreaAttr};
  for (;;) {
    if (!EditReal(console, field, count, kShownDecimals))
      return false;
    if (IsValidCount(count))
      return true;
    // The refused number stays in count, so the loop reopens the field on it.
    ReportBadCount(console);
  }
}

// Every element's field in turn; false on Esc.
bool EditElements(Console& console, GameMatrix& game) {
  const int rows = game.RowCount();
  const int columns = game.ColumnCount();
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= columns; ++j) {
      const FieldSpec field{
          " ",           ElementRow(i, rows), ElementColumn(j, columns), 5,
          kWorkAreaAttr, kWorkAreaAttr,       kRefusalLineAttr};
      // Edits the matrix cell in place, so a repeated step starts from the values already typed.
      if (!EditReal(console, field, game.at(i, j), kShownDecimals))
        return false;
    }
  }
  // With zero rows or columns the loops ask for nothing and the step still counts as entered.
  return true;
}

}  // namespace

int ElementRow(int i, int rows) {
  // Nine rows end on row 23; twelve packed rows end on row 18.
  return rows <= 9 ? 7 + 2 * (i - 1) : 7 + (i - 1);
}

int ElementColumn(int j, int columns) {
  // Both layouts end at column 70: 10 + 6 * 10 for eleven columns, 4 + 6 * 11 for twelve.
  return columns <= 11 ? 10 + 6 * (j - 1) : 4 + 6 * (j - 1);
}

void EnterMatrix(Console& console) {
  Screen& screen = console.screen();
  ShowStatusLine(console, kStatusBackground, kStatusColor,
                 "<Enter> - Ввод.."_cp);
  ShowTitle(console, 19, "В В О Д   Д А Н Н Ы Х   М А Т Р И Ц Е Й"_cp);
  ClearWorkArea(console);
  // Before anything is typed: a folder that cannot take the file is said now.
  CheckCanWrite(kMatrixGameFile);

  // The counts are edited as reals, as the fields show them.
  long double rows = 0;
  long double columns = 0;
  const bool counts_kept = RunConfirmedStep(console, [&] {
    ShowStatusLine(console, kStatusBackground, kStatusColor, kEntryStatus);
    ClearWorkArea(console);
    // Esc in the first field skips the second through the short-circuit.
    return EditCount(console, "Введите количество строк       : "_cp, 6,
                     rows) &&
           EditCount(console, "Введите количество столбцов    : "_cp, 8,
                     columns);
  });
  // An empty game stands for Esc here and for counts that FromCounts rejects; either way the
  // element step is skipped.
  std::optional<GameMatrix> game =
      counts_kept ? GameMatrix::FromCounts(rows, columns) : std::nullopt;
  const bool entered =
      game && RunConfirmedStep(console, [&] {
        ShowStatusLine(console, kStatusBackground, kStatusColor, kEntryStatus);
        ClearWorkArea(console);
        screen.WriteAt(25, 1, "Введите элементы матрицы    : "_cp);
        return EditElements(console, *game);
      });
  if (!entered) {
    LeaveToMenu(console);
    return;
  }

  ClearWorkArea(console);
  WriteGameFile(kMatrixGameFile, *game, ValueLayout::kTrailingBlank);

  ShowEntryDone(console);
}

}  // namespace matgame
