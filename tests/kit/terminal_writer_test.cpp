#include "kit/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rt/cp866.h"

namespace matgame {
namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;

// A small ECMA-48 terminal of `rows` x `columns` with deferred wrap at the
// last column: enough to read back what the writer sends. Anything it does
// not know fails the test.
class Emulator {
 public:
  // Colours are ANSI palette numbers, and -1 is the terminal's default, as after SGR 0.
  // ExpectShows wants numbers from 0 to 15, so a glyph printed before colours were set cannot
  // pass.
  struct Shown {
    char32_t ch = U' ';
    int fg = -1, bg = -1;
    bool bold = false;
  };

  Emulator(int rows, int columns)
      : rows_(rows),
        columns_(columns),
        cells_(static_cast<std::size_t>(rows * columns)) {}

  // Escape sequences and UTF-8 characters must be whole within one call: nothing of a half-read
  // one is kept.
  void Feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1B) {
        i = Escape(bytes, i + 1);
      } else if (c == '\r') {
        column_ = 0;
        pending_wrap_ = false;
        ++i;
      } else if (c == '\n') {
        pending_wrap_ = false;
        // A line feed keeps the column. On the bottom margin it moves the region up and leaves the
        // cursor's row alone.
        if (row_ == bottom_)
          ScrollRegion(1);
        else
          ++row_;
        ++i;
      } else if (c == 0x0F || c == '\a') {
        ++i;  // shift-in, bell
      } else if (c < 0x20) {
        ADD_FAILURE() << "control byte " << int{c};
        ++i;
      } else {
        // The lead byte gives the length of the UTF-8 sequence. CP866 glyph 0xCD is U+2550, sent
        // as E2 95 90; E2 lies below F0, so three bytes are taken.
        std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Going through CP866 and back gives the same code points that ExpectShows computes from
        // the wanted cell. An empty result is printed as '?' so that the cursor still advances and
        // later cells stay in place.
        const std::string cp = Utf8ToCp866(bytes.substr(i, length));
        EXPECT_EQ(cp.size(), 1u) << "not a CP866 glyph at " << i;
        Print(cp.empty() ? U'?'
                         : Cp866ToUnicode(static_cast<unsigned char>(cp[0])));
        i += length;
      }
    }
  }

  const Shown& At(int row, int column) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  int row() const { return row_; }
  int scrolls() const { return scrolls_; }
  int column() const { return column_; }

 private:
  void Print(char32_t ch) {
    // The wrap put off at the last column happens here, before the next glyph. On 25 rows the cell
    // at 24,79 can therefore be written without scrolling, while one glyph more would take row_ to
    // 25 and fail the test.
    if (pending_wrap_) {
      column_ = 0;
      pending_wrap_ = false;
      if (++row_ == rows_) {
        ADD_FAILURE() << "the screen scrolled";
        row_ = rows_ - 1;
      }
    }
    Shown& cell = cells_[static_cast<std::size_t>(row_ * columns_ + column_)];
    cell = {ch, fg_, bg_, bold_};
    // The cursor stays on the last column while the wrap is pending, so column() gives 79 and not
    // 80 on an 80-column terminal.
    if (column_ == columns_ - 1)
      pending_wrap_ = true;
    else
      ++column_;
  }

  // Takes the index just after the ESC byte and returns the index just after the sequence, where
  // Feed goes on. Unknown sequences are reported but do not stop the reading.
  std::size_t Escape(const std::string& b, std::size_t i) {
    if (i < b.size() && b[i] == '(')
      return i + 2;  // a character set: ASCII
    if (i < b.size() && b[i] == 'M') {
      pending_wrap_ = false;
      // Reverse line feed: on the top margin the region moves down, elsewhere the cursor goes up
      // one row.
      if (row_ == top_)
        ScrollRegion(-1);
      else
        --row_;
      return i + 1;
    }
    if (i >= b.size() || b[i] != '[') {
      ADD_FAILURE() << "unknown escape at " << i;
      return i + 1;
    }
    ++i;
    bool private_mode = false;
    if (i < b.size() && b[i] == '?') {
      private_mode = true;
      ++i;
    }
    // A parameter left empty stays -1, so that n() can put the command's default in its place,
    // while a written 0 remains 0. For "[;5H" the list is {-1, 5}: the row falls back to 1 and the
    // column is 5, which gives row_ 0 and column_ 4.
    std::vector<int> p(1, -1);
    while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) {
      if (b[i] == ';')
        p.push_back(-1);
      else
        p.back() = std::max(p.back(), 0) * 10 + (b[i] - '0');
      ++i;
    }
    // If the bytes end inside a sequence, i equals size() and the const string yields a null
    // character. That falls to the default case and fails the test.
    const char final = b[i];
    auto n = [&](std::size_t k, int fallback) {
      return k < p.size() && p[k] >= 0 ? p[k] : fallback;
    };
    // A colour change leaves the pending wrap in force; the other sequences drop it. Without this
    // rule, a row's last cell followed by new colours and the next glyph would overwrite column
    // 79.
    pending_wrap_ = pending_wrap_ && final == 'm';
    switch (final) {
      case 'H':
        row_ = n(0, 1) - 1;
        column_ = n(1, 1) - 1;
        break;
      case 'G':
        column_ = n(0, 1) - 1;
        break;
      case 'd':
        row_ = n(0, 1) - 1;
        break;
      case 'C':
        column_ += n(0, 1);
        break;
      case 'D':
        column_ -= n(0, 1);
        break;
      case 'A':
        row_ -= n(0, 1);
        break;
      case 'B':
        row_ += n(0, 1);
        break;
      // The whole screen is cleared whatever the parameter is, and the cursor does not move. The
      // blanks take the colours in force, so colours sent before a clear matter.
      case 'J':
        for (Shown& cell : cells_)
          cell = {U' ', fg_, bg_, false};
        break;
      case 'm':
        Sgr(p);
        break;
      // The margins arrive counted from 1 and inclusive: "3;8r" makes rows 2 to 7 the region, and
      // "r" alone restores the full screen. Both send the cursor home, so its place has to be set
      // again afterwards.
      case 'r':
        top_ = n(0, 1) - 1;
        bottom_ = n(1, rows_) - 1;
        row_ = column_ = 0;
        break;
      case 'S':
        ScrollRegion(n(0, 1));
        break;
      case 'T':
        ScrollRegion(-n(0, 1));
        break;
      // Private modes are accepted without any effect on the cells; other modes fail the test.
      case 'h':
      case 'l':
        EXPECT_TRUE(private_mode) << "mode " << final;
        break;
      default:
        ADD_FAILURE() << "unknown sequence ending " << final;
    }
    // Moves are not clamped at the edges as a real terminal would do, so one that overshoots is
    // reported here and not hidden.
    EXPECT_TRUE(row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_)
        << "cursor off the screen: " << row_ << "," << column_;
    return i + 1;
  }

  // Lines of the region move up (down when negative); those coming in are
  // blank in the colours in force.
  void ScrollRegion(int by) {
    // Counts calls, not rows: a shift by three rows in one sequence adds one.
    ++scrolls_;
    auto cell = [&](int row, int column) -> Shown& {
      return cells_[static_cast<std::size_t>(row * columns_ + column)];
    };
    for (int k = 0; k < (by > 0 ? by : -by); ++k) {
      if (by > 0) {
        // Going from the top down reads a row before it is overwritten. The other direction has to
        // start at the bottom for the same reason.
        for (int row = top_; row < bottom_; ++row)
          for (int column = 0; column < columns_; ++column)
            cell(row, column) = cell(row + 1, column);
      } else {
        for (int row = bottom_; row > top_; --row)
          for (int column = 0; column < columns_; ++column)
            cell(row, column) = cell(row - 1, column);
      }
      for (int column = 0; column < columns_; ++column)
        cell(by > 0 ? bottom_ : top_, column) = {U' ', fg_, bg_, false};
    }
  }

  void Sgr(const std::vector<int>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      // An empty parameter counts as 0, so a bare "[m" resets colours and bold.
      const int v = std::max(p[k], 0);
      if (v == 0) {
        fg_ = bg_ = -1;
        bold_ = false;
      } else if (v == 1) {
        bold_ = true;
      } else if (v == 22) {
        bold_ = false;
      } else if (v >= 30 && v <= 37) {
        fg_ = v - 30;
      } else if (v >= 90 && v <= 97) {
        fg_ = v - 90 + 8;
      } else if (v >= 40 && v <= 47) {
        bg_ = v - 40;
      } else if (v >= 100 && v <= 107) {
        bg_ = v - 100 + 8;
      } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? fg_ : bg_) = p[k + 2];
        // Skips the 5 and the colour number, which would otherwise be taken for SGR codes of their
        // own.
        k += 2;
      } else {
        ADD_FAILURE() << "unknown SGR " << v;
      }
    }
  }

  int rows_, columns_;
  std::vector<Shown> cells_;
  int row_ = 0, column_ = 0;
  bool pending_wrap_ = false;
  // Both margins are counted from 0 and inclusive. bottom_ is computed from rows_, so rows_ has to
  // stay declared above it.
  int top_ = 0, bottom_ = rows_ - 1;
  int scrolls_ = 0;
  int fg_ = -1, bg_ = -1;
  bool bold_ = false;
};

