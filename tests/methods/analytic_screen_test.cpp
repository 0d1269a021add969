/*
 * Runs the 2 x 2 analytic method's console action against a headless backend and checks what it
 * leaves on screen, in tones and in "2x2.txt". Each test writes its data files, queues the keys
 * and only then calls SolveAnalytic2x2, which takes those keys in order. A script that runs dry
 * throws ScriptExhausted, and some tests use this to stop at a box and inspect it. Expected
 * solution files are built by AnalyticFileBytes from matrices made in memory, so these tests cover
 * the path from data file to result, not the layout itself.
 */
#include "methods/analytic_screen.h"

#include <gtest/gtest.h>

#include "methods/analytic.h"
#include "tests/support/console_fixture.h"
#include "tests/support/game_rows.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The second and fourth header numbers are the row and column counts. The values must stay equal
// to Mixed(), which the expected file is computed from.
constexpr const char* kMixedFile =
    " 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n";
// In row order the first four elements are 4 1 2 3, so the game solved is (4, 1; 2, 3), not the
// top left corner (4, 1; 3, 5).
constexpr const char* kSquareFile =
    " 0  3  0  3 \r\n 4 1 2 \r\n 3 5 0 \r\n 6 6 6 \r\n";

GameMatrix Mixed() {
  return testing::MakeGame({{3, -1}, {-2, 1}});
}

// Builds attribute strings, which have two hex digits a cell: 48 cells of "4E" make 96 characters.
std::string Repeat(std::string_view unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += unit;
  return out;
}

class AnalyticScreenTest : public testing::ConsoleTest {
 protected:
  // gtest constructs a new fixture for each test, so each gets its own directory object.
  TempDir dir;
};

TEST_F(AnalyticScreenTest, SolvesShowsAndWritesTheFile) {
  WriteBytes("dannie.txt", kMixedFile);
  Choose(1);
  backend.Type("x");  // the closing box
  SolveAnalytic2x2(console);
  // Zero keys left shows that the run asked for exactly the scripted ones; a prompt too few would
  // leave some here.
  EXPECT_EQ(backend.KeysLeft(), 0u);

  EXPECT_EQ(Shown(3, 2, 75),
            " РЕШЕНИЕ ЗАДАЧИ  А Н А Л И Т И Ч Е С К И М  МЕТОДОМ.      ФАЙЛ : "
            "dannie.txt");
  EXPECT_EQ(ShownAttrs(3, 2, 1), "70");
  EXPECT_EQ(Shown(2, 5, 78), std::string(78, ' '));
  EXPECT_EQ(Shown(2, 9, 44), "          Результаты записаны в файл 2x2.txt");
  EXPECT_EQ(Shown(2, 10, 78), std::string(78, ' '));
  EXPECT_EQ(Shown(2, 11, 56),
            "          Защитная стратегия 1-го игрока X={0.429;0.571}");
  // With D = 3 + 1 + 1 + 2 = 7, X is (3/7, 4/7), Y is (2/7, 5/7) and V is 1/7, shown to three
  // places.
  EXPECT_EQ(Shown(2, 12, 56),
            "          Защитная стратегия 2-го игрока Y={0.286;0.714}");
  EXPECT_EQ(Shown(2, 13, 28), "          Цена игры V= 0.143");
  EXPECT_EQ(ShownAttrs(12, 11, 2), "3E3E");
  EXPECT_EQ(Shown(14, 22, 51),
            "Программа завершила работу.Нажмите любую клавишу...");
  EXPECT_EQ(ShownAttrs(13, 22, 2), "5F5F");
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].hz, 200);
  EXPECT_EQ(backend.tones()[0].ms, 80);

  EXPECT_FILE_BYTES(ReadBytes("2x2.txt"),
                    AnalyticFileBytes(SolveAnalytic(Mixed())));
  // The action must hand back the full 80 x 25 window and the 0x07 attribute, whatever it set for
  // its boxes.
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
}

