/*
 * Runs two commands: one solves a game file by a chosen method, the other judges the result files
 * of folders against the exact solution. The solve command parses its arguments into SolveOptions,
 * enters the game's folder, fills a MethodResult there, and prints or writes it once the folder's
 * scope has ended. The check command makes a FolderCheck for each folder and shows it as a full
 * report, one line or CSV rows. Helpers that return an optional exit code mean "go on" when it is
 * empty. A RunError is caught at the edge of the command or of the folder, where the name to show
 * is known.
 */
#include "app/teacher_commands.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_support.h"
#include "app/in_folder.h"
#include "data/game_file.h"
#include "data/game_matrix.h"
#include "methods/analytic.h"
#include "methods/check_screen.h"
#include "methods/exact_solution.h"
#include "methods/graphical.h"
#include "methods/graphical_report.h"
#include "methods/iterative.h"
#include "methods/result_files.h"
#include "methods/simplex_tableau.h"
#include "methods/solution_check.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/run_error.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

// kExact is what runs without --method; no value of that option selects it.
enum class Method { kExact, kAnalytic, kIterative, kSimplex, kGraphical };

// The views point into the command's arguments. After a successful parse exactly one of
// `iterations` and `accuracy` is set for the iterative method, and neither for the others;
// SolveByMethod relies on this.
struct SolveOptions {
  std::string_view file;
  Method method = Method::kExact;
  std::optional<int> iterations;
  std::optional<long double> accuracy;
  // -o: where the method's file goes (else to standard output); --force
  // lets it replace a file there.
  std::optional<std::string_view> output;
  bool force = false;
};

// Returns nothing when the options hold together, else the exit code after the message is printed.
// Single values are checked inside the loop, combinations only after it, because the options may
// come in any order.
std::optional<int> ParseSolveOptions(std::span<const std::string_view> args,
                                     CommandIo& io,
                                     SolveOptions& options) {
  auto usage = [&](Words words, std::optional<std::string_view> arg) {
    return UsageFault(io, words, arg);
  };
  // A flag of its own, since an empty argument also counts as a file name given.
  bool have_file = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (IsOption(arg, "--method")) {
      // A missing value is an empty optional: it equals none of the names and ends in the same
      // message as an unknown one.
      const auto value = OptionValue(args, i, "--method");
      if (value == "analytic")
        options.method = Method::kAnalytic;
      else if (value == "iterative")
        options.method = Method::kIterative;
      else if (value == "simplex")
        options.method = Method::kSimplex;
      else if (value == "graphical")
        options.method = Method::kGraphical;
      else
        return usage({"unknown method", "неизвестный метод"},
                     value.value_or(""));
    } else if (IsOption(arg, "--iterations")) {
      const auto value = OptionValue(args, i, "--iterations");
      // Parsed into a wide type and checked for range before the cast to int, so the cast cannot
      // change the number. The order of the tests keeps *value from being read when no value was
      // given.
      long long count = 0;
      // The range of the menu's field.
      if (!value || !ParseInteger(*value, count) || !IsIterationCount(count))
        return usage({"the number of iterations must be 1 to 999",
                      "число итераций должно быть от 1 до 999"},
                     value.value_or(""));
      options.iterations = static_cast<int>(count);
    } else if (IsOption(arg, "--accuracy")) {
      const auto value = OptionValue(args, i, "--accuracy");
      long double accuracy = 0;
      // The decimal comma, as the menu's field takes it.
      std::string number(value.value_or(""));
      // "0,05" is parsed as "0.05", while the message below still shows the value as it was typed.
      std::replace(number.begin(), number.end(), ',', '.');
      if (!value || !ParseReal(number, accuracy) || !IsAccuracy(accuracy))
        return usage({"the accuracy must be a number above 0 and below 10",
                      "точность должна быть числом больше 0 и меньше 10"},
                     value.value_or(""));
      options.accuracy = accuracy;
    } else if (IsOption(arg, "-o")) {
      const auto value = OptionValue(args, i, "-o");
      if (!value || value->empty())
        return usage({"-o needs a file name", "после -o нужно имя файла"},
                     std::nullopt);
      options.output = value;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg.starts_with("-") && arg != "-") {
      // A lone "-" is let past this test and taken as the game file's name.
      return usage({"unknown option", "неизвестный ключ"}, arg);
    } else if (have_file) {
      return usage(
          {"one game file only, not also", "только один файл игры, а не еще"},
          arg);
    } else {
      options.file = arg;
      have_file = true;
    }
  }
  if (!have_file)
    return usage({"no game file given", "не указан файл игры"}, std::nullopt);
  const bool iterative = options.method == Method::kIterative;
  if (!iterative && (options.iterations || options.accuracy))
    return usage({"--iterations and --accuracy are options of --method "
                  "iterative only",
                  "ключи --iterations и --accuracy - только для --method "
                  "iterative"},
                 std::nullopt);
  if (options.output && options.method == Method::kExact)
    return usage({"-o is for --method, whose result file it names",
                  "ключ -o - только для --method (имя файла результатов)"},
                 std::nullopt);
  if (options.force && !options.output)
    return usage({"--force is for -o FILE", "ключ --force - только для -o"},
                 std::nullopt);
  // The two flags are equal when both options are given or neither is, and both cases are faults;
  // just one of them given passes.
  if (iterative &&
      options.iterations.has_value() == options.accuracy.has_value())
    return usage({"--method iterative needs either --iterations N or "
                  "--accuracy E, not both",
                  "для --method iterative нужен один из ключей: "
                  "--iterations N или --accuracy E"},
                 std::nullopt);
  return std::nullopt;
}