// DOS has blue in bit 0 and red in bit 2, ANSI the other way round, so the table swaps these two
// bits: 1 becomes 4, 3 becomes 6, and 2, 5 and 7 stay.
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The cell as the writer must show it: DOS colours in ANSI numbers, bright
// foregrounds as 8-15 or as bold.
void ExpectShows(const Emulator& term,
                 const std::vector<Cell>& wanted,
                 bool sixteen,
                 const std::string& where) {
  // Only the kH x kW area at the top left is compared; on the larger terminal the cells outside it
  // are not looked at.
  for (int row = 0; row < kH; ++row) {
    for (int column = 0; column < kW; ++column) {
      const Cell& want = wanted[static_cast<std::size_t>(row * kW + column)];
      const Emulator::Shown& got = term.At(row, column);
      // Attribute 0x1F has foreground 15 and background 1. With sixteen colours that must show as
      // foreground 7 + 8 = 15, background 4, not bold; with fewer, as foreground 7, background 4
      // and bold.
      const int fg = want.attr & 0x0F;
      const int bg = (want.attr >> 4) & 0x07;
      const int ansi_fg = kAnsiOfDos[fg & 7] + (sixteen && fg >= 8 ? 8 : 0);
      // The assertions stop at the first wrong cell, which keeps one misplaced cursor from
      // reporting a whole screen. They leave this function only; the calling test goes on.
      ASSERT_EQ(got.ch, Cp866ToUnicode(want.ch))
          << where << " at " << row << "," << column;
      ASSERT_EQ(got.fg, ansi_fg) << where << " at " << row << "," << column;
      ASSERT_EQ(got.bg, kAnsiOfDos[bg])
          << where << " at " << row << "," << column;
      ASSERT_EQ(got.bold, !sixteen && fg >= 8)
          << where << " at " << row << "," << column;
    }
  }
}

