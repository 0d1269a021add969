/*
 * Decides from the first argument whether the program answers on the command line or starts the
 * screen. RunCommandLine tries the global options, then looks the word up in the table of
 * subcommands, and either prints help, runs the command's function or reports a usage error. An
 * empty optional sends the caller on to the screen program, while a number is the exit code to end
 * with. The texts exist in English and Russian, and CommandIo carries both the choice, which
 * PrefersRussian can make from the locale variables, and the streams to write to.
 */
#include "app/command_line.h"

#include <string>
#include <vector>

#include "app/report_pdf.h"
#include "app/teacher_commands.h"

namespace matgame {
namespace {

// Accepts "ru" alone or followed by a territory, charset or modifier, as in "ru_RU.UTF-8",
// "ru.KOI8-R" or "ru@x". A longer word such as "rus" is refused, and the comparison is
// case-sensitive.
bool IsRussianLocale(std::string_view name) {
  // name[2] is in range here: the first test proves at least two characters, and the size test
  // before it has ruled out exactly two.
  return name.substr(0, 2) == "ru" && (name.size() == 2 || name[2] == '_' ||
                                       name[2] == '.' || name[2] == '@');
}

// Builds the general help from the same table that RunCommandLine searches, so a new entry shows
// up in the usage lines and in the command list without a change here. With an empty table both
// parts are left out.
void PrintHelp(std::span<const Subcommand> subcommands, CommandIo& io) {
  const bool ru = io.russian;
  io.out << (ru ? "Использование: matgame [КЛЮЧ]\n"
                : "Usage: matgame [OPTION]\n");
  // The leading spaces put the colon of each further usage line under the colon of the first one:
  // six characters up to it in English, fourteen in Russian. Change the two prefixes together.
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
      // Pads the name so that the summaries start in one column. "  solve" has 7 characters and is
      // filled up to 16. A head that already has 16 characters grows to 17, so at least one space
      // always parts the name from its summary.
      std::string head = "  " + std::string(command.name);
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

// Prints the usage line, the entry's own help text in the chosen language and then the row for
// --help, which the entries therefore leave out of their texts.
void PrintSubcommandHelp(const Subcommand& command, CommandIo& io) {
  const bool ru = io.russian;
  // The --help row goes straight after the help text, so that text has to end inside its list of
  // options and with a line break. The row is padded to 22 characters to match the option column
  // of the table.
  io.out << (ru ? "Использование: matgame " : "Usage: matgame ")
         << command.usage << "\n"
         << (ru ? command.help_ru : command.help_en)
         << (ru ? "  -h, --help          показать эту справку и выйти\n"
                : "  -h, --help          print this help and exit\n");
}

// Compares whole arguments without parsing options, so -h counts wherever it stands, even right
// after an option that takes a value. A joined form such as "--help=x" does not count.
bool AsksForHelp(std::span<const std::string_view> args) {
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h")
      return true;
  }
  return false;
}

// Writes one line to the error stream and returns the exit code, so that a caller can report and
// leave in a single return statement. For --foo in English the line is: matgame: unknown option
// '--foo'; see matgame --help.
int UsageError(std::string_view what, std::string_view arg, CommandIo& io) {
  io.err << "matgame: " << what << " '" << arg << "'; "
         << (io.russian ? "справка: matgame --help" : "see matgame --help")
         << "\n";
  return kUsageErrorCode;
}

}  // namespace

// Only the first argument chooses what happens: "--help solve" prints the general help, while
// "solve --help" prints that of solve. Help and version requests end with 0 and unknown words with
// kUsageErrorCode; otherwise the code is whatever the subcommand returns.
std::optional<int> RunCommandLine(std::span<const std::string_view> args,
                                  std::span<const Subcommand> subcommands,
                                  CommandIo& io) {
  if (args.empty())
    return std::nullopt;
  const std::string_view first = args.front();
  if (first == "--help" || first == "-h") {
    PrintHelp(subcommands, io);
    return 0;
  }
  if (first == "--version") {
    // MATGAME_VERSION has to be a macro that expands to a string literal, because it is joined to
    // its neighbours by literal concatenation.
    io.out << "matgame " MATGAME_VERSION "\n";
    return 0;
  }
  // Has to come after the known global options, since it turns down whatever else begins with a
  // dash. For the same reason a subcommand whose name begins with a dash could never be reached.
  if (first.starts_with("-"))
    return UsageError(io.russian ? "неизвестный ключ" : "unknown option", first,
                      io);
  for (const Subcommand& command : subcommands) {
    if (command.name != first)
      continue;
    // Help is looked for before run is called, so the command's own parser never meets --help or
    // -h and asking for help does none of the command's work. subspan(1) drops the subcommand's
    // name.
    if (AsksForHelp(args.subspan(1))) {
      PrintSubcommandHelp(command, io);
      return 0;
    }
    return command.run(args.subspan(1), io);
  }
  return UsageError(io.russian ? "неизвестная команда" : "unknown command",
                    first, io);
}

// The entries are filled by position, and six of the seven fields are string views, so swapping
// the English and Russian texts would still compile. Keep the order of Subcommand when adding one.
// Names should be unique, because RunCommandLine stops at the first match.
std::span<const Subcommand> MainSubcommands() {
  // One entry per subcommand: {name, usage, summary_en, summary_ru, run,
  // help_en, help_ru}; the help's option column starts at 23.
  static const std::vector<Subcommand> kSubcommands = {
      {"solve",
       "solve FILE [--method analytic|iterative|simplex|graphical] "
       "[--iterations N | --accuracy E] [-o RESULT [--force]]",
       "solve a game file exactly, or by a method (its result file)",
       "решить игру из файла точно или методом (его файл результатов)",
       RunSolveCommand,
       "Solves the game of FILE (the layout of Dannie.txt) exactly, in\n"
       "fractions: the lower and upper values, the saddle points, the value\n"
       "and both optimal strategies. With --method it solves the game as the\n"
       "menu's method does and prints that method's result file; it writes\n"
       "nothing beside FILE.\n"
       "\nOptions:\n"
       "  --method M          analytic (2x2.txt), iterative (iter.txt or\n"
       "                      iter_toc.txt), simplex (simpl.txt) or graphical\n"
       "                      (graf.txt, 2 x n and m x 2 games)\n"
       "  --iterations N      fictitious play of N steps, 1 to 999\n"
       "  --accuracy E        fictitious play until the bounds are E apart,\n"
       "                      above 0 and below 10 (0.01 or 0,01), at most\n"
       "                      999 steps; one of the two is needed\n"
       "  -o RESULT           write the method's file there instead, in the\n"
       "                      menu's bytes (CP866), and print its lines\n"
       "  --force             let -o replace a file that is there\n",
       "Решает игру из файла FILE (в формате Dannie.txt) точно, в дробях:\n"
       "нижняя и верхняя цены, седловые точки, цена игры и оптимальные "
       "стратегии\n"
       "обоих игроков. С --method решает игру, как метод из меню, и выводит\n"
       "файл результатов этого метода; рядом с FILE ничего не пишет.\n"
       "\nКлючи:\n"
       "  --method M          analytic (2x2.txt), iterative (iter.txt или\n"
       "                      iter_toc.txt), simplex (simpl.txt) или "
       "graphical\n"
       "                      (graf.txt, игры 2 x n и m x 2)\n"
       "  --iterations N      итеративный метод, N итераций, от 1 до 999\n"
       "  --accuracy E        итеративный метод до точности E, больше 0 и\n"
       "                      меньше 10 (0.01 или 0,01), не больше 999\n"
       "                      итераций; нужен один из этих двух ключей\n"
       "  -o RESULT           записать файл метода туда, в байтах меню\n"
       "                      (CP866), и вывести его главные строки\n"
       "  --force             разрешить -o заменить уже лежащий там файл\n"},
      {"check", "check [DIR...] [--csv]",
       "check the result files of folders against the exact solution",
       "проверить файлы результатов папок по точному решению", RunCheckCommand,
       "Checks the result files of a folder (the current one when none is\n"
       "given) against the exact solution of its game (dannie.txt or\n"
       "danform.txt) and prints the report of proverka.txt. Of several\n"
       "folders it prints a line each (the folder, the verdict, what is\n"
       "wrong) and a summary. It writes nothing into the folders.\n"
       "Exit status: 0 when there is a result file and every one is right,\n"
       "1 when one is not (wrong, of another game, not readable in its\n"
       "layout) or there is none (of several folders: when one is not right\n"
       "or cannot be read), 2 on a usage error or when the one folder cannot\n"
       "be read.\n"
       "\nOptions:\n"
       "  --csv               a table for a spreadsheet instead: a row per\n"
       "                      folder and result file (folder, file, value in\n"
       "                      the file, exact value, verdict)\n",
       "Проверяет файлы результатов папки (без DIR - текущей) по точному\n"
       "решению ее игры (dannie.txt или danform.txt) и выводит отчет, как в\n"
       "proverka.txt. Для нескольких папок - по строке на папку (папка,\n"
       "вывод, что не так) и итог. В папках ничего не пишет.\n"
       "Код выхода: 0 - файлы результатов есть и все верны, 1 - какой-то\n"
       "неверен, относится к другой игре или не читается, или файлов нет\n"
       "(для нескольких папок: какая-то не в порядке или не читается),\n"
       "2 - ошибка в ключах или единственную папку не прочитать.\n"
       "\nКлючи:\n"
       "  --csv               таблица для электронных таблиц: строка на\n"
       "                      папку и файл результатов (папка, файл, в файле,\n"
       "                      точно, вывод)\n"},
      {"variants",
       "variants N [--size RxC] [--seed S] [--dir DIR] [--range A..B] "
       "[--force]",
       "write N games for a group and their answer key otvety.txt",
       "написать N вариантов игр для группы и ответы к ним (otvety.txt)",
       RunVariantsCommand,
       "Writes N games var01.txt, var02.txt, ... in the layout of Dannie.txt\n"
       "(CP866, CR LF) and the answer key otvety.txt: for each game its exact\n"
       "value and optimal strategies (fractions and decimals), what the\n"
       "reduction removes and which methods apply. No game has a saddle\n"
       "point, none a value near 0; the same seed gives the same files.\n"
       "\nOptions:\n"
       "  --size RxC          rows and columns, 2 to 12 (3x3)\n"
       "  --seed S            a whole number, 0 or more (1)\n"
       "  --dir DIR           the folder to write in, made when missing (.)\n"
       "  --range A..B        the whole payoffs, -999 to 999 (-9..9)\n"
       "  --force             replace the files of an earlier set\n",
       "Пишет N игр var01.txt, var02.txt, ... в формате Dannie.txt (CP866,\n"
       "CR LF) и ответы otvety.txt: для каждой игры точная цена и оптимальные\n"
       "стратегии (дроби и десятичные), что удаляет сокращение и какие методы\n"
       "подходят. Ни в одной игре нет седловой точки и цены около 0; то же\n"
       "семя дает те же файлы.\n"
       "\nКлючи:\n"
       "  --size RxC          строк и столбцов, от 2 до 12 (3x3)\n"
       "  --seed S            целое число от 0 (1)\n"
       "  --dir DIR           папка для файлов, создается, если ее нет (.)\n"
       "  --range A..B        целые платежи от -999 до 999 (-9..9)\n"
       "  --force             заменить файлы прежнего набора\n"},
      {"report", "report [DIR] [-o FILE] [--student NAME] [--group GROUP]",
       "write the whole report of a folder as one PDF",
       "записать весь отчет папки одним файлом PDF", RunReportCommand,
       "Writes the whole report of a folder (the current one when none is\n"
       "given) as one A4 PDF: the title page from tit.txt with the name and\n"
       "group, the main part (d3.txt), every result file under a heading and\n"
       "the pictures of the graphical and the iterative methods. It prints\n"
       "where the file is. A file that is not a PDF is never replaced.\n"
       "Exit status: 0 when written, 2 on a usage or reading error.\n"
       "\nOptions:\n"
       "  -o FILE             where to write it (otchet.pdf in the folder)\n"
       "  --student NAME      the student's name for the title page\n"
       "  --group GROUP       the group for the title page\n",
       "Пишет весь отчет папки (без DIR - текущей) одним файлом PDF формата\n"
       "A4: титульный лист из tit.txt с именем и группой, основная часть\n"
       "(d3.txt), каждый файл результатов под заголовком и рисунки\n"
       "графического и итеративного методов. Выводит, где записан файл.\n"
       "Файл, который не является PDF, не заменяется.\n"
       "Код выхода: 0 - записан, 2 - ошибка в ключах или при чтении.\n"
       "\nКлючи:\n"
       "  -o FILE             куда писать (otchet.pdf в папке)\n"
       "  --student NAME      Ф.И.О. студента для титульного листа\n"
       "  --group GROUP       номер группы для титульного листа\n"},
  };
  // The span does not own the entries. It stays valid because the vector is static: built on the
  // first call and kept until the program ends.
  return kSubcommands;
}

// The first variable that is set decides alone, even when a later one is Russian: with LC_ALL
// empty, LC_MESSAGES "C" and LANG "ru_RU.UTF-8" the answer is false.
bool PrefersRussian(const char* lc_all,
                    const char* lc_messages,
                    const char* lang) {
  // The order of this list is the order of precedence. A null pointer is what getenv gives for an
  // unset variable, so its results can be passed in directly.
  for (const char* name : {lc_all, lc_messages, lang}) {
    if (name != nullptr && *name != '\0')
      return IsRussianLocale(name);
  }
  // With none of the three set, the messages are in English.
  return false;
}

}  // namespace matgame
