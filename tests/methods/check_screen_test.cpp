/*
 * Drives CheckSolutionFiles with scripted keys and compares the report proverka.txt with what
 * CheckSolution returns for the same game and protocol. The call returns true after writing a
 * report and false when the user leaves. A malformed number in the game comes out as a run-time
 * error, with no report made.
 */
#include "methods/check_screen.h"

#include <gtest/gtest.h>

#include "data/game_file.h"
#include "methods/simplex_tableau.h"
#include "methods/solution_check.h"
#include "rt/cp866.h"
#include "rt/run_error.h"
#include "tests/support/console_fixture.h"
#include "tests/support/error_code.h"
#include "tests/support/game_rows.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class CheckScreenTest : public testing::ConsoleTest {
 protected:
  testing::TempDir dir_;
};

TEST_F(CheckScreenTest, ChecksTheChosenGamesFilesAndWritesTheReport) {
  const GameMatrix game = testing::MakeGame({{3, -1}, {-2, 1}});
  WriteGameFile("danform.txt", game, ValueLayout::kBlankBothSides);
  const std::vector<std::string> protocol = SolveGameBySimplex(game).protocol;
  WriteBytes("simpl.txt", testing::FileOf(protocol));
  // An old report is put in place to show that it is replaced and not added to.
  WriteBytes("proverka.txt", "old report");
  Choose(2);
  EXPECT_TRUE(CheckSolutionFiles(console));
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(Shown(25, 2, 31), "П Р О В Е Р К А   Р Е Ш Е Н И Я");

  ExactGame exact;
  // The game is read back from the file because the check works on the exact values of its text,
  // not on the binary numbers of game.
  TextReader reader = TextReader::FromBytes(ReadBytes("danform.txt"));
  ASSERT_EQ(ReadExactGame(reader, exact), ExactGameStatus::kOk);
  EXPECT_FILE_BYTES(ReadBytes("proverka.txt"),
                    testing::FileOf(CheckSolution("danform.txt", exact,
                                                  {{"simpl.txt", protocol}})
                                        .lines));
  EXPECT_EQ(ReadBytes("simpl.txt"), testing::FileOf(protocol))
      << "the check changes no result file";
}

TEST_F(CheckScreenTest, LeavingOrAMissingGameWritesNothing) {
  Choose(3);
  EXPECT_FALSE(CheckSolutionFiles(console));
  // A missing file is reported (a key) and the question comes again.
  backend.Type("\r ");
  // The carriage return picked the missing first file and the blank closed the message; this
  // choice then leaves at the repeated question.
  Choose(3);
  EXPECT_FALSE(CheckSolutionFiles(console));
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_FALSE(FileExists("proverka.txt"));
}

TEST_F(CheckScreenTest, ABadNumberInTheGameIsTheReadersError) {
  WriteBytes("Dannie.txt", " 0  1  0  2 \r\n 1.000 x2 \r\n");
  Choose(1);
  // The error has to reach the caller of the action, not end in a message and a new question.
  EXPECT_EQ(testing::ErrorCodeOf([&] { CheckSolutionFiles(console); }),
            kInvalidNumericFormat);
  EXPECT_FALSE(FileExists("proverka.txt"));
}

}  // namespace
}  // namespace matgame