// Random screens and changes of them, written through the writer into the
// emulator, on a terminal exactly 80x25 (the last column and the last cell
// are where a wrong cursor assumption shows) and on a larger one.
TEST(TerminalWriter, EmittedBytesShowTheWantedScreenOnTheTerminal) {
  struct Setup {
    const char* term;
    int rows, columns;
  } setups[] = {{"xterm-256color", 25, 80},
                {"xterm", 25, 80},
                {"xterm-256color", 30, 100}};
  for (const Setup& setup : setups) {
    const std::optional<Terminfo> terminfo = Terminfo::Load(setup.term);
    ASSERT_TRUE(terminfo) << setup.term;
    const bool sixteen = terminfo->colors >= 16;
    TerminalWriter writer(*terminfo);
    writer.Resize(setup.rows, setup.columns);
    Emulator term(setup.rows, setup.columns);
    // A fixed seed, started anew for each setup, makes a failing round repeatable. The
    // distributions may still draw differently under another standard library.
    std::mt19937 random(22);
    // Few glyphs and colours, so that runs, gaps and equal looks occur.
    const std::uint8_t glyphs[] = {' ', 'a', 0xCD, 0xA6, 0xB3};
    const std::uint8_t attrs[] = {0x1E, 0x3E, 0x70, 0x07, 0x4F, 0x1F};
    auto pick = [&](auto& from) {
      return from[std::uniform_int_distribution<std::size_t>(
          0, std::size(from) - 1)(random)];
    };
    std::vector<Cell> shown(static_cast<std::size_t>(kW * kH));
    for (Cell& c : shown)
      c = {pick(glyphs), pick(attrs)};
    std::string out;
    writer.Clear(out);
    writer.Write(AllRuns(shown, kW), shown, out);
    term.Feed(out);
    ExpectShows(term, shown, sixteen, std::string(setup.term) + " whole");

    for (int round = 0; round < 200; ++round) {
      std::vector<Cell> wanted = shown;
      if (round % 3 == 1) {
        // A band of rows moved, as a viewer's line or lines.
        const int top = static_cast<int>(random() % 10);
        // top is at most 9 and bottom at most 9 + 5 + 9 = 23, so the band stays on the screen. A
        // positive shift moves rows up: with top 2, bottom 8 and by 2, row 2 takes row 4, while
        // rows 7 and 8 get random cells. A shift of 0 changes nothing.
        const int bottom = top + 5 + static_cast<int>(random() % 10);
        const int by = static_cast<int>(random() % 7) - 3;
        for (int r = top; r <= bottom; ++r)
          for (int x = 0; x < kW; ++x) {
            const int from = r + by;
            wanted[static_cast<std::size_t>(r * kW + x)] =
                from >= top && from <= bottom
                    ? shown[static_cast<std::size_t>(from * kW + x)]
                    : Cell{pick(glyphs), pick(attrs)};
          }
      }
      // After a move only two cells change, so the moved rows can still be recognised as a shift.
      const int changes =
          round % 3 == 1 ? 2
                         : std::uniform_int_distribution<int>(0, 60)(random);
      // Rounds divisible by 3 stay in the bottom row and those divisible by 4 in the last column.
      // Rounds 0, 12, 24 and so on therefore touch the bottom right cell alone, where a glyph
      // leaves the wrap pending.
      for (int k = 0; k < changes; ++k) {
        // Often the corners and the edges.
        const int row =
            round % 3 == 0 ? kH - 1 : static_cast<int>(random() % kH);
        const int column =
            round % 4 == 0 ? kW - 1 : static_cast<int>(random() % kW);
        wanted[static_cast<std::size_t>(row * kW + column)] = {pick(glyphs),
                                                               pick(attrs)};
      }
      out.clear();
      // As the back end does it.
      if (const std::optional<RowShift> shift =
              writer.CanScroll() ? FindRowShift(shown, wanted, kW)
                                 : std::nullopt) {
        writer.Scroll(*shift, out);
        // shown has to follow the scroll before ChangedRuns compares it with wanted, or the runs
        // would be worked out against a screen the terminal no longer has.
        ShiftRows(shown, wanted, kW, *shift);
      }
      writer.Write(ChangedRuns(shown, wanted, kW), wanted, out);
      // A random resting place makes the next round's first move start from anywhere.
      const int cursor_row = static_cast<int>(random() % kH);
      const int cursor_column = static_cast<int>(random() % kW);
      writer.PlaceCursor(cursor_row, cursor_column, true, out);
      term.Feed(out);
      const std::string where =
          std::string(setup.term) + " round " + std::to_string(round);
      ExpectShows(term, wanted, sixteen, where);
      ASSERT_EQ(term.row(), cursor_row) << where;
      ASSERT_EQ(term.column(), cursor_column) << where;
      shown = wanted;
    }
    // 67 of the 200 rounds move a band. A writer that never scrolled would still pass the screen
    // comparisons, so this makes sure that the scrolling was exercised.
    EXPECT_GT(term.scrolls(), 20) << setup.term << ": rows were moved";
  }
}

