#include "kit/terminal/terminal_writer.h"

#include <array>

#include "rt/cp866.h"

namespace matgame {

namespace {

// DOS colour numbers to ANSI: blue/red and cyan/brown trade places.
constexpr std::array<int, 8> kAnsiOfDos = {0, 4, 2, 6, 1, 5, 3, 7};

// "\033[" digits and semicolons "m": one SGR, which may join others.
bool IsPlainSgr(const std::string& s) {
  if (s.size() < 4 || s[0] != '\033' || s[1] != '[' || s.back() != 'm')
    return false;
  for (std::size_t i = 2; i + 1 < s.size(); ++i)
    if ((s[i] < '0' || s[i] > '9') && s[i] != ';')
      return false;
  return true;
}

}  // namespace

TerminalWriter::TerminalWriter(const Terminfo& terminfo)
    : t_(terminfo), sixteen_colors_(terminfo.colors >= 16) {
  for (int b = 0; b < 256; ++b)
    glyphs_.push_back(
        EncodeUtf8(Cp866ToUnicode(static_cast<unsigned char>(b))));
}

void TerminalWriter::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  position_known_ = false;
}

void TerminalWriter::Forget() {
  position_known_ = false;
  look_known_ = false;
  cursor_visible_ = -1;
}

TerminalWriter::Look TerminalWriter::LookOf(std::uint8_t attr) const {
  // The blink bit shows as a plain background.
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  Look look;
  look.bg = kAnsiOfDos[static_cast<std::size_t>(bg)];
  look.fg = kAnsiOfDos[static_cast<std::size_t>(fg & 7)];
  if (fg >= 8) {
    // Bright colours are 8-15 where the terminal has 16, else bold.
    if (sixteen_colors_)
      look.fg += 8;
    else
      look.bold = true;
  }
  return look;
}

void TerminalWriter::SetLook(const Look& look, std::string& out) {
  if (look_known_ && look == look_)
    return;
  std::vector<std::string> parts;
  Look now = look_;
  if (!look_known_ || (now.bold && !look.bold)) {
    out += t_.reset_look;  // the only way back from bold
    now = Look{};
  }
  if (look.bold && !now.bold)
    parts.push_back(t_.bold);
  if (look.fg != now.fg)
    parts.push_back(t_.foreground(look.fg));
  if (look.bg != now.bg)
    parts.push_back(t_.background(look.bg));
  // "\033[34m\033[47m" says no more than "\033[34;47m".
  std::string joined;
  for (const std::string& part : parts) {
    if (IsPlainSgr(part) && IsPlainSgr(joined)) {
      joined.pop_back();
      joined += ';';
      joined.append(part, 2, std::string::npos);
    } else {
      out += joined;
      joined = part;
    }
  }
  out += joined;
  look_ = look;
  look_known_ = true;
}

void TerminalWriter::MoveTo(int row, int column, std::string& out) {
  out += Motion(row, column);
  position_known_ = true;
  row_ = row;
  column_ = column;
}

std::string TerminalWriter::Motion(int row, int column) const {
  if (position_known_ && row == row_ && column == column_)
    return "";
  std::string best = t_.cursor_to(row, column);
  auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size())
      best = std::move(candidate);
  };
  if (position_known_) {
    if (row == row_) {
      consider(t_.column_to(column));
      if (column > column_)
        consider(t_.right(column - column_));
      else
        consider(t_.left(column_ - column));
    } else if (column == column_) {
      consider(t_.row_to(row));
      if (row > row_)
        consider(t_.down(row - row_));
      else
        consider(t_.up(row_ - row));
    }
  }
  return best;
}

