/*
 * Checks the result files found in the current folder against the exact solution of a chosen game
 * and writes the findings as a report. The game file is read twice, first as the methods read it
 * and then as exact fractions.
 */
#include "methods/check_screen.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_file.h"
#include "data/game_matrix.h"
#include "data/read_game.h"
#include "methods/exact_solution.h"
#include "methods/result_files.h"
#include "methods/solution_check.h"
#include "rt/cp866.h"
#include "rt/text_file.h"

namespace matgame {

std::vector<ResultFileText> ReadResultFiles() {
  std::vector<ResultFileText> files;
  for (std::string_view name : CheckedResultFiles()) {
    std::optional<TextReader> reader = TextReader::Open(name);
    // A result file that cannot be opened is left out of the list.
    if (!reader)
      continue;
    files.push_back(ResultFileFromText(name, *reader));
  }
  return files;
}

bool CheckSolutionFiles(Console& console) {
  DataSource source = DataSource::Leave;
  // Read like the methods read, so that a missing file, bad counts and a
  // bad number are reported as theirs are.
  const std::optional<GameMatrix> game = ChooseAndReadGame(
      console, HeaderNumbers::kReals,
      TitledOpening(console, 24, "П Р О В Е Р К А   Р Е Ш Е Н И Я"_cp,
                    &source));
  if (!game)
    return false;
  // The GameMatrix above serves only to choose and validate; the check needs the numbers as
  // written in the file, so it is opened again.
  std::optional<TextReader> reader = TextReader::Open(DataFileName(source));
  ExactGame exact;
  if (!reader || ReadExactGame(*reader, exact) != ExactGameStatus::kOk)
    return false;

  const CheckReport report =
      CheckSolution(DataFileName(source), exact, ReadResultFiles());
  TextWriter file(kCheckReportFile);
  for (const std::string& line : report.lines)
    file.WriteLine(line);
  file.Commit();
  return true;
}

}  // namespace matgame
