#include "kit/screen_diff.h"

#include <cassert>

namespace matgame {

namespace {

std::size_t At(int row, int column, int width) {
  return static_cast<std::size_t>(row * width + column);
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
    for (std::size_t i = 0; i < run.cells.size(); ++i)
      cells[At(run.row, run.column, width) + i] = run.cells[i];
  }
}

}  // namespace matgame
