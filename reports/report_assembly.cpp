/*
 * Builds the report as a document in two separate stages: reading the files' bytes, and assembling
 * title page and sections from those bytes without touching the disk. One table of result files
 * drives both stages and fixes the sections' order and headings. The two program texts are
 * required and their absence is an error, while an absent result file just gives no section. Lines
 * are kept whole here, unlike on the printer, and only their number is limited.
 */
#include "reports/report_assembly.h"

#include <filesystem>

#include "data/game_matrix.h"
#include "reports/title_page.h"
#include "rt/cp866.h"
#include "rt/program_files.h"
#include "rt/run_error.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

constexpr std::size_t kTemplateWidth = 80;
// How far the two margins of a line may differ for it to count as centred.
constexpr std::size_t kCentreSlack = 3;

constexpr ReportResultFile kResultFiles[] = {
    {kReductionStepsFile, "Сокращение размерности матрицы"_cp},
    {kAnalyticResultFile, "Аналитический метод (игра 2 x 2)"_cp},
    {kIterationsResultFile, "Итеративный метод: заданное число итераций"_cp},
    {kAccuracyResultFile, "Итеративный метод: заданная точность"_cp},
    {kSimplexResultFile, "Симплекс-метод"_cp},
    {kGraphicalResultFile, "Графический метод"_cp},
    {kCheckReportFile, "Проверка решения"_cp},
};

// Compares the blanks on the left with those up to column 80. Text in columns 31 to 52 has 30 and
// 28, a difference of 2, so it is centred; text in columns 11 to 30 has 10 and 50 and is not. A
// line that starts in the first column never counts, even one that fills the width.
bool Centred(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos || first == 0)
    return false;
  const std::size_t end = line.find_last_not_of(' ') + 1;
  if (end > kTemplateWidth)
    return false;
  const std::size_t right = kTemplateWidth - end;
  // The margins are unsigned, so the smaller is taken from the larger.
  return (first > right ? first - right : right - first) <= kCentreSlack;
}

// A text that is not found and one that yields no bytes end in the same error.
std::string ProgramTextBytes(std::string_view name) {
  const std::optional<std::filesystem::path> path =
      FindProgramText(name, ProgramDataFolders());
  std::optional<std::string> bytes;
  if (path)
    bytes = ReadWholeFile(path->string(), kTextFileLimit);
  if (!bytes)
    ThrowRunError(kFileNotFound, "Report",
                  std::string("Нет файла "_cp) + std::string(name));
  return *bytes;
}

}  // namespace

std::span<const ReportResultFile> ReportResultFiles() {
  return kResultFiles;
}

std::vector<std::string> ReportFileLines(std::string bytes,
                                         const std::string& name) {
  TextReader reader = TextReader::FromBytes(std::move(bytes), name);
  std::vector<std::string> lines;
  std::string line;
  while (!reader.AtEnd()) {
    // A file of millions of empty lines would be some 70 000 pages and
    // hundreds of megabytes.
    if (lines.size() == kReportLineCount) {
      lines.push_back(std::string("... (в файле больше "_cp) +
                      std::to_string(kReportLineCount) +
                      std::string(" строк; дальше не показано)"_cp));
      break;
    }
    // The limit is the one for a whole file, so long lines are not cut at the printer's 80
    // characters.
    reader.ReadLine(line, kTextFileLimit);
    lines.push_back(line);
  }
  return lines;
}

std::vector<TitleLine> ReportTitlePage(const std::string& template_bytes,
                                       std::string_view student,
                                       std::string_view group) {
  TextReader reader =
      TextReader::FromBytes(template_bytes, std::string(kTitlePageTemplate));
  std::vector<TitleLine> page;
  for (std::string& line :
       TitlePageLinesWhole(reader, student, group, kReportLineCount)) {
    // Measured with the answers already filled in, so a long name can change the result, and
    // before the move takes the text away.
    const bool centred = Centred(line);
    page.push_back({std::move(line), centred});
  }
  return page;
}

ReportDocument AssembleReport(const ReportInputs& inputs,
                              std::string_view student,
                              std::string_view group) {
  ReportDocument document;
  document.title_page = ReportTitlePage(inputs.title_template, student, group);
  // The main part has an empty heading and gets its section even when it has no lines.
  document.sections.push_back(
      {std::string(kReportText),
       "",
       ReportFileLines(inputs.main_part, std::string(kReportText)),
       {}});
  // The outer loop runs over the table, so the order of inputs.results does not matter. Of two
  // entries with the same name the first is used, and a name outside the table is left out.
  for (const ReportResultFile& part : kResultFiles) {
    for (const auto& [name, bytes] : inputs.results) {
      if (!SameFileName(name, part.file))
        continue;
      document.sections.push_back(
          {std::string(part.file),
           std::string(part.heading) + " (" + std::string(part.file) + ")",
           ReportFileLines(bytes, name),
           {}});
      break;
    }
  }
  return document;
}

ReportInputs ReadReportInputs() {
  ReportInputs inputs;
  inputs.title_template = ProgramTextBytes(kTitlePageTemplate);
  inputs.main_part = ProgramTextBytes(kReportText);
  for (const ReportResultFile& part : kResultFiles) {
    // The folder may spell the name in another case: the file is read by the spelling found but
    // stored under the table's own name.
    const std::optional<std::string> found = FindCaseVariant("", part.file);
    if (!found)
      continue;
    // A file that gives no bytes object is passed over like an absent one; an empty file still
    // counts as present.
    std::optional<std::string> bytes = ReadWholeFile(*found, kTextFileLimit);
    if (bytes)
      inputs.results.emplace_back(std::string(part.file), std::move(*bytes));
  }
  return inputs;
}

}  // namespace matgame
