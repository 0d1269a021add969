#include "reports/viewers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/headless/headless_backend.h"
#include "kit/keys.h"
#include "rt/cp866.h"
#include "tests/support/param_names.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// What the user saw while the viewer waited for a key: the 18 rows of the
// store (window rows 1-18, right blanks trimmed) and the cursor's window row.
struct Frame {
  // The whole screen, for checks outside the 18 rows, such as the title, the position text and the
  // colours.
  Screen screen;
  std::vector<std::string> rows;
  int cursor_row = 0;
  // A running total, not this key's own count: subtract the previous frame's value to see whether
  // one key beeped.
  std::size_t tones = 0;
};

// Takes a string because "═" is three bytes in UTF-8 and cannot be the fill character of a
// std::string.
std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

// A frame's row of 80 cells from `left` to `right` with `text` (UTF-8)
// ending one cell before the last "═".
std::string FrameWith(std::string_view left,
                      std::string_view text,
                      std::string_view right) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
  // characters, one cell each. " 1-18/238 " has 10 cells and leaves 67 bars: 1 + 67 + 10 + 1 + 1 =
  // 80.
  int cells = 0;
  for (char c : text)
    cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return std::string(left) + Repeated("═", 77 - cells) + std::string(text) +
         "═" + std::string(right);
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// NextKey is the moment when the viewer has drawn its screen and waits. The frame is stored before
// the base class is asked for a key, so the call that throws ScriptExhausted is recorded too: n
// keys give n + 1 frames, or n when the last key closes the viewer.
class RecordingBackend : public HeadlessBackend {
 public:
  KeyPress NextKey() override {
    Frame frame;
    frame.screen = shown();
    // The window starts at column 2, row 5 and is 78 cells wide. Its row 1 is screen row 5, hence
    // the offset of 4 here and for the cursor.
    for (int row = 1; row <= 18; ++row)
      frame.rows.push_back(Trimmed(TextAt(shown(), 2, row + 4, 78)));
    frame.cursor_row = shown().CursorRow() - 4;
    frame.tones = tones().size();
    frames.push_back(frame);
    return HeadlessBackend::NextKey();
  }
  std::vector<Frame> frames;
};

class ViewerTest : public ::testing::Test {
 protected:
  Screen& screen() { return console.screen(); }
  std::string Text(int x, int y, int length) {
    return TextAt(screen(), x, y, length);
  }
  // Runs the viewer until the script runs out; the last frame is then the
  // screen after the last key.
  void RunUntilKeysEnd(const std::function<void()>& viewer) {
    EXPECT_THROW(viewer(), ScriptExhausted);
  }
  void Keys(std::initializer_list<std::uint8_t> scans) {
    for (std::uint8_t scan : scans)
      backend.PressExtended(scan);
  }
  void Repeat(std::uint8_t scan, int times) {
    for (int i = 0; i < times; ++i)
      backend.PressExtended(scan);
  }
  const Frame& Last() const { return backend.frames.back(); }
  // 20 ms beeps at 200 Hz so far.
  int Beeps() const {
    int beeps = 0;
    for (const ToneRecord& tone : backend.tones())
      beeps += tone.hz == 200 && tone.ms == 20;
    return beeps;
  }

  TempDir dir;
  // Members are built in the order declared and console is given backend, so backend has to stay
  // above it.
  RecordingBackend backend;
  Console console{backend};
};

// "Строка 1" .. "Строка n", CR LF after each.
std::string NumberedLines(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i)
    bytes += Utf8ToCp866("Строка " + std::to_string(i)) + "\r\n";
  return bytes;
}

// The 18 rows of a window whose row 1 shows line `top` of a numbered file
// of `n` lines; rows past the end are blank.
std::vector<std::string> NumberedRows(int top, int n) {
  // NumberedRows(1, 3) gives three lines and 15 empty strings. The empty strings match blank rows
  // because Frame holds its rows trimmed.
  std::vector<std::string> rows;
  for (int line = top; line < top + 18; ++line)
    rows.push_back(line <= n ? "Строка " + std::to_string(line) : "");
  return rows;
}

// Opened at a section: the first line that holds the first text found, the
// cursor on it; at the end of the text the window stops at the last
// screenful.
TEST_F(ViewerTest, OpenedAtASectionShowsItsLine) {
  WriteBytes("d4.txt", NumberedLines(40));
  const std::string line12 = Utf8ToCp866("Строка 12");
  const std::string line35 = Utf8ToCp866("Строка 35");
  const std::string none = Utf8ToCp866("нет такой");
  struct Case {
    std::vector<std::string_view> anchors;
    int top, cursor_row;
  } cases[] = {
      {{line12}, 12, 1},
      {{none, line35}, 23, 13},
      {{none}, 1, 18},
      {{}, 1, 18},
  };
  for (const Case& c : cases) {
    RecordingBackend b;
    Console con{b};
    b.Type("\x1b");
    ViewTextFileAt(con, "d4.txt", c.anchors);
    ASSERT_FALSE(b.frames.empty());
    EXPECT_EQ(b.frames[0].rows, NumberedRows(c.top, 40)) << c.top;
    EXPECT_EQ(b.frames[0].cursor_row, c.cursor_row) << c.top;
  }
}

