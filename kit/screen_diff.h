// What changed between the cells a terminal shows and the cells wanted, as
// runs to write. Pure: the terminal back end turns the runs into output.
#pragma once

#include <optional>
#include <span>
#include <utility>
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

// Rows top..bottom (0-based, inclusive) moved up by `by` rows (down when
// negative), as a terminal scrolls a region: a viewer's line.
struct RowShift {
  int top = 0;
  int bottom = 0;
  int by = 0;
  bool operator==(const RowShift&) const = default;
};

// The shift of rows (at least three that stand elsewhere in `shown`) that
// leaves the fewest cells to write, where that saves more than moving the
// rows costs; or nothing.
std::optional<RowShift> FindRowShift(std::span<const Cell> shown,
                                     std::span<const Cell> wanted,
                                     int width);

// What the terminal shows after the shift: `shown`'s rows moved, and the
// rows left empty blank in its plain colours, which no cell stands for:
// those are made to differ from `wanted` everywhere, so that they are
// written.
void ShiftRows(std::span<Cell> shown,
               std::span<const Cell> wanted,
               int width,
               const RowShift& shift);

}  // namespace matgame
