/*
 * Pins down the text screen that the rest of the kit draws on: how attributes are composed, how
 * written bytes move the cursor, wrap and scroll, and how windows, frames and saved rectangles
 * behave. These tests need only a Screen, whose cells they read back directly. The later ones put
 * a Console over the headless backend to check key reading, delays and tones, and a last one runs
 * an empty menu.
 */
#include "kit/screen.h"

#include <gtest/gtest.h>

#include "kit/headless/headless_backend.h"
#include "kit/menu.h"
#include "tests/support/console_fixture.h"

namespace matgame {
namespace {

TEST(ScreenColours, TextColourAboveFifteenSetsBlinkAndBackgroundTakesLowBits) {
  struct Case {
    int start, color, background;
    int expected;
  } cases[] = {
      {0x07, 0xBB, 0xBB, 0xBB},  // ResetScreen's pair
      {0x07, 14, 11, 0x3E},      // the work area: background 11 gives cyan
      {0x07, 4, 15, 0x74},       // the status line: background 15 gives grey
      {0x07, 0x38, 0x38, 0x88},  // the shadow colours give black on black
      {0xBB, 1, 7, 0x71},        // a plain colour clears the blink bit
  };
  // The colour is set before the background. For 14 and 11 the low digit becomes E, then 11 & 7 =
  // 3 gives 0x3E. For 0xBB the colour gives digit B and the blink bit 0x80, which the background 3
  // leaves alone: 0xBB.
  for (const Case& c : cases) {
    Screen screen;
    screen.set_text_attr(static_cast<std::uint8_t>(c.start));
    screen.SetTextColor(c.color);
    screen.SetTextBackground(c.background);
    EXPECT_EQ(screen.text_attr(), c.expected)
        << "colour " << c.color << " background " << c.background;
  }
}

TEST(ScreenWriting, WrapsAtTheWindowEdgeAndScrollsAtItsBottom) {
  Screen screen;
  screen.SetWindow(10, 5, 14, 6);  // 5 columns, 2 rows
  screen.set_text_attr(0x1F);
  screen.ClearWindow();
  screen.Write("abcdefgh");
  EXPECT_EQ(TextAt(screen, 10, 5, 5), "abcde");
  EXPECT_EQ(TextAt(screen, 10, 6, 5), "fgh  ");
  // The cursor stands at column 4 of row 2, so "ij" fills the row. The wrap scrolls at once, and
  // "klm" lands on the fresh row.
  screen.Write("ijklm");  // fills row 2, then wraps: the window scrolls
  EXPECT_EQ(TextAt(screen, 10, 5, 5), "fghij");
  EXPECT_EQ(TextAt(screen, 10, 6, 5), "klm  ");
  EXPECT_EQ(screen.At(9, 5).attr, 0x07) << "outside the window untouched";
  EXPECT_EQ(screen.At(14, 6).attr, 0x1F) << "scrolled-in row in force";
}

TEST(ScreenWriting, ControlBytesActAsOnAPcScreen) {
  Screen screen;
  screen.SetWindow(1, 1, 20, 5);
  int bells = 0;
  screen.set_bell_handler([&] { ++bells; });
  // CR returns to column 1, where "X" replaces "a". LF then goes down in column 2, "Y" is written
  // there, and BS steps back so that "Z" replaces it. The bell calls the handler and takes no
  // cell.
  screen.Write("abc\rX\nY\bZ\a");
  EXPECT_EQ(TextAt(screen, 1, 1, 3), "Xbc");
  EXPECT_EQ(TextAt(screen, 1, 2, 3), " Z ")
      << "LF keeps the column, BS goes back";
  EXPECT_EQ(bells, 1);
  screen.Write("\x01\x18\x7F");
  EXPECT_EQ(TextAt(screen, 3, 2, 3), "☺↑⌂") << "other low bytes are glyphs";
}

TEST(ScreenWriting, SeventyEightCharactersFromColumnTwoDoNotScrollOneRow) {
  Screen screen;
  screen.SetWindow(1, 25, 80, 25);
  screen.GoToXY(2, 1);
  // 78 characters from column 2 end in column 79 and leave the cursor in column 80. Filling column
  // 80 wraps immediately, so text on a one-row window must stop short of it.
  screen.Write(std::string(77, 'a') + "b");
  EXPECT_EQ(TextAt(screen, 79, 25, 1), "b");
  EXPECT_EQ(TextAt(screen, 2, 25, 1), "a");
  screen.Write("c");  // the 80th column wraps: the one row scrolls away
  EXPECT_EQ(TextAt(screen, 2, 25, 1), " ");
}

TEST(ScreenWindows, BadWindowsAndPositionsAreIgnored) {
  Screen screen;
  screen.SetWindow(2, 5, 79, 23);
  // Each of these breaks one rule: a left edge below 1, a right edge beyond 80, a left edge past
  // the right one.
  screen.SetWindow(0, 1, 80, 25);
  screen.SetWindow(5, 5, 81, 25);
  screen.SetWindow(6, 5, 5, 25);
  EXPECT_EQ(screen.window(), (Rect{2, 5, 79, 23}));
  screen.GoToXY(3, 4);
  screen.GoToXY(79, 1);  // column 79 of a 78-column window
  EXPECT_EQ(screen.WhereX(), 3);
  // A refused position is dropped whole, not clamped, so (3, 4) stands: column 2 + 3 - 1 = 4, row
  // 5 + 4 - 1 = 8.
  EXPECT_EQ(screen.CursorColumn(), 4);
  EXPECT_EQ(screen.CursorRow(), 8);
}

TEST(ScreenFrames, FrameWritesOnlyTheBorderWithTheSystemCharacters) {
  Screen screen;
  screen.At(5, 3) = {'x', 0x12};
  screen.DrawFrame(3, 2, 8, 5, kSystemFrame, 0x3E);
  EXPECT_EQ(TextAt(screen, 3, 2, 6), "╒════╕");
  EXPECT_EQ(TextAt(screen, 3, 3, 6), "│ x  │");
  EXPECT_EQ(TextAt(screen, 3, 5, 6), "╘════╛");
  // Two hex digits to a cell: the border has the frame's 0x3E, while the inside keeps 0x07 and the
  // 0x12 set beforehand.
  EXPECT_EQ(AttributesAt(screen, 3, 3, 6), "3E071207073E");
}

TEST(ScreenFrames, SaveAndRestorePutBackEveryCell) {
  Screen screen;
  screen.PutText(1, 1, "hello", 0x1F);
  SavedRect saved = screen.Save({1, 1, 10, 2});
  screen.PutText(1, 1, "XXXXXXXX", 0x4E);
  // Row 2 changes in attributes alone, so the restore must bring back both halves of a cell.
  screen.SetAttributeRun(1, 2, 10, 0x38);
  screen.Restore(saved);
  EXPECT_EQ(TextAt(screen, 1, 1, 6), "hello ");
  EXPECT_EQ(AttributesAt(screen, 1, 1, 6), "1F1F1F1F1F07");
  EXPECT_EQ(AttributesAt(screen, 1, 2, 2), "0707");
}

using ConsoleKeys = testing::ConsoleTest;

TEST_F(ConsoleKeys, ExtendedKeyReadsAsZeroThenItsScanCode) {
  backend.PressExtended(kScanHome);
  backend.Type("й");
  EXPECT_EQ(console.ReadKey(), 0);
  EXPECT_EQ(console.ReadKey(), kScanHome);
  EXPECT_EQ(console.ReadKey(), 0xA9);
  EXPECT_THROW(console.ReadKey(), ScriptExhausted);
}

TEST_F(ConsoleKeys, ScreenIsShownBeforeEveryWait) {
  backend.Type("a");
  screen().PutText(1, 1, "q", 0x07);
  // The delay advances the backend's own clock, which also stamps the tone below.
  console.Delay(3000);
  EXPECT_EQ(TextAt(backend.shown(), 1, 1, 1), "q");
  EXPECT_EQ(backend.now_ms(), 3000);
  EXPECT_EQ(backend.KeysLeft(), 1u) << "a delay reads no key";
  console.Tone(kToneHz, 80);
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].hz, 200);
  EXPECT_EQ(backend.tones()[0].at_ms, 3000);
}

}  // namespace
}  // namespace matgame

namespace matgame {
namespace {

TEST(MenuFacility, LevelWithoutItemsReturnsZeroWithoutWaiting) {
  HeadlessBackend backend;
  Console console(backend);
  Menu menu;
  menu.OpenLevel(5, 5, 26, MenuOrientation::kVertical, kSystemFrame,
                 {0x7F, 0x70, 0x3E, 0x71, 0x71, 0x38, 0x38});
  menu.CloseLevel();
  menu.Finish();
  // No key is scripted, so waiting for one could not end in a normal return.
  EXPECT_EQ(menu.Run(console).key, 0);
}

}  // namespace
}  // namespace matgame
