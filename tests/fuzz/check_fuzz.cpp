// The check's readers of the result files on arbitrary text: whatever a
// file holds, the check gives one verdict and a report within 78 columns.
// Input: one byte choosing the file's name, the game file's text, a byte
// 0x1E, the result file's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "methods/exact_solution.h"
#include "methods/solution_check.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  matgame::TextReader reader = matgame::TextReader::FromBytes(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line, 4096))
    lines.push_back(line);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace matgame;
  if (size < 1)
    return 0;
  const std::vector<std::string_view> names = CheckedResultFiles();
  const std::string_view name = names[data[0] % names.size()];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find('\x1e');
  const std::string game_text = split == std::string::npos
                                    ? std::string(" 0 2 0 2 3 -1 -2 1")
                                    : rest.substr(0, split);
  const std::string file_text =
      split == std::string::npos ? rest : rest.substr(split + 1);
  ExactGame game;
  try {
    TextReader reader = TextReader::FromBytes(game_text);
    if (ReadExactGame(reader, game) != ExactGameStatus::kOk)
      return 0;
  } catch (const RunError& error) {
    Check(error.code() == kInvalidNumericFormat ||
          error.code() == kDiskReadError ||
          error.code() == kFloatingPointOverflow);
    return 0;
  }
  const CheckReport report = CheckSolution(
      "dannie.txt", game, {{std::string(name), Lines(file_text)}});
  for (const std::string& line : report.lines)
    Check(line.size() <= 78);
  if (SolveExactly(game).solvable) {
    Check(report.verdicts.size() == 1);
    const FileVerdict& v = report.verdicts[0];
    Check(v.verdict != Verdict::kWrong || !v.reasons.empty());
    Check(report.all_right ==
          (v.verdict == Verdict::kRight || v.verdict == Verdict::kApproximate));
  }
  return 0;
}