TEST_F(ViewerTest, OpenedFileShowsTitleStatusAndFirstRowsWithCursorOnRow18) {
  WriteBytes("2x2.txt", NumberedLines(3));
  backend.Type("\x1b");
  ViewTextFile(console, "2x2.txt");

  const Frame& first = backend.frames.at(0);
  EXPECT_EQ(first.rows, NumberedRows(1, 3));
  EXPECT_EQ(first.cursor_row, 18);
  // shown() is the screen last displayed, still the viewer's, although ViewTextFile has returned.
  // screen() is the console's own screen and has been cleared by then, as the checks at the end of
  // this test require.
  const Screen& shown = backend.shown();
  EXPECT_EQ(Trimmed(TextAt(shown, 2, 2, 78)),
            "   П Р О С М О Т Р   Р Е З У Л Ь Т А Т О В.           Ф А Й Л  "
            ":2x2.txt");
  // An attribute is two hex digits, background first: 70 is black on light grey, 7F white on light
  // grey.
  EXPECT_EQ(AttributesAt(shown, 2, 2, 1), "70");
  EXPECT_EQ(AttributesAt(shown, 1, 1, 1), "7F") << "the title bar's frame";
  EXPECT_EQ(AttributesAt(shown, 1, 4, 1), "3E") << "the work area's frame";
  EXPECT_EQ(TextAt(shown, 1, 25, 80),
            " Перемещение по экрану : вверх <↑>  вниз <↓>" +
                std::string(20, ' ') + "Выход Esc.." + std::string(5, ' '));
  EXPECT_EQ(AttributesAt(shown, 2, 25, 1), "74");
  EXPECT_EQ(AttributesAt(shown, 2, 5, 1), "3E") << "yellow on cyan";
  EXPECT_EQ(TextAt(shown, 1, 4, 1), "╒");
  EXPECT_EQ(shown.CursorColumn(), 2) << "column 1 of the window";

  // Leaving: the whole screen, cleared, light grey on black.
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
  EXPECT_EQ(Text(2, 5, 6), "      ");
}

TEST_F(ViewerTest, EmptyFileShows18BlankRowsAndBeepsAtBothEnds) {
  WriteBytes("d4.txt", "");
  Keys({kScanDown});
  Repeat(kScanUp, 17);
  Keys({kScanUp});
  RunUntilKeysEnd([&] { ViewTextFile(console, "d4.txt"); });

  const auto& frames = backend.frames;
  // 19 keys and the opening screen make 20 frames. The cursor starts on row 18 even though that
  // row is blank, so the first Down has nowhere to go; the 17 Ups that follow bring it to row 1 in
  // frame 18.
  ASSERT_EQ(frames.size(), 20u);
  EXPECT_EQ(frames[0].rows, NumberedRows(1, 0));
  EXPECT_EQ(frames[0].cursor_row, 18);
  EXPECT_EQ(frames[1].tones, 1u) << "Down on the last row of an empty file";
  EXPECT_EQ(frames[1].cursor_row, 18);
  EXPECT_EQ(frames[18].cursor_row, 1);
  EXPECT_EQ(frames[18].tones, 1u) << "moving up onto the blank rows is silent";
  EXPECT_EQ(frames[19].tones, 2u) << "Up on the first row";
  EXPECT_EQ(frames[19].rows, NumberedRows(1, 0));
  EXPECT_EQ(Beeps(), 2);
  EXPECT_TRUE(backend.pauses().empty()) << "nothing ever scrolls";
}

// Files of at most 18 lines never scroll: the cursor walks over the rows,
// Down on row 18 beeps.
class ShortFileTest : public ViewerTest,
                      public ::testing::WithParamInterface<int> {};

TEST_P(ShortFileTest, CursorWalksTheRowsAndNothingScrolls) {
  const int n = GetParam();
  WriteBytes("2x2.txt", NumberedLines(n));
  Repeat(kScanUp, 17);    // to row 1
  Repeat(kScanDown, 17);  // back to row 18, over the blank rows too
  Keys({kScanDown});      // beeps
  RunUntilKeysEnd([&] { ViewTextFile(console, "2x2.txt"); });

  const auto& frames = backend.frames;
  // 35 keys and the opening screen. Frame 17 follows the last Up, frame 20 comes three Downs later
  // on row 4, and frame 34 is back on row 18.
  ASSERT_EQ(frames.size(), 36u);
  for (std::size_t k = 0; k < frames.size(); ++k)
    ASSERT_EQ(frames[k].rows, NumberedRows(1, n)) << "after key " << k;
  EXPECT_EQ(frames[17].cursor_row, 1);
  EXPECT_EQ(frames[20].cursor_row, 4);
  EXPECT_EQ(frames[34].cursor_row, 18);
  EXPECT_EQ(frames[34].tones, 0u);
  EXPECT_EQ(frames[35].tones, 1u);
  EXPECT_EQ(frames[35].cursor_row, 18);
  EXPECT_TRUE(backend.pauses().empty());
}

// 18 lines fill the window exactly, the longest file that cannot scroll. 5 lines leave blank rows
// for the cursor to cross.
INSTANTIATE_TEST_SUITE_P(FiveAndEighteenLines,
                         ShortFileTest,
                         ::testing::Values(5, 18));

