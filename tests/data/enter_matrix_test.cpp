#include "data/enter_matrix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "data/game_file.h"
#include "tests/support/console_fixture.h"
#include "tests/support/error_code.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ErrorReasonOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kTwoByThreeFile =
    " 0  2  0  3 \r\n"
    "   1.000   -2.500    3.000 \r\n"
    "   4.000    5.125    0.000 \r\n";
constexpr const char* kTwoByThreeKeys = "1\r-2.5\r3\r4\r5.125\r0\r";

class EnterMatrixTest : public testing::ConsoleTest {
 protected:
  // Runs the screen until the script runs out; the screen shown at that
  // wait is backend.shown().
  void RunUntilKeysRunOut() {
    EXPECT_THROW(EnterMatrix(console), ScriptExhausted);
  }

  TempDir dir;
};

// A file that cannot be written is said before the student types a thing.
TEST_F(EnterMatrixTest, AnUnwritableGameFileIsFoundBeforeTheFirstKey) {
  std::filesystem::create_directory("DANNIE.TXT");
  backend.Type("2\r3\rY");
  EXPECT_EQ(ErrorReasonOf([&] { EnterMatrix(console); }),
            "Нет доступа на запись: Dannie.txt (это папка)");
  EXPECT_EQ(backend.KeysLeft(), 5u);
}

TEST_F(EnterMatrixTest, TwoByThreeWritesTheFile) {
  backend.Type("2\r3\rY");
  backend.Type(kTwoByThreeKeys);
  backend.Type("Y");
  RunUntilKeysRunOut();
  EXPECT_EQ(ReadBytes("Dannie.txt"), kTwoByThreeFile);
  // The closing box waits with a blank, light grey status line.
  const Screen& shown = backend.shown();
  EXPECT_EQ(Shown(19, 22, 45), "Ввод данных завершен.Нажмите любую клавишу...");
  EXPECT_EQ(AttributesAt(shown, 19, 22, 1), "5F");
  EXPECT_EQ(Shown(1, 25, 80), std::string(80, ' '));
  EXPECT_EQ(AttributesAt(shown, 1, 25, 1), "74");
  EXPECT_EQ(Shown(20, 2, 39), "В В О Д   Д А Н Н Ы Х   М А Т Р И Ц Е Й");

  // The last key ends the screen, which is left cleared.
  HeadlessBackend b;
  Console con(b);
  b.Type("2\r3\rY");
  b.Type(kTwoByThreeKeys);
  b.Type("Y ");
  EnterMatrix(con);
  EXPECT_EQ(b.KeysLeft(), 0u);
  EXPECT_EQ(con.screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(con.screen().text_attr(), 0x07);
}

TEST_F(EnterMatrixTest, ScreensOfTheTwoSteps) {
  backend.Type("2\r3\r");
  RunUntilKeysRunOut();
  EXPECT_EQ(Shown(11, 6, 35), "Введите количество строк       : 2 ");
  EXPECT_EQ(Shown(11, 8, 35), "Введите количество столбцов    : 3 ");
  EXPECT_EQ(Shown(57, 17, 18), "Нажмите клавишу...");
  EXPECT_EQ(Shown(2, 25, 15), "<Y> - Запомнить");
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].ms, 80);

  HeadlessBackend b;
  Console con(b);
  b.Type("2\r3\rY1\r");
  EXPECT_THROW(EnterMatrix(con), ScriptExhausted);
  const Screen& shown = b.shown();
  EXPECT_EQ(TextAt(shown, 26, 5, 30), "Введите элементы матрицы    : ");
  // The second field is being edited, its cursor after the shown value.
  EXPECT_EQ(TextAt(shown, 10, 7, 12), " 1     0.00 ");
  EXPECT_EQ(TextAt(shown, 2, 25, 16), "<Enter> - Ввод  ");
  EXPECT_EQ(shown.CursorColumn(), 21);
  EXPECT_EQ(shown.CursorRow(), 7);
}

TEST_F(EnterMatrixTest, EscInTheFirstFieldWritesNothingAndClearsTheScreen) {
  WriteBytes("Dannie.txt", "earlier");
  backend.Type("\x1b");
  EnterMatrix(console);
  EXPECT_EQ(ReadBytes("Dannie.txt"), "earlier");
  for (const std::string& row : ScreenText(screen()))
    EXPECT_EQ(row, std::string(80, ' '));
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
}

TEST_F(EnterMatrixTest, EscInAnElementOrAtTheEndKeepsTheEarlierFile) {
  WriteBytes("Dannie.txt", "earlier");
  backend.Type("2\r3\rY1\r2\r\x1b");
  EnterMatrix(console);
  EXPECT_EQ(ReadBytes("Dannie.txt"), "earlier");
}