// Brings the methods that give their file as bytes to the same form as those that give lines. The
// limit is one more than the whole text, so no line in it can reach the limit.
std::vector<std::string> LinesOfBytes(const std::string& bytes) {
  TextReader reader = TextReader::FromBytes(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line, bytes.size() + 1))
    lines.push_back(line);
  return lines;
}

std::string Fixed4(long double value) {
  return FormatFixed(value, 0, 4);
}

// Two numbers give "(a; b)" and an empty vector gives "()", which is why the simplex branch tests
// the first player's strategy for emptiness before calling this.
std::string StrategyText(const std::vector<long double>& p) {
  std::string text = "(";
  for (std::size_t k = 0; k < p.size(); ++k)
    text += (k ? "; " : "") + Fixed4(p[k]);
  return text + ")";
}

// What a method leaves: its result file and the lines of its screen.
struct MethodResult {
  std::vector<std::string> file;  // CP866 lines
  // Shown only when the file goes under -o; otherwise standard output carries the file's lines
  // alone.
  std::ostringstream screen;      // UTF-8
};

// Solves the game by the chosen method; an exit code when it cannot.
std::optional<int> SolveByMethod(CommandIo& io,
                                 const SolveOptions& options,
                                 const GameMatrix& game,
                                 MethodResult& result) {
  std::ostringstream& out = result.screen;
  switch (options.method) {
    case Method::kAnalytic: {
      const AnalyticSolution s = SolveAnalytic(game);
      result.file = LinesOfBytes(AnalyticFileBytes(s));
      // Warnings beside the file, which may be what standard output holds.
      if (s.size_warning)
        io.err
            << Cp866ToUtf8(
                   "Игра больше 2 x 2: в расчете участвуют первые четыре элемента."_cp)
            << "\n";
      // The result file is kept in this case too: only the screen's lines are left out, and the
      // command goes on as usual.
      if (s.zero_divisor)
        io.err << Cp866ToUtf8("При вычислении произойдет деление на 0..."_cp)
               << "\n";
      else
        PrintTrimmed(out, AnalyticScreenLines(s));
      return std::nullopt;
    }
    case Method::kIterative: {
      // The parse leaves exactly one of the two set for this method, so without a count the
      // accuracy holds a value.
      const IterativeSolution s =
          options.iterations ? IterateByCount(game, *options.iterations)
                             : IterateByAccuracy(game, *options.accuracy);
      result.file = LinesOfBytes(IterativeFileBytes(game, s));
      PrintTrimmed(out, IterativeScreenLines(s));
      return std::nullopt;
    }
    case Method::kSimplex: {
      // In memory: the scratch f.txt would be written into the game's folder.
      const SimplexSolution s = SolveGameBySimplex(game);
      result.file = s.protocol;
      // Without a finished solution there is no answer to print, so GameAnswer is not called; the
      // protocol up to that point still becomes the result file.
      if (s.end == SimplexEnd::kPivotLimit) {
        out << Cp866ToUtf8("Решение не найдено за "_cp) << kMaxSimplexPivots
            << Cp866ToUtf8(" итераций (ошибки округления)."_cp) << "\n";
      } else if (game.RowCount() > 0 && game.ColumnCount() > 0) {
        const SimplexAnswer answer = GameAnswer(s);
        // The method solves a game shifted by a constant, which moves the value by the same
        // amount, so the shift is taken off again: 5 with a shift of 3 is shown as 5.0000 - 3.0000
        // = 2.0000.
        out << Cp866ToUtf8("Цена игры: v - сдвиг = "_cp) << Fixed4(s.value)
            << " - " << Fixed4(s.exact_shift) << " = " << Fixed4(answer.value)
            << "\n";
        out << Cp866ToUtf8("Стратегия 1-го игрока: "_cp)
            << (answer.first.empty() ? Cp866ToUtf8("любая"_cp)
                                     : StrategyText(answer.first))
            << "\n";
        out << Cp866ToUtf8("Стратегия 2-го игрока: "_cp)
            << StrategyText(answer.second) << "\n";
      }
      return std::nullopt;
    }
    case Method::kGraphical: {
      const GraphicalSolution s = SolveGameGraphically(game);
      // Returned before anything is put in the result, so a refused game prints no file and writes
      // none.
      if (s.kind == GraphicalCase::kRefused)
        return FailOnFile(
            io, options.file,
            {"the graphical method takes 2 x n and m x 2 games only",
             "графический метод решает только игры 2 x n и m x 2"});
      result.file = GraphicalFileLines(s);
      PrintTrimmed(out, GraphicalSummaryLines(s, 78));
      return std::nullopt;
    }
    // RunSolveCommand answers the exact method itself and does not come here with it.
    case Method::kExact:
      break;
  }
  return std::nullopt;
}

}  // namespace

