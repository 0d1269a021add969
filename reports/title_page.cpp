/*
 * Fills the title page template with a student and a group, either into a file for printing or
 * into lines for the report. The file version overwrites fixed fields and keeps every line's
 * length, while the report version keeps long answers whole and lets the line grow. The screen
 * asks for the file name, the student and the group in turn, and Esc at any of them leaves with
 * nothing written. Only after all three answers are in does it remember the last two, read the
 * template, write the page and offer to print it.
 */
#include "reports/title_page.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "data/game_matrix.h"
#include "kit/line_input.h"
#include "kit/screen.h"
#include "reports/printing.h"
#include "rt/cp866.h"
#include "rt/program_files.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

// The number of lines held in memory while the fields are filled. It must not fall below 42, the
// later of the two field lines, or that field would stay unfilled.
constexpr std::size_t kTemplateLines = 58;
constexpr std::size_t kTemplateLineLimit = 80;

// Both positions count from 1, so the code takes 1 off each before indexing.
struct Field {
  std::size_t line;   // from 1
  std::size_t first;  // position from 1
  std::size_t width;
};
// The fields are tied to the template's layout: if a blank moves there to another line or column,
// these numbers must follow.
constexpr Field kGroupField = {40, 50, kGroupLength};
constexpr Field kStudentField = {42, 53, kStudentNameLength};

constexpr std::string_view kTitle =
    "С О З Д А Н И Е   И   П Е Ч А Т Ь   Т И Т У Л Ь Н О Г О   Л И С Т А "_cp;
constexpr std::string_view kFileNamePrompt =
    "Имя выходного файла (любое)==>  "_cp;
constexpr std::string_view kHasFolderMessage =
    "Нужно имя файла без папки (без /, \\ и ..)"_cp;
constexpr std::string_view kIsTemplateMessage =
    "Это имя шаблона титульного листа, нужно другое имя"_cp;
constexpr std::string_view kTooLongMessage =
    "Имя длиннее 15 символов, нужно короче"_cp;
constexpr std::string_view kIsGameFileMessage =
    "Это имя файла данных игры, нужно другое имя"_cp;
constexpr std::string_view kIsProgramTextMessage =
    "Это имя текста программы, нужно другое имя"_cp;
// The texts that come with the program, besides the template.
constexpr std::string_view kProgramTexts[] = {kLabWorkText, kSubjectHelpText,
                                              kReportText, kSystemHelpText};

constexpr int kPromptColumn = 15;
constexpr int kFileNameRow = 3;
constexpr int kStudentRow = 5;
constexpr int kGroupRow = 7;
constexpr int kMessageRow = 4;
constexpr int kCreatedRow = 11;
constexpr int kRefusalToneMs = 80;

// Overwrites in place: a short text is padded with blanks to the field's width, which wipes the
// template's filler, and a long one is cut there. With first = 53, "abc" goes to indexes 52 to 54
// and the rest of the field turns blank.
void PutField(std::string& line, const Field& field, std::string_view text) {
  for (std::size_t k = 0; k < field.width; ++k) {
    const std::size_t pos = field.first - 1 + k;
    if (pos >= line.size())
      return;  // a line's length never changes
    line[pos] = k < text.size() ? text[k] : ' ';
  }
}

// The prompt at (15, row) of the work area and the answer typed after it;
// nothing on Esc. The typing stays on the prompt's row.
std::optional<std::string> Ask(Console& console,
                               int row,
                               std::string_view prompt) {
  Screen& screen = console.screen();
  screen.WriteAt(kPromptColumn, row, prompt);
  const int room = screen.window().Width() - screen.WhereX();
  // A prompt that fills its row would leave no room, so at least one character is allowed.
  return ReadLineOrEscape(console, static_cast<std::size_t>(std::max(room, 1)));
}

// The field's text whole from its first position on, the line padded to
// reach it; what stands after the field follows it, so a long answer pushes
// it right.
void PutWhole(std::string& line, const Field& field, std::string_view text) {
  // For a field with first 5 and width 3 in "abcdefghi", start is 4, end is 7 and the rest is
  // "hi". "XY" gives "abcdXY hi", and "WXYZ" gives "abcdWXYZhi".
  const std::size_t start = field.first - 1;
  if (line.size() < start)
    line.resize(start, ' ');
  const std::size_t end = start + field.width;
  const std::string rest = line.size() > end ? line.substr(end) : "";
  std::string filled(text);
  // Padding keeps the following text in its column; with nothing after the field it would only add
  // trailing blanks.
  if (filled.size() < field.width && !rest.empty())
    filled.resize(field.width, ' ');
  line = line.substr(0, start) + filled + rest;
}

// The one copy of the answers, created empty on first use and kept until the program ends. It is
// returned by reference so that reading and storing reach the same object.
TitleAnswers& StoredAnswers() {
  static TitleAnswers answers;
  return answers;
}

void ClearRow(Screen& screen, int row) {
  screen.GoToXY(kPromptColumn, row);
  screen.ClearToEndOfLine();
}