TEST_F(ViewerTest, ThirtyLinesScrollDownToTheEndAndBackUp) {
  WriteBytes("2x2.txt", NumberedLines(30));
  Repeat(kScanDown, 12);  // lines 19 to 30 come in one at a time
  Keys({kScanDown});      // beeps
  Repeat(kScanUp, 17);    // cursor to row 1, no scrolling
  Repeat(kScanUp, 12);    // lines 12 back to 1 come in one at a time
  Keys({kScanUp});        // beeps
  RunUntilKeysEnd([&] { ViewTextFile(console, "2x2.txt"); });

  // 12 + 1 + 17 + 12 + 1 = 43 keys and the opening screen. With 30 lines in 18 rows the top line
  // can go no further than 30 - 18 + 1 = 13.
  ASSERT_EQ(backend.frames.size(), 44u);
  const auto frames = [&](int k) -> const auto& {
    return backend.frames[static_cast<std::size_t>(k)];
  };
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(frames(k).rows, NumberedRows(1 + k, 30)) << "Down " << k;
    EXPECT_EQ(frames(k).cursor_row, 18);
  }
  EXPECT_EQ(frames(13).rows, NumberedRows(13, 30));
  EXPECT_EQ(frames(13).tones, 1u) << "Down on line 30";
  // Here only the cursor moves: frame 14 follows the first Up, on row 17, and frame 30 the
  // seventeenth, on row 1.
  for (int k = 14; k <= 30; ++k) {
    EXPECT_EQ(frames(k).rows, NumberedRows(13, 30)) << "key " << k;
    EXPECT_EQ(frames(k).cursor_row, 31 - k);
  }
  for (int k = 31; k <= 42; ++k) {
    EXPECT_EQ(frames(k).rows, NumberedRows(43 - k, 30)) << "Up " << k;
    EXPECT_EQ(frames(k).cursor_row, 1);
  }
  EXPECT_EQ(frames(43).rows, NumberedRows(1, 30));
  EXPECT_EQ(frames(43).tones, 2u) << "Up on line 1";
  // One 20 ms pause for every line scrolled in, none for cursor moves.
  EXPECT_EQ(backend.pauses(), std::vector<int>(24, 20));
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(ViewerTest, FileOf500LinesCanBeReadToItsEnd) {
  WriteBytes("simpl.txt", NumberedLines(500));
  Repeat(kScanDown, 482);
  Keys({kScanDown});
  RunUntilKeysEnd([&] { ViewTextFile(console, "simpl.txt"); });

  EXPECT_EQ(backend.frames[482].rows, NumberedRows(483, 500));
  EXPECT_EQ(backend.frames[482].rows.back(), "Строка 500");
  EXPECT_EQ(backend.frames[482].tones, 0u);
  EXPECT_EQ(Last().tones, 1u) << "the end of the file, not of a 200 line store";
}

TEST_F(ViewerTest, LongLinesAreCutToTheWindowAndKeepOneRowEach) {
  std::string long_line;
  for (int i = 0; i < 300; ++i)
    long_line += static_cast<char>('A' + i % 26);
  // Exactly the window's width: filling the last cell must not push the next line down by a row.
  std::string line78(78, '7');
  WriteBytes("2x2.txt",
             long_line + "\r\n" + line78 + "\r\nnext\r\n" + NumberedLines(20));
  Repeat(kScanDown, 5);
  RunUntilKeysEnd([&] { ViewTextFile(console, "2x2.txt"); });

  const auto& first = backend.frames[0].rows;
  EXPECT_EQ(first[0], long_line.substr(0, 78));
  EXPECT_EQ(first[1], line78);
  EXPECT_EQ(first[2], "next");
  EXPECT_EQ(first[17], "Строка 15");
  // Scrolling keeps the arithmetic: each Down brings exactly one line in.
  EXPECT_EQ(Last().rows[0], "Строка 3");
  EXPECT_EQ(Last().rows[17], "Строка 20");
}

TEST_F(ViewerTest, CtrlZEndsTheText) {
  // \x1a is the character that ends a DOS text file; the escape stops there because r is not a hex
  // digit. The part of the line before it still counts as a line, and everything after it is
  // dropped.
  WriteBytes("2x2.txt", "first\r\nsecond\r\nthi\x1ard\r\nfourth\r\n");
  Keys({kScanDown});
  RunUntilKeysEnd([&] { ViewTextFile(console, "2x2.txt"); });
  std::vector<std::string> expected = {"first", "second", "thi"};
  // The added elements are empty strings, which stand for the blank rows below the text.
  expected.resize(18);
  EXPECT_EQ(backend.frames[0].rows, expected);
  EXPECT_EQ(Last().tones, 1u);
}

TEST_F(ViewerTest, MissingFileIsReportedAndTheViewerLeaves) {
  // The message box takes this key, so the viewer returns without needing an Esc.
  backend.Type("x");
  ViewTextFile(console, "2x2.txt");
  EXPECT_EQ(TextAt(backend.shown(), 25, 9, 30),
            " На диске нет нужного файла...");
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
  EXPECT_EQ(Text(25, 9, 5), "     ") << "the screen is cleared on leaving";
}

TEST_F(ViewerTest, FileNamesAreFoundWithoutRegardToCase) {
  WriteBytes("ITER.TXT", NumberedLines(2));
  backend.Type("\x1b");
  ViewTextFile(console, "iter.txt");
  EXPECT_EQ(backend.frames[0].rows, NumberedRows(1, 2));
}

// A line as the simplex protocol's tables have them: the basis column
// "   i  " and 21 cells of 10 columns, cell k holding "<i>/<k>"
// right-aligned, so that a cell split at a band's edge would show.
std::string WideLine(int i) {
  char basis[8];
  std::snprintf(basis, sizeof basis, "  %2d  ", i % 100);
  std::string line = basis;
  for (int k = 0; k < 21; ++k) {
    const std::string number = std::to_string(i) + "/" + std::to_string(k);
    line += "  " + std::string(8 - number.size(), ' ') + number;
  }
  return line;
}

// What the wide viewer shows of a line in band `band` (from 1): the basis
// column and 7 cells from cell 7 * (band - 1).
std::string Banded(const std::string& line, int band) {
  const std::size_t from = 6 + 70 * static_cast<std::size_t>(band - 1);
  return Trimmed(line.substr(0, 6) +
                 (from < line.size() ? line.substr(from, 70) : ""));
}

