#include "app/report_pdf.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/in_folder.h"
#include "data/game_matrix.h"
#include "kit/pdf/pdf_report.h"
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
  std::optional<std::string> head;
  try {
    head = ReadWholeFile(found, std::size_t{64} << 20);
  } catch (const RunError&) {
    head = std::nullopt;
  }
  if (!head || !head->starts_with(kPdfMagic))
    ThrowRunError(
        kFileAccessDenied, std::string(kWhere),
        Utf8ToCp866(found) + std::string(" - не PDF, файл не заменен"_cp));
}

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
      const std::string_view value = args[++i];
      if (arg == "-o")
        options.out = value;
      else if (arg == "--student")
        options.student = value;
      else
        options.group = value;
    } else if (arg.starts_with("-") || have_dir) {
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
  const ReportDocument document = AssembleReport(inputs, student, group);
  const std::string target = file.string();
  RefuseToReplaceOther(target);
  const std::string bytes =
      RenderReportPdf(document, std::string("Отчет по лабораторной работе"_cp),
                      std::string(student));
  TextWriter out(target);
  out.Write(bytes);
  out.Commit();
  std::error_code error;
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
    const std::string reason = failure.reason().empty()
                                   ? RunErrorWords(failure.code())
                                   : failure.reason();
    io.err << "matgame: " << Cp866ToUtf8(reason) << "\n";
    return kUsageErrorCode;
  }
}

}  // namespace matgame
