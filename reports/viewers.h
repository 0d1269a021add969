// The read-only viewers of result files and help texts: a file shown in the
// work area, 18 rows at a time, moved through line by line with the arrows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console.h"
#include "rt/text_file.h"

namespace matgame {

// A viewer's copy of its file: every line of the text, entries indexed from
// 1, each at most 255 characters. Below 18 lines the entries up to 18 are
// fillers, so the window always has 18 rows to show.
class LineStore {
 public:
  static constexpr std::size_t kLineLimit = 255;
  static constexpr int kWindowRows = 18;

  // Reads the whole text. With `pad_to` > 0 each line is padded with blanks
  // to that width (longer lines stay as they are) and so are the fillers;
  // otherwise a filler is one blank.
  static LineStore Read(TextReader& reader, std::size_t pad_to = 0);

  // N, the number of lines read.
  int count() const { return count_; }
  // The entries there are to show: N, or 18 when N is below 18.
  int size() const { return static_cast<int>(entries_.size()); }
  // Entry 1..size().
  const std::string& Entry(int index) const;

 private:
  std::vector<std::string> entries_;
  int count_ = 0;
};

// The band of columns the wide viewer shows: 1 is columns 1-75, 2 is 76-150,
// 3 is 151-225.
class ColumnSlice {
 public:
  static constexpr int kBandWidth = 75;
  static constexpr int kBands = 3;
  static constexpr std::size_t kWidth = kBandWidth * kBands;

  int band() const { return band_; }
  // False, with the band unchanged, at the first (last) band.
  bool MoveLeft();
  bool MoveRight();
  // The band's columns of a line (shorter when the line is).
  std::string_view Of(std::string_view line) const;

 private:
  int band_ = 1;
};

// Shows a file whole-line (a line wider than the window is cut to it); Esc
// leaves. A file that cannot be opened is reported with ReportMissingFile.
// The file is found as a program text: the current directory first, then
// the program's data folder (the help texts come with the program).
void ViewTextFile(Console& console, std::string_view name);
// As ViewTextFile for text up to 225 columns wide, 75 columns at a time,
// Left and Right switching the band; no title bar.
void ViewWideTextFile(Console& console, std::string_view name);
// Asks with ChooseIterResults for "iter.txt" or "iter_toc.txt", shows it as
// ViewTextFile does and asks again, until the chooser's exit item. `name`
// is only the starting value of the name the chooser sets.
void ViewIterativeResults(Console& console, std::string_view name);

}  // namespace matgame
