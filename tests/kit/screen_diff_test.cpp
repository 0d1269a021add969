#include "kit/screen_diff.h"

#include <gtest/gtest.h>

#include <random>

#include <string>

namespace matgame {
namespace {

constexpr int kW = Screen::kWidth;

std::vector<Cell> CellsOf(const Screen& screen) {
  std::vector<Cell> cells;
  for (int y = 1; y <= Screen::kHeight; ++y)
    for (int x = 1; x <= Screen::kWidth; ++x)
      cells.push_back(screen.At(x, y));
  return cells;
}

TEST(ScreenDiff, AppliedRunsTurnTheOldCellsIntoTheNewForRandomPairs) {
  std::mt19937 random(17);
  // Few symbols and attributes, so equal cells and runs of every length
  // occur; each pair changes a different share of the cells.
  std::uniform_int_distribution<int> symbol(0, 2), share(0, 100), pct(0, 99);
  for (int round = 0; round < 300; ++round) {
    std::vector<Cell> old_cells(static_cast<std::size_t>(kW * 25));
    for (Cell& c : old_cells)
      c = {static_cast<std::uint8_t>('a' + symbol(random)),
           static_cast<std::uint8_t>(symbol(random))};
    std::vector<Cell> new_cells = old_cells;
    const int changed = share(random);
    for (Cell& c : new_cells)
      if (pct(random) < changed)
        c = {static_cast<std::uint8_t>('a' + symbol(random)),
             static_cast<std::uint8_t>(symbol(random))};

    const std::vector<CellRun> runs = ChangedRuns(old_cells, new_cells, kW);
    std::vector<Cell> applied = old_cells;
    ApplyRuns(applied, kW, runs);
    ASSERT_EQ(applied, new_cells) << "round " << round;

    // Nothing is written that did not change, and runs are whole: the cells
    // on either side of a run are unchanged or off the row.
    for (const CellRun& run : runs) {
      ASSERT_FALSE(run.cells.empty());
      const std::size_t start =
          static_cast<std::size_t>(run.row * kW + run.column);
      for (std::size_t i = 0; i < run.cells.size(); ++i)
        ASSERT_NE(old_cells[start + i], new_cells[start + i])
            << "round " << round;
      ASSERT_LE(run.column + static_cast<int>(run.cells.size()), kW);
      if (run.column > 0) {
        ASSERT_EQ(old_cells[start - 1], new_cells[start - 1]);
      }
      const std::size_t after = start + run.cells.size();
      if (run.column + static_cast<int>(run.cells.size()) < kW) {
        ASSERT_EQ(old_cells[after], new_cells[after]);
      }
    }
  }
}

TEST(ScreenDiff, SameCellsGiveNoRunsAndUnknownCellsEveryRowWhole) {
  Screen screen;
  screen.PutText(3, 4, "abc", 0x1F);
  const std::vector<Cell> cells = CellsOf(screen);
  EXPECT_TRUE(ChangedRuns(cells, cells, kW).empty());

  const std::vector<CellRun> all = AllRuns(cells, kW);
  ASSERT_EQ(all.size(), 25u);
  std::vector<Cell> blank(cells.size(), Cell{'?', 0x00});
  ApplyRuns(blank, kW, all);
  EXPECT_EQ(blank, cells);
}

TEST(ScreenDiff, HighlightMoveOnTheBarWritesTheTwoItemsOnly) {
  // Two items of a bar on row 3; the highlight moves from the first to the
  // second: the old item loses it, the new one gains it, nothing else.
  Screen before, after;
  for (Screen* s : {&before, &after}) {
    s->PutText(1, 3, std::string(80, ' '), 0x70);
    s->PutText(3, 3, " One ", 0x70);
    s->PutText(9, 3, " Two ", 0x70);
  }
  before.SetAttributeRun(3, 3, 5, 0x0E);
  after.SetAttributeRun(9, 3, 5, 0x0E);

  const std::vector<CellRun> runs =
      ChangedRuns(CellsOf(before), CellsOf(after), kW);
  auto cells = [](std::string_view text, std::uint8_t attr) {
    std::vector<Cell> out;
    for (char c : text)
      out.push_back({static_cast<std::uint8_t>(c), attr});
    return out;
  };
  const std::vector<CellRun> expected = {
      {2, 2, cells(" One ", 0x70)},
      {2, 8, cells(" Two ", 0x0E)},
  };
  EXPECT_EQ(runs, expected);
}

}  // namespace
}  // namespace matgame