int RunSolveCommand(std::span<const std::string_view> args, CommandIo& io) {
  SolveOptions options;
  if (const auto code = ParseSolveOptions(args, io, options))
    return *code;
  // -o is the caller's path, taken before the command goes into the folder.
  std::string output;
  if (options.output) {
    std::error_code error;
    output =
        std::filesystem::absolute(std::string(*options.output), error).string();
    // Tested before the game is read, so a refused name costs no solving and prints none of the
    // method's warnings.
    if (!options.force && FileExists(output))
      return FailOnFile(io, *options.output,
                        {"is there already; --force replaces it",
                         "уже есть; --force заменяет его"});
  }
  const std::filesystem::path path(options.file);
  // Declared outside the block below because it is printed or written after the folder's scope has
  // ended.
  MethodResult result;
  {
    // "games/a.txt" is split into the folder "games" and the name "a.txt"; a bare file name has an
    // empty parent path.
    InFolder folder(path.parent_path());
    // The caller named a file, so a folder that cannot be entered is reported as that file
    // missing.
    if (!folder.entered())
      return FailOnFile(io, options.file, kNoSuchFile);
    const std::string name = path.filename().string();
    GameMatrix game;
    ExactGame exact;
    // IterativePicture of the PDF report reads games the same way for this method and compares the
    // lines written; the two must stay in step.
    const HeaderNumbers header = options.method == Method::kIterative
                                     ? HeaderNumbers::kWholeFirstAndThird
                                     : HeaderNumbers::kReals;
    // One reading fills both forms of the game: `game` for the methods, `exact` for the exact
    // solution. The file is opened by its bare name, and messages show the path as typed.
    if (const auto code = ReadGame(io, name, options.file, header, game, exact))
      return *code;
    try {
      // The exact solution has no result file, so it is printed at once and nothing below applies
      // to it.
      if (options.method == Method::kExact) {
        Print(io, ExactSolutionLines(name, exact));
        return 0;
      }
      if (const auto code = SolveByMethod(io, options, game, result))
        return *code;
    } catch (const RunError& error) {
      return FailOnRunError(io, error, name, options.file);
    }
  }
  // The method's file: on standard output, or (in its own bytes) under -o;
  // never beside the game, where it would replace the student's own.
  if (!options.output) {
    Print(io, result.file);
    return 0;
  }
  try {
    // `output` was made absolute at the start, so it still means the caller's place; the message
    // below shows the name as typed.
    WriteResult(output, result.file);
  } catch (const RunError& error) {
    return FailOnRunError(io, error, output, *options.output);
  }
  // Reached only after the file is written, so a failed write shows no results on the screen.
  io.out << result.screen.str();
  return 0;
}

