// The texts that come with the program (help texts, the report text, the
// title-page template): found in the current directory first, so a teacher
// can put a course's own version there, then in the program's data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rt/text_file.h"

namespace matgame {

// The data folders of the running program, in the order they are searched:
// <folder of the binary>/../share/matgame (installed) and
// <folder of the binary>/share/matgame (the build's copy). Empty when the
// binary's own path cannot be read.
std::vector<std::filesystem::path> ProgramDataFolders();

// Where the program text `name` is: the current directory's entry (found
// without regard to case) when there is one, else the first of `folders`
// that holds it (again without regard to case). Nothing when none has it.
// A name with a folder in it is looked for in the current directory only.
std::optional<std::filesystem::path> FindProgramText(
    std::string_view name,
    const std::vector<std::filesystem::path>& folders);

// Opens the program text `name` from the current directory or the data
// folders. Nothing when it is in neither: the caller reports it.
std::optional<TextReader> OpenProgramText(std::string_view name);

}  // namespace matgame
