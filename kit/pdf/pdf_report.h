// The report's back end for paper: a ReportDocument set on A4 pages as a
// PDF with cairo, in DejaVu Sans Mono (embedded), page numbers in the
// footer. Only app/ chooses it.
#pragma once

#include <string>

#include "rt/report_document.h"

namespace matgame {

// The bytes of the PDF. A section whose longest line would not fit a
// portrait page at a readable size goes on landscape pages in a smaller
// size of the font, every line whole. Run-time error when the font cannot
// be found or cairo fails, with the reason in plain words.
std::string RenderReportPdf(const ReportDocument& document,
                            const std::string& title,
                            const std::string& author);

}  // namespace matgame
