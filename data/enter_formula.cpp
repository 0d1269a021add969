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
#include "rt/run_error.h"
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
// The refusal of a formula: below the confirmation box, on screen row 20.
constexpr int kRefusalRow = 20;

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

// The X or Y step, repeated until confirmed; a repeated step shows what was
// typed the time before. False on Esc.
bool EnterValues(Console& console,
                 std::string_view count_prompt,
                 std::string_view label,
                 int& count,
                 Values& values) {
  Screen& screen = console.screen();
  return RunConfirmedStep(console, [&] {
    ShowStatusLine(console, kStatusBackground, kStatusColor, kEntryStatus);
    ClearWorkArea(console);
    if (!EditCount(console, count_prompt, count))
      return false;
    screen.WriteAt(10, 6, label);
    for (int i = 1; i <= count; ++i) {
      const FieldSpec field{" ",           kValueRow,     8 + 6 * (i - 1), 3,
                            kWorkAreaAttr, kWorkAreaAttr, kRefusalLineAttr};
      if (!EditReal(console, field, values[static_cast<std::size_t>(i)],
                    kValueDecimals))
        return false;
    }
    return true;
  });
}

bool BeginsWithF(std::string_view formula) {
  return !formula.empty() && (formula.front() == 'F' || formula.front() == 'f');
}

// One reading of the formula: the tree, the text left unread and the
// parser's messages.
struct FormulaReading {
  DefinitionReading definition;
  std::vector<std::string> messages;

  // A game is made only of a formula read whole without a message.
  bool Whole() const {
    return definition.tree && definition.unread.empty() && messages.empty();
  }
};

FormulaReading ReadFormula(std::string_view formula) {
  FormulaReading reading;
  if (BeginsWithF(formula)) {
    reading.definition = ReadDefinition(formula, [&](std::string_view line) {
      reading.messages.emplace_back(line);
    });
  } else {
    reading.definition.unread = formula;
    reading.messages.emplace_back("Формула начинается с F(x)="_cp);
  }
  return reading;
}

// Under the formula line: how the parser read the formula, what it left
// unread (from which position, and the usual slip behind it) and its
// messages, so that a formula the grammar reads otherwise than meant is
// seen before X and Y are typed.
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
  const FormulaReading reading = ReadFormula(formula);
  const DefinitionReading& definition = reading.definition;
  if (definition.tree)
    show("Прочитано: "_cp, FormulaText(definition.tree.get()));
  if (!definition.unread.empty()) {
    const std::size_t from = formula.size() - definition.unread.size() + 1;
    show(
        std::string("Не прочитано с позиции "_cp) + std::to_string(from) + ": ",
        definition.unread);
    if (const std::string_view hint = UnreadHint(definition.unread);
        !hint.empty() && definition.tree)
      show("  "_cp, hint);
  }
  for (const std::string& message : reading.messages)
    show(message, {});
}

// Why a Y at the formula's confirmation is not taken, or nothing.
std::string_view FormulaRefusal(std::string_view formula) {
  const FormulaReading reading = ReadFormula(formula);
  if (reading.Whole())
    return {};
  if (!reading.messages.empty() || !reading.definition.tree)
    return "Формула с ошибкой: исправьте ее (Esc - выход)"_cp;
  return "Формула прочитана не вся: исправьте ее (Esc - выход)"_cp;
}

// The value of one element, or the reason it has none: the evaluator's
// first message, or the overflow that stops the evaluation.
struct ElementOutcome {
  std::optional<long double> value;
  std::string reason;
};

ElementOutcome EvaluateElement(const FormulaNode* tree,
                               long double x,
                               long double y,
                               const MessageSink& sink) {
  ElementOutcome outcome;
  try {
    outcome.value = EvaluateNode(tree, ToReal48(x), ToReal48(y),
                                 [&](std::string_view line) {
                                   if (outcome.reason.empty())
                                     outcome.reason = line;
                                   sink(line);
                                 });
  } catch (const RunError& error) {
    if (error.code() != kFloatingPointOverflow)
      throw;
    outcome.value.reset();
    outcome.reason = "переполнение: число вне диапазона"_cp;
    sink(outcome.reason);
  }
  return outcome;
}

