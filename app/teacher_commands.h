// The teacher's commands: `matgame solve FILE` solves a game file exactly or
// by one of the methods, `matgame check [DIR]` checks a student's folder,
// `matgame variants N` writes games for a group and their answer key.
// They call the computations the menu's actions call, without a console,
// and speak UTF-8.
#pragma once

#include <span>
#include <string_view>

#include "app/command_line.h"

namespace matgame {

// The exit code of `check` when a result file is wrong.
inline constexpr int kWrongResultCode = 1;

// solve FILE [--method analytic|iterative|simplex|graphical]
//            [--iterations N | --accuracy E]
int RunSolveCommand(std::span<const std::string_view> args, CommandIo& io);
// check [DIR]: 0 when every checked file is right, 1 when one is wrong, 2
// on a usage or reading error. Writes nothing.
int RunCheckCommand(std::span<const std::string_view> args, CommandIo& io);
// variants N [--size RxC] [--seed S] [--dir DIR] [--range A..B] [--force]:
// N game files and their answer key; 2 on a usage or writing error.
int RunVariantsCommand(std::span<const std::string_view> args, CommandIo& io);

}  // namespace matgame
