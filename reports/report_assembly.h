// The report on paper as a document: the title page from its template with
// the student and the group, the main part, then every result file there is,
// each under a heading, in the order of the work. A pure computation over
// the files' bytes; reading them is ReadReportInputs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/report_document.h"

namespace matgame {

// A result file of the report and its heading (CP866).
struct ReportResultFile {
  std::string_view file;
  std::string_view heading;
};
// In the order of the work.
std::span<const ReportResultFile> ReportResultFiles();

struct ReportInputs {
  std::string title_template;  // the bytes of tit.txt
  std::string main_part;       // of d3.txt
  // The result files present, by ReportResultFiles' names, any order.
  std::vector<std::pair<std::string, std::string>> results;
};

// The most lines of one file the report shows: far more than the longest
// file the program writes (a simplex protocol of some 4 000).
inline constexpr std::size_t kReportLineCount = 20000;

// The lines of a file's bytes by the program's reading rules, none cut; of
// a file of more than kReportLineCount lines, those and a line that says
// the rest is not shown.
std::vector<std::string> ReportFileLines(std::string bytes,
                                         const std::string& name);

// The title page: the template filled with the answers whole; a line that
// stands about in the middle of 80 columns is centred.
std::vector<TitleLine> ReportTitlePage(const std::string& template_bytes,
                                       std::string_view student,
                                       std::string_view group);

// The document without pictures: the title page, the main part, a section
// per result file present (its `file` names it).
ReportDocument AssembleReport(const ReportInputs& inputs,
                              std::string_view student,
                              std::string_view group);

// The inputs from the current folder: tit.txt and d3.txt as program texts
// (the folder's own first), the result files the folder has. Run-time error
// naming the text when tit.txt or d3.txt is missing, or as the reader's
// when a file cannot be read.
ReportInputs ReadReportInputs();

}  // namespace matgame
