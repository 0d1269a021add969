/*
 * Checks the wording and the drawing of the box for a run-time error. The plain tests compare the
 * CP866 lines of RunErrorBoxLines at the default and at a narrow width; the fixture test queues a
 * key, shows the box and reads cells back as text and attributes.
 */
#include "ui/run_error_box.h"

#include <gtest/gtest.h>

#include "rt/cp866.h"
#include "tests/support/console_fixture.h"
#include "ui/screen_layout.h"

namespace matgame {
namespace {

using testing::ConsoleTest;

TEST(RunErrorBoxLines, HeadReasonAssuranceAndKey) {
  const RunError error(kFileAccessDenied, "TextWriter",
                       std::string("Нет доступа на запись: Dannie.txt"_cp));
  EXPECT_EQ(RunErrorBoxLines(error),
            (std::vector<std::string>{
                std::string("Ошибка выполнения 5 (TextWriter)"_cp),
                std::string("Нет доступа на запись: Dannie.txt"_cp),
                std::string("Прежние файлы не изменены."_cp), "",
                std::string(kPressAnyKey)}));
}

// At 10 columns the head takes three lines and the reason four: the 12-letter word is cut into 10
// and 2, and "ee" joins the rest. The closing lines are not wrapped, so 3 + 4 + 3 = 10.
TEST(RunErrorBoxLines, LongReasonBreaksAtBlanksAndLongWordsAreCut) {
  const RunError error(160, "PRN", "aaaa bbbb cccc dddddddddddd ee");
  const std::vector<std::string> lines = RunErrorBoxLines(error, 10);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Ошибка"_cp);  // the head is broken the same way
  EXPECT_EQ(lines[1], "выполнения"_cp);
  EXPECT_EQ(lines[2], "160 (PRN)");
  EXPECT_EQ(lines[3], "aaaa bbbb");
  EXPECT_EQ(lines[4], "cccc");
  EXPECT_EQ(lines[5], "dddddddddd");
  EXPECT_EQ(lines[6], "dd ee");
}

// 5000 letters would fill 90 lines of 56 columns; the reason is cut to 10, which with one head
// line and three closing lines makes 14.
TEST(RunErrorBoxLines, AnEndlessReasonStaysOnTheScreen) {
  const RunError error(160, "PRN", std::string(5000, 'x'));
  EXPECT_LE(RunErrorBoxLines(error).size(), 15u);
}

class RunErrorBoxTest : public ConsoleTest {};

// Width 38 + 4 = 42 gives x1 = (80 - 42) / 2 + 1 = 20, and 5 lines give y1 = 11, so the frame runs
// from (19,10) to (62,16).
TEST_F(RunErrorBoxTest, RedShadowBoxCentredOnTheScreenThenOneKey) {
  backend.Type("q");
  const RunError error(
      kInvalidNumericFormat, "ReadReal",
      std::string("dannie.txt, строка 2: \"abc\" - не число"_cp));
  ShowRunErrorBox(console, error);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  // The longest line is 38 columns: the inside is 42 wide and 5 high, in
  // the middle of the screen.
  EXPECT_EQ(Shown(20, 11, 37), "     Ошибка выполнения 106 (ReadReal)");
  EXPECT_EQ(Shown(20, 12, 42), "  dannie.txt, строка 2: \"abc\" - не число  ");
  EXPECT_EQ(Shown(28, 13, 26), "Прежние файлы не изменены.");
  EXPECT_EQ(Shown(29, 15, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(Shown(19, 10, 1), "╒");
  EXPECT_EQ(Shown(62, 16, 1), "╛");
  EXPECT_EQ(ShownAttrs(20, 12, 1), "4E");  // yellow on red
  EXPECT_EQ(ShownAttrs(19, 10, 1), "4E");
  EXPECT_EQ(ShownAttrs(63, 11, 2), "8888");  // the shadow
  EXPECT_EQ(ShownAttrs(21, 17, 1), "88");
  // Left on the whole screen, light grey on black.
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
}

}  // namespace
}  // namespace matgame