namespace {

// One folder checked: its report, or why there is none (UTF-8, without
// "matgame: "), and the exact value of its game.
struct FolderCheck {
  std::string dir;
  std::string error;
  int error_code = 0;
  // The printers decide by this member: when it is empty, `error` tells why.
  std::optional<CheckReport> report;
  // Empty when there is no report, and also when the game is not solvable.
  std::optional<mpq_class> exact_value;
};

// Failures do not go to the caller's error stream; they come back inside the result, so one bad
// folder does not stop a list of them.
FolderCheck CheckFolder(const CommandIo& io, std::string_view dir) {
  FolderCheck check{std::string(dir), {}, 0, {}, {}};
  // The readers' errors are the folder's own: kept for its line.
  std::ostringstream errors;
  // Same output and language as the caller's, but errors go to the string stream above.
  CommandIo quiet{io.out, errors, io.russian};
  // The argument is evaluated before the body runs, so the FailOn... call that supplies the code
  // has already put its message into `errors`. "matgame: a: no such folder" and its line end
  // become "a: no such folder"; the prefix is nine characters long.
  auto failed = [&](int code) {
    std::string text = errors.str();
    if (text.starts_with("matgame: "))
      text.erase(0, 9);
    while (!text.empty() && text.back() == '\n')
      text.pop_back();
    check.error = text;
    check.error_code = code;
    return check;
  };
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::path(dir), error)) {
    if (std::filesystem::exists(std::filesystem::path(dir), error))
      return failed(FailOnName(quiet, dir, kFileNotFolder));
    return failed(
        FailOnFile(quiet, dir, {"no such folder", "нет такой папки"}));
  }
  // From here on file names are relative to this folder, and `dir` serves only for messages. The
  // object must live until the result files are read.
  InFolder folder{std::filesystem::path(dir)};
  if (!folder.entered())
    return failed(FailOnFile(
        quiet, dir, {"cannot enter the folder", "нет доступа к папке"}));

  // The matrix game is entered first, and the choice among equals below depends on that order.
  std::vector<std::pair<std::string_view, ExactGame>> games;
  for (std::string_view name : {kMatrixGameReadName, kFormulaGameFile}) {
    if (!FileExists(name))
      continue;
    GameMatrix game;
    ExactGame exact;
    // The path shown begins with `dir`, which lets FolderLine see that the message already names
    // the folder.
    const std::string shown =
        (std::filesystem::path(dir) / ResolveFileName(name)).string();
    // A missing game file is skipped, but one that is there and does not read fails the whole
    // folder, even if the other game is good.
    if (const auto code =
            ReadGame(quiet, name, shown, HeaderNumbers::kReals, game, exact))
      return failed(*code);
    games.emplace_back(name, exact);
  }
  if (games.empty())
    return failed(FailOnFile(quiet, dir,
                             {"no game file (dannie.txt or danform.txt)",
                              "нет файла игры (dannie.txt или danform.txt)"}));
  try {
    const std::vector<ResultFileText> files = ReadResultFiles();
    // Each game solved once and each file judged once against it; the
    // report is of the game most files echo (the matrix game on a tie).
    std::optional<JudgedFiles> best;
    std::size_t best_game = 0;
    // Starting below zero makes the first game win even with no matches, so `best` is set after
    // the loop. Only a strictly greater count replaces it: 2 and 2 keep the first game, 1 and 3
    // take the second.
    int best_matches = -1;
    for (std::size_t k = 0; k < games.size(); ++k) {
      JudgedFiles judged = JudgeResultFiles(games[k].second, files);
      // Wrong results count as matches too: the question here is which game a file belongs to, not
      // whether it solves it.
      const auto matches = static_cast<int>(
          std::count_if(judged.verdicts.begin(), judged.verdicts.end(),
                        [](const FileVerdict& v) {
                          return v.verdict != Verdict::kOtherGame &&
                                 v.verdict != Verdict::kNotChecked;
                        }));
      if (matches > best_matches) {
        best = std::move(judged);
        best_game = k;
        best_matches = matches;
      }
    }
    const auto& [name, game] = games[best_game];
    // The judged files are moved into the report, so `best` is not to be used after this.
    check.report = ReportCheck(name, game, std::move(*best));
    if (check.report->solution.solvable)
      check.exact_value = check.report->solution.value;
  } catch (const RunError& run_error) {
    return failed(FailOnRunError(quiet, run_error, "", dir));
  }
  return check;
}

