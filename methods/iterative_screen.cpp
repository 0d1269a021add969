/*
 * Runs the iterative method as a dialogue: a game is chosen, then the stopping rule, then the
 * count or accuracy that goes with it. The rule comes first because it decides the result file,
 * its heading and the entry field. The heading goes to the writer before the entry, but the file
 * is committed only once a solution exists. Each entry loops until its value is in range, and
 * leaving it gives an empty optional, which skips both the run and the results. Either way the
 * action ends at the closing box.
 */
#include "methods/iterative_screen.h"

#include <optional>
#include <string>

#include "data/game_file.h"
#include "data/read_game.h"
#include "kit/field_editor.h"
#include "methods/iterative.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "ui/palette.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

IterationMode AskMode(Console& console) {
  OpenMessageBox(console, {12, 7, 68, 7},
                 {{9, 1, "Известна ли вам точность расчета ?(Y/N)"_cp}},
                 kPromptBox);
  // Only a yes picks the accuracy; a no and any other key alike lead to a count.
  return AnswerOf(console.ReadKeyPress()) == YesNo::kYes
             ? IterationMode::ByAccuracy
             : IterationMode::ByCount;
}

// A count or an accuracy that IsIterationCount or IsAccuracy refuses: the
// entry says why and asks again.
void RefuseEntry(Console& console, int column, std::string_view message) {
  ShowMessageBox(console, {15, 9, 60, 11},
                 {{column, 1, message}, {12, 3, kPressAnyKey}});
}

FieldSpec EntryField(std::string_view prompt, int width) {
  return {prompt, 6, 11, width, kWorkAreaAttr, kWorkAreaAttr};
}

// Runs the entry until a value is confirmed; nothing when the user leaves
// with Esc, in the field or at the confirmation.
std::optional<int> EnterCount(Console& console) {
  const FieldSpec field =
      EntryField("Введите количество итераций       : "_cp, 3);
  // A repeated entry shows the count typed before.
  int count = 0;
  // The step returns true only with a count in range, so what is put to confirmation can be run as
  // it stands. Esc in the field returns false and ends the step at once.
  const bool kept = RunConfirmedStep(console, [&] {
    for (;;) {
      ClearWorkArea(console);
      if (!EditInteger(console, field, count))
        return false;
      if (IsIterationCount(count))
        return true;
      RefuseEntry(console, 5, "Число итераций должно быть больше 0..."_cp);
    }
  });
  return kept ? std::optional<int>(count) : std::nullopt;
}

std::optional<long double> EnterAccuracy(Console& console) {
  const FieldSpec field = EntryField("Введите точность расчета       : "_cp, 5);
  // Kept outside the step, so that a refused or repeated entry starts from the last value typed.
  long double accuracy = 0;
  const bool kept = RunConfirmedStep(console, [&] {
    for (;;) {
      ClearWorkArea(console);
      if (!EditReal(console, field, accuracy, 4))
        return false;
      if (IsAccuracy(accuracy))
        return true;
      // IsAccuracy has already failed, so a value above 0 must be 10 or more: 0 gets the first
      // message, 12 the second.
      if (accuracy <= 0)
        RefuseEntry(console, 8, "Точность должна быть больше 0..."_cp);
      else
        RefuseEntry(console, 7, "Точность должна быть меньше 10..."_cp);
    }
  });
  return kept ? std::optional<long double>(accuracy) : std::nullopt;
}

}  // namespace

void SolveIterative(Console& console) {
  Screen& screen = console.screen();
  DataSource source = DataSource::Leave;
  const std::optional<GameMatrix> game = ChooseAndReadGame(
      console, HeaderNumbers::kWholeFirstAndThird,
      TitledOpening(console, 6,
                    "Р Е Ш Е Н И Е   З А Д А Ч И   И Т Е Р А Т И В Н Ы М "
                    "  М Е Т О Д О М"_cp,
                    &source));
  if (!game)
    return;

  ShowTitle(console, 4,
            "РЕШЕНИЕ ЗАДАЧИ И Т Е Р А Т И В Н Ы М  МЕТОДОМ.          ФАЙЛ :"_cp,
            DataFileName(source));
  ClearWorkArea(console);

  const IterationMode mode = AskMode(console);
  ClearWorkArea(console);
  // The mode must be known here, since it selects the file's name as well as the spacing of the
  // heading lines.
  TextWriter file(IterativeResultFile(mode));
  for (const std::string& line : IterativeHeadLines(*game, mode))
    file.WriteLine(line);

  screen.ClearWindow();
  ShowStatusLine(console, kStatusBackground, kStatusColor, kEntryStatus);
  // Stays empty when the entry is left, and that alone decides below whether results are written
  // and shown.
  std::optional<IterativeSolution> solution;
  if (mode == IterationMode::ByCount) {
    if (const std::optional<int> count = EnterCount(console))
      solution = IterateByCount(*game, *count);
  } else {
    if (const std::optional<long double> accuracy = EnterAccuracy(console))
      solution = IterateByAccuracy(*game, *accuracy);
  }

  // The entry's keys are no longer the ones that act.
  ShowStatusLine(console, kStatusBackground, kStatusColor, {});
  // Left with Esc, the earlier result file stays as it was.
  if (solution) {
    ClearWorkArea(console);
    for (const std::string& line : IterativeResultLines(*solution))
      file.WriteLine(line);
    // Comes before the screen lines because their first text tells the user that the result has
    // been written to the file.
    file.Commit();
    for (const std::string& line : IterativeScreenLines(*solution))
      screen.WriteLine(line);
  }
  // Reached after Esc too, so the action closes in the same way with or without a result.
  ShowClosingBox(console, 22);
}

}  // namespace matgame
