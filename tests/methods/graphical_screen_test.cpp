/*
 * Drives the interactive graphical solver from menu choice to return on a scripted console, then
 * checks the cells, colours, tones and result file it leaves. SolveGraphical keeps control until
 * it finishes, so a test first writes its game file, makes the menu choice and, where a box will
 * wait, queues a key. Choice 1 goes with dannie.txt, choice 2 with danform.txt, and choice 3
 * leaves.
 */
#include "methods/graphical_screen.h"

#include <gtest/gtest.h>

#include "methods/graphical.h"
#include "methods/graphical_report.h"
#include "rt/cp866.h"
#include "tests/support/console_fixture.h"
#include "tests/support/game_rows.h"
#include "tests/support/golden.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The header's second and fourth numbers are the rows and columns, here 2 and 3; the payoff rows
// follow, each ended by CRLF.
constexpr const char* kTwoByThreeFile =
    " 0  2  0  3 \r\n 1 5 3 \r\n 4 0 4 \r\n";

class GraphicalScreenTest : public testing::ConsoleTest {
 protected:
  TempDir dir;
};

// The 2 x 3 game's top is p = 0.5, v = 2.5 (picture column 6 + 18, row 7);
// the picture starts at the work area's corner (2, 5), its payoff axis in
// picture column 5.
TEST_F(GraphicalScreenTest, DrawsThePictureAndWritesTheFile) {
  WriteBytes("dannie.txt", kTwoByThreeFile);
  Choose(1);
  backend.Type("x");  // the closing box
  SolveGraphical(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);

  EXPECT_EQ(Shown(3, 2, 69),
            " РЕШЕНИЕ ИГРЫ  Г Р А Ф И Ч Е С К И М  МЕТОДОМ.      ФАЙЛ : "
            "dannie.txt");
  // Picture column c and row r land on screen at x = 2 + c, y = 5 + r. Column 1 pays 1 at p = 1:
  // its row is 1 + 9.6, rounded to 11, so y = 16, and its column is 6 + 36, so x = 44. attr holds
  // two hex digits per cell.
  struct CellCase {
    const char* what;
    int x, y;
    const char* text;
    const char* attr;
  } cells[] = {
      {"the top", 26, 12, "■", "3C"},
      {"its drop to the axis", 26, 13, "░", "34"},
      {"the drop's foot", 26, 18, "░", "34"},
      {"the envelope at p = 0", 8, 18, "2", "3F"},
      {"the envelope at p = 1", 44, 16, "1", "3F"},
      {"column 2 above it at p = 1", 44, 6, "2", "31"},
      {"the payoff axis and its top tick", 2, 6, "5.000┤", "303030303030"},
      {"the probability axis", 7, 19, "└┬──", "30303030"},
      {"the axis's name", 46, 19, "p", "30"},
      {"a blank of the plot", 20, 8, " ", "3E"},
  };
  for (const CellCase& c : cells) {
    // Measured after conversion because CP866 has one byte per cell: "5.000┤" is 6 cells but 8
    // bytes in UTF-8.
    const int length = static_cast<int>(Utf8ToCp866(c.text).size());
    EXPECT_EQ(Shown(c.x, c.y, length), c.text) << c.what;
    EXPECT_EQ(ShownAttrs(c.x, c.y, length), c.attr) << c.what;
  }
  // The solution right of the picture.
  EXPECT_EQ(Shown(53, 6, 26), "Результаты записаны в файл");
  // The whole sentence needs 35 cells and only 28 remain from column 53, so the file name stands
  // on the next row.
  EXPECT_EQ(Shown(53, 7, 8), "graf.txt");
  EXPECT_EQ(Shown(53, 9, 9), "p = 0.500");
  EXPECT_EQ(Shown(53, 10, 15), "Активные: 1 и 2");
  EXPECT_EQ(Shown(53, 12, 15), "X={0.500;0.500}");
  // The active columns must pay the same in both rows: y1 + 5*y2 = 4*y1 gives 5/8 and 3/8. Column
  // 3 pays 3.5 at p = 0.5, above the value, and gets no weight.
  EXPECT_EQ(Shown(53, 13, 21), "Y={0.625;0.375;0.000}");
  EXPECT_EQ(Shown(53, 14, 8), "V= 2.500");
  EXPECT_EQ(ShownAttrs(53, 14, 1), "3E");

  EXPECT_EQ(Shown(14, 22, 51),
            "Программа завершила работу.Нажмите любую клавишу...");
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].hz, 200);

  EXPECT_FILE_BYTES(ReadBytes("graf.txt"),
                    GraphicalFileBytes(SolveGameGraphically(
                        testing::MakeGame({{1, 5, 3}, {4, 0, 4}}))));
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
}

