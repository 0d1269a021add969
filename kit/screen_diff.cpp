/*
 * Works out how to turn the cells a terminal shows into the cells wanted with little output.
 * FindRowShift tries every possible row distance on a copy, using ShiftRows to predict the result,
 * and prices what would remain to be written. A chosen shift has to be applied to the shown cells
 * before ChangedRuns compares them, or the runs would be based on rows that have since moved.
 * ApplyRuns then brings a grid up to date with the runs. Nothing is kept between calls.
 */
#include "kit/screen_diff.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace matgame {

namespace {

std::size_t At(int row, int column, int width) {
  return static_cast<std::size_t>(row * width + column);
}

bool SameRow(std::span<const Cell> a,
             int row_a,
             std::span<const Cell> b,
             int row_b,
             int width) {
  return std::equal(
      a.begin() + static_cast<std::ptrdiff_t>(At(row_a, 0, width)),
      a.begin() + static_cast<std::ptrdiff_t>(At(row_a + 1, 0, width)),
      b.begin() + static_cast<std::ptrdiff_t>(At(row_b, 0, width)));
}

}  // namespace

std::vector<CellRun> ChangedRuns(std::span<const Cell> shown,
                                 std::span<const Cell> wanted,
                                 int width) {
  assert(shown.size() == wanted.size());
  std::vector<CellRun> runs;
  const int height = static_cast<int>(wanted.size()) / width;
  for (int row = 0; row < height; ++row) {
    int column = 0;
    while (column < width) {
      if (shown[At(row, column, width)] == wanted[At(row, column, width)]) {
        ++column;
        continue;
      }
      CellRun run{row, column, {}};
      // Stops at the row's end, so a run never spans two rows, and at the first unchanged cell:
      // changes in columns 1, 2 and 4 give one run of two cells and another of one.
      while (column < width &&
             shown[At(row, column, width)] != wanted[At(row, column, width)])
        run.cells.push_back(wanted[At(row, column++, width)]);
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

std::vector<CellRun> AllRuns(std::span<const Cell> wanted, int width) {
  std::vector<CellRun> runs;
  const int height = static_cast<int>(wanted.size()) / width;
  for (int row = 0; row < height; ++row) {
    const auto begin =
        wanted.begin() + static_cast<std::ptrdiff_t>(At(row, 0, width));
    runs.push_back({row, 0, std::vector<Cell>(begin, begin + width)});
  }
  return runs;
}

void ApplyRuns(std::span<Cell> cells,
               int width,
               const std::vector<CellRun>& runs) {
  for (const CellRun& run : runs) {
    // The offset is linear and unchecked, so a run has to fit in its row; a longer one would carry
    // on into the next.
    for (std::size_t i = 0; i < run.cells.size(); ++i)
      cells[At(run.row, run.column, width) + i] = run.cells[i];
  }
}

std::optional<RowShift> FindRowShift(std::span<const Cell> shown,
                                     std::span<const Cell> wanted,
                                     int width) {
  assert(shown.size() == wanted.size());
  const int height = static_cast<int>(wanted.size()) / width;
  constexpr int kLeastRows = 3;
  // Costs in cells written: a run's cursor move, moving rows.
  constexpr std::size_t kMoveCost = 6;
  constexpr std::size_t kShiftCost = 16;
  // Prices the same runs ChangedRuns would produce. The first cell of a run costs 7 and each
  // further one 1, so three adjacent changes cost 9 but three scattered ones 21.
  auto write_cost = [&](std::span<const Cell> cells) {
    std::size_t cost = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (cells[i] == wanted[i])
        continue;
      // The column test comes first: it starts a new run on each row, and it keeps cells[i - 1]
      // from being read at i = 0.
      const bool starts_run = i % static_cast<std::size_t>(width) == 0 ||
                              cells[i - 1] == wanted[i - 1];
      cost += starts_run ? 1 + kMoveCost : 1;
    }
    return cost;
  };
  std::optional<RowShift> best;
  // The price of writing without any shift is the one to beat. Equal cost does not win, so
  // identical grids, which cost 0, give no shift.
  std::size_t best_cost = write_cost(shown);
  std::vector<Cell> moved;
  for (int by = -(height - 1); by <= height - 1; ++by) {
    if (by == 0)
      continue;
    // The longest stretch of rows found `by` rows away.
    int first = -1, best_first = 0, best_rows = 0;
    // Goes one step past the last row: there `found` is false, which closes a stretch that reaches
    // the bottom.
    for (int row = 0; row <= height; ++row) {
      const bool found = row < height && row + by >= 0 && row + by < height &&
                         !SameRow(wanted, row, shown, row, width) &&
                         SameRow(wanted, row, shown, row + by, width);
      if (found && first < 0)
        first = row;
      if (found || first < 0)
        continue;
      if (row - first > best_rows) {
        best_rows = row - first;
        best_first = first;
      }
      first = -1;
    }
    if (best_rows < kLeastRows)
      continue;
    const int last = best_first + best_rows - 1;
    // The region covers both the old and the new places of the rows. If rows 3..6 are wanted, by =
    // 2 gives region 3..8, whose rows 5..8 move up; by = -2 gives region 1..6, whose rows 1..4
    // move down.
    const RowShift shift = by > 0 ? RowShift{best_first, last + by, by}
                                  : RowShift{best_first + by, last, by};
    // Worth it only where it leaves fewer cells to write.
    moved.assign(shown.begin(), shown.end());
    ShiftRows(moved, wanted, width, shift);
    const std::size_t cost = write_cost(moved) + kShiftCost;
    if (cost < best_cost) {
      best_cost = cost;
      best = shift;
    }
  }
  return best;
}

void ShiftRows(std::span<Cell> shown,
               std::span<const Cell> wanted,
               int width,
               const RowShift& shift) {
  auto row_at = [&](int row) {
    return shown.begin() + static_cast<std::ptrdiff_t>(At(row, 0, width));
  };
  int first_empty, last_empty;
  if (shift.by > 0) {
    // Source and destination overlap. Moving up must copy from the front and moving down from the
    // back, or rows would be overwritten before they are read.
    std::copy(row_at(shift.top + shift.by), row_at(shift.bottom + 1),
              row_at(shift.top));
    // Region 3..8 moved up by 2 empties rows 7..8; region 1..6 moved down by 2 empties rows 1..2
    // in the other branch.
    first_empty = shift.bottom - shift.by + 1;
    last_empty = shift.bottom;
  } else {
    std::copy_backward(row_at(shift.top), row_at(shift.bottom + 1 + shift.by),
                       row_at(shift.bottom + 1));
    first_empty = shift.top;
    last_empty = shift.top - shift.by - 1;
  }
  for (std::size_t i = At(first_empty, 0, width);
       i < At(last_empty + 1, 0, width); ++i) {
    shown[i] = wanted[i];
    // Flipping one bit changes whatever byte is wanted, so the cell cannot compare equal, even
    // where a blank is wanted.
    shown[i].ch ^= 1;
  }
}

}  // namespace matgame