// The mouse is asked for in xterm's SGR form where the type knows a mouse:
// by its own XM string, or by the modes xterm, tmux and screen share; a type
// that knows none (a VT100) is sent nothing.
TEST(Terminfo, MouseReportingWhereTheTypeKnowsAMouse) {
  struct Case {
    const char* term;
    const char* on;
    const char* off;
  } cases[] = {
      {"xterm-256color", "\033[?1006;1000h", "\033[?1006;1000l"},
      {"tmux-256color", "\033[?1000h\033[?1006h", "\033[?1006l\033[?1000l"},
      {"vt100", "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<Terminfo> terminfo = Terminfo::Load(c.term);
    ASSERT_TRUE(terminfo) << c.term;
    EXPECT_EQ(terminfo->mouse_on, c.on) << c.term;
    EXPECT_EQ(terminfo->mouse_off, c.off) << c.term;
  }
}

TEST(TerminalWriter, OneChangedCellCostsItsMoveAndGlyphOnly) {
  const std::optional<Terminfo> terminfo = Terminfo::Load("xterm-256color");
  ASSERT_TRUE(terminfo);
  TerminalWriter writer(*terminfo);
  writer.Resize(kH, kW);
  std::vector<Cell> shown(static_cast<std::size_t>(kW * kH), Cell{' ', 0x3E});
  std::string out;
  writer.Clear(out);
  writer.Write(AllRuns(shown, kW), shown, out);
  writer.PlaceCursor(5, 10, true, out);

  // A digit typed where the cursor stands, the cursor one on: the colours
  // are in force and the cursor is there already.
  std::vector<Cell> wanted = shown;
  wanted[5 * kW + 10] = {'7', 0x3E};
  out.clear();
  writer.Write(ChangedRuns(shown, wanted, kW), wanted, out);
  writer.PlaceCursor(5, 11, true, out);
  EXPECT_EQ(out, "7");

  // Two cells apart on one row: the blank between is cheaper than a move;
  // both colours change at once in one SGR.
  shown = wanted;
  wanted[5 * kW + 13] = {'x', 0x3E};
  wanted[7 * kW + 0] = {'y', 0x1F};
  out.clear();
  writer.Write(ChangedRuns(shown, wanted, kW), wanted, out);
  // The cursor stands at column 11, so two blanks lead to the x at 13. Attribute 0x1F gives 97 (90
  // + 7) and 44 (40 + 4), and row 7, column 0 is sent as 8;1 because the terminal counts from 1.
  EXPECT_EQ(out, "  x\x1b[97;44m\x1b[8;1Hy");
}

}  // namespace
}  // namespace matgame
