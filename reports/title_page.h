// The report's title page: the template "tit.txt" with the student's name
// and group filled in, written to a file the user names, then offered for
// printing.
#pragma once

#include <cstddef>
#include <string_view>

#include "kit/console.h"
#include "rt/text_file.h"

namespace matgame {

// The answers' lengths: a longer answer keeps its head.
inline constexpr std::size_t kTitleFileNameLength = 15;
inline constexpr std::size_t kStudentNameLength = 20;
inline constexpr std::size_t kGroupLength = 7;

// What is wrong with a title-page file name, if anything. The file lives in
// the working folder, so a name with a folder part is refused, and so is the
// template's own name (any case): the template is never written over.
enum class TitleFileNameCheck { kOk, kEmpty, kHasFolder, kIsTemplate };
TitleFileNameCheck CheckTitleFileName(std::string_view cp866_name);

// Copies the template to `out`: its first 58 lines (fewer when it is
// shorter) with the group on line 40, positions 50-56, and the student on
// line 42, positions 53-72, written only where the line has characters;
// then every further line. Every line is cut to 80 characters.
void WriteTitlePage(TextReader& tmpl,
                    TextWriter& out,
                    std::string_view student,
                    std::string_view group);

// "Титульный лист": asks for the file name, the student and the group,
// writes the title page and offers to print it.
void MakeTitlePage(Console& console);

}  // namespace matgame
