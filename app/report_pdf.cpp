/*
 * Assembles the current folder's report, adds pictures to its graphical and iterative sections,
 * and writes the whole as one PDF. A picture comes from solving the folder's games again, and it
 * is attached only when that solution, written out as lines, equals the section's lines exactly.
 * RunReportCommand parses the arguments, enters the folder and calls WriteReportPdf, which reads
 * its inputs from the current folder, so a caller must be in the right one first. WriteReportPdf
 * lets a RunError through, and the command turns it into a message and an exit code.
 */
#include "app/report_pdf.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/in_folder.h"
#include "data/game_file.h"
#include "data/game_matrix.h"
#include "kit/pdf/pdf_report.h"
#include "methods/exact_solution.h"
#include "methods/graphical.h"
#include "methods/graphical_report.h"
#include "methods/iterative.h"
#include "methods/report_figures.h"
#include "methods/result_readers.h"
#include "reports/report_assembly.h"
#include "rt/cp866.h"
#include "rt/run_error.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

constexpr std::string_view kWhere = "Report";
constexpr std::string_view kPdfMagic = "%PDF-";

// A file in the target's place that is not a PDF is never replaced by one.
void RefuseToReplaceOther(const std::string& target) {
  const std::string found = ResolveFileName(target);
  std::error_code error;
  if (!std::filesystem::exists(found, error))
    return;
  // Only its head is read: a regular file's, so nothing can make it wait.
  std::string head(kPdfMagic.size(), '\0');
  // It stays false for a folder, for a file that does not open and for one shorter than the five
  // bytes of the mark, since a short read fails the stream; an empty file is refused too.
  bool pdf = false;
  if (std::filesystem::is_regular_file(found, error)) {
    std::ifstream file(found, std::ios::binary);
    pdf = file.read(head.data(), static_cast<std::streamsize>(head.size())) &&
          head == kPdfMagic;
  }
  if (!pdf)
    ThrowRunError(
        kFileAccessDenied, std::string(kWhere),
        Utf8ToCp866(found) + std::string(" - не PDF, файл не заменен"_cp));
}

// The menu's iterations stop at this many; a file claiming more is no
// file the program wrote.
constexpr int kMostIterations = 32767;

// A game of the folder's data files, as the methods read it, with its exact
// value where the file has one.
struct FolderGame {
  GameMatrix game;
  std::optional<long double> value;
};

// The matrix game comes first in the list, so it supplies the picture when both games would match.
// `header` must be the reading the method itself uses, or its lines would not compare equal.
std::vector<FolderGame> FolderGames(HeaderNumbers header) {
  std::vector<FolderGame> games;
  for (std::string_view name : {kMatrixGameReadName, kFormulaGameFile}) {
    std::optional<TextReader> reader = TextReader::Open(name, kGameFileLimit);
    if (!reader)
      continue;
    try {
      // Copied before ReadGameText uses the reader, so the exact reading starts at the beginning
      // too, without opening the file again.
      TextReader exact_reader = *reader;
      const GameFileResult read = ReadGameText(*reader, header);
      if (read.status != GameFileStatus::kOk)
        continue;
      FolderGame game{read.game, std::nullopt};
      ExactGame exact;
      // A game that fails the exact reading is still kept, only without a value: its picture can
      // be drawn all the same.
      if (ReadExactGame(exact_reader, exact) == ExactGameStatus::kOk) {
        const ExactSolution solution = SolveExactly(exact);
        if (solution.solvable)
          game.value = static_cast<long double>(solution.value.get_d());
      }
      games.push_back(game);
    } catch (const RunError&) {
      // A data file that does not read is no source of a picture.
    }
  }
  return games;
}

// The picture of graf.txt: of the data file whose solution writes it as
// it stands.
std::optional<Figure> GraphicalPicture(const std::vector<std::string>& lines) {
  for (const FolderGame& candidate : FolderGames(HeaderNumbers::kReals)) {
    const GraphicalSolution s = SolveGameGraphically(candidate.game);
    // Only these two cases have a picture; a game of another kind is passed over before its lines
    // are compared.
    if ((s.kind == GraphicalCase::kTwoRows ||
         s.kind == GraphicalCase::kTwoColumns) &&
        GraphicalFileLines(s) == lines)
      return GraphicalFigure(s);
  }
  return std::nullopt;
}

// The picture of iter.txt or iter_toc.txt: the game whose play of the
// file's count of iterations writes it as it stands, played again.
std::optional<Figure> IterativePicture(const std::vector<std::string>& lines,
                                       IterationMode mode) {
  const StatedSolution stated = ReadIterative(lines);
  const int count = stated.iterations;
  // The count comes from the file's text and sets the length of the replay below, so it is bounded
  // first: 0 and 32768 give no picture, 1 and 32767 go on.
  if (!stated.has_result || count < 1 || count > kMostIterations)
    return std::nullopt;
  for (const FolderGame& candidate :
       FolderGames(HeaderNumbers::kWholeFirstAndThird)) {
    // A run by accuracy is replayed by count as well: the file states how many iterations it took,
    // so the accuracy asked for need not be known. Mode and spread are then set by hand, for the
    // lines to come out in that run's form.
    IterativeSolution s = IterateByCount(candidate.game, count);
    s.mode = mode;
    // Bounds of 2.25 and 2.5 give a spread of 0.25.
    if (mode == IterationMode::ByAccuracy)
      s.spread = s.upper_bound - s.lower_bound;
    std::vector<std::string> written = IterativeHeadLines(candidate.game, mode);
    for (std::string& line : IterativeResultLines(s))
      written.push_back(std::move(line));
    if (written != lines)
      continue;
    return IterativeFigure(IterativeBoundsHistory(candidate.game, count),
                           candidate.value);
  }
  return std::nullopt;
}