TEST_F(AnalyticScreenTest, SizeWarningBox) {
  WriteBytes("danform.txt", kSquareFile);
  Choose(2);
  // No key follows the choice, so the wait at the warning box throws and the box stays on screen
  // for the checks below.
  EXPECT_THROW(SolveAnalytic2x2(console), ScriptExhausted);
  EXPECT_EQ(Shown(20, 7, 33), "Для данного метода данные введены");
  EXPECT_EQ(Shown(30, 8, 16), "не корректно ...");
  EXPECT_EQ(Shown(20, 10, 34), "В расчете принимают участие первые");
  EXPECT_EQ(Shown(29, 11, 18), "четыре элемента...");
  EXPECT_EQ(Shown(25, 13, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(ShownAttrs(14, 7, 48), Repeat("4E", 48));  // frame and inside
  EXPECT_EQ(Shown(68, 2, 12), "danform.txt ");
  EXPECT_TRUE(backend.tones().empty());
  // Nothing of the results is written before the warning's key.
  EXPECT_EQ(ReadBytes("2x2.txt"), "");
}

// After the warning (an extended key, taken whole) the game of the first
// four elements is solved.
TEST_F(AnalyticScreenTest, SizeWarningThenSolves) {
  WriteBytes("danform.txt", kSquareFile);
  Choose(2);
  // Were half of this key left queued, it would answer the closing box and "x" would remain,
  // failing the KeysLeft check.
  backend.PressExtended(kScanF1);
  backend.Type("x");
  SolveAnalytic2x2(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  // D = 4 + 3 - 1 - 2 = 4, and V = (4 * 3 - 1 * 2) / 4 = 2.5.
  EXPECT_EQ(Shown(2, 13, 28), "          Цена игры V= 2.500");
  GameMatrix square(3, 3);
  const int values[3][3] = {{4, 1, 2}, {3, 5, 0}, {6, 6, 6}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      square.at(i + 1, j + 1) = values[i][j];
  EXPECT_FILE_BYTES(ReadBytes("2x2.txt"),
                    AnalyticFileBytes(SolveAnalytic(square)));
}

TEST_F(AnalyticScreenTest, ZeroDenominator) {
  // D = 1 + 4 - 2 - 3 = 0.
  WriteBytes("dannie.txt", " 0  2  0  2 \r\n 1 2 \r\n 3 4 \r\n");
  // Old content makes the final file check prove that the result is replaced, not appended to.
  WriteBytes("2x2.txt", "an earlier result\r\n");
  Choose(1);
  EXPECT_THROW(SolveAnalytic2x2(console), ScriptExhausted);
  EXPECT_EQ(Shown(17, 7, 41), "При вычислении произойдет деление на 0...");
  EXPECT_EQ(Shown(18, 9, 39), "Вам необходимо повторить ввод данных...");
  EXPECT_EQ(Shown(25, 11, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(ShownAttrs(14, 9, 48), Repeat("4E", 48));
  // The work area around the box is clear: no results.
  EXPECT_EQ(Shown(2, 13, 12), std::string(12, ' '));

  // One key ends the action: no closing box, no tone, two lines.
  HeadlessBackend b;
  // The first run was cut off by the exception, so the complete run gets a fresh console and
  // backend.
  Console c(b);
  b.Type("\r");
  b.Type("x");
  SolveAnalytic2x2(c);
  EXPECT_EQ(b.KeysLeft(), 0u);
  EXPECT_TRUE(b.tones().empty());
  EXPECT_EQ(TextAt(b.shown(), 14, 22, 10), std::string(10, ' '));
  EXPECT_FILE_BYTES(
      ReadBytes("2x2.txt"),
      testing::FileOf(
          {"                     РЕШЕНИЕ ЗАДАЧИ АНАЛИТИЧЕСКИМ МЕТОДОМ"_cp,
           ""}));
  EXPECT_EQ(c.screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(c.screen().text_attr(), 0x07);
}

TEST_F(AnalyticScreenTest, LeaveTouchesNothing) {
  WriteBytes("dannie.txt", kMixedFile);
  WriteBytes("2x2.txt", "an earlier result\r\n");
  Choose(3);
  SolveAnalytic2x2(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("2x2.txt"), "an earlier result\r\n");
  // The opening screen was drawn before the question.
  EXPECT_EQ(Shown(5, 2, 71),
            "Р Е Ш Е Н И Е   З А Д А Ч И   А Н А Л И Т И Ч Е С К И М   М Е "
            "Т О Д О М");
}

TEST_F(AnalyticScreenTest, MissingFileThenTheOtherSource) {
  WriteBytes("danform.txt", kMixedFile);
  // Keys are queued in the order the prompts come: the failed source, its message box, then the
  // second choice, since a missing file leads back to the question.
  Choose(1);          // "dannie.txt" is missing
  backend.Type("x");  // the message box
  Choose(2);
  backend.Type("x");  // the closing box
  SolveAnalytic2x2(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_FILE_BYTES(ReadBytes("2x2.txt"),
                    AnalyticFileBytes(SolveAnalytic(Mixed())));
}

}  // namespace
}  // namespace matgame