// As Ask, until the answer fits the page's field of `length` characters:
// a longer one is not cut but refused on the row below, and asked again.
std::optional<std::string> AskFitting(Console& console,
                                      int row,
                                      std::string_view prompt,
                                      std::size_t length,
                                      std::string_view what) {
  Screen& screen = console.screen();
  for (;;) {
    std::optional<std::string> answer = Ask(console, row, prompt);
    // The row below is cleared only once an answer has been given, so a refusal stays readable
    // while the next one is typed.
    ClearRow(screen, row + 1);
    // Esc and a fitting answer both end the loop. CP866 has one byte per character, so size() is
    // the length on the page.
    if (!answer || answer->size() <= length)
      return answer;
    screen.WriteAt(
        kPromptColumn, row + 1,
        std::string(what) + std::string(" на листе - не длиннее "_cp) +
            std::to_string(length) + std::string(" символов, нужно короче"_cp));
    console.Tone(kToneHz, kRefusalToneMs);
    ClearRow(screen, row);
  }
}

// An empty result means there is nothing to say: a good name needs no refusal, and an empty one is
// just asked for again.
std::string_view RefusalOf(TitleFileNameCheck check) {
  switch (check) {
    case TitleFileNameCheck::kHasFolder:
      return kHasFolderMessage;
    case TitleFileNameCheck::kTooLong:
      return kTooLongMessage;
    case TitleFileNameCheck::kIsTemplate:
      return kIsTemplateMessage;
    case TitleFileNameCheck::kIsGameFile:
      return kIsGameFileMessage;
    case TitleFileNameCheck::kIsProgramText:
      return kIsProgramTextMessage;
    case TitleFileNameCheck::kOk:
    case TitleFileNameCheck::kEmpty:
      break;
  }
  return {};
}

// An existing file of that name: replaced only on Y. Nothing on Esc.
std::optional<bool> MayReplace(Console& console, std::string_view name) {
  // Screen texts and typed names are CP866, but file names are passed on in UTF-8, hence the
  // conversion before the lookup.
  if (!FileExists(Cp866ToUtf8(name)))
    return true;
  console.screen().WriteAt(kPromptColumn, kMessageRow,
                           std::string("Файл "_cp) + std::string(name) +
                               std::string(" уже есть. Заменить? (Y/N)"_cp));
  console.Tone(kToneHz, kRefusalToneMs);
  // Three outcomes: Esc gives up the whole title page, Y replaces the file, and any other key
  // returns false, which makes the caller ask for another name.
  const KeyPress key = console.ReadKeyPress();
  if (key.ch == kKeyEsc)
    return std::nullopt;
  return AnswerOf(key) == YesNo::kYes;
}

// Asks until the name is one the title page may be written under; nothing
// when the user leaves with Esc.
std::optional<std::string> AskFileName(Console& console) {
  Screen& screen = console.screen();
  for (;;) {
    std::optional<std::string> name =
        Ask(console, kFileNameRow, kFileNamePrompt);
    if (!name)
      return std::nullopt;
    const TitleFileNameCheck check = CheckTitleFileName(*name);
    // Removes the refusal of the previous name before this one's verdict or question takes the
    // same row.
    ClearRow(screen, kMessageRow);
    if (check == TitleFileNameCheck::kOk) {
      const std::optional<bool> replace = MayReplace(console, *name);
      if (!replace)
        return std::nullopt;
      ClearRow(screen, kMessageRow);
      if (*replace)
        return name;
    } else if (const std::string_view refusal = RefusalOf(check);
               !refusal.empty()) {
      screen.WriteAt(kPromptColumn, kMessageRow, refusal);
      console.Tone(kToneHz, kRefusalToneMs);
    }
    // Reached after a refusal, an empty name or a declined replacement; the old typing is wiped
    // before the prompt is written anew.
    ClearRow(screen, kFileNameRow);
  }
}

}  // namespace

// The first check that applies decides the message, so a long name with a slash in it is refused
// for its folder and not for its length.
TitleFileNameCheck CheckTitleFileName(std::string_view name) {
  // A name made only of spaces counts as empty.
  if (name.find_first_not_of(' ') == std::string_view::npos)
    return TitleFileNameCheck::kEmpty;
  if (name.find_first_of("/\\") != std::string_view::npos || name == "." ||
      name == "..")
    return TitleFileNameCheck::kHasFolder;
  if (name.size() > kTitleFileNameLength)
    return TitleFileNameCheck::kTooLong;
  // The template is looked for in the current folder first, so a page written under its name would
  // take its place the next time.
  if (SameFileName(name, kTitlePageTemplate))
    return TitleFileNameCheck::kIsTemplate;
  for (std::string_view game : {kMatrixGameFile, kFormulaGameFile}) {
    if (SameFileName(name, game))
      return TitleFileNameCheck::kIsGameFile;
  }
  for (std::string_view text : kProgramTexts) {
    if (SameFileName(name, text))
      return TitleFileNameCheck::kIsProgramText;
  }
  return TitleFileNameCheck::kOk;
}

