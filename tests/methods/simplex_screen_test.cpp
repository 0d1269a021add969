/*
 * Drives the simplex screen from start to end with scripted keys and checks what it leaves behind:
 * text and colours, the tone, the window and the files. A test writes a game file, queues its keys
 * and then calls SolveSimplex, since the script has to be ready before the screen asks for a key.
 * When the script runs dry, the screen's wait for a key throws ScriptExhausted, which some tests
 * use to stop at a chosen moment. The protocol file is compared with what the solver returns for
 * the same game in memory.
 */
#include <gtest/gtest.h>

#include "data/game_file.h"
#include "kit/keys.h"
#include "methods/simplex_screen.h"
#include "methods/simplex_tableau.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "tests/support/console_fixture.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

class SimplexScreenTest : public testing::ConsoleTest {
 protected:
  // Indices start at 1. The smallest payoff is -1, so the solver shifts the game by 1 and finds v
  // = 1 for a game worth 0.
  static GameMatrix Pennies() {
    GameMatrix g(2, 2);
    g.at(1, 1) = 1;
    g.at(1, 2) = -1;
    g.at(2, 1) = -1;
    g.at(2, 2) = 1;
    return g;
  }

  // Takes the expected bytes from the solver itself, so these tests check that the screen saves
  // the protocol unchanged, not that its contents are right.
  std::string ProtocolOf(const GameMatrix& game) {
    return testing::FileOf(SolveGameBySimplex(game).protocol);
  }

  // A work-area row, right blanks cut: as left, and as the user saw it.
  std::string Row(int y) { return Trimmed(Text(2, y, 78)); }
  std::string ShownRow(int y) { return Trimmed(Shown(2, y, 78)); }
  static std::string Trimmed(std::string text) {
    // On an all-blank row the search returns npos, and adding 1 wraps to 0, so the whole text is
    // erased as it should be.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  testing::TempDir dir_;
};

TEST_F(SimplexScreenTest, MainScreenAfterARun) {
  WriteGameFile("Dannie.txt", Pennies(), ValueLayout::kTrailingBlank);
  // Enter takes the chooser's first entry, the matrix file; the blank then closes the final box.
  backend.Type("\r ");
  SolveSimplex(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);

  EXPECT_EQ(Text(4, 2, 72),
            "РЕШЕНИЕ ЗАДАЧИ  С И М П Л Е К С - М Е Т О Д О М.        "
            "ФАЙЛ :dannie.txt");
  EXPECT_EQ(Attr(4, 2), 0x70);
  EXPECT_EQ(Text(1, 1, 1), "╒");
  EXPECT_EQ(Text(17, 6, 50),
            "ПРОГРАММА РЕШАЕТ ЗАДАЧИ ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ");
  EXPECT_EQ(Text(26, 7, 33), "ДВУХ ЭТАПНЫМ СИМПЛЕКС МЕТОДОМ !!!");
  EXPECT_EQ(Text(23, 9, 35), "Данные считаны! Начинаем обработку!");
  EXPECT_EQ(Text(2, 10, 48),
            "                               Этап 2 окончен!!!");
  EXPECT_EQ(Attr(33, 10), 0x3E);
  EXPECT_EQ(Text(1, 4, 1), "╒") << "work area frame";
  // The answer, above the closing box: the protocol's v is the shifted
  // game's.
  EXPECT_EQ(Row(12), "  Цена игры: v - сдвиг = 1.0000 - 1.0000 = 0.0000");
  EXPECT_EQ(Row(14), "  Стратегия 1-го игрока: 0.5000 0.5000");
  EXPECT_EQ(Row(16), "  Стратегия 2-го игрока: 0.5000 0.5000");
  EXPECT_EQ(Row(19), "  Протокол решения записан в файл simpl.txt");

  // The closing box on row 21.
  EXPECT_EQ(Text(13, 21, 52),
            " Программа завершила работу.Нажмите любую клавишу...");
  EXPECT_EQ(Attr(14, 21), 0x5F);
  EXPECT_EQ(Text(12, 22, 1), "╘") << "the box's frame lies below row 21";
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].hz, 200);
  EXPECT_EQ(backend.tones()[0].ms, 80);
  // The screen must hand back the full window and the plain attribute, whatever windows and
  // colours it used on the way.
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);

  EXPECT_FILE_BYTES(testing::ReadBytes("simpl.txt"), ProtocolOf(Pennies()));
  EXPECT_FALSE(FileExists("f.txt"));
}

