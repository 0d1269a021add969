// The runs of the screen diff as terminal output: cursor moves, colour
// changes and glyphs through the terminal's own strings, each move and
// colour change the shortest the terminal offers from where it stands.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "kit/screen.h"
#include "kit/screen_diff.h"
#include "kit/terminal/terminfo.h"

namespace matgame {

class TerminalWriter {
 public:
  explicit TerminalWriter(const Terminfo& terminfo);

  // The terminal's size; the cursor is not known after a change.
  void Resize(int rows, int columns);
  // Output the writer did not make happened: cursor and colours unknown.
  void Forget();

  // Each appends its bytes to `out`.
  // Clears the terminal in its plain colours; the cursor goes home.
  void Clear(std::string& out);
  // The runs; `wanted` is the whole screen they come from (Screen::kWidth
  // cells a row), whose unchanged cells may be rewritten where that is
  // shorter than moving over them.
  void Write(const std::vector<CellRun>& runs,
             std::span<const Cell> wanted,
             std::string& out);
  // Whether Scroll can move rows on this terminal.
  bool CanScroll() const;
  // Moves the rows as the shift says, the rows left empty blank in the
  // terminal's plain colours.
  void Scroll(const RowShift& shift, std::string& out);
  // The cursor at (row, column), 0-based, shown or hidden.
  void PlaceCursor(int row, int column, bool visible, std::string& out);
  // Plain text at the start of a row, cut to the terminal's width.
  void PlainLine(int row, const std::u32string& text, std::string& out);

 private:
  struct Look {
    int fg = -1, bg = -1;
    bool bold = false;
    bool operator==(const Look&) const = default;
  };
  Look LookOf(std::uint8_t attr) const;
  void SetLook(const Look& look, std::string& out);
  void MoveTo(int row, int column, std::string& out);
  std::string Motion(int row, int column) const;
  void Put(int row, int column, const Cell& cell, std::string& out);

  const Terminfo& t_;
  bool sixteen_colors_;
  std::vector<std::string> glyphs_;  // UTF-8 of each CP866 byte
  int rows_ = 0, columns_ = 0;
  bool position_known_ = false;
  int row_ = 0, column_ = 0;
  bool look_known_ = false;
  Look look_;
  int cursor_visible_ = -1;  // unknown
};

}  // namespace matgame