// A folder is right when every result file in it is, and there is one.
bool FolderRight(const FolderCheck& check) {
  // A folder without a report is not right, so it falls under the last figure of the totals line.
  return check.report && check.report->all_right;
}

// The folder's line: its name, the verdict, what is wrong in a few words.
std::string FolderLine(const FolderCheck& check) {
  // A reading error names the folder or its file itself.
  if (!check.report)
    return check.error.starts_with(check.dir) ? check.error
                                              : check.dir + ": " + check.error;
  std::string line = check.dir + ": ";
  const std::vector<FileVerdict>& verdicts = check.report->verdicts;
  if (verdicts.empty())
    return line + Cp866ToUtf8("нет файлов результатов"_cp);
  std::string faults;
  for (const FileVerdict& v : verdicts) {
    // An approximate result is no fault and is left out of the list just as a right one is.
    if (v.verdict == Verdict::kRight || v.verdict == Verdict::kApproximate)
      continue;
    faults += (faults.empty() ? "" : "; ") + v.name + " - " +
              Cp866ToUtf8(VerdictText(v));
    // The first fault says enough for the list; the report has the rest.
    if (!v.reasons.empty())
      faults += " (" + Cp866ToUtf8(v.reasons.front()) + ")";
  }
  if (FolderRight(check))
    return line + Cp866ToUtf8("верно"_cp);
  // A wrong result first; files of another game are to be solved again.
  const auto any = [&verdicts](Verdict kind) {
    return std::any_of(
        verdicts.begin(), verdicts.end(),
        [kind](const FileVerdict& v) { return v.verdict == kind; });
  };
  // The gravest kind gives the heading, whatever the order of the files: one right, one of another
  // game and one not checked give "другая игра".
  const std::string_view head = any(Verdict::kWrong) ? "неверно"_cp
                                : any(Verdict::kOtherGame) ? "другая игра"_cp
                                                           : "не проверено"_cp;
  return line + Cp866ToUtf8(head) + ": " + faults;
}

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(text);
  // A quote inside the field is doubled, so a"b becomes "a""b".
  std::string field = "\"";
  for (char ch : text) {
    field += ch;
    if (ch == '"')
      field += '"';
  }
  return field + "\"";
}