std::vector<std::string> WideRows(int top, int n, int band) {
  std::vector<std::string> rows;
  for (int line = top; line < top + 18; ++line)
    rows.push_back(line <= n ? Banded(WideLine(line), band) : "");
  return rows;
}

std::string WideFile(int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i)
    bytes += WideLine(i) + "\r\n";
  return bytes;
}

// The wheel moves the text by 3 lines in every viewer, the cursor staying
// on its row; at the first or last screenful it does nothing, without a
// beep (a wheel goes on turning); a click moves nothing.
TEST_F(ViewerTest, TheWheelScrollsByThreeLines) {
  WriteBytes("d2.txt", NumberedLines(25));
  for (const KeyPress& key :
       {Mouse(kMouseWheelDown, 10, 10), Mouse(kMouseWheelDown, 10, 10),
        Mouse(kMouseWheelDown, 10, 10), Mouse(kMouseLeft, 10, 10),
        Mouse(kMouseWheelUp, 10, 10), Mouse(kMouseWheelUp, 10, 10),
        Mouse(kMouseWheelUp, 10, 10)})
    backend.Press(key);
  RunUntilKeysEnd([&] { ViewTextFile(console, "d2.txt"); });
  const auto& frames = backend.frames;
  ASSERT_EQ(frames.size(), 8u);
  const int tops[] = {1, 4, 7, 8, 8, 5, 2, 1};
  for (std::size_t k = 0; k < frames.size(); ++k) {
    EXPECT_EQ(frames[k].rows, NumberedRows(tops[k], 25)) << "key " << k;
    EXPECT_EQ(frames[k].cursor_row, 18) << "key " << k;
  }
  EXPECT_EQ(Beeps(), 0);

  // The wide viewer too.
  RecordingBackend wide;
  Console wide_console{wide};
  WriteBytes("simpl.txt", WideFile(20));
  wide.Press(Mouse(kMouseWheelDown, 10, 10));
  EXPECT_THROW(ViewWideTextFile(wide_console, "simpl.txt"), ScriptExhausted);
  EXPECT_EQ(wide.frames.back().rows, WideRows(3, 20, 1));
}

TEST_F(ViewerTest, WideViewerSwitchesBandsAndBeepsAtTheOuterBands) {
  WriteBytes("simpl.txt", WideFile(20));
  Keys({kScanLeft, kScanRight, kScanRight, kScanRight, kScanLeft, kScanLeft});
  backend.Type("\x1b");
  ViewWideTextFile(console, "simpl.txt");

  const auto& frames = backend.frames;
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_EQ(frames[0].rows, WideRows(1, 20, 1));
  EXPECT_EQ(frames[1].rows, WideRows(1, 20, 1));
  EXPECT_EQ(frames[1].tones, 1u) << "Left in band 1";
  EXPECT_EQ(frames[2].rows, WideRows(1, 20, 2));
  EXPECT_EQ(frames[3].rows, WideRows(1, 20, 3));
  EXPECT_EQ(frames[4].rows, WideRows(1, 20, 3));
  EXPECT_EQ(frames[4].tones, 2u) << "Right in band 3";
  EXPECT_EQ(frames[5].rows, WideRows(1, 20, 2));
  EXPECT_EQ(frames[6].rows, WideRows(1, 20, 1));
  EXPECT_EQ(frames[6].tones, 2u);
  for (const Frame& frame : frames)
    EXPECT_EQ(frame.cursor_row, 18);

  const Screen& shown = backend.shown();
  EXPECT_NE(TextAt(shown, 1, 1, 1), "╒") << "no title bar";
  EXPECT_NE(AttributesAt(shown, 2, 2, 1), "70");
  EXPECT_EQ(TextAt(shown, 1, 25, 80),
            " Перемещение по экрану : вверх <↑> вниз <↓> влево <←> вправо "
            "<→>      Выход Esc ");
  EXPECT_EQ(TextAt(shown, 78, 5, 2), "  ") << "76 columns only";
  // No cell is split: band 2 begins with cell 7 of the line, after the
  // basis column.
  EXPECT_EQ(TextAt(frames[2].screen, 2, 5, 16), "   1         1/7");
}

// The wide viewer draws no title bar: rows 1-3 keep what the main menu had
// there, both over the file and over the missing-file box.
class WideViewerMenuRowsTest : public ViewerTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(WideViewerMenuRowsTest, KeepRows1To3OfTheMenu) {
  const bool file_there = GetParam();
  if (file_there)
    WriteBytes("simpl.txt", WideFile(3));
  // As the main menu leaves the screen: the whole screen is the window.
  screen().SetWindow(1, 1, 80, 25);
  screen().set_text_attr(0x1F);
  screen().GoToXY(1, 1);
  // 240 characters fill rows 1 to 3 exactly. Each row has its own digit, so a row that was shifted
  // can be told from one left in place.
  screen().Write(std::string(80, '1') + std::string(80, '2') +
                 std::string(80, '3'));
  backend.Type(file_there ? "\x1b" : "x");
  ViewWideTextFile(console, "simpl.txt");

  const Screen& seen = backend.frames.at(0).screen;
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(TextAt(seen, 1, row, 80),
              std::string(80, static_cast<char>('0' + row)))
        << "row " << row;
    EXPECT_EQ(AttributesAt(seen, 1, row, 1), "1F") << "row " << row;
  }
  EXPECT_EQ(TextAt(seen, 1, 4, 1), "╒") << "the work area";
}

