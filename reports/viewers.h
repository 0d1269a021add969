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

// The columns the wide viewer shows: 75 from a first column. Left and Right
// move by a whole band, the shifts by 8 columns (so that a number cut at a
// band's edge can be read whole), neither past the first column nor past
// the start of the last band.
class ColumnSlice {
 public:
  static constexpr int kBandWidth = 75;
  static constexpr int kShift = 8;
  // The width every line is padded to: three bands at least.
  static constexpr std::size_t kWidth = kBandWidth * 3;
  // The longest line the wide viewer keeps: the simplex protocol of a
  // 12 x 12 game has lines of 263 characters.
  static constexpr std::size_t kLineLimit = 1000;

  // `width`: the columns there are to show (the longest line).
  explicit ColumnSlice(std::size_t width = kWidth) : width_(width) {}

  // 1-based.
  std::size_t first_column() const { return first_ + 1; }
  std::size_t last_column() const {
    return std::min(first_ + kBandWidth, width_);
  }
  std::size_t width() const { return width_; }
  // False, with the columns unchanged, when nothing lies on that side.
  bool MoveLeft();
  bool MoveRight();
  bool ShiftLeft();
  bool ShiftRight();
  // The shown columns of a line (shorter when the line is).
  std::string_view Of(std::string_view line) const;

 private:
  // The first column (from 0) of the last band: the right moves stop there,
  // so that a shift and its way back keep the bands in their places.
  std::size_t LastBandFirst() const {
    return width_ == 0 ? 0 : (width_ - 1) / kBandWidth * kBandWidth;
  }

  std::size_t first_ = 0;
  std::size_t width_;
};

// Shows a file whole-line (a line wider than the window is cut to it); the
// arrows move line by line, PgUp and PgDn by 17 lines, Home and End (also
// with Ctrl) to the first and last 18 lines; the lines shown and the count
// ("40-57/238") stand at the right of the title bar's lower frame. Esc
// leaves. A file that cannot be opened is reported with ReportMissingFile.
// The file is found as a program text: the current directory first, then
// the program's data folder (the help texts come with the program).
void ViewTextFile(Console& console, std::string_view name);
// As ViewTextFile for wide text, 75 columns at a time: Left and Right move
// by 75 columns as far as the longest line reaches, Ctrl+Left and
// Ctrl+Right by 8. No title bar: the position, with the columns shown,
// stands at the right of the work area's upper frame.
void ViewWideTextFile(Console& console, std::string_view name);
// Asks with ChooseIterResults for "iter.txt" or "iter_toc.txt", shows it as
// ViewTextFile does and asks again, until the chooser's exit item.
void ViewIterativeResults(Console& console);

}  // namespace matgame