// Esc at either confirmation leaves the entry, as its status line says:
// nothing is written and the screen goes back to the menu's.
TEST_F(EnterMatrixTest, EscAtEitherConfirmationLeavesWithoutWriting) {
  for (const char* keys : {"1\r1\r\x1b", "1\r1\rY5\r\x1b"}) {
    WriteBytes("Dannie.txt", "earlier");
    HeadlessBackend b;
    Console con(b);
    b.Type(keys);
    EnterMatrix(con);
    EXPECT_EQ(b.KeysLeft(), 0u) << keys;
    EXPECT_EQ(ReadBytes("Dannie.txt"), "earlier") << keys;
    EXPECT_EQ(TextAt(con.screen(), 1, 25, 80), std::string(80, ' '));
    EXPECT_EQ(con.screen().text_attr(), 0x07);
  }
}

TEST_F(EnterMatrixTest, AnswerNBringsBackTheValuesTyped) {
  backend.Type("2\r3\rY");
  backend.Type(kTwoByThreeKeys);
  backend.Type("N\r\r\r\r\r");
  RunUntilKeysRunOut();
  // Each field comes back as it is reached, showing the value typed with
  // 2 decimals; the sixth is being edited.
  EXPECT_EQ(Shown(10, 7, 18), " 1.00  -2.50 3.00 ");
  EXPECT_EQ(Shown(10, 9, 18), " 4.00  5.13  0.00 ");

  HeadlessBackend b;
  Console con(b);
  b.Type("2\r3\rY");
  b.Type(kTwoByThreeKeys);
  b.Type("N\r\r\r\r\r9\rY ");
  EnterMatrix(con);
  // Enter on a field not edited keeps its value: 5.125, shown as 5.13,
  // stays 5.125.
  EXPECT_EQ(ReadBytes("Dannie.txt"),
            " 0  2  0  3 \r\n"
            "   1.000   -2.500    3.000 \r\n"
            "   4.000    5.125    9.000 \r\n");
}

TEST_F(EnterMatrixTest, YInTheRussianLayoutAcceptsTooAndTRepeats) {
  // "н" is on the Y key of the Russian layout: the size step is kept.
  backend.Type("1\r1\rн");
  RunUntilKeysRunOut();
  EXPECT_EQ(Shown(26, 5, 30), "Введите элементы матрицы    : ");

  HeadlessBackend b;
  Console con(b);
  b.Type("1\r1\rт2\r\rН");  // "т" (the N key) repeats, "Н" keeps
  b.Type("7\r\rТ\r\rН ");   // the element step: repeated, then kept
  EnterMatrix(con);
  EXPECT_EQ(b.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("Dannie.txt"),
            " 0  2  0  1 \r\n   7.000 \r\n   0.000 \r\n");
}

// A value typed with the decimal comma is written with the point.
TEST_F(EnterMatrixTest, DecimalCommaIsTakenAndTheFileKeepsThePoint) {
  backend.Type("1\r2\rY0,5\r-1,25\rY ");
  EnterMatrix(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("Dannie.txt"), " 0  1  0  2 \r\n   0.500   -1.250 \r\n");
}

