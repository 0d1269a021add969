#include "kit/screen_diff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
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

// A viewer: a framed window of 18 rows (screen rows 5 to 22) showing lines
// from `top` on; the rows around it stay.
Screen ViewerAt(int top) {
  Screen screen;
  screen.PutText(1, 2, "title", 0x1E);
  for (int row = 0; row < 18; ++row) {
    // Lines of text differ in most of their cells.
    std::string line;
    while (line.size() < 78)
      line += std::to_string(top + row) + "=";
    line.resize(78);
    screen.PutText(1, 5 + row, "\xB3", 0x3E);
    screen.PutText(2, 5 + row, line, 0x3E);
    screen.PutText(80, 5 + row, "\xB3", 0x3E);
  }
  screen.PutText(1, 25, "status", 0x74);
  return screen;
}

TEST(ScreenDiff, ViewerLineIsARowShiftOfItsWindow) {
  struct {
    int from, to;
    std::optional<RowShift> shift;
  } cases[] = {
      {1, 2, RowShift{4, 21, 1}},   // Down: rows move up, one comes in
      {2, 1, RowShift{4, 21, -1}},  // Up
      {1, 4, RowShift{4, 21, 3}},   // three lines at once
      {1, 17, std::nullopt},        // a page: one row would move, too few
      {1, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::vector<Cell> shown = CellsOf(ViewerAt(c.from));
    const std::vector<Cell> wanted = CellsOf(ViewerAt(c.to));
    const std::optional<RowShift> shift = FindRowShift(shown, wanted, kW);
    EXPECT_EQ(shift, c.shift) << c.from << " to " << c.to;
    if (!shift)
      continue;
    // After the shift only the rows that came in are written.
    std::vector<Cell> moved = shown;
    ShiftRows(moved, wanted, kW, *shift);
    const std::vector<CellRun> runs = ChangedRuns(moved, wanted, kW);
    for (const CellRun& run : runs)
      EXPECT_TRUE(shift->by > 0 ? run.row > shift->bottom - shift->by
                                : run.row < shift->top - shift->by)
          << "row " << run.row << " written, " << c.from << " to " << c.to;
    ApplyRuns(moved, kW, runs);
    EXPECT_EQ(moved, wanted) << c.from << " to " << c.to;
  }
}

TEST(ScreenDiff, ShiftThenRunsGiveTheNewCellsForRandomScrolls) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> symbol(0, 200), row(0, 24), pct(0, 99);
  int shifted = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<Cell> shown(static_cast<std::size_t>(kW * 25));
    for (Cell& c : shown)
      c = {static_cast<std::uint8_t>(symbol(random)), 0x07};
    // A band of rows moved by a few, with fresh rows and stray changes.
    int top = row(random), bottom = row(random);
    if (top > bottom)
      std::swap(top, bottom);
    const int by = std::uniform_int_distribution<int>(-3, 3)(random);
    std::vector<Cell> wanted = shown;
    for (int r = top; r <= bottom; ++r) {
      const int from = r + by;
      for (int x = 0; x < kW; ++x)
        wanted[static_cast<std::size_t>(r * kW + x)] =
            from >= top && from <= bottom
                ? shown[static_cast<std::size_t>(from * kW + x)]
                : Cell{static_cast<std::uint8_t>(symbol(random)), 0x1F};
    }
    for (int k = 0; k < 3; ++k)
      wanted[static_cast<std::size_t>(row(random) * kW + pct(random) % kW)]
          .attr = 0x4F;

    std::vector<Cell> moved = shown;
    if (const std::optional<RowShift> shift = FindRowShift(shown, wanted, kW)) {
      ASSERT_GE(shift->top, 0);
      ASSERT_LT(shift->bottom, 25);
      ASSERT_GT(shift->bottom - shift->top, std::abs(shift->by));
      ShiftRows(moved, wanted, kW, *shift);
      ++shifted;
    }
    ApplyRuns(moved, kW, ChangedRuns(moved, wanted, kW));
    ASSERT_EQ(moved, wanted) << "round " << round;
  }
  EXPECT_GT(shifted, 100) << "the pairs must mostly be scrolls";
}

TEST(ScreenDiff, NoShiftWhereMovingRowsCostsMoreThanWritingThem) {
  // A box closed over a plain work area: its rows become plain rows like
  // others above and below, but writing the box's cells is far cheaper than
  // moving rows and rewriting the rows a move empties.
  Screen with_box, without;
  for (Screen* s : {&with_box, &without})
    for (int y = 4; y <= 24; ++y)
      s->PutText(1, y, std::string(80, ' '), 0x3E);
  for (int y = 10; y <= 14; ++y)
    with_box.PutText(30, y, std::string(21, '#'), 0x4F);
  EXPECT_EQ(FindRowShift(CellsOf(with_box), CellsOf(without), kW),
            std::nullopt);
  EXPECT_EQ(FindRowShift(CellsOf(without), CellsOf(with_box), kW),
            std::nullopt);
}

}  // namespace
}  // namespace matgame
