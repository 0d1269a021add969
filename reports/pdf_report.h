// "Отчет в PDF": asks for the student and the group (the last answers
// offered), has the whole report written as one PDF and shows where.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/console.h"

namespace matgame {

// Writes the report of the current folder for the student and the group
// (CP866) and returns where the file now is (CP866). A failure is a
// run-time error, with the earlier file as it was.
using PdfReportWriter = std::function<std::string(std::string_view student,
                                                  std::string_view group)>;

void MakePdfReport(Console& console, const PdfReportWriter& write);

}  // namespace matgame