TEST_F(EnterMatrixTest, ZeroCounts) {
  struct Case {
    const char* keys;
    const char* file;
  } cases[] = {
      {"0\r0\rYY ", " 0  0  0  0 \r\n"},
      {"0\r3\rYY ", " 0  0  0  3 \r\n"},
      {"2\r0\rYY ", " 0  2  0  0 \r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    TempDir inner;
    HeadlessBackend b;
    Console con(b);
    b.Type(c.keys);
    EnterMatrix(con);
    EXPECT_EQ(b.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(ReadBytes("Dannie.txt"), c.file) << c.keys;
  }
  // The element step shows no field and waits only for the confirmation.
  backend.Type("0\r0\rY");
  RunUntilKeysRunOut();
  EXPECT_EQ(Shown(57, 17, 18), "Нажмите клавишу...");
  EXPECT_EQ(Shown(2, 7, 50), std::string(50, ' '));
}

TEST_F(EnterMatrixTest, InvalidNumberInACountField) {
  backend.Type("x\r");
  RunUntilKeysRunOut();
  EXPECT_EQ(Shown(11, 6, 40), "Неверное число. Нажмите любую клавишу...");
  EXPECT_EQ(AttributesAt(backend.shown(), 11, 6, 1), "3E");
  EXPECT_TRUE(backend.tones().empty());

  HeadlessBackend b;
  Console con(b);
  b.Type("x\r \bx\r");  // a second bad text in the same field
  b.Type(" \b1\r1\rY5\rY ");
  EnterMatrix(con);
  EXPECT_EQ(ReadBytes("Dannie.txt"), " 0  1  0  1 \r\n   5.000 \r\n");
}

TEST_F(EnterMatrixTest, BadTextInAnElementFieldBeeps) {
  backend.Type("1\r1\rY");
  backend.Type("1-\r");
  RunUntilKeysRunOut();
  // The confirmation's tone, then the editor's short beep.
  ASSERT_EQ(backend.tones().size(), 2u);
  EXPECT_EQ(backend.tones()[1].hz, 200);
  EXPECT_EQ(backend.tones()[1].ms, 20);
  EXPECT_EQ(Shown(10, 7, 6), " 1-   ");
  // Why, on the row under the field, in the refusal's colours.
  EXPECT_EQ(Shown(11, 8, 12), "не число: 1-");
  EXPECT_EQ(AttributesAt(backend.shown(), 11, 8, 1), "4E");

  HeadlessBackend b;
  Console con(b);
  b.Type("1\r1\rY1-\r\b\rY ");
  EnterMatrix(con);
  EXPECT_EQ(ReadBytes("Dannie.txt"), " 0  1  0  1 \r\n   1.000 \r\n");
}

TEST_F(EnterMatrixTest, CountsOutsideZeroToTwelveAreAskedAgain) {
  backend.Type("13\r");
  RunUntilKeysRunOut();
  EXPECT_EQ(Shown(21, 12, 34), " Введите целое число от 0 до 12...");
  EXPECT_EQ(Shown(26, 14, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(AttributesAt(backend.shown(), 21, 12, 1), "4E");

  // After the key the box is gone and the same field is edited again.
  HeadlessBackend b;
  Console con(b);
  b.Type("13\r ");
  EXPECT_THROW(EnterMatrix(con), ScriptExhausted);
  EXPECT_EQ(TextAt(b.shown(), 11, 6, 35),
            "Введите количество строк       : 13");
  EXPECT_EQ(TextAt(b.shown(), 14, 11, 50), std::string(50, ' '));
  EXPECT_EQ(b.shown().CursorRow(), 6);

  // Negative and fractional counts too, in either field.
  HeadlessBackend c;
  Console con2(c);
  c.Type("-1\r .5\r 2\r99\r 12\rY");
  c.Type("\x1b");
  EnterMatrix(con2);
  EXPECT_EQ(c.KeysLeft(), 0u);
  EXPECT_FALSE(std::filesystem::exists("Dannie.txt"));
}

TEST(EnterMatrixLayout, SmallMatricesKeepTheClassicPlaces) {
  EXPECT_EQ(ElementRow(1, 9), 7);
  EXPECT_EQ(ElementRow(9, 9), 23);
  EXPECT_EQ(ElementColumn(1, 11), 10);
  EXPECT_EQ(ElementColumn(11, 11), 70);
}

TEST(EnterMatrixLayout, EveryFieldLiesInsideTheWorkAreaWithoutOverlap) {
  for (int rows = 1; rows <= 12; ++rows) {
    for (int columns = 1; columns <= 12; ++columns) {
      std::set<std::pair<int, int>> cells;
      for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
          const int y = ElementRow(i, rows);
          const int x = ElementColumn(j, columns);
          // Prompt and field: six cells inside (2, 5)-(79, 23), below the
          // heading on row 5.
          ASSERT_GE(x, 2);
          ASSERT_LE(x + 5, 79) << rows << "x" << columns;
          ASSERT_GE(y, 6);
          ASSERT_LE(y, 23) << rows << "x" << columns;
          for (int k = 0; k < 6; ++k)
            ASSERT_TRUE(cells.insert({x + k, y}).second)
                << rows << "x" << columns;
        }
      }
    }
  }
}

TEST_F(EnterMatrixTest, FullTwelveByTwelveEntry) {
  std::string keys = "12\r12\rY";
  std::string expected = " 0 12  0 12 \r\n";
  for (int i = 1; i <= 12; ++i) {
    for (int j = 1; j <= 12; ++j) {
      const int v = i * 100 + j;
      keys += std::to_string(v) + "\r";
      const std::string text = std::to_string(v) + ".000";
      expected += std::string(8 - text.size(), ' ') + text + " ";
    }
    expected += "\r\n";
  }
  backend.Type(keys);
  RunUntilKeysRunOut();
  // At the confirmation every field shows its value inside the work area.
  for (int i = 1; i <= 12; ++i) {
    for (int j = 1; j <= 12; ++j) {
      const int x = ElementColumn(j, 12);
      const int y = ElementRow(i, 12);
      if (y >= 16 && y <= 19 && x + 5 >= 54)
        continue;  // under the box
      std::string field = std::to_string(i * 100 + j);
      field.resize(5, ' ');
      EXPECT_EQ(Shown(x, y, 6), " " + field) << i << "," << j;
    }
  }
  // The frame of the work area is intact.
  EXPECT_EQ(Shown(1, 12, 1), "│");
  EXPECT_EQ(Shown(80, 12, 1), "│");
  EXPECT_EQ(Shown(40, 24, 1), "═");

  HeadlessBackend b;
  Console con(b);
  b.Type(keys + "Y ");
  EnterMatrix(con);
  EXPECT_EQ(ReadBytes("Dannie.txt"), expected);
}

}  // namespace
}  // namespace matgame
