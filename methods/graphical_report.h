// The texts of the graphical method's result: "graf.txt" and the summary
// beside the picture.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "methods/graphical.h"

namespace matgame {

// The lines of "graf.txt" for a solution that is not kRefused.
std::vector<std::string> GraphicalFileLines(const GraphicalSolution& s);
std::string GraphicalFileBytes(const GraphicalSolution& s);

// The solution as the work area shows it beside the picture, lines at most
// `width` characters.
std::vector<std::string> GraphicalSummaryLines(const GraphicalSolution& s,
                                               std::size_t width);

}  // namespace matgame