INSTANTIATE_TEST_SUITE_P(FileAndMissingFile,
                         WideViewerMenuRowsTest,
                         ::testing::Bool());

TEST_F(ViewerTest, WideViewerShowsScrolledLinesInTheCurrentBand) {
  std::string bytes = WideFile(20);
  bytes += std::string(40, 'x') + "\r\n";  // line 21: blank beyond column 40
  WriteBytes("simpl.txt", bytes);
  Keys({kScanRight, kScanDown, kScanDown, kScanDown, kScanRight});
  Repeat(kScanUp, 17);
  Keys({kScanUp, kScanLeft});
  RunUntilKeysEnd([&] { ViewWideTextFile(console, "simpl.txt"); });

  const auto& frames = backend.frames;
  // Line 21 in bands 2 and 3: its first six columns, which stand in
  // every band.
  std::vector<std::string> band2 = WideRows(4, 20, 2);
  band2[17] = "xxxxxx";
  EXPECT_EQ(frames[4].rows, band2);
  std::vector<std::string> band3 = WideRows(4, 20, 3);
  band3[17] = "xxxxxx";
  EXPECT_EQ(frames[5].rows, band3);
  EXPECT_EQ(frames[23].rows[0], Banded(WideLine(3), 3))
      << "a line scrolled back in shows band 3";
  EXPECT_EQ(frames[23].cursor_row, 1);
  // Left: band 2 again, from line 3.
  EXPECT_EQ(Last().rows, WideRows(3, 20, 2));
  EXPECT_EQ(Last().cursor_row, 1);
  EXPECT_EQ(backend.pauses().size(), 4u);
}

// A line as long as the simplex protocol's of a 12 x 12 game (263
// columns, 26 cells): every cell can be reached, by bands of 7 cells and by
// shifts of one; the columns are counted by the longest line.
TEST_F(ViewerTest, WideViewerReachesTheLastCellOfTheLongestLine) {
  std::string line(std::string_view("Базис "_cp));
  for (int k = 0; k < 25; ++k)
    line += "  " + std::string(k < 10 ? 7 : 6, 'c') + std::to_string(k);
  line += "   X24=0.5";  // a 26th cell
  ASSERT_EQ(line.size(), 266u);
  line.resize(263);
  WriteBytes("simpl.txt", line + "\r\nshort\r\n");
  Keys({kScanRight, kScanRight, kScanRight, kScanRight, kScanCtrlLeft,
        kScanCtrlRight, kScanCtrlRight, kScanLeft, kScanLeft, kScanLeft,
        kScanLeft, kScanCtrlLeft, kScanCtrlRight});
  RunUntilKeysEnd([&] { ViewWideTextFile(console, "simpl.txt"); });
  const auto& frames = backend.frames;
  ASSERT_EQ(frames.size(), 14u);
  // The basis column, then 7 cells from `cell`.
  const auto cells = [&](std::size_t cell) {
    const std::size_t from = 6 + 10 * cell;
    return Trimmed(Cp866ToUtf8(
        line.substr(0, 6) + (from < line.size() ? line.substr(from, 70) : "")));
  };
  // Key, then the first cell shown and whether it beeped.
  const std::vector<std::pair<std::size_t, bool>> steps = {
      {7, false},  {14, false}, {21, false}, {21, true}, {20, false},
      {21, false}, {21, true},  {14, false}, {7, false}, {0, false},
      {0, true},   {0, true},   {1, false}};
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("key " + std::to_string(k + 1));
    EXPECT_EQ(frames[k + 1].rows[0], cells(steps[k].first));
    EXPECT_EQ(frames[k + 1].tones - frames[k].tones, steps[k].second ? 1u : 0u);
  }
  EXPECT_EQ(frames[3].rows[0],
            "Базис   cccccc21  cccccc22  cccccc23  cccccc24   X24=")
      << "the fourth band ends with the line";
  EXPECT_EQ(frames[3].rows[1], "short") << "a short line keeps its head";
  EXPECT_EQ(frames[3].rows[2], "") << "a filler row is blank there";
  // The position: in the work area's upper frame, with the columns.
  EXPECT_EQ(TextAt(frames[0].screen, 1, 4, 80),
            FrameWith("╒", " 1-2/2  столбцы 1-76 из 263 ", "╕"));
  EXPECT_EQ(TextAt(frames[1].screen, 1, 4, 80),
            FrameWith("╒", " 1-2/2  столбцы 77-146 из 263 ", "╕"));
  EXPECT_EQ(TextAt(frames[3].screen, 1, 4, 80),
            FrameWith("╒", " 1-2/2  столбцы 217-263 из 263 ", "╕"));
  EXPECT_EQ(AttributesAt(frames[3].screen, 40, 4, 39), Repeated("3E", 39));
}

TEST_F(ViewerTest, WideViewerOfShortLinesHasOneBand) {
  WriteBytes("simpl.txt", "abc\r\nabcdefghij\r\n");
  Keys({kScanRight, kScanCtrlRight, kScanLeft});
  RunUntilKeysEnd([&] { ViewWideTextFile(console, "simpl.txt"); });
  EXPECT_EQ(Beeps(), 3) << "no column beyond the longest line";
  EXPECT_EQ(TextAt(Last().screen, 1, 4, 80),
            FrameWith("╒", " 1-2/2  столбцы 1-10 из 10 ", "╕"));
}

