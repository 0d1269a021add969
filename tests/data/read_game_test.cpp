/*
 * Drives ChooseAndReadGame with scripted keys, from the question about the data source to the game
 * it returns. A missing file shows a box and asks again, a bad count shows a box and returns no
 * game, and a malformed number leaves as a RunError. Keys are queued before the call, because a
 * wait with no key left throws ScriptExhausted; tests use that to stop at a box and look at the
 * screen.
 */
#include "data/read_game.h"

#include <gtest/gtest.h>

#include "rt/run_error.h"
#include "tests/support/console_fixture.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::TempDir;
using testing::WriteBytes;

class ChooseAndReadGameTest : public testing::ConsoleTest {
 protected:
  // The options point at fixture members, so the number of openings and the chosen source can be
  // read after the call has returned.
  std::optional<GameMatrix> Run(HeaderNumbers header = HeaderNumbers::kReals) {
    ReadGameOptions options;
    options.show_opening = [this] {
      ++openings;
      // An action's opening screen: something the message boxes cover.
      screen().SetWindow(2, 5, 79, 23);
      screen().set_text_attr(0x3E);
      screen().ClearWindow();
    };
    options.chosen = &chosen;
    return ChooseAndReadGame(console, header, options);
  }

  TempDir dir;
  int openings = 0;
  DataSource chosen = DataSource::Leave;
};

TEST_F(ChooseAndReadGameTest, LeaveReadsNothing) {
  WriteBytes("dannie.txt", " 0  1  0  1 \r\n 5 ");
  // The third answer leaves; the first is dannie.txt and the second danform.txt. A valid
  // dannie.txt is present, so an empty result can only come from the answer.
  Choose(3);
  EXPECT_FALSE(Run().has_value());
  EXPECT_EQ(openings, 1);
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

TEST_F(ChooseAndReadGameTest, ReadsTheChosenFile) {
  WriteBytes("Dannie.txt", " 0  1  0  1 \r\n 5 ");
  WriteBytes("danform.txt", " 0  1  0  2 \r\n 6 7 ");
  Choose(2);
  std::optional<GameMatrix> game = Run();
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(chosen, DataSource::FromFormula);
  EXPECT_EQ(game->ColumnCount(), 2);
  EXPECT_EQ(game->at(1, 2), 7);

  Choose(1);
  game = Run();
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(chosen, DataSource::FromMatrix);
  EXPECT_EQ(game->at(1, 1), 5);
}

TEST_F(ChooseAndReadGameTest, MissingFileIsReportedAndTheQuestionAskedAgain) {
  WriteBytes("danform.txt", " 0  1  0  1 \r\n 9 ");
  Choose(1);
  // The script holds only the answer, so the run stops where the box waits for its key.
  EXPECT_THROW(Run(), ScriptExhausted);
  // The box waits for its key.
  EXPECT_EQ(TextAt(backend.shown(), 21, 9, 33),
            " Вы забыли создать файл данных...");

  HeadlessBackend b;
  Console con(b);
  b.Type("\r");  // "dannie.txt" is missing
  b.Type("x");   // the box's key
  b.PressExtended(kScanDown);
  b.Type("\r");  // "danform.txt"
  int openings_seen = 0;
  ReadGameOptions options;
  options.show_opening = [&] { ++openings_seen; };
  std::optional<GameMatrix> game =
      ChooseAndReadGame(con, HeaderNumbers::kReals, options);
  ASSERT_TRUE(game.has_value());
  EXPECT_EQ(game->at(1, 1), 9);
  // One opening for each time the question is asked: before the missing file and again after its
  // box.
  EXPECT_EQ(openings_seen, 2);
}

TEST_F(ChooseAndReadGameTest, BadCountIsRefusedWithABox) {
  WriteBytes("dannie.txt", " 0 13  0  2 \r\n 1 2 3 ");
  Choose(1);
  EXPECT_THROW(Run(), ScriptExhausted);
  const Screen& shown = backend.shown();
  EXPECT_EQ(TextAt(shown, 20, 9, 39),
            " В файле данных неверный размер игры...");
  EXPECT_EQ(TextAt(shown, 18, 10, 44),
            " (строк и столбцов - целое число от 0 до 12)");
  EXPECT_EQ(TextAt(shown, 28, 12, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(AttributesAt(shown, 13, 9, 2), "4E4E");
  EXPECT_EQ(TextAt(shown, 12, 8, 1), "╒");
  EXPECT_EQ(TextAt(shown, 67, 13, 1), "╛");

  // After its key the action returns to the menu: no question again.
  HeadlessBackend b;
  Console con(b);
  // Enter takes the first file and the blank closes the box. Nothing is left after that, so a
  // second question would throw ScriptExhausted instead of returning.
  b.Type("\r ");
  EXPECT_FALSE(ChooseAndReadGame(con, HeaderNumbers::kReals).has_value());
  EXPECT_EQ(b.KeysLeft(), 0u);
}

TEST_F(ChooseAndReadGameTest, BadValueStopsTheProgram) {
  WriteBytes("dannie.txt", " 0.5  1  0  1 \r\n 1 ");
  Choose(1);
  try {
    // The same file is a valid 1 x 1 game under kReals; reading the first number as whole is what
    // makes 0.5 an error. The error passes through to the caller, with no box and no second
    // question.
    Run(HeaderNumbers::kWholeFirstAndThird);
    ADD_FAILURE() << "no run-time error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), 106);
  }
}

}  // namespace
}  // namespace matgame
