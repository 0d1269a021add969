// The check of the result files of a folder against the exact solution: what
// each file states (its layout is the program's own), what its strategies
// guarantee exactly, one verdict per file, and the lines of "proverka.txt".
// It takes the files' texts; methods/result_files.h reads them.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "methods/exact_solution.h"

namespace matgame {

// The result files the check reads, in the order of the report.
std::vector<std::string_view> CheckedResultFiles();

// A result file as read: its name and its lines (CP866, without ends), at
// most kResultLineCount of them (the longest protocol the program writes
// has some 4 000); `whole` is false when the file has more.
struct ResultFileText {
  static constexpr std::size_t kResultLineCount = 20000;
  std::string name;
  std::vector<std::string> lines;
  bool whole = true;
};

enum class Verdict {
  kRight,        // "верно"
  kApproximate,  // "приближенно": the iterative files, right within bounds
  kWrong,        // "неверно"
  kOtherGame,   // the matrix the file echoes is not the game's
  kNotChecked,  // nothing to check: no matrix, no result
};

struct FileVerdict {
  std::string name;
  Verdict verdict = Verdict::kNotChecked;
  // The value the file states, when it states one.
  std::optional<mpq_class> value;
  // The iterative files: what their strategies guarantee exactly, the
  // least over columns of X·A and the greatest over rows of A·Y.
  std::optional<mpq_class> row_guarantee, column_guarantee;
  // The error of an approximate result: the larger distance of those two
  // guarantees from the value of the game.
  mpq_class error;
  // Why (CP866): a wrong result's faults, a file not checked.
  std::vector<std::string> reasons;
  // Of a right result (CP866): what is no fault but worth saying, such as
  // an optimal strategy other than the exact solution's.
  std::vector<std::string> notes;
};

// The verdict in the report's words (CP866): "верно", "неверно", ...
std::string VerdictText(const FileVerdict& verdict);

// Judges one result file. The game must be solvable.
FileVerdict CheckResultFile(const ExactGame& game,
                            const ExactSolution& solution,
                            const ResultFileText& file);

// The check's work for one game: its exact solution, solved once, and one
// verdict for each file, judged once (nothing when the game has no rows or
// columns).
struct JudgedFiles {
  ExactSolution solution;
  std::vector<FileVerdict> verdicts;
};
JudgedFiles JudgeResultFiles(const ExactGame& game,
                             const std::vector<ResultFileText>& files);

struct CheckReport {
  ExactSolution solution;
  std::vector<FileVerdict> verdicts;
  // There is a result file, and every one is right or a right
  // approximation: a file that could not be checked or belongs to another
  // game counts against the folder, and so does a folder without results.
  bool all_right = false;
  // The lines of "proverka.txt", CP866, at most 78 characters each.
  std::vector<std::string> lines;
};

// The report of a check done: the game (read from `data_file`), its exact
// solution and the verdicts.
CheckReport ReportCheck(std::string_view data_file,
                        const ExactGame& game,
                        JudgedFiles judged);

// The whole check: ReportCheck of JudgeResultFiles.
CheckReport CheckSolution(std::string_view data_file,
                          const ExactGame& game,
                          const std::vector<ResultFileText>& files);

// The game and its exact solution as the report shows them: the matrix, the
// lower and upper values with their places, the saddle points, the value
// and both strategies as fractions and decimals (CP866, at most 78 wide).
std::vector<std::string> ExactSolutionLines(std::string_view data_file,
                                            const ExactGame& game);

}  // namespace matgame