// The whole screen of the help text's 2 x 4 game as the user sees it at
// the closing box.
TEST_F(GraphicalScreenTest, WholeScreenOfTheTwoByFourGame) {
  WriteBytes("dannie.txt", " 0  2  0  4 \r\n 1 3 4 0 \r\n 5 2 1 6 \r\n");
  Choose(1);
  backend.Type("x");
  SolveGraphical(console);
  testing::ExpectGoldenScreen("tests/methods/golden/graphical_2x4",
                              backend.shown());
}

// A game with neither two rows nor two columns: the box, one key, back to
// the menu; the earlier result stays.
TEST_F(GraphicalScreenTest, RefusesOtherGamesAndKeepsTheEarlierFile) {
  WriteBytes("danform.txt",
             " 0  3  0  3 \r\n 1 2 3 \r\n 4 5 6 \r\n 7 8 9 \r\n");
  // Seeded so that overwriting or deleting the file would both show.
  WriteBytes("graf.txt", "an earlier result\r\n");
  Choose(2);
  backend.Type("x");
  SolveGraphical(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(Shown(19, 9, 43), "Графический метод решает игры 2 x n и m x 2");
  EXPECT_EQ(Shown(17, 10, 47),
            "Сократите размерность или выберите другой метод");
  EXPECT_EQ(Shown(28, 12, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(ShownAttrs(13, 9, 2), "4E4E");
  EXPECT_TRUE(backend.tones().empty());
  EXPECT_EQ(ReadBytes("graf.txt"), "an earlier result\r\n");
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
}

// The second player takes the row's smallest payoff, and of the tied 1s in columns 2 and 3 the
// first wins, hence Y={0;1;0}.
TEST_F(GraphicalScreenTest, OneRowIsSolvedAtOnceWithoutAPicture) {
  WriteBytes("dannie.txt", " 0  1  0  3 \r\n 4 1 1 \r\n");
  Choose(1);
  backend.Type("x");
  SolveGraphical(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(Shown(2, 9, 45), "          Результаты записаны в файл graf.txt");
  EXPECT_EQ(Shown(2, 11, 38), "          У 1-го игрока одна стратегия");
  EXPECT_EQ(Shown(2, 13, 19), "          X={1.000}");
  EXPECT_EQ(Shown(2, 14, 31), "          Y={0.000;1.000;0.000}");
  EXPECT_EQ(Shown(2, 15, 18), "          V= 1.000");
  // Row 6 carries the top tick when a picture is drawn.
  EXPECT_EQ(Shown(2, 6, 78), std::string(78, ' ')) << "no picture";
  EXPECT_FILE_BYTES(
      ReadBytes("graf.txt"),
      GraphicalFileBytes(SolveGameGraphically(testing::MakeGame({{4, 1, 1}}))));
}

// The game file is present, so an unchanged graf.txt cannot be put down to missing input.
TEST_F(GraphicalScreenTest, LeaveTouchesNothing) {
  WriteBytes("dannie.txt", kTwoByThreeFile);
  WriteBytes("graf.txt", "an earlier result\r\n");
  Choose(3);
  SolveGraphical(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("graf.txt"), "an earlier result\r\n");
  EXPECT_EQ(Shown(9, 2, 63),
            "Р Е Ш Е Н И Е   И Г Р Ы   Г Р А Ф И Ч Е С К И М   М Е Т О Д О "
            "М");
}

}  // namespace
}  // namespace matgame
