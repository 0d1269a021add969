/*
 * Checks line entry by scripting keys into a headless backend, running ReadLineInput and comparing
 * the returned CP866 text with the cells left on the screen. The keys are queued before the call,
 * since a read from an empty script throws ScriptExhausted. The editing cases share one
 * parameterized body; the length limit and the full window have tests of their own.
 */
#include "kit/line_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "kit/headless/headless_backend.h"
#include "kit/keys.h"
#include "rt/cp866.h"
#include "tests/support/console_fixture.h"
#include "tests/support/param_names.h"

namespace matgame {
namespace {

class LineInputTest : public testing::ConsoleTest {
 protected:
  void SetUp() override {
    screen().SetWindow(2, 5, 79, 23);
    screen().set_text_attr(0x3E);
    screen().ClearWindow();
  }
};

// The name ends up in the GoogleTest test name, so it must be unique and hold only letters, digits
// and underscores. The keys leave out the final Enter, which the test body adds.
struct EditCase {
  const char* name;
  std::function<void(HeadlessBackend&)> keys;
  const char* text;  // UTF-8
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditCase.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEditTest : public LineInputTest,
                     public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditTest, GivesTheEditedLineAndShowsIt) {
  screen().GoToXY(10, 3);
  GetParam().keys(backend);
  backend.Type("\r");
  const std::string text = ReadLineInput(console);
  EXPECT_EQ(text, Utf8ToCp866(GetParam().text));
  EXPECT_EQ(backend.KeysLeft(), 0u);
  // The screen shows the line and nothing of what was deleted.
  const std::string expected = GetParam().text;
  // Window cell (10, 3) is screen cell (11, 7), as the window begins at (2, 5). The padding counts
  // CP866 bytes, one to a cell, because a Cyrillic letter takes two in UTF-8. A case of more than
  // 20 cells would wrap the unsigned subtraction.
  EXPECT_EQ(Text(11, 7, 20),
            expected + std::string(20 - Utf8ToCp866(expected).size(), ' '));
  // Enter leaves the cursor at the start of the next line.
  EXPECT_EQ(screen().WhereX(), 1);
  EXPECT_EQ(screen().WhereY(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Keys,
    LineEditTest,
    ::testing::Values(
        EditCase{"Plain", [](HeadlessBackend& b) { b.Type("Иванов И.И."); },
                 "Иванов И.И."},
        EditCase{"Empty", [](HeadlessBackend&) {}, ""},
        EditCase{"BackspaceInTheMiddle",
                 [](HeadlessBackend& b) {
                   b.Type("abcd");
                   // Two steps left put the cursor between "b" and "c", so Backspace takes "b".
                   b.PressExtended(kScanLeft);
                   b.PressExtended(kScanLeft);
                   b.Press(Char(kKeyBackspace));
                 },
                 "acd"},
        EditCase{"HomeEndInsertDelete",
                 [](HeadlessBackend& b) {
                   b.Type("bcd");
                   b.PressExtended(kScanHome);
                   b.Type("a");
                   b.PressExtended(kScanEnd);
                   b.Type("e");
                   b.PressExtended(kScanHome);
                   b.PressExtended(kScanRight);
                   // The line is "abcde" with the cursor after "a"; it stays there, so the two
                   // Dels take "b" and then "c".
                   b.PressExtended(kScanDel);
                   b.PressExtended(kScanDel);
                 },
                 "ade"},
        EditCase{"EditsAtTheEdgesChangeNothing",
                 [](HeadlessBackend& b) {
                   b.Press(Char(kKeyBackspace));
                   b.PressExtended(kScanLeft);
                   b.Type("xy");
                   b.PressExtended(kScanRight);
                   b.PressExtended(kScanDel);
                   b.PressExtended(kScanUp);
                   b.Press(Char(kKeyTab));
                 },
                 "xy"},
        EditCase{"RightWalksToTheEndAndTypingAppends",
                 [](HeadlessBackend& b) {
                   b.Type("abc");
                   b.PressExtended(kScanHome);
                   for (int k = 0; k < 3; ++k)
                     b.PressExtended(kScanRight);
                   b.Type("d");
                 },
                 "abcd"},
        EditCase{"EscClearsTheLine",
                 [](HeadlessBackend& b) {
                   b.Type("wrong name");
                   b.Type("\x1b");
                   b.Type("ok");
                 },
                 "ok"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LineInputTest, StopsAtTheMaximumWithABeep) {
  backend.Type("abcdef\r");
  EXPECT_EQ(ReadLineInput(console, 4), "abcd");
  // One tone each for "e" and "f", which find the line full.
  ASSERT_EQ(backend.tones().size(), 2u);
  EXPECT_EQ(backend.tones()[0].hz, 200);
  EXPECT_EQ(Text(2, 5, 6), "abcd  ");
}

TEST_F(LineInputTest, WrapsButNeverScrollsTheWindow) {
  screen().SetWindow(2, 5, 11, 6);  // 10 columns, 2 rows
  screen().ClearWindow();
  screen().GoToXY(5, 1);
  // Without an Enter the call can end only by the exception. The line has room for 6 cells on row
  // 1 and 9 on row 2, so 15 of the 30 keys are left to beep.
  backend.Type(std::string(30, 'x'));
  EXPECT_THROW(ReadLineInput(console), ScriptExhausted);
  // From column 5 of row 1 to the cell before the window's last one; each
  // key beyond beeps.
  EXPECT_EQ(Text(2, 5, 10), "    xxxxxx");
  EXPECT_EQ(Text(2, 6, 10), "xxxxxxxxx ");
  EXPECT_EQ(backend.tones().size(), 15u);
}

}  // namespace
}  // namespace matgame
