#include "data/enter_formula.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/entry_steps.h"
#include "data/game_file.h"
#include "data/game_matrix.h"
#include "formula/evaluator.h"
#include "formula/parser.h"
#include "kit/field_editor.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/text_file.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr std::string_view kDefaultFormula = "F(x)=(X+Y)";
constexpr int kFormulaWidth = 40;
constexpr int kCountRow = 8;
constexpr int kValueRow = 14;
constexpr int kValueDecimals = 2;
// The read-back of the formula: work-area rows 5 to 11, from the prompt's
// column.
constexpr int kReadingRow = 5;
constexpr int kLastReadingRow = 11;
constexpr int kReadingColumn = 9;

// Values indexed from 1.
using Values = std::array<long double, GameMatrix::kMaxSize + 1>;

// Edits a count until it is 0..12 (a larger one would not fit the game's
// storage nor its value fields the screen); false on Esc.
bool EditCount(Console& console, std::string_view prompt, int& count) {
  const FieldSpec field{prompt, kCountRow, 10, 2, kWorkAreaAttr, kWorkAreaAttr};
  for (;;) {
    if (!EditInteger(console, field, count))
      return false;
    if (count >= 0 && count <= GameMatrix::kMaxSize)
      return true;
    ReportBadCount(console);
  }
}

// The X or Y step, repeated until confirmed; false on Esc.
bool EnterValues(Console& console,
                 std::string_view count_prompt,
                 std::string_view label,
                 int& count,
                 Values& values) {
  Screen& screen = console.screen();
  return RunConfirmedStep(console, [&] {
    ShowStatusLine(console, kStatusBackground, kStatusColor, kEntryStatus);
    ClearWorkArea(console);
    count = 0;
    if (!EditCount(console, count_prompt, count))
      return false;
    values.fill(0);
    screen.WriteAt(10, 6, label);
    for (int i = 1; i <= count; ++i) {
      const FieldSpec field{" ", kValueRow,     8 + 6 * (i - 1),
                            3,   kWorkAreaAttr, kWorkAreaAttr};
      if (!EditReal(console, field, values[static_cast<std::size_t>(i)],
                    kValueDecimals))
        return false;
    }
    return true;
  });
}

// Under the formula line: how the parser read the formula, what it left
// unread and its messages, each once, so that a formula the grammar reads
// otherwise than meant is seen before X and Y are typed.
void ShowReading(Console& console, std::string_view formula) {
  Screen& screen = console.screen();
  int row = kReadingRow;
  // Each text from the prompt's column, wrapping at the window's edge;
  // below the last row the confirmation box would cover it.
  const auto show = [&](std::string_view first, std::string_view second) {
    if (row > kLastReadingRow)
      return;
    screen.GoToXY(kReadingColumn, row);
    screen.Write(first);
    screen.Write(second);
    row = screen.WhereY() + 1;
  };
  DefinitionReading reading;
  std::vector<std::string> messages;
  if (!formula.empty() && formula.front() == 'F') {
    reading = ReadDefinition(
        formula, [&](std::string_view line) { messages.emplace_back(line); });
  } else {
    reading.unread = formula;  // the entry computes nothing from it
  }
  if (reading.tree)
    show("Прочитано: "_cp, FormulaText(reading.tree.get()));
  if (!reading.unread.empty())
    show("Не прочитано: "_cp, reading.unread);
  for (const std::string& message : messages)
    show(message, {});
}

}  // namespace

long double ComputeElement(std::string_view formula,
                           long double x,
                           long double y,
                           const MessageSink& sink) {
  FormulaTree tree = ParseDefinition(formula, sink);
  std::optional<long double> value = EvaluateNode(tree.get(), x, y, sink);
  return value.value_or(0);
}

void EnterFormula(Console& console) {
  Screen& screen = console.screen();
  ShowTitle(console, 20, "В В О Д   Д А Н Н Ы Х   Ф О Р М У Л О Й"_cp);
  ClearWorkArea(console);
  // Before anything is typed: a folder that cannot take the file is said now.
  CheckCanWrite(kFormulaGameFile);

  // Esc leaves at once; the main menu loop clears the screen.
  std::string formula;
  const bool formula_kept = RunConfirmedStep(console, [&] {
    ShowStatusLine(console, kStatusBackground, kStatusColor, kEntryStatus);
    ClearWorkArea(console);
    screen.WriteLine(
        "                      ВВЕДИТЕ ФОРМУЛУ СЛЕДУЮЩИМ ОБРАЗОМ :"_cp);
    formula = kDefaultFormula;
    const FieldSpec field{
        "Формула ==> "_cp, 7, 10, kFormulaWidth, kWorkAreaAttr, kWorkAreaAttr};
    if (!EditText(console, field, formula))
      return false;
    ShowReading(console, formula);
    return true;
  });
  if (!formula_kept)
    return;

  int nx = 0;
  int ny = 0;
  Values xs{};
  Values ys{};
  if (!EnterValues(console, "Введите количество элементов X      : "_cp,
                   "Введите массив X"_cp, nx, xs) ||
      !EnterValues(console, "Введите количество элементов Y      : "_cp,
                   "Введите массив Y"_cp, ny, ys))
    return;

  ClearWorkArea(console);
  screen.WriteAt(12, 2,
                 "Д А Н Н Ы Е   В Ы Ч И С Л Е Н Ы   П О   Ф О Р М У Л Е :"_cp);
  screen.WriteAt(32, 4, formula);

  // The file is written once the game is whole: a run-time error below
  // keeps the earlier one.
  GameMatrix game(nx, ny);
  const MessageSink to_work_area = [&screen](std::string_view line) {
    // A message stands on a line of its own, also after a value of its row.
    if (screen.WhereX() != 1)
      screen.WriteLine();
    screen.WriteLine(line);
  };
  const bool computed = !formula.empty() && formula.front() == 'F';
  for (int i = 1; i <= nx; ++i) {
    screen.WriteLine();
    if (!computed)
      continue;
    for (int j = 1; j <= ny; ++j) {
      game.at(i, j) = ComputeElement(
          formula, ToReal48(xs[static_cast<std::size_t>(i)]),
          ToReal48(ys[static_cast<std::size_t>(j)]), to_work_area);
      screen.Write(" " + FormatFixed(game.at(i, j), 8, 3));
    }
  }
  WriteGameFile(
      kFormulaGameFile, game,
      computed ? ValueLayout::kBlankBothSides : ValueLayout::kEmptyRows);

  ShowEntryDone(console);
}

}  // namespace matgame