// The arrows' scan codes 72, 80, 75 and 77 are also the ASCII codes of H, P, K and M. The test
// runs the same moves once as letters and once as extended keys and expects equal frames.
TEST_F(ViewerTest, LettersHPKMActAsTheArrows) {
  const std::string bytes = WideFile(25);
  WriteBytes("simpl.txt", bytes);
  // 7 scrolls and 13 beeps down, bands 2, 3, 2, then 17 moves up and 2
  // scrolls back.
  const std::string letters =
      std::string(20, 'P') + "MMK" + std::string(19, 'H');
  backend.Type(letters);
  RunUntilKeysEnd([&] { ViewWideTextFile(console, "simpl.txt"); });
  const std::vector<Frame> by_letters = backend.frames;
  const auto by_letters_pauses = backend.pauses();

  // A second backend and console start from a fresh state, so the frames of both runs can be
  // compared index by index.
  RecordingBackend arrows;
  Console arrow_console{arrows};
  for (char c : letters) {
    arrows.PressExtended(c == 'P'   ? kScanDown
                         : c == 'H' ? kScanUp
                         : c == 'K' ? kScanLeft
                                    : kScanRight);
  }
  EXPECT_THROW(ViewWideTextFile(arrow_console, "simpl.txt"), ScriptExhausted);

  ASSERT_EQ(by_letters.size(), arrows.frames.size());
  for (std::size_t k = 0; k < by_letters.size(); ++k) {
    EXPECT_EQ(by_letters[k].rows, arrows.frames[k].rows) << "key " << k;
    EXPECT_EQ(by_letters[k].cursor_row, arrows.frames[k].cursor_row);
  }
  EXPECT_EQ(by_letters_pauses, arrows.pauses());
  EXPECT_FALSE(by_letters_pauses.empty());
  EXPECT_EQ(by_letters.back().rows, WideRows(6, 25, 2));
  EXPECT_EQ(by_letters.back().tones, 13u);
}

TEST_F(ViewerTest, OtherKeysAreIgnored) {
  WriteBytes("2x2.txt", NumberedLines(30));
  // The letters with the paging keys' codes do not page: only the
  // extended keys do.
  backend.Type("ab\r 1GIOQstuw");
  Keys({kScanLeft, kScanRight, kScanCtrlLeft, kScanCtrlRight, kScanF1});
  RunUntilKeysEnd([&] { ViewTextFile(console, "2x2.txt"); });
  for (const Frame& frame : backend.frames) {
    EXPECT_EQ(frame.rows, NumberedRows(1, 30));
    EXPECT_EQ(frame.cursor_row, 18);
    EXPECT_EQ(frame.tones, 0u) << "Left and Right only count in the wide one";
  }
}

// The paging keys on a file of 238 lines, one key after another: the window's
// top line, the cursor row and whether the key beeped.
struct PageStep {
  std::uint8_t scan;
  int top;
  int cursor_row;
  bool beeps;
};

void CheckPaging(const std::vector<Frame>& frames,
                 const std::vector<PageStep>& steps,
                 int n) {
  // The first frame comes before any key, so step k is judged by frame k + 1. A failed ASSERT
  // leaves only this function, and the calling test goes on.
  ASSERT_EQ(frames.size(), steps.size() + 1);
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const Frame& after = frames[k + 1];
    SCOPED_TRACE("key " + std::to_string(k + 1));
    EXPECT_EQ(after.rows, NumberedRows(steps[k].top, n));
    EXPECT_EQ(after.cursor_row, steps[k].cursor_row);
    EXPECT_EQ(after.tones - frames[k].tones, steps[k].beeps ? 1u : 0u);
  }
}

// A page is 17 lines, so one line of the old screen stays in view: 1, 18, 35. The last possible
// top line is 238 - 18 + 1 = 221. Home and End also take the cursor to row 1 or row 18, and they
// beep only when window and cursor are both there already.
const std::vector<PageStep> kPagingSteps = {
    {kScanPgUp, 1, 18, true},  // the first screenful already
    {kScanPgDn, 18, 18, false},
    {kScanPgDn, 35, 18, false},
    {kScanUp, 35, 17, false},
    {kScanPgUp, 18, 17, false},  // the cursor keeps its row
    {kScanEnd, 221, 18, false},
    {kScanEnd, 221, 18, true},
    {kScanDown, 221, 18, true},  // line 238 is the current line
    {kScanPgUp, 204, 18, false},
    {kScanPgDn, 221, 18, false},  // held at the last screenful
    {kScanPgDn, 221, 18, true},
    {kScanHome, 1, 1, false},
    {kScanHome, 1, 1, true},
    {kScanUp, 1, 1, true},  // line 1 is the current line
    {kScanCtrlEnd, 221, 18, false},
    {kScanCtrlHome, 1, 1, false},
    {kScanCtrlHome, 1, 1, true},
};

// The three viewers page alike. The iterative one is shown "iter.txt" by
// Enter on its chooser first.
struct PagedViewer {
  // Becomes the end of the test's name, so it may hold only ASCII letters, digits and underscores.
  const char* label;
  const char* file;
  std::function<void(Console&)> run;
  // The keys that lead to the opened file. The test drops one leading frame for each character, so
  // every character must stand for exactly one key press.
  const char* opening_keys;
};

void PrintTo(const PagedViewer& c, std::ostream* os) {
  *os << c.label;
}

class PagingTest : public ViewerTest,
                   public ::testing::WithParamInterface<PagedViewer> {};

