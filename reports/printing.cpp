/*
 * Sends text files to the printer line by line, after the user has chosen a file and agreed. The
 * print question and the copy are shared by the two menu actions here and the title page screen.
 * The main part is a single fixed text, while the results go through a loop of choosers that can
 * start over. Both actions put the work area up first, since the boxes and choosers are drawn over
 * it.
 */
#include "reports/printing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "data/game_matrix.h"
#include "kit/screen.h"
#include "rt/cp866.h"
#include "rt/printer.h"
#include "rt/program_files.h"
#include "rt/run_error.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr std::string_view kMainPartTitle =
    "П Е Ч А Т Ь  О П И С А Н И Я  О С Н О В Н О Й  Ч А С Т И  Л А Б. Р А Б О Т Ы"_cp;
constexpr std::string_view kResultsTitle =
    "П Е Ч А Т Ь   Р Е З У Л Ь Т А Т О В   В Ы Ч И С Л Е Н И Я "_cp;
constexpr std::string_view kResultFileTitle =
    "П Е Ч А Т Ь  Р Е З У Л Ь Т А Т О В  В Ы Ч И С Л Е Н И Я. Ф А Й Л:"_cp;

// Where the results chooser and the iterative files' chooser over it lie.
constexpr Rect kChoosersArea{10, 8, 70, 18};

// The chooser's answer as a result file; nothing when the user leaves.
std::optional<std::string_view> ChooseResultFile(Console& console) {
  // Goes round again only when the iterative chooser is left; every other choice returns at once.
  for (;;) {
    switch (ChooseResultsToPrint(console)) {
      case PrintChoice::kAnalytic:
        return kAnalyticResultFile;
      case PrintChoice::kIterative:
        switch (ChooseIterResults(console)) {
          case IterResultsChoice::kByCount:
            return kIterationsResultFile;
          case IterResultsChoice::kByAccuracy:
            return kAccuracyResultFile;
          case IterResultsChoice::kLeave:
          default: {
            // Off with both choosers; the first one is drawn again.
            Screen& screen = console.screen();
            // ClearWindow acts on the current window, so the choosers' area becomes the window for
            // a moment. Without putting the work area back, later positions would count from the
            // wrong corner.
            const Rect work = screen.window();
            screen.SetWindow(kChoosersArea.x1, kChoosersArea.y1,
                             kChoosersArea.x2, kChoosersArea.y2);
            screen.ClearWindow();
            screen.SetWindow(work.x1, work.y1, work.x2, work.y2);
            break;
          }
        }
        break;
      case PrintChoice::kSimplex:
        return kSimplexResultFile;
      case PrintChoice::kGraphical:
        return kGraphicalResultFile;
      case PrintChoice::kReduction:
        return kReductionStepsFile;
      case PrintChoice::kCheck:
        return kCheckReportFile;
      case PrintChoice::kLeave:
      default:
        return std::nullopt;
    }
  }
}

}  // namespace

PrintAnswer AskToPrint(Console& console) {
  const KeyPress key = AskInBox(console, {22, 7, 58, 7},
                                {{5, 1, "Вывести на печать ? (Y/N)"_cp}});
  switch (AnswerOf(key)) {
    case YesNo::kYes:
      return PrintAnswer::kYes;
    case YesNo::kNo:
      return PrintAnswer::kNo;
    case YesNo::kOther:
      break;
  }
  return PrintAnswer::kOther;
}

void PrintCopy(Console& console, TextReader& source, int box_row) {
  // Opened ahead of the box, so a printer that cannot be opened is reported before the user is
  // asked to prepare it.
  Printer printer = Printer::Open();
  AskInBox(console, {15, box_row, 65, box_row},
           {{2, 1, "Подготовьте принтер для печати и нажмите <ENTER>"_cp}});
  std::string line;  // the copy buffer
  while (!source.AtEnd()) {
    source.ReadLine(line, kPrintLineLimit);
    printer.WriteLine(line);
  }
  // A job the spooler has not printed yet: where it went.
  const std::string outcome = printer.Close();
  if (!outcome.empty()) {
    // One blank on each side of the text, 76 columns at most, hence the cut to 74 characters
    // below. An outcome of 20 characters gives width 22 and x1 = 58 / 2 + 1 = 30, so the box spans
    // columns 30 to 51 with 29 free on either side.
    const int width = std::min(static_cast<int>(outcome.size()) + 2, 76);
    const int x1 = (80 - width) / 2 + 1;
    AskInBox(console, {x1, box_row, x1 + width - 1, box_row},
             {{2, 1, std::string_view(outcome).substr(0, 74)}});
  }
}

void ShowReturnBox(Console& console) {
  AskInBox(
      console, {12, 21, 68, 21},
      {{1, 1, "Для возвращения в главное меню нажмите любую клавишу..."_cp}});
  ToWholeScreen(console);
}

void PrintMainPart(Console& console) {
  console.screen().ClearWindow();
  ShowTitle(console, 1, kMainPartTitle);
  ClearWorkArea(console);
  if (AskToPrint(console) == PrintAnswer::kYes) {
    // Looked for only after Y, so a missing text does not disturb a user who declines to print.
    std::optional<TextReader> text = OpenProgramText(kReportText);
    if (!text)
      ThrowRunError(kFileNotFound, "PrintMainPart",
                    std::string("Нет текста основной части отчета: "_cp) +
                        std::string(kReportText));
    PrintCopy(console, *text, 10);
  }
  ShowReturnBox(console);
}

void PrintResults(Console& console) {
  // Each round redraws the whole screen, because the previous one may have left a file's title or
  // a message on it.
  for (;;) {
    console.screen().ClearWindow();
    ShowTitle(console, 11, kResultsTitle);
    ClearWorkArea(console);
    const std::optional<std::string_view> name = ChooseResultFile(console);
    if (!name)
      break;
    // Opened before the print question, so a missing file leads back to the chooser and no
    // question is asked about it.
    std::optional<TextReader> file = TextReader::Open(*name);
    if (!file) {
      ReportMissingFile(console);
      continue;
    }
    ClearWorkArea(console);
    ShowTitle(console, 1, kResultFileTitle, *name);
    const PrintAnswer answer = AskToPrint(console);
    // N means another file may be wanted; Y, once printed, and any other key both reach the break
    // below.
    if (answer == PrintAnswer::kNo)
      continue;
    if (answer == PrintAnswer::kYes)
      PrintCopy(console, *file, 11);
    break;
  }
  LeaveToMenu(console);
}

}  // namespace matgame