void TerminalWriter::Put(int row,
                         int column,
                         const Cell& cell,
                         std::string& out) {
  const bool last_cell = row == rows_ - 1 && column == columns_ - 1;
  // Writing the last cell scrolls a terminal that wraps at once.
  const bool scrolls = last_cell && t_.auto_margins && !t_.eat_newline;
  if (scrolls && t_.margins_off.empty())
    return;  // cannot be written safely: left as it is
  SetLook(LookOf(cell.attr), out);
  MoveTo(row, column, out);
  if (scrolls)
    out += t_.margins_off;
  out += glyphs_[cell.ch];
  if (scrolls)
    out += t_.margins_on;
  // At the last column the cursor waits to wrap: where it stands is the
  // terminal's choice.
  if (column == columns_ - 1)
    position_known_ = false;
  else
    ++column_;
}

void TerminalWriter::Clear(std::string& out) {
  out += t_.reset_look;
  look_ = Look{};
  look_known_ = true;
  out += t_.clear;
  position_known_ = true;
  row_ = column_ = 0;
}

void TerminalWriter::Write(const std::vector<CellRun>& runs,
                           std::span<const Cell> wanted,
                           std::string& out) {
  for (const CellRun& run : runs) {
    // Over a short gap of the same row, the cells in between may cost less
    // than a move: rewritten as they are, in the colours in force.
    if (position_known_ && look_known_ && run.row == row_ &&
        run.column > column_) {
      std::string gap;
      bool same_look = true;
      for (int c = column_; c < run.column && same_look; ++c) {
        const Cell& cell =
            wanted[static_cast<std::size_t>(run.row * Screen::kWidth + c)];
        same_look = LookOf(cell.attr) == look_;
        gap += glyphs_[cell.ch];
      }
      if (same_look && gap.size() <= Motion(run.row, run.column).size()) {
        out += gap;
        column_ = run.column;
      }
    }
    for (std::size_t i = 0; i < run.cells.size(); ++i)
      Put(run.row, run.column + static_cast<int>(i), run.cells[i], out);
  }
}

bool TerminalWriter::CanScroll() const {
  return !t_.scroll_region.empty() &&
         (!t_.scroll_up_one.empty() || !t_.scroll_up.empty()) &&
         (!t_.scroll_down_one.empty() || !t_.scroll_down.empty());
}

void TerminalWriter::Scroll(const RowShift& shift, std::string& out) {
  // Rows come in blank in the colours in force: the plain ones, as after a
  // clear, since the cells beyond the screen model are blank so.
  out += t_.reset_look;
  look_ = Look{};
  look_known_ = true;
  out += t_.scroll_region(shift.top, shift.bottom);
  const int lines = shift.by > 0 ? shift.by : -shift.by;
  const std::string& one = shift.by > 0 ? t_.scroll_up_one : t_.scroll_down_one;
  const ParamString& many = shift.by > 0 ? t_.scroll_up : t_.scroll_down;
  out += t_.cursor_to(shift.by > 0 ? shift.bottom : shift.top, 0);
  std::string repeated;
  for (int i = 0; i < lines && !one.empty(); ++i)
    repeated += one;
  const std::string at_once = many(lines);
  out +=
      !at_once.empty() && (repeated.empty() || at_once.size() < repeated.size())
          ? at_once
          : repeated;
  out += t_.scroll_region(0, rows_ - 1);
  position_known_ = false;  // the region's change sends the cursor home
}

void TerminalWriter::PlaceCursor(int row,
                                 int column,
                                 bool visible,
                                 std::string& out) {
  if (visible)
    MoveTo(row, column, out);
  const int now = visible ? 1 : 0;
  if (now != cursor_visible_) {
    out += visible ? t_.show_cursor : t_.hide_cursor;
    cursor_visible_ = now;
  }
}

void TerminalWriter::PlainLine(int row,
                               const std::u32string& text,
                               std::string& out) {
  MoveTo(row, 0, out);
  int column = 0;
  for (char32_t c : text) {
    if (column >= columns_ - 1)
      break;  // the last column would wrap
    out += EncodeUtf8(c);
    ++column;
  }
  position_known_ = false;
}

}  // namespace matgame
