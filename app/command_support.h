// What the teacher's commands share: their words in either language, their
// one-line failures, the reading of a game file and of options, the writing
// of a result file.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "data/game_file.h"
#include "data/game_matrix.h"
#include "methods/exact_solution.h"
#include "rt/run_error.h"

namespace matgame {

// A reason for the user, in either language.
struct Words {
  std::string_view en;
  std::string_view ru;
};

constexpr Words kNoSuchFile = {"no such file", "нет такого файла"};

// Joined to the name without a colon: "group/ivanov - папка, а не файл".
constexpr Words kFolderNotFile = {" is a folder, not a file",
                                  " - папка, а не файл"};

constexpr Words kFileNotFolder = {" is a file, not a folder",
                                  " - файл, а не папка"};

constexpr Words kBadSize = {
    "not a game of 0 to 12 rows and columns (whole numbers)",
    "неверный размер игры (строк и столбцов - целое число от 0 до 12)"};

std::string_view Say(const CommandIo& io, Words words);
// One line on standard error; the exit code of a usage or reading error.
int Fail(CommandIo& io, std::string_view text);
int FailOnFile(CommandIo& io, std::string_view file, Words words);
// `shown` followed by the words, without a colon.
int FailOnName(CommandIo& io, std::string_view shown, Words words);
// A run-time error of a reader as one line: its reason names the file (as
// the reader knew it, without the folder: `shown` puts the folder back).
int FailOnRunError(CommandIo& io,
                   const RunError& error,
                   std::string_view name,
                   std::string_view shown);
// A usage error: the argument at fault in quotes, when one is.
int UsageFault(CommandIo& io, Words words, std::optional<std::string_view> arg);

void Print(CommandIo& io, const std::vector<std::string>& lines);
// The screen's lines without the work area's indentation.
void PrintTrimmed(std::ostream& out, const std::vector<std::string>& lines);

// Reads a game file as the methods read it, and once more exactly.
// Returns an exit code when it cannot.
std::optional<int> ReadGame(CommandIo& io,
                            std::string_view name,
                            std::string_view shown,
                            HeaderNumbers header,
                            GameMatrix& game,
                            ExactGame& exact);

// The value of an option: "--name value" or "--name=value"; `i` moves past
// a value given apart.
std::optional<std::string_view> OptionValue(
    std::span<const std::string_view> args,
    std::size_t& i,
    std::string_view name);
bool IsOption(std::string_view arg, std::string_view name);

// Writes a result file whole, replacing an earlier one only when complete.
void WriteResult(std::string_view name, const std::vector<std::string>& lines);

}  // namespace matgame