// Holds the first 58 lines so that the fields can be filled in any order, then writes them out and
// copies what is left line by line. Every line is cut to 80 characters.
void WriteTitlePage(TextReader& tmpl,
                    TextWriter& out,
                    std::string_view student,
                    std::string_view group) {
  std::array<std::string, kTemplateLines> store;
  std::size_t count = 0;
  while (count < kTemplateLines && !tmpl.AtEnd())
    tmpl.ReadLine(store[count++], kTemplateLineLimit);
  // A template that ends before a field's line is copied without that answer; no line is added for
  // it.
  if (count >= kStudentField.line)
    PutField(store[kStudentField.line - 1], kStudentField, student);
  if (count >= kGroupField.line)
    PutField(store[kGroupField.line - 1], kGroupField, group);
  for (std::size_t i = 0; i < count; ++i)
    out.WriteLine(store[i]);
  std::string line;  // the copy buffer
  // Both fields lie within the stored lines, so the remainder needs no filling and no more than
  // one line in memory.
  while (!tmpl.AtEnd()) {
    tmpl.ReadLine(line, kTemplateLineLimit);
    out.WriteLine(line);
  }
}

// Reads at most max_lines lines, none cut to the page's width, and leaves any others unread. A
// field is filled only when its line is among those read.
std::vector<std::string> TitlePageLinesWhole(TextReader& tmpl,
                                             std::string_view student,
                                             std::string_view group,
                                             std::size_t max_lines) {
  constexpr std::size_t kWhole = kTextFileLimit;
  std::vector<std::string> lines;
  std::string line;
  while (!tmpl.AtEnd() && lines.size() < max_lines) {
    tmpl.ReadLine(line, kWhole);
    lines.push_back(line);
  }
  if (lines.size() >= kStudentField.line)
    PutWhole(lines[kStudentField.line - 1], kStudentField, student);
  if (lines.size() >= kGroupField.line)
    PutWhole(lines[kGroupField.line - 1], kGroupField, group);
  return lines;
}

const TitleAnswers& LastTitleAnswers() {
  return StoredAnswers();
}

void RememberTitleAnswers(TitleAnswers answers) {
  StoredAnswers() = std::move(answers);
}

void MakeTitlePage(Console& console) {
  Screen& screen = console.screen();
  screen.ClearWindow();
  ShowTitle(console, 7, kTitle);
  ClearWorkArea(console);
  // The name is not known yet: whether the folder takes a file at all.
  CheckCanWrite();

  // Each question is asked only if the one before was answered, so Esc at any point leaves the
  // group empty and a single test below covers all three.
  const std::optional<std::string> asked_name = AskFileName(console);
  const std::optional<std::string> student =
      asked_name ? AskFitting(console, kStudentRow, kStudentPrompt,
                              kStudentNameLength, "Ф.И.О"_cp)
                 : std::nullopt;
  const std::optional<std::string> group =
      student ? AskFitting(console, kGroupRow, kGroupPrompt, kGroupLength,
                           "Номер группы"_cp)
              : std::nullopt;
  if (!group) {
    // Esc: nothing is written.
    LeaveToMenu(console);
    return;
  }
  // Offered again by the report on paper.
  RememberTitleAnswers({*student, *group});
  // A group exists only if the name and the student do, so all three can be dereferenced from here
  // on.
  const std::string& name = *asked_name;
  screen.WriteLine();
  screen.Write("               Минуточку..."_cp);
  screen.WriteLine();
  screen.WriteLine();

  // The name is typed in CP866; the folder shows it as the user typed it.
  const std::string file_name = Cp866ToUtf8(name);
  {
    // The surrounding braces close both the template and the output before the page is opened
    // again for printing.
    std::optional<TextReader> tmpl = OpenProgramText(kTitlePageTemplate);
    if (!tmpl)
      ThrowRunError(kFileNotFound, "MakeTitlePage",
                    std::string("Нет шаблона титульного листа: "_cp) +
                        std::string(kTitlePageTemplate));
    // An empty template (or one that ends at its first byte) would make an
    // empty page reported as made.
    if (tmpl->AtEnd())
      ThrowRunError(kDiskReadError, "MakeTitlePage",
                    std::string("Шаблон титульного листа "_cp) +
                        std::string(kTitlePageTemplate) +
                        std::string(" пуст: титульный лист не создан"_cp));
    // Begun only after both checks of the template, so neither error leaves an output started.
    TextWriter out(file_name);
    WriteTitlePage(*tmpl, out, *student, *group);
    // Comes last, so an error while copying leaves the block before the page is committed.
    out.Commit();
  }

  screen.WriteAt(1, kCreatedRow, "               Файл "_cp);
  // Shown as typed, in CP866; the UTF-8 form is for the file system only.
  screen.Write(name);
  screen.Write(" создан."_cp);
  screen.WriteLine();

  if (AskToPrint(console) == PrintAnswer::kYes) {
    // Printed from the file just written and not from memory, so the paper shows what the file
    // holds.
    std::optional<TextReader> page = TextReader::Open(file_name);
    if (!page)
      ThrowRunError(kFileNotFound, "MakeTitlePage");
    PrintCopy(console, *page, 10);
  }
  ShowReturnBox(console);
}

}  // namespace matgame