void PrintCsvRow(CommandIo& io,
                 std::initializer_list<std::string_view> fields) {
  std::string row;
  for (std::string_view field : fields)
    row += (row.empty() ? "" : ",") + CsvField(field);
  io.out << row << "\r\n";
}

// Each branch must fill the same five columns as the heading row in RunCheckCommand: folder, file,
// stated value, exact value, verdict.
void PrintCsvRows(CommandIo& io, const FolderCheck& check) {
  const std::string exact =
      check.exact_value ? DecimalText(*check.exact_value, 10) : "";
  if (!check.report) {
    PrintCsvRow(io, {check.dir, "", "", "", check.error});
    return;
  }
  // A folder without result files still gets a row, so it does not drop out of the table; the loop
  // below then adds nothing.
  if (check.report->verdicts.empty())
    PrintCsvRow(io, {check.dir, "", "", exact,
                     Cp866ToUtf8("нет файлов результатов"_cp)});
  for (const FileVerdict& v : check.report->verdicts) {
    const std::string stated = v.value ? DecimalText(*v.value, 10) : "";
    std::string verdict = Cp866ToUtf8(VerdictText(v));
    // Only an unchecked file carries its first reason here; other verdicts stand alone in their
    // column.
    if (v.verdict == Verdict::kNotChecked && !v.reasons.empty())
      verdict += ": " + Cp866ToUtf8(v.reasons.front());
    PrintCsvRow(io, {check.dir, v.name, stated, exact, verdict});
  }
}

}  // namespace

int RunCheckCommand(std::span<const std::string_view> args, CommandIo& io) {
  bool csv = false;
  std::vector<std::string_view> dirs;
  for (std::string_view arg : args) {
    if (arg == "--csv")
      csv = true;
    else if (arg.starts_with("-") && arg != "-")
      return UsageFault(io, {"unknown option", "неизвестный ключ"}, arg);
    else
      dirs.push_back(arg);
  }
  if (dirs.empty())
    dirs.push_back(".");

  // One folder: its whole report, as the menu's check shows it.
  if (dirs.size() == 1 && !csv) {
    // This form is only for a single folder without --csv; with --csv even one folder is written
    // as a table.
    const FolderCheck check = CheckFolder(io, dirs.front());
    if (!check.report)
      return Fail(io, check.error);
    Print(io, check.report->lines);
    return check.report->all_right ? 0 : kWrongResultCode;
  }
  if (csv)
    PrintCsvRow(io, {Cp866ToUtf8("папка"_cp), Cp866ToUtf8("файл"_cp),
                     Cp866ToUtf8("в файле"_cp), Cp866ToUtf8("точно"_cp),
                     Cp866ToUtf8("вывод"_cp)});
  int right = 0;
  for (std::string_view dir : dirs) {
    const FolderCheck check = CheckFolder(io, dir);
    // The bool adds 1 for a right folder and 0 for any other, unread ones included.
    right += FolderRight(check);
    if (csv)
      PrintCsvRows(io, check);
    else
      io.out << FolderLine(check) << "\n";
  }
  const int count = static_cast<int>(dirs.size());
  // Five folders with three right give the figures 5, 3 and 2. The CSV form has no such line, so
  // the table holds only rows of its own columns.
  if (!csv)
    io.out << Cp866ToUtf8("Итог: папок "_cp) << count
           << Cp866ToUtf8(", верно "_cp) << right
           << Cp866ToUtf8(", не в порядке "_cp) << count - right << ".\n";
  // The exit code is the same for lines and CSV: 0 only when every folder is right.
  return right == count ? 0 : kWrongResultCode;
}

}  // namespace matgame
