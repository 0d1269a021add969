// The whole report as one PDF: `matgame report` and the menu's
// "Отчет в PDF" both write it here, the pictures included.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace matgame {

// Writes the report of the current folder for the student and the group
// (CP866) to `file` (a path of the system's own bytes), replacing it only
// when complete; returns the path written, absolute. Run-time error when an
// input is missing or unreadable, the PDF cannot be made, or `file` holds
// something that is not a PDF (it is never replaced).
std::filesystem::path WriteReportPdf(std::string_view student,
                                     std::string_view group,
                                     const std::filesystem::path& file);

// report [DIR] [-o FILE] [--student NAME] [--group GROUP]: 0 when written,
// 2 on a usage or reading error.
int RunReportCommand(std::span<const std::string_view> args, CommandIo& io);

}  // namespace matgame
