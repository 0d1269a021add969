/*
 * Runs the dialogue before the PDF report and leaves the making of the file to the writer passed
 * in. The offered answers come from the store that the title page screen also fills, and new ones
 * go back there. Esc at either question leads to the menu before anything is stored or written.
 */
#include "reports/pdf_report.h"

#include <algorithm>
#include <optional>

#include "kit/line_input.h"
#include "kit/screen.h"
#include "reports/printing.h"
#include "reports/title_page.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

constexpr std::string_view kTitle =
    "С О З Д А Н И Е   О Т Ч Е Т А   В   Ф А Й Л Е   P D F"_cp;
constexpr int kPromptColumn = 15;
constexpr int kStudentRow = 3;
constexpr int kGroupRow = 5;
constexpr int kWaitRow = 7;
constexpr int kWrittenRow = 9;

std::optional<std::string> Ask(Console& console,
                               int row,
                               std::string_view prompt,
                               std::string_view offered) {
  Screen& screen = console.screen();
  screen.WriteAt(kPromptColumn, row, prompt);
  // The answer gets what is left of the prompt's row. The lower bound of 1 matters because a
  // negative int would become a huge size_t.
  const int room = screen.window().Width() - screen.WhereX();
  return ReadLineOrEscape(console, static_cast<std::size_t>(std::max(room, 1)),
                          offered);
}

}  // namespace

void MakePdfReport(Console& console, const PdfReportWriter& write) {
  Screen& screen = console.screen();
  screen.ClearWindow();
  ShowTitle(console, 13, kTitle);
  ClearWorkArea(console);
  // Checked ahead of the questions, so that nobody types answers for a folder that takes no file.
  CheckCanWrite();

  const TitleAnswers last = LastTitleAnswers();
  const std::optional<std::string> student =
      Ask(console, kStudentRow, kStudentPrompt, last.student);
  // Esc at the first question skips this one, so an absent group stands for both ways of leaving.
  const std::optional<std::string> group =
      student ? Ask(console, kGroupRow, kGroupPrompt, last.group)
              : std::nullopt;
  if (!group) {
    LeaveToMenu(console);
    return;
  }
  // Stored before the writer runs, so the answers are offered again even after a failed write.
  RememberTitleAnswers({*student, *group});
  screen.WriteAt(kPromptColumn, kWaitRow, "Минуточку..."_cp);
  const std::string where = write(*student, *group);
  screen.GoToXY(kPromptColumn, kWaitRow);
  screen.ClearToEndOfLine();
  screen.WriteAt(kPromptColumn, kWrittenRow, "Отчет записан в файл"_cp);
  // A long path wraps at the work area's edge.
  screen.GoToXY(1, kWrittenRow + 2);
  screen.Write(where);
  ShowReturnBox(console);
}

}  // namespace matgame