// Twelve shares take two rows of six; all of it stays above the closing box.
TEST_F(SimplexScreenTest, AnswerOfATwelveByTwelveGameFitsAboveTheClosingBox) {
  // The smallest payoff is 0, so nothing is shifted and the answer line subtracts 0.0000.
  GameMatrix g(12, 12);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      g.at(i, j) = i == j ? 1 : 0;  // each strategy 1/12, value 1/12
  WriteGameFile("Dannie.txt", g, ValueLayout::kTrailingBlank);
  backend.Type("\r");
  // There is no key for the closing box, so the run stops while the box is still up; the checks
  // therefore read the screen as shown.
  EXPECT_THROW(SolveSimplex(console), ScriptExhausted);
  // Six shares of 7 characters. After the 24-character label they end at 66 of the 78 columns,
  // while all twelve would need 108; the second row is indented by the label's width to line up.
  const std::string twelfth = " 0.0833 0.0833 0.0833 0.0833 0.0833 0.0833";
  EXPECT_EQ(ShownRow(12), "  Цена игры: v - сдвиг = 0.0833 - 0.0000 = 0.0833");
  EXPECT_EQ(ShownRow(14), "  Стратегия 1-го игрока:" + twelfth);
  EXPECT_EQ(ShownRow(15), std::string(24, ' ') + twelfth);
  EXPECT_EQ(ShownRow(16), "  Стратегия 2-го игрока:" + twelfth);
  EXPECT_EQ(ShownRow(17), std::string(24, ' ') + twelfth);
  EXPECT_EQ(ShownRow(19), "  Протокол решения записан в файл simpl.txt");
  EXPECT_EQ(Shown(12, 20, 1), "╒") << "the closing box's frame below them";
}

TEST_F(SimplexScreenTest, OpeningScreenAsksForTheDataFile) {
  // With no keys queued the run ends at the chooser's first wait, leaving the opening screen to be
  // read.
  EXPECT_THROW(SolveSimplex(console), ScriptExhausted);
  EXPECT_EQ(Text(10, 2, 61),
            "Р Е Ш Е Н И Е   З А Д А Ч И   С И М П Л Е К С - М Е Т О Д О М");
  EXPECT_EQ(Attr(10, 2), 0x70);
  EXPECT_EQ(Text(23, 9, 26), "  Данные введены матрицей ") << "the chooser";
}

TEST_F(SimplexScreenTest, FormulaFileAndUnboundedGame) {
  // The smallest payoff, -1, gives a shift of 1 and turns the second column into 0. With no
  // positive element there the programme is unbounded, v is 0 and the game is worth 0 - 1 = -1.
  GameMatrix g(1, 3);
  g.at(1, 1) = 2;
  g.at(1, 2) = -1;
  g.at(1, 3) = 5;
  WriteGameFile("danform.txt", g, ValueLayout::kBlankBothSides);
  // One step down from the matrix file is the formula file.
  backend.PressExtended(kScanDown);
  backend.Type("\r ");
  SolveSimplex(console);
  EXPECT_EQ(Text(60, 2, 19), "ФАЙЛ :danform.txt  ");
  EXPECT_EQ(Text(23, 9, 35), "Данные считаны! Начинаем обработку!");
  EXPECT_EQ(Text(2, 10, 48), std::string(48, ' '))
      << "no end of stage 2 when unbounded";
  // The second column pays nothing once shifted by 1: its pure strategy.
  EXPECT_EQ(Row(12), "  Цена игры: v - сдвиг = 0.0000 - 1.0000 = -1.0000");
  EXPECT_EQ(Row(14), "  Стратегия 1-го игрока: любая");
  EXPECT_EQ(Row(16), "  Стратегия 2-го игрока: 0.0000 1.0000 0.0000");
  EXPECT_FILE_BYTES(testing::ReadBytes("simpl.txt"), ProtocolOf(g));
  EXPECT_FALSE(FileExists("f.txt"));
}

TEST_F(SimplexScreenTest, MissingFileIsReportedAndAskedAgain) {
  // An earlier protocol must survive a run that reads no data, so the output may not be opened or
  // emptied before the game has been read.
  testing::WriteBytes("simpl.txt", "old\r\n");
  backend.Type("\r");  // the matrix file, which is missing
  backend.Type(" ");   // leaves the message box
  backend.PressExtended(kScanUp);
  backend.Type("\r");  // then "Выход"
  SolveSimplex(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(Text(10, 2, 13), "Р Е Ш Е Н И Е") << "opening drawn again";
  EXPECT_EQ(testing::ReadBytes("simpl.txt"), "old\r\n");
  EXPECT_FALSE(FileExists("f.txt"));
}

TEST_F(SimplexScreenTest, LeaveTouchesNoFile) {
  // A valid game is in place, so the missing protocol below shows that leaving solves nothing, not
  // that there was nothing to solve.
  WriteGameFile("Dannie.txt", Pennies(), ValueLayout::kTrailingBlank);
  // One step up in the freshly opened chooser lands on the entry that leaves.
  backend.PressExtended(kScanUp);
  backend.Type("\r");
  SolveSimplex(console);
  EXPECT_FALSE(FileExists("simpl.txt"));
  EXPECT_FALSE(FileExists("f.txt"));
}

}  // namespace
}  // namespace matgame