// A section that no game reproduces stays without a picture, and the report is still made.
void AddPictures(ReportDocument& document) {
  for (ReportSection& section : document.sections) {
    std::optional<Figure> figure;
    if (section.file == kGraphicalResultFile)
      figure = GraphicalPicture(section.lines);
    else if (section.file == kIterationsResultFile)
      figure = IterativePicture(section.lines, IterationMode::ByCount);
    else if (section.file == kAccuracyResultFile)
      figure = IterativePicture(section.lines, IterationMode::ByAccuracy);
    if (figure)
      section.figures.push_back(std::move(*figure));
  }
}

// The members are views into the command's arguments and must not outlive them. `out` is optional
// to tell a missing -o from an empty name, which Parse refuses.
struct ReportOptions {
  std::string_view dir;
  std::optional<std::string_view> out;
  std::string_view student;
  std::string_view group;
};

int Usage(CommandIo& io) {
  io.err << "matgame: "
         << (io.russian ? "использование: matgame report [ПАПКА] [-o ФАЙЛ] "
                          "[--student ИМЯ] [--group ГРУППА]\n"
                        : "usage: matgame report [DIR] [-o FILE] "
                          "[--student NAME] [--group GROUP]\n");
  return kUsageErrorCode;
}

// Nothing when the arguments are not the command's.
std::optional<ReportOptions> Parse(std::span<const std::string_view> args) {
  ReportOptions options;
  bool have_dir = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool valued = arg == "-o" || arg == "--student" || arg == "--group";
    if (valued) {
      if (i + 1 >= args.size())
        return std::nullopt;
      // Stepping i here keeps the loop from reading the value as an option or a folder, so a value
      // may begin with a dash.
      const std::string_view value = args[++i];
      if (arg == "-o")
        options.out = value;
      else if (arg == "--student")
        options.student = value;
      else
        options.group = value;
    } else if (arg.starts_with("-") || have_dir) {
      // An unknown option or a second folder; a lone "-" counts as an option here.
      return std::nullopt;
    } else {
      options.dir = arg;
      have_dir = true;
    }
  }
  if (options.out && options.out->empty())
    return std::nullopt;
  return options;
}

}  // namespace

std::filesystem::path WriteReportPdf(std::string_view student,
                                     std::string_view group,
                                     const std::filesystem::path& file) {
  const ReportInputs inputs = ReadReportInputs();
  ReportDocument document = AssembleReport(inputs, student, group);
  AddPictures(document);
  const std::string target = file.string();
  RefuseToReplaceOther(target);
  // The PDF is made whole in memory before the writer is opened, so a failure while rendering
  // leaves the target as it was.
  const std::string bytes =
      RenderReportPdf(document, std::string("Отчет по лабораторной работе"_cp),
                      std::string(student));
  TextWriter out(target);
  out.Write(bytes);
  out.Commit();
  std::error_code error;
  // Normalizing is by text alone: /a/./b/../r.pdf is returned as /a/r.pdf. If no absolute path can
  // be had, the target is returned as given, since the file is already written.
  std::filesystem::path written =
      std::filesystem::absolute(ResolveFileName(target), error);
  return error ? std::filesystem::path(target) : written.lexically_normal();
}

int RunReportCommand(std::span<const std::string_view> args, CommandIo& io) {
  const std::optional<ReportOptions> options = Parse(args);
  if (!options)
    return Usage(io);
  const std::string dir(options->dir.empty() ? "." : options->dir);
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    io.err << "matgame: " << dir << ": "
           << (io.russian ? "нет такой папки" : "no such folder") << "\n";
    return kUsageErrorCode;
  }
  // -o is the caller's path, taken before the command goes into the folder.
  std::filesystem::path out = std::string(kPdfReportFile);
  // The default name stays relative and so lands in the report's folder; a path under -o is fixed
  // against the caller's folder.
  if (options->out)
    out = std::filesystem::absolute(std::string(*options->out), error);
  InFolder folder{std::filesystem::path(dir)};
  if (!folder.entered()) {
    io.err << "matgame: " << dir << ": "
           << (io.russian ? "нет доступа к папке" : "cannot enter the folder")
           << "\n";
    return kUsageErrorCode;
  }
  try {
    const std::filesystem::path written = WriteReportPdf(
        Utf8ToCp866(options->student), Utf8ToCp866(options->group), out);
    io.out << written.string() << "\n";
    return 0;
  } catch (const RunError& failure) {
    // A failure without a reason of its own is described by the general words for its code.
    const std::string reason = failure.reason().empty()
                                   ? RunErrorWords(failure.code())
                                   : failure.reason();
    io.err << "matgame: " << Cp866ToUtf8(reason) << "\n";
    return kUsageErrorCode;
  }
}

}  // namespace matgame
