// The report's title page: the template "tit.txt" with the student's name
// and group filled in, written to a file the user names, then offered for
// printing.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console.h"
#include "rt/cp866.h"
#include "rt/text_file.h"

namespace matgame {

// The answers' lengths: a longer answer is refused and asked again.
inline constexpr std::size_t kTitleFileNameLength = 15;
inline constexpr std::size_t kStudentNameLength = 20;
inline constexpr std::size_t kGroupLength = 7;
// The questions for the student and the group (the PDF report asks them
// too).
inline constexpr std::string_view kStudentPrompt =
    "Ф.И.О студента (Лемтов Т.Т.)==> "_cp;
inline constexpr std::string_view kGroupPrompt =
    "Номер группы ( 439-1 )==>       "_cp;

// What is wrong with a title-page file name, if anything. The file lives in
// the working folder, so a name with a folder part is refused; so is a name
// longer than kTitleFileNameLength (cutting it would write a file the user
// did not name), the template's own name and those of the game files and
// the other texts of the program (any case): the page never replaces them.
enum class TitleFileNameCheck {
  kOk,
  kEmpty,
  kHasFolder,
  kTooLong,
  kIsTemplate,
  kIsGameFile,
  kIsProgramText,
};
TitleFileNameCheck CheckTitleFileName(std::string_view cp866_name);

// Copies the template to `out`: its first 58 lines (fewer when it is
// shorter) with the group on line 40, positions 50-56, and the student on
// line 42, positions 53-72, written only where the line has characters;
// then every further line. Every line is cut to 80 characters.
void WriteTitlePage(TextReader& tmpl,
                    TextWriter& out,
                    std::string_view student,
                    std::string_view group);

// The template's lines for the report on paper: as WriteTitlePage fills
// them, but with the student and the group whole however long (a line
// grows for them) and no line cut; at most `max_lines` of them.
std::vector<std::string> TitlePageLinesWhole(
    TextReader& tmpl,
    std::string_view student,
    std::string_view group,
    std::size_t max_lines = std::numeric_limits<std::size_t>::max());

// The student and the group as last typed for a title page in this session
// (the PDF report's too), whole; empty before the first.
struct TitleAnswers {
  std::string student;
  std::string group;
};
const TitleAnswers& LastTitleAnswers();
void RememberTitleAnswers(TitleAnswers answers);

// "Титульный лист": asks for the file name (an existing file is replaced only
// when the user says so), the student and the group, writes the title page
// and offers to print it. Esc at any of the three questions leaves without
// writing.
void MakeTitlePage(Console& console);

}  // namespace matgame
