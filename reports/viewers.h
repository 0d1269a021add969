// The read-only viewers of result files and help texts: a file shown in the
// work area, 18 rows at a time, moved through line by line with the arrows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console.h"
#include "rt/text_file.h"

namespace matgame {

// A viewer's copy of its file: every line of the text, entries indexed from
// 1, each at most `line_limit` characters. Below 18 lines the entries up to
// 18 are fillers, so the window always has 18 rows to show. The lines are
// kept end to end in one buffer, so a file of millions of empty lines takes
// a few bytes a line, not a string each; the padding is added when an entry
// is asked for.
class LineStore {
 public:
  static constexpr std::size_t kLineLimit = 255;
  static constexpr int kWindowRows = 18;

  // Reads the whole text. With `pad_to` > 0 each line is padded with blanks
  // to that width (longer lines stay as they are) and so are the fillers;
  // otherwise a filler is one blank.
  static LineStore Read(TextReader& reader,
                        std::size_t pad_to = 0,
                        std::size_t line_limit = kLineLimit);

  // N, the number of lines read.
  int count() const { return count_; }
  // The entries there are to show: N, or 18 when N is below 18.
  int size() const { return std::max(count_, kWindowRows); }
  // Entry 1..size(), padded.
  std::string Entry(int index) const;
  // The length of the longest entry, padding included.
  std::size_t longest() const { return longest_; }

 private:
  std::string text_;                 // the lines, end to end
  std::vector<std::uint32_t> ends_;  // where each line ends in text_
  std::size_t pad_to_ = 0;
  int count_ = 0;
  std::size_t longest_ = 0;
};

// The columns the wide viewer shows, made for the simplex protocol's
// tables: the "Базис" column (the first 6) stands at the left, and beside
// it a band of 7 table cells of 10 columns (two blanks and a number of 8),
// so that no number is split at a band's edge. Left and Right move by a
// whole band, the shifts by one cell, neither before the first cell nor
// past the start of the last band; the cells are counted by the longest
// line.
class ColumnSlice {
 public:
  static constexpr std::size_t kFixedColumns = 6;
  static constexpr std::size_t kCellWidth = 10;
  static constexpr std::size_t kBandCells = 7;
  // The columns shown at most: the fixed ones and a band.
  static constexpr std::size_t kBandWidth =
      kFixedColumns + kBandCells * kCellWidth;
  // The longest line the wide viewer keeps: the simplex protocol of a
  // 12 x 12 game has lines of 263 characters.
  static constexpr std::size_t kLineLimit = 1000;

  // `width`: the columns there are to show (the longest line).
  explicit ColumnSlice(std::size_t width = kBandWidth) : width_(width) {}

  // The columns of the band shown, 1-based; the first band starts at
  // column 1, since the fixed columns run straight into it.
  std::size_t first_column() const {
    return first_cell_ == 0 ? 1 : CellStart(first_cell_) + 1;
  }
  std::size_t last_column() const {
    return std::min(CellStart(first_cell_ + kBandCells), width_);
  }
  std::size_t width() const { return width_; }
  // False, with the columns unchanged, when nothing lies on that side.
  bool MoveLeft();
  bool MoveRight();
  bool ShiftLeft();
  bool ShiftRight();
  // The shown columns of a line: its fixed columns and the band's (shorter
  // when the line is).
  std::string Of(std::string_view line) const;

 private:
  // Where cell `cell` (from 0) begins, counted from 0.
  static std::size_t CellStart(std::size_t cell) {
    return kFixedColumns + cell * kCellWidth;
  }
  // The first cell of the last band: the right moves stop there, so that a
  // shift and its way back keep the bands in their places.
  std::size_t LastBandFirst() const {
    if (width_ <= kFixedColumns)
      return 0;
    const std::size_t cells =
        (width_ - kFixedColumns + kCellWidth - 1) / kCellWidth;
    return (cells - 1) / kBandCells * kBandCells;
  }

  std::size_t first_cell_ = 0;
  std::size_t width_;
};

// Shows a file whole-line (a line wider than the window is cut to it); the
// arrows move line by line, the mouse wheel by 3 lines, PgUp and PgDn by 17
// lines, Home and End (also with Ctrl) to the first and last 18 lines; the
// lines shown and the count
// ("40-57/238") stand at the right of the title bar's lower frame. Esc
// leaves. A file that cannot be opened is reported with ReportMissingFile.
// The file is found as a program text: the current directory first, then
// the program's data folder (the help texts come with the program).
void ViewTextFile(Console& console, std::string_view name);
// As ViewTextFile, opened at the first line that holds the first of
// `anchors` (CP866) the text has, the cursor on it; at the top when it has
// none. The help opens so at the section of where the user is.
void ViewTextFileAt(Console& console,
                    std::string_view name,
                    const std::vector<std::string_view>& anchors);
// As ViewTextFile for the simplex protocol, a ColumnSlice at a time: Left
// and Right move by a band as far as the longest line reaches, Ctrl+Left
// and Ctrl+Right by a table cell. No title bar: the position, with the
// columns shown ("столбцы 77-146 из 263"), stands at the right of the work
// area's upper frame.
void ViewWideTextFile(Console& console, std::string_view name);
// Asks with ChooseIterResults for "iter.txt" or "iter_toc.txt", shows it as
// ViewTextFile does and asks again, until the chooser's exit item.
void ViewIterativeResults(Console& console);

}  // namespace matgame
