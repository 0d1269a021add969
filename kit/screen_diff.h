// What changed between the cells a terminal shows and the cells wanted, as
// runs to write. Pure: the terminal back end turns the runs into output.
#pragma once

#include <span>
#include <vector>

#include "kit/screen.h"

namespace matgame {

// Cells to write from (row, column) on, 0-based, left to right.
struct CellRun {
  int row = 0;
  int column = 0;
  std::vector<Cell> cells;
  bool operator==(const CellRun&) const = default;
};

// The runs that turn `shown` into `wanted` (both `width` cells a row): each
// run a longest stretch of changed cells of one row, rows top to bottom.
std::vector<CellRun> ChangedRuns(std::span<const Cell> shown,
                                 std::span<const Cell> wanted,
                                 int width);

// Every row whole, for a terminal whose cells are not known.
std::vector<CellRun> AllRuns(std::span<const Cell> wanted, int width);

// Writes the runs into `cells`, as the terminal does.
void ApplyRuns(std::span<Cell> cells,
               int width,
               const std::vector<CellRun>& runs);

}  // namespace matgame
