// The command line before the screen: global options (--help, --version)
// and the subcommands, each one entry of a table. RunCommandLine returns no
// code when the arguments ask for the screen program.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace matgame {

// Where a command writes, and in which language it speaks.
struct CommandIo {
  std::ostream& out;
  std::ostream& err;
  bool russian = false;
};

// One subcommand: `matgame NAME ARGS...`. The usage and summary lines appear
// in --help; run gets the arguments after NAME and returns the exit code.
// `matgame NAME --help` (or -h among its arguments) prints the usage and the
// help text instead of running it.
struct Subcommand {
  std::string_view name;
  std::string_view usage;  // after "matgame ", e.g. "solve FILE"
  std::string_view summary_en;
  std::string_view summary_ru;
  int (*run)(std::span<const std::string_view> args, CommandIo& io);
  // What it does and its options, lines ended by "\n".
  std::string_view help_en;
  std::string_view help_ru;
};

// The conventional exit code of a usage error.
inline constexpr int kUsageErrorCode = 2;

// Handles `args` (argv without the program's name) with the given
// subcommands; no code means "start the screen program".
std::optional<int> RunCommandLine(std::span<const std::string_view> args,
                                  std::span<const Subcommand> subcommands,
                                  CommandIo& io);

// The program's own subcommands.
std::span<const Subcommand> MainSubcommands();

// True when the messages locale (LC_ALL, else LC_MESSAGES, else LANG, the
// first one set and not empty) is Russian.
bool PrefersRussian(const char* lc_all,
                    const char* lc_messages,
                    const char* lang);

}  // namespace matgame
