// The file "sokr.txt": how the reduction shrank a game, step by step, with
// every line named by its number in the game as entered, so that the
// student can put the reasons into the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/game_matrix.h"
#include "reduce/dominance.h"

namespace matgame {

// The lines of the file (CP866, at most 78 columns for values the data
// files can hold): the heading with the data file's name, the matrix as
// entered, one line per removal, the matrix that remains, and a warning
// when a removal was only non-strict.
std::vector<std::string> ReductionReportLines(std::string_view data_file,
                                              const GameMatrix& entered,
                                              const ReductionLog& log);

}  // namespace matgame