// The element that has no value: the file is not written.
void ReportFailedElement(Console& console,
                         int i,
                         int j,
                         long double x,
                         long double y,
                         const std::string& reason) {
  const std::string element =
      std::string("Элемент ("_cp) + std::to_string(i) + ", " +
      std::to_string(j) + std::string(") при X = "_cp) + FormatCompact(x, 6) +
      ", Y = " + FormatCompact(y, 6) + std::string(" не вычисляется:"_cp);
  const std::string_view kept =
      FileExists(kFormulaGameFile)
          ? "danform.txt не записан, прежний сохранен."_cp
          : "danform.txt не записан."_cp;
  ShowMessageBox(
      console, {8, 17, 73, 21},
      {{2, 1, element}, {4, 2, reason}, {2, 3, kept}, {20, 5, kPressAnyKey}});
  LeaveToMenu(console);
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

  // Esc leaves at once; the main menu loop clears the screen. A repeated
  // step shows the formula as typed, and a refused one why it was refused.
  std::string formula(kDefaultFormula);
  std::string_view refusal;
  const bool formula_kept = RunConfirmedStep(
      console,
      [&] {
        ShowStatusLine(console, kStatusBackground, kStatusColor, kEntryStatus);
        ClearWorkArea(console);
        screen.WriteLine(
            "                      ВВЕДИТЕ ФОРМУЛУ СЛЕДУЮЩИМ ОБРАЗОМ :"_cp);
        if (!refusal.empty()) {
          ShowReading(console, formula);
          screen.PutText(kReadingColumn + 1, kRefusalRow, refusal,
                         kRefusalLineAttr);
        }
        const FieldSpec field{
            "Формула ==> "_cp, 7, 10, kFormulaWidth, kWorkAreaAttr,
            kWorkAreaAttr};
        if (!EditText(console, field, formula))
          return false;
        ClearWorkArea(console);
        screen.WriteLine(
            "                      ВВЕДИТЕ ФОРМУЛУ СЛЕДУЮЩИМ ОБРАЗОМ :"_cp);
        screen.PutText(10, 7, "Формула ==> "_cp, kWorkAreaAttr);
        screen.PutText(22, 7, formula, kWorkAreaAttr);
        ShowReading(console, formula);
        return true;
      },
      [&] {
        refusal = FormulaRefusal(formula);
        return refusal.empty();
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

  // The file is written once the game is whole and every element has a
  // value: an element without one keeps the earlier file.
  GameMatrix game(nx, ny);
  const MessageSink to_work_area = [&screen](std::string_view line) {
    // A message stands on a line of its own, also after a value of its row.
    if (screen.WhereX() != 1)
      screen.WriteLine();
    screen.WriteLine(line);
  };
  const FormulaTree tree = ReadDefinition(formula, to_work_area).tree;
  struct Failure {
    int i, j;
    std::string reason;
  };
  std::optional<Failure> failure;
  for (int i = 1; i <= nx; ++i) {
    screen.WriteLine();
    for (int j = 1; j <= ny; ++j) {
      const ElementOutcome outcome =
          EvaluateElement(tree.get(), xs[static_cast<std::size_t>(i)],
                          ys[static_cast<std::size_t>(j)], to_work_area);
      if (outcome.value) {
        game.at(i, j) = *outcome.value;
        screen.Write(" " + FormatFixed(game.at(i, j), 8, 3));
        continue;
      }
      screen.Write("   ошибка"_cp);
      if (!failure)
        failure = Failure{i, j, outcome.reason};
    }
  }
  if (failure) {
    ReportFailedElement(console, failure->i, failure->j,
                        xs[static_cast<std::size_t>(failure->i)],
                        ys[static_cast<std::size_t>(failure->j)],
                        failure->reason);
    return;
  }
  WriteGameFile(kFormulaGameFile, game, ValueLayout::kBlankBothSides);

  ShowEntryDone(console);
}

}  // namespace matgame