TEST_P(PagingTest, PagesByAScreenfulLessOneLineAndBeepsAtTheLimits) {
  WriteBytes(GetParam().file, NumberedLines(238));
  backend.Type(GetParam().opening_keys);
  for (const PageStep& step : kPagingSteps)
    backend.PressExtended(step.scan);
  RunUntilKeysEnd([&] { GetParam().run(console); });
  // With the iterative viewer frame 0 shows the chooser. Once it is dropped, the first frame is
  // the opened file in all three cases, as CheckPaging expects.
  std::vector<Frame> frames = backend.frames;
  frames.erase(
      frames.begin(),
      frames.begin() +
          static_cast<long>(std::string(GetParam().opening_keys).size()));
  CheckPaging(frames, kPagingSteps, 238);
  // No Up or Down among the steps scrolls a line: each moves the cursor or beeps. A pause could
  // therefore come only from a paging key.
  EXPECT_TRUE(backend.pauses().empty()) << "a page moves without the pause";
}

INSTANTIATE_TEST_SUITE_P(
    Viewers,
    PagingTest,
    ::testing::Values(
        PagedViewer{"Text", "d2.txt",
                    [](Console& c) { ViewTextFile(c, "d2.txt"); }, ""},
        PagedViewer{"Iterative", "iter.txt",
                    [](Console& c) { ViewIterativeResults(c); }, "\r"},
        PagedViewer{"Wide", "simpl.txt",
                    [](Console& c) { ViewWideTextFile(c, "simpl.txt"); }, ""}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(ViewerTest, ShortFilesHaveOneScreenfulAndEveryPagingKeyBeepsButHome) {
  WriteBytes("2x2.txt", NumberedLines(5));
  // The top line stays 1 throughout, so only a cursor move counts as an effect. Home takes the
  // cursor from row 18 to row 1, and the last End takes it back to row 18, though that row is
  // blank. The first End finds it there already and beeps.
  const std::vector<PageStep> steps = {
      {kScanPgDn, 1, 18, true}, {kScanEnd, 1, 18, true},
      {kScanPgUp, 1, 18, true}, {kScanHome, 1, 1, false},
      {kScanPgUp, 1, 1, true},  {kScanEnd, 1, 18, false},
  };
  for (const PageStep& step : steps)
    backend.PressExtended(step.scan);
  RunUntilKeysEnd([&] { ViewTextFile(console, "2x2.txt"); });
  CheckPaging(backend.frames, steps, 5);
}

// The position stands in the frame below the title, the title untouched.
TEST_F(ViewerTest, PositionShowsTheLinesOnScreenAtTheRightOfTheTitleFrame) {
  WriteBytes("d2.txt", NumberedLines(238));
  // The top lines after these keys are 18, 35, 36 and 221. The text gives the first and last line
  // on the screen and the total, so 35 goes with 35 + 17 = 52.
  Keys({kScanPgDn, kScanPgDn, kScanDown, kScanEnd});
  RunUntilKeysEnd([&] { ViewTextFile(console, "d2.txt"); });
  const auto row3 = [](const Frame& frame) {
    return TextAt(frame.screen, 1, 3, 80);
  };
  const auto& frames = backend.frames;
  const auto frame_with = [](std::string_view text) {
    return FrameWith("╘", text, "╛");
  };
  EXPECT_EQ(row3(frames[0]), frame_with(" 1-18/238 "));
  EXPECT_EQ(row3(frames[2]), frame_with(" 35-52/238 "));
  EXPECT_EQ(row3(frames[3]), frame_with(" 36-53/238 ")) << "a line scrolled in";
  EXPECT_EQ(row3(frames[4]), frame_with(" 221-238/238 "))
      << "a shorter text leaves the frame whole";
  EXPECT_EQ(AttributesAt(frames[4].screen, 40, 3, 41), Repeated("7F", 41))
      << "in the frame's colours";
  EXPECT_EQ(Trimmed(TextAt(frames[4].screen, 2, 2, 78)),
            "   П Р О С М О Т Р   Р Е З У Л Ь Т А Т О В.           Ф А Й Л  "
            ":d2.txt");
  // Window row 18 is screen row 22. The position is written in row 3, and the cursor must be back
  // in the window by the time a key is awaited.
  EXPECT_EQ(frames[4].screen.CursorRow(), 5 + 17) << "the cursor is back";
}

TEST_F(ViewerTest, PositionOfAnEmptyFileAndOfAShortOne) {
  WriteBytes("d4.txt", "");
  WriteBytes("d1.txt", NumberedLines(5));
  // One Esc for each viewer. Both runs record into the same backend, so frames[1] is the opening
  // screen of the second file.
  backend.Type("\x1b\x1b");
  ViewTextFile(console, "d4.txt");
  // These ten cells reach to column 80. An empty file has no first line, so both ends of its range
  // are 0.
  EXPECT_EQ(TextAt(backend.frames[0].screen, 71, 3, 10), "═ 0-0/0 ═╛");
  ViewTextFile(console, "d1.txt");
  EXPECT_EQ(TextAt(backend.frames[1].screen, 71, 3, 10), "═ 1-5/5 ═╛");
}

TEST_F(ViewerTest, MissingFileInTheWideViewerIsReported) {
  backend.Type("x");
  ViewWideTextFile(console, "simpl.txt");
  EXPECT_EQ(TextAt(backend.shown(), 25, 9, 30),
            " На диске нет нужного файла...");
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
}

constexpr int kChooserRow = 12;  // the first item of ChooseIterResults

TEST_F(ViewerTest, IterativeViewerGoesBackToItsChooserUntilTheExitItem) {
  WriteBytes("iter.txt", NumberedLines(2));
  WriteBytes("iter_toc.txt", Utf8ToCp866("Точность\r\n"));
  backend.Type("\r");  // the first item: iter.txt
  backend.Type("\x1b");
  Keys({kScanDown});  // the second item: iter_toc.txt
  backend.Type("\r\x1b");
  Keys({kScanDown, kScanDown});  // the exit item
  backend.Type("\r");
  ViewIterativeResults(console);

  // Frame 0 is the chooser, 1 is iter.txt, 2 and 3 are the chooser before and after Down, and 4 is
  // iter_toc.txt. The function returns by itself, which shows that the exit item ended it and not
  // a lack of keys.
  const auto& frames = backend.frames;
  // The chooser on the short title, then iter.txt, the chooser again, ...
  EXPECT_EQ(frames[1].rows, NumberedRows(1, 2));
  EXPECT_EQ(frames[1].cursor_row, 18);
  EXPECT_EQ(frames[4].rows[0], "Точность");
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
}

TEST_F(ViewerTest, IterativeViewerShowsTheChosenNameAndTheChooserAfterEsc) {
  WriteBytes("iter_toc.txt", NumberedLines(1));
  Keys({kScanDown});
  backend.Type("\r\x1b");
  RunUntilKeysEnd([&] { ViewIterativeResults(console); });
  // The keys end while the chooser waits, so this is the chooser's screen. The title must have
  // lost the file name that the opened file added to it.
  const Screen& shown = backend.shown();
  // After Esc: the chooser again, over the short title.
  EXPECT_EQ(TextAt(shown, 17, kChooserRow, 49),
            " Результат вычисления с заданным числом итераций ");
  EXPECT_EQ(Trimmed(TextAt(shown, 2, 2, 78)),
            "   П Р О С М О Т Р   Р Е З У Л Ь Т А Т О В");
  EXPECT_EQ(TextAt(shown, 1, 25, 31), " Перемещение по экрану : вверх ");
  EXPECT_EQ(Trimmed(TextAt(shown, 2, 5, 78)), "")
      << "the work area is cleared under the chooser";
}

TEST_F(ViewerTest, IterativeViewerLongTitleNamesTheChosenFile) {
  WriteBytes("iter_toc.txt", NumberedLines(1));
  Keys({kScanDown});
  backend.Type("\r");
  // No Esc is queued, so the keys end with the chosen file still on the screen and its name in the
  // title.
  RunUntilKeysEnd([&] { ViewIterativeResults(console); });
  EXPECT_EQ(Trimmed(TextAt(backend.shown(), 2, 2, 78)),
            "   П Р О С М О Т Р   Р Е З У Л Ь Т А Т О В.           Ф А Й Л  "
            ":iter_toc.txt");
}

TEST_F(ViewerTest, MissingIterTocIsReportedAndTheChooserComesBack) {
  // iter.txt is there, so the message box can only be about iter_toc.txt, the second item.
  WriteBytes("iter.txt", NumberedLines(1));
  Keys({kScanDown});
  backend.Type("\r");
  backend.Type("x");  // the key the message box waits for
  RunUntilKeysEnd([&] { ViewIterativeResults(console); });

  // Keys: Down and Enter in the chooser, "x" for the box, then the chooser.
  ASSERT_EQ(backend.frames.size(), 4u);
  const Screen& box = backend.frames[2].screen;
  EXPECT_EQ(TextAt(box, 25, 9, 30), " На диске нет нужного файла...");
  EXPECT_EQ(TextAt(box, 29, 11, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  const Screen& shown = backend.shown();
  EXPECT_EQ(TextAt(shown, 17, kChooserRow, 49),
            " Результат вычисления с заданным числом итераций ");
  EXPECT_EQ(TextAt(shown, 25, 9, 30), "                              ")
      << "the box is gone";
}

}  // namespace
}  // namespace matgame

namespace matgame {
namespace {

TEST(LineStoreTest, KeepsEveryLineCutTo255AndFillsTo18Rows) {
  // The second line has no CR LF after it and must still count as a line.
  TextReader reader = TextReader::FromBytes(std::string(300, 'x') + "\r\nab");
  const LineStore store = LineStore::Read(reader);
  EXPECT_EQ(store.count(), 2);
  // count() is the number of lines read, while size() includes the fillers that bring a short text
  // up to the window's 18 rows. Entries are numbered from 1.
  EXPECT_EQ(store.size(), 18);
  EXPECT_EQ(store.Entry(1), std::string(255, 'x'));
  EXPECT_EQ(store.Entry(2), "ab");
  EXPECT_EQ(store.Entry(3), " ");
  EXPECT_EQ(store.Entry(18), " ");
}

TEST(LineStoreTest, PaddingLeavesLongerLinesAndFillsTheFillers) {
  TextReader reader =
      TextReader::FromBytes(std::string(240, 'y') + "\r\nab\r\n");
  const LineStore store = LineStore::Read(reader, 225);
  EXPECT_EQ(store.Entry(1), std::string(240, 'y'));
  EXPECT_EQ(store.Entry(2), "ab" + std::string(223, ' '));
  EXPECT_EQ(store.Entry(3), std::string(225, ' '));
}

TEST(LineStoreTest, HoldsMoreThan200Lines) {
  std::string bytes;
  for (int i = 1; i <= 450; ++i)
    bytes += std::to_string(i) + "\r\n";
  TextReader reader = TextReader::FromBytes(bytes);
  const LineStore store = LineStore::Read(reader);
  // Beyond 18 lines there are no fillers, so both numbers agree and the last entry is the last
  // line of the text.
  EXPECT_EQ(store.count(), 450);
  EXPECT_EQ(store.size(), 450);
  EXPECT_EQ(store.Entry(450), "450");
}

}  // namespace
}  // namespace matgame
