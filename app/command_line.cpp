/*
 * Answers the program's arguments with text and an exit code before the screen program is started.
 * RunCommandLine judges by the first argument alone: a known option is answered on the spot,
 * another word with a leading dash is refused, and the rest is looked up in the subcommand table,
 * whose entry gets the remaining arguments. The help text is built from the same table, so a new
 * entry in MainSubcommands becomes both callable and documented. The language is settled
 * beforehand by PrefersRussian and travels in CommandIo.
 */
#include "app/command_line.h"

#include <string>
#include <vector>

#include "app/teacher_commands.h"

namespace matgame {
namespace {

bool IsRussianLocale(std::string_view name) {
  // The size test must precede name[2], since a bare "ru" has no third character. "ru_RU.UTF-8"
  // passes, while "run" fails on its third letter.
  return name.substr(0, 2) == "ru" && (name.size() == 2 || name[2] == '_' ||
                                       name[2] == '.' || name[2] == '@');
}

void PrintHelp(std::span<const Subcommand> subcommands, CommandIo& io) {
  const bool ru = io.russian;
  io.out << (ru ? "Использование: matgame [КЛЮЧ]\n"
                : "Usage: matgame [OPTION]\n");
  // The leading blanks put each "or:" under the end of the word in the first usage line.
  for (const Subcommand& command : subcommands)
    io.out << (ru ? "          или: matgame " : "   or: matgame ")
           << command.usage << "\n";
  if (ru) {
    io.out
        << "Учебная программа по матричным играм двух лиц с нулевой суммой\n"
           "на текстовом экране 80 × 25. Без аргументов она начинает работу\n"
           "в текущей папке: там пишутся файлы игры и результатов (CP866, "
           "CR LF).\n";
  } else {
    io.out
        << "A teaching program for two-person zero-sum matrix games on an\n"
           "80 x 25 text screen. Without arguments it starts in the current\n"
           "folder, where it writes the game and result files (CP866, CR "
           "LF).\n";
  }
  if (!subcommands.empty()) {
    io.out << (ru ? "\nКоманды:\n" : "\nCommands:\n");
    for (const Subcommand& command : subcommands) {
      std::string head = "  " + std::string(command.name);
      // Summaries start at column 16, but at least one blank follows the name: "  solve" grows
      // from 7 to 16 characters, and a 14-letter name would take 17.
      head.resize(std::max<std::size_t>(head.size() + 1, 16), ' ');
      io.out << head << (ru ? command.summary_ru : command.summary_en) << "\n";
    }
  }
  if (ru) {
    io.out << "\nКлючи:\n"
              "  -h, --help     показать эту справку и выйти\n"
              "      --version  показать версию и выйти\n"
              "\nФайлы, клавиши и печать описаны в man matgame.\n";
  } else {
    io.out << "\nOptions:\n"
              "  -h, --help     print this help and exit\n"
              "      --version  print the version and exit\n"
              "\nThe files, the keys and printing: man matgame.\n";
  }
}

int UsageError(std::string_view what, std::string_view arg, CommandIo& io) {
  io.err << "matgame: " << what << " '" << arg << "'; "
         << (io.russian ? "справка: matgame --help" : "see matgame --help")
         << "\n";
  return kUsageErrorCode;
}

}  // namespace

std::optional<int> RunCommandLine(std::span<const std::string_view> args,
                                  std::span<const Subcommand> subcommands,
                                  CommandIo& io) {
  // Only an empty argument list yields no code, which tells main to go on to the screen.
  if (args.empty())
    return std::nullopt;
  const std::string_view first = args.front();
  if (first == "--help" || first == "-h") {
    PrintHelp(subcommands, io);
    return 0;
  }
  if (first == "--version") {
    io.out << "matgame " MATGAME_VERSION "\n";
    return 0;
  }
  // This test comes after the known options because they start with a dash too. A lone "-" is
  // refused here as well.
  if (first.starts_with("-"))
    return UsageError(io.russian ? "неизвестный ключ" : "unknown option", first,
                      io);
  for (const Subcommand& command : subcommands) {
    // The name is dropped, so run sees its own arguments from index 0.
    if (command.name == first)
      return command.run(args.subspan(1), io);
  }
  return UsageError(io.russian ? "неизвестная команда" : "unknown command",
                    first, io);
}

// The table is static because the returned span does not own its entries; a plain local vector
// would be gone when the caller reads it.
std::span<const Subcommand> MainSubcommands() {
  // One entry per subcommand: {name, usage, summary_en, summary_ru, run}.
  static const std::vector<Subcommand> kSubcommands = {
      {"solve",
       "solve FILE [--method analytic|iterative|simplex|graphical] "
       "[--iterations N | --accuracy E]",
       "solve a game file exactly, or by a method writing its result file",
       "решить игру из файла точно или методом (с его файлом результатов)",
       RunSolveCommand},
      {"check", "check [DIR]",
       "check the result files of a folder against the exact solution",
       "проверить файлы результатов папки по точному решению", RunCheckCommand},
  };
  return kSubcommands;
}

bool PrefersRussian(const char* lc_all,
                    const char* lc_messages,
                    const char* lang) {
  for (const char* name : {lc_all, lc_messages, lang}) {
    // The first variable with text decides even when it is not Russian: LC_ALL "C" with LANG
    // "ru_RU.UTF-8" gives false. An unset variable arrives as null, so that is tested before the
    // character.
    if (name != nullptr && *name != '\0')
      return IsRussianLocale(name);
  }
  return false;
}

}  // namespace matgame
