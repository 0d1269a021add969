/*
 * Exercises ReduceByDominance, which asks for a game file, removes dominated rows and columns,
 * rewrites the file and records the steps in sokr.txt, and also the drawing of the reduced matrix.
 * A test queues keys in a HeadlessBackend, hands a Console on it to the action, then compares the
 * screen, the tones and the bytes on disk. A script one key short stops the action with
 * ScriptExhausted at a wait, which is how the screens in between are examined; a full script lets
 * it return, and KeysLeft tells how many waits it passed. Keys and files must therefore be in
 * place before the call. Files are named relative to the current directory, whose whole listing is
 * checked for strays.
 */
#include "reduce/dominance_screen.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_file.h"
#include "kit/headless/headless_backend.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/run_error.h"
#include "tests/support/console_fixture.h"
#include "tests/support/game_rows.h"
#include "tests/support/temp_dir.h"
#include "ui/screen_layout.h"

namespace matgame {
namespace {

using testing::MakeGame;
using testing::ReadBytes;
using testing::Rows;
using testing::RowsOf;
using testing::WriteBytes;

// Chooser answers, then the key of the start notice and of the closing box.
constexpr char kFromMatrix[] = "\r";
constexpr char kAnyKey[] = " ";

class ReduceByDominanceTest : public testing::ConsoleTest {
 protected:
  int ShownAttr(int x, int y) { return backend.shown().At(x, y).attr; }

  // The chooser opens on the matrix item (Dannie.txt), so one Down and Enter pick the formula
  // item, which stands for danform.txt.
  void ChooseFromFormula() {
    backend.PressExtended(kScanDown);
    backend.Type("\r");
  }

  // Runs the action until the script has no key left for it.
  void RunUntilKeysRunOut() {
    // The exception leaves the last screen in place for the checks that follow. The expectation
    // also fails if the action returns, so it proves that one more key was awaited.
    EXPECT_THROW(ReduceByDominance(console), ScriptExhausted);
  }

  static std::vector<std::string> FilesHere() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.push_back(entry.path().filename().string());
    // directory_iterator gives names in no fixed order. Sorting lets tests compare whole lists and
    // index them: by byte value both "Dannie.txt" and "dannie.txt" come before "sokr.txt".
    std::sort(names.begin(), names.end());
    return names;
  }

  // GoogleTest builds a new fixture object for each test, so no test starts with the directory
  // object of another.
  testing::TempDir dir;
};

// The reduced text pins down the layout as well as the choice of rows and columns: header numbers
// 2 wide, values right-aligned in 8 with three decimals, a blank after each number and CR LF after
// each line.
struct FileCase {
  std::string name;
  std::string entered;  // "Dannie.txt" as some writer left it
  std::string reduced;  // the file afterwards, byte for byte
};

// The rewrite replaces the entered file whatever its letter case and whatever
// layout it had, with the reduction's own layout.
TEST_F(ReduceByDominanceTest, RewritesTheChosenFileWithTheReducedGame) {
  // The larger column and the smaller row are the ones that go, and equal ones count as dominated.
  // In the third case column 3 (4 9 5) is >= column 1 (3 1 2) and goes; then row 2 (1 5) is <= row
  // 3 (2 6) and goes. Removal stops at two rows or two columns: in the first case column 2 goes,
  // while column 3 stays although it too is >= column 1.
  const FileCase cases[] = {
      {"two rows: column 2 goes",
       " 0  2  0  3 \r\n   1.000    2.000    3.000 \r\n"
       "   4.000    5.000    6.000 \r\n",
       " 0  2  0  2 \r\n   1.000    3.000 \r\n   4.000    6.000 \r\n"},
      {"the copy of row 1 goes; the dominated row 1 stays at two rows",
       "0 3 0 2\n1 2\n3 4\n1 2\n",
       " 0  2  0  2 \r\n   1.000    2.000 \r\n   3.000    4.000 \r\n"},
      {"column 3, then row 2", " 0  3  0  3 \r\n 3 1 4 1 5 9 2 6 5",
       " 0  2  0  2 \r\n   3.000    1.000 \r\n   2.000    6.000 \r\n"},
      {"a single row keeps its two smallest columns",
       " 0  1  0  3 \r\n   5.000    1.000    7.000 \r\n",
       " 0  1  0  2 \r\n   1.000    7.000 \r\n"},
      {"nothing to remove: same content in the reduction's layout",
       " 0  3  0  3 \r\n    0.000     1.000    -1.000 \r\n"
       "   -1.000     0.000     1.000 \r\n    1.000    -1.000     0.000 \r\n",
       " 0  3  0  3 \r\n   0.000    1.000   -1.000 \r\n"
       "  -1.000    0.000    1.000 \r\n   1.000   -1.000    0.000 \r\n"},
      {"one by two is not the minimal case: passes run, file rewritten",
       "0 1 0 2 5 1", " 0  1  0  2 \r\n   5.000    1.000 \r\n"},
      {"two by one likewise", "0 2 0 1 5 1",
       " 0  2  0  1 \r\n   5.000 \r\n   1.000 \r\n"},
      {"one by one likewise", "0 1 0 1 -3", " 0  1  0  1 \r\n  -3.000 \r\n"},
      {"three decimals kept, wide values whole",
       " 0  3  0  2 \r\n 0.125 -12345.5 0.125 -12345.5 1 2",
       " 0  2  0  2 \r\n   0.125 -12345.500 \r\n   1.000    2.000 \r\n"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both spellings are removed because on a case-sensitive file system they are two files, and a
    // leftover of the previous case would upset the count of two below.
    std::filesystem::remove("dannie.txt");
    std::filesystem::remove("Dannie.txt");
    WriteBytes("Dannie.txt", c.entered);
    HeadlessBackend b;
    Console con(b);
    b.Type(kFromMatrix);
    b.Type(kAnyKey);
    b.Type(kAnyKey);
    ReduceByDominance(con);
    // The three keys answer the chooser, the start notice and the closing box; one left over would
    // mean that a wait was skipped.
    EXPECT_EQ(b.KeysLeft(), 0u);
    ASSERT_EQ(FilesHere().size(), 2u) << "the game and its steps, no stray";
    EXPECT_EQ(FilesHere()[1], "sokr.txt");
    // Index 0 finds the game under either letter case, so the check does not depend on how the
    // rewrite spells the name.
    EXPECT_EQ(ReadBytes(FilesHere()[0]), c.reduced);
  }
}

TEST_F(ReduceByDominanceTest, TwoByTwoGameIsLeftAloneWithTheMinimalBox) {
  // The loose layout without a line end is deliberate: even a rewrite with the same four values
  // would change the bytes and be noticed.
  const std::string entered = "0 2 0 2\n1 2 3 4";
  WriteBytes("Dannie.txt", entered);
  backend.Type(kFromMatrix);
  RunUntilKeysRunOut();
  EXPECT_EQ(Shown(26, 7, 21), "Введенные вами данные");
  EXPECT_EQ(Shown(22, 9, 31), "уже имеет минимальный размер...");
  EXPECT_EQ(Shown(24, 11, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  // Attributes are text-mode colour bytes with the background in the high half and the text colour
  // in the low half, so 0x4E is yellow on red.
  EXPECT_EQ(ShownAttr(16, 8), 0x4E);
  EXPECT_EQ(ShownAttr(14, 6), 0x4E) << "frame";
  EXPECT_EQ(ShownAttr(63, 12), 0x88) << "shadow";
  EXPECT_EQ(Shown(3, 2, 75),
            "С О К Р А Щ Е Н И Е  Р А З М Е Р А  Д А Н Н Ы Х.      "
            "Ф А Й Л  : dannie.txt");
  EXPECT_TRUE(backend.tones().empty());

  // A second run with one more key goes past the box. It needs its own backend and console, as the
  // first run was broken off in the middle.
  HeadlessBackend b;
  Console con(b);
  b.Type(kFromMatrix);
  b.Type(kAnyKey);
  ReduceByDominance(con);
  EXPECT_EQ(b.KeysLeft(), 0u) << "no start notice, no closing box";
  EXPECT_TRUE(b.tones().empty());
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"Dannie.txt"});
  EXPECT_EQ(ReadBytes("Dannie.txt"), entered) << "not rewritten";
  // On return the window is the full 80 by 25 screen again and the colour light grey on black, so
  // the caller does not inherit the box's settings.
  EXPECT_EQ(con.screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(con.screen().text_attr(), 0x07);
}

TEST_F(ReduceByDominanceTest, OpeningScreenAndStartNotice) {
  WriteBytes("Dannie.txt", "0 3 0 3 3 1 4 1 5 9 2 6 5");
  RunUntilKeysRunOut();  // at the chooser
  EXPECT_EQ(Shown(17, 2, 47),
            "С О К Р А Щ Е Н И Е  Р А З М Е Р А  Д А Н Н Ы Х");
  EXPECT_EQ(ShownAttr(17, 2), 0x70);
  EXPECT_EQ(ShownAttr(1, 1), 0x7F);
  EXPECT_EQ(Shown(1, 4, 1), "╒");
  EXPECT_EQ(ShownAttr(5, 20), 0x3E) << "work area cleared";
  EXPECT_EQ(Shown(23, 9, 26), "  Данные введены матрицей ");

  HeadlessBackend b;
  Console con(b);
  b.Type(kFromMatrix);
  // The choice alone is answered, so the action stops at the start notice. By then the title has
  // moved from column 17 to column 3 to make room for the file name.
  EXPECT_THROW(ReduceByDominance(con), ScriptExhausted);  // at the notice
  const Screen& s = b.shown();
  EXPECT_EQ(TextAt(s, 3, 2, 75),
            "С О К Р А Щ Е Н И Е  Р А З М Е Р А  Д А Н Н Ы Х.      "
            "Ф А Й Л  : dannie.txt");
  EXPECT_EQ(TextAt(s, 16, 7, 45),
            "Попробуем сократить введенные вами данные ...");
  EXPECT_EQ(TextAt(s, 26, 9, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(s.At(15, 8).attr, 0x70);
  EXPECT_EQ(s.At(14, 6).attr, 0x7F) << "frame";
  EXPECT_EQ(TextAt(s, 55, 12, 1), " ") << "the chooser is gone";
  EXPECT_EQ(s.At(5, 20).attr, 0x3E);
  EXPECT_EQ(ReadBytes("Dannie.txt"), "0 3 0 3 3 1 4 1 5 9 2 6 5")
      << "not yet rewritten";
}

TEST_F(ReduceByDominanceTest, ResultScreenAndClosingBoxAfterTheRewrite) {
  WriteBytes("danform.txt",
             " 0  3  0  3 \r\n  3.000   1.000   4.000 \r\n"
             "  1.000   5.000   9.000 \r\n"
             "  2.000   6.000   5.000 \r\n");
  // The other file holds a different game that could be reduced too, so reading or rewriting the
  // wrong one would show in the checks below.
  WriteBytes("Dannie.txt", "0 3 0 1 7 8 9");
  ChooseFromFormula();
  backend.Type(kAnyKey);
  RunUntilKeysRunOut();  // at the closing box
  EXPECT_EQ(Shown(3, 2, 76),
            "С О К Р А Щ Е Н И Е  Р А З М Е Р А  Д А Н Н Ы Х.      "
            "Ф А Й Л  : danform.txt");
  EXPECT_EQ(Shown(15, 5, 49),
            "М А Т Р И Ц А   П О С Л Е   С О К Р А Щ Е Н И Я :");
  // Cells are 8 columns apart from column 4, and a small matrix uses every other screen row, so
  // its two rows stand on 7 and 9. A third column would start at 4 + 2 * 8 = 20, which is checked
  // to be blank.
  EXPECT_EQ(Shown(4, 7, 16), "  3.000   1.000 ");
  EXPECT_EQ(Shown(4, 9, 16), "  2.000   6.000 ");
  EXPECT_EQ(Shown(4, 8, 16), std::string(16, ' '));
  EXPECT_EQ(Shown(20, 7, 8), std::string(8, ' ')) << "column 3 is gone";
  EXPECT_EQ(ShownAttr(4, 7), 0x3E);
  EXPECT_EQ(Shown(14, 22, 51),
            "Программа завершила работу.Нажмите любую клавишу...");
  EXPECT_EQ(ShownAttr(14, 22), 0x5F);
  EXPECT_EQ(ShownAttr(12, 21), 0x5F) << "frame";
  // The normal ending sounds one tone; the exits for a minimal game, the exit item and Esc are
  // checked to be silent.
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_EQ(backend.tones()[0].hz, 200);
  EXPECT_EQ(backend.tones()[0].ms, 80);
  EXPECT_EQ(ReadBytes("danform.txt"),
            " 0  2  0  2 \r\n   3.000    1.000 \r\n   2.000    6.000 \r\n")
      << "written before the closing box waits";
  EXPECT_EQ(ReadBytes("Dannie.txt"), "0 3 0 1 7 8 9") << "the other file";
}

TEST_F(ReduceByDominanceTest, MissingFileIsReportedAndTheQuestionAskedAgain) {
  backend.Type(kFromMatrix);
  RunUntilKeysRunOut();
  EXPECT_EQ(Shown(21, 9, 33), " Вы забыли создать файл данных...");

  WriteBytes("danform.txt", "0 1 0 3 5 1 7");
  HeadlessBackend b;
  Console con(b);
  b.Type(kFromMatrix);
  b.Type(kAnyKey);  // the report
  // After the report the chooser is back on its first item, so one Down reaches the formula file
  // again.
  b.PressExtended(kScanDown);
  b.Type("\r");
  b.Type(kAnyKey);
  b.Type(kAnyKey);
  ReduceByDominance(con);
  EXPECT_EQ(b.KeysLeft(), 0u);
  // The failed first choice must not create an empty Dannie.txt.
  EXPECT_EQ(FilesHere(), (std::vector<std::string>{"danform.txt", "sokr.txt"}));
  EXPECT_EQ(ReadBytes("danform.txt"), " 0  1  0  2 \r\n   1.000    7.000 \r\n");
}

TEST_F(ReduceByDominanceTest, ExitItemLeavesFilesAndScreenAlone) {
  WriteBytes("Dannie.txt", "0 3 0 3 1 2 3 4 5 6 7 8 9");
  // Up from the first item wraps round to the last one, which is the exit.
  backend.PressExtended(kScanUp);
  backend.Type("\r");
  ReduceByDominance(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_TRUE(backend.tones().empty());
  EXPECT_EQ(ReadBytes("Dannie.txt"), "0 3 0 3 1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(FilesHere().size(), 1u);
  EXPECT_EQ(Text(17, 2, 9), "С О К Р А") << "the opening screen stays";
}

// Esc in the chooser leaves, whichever file is highlighted: the reduction
// would rewrite it.
TEST_F(ReduceByDominanceTest, EscInTheChooserLeavesFilesAlone) {
  for (int down : {0, 1}) {
    // Both games could be reduced, as their rows and columns grow steadily, so a run started by
    // mistake would change the bytes. They are written anew for each pass of the loop.
    WriteBytes("Dannie.txt", "0 3 0 3 1 2 3 4 5 6 7 8 9");
    WriteBytes("danform.txt", "0 3 0 3 1 2 3 4 5 6 7 8 9");
    HeadlessBackend b;
    Console con(b);
    if (down)
      b.PressExtended(kScanDown);
    b.Type("\x1b");
    ReduceByDominance(con);
    EXPECT_EQ(b.KeysLeft(), 0u);
    EXPECT_TRUE(b.tones().empty()) << "no closing box";
    EXPECT_EQ(ReadBytes("Dannie.txt"), "0 3 0 3 1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(ReadBytes("danform.txt"), "0 3 0 3 1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(FilesHere().size(), 2u) << "no steps file";
  }
}

// A stop in the middle leaves the file the student entered.
TEST_F(ReduceByDominanceTest, RunTimeErrorsKeepTheEnteredFile) {
  struct Case {
    std::string entered;
    int code;
  };
  // The word x ends the run with code 106 and the oversized 5e39 with code 205, both while the
  // values are being read.
  const Case cases[] = {
      {"0 3 0 3 1 2 x 4 5 6 7 8 9", 106},
      {"0 3 0 3 1 2 3 4 5e39 6 7 8 9", 205},
  };
  for (const Case& c : cases) {
    WriteBytes("Dannie.txt", c.entered);
    HeadlessBackend b;
    Console con(b);
    b.Type(kFromMatrix);
    b.Type(kAnyKey);
    b.Type(kAnyKey);
    // A plain try block is used instead of EXPECT_THROW because the code inside the exception has
    // to be compared.
    try {
      ReduceByDominance(con);
      ADD_FAILURE() << "no run-time error for " << c.entered;
    } catch (const RunError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    EXPECT_EQ(b.KeysLeft(), 2u) << "stopped before the start notice";
    EXPECT_EQ(ReadBytes("Dannie.txt"), c.entered);
    EXPECT_EQ(FilesHere().size(), 1u);
  }
}

TEST_F(ReduceByDominanceTest, GameOfWrongSizeIsRefused) {
  const std::string entered = " 0 13  0  2 \r\n";
  WriteBytes("Dannie.txt", entered);
  backend.Type(kFromMatrix);
  backend.Type(kAnyKey);
  // Two keys are enough for the action to return: one chooses the file and one dismisses the
  // message. Unlike after a missing file, the question is not asked again.
  ReduceByDominance(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("Dannie.txt"), entered);
}

// The rewrite fails (a file size limit makes the write fail even for root):
// the program stops and the game as entered stays, with no stray temporary.
TEST_F(ReduceByDominanceTest, FailedRewriteKeepsTheEnteredGame) {
  const std::string entered = "0 3 0 3 3 1 4 1 5 9 2 6 5";
  WriteBytes("Dannie.txt", entered);
  backend.Type(kFromMatrix);
  backend.Type(kAnyKey);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
  // ignored, the write fails with an error that the action can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // The entered text has 25 bytes, while the reduced file needs 54: a header of 14 and two lines
  // of 20. The soft limit alone is lowered, so it can be raised again without privileges.
  small.rlim_cur = entered.size();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = 0;
  try {
    ReduceByDominance(console);
  } catch (const RunError& e) {
    code = e.code();
  }
  // Limit and handler belong to the whole process, so they are put back before the checks and
  // before later tests write files.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(code, 101);
  // No sokr.txt either: the steps are not written when the rewrite of the game fails.
  EXPECT_EQ(FilesHere(), std::vector<std::string>{"Dannie.txt"});
  EXPECT_EQ(ReadBytes("Dannie.txt"), entered);
}

// The steps go to sokr.txt, named by the last screen in its free row 16
// (screen row 20) above the closing box, which moves nowhere.
TEST_F(ReduceByDominanceTest, StepsAreWrittenAndNamedOnTheLastScreen) {
  WriteBytes("Dannie.txt", "0 3 0 3 3 1 4 1 5 9 2 6 5");
  backend.Type(kFromMatrix);
  backend.Type(kAnyKey);
  RunUntilKeysRunOut();  // at the closing box
  EXPECT_EQ(Shown(15, 20, 40), "Шаги сокращения записаны в файл sokr.txt");
  EXPECT_EQ(ShownAttr(15, 20), 0x3E);
  EXPECT_EQ(Shown(14, 22, 51),
            "Программа завершила работу.Нажмите любую клавишу...");
  const std::string steps = ReadBytes("sokr.txt");
  EXPECT_NE(steps.find("\r\n"), std::string::npos) << "CR LF line ends";
  // The file is compared as raw bytes, so the expected Russian text is first converted with _cp;
  // texts read from the screen are compared without it.
  EXPECT_NE(steps.find(std::string(
                "Столбец 3 >= столбца 1 во всех строках: столбец 3 удален "
                "(доминируется)"_cp)),
            std::string::npos);
  EXPECT_NE(steps.find(std::string("ФАЙЛ ДАННЫХ : dannie.txt"_cp)),
            std::string::npos);
}

// A 2 x 2 game, a stop while reading and a failed rewrite of the game leave
// the steps of an earlier run as they were.
TEST_F(ReduceByDominanceTest, NoRunPastTheStartKeepsTheEarlierSteps) {
  const std::string earlier = "earlier steps\r\n";
  struct Case {
    std::string name;
    std::string entered;
    std::size_t size_limit;  // 0: none
  };
  // A limit of 20 bytes is below the 54 of the reduced file, so that rewrite fails. The earlier
  // steps are written before the limit is set.
  const Case cases[] = {
      {"already minimal", "0 2 0 2 1 2 3 4", 0},
      {"not a number", "0 3 0 3 1 2 x 4 5 6 7 8 9", 0},
      {"the game cannot be rewritten", "0 3 0 3 3 1 4 1 5 9 2 6 5", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes("Dannie.txt", c.entered);
    WriteBytes("sokr.txt", earlier);
    HeadlessBackend b;
    Console con(b);
    // Three keys are enough for a complete run, so a case that wrongly went on to the end would
    // replace the earlier steps instead of stopping for want of a key.
    b.Type(kFromMatrix);
    b.Type(kAnyKey);
    b.Type(kAnyKey);
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    if (c.size_limit != 0) {
      rlimit small = old_limit;
      small.rlim_cur = c.size_limit;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    // The minimal game returns normally and the other two cases end in a RunError. Both endings
    // are accepted here, since the files are what is checked.
    try {
      ReduceByDominance(con);
    } catch (const RunError&) {
    }
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(ReadBytes("sokr.txt"), earlier);
    EXPECT_EQ(FilesHere(),
              (std::vector<std::string>{"Dannie.txt", "sokr.txt"}));
  }
}

// Eleven different rows of three columns, none dominated, after a copy of
// row 3 and a fourth column above column 1 are taken out.
Rows ElevenRowsWithExtras(Rows& expected) {
  Rows entered;
  for (int i = 1; i <= 11; ++i) {
    // The first two columns add up to 12 in each row, so a row larger in one is smaller in the
    // other and none dominates. The alternating 20 and -20 lie above and below both, which keeps
    // the three columns incomparable. The fourth column, i + 1, exceeds the first throughout and
    // goes.
    const long double swing = i % 2 ? 20 : -20;
    entered.push_back({static_cast<long double>(i),
                       static_cast<long double>(12 - i), swing,
                       static_cast<long double>(i + 1)});
    expected.push_back(
        {static_cast<long double>(i), static_cast<long double>(12 - i), swing});
  }
  // The copy makes twelve rows. It comes last, and expected has row 3 in its old place, so the
  // later of two equal rows must be the one removed.
  entered.push_back(entered[2]);
  return entered;
}

TEST_F(ReduceByDominanceTest, GameOfTwelveRowsReadsBackAfterTheRewrite) {
  Rows expected;
  const Rows entered = ElevenRowsWithExtras(expected);
  WriteBytes("Dannie.txt",
             GameFileBytes(MakeGame(entered), ValueLayout::kBlankBothSides));
  backend.Type(kFromMatrix);
  backend.Type(kAnyKey);
  backend.Type(kAnyKey);
  ReduceByDominance(console);

  const std::string bytes = ReadBytes(FilesHere()[0]);
  EXPECT_EQ(bytes.substr(0, 14), " 0 11  0  3 \r\n");
  const GameFileResult back = ReadGameFile("dannie.txt", HeaderNumbers::kReals);
  ASSERT_EQ(back.status, GameFileStatus::kOk);
  EXPECT_EQ(back.game.RowCount(), 11);
  EXPECT_EQ(back.game.ColumnCount(), 3);
  EXPECT_EQ(RowsOf(back.game), expected);

  // More than nine rows: one per line, all above the closing box.
  EXPECT_EQ(Shown(4, 7, 23), "  1.000  11.000  20.000");
  EXPECT_EQ(Shown(4, 8, 23), "  2.000  10.000 -20.000");
  EXPECT_EQ(Shown(4, 17, 23), " 11.000   1.000  20.000");
}

// Nine rows and nine columns still take the basic layout: every other row,
// 8 columns apart, 7:3.
TEST_F(ReduceByDominanceTest, NineByNineKeepsTheBasicLayout) {
  Rows rows(9, Rows::value_type(9));
  for (std::size_t i = 0; i < 9; ++i)
    for (std::size_t j = 0; j < 9; ++j)
      rows[i][j] = static_cast<long double>((i + 1) * 10 + (j + 1)) + 0.125L;
  // The drawing function is called directly, because a full run would cut this matrix down: its
  // rows and columns all grow. Each value spells its own place, 23.125 being row 2, column 3, so a
  // misplaced cell is noticed.
  ShowWorkArea(console);
  screen().ClearWindow();
  ShowReducedMatrix(console, MakeGame(rows));
  for (int i = 1; i <= 9; ++i) {
    for (int j = 1; j <= 9; ++j) {
      const std::string expected = " " + std::to_string(i * 10 + j) + ".125";
      EXPECT_EQ(Text(1 + 3 + 8 * (j - 1), 4 + 3 + 2 * (i - 1), 8),
                expected + " ")
          << i << ", " << j;
    }
    if (i < 9) {
      EXPECT_EQ(Text(4, 4 + 4 + 2 * (i - 1), 72), std::string(72, ' '))
          << "the line below row " << i << " is empty";
    }
  }
}

TEST_F(ReduceByDominanceTest, TwelveColumnsFitTheWorkAreaWithBlanksBetween) {
  Rows rows(12, Rows::value_type(12));
  for (std::size_t i = 0; i < 12; ++i)
    for (std::size_t j = 0; j < 12; ++j)
      rows[i][j] =
          static_cast<long double>(i * 12 + j) * (j % 2 ? -1.0L : 1.0L) / 4;
  rows[0][0] = 123.25;  // needs 5 characters at one decimal
  const GameMatrix game = MakeGame(rows);
  ShowWorkArea(console);
  screen().ClearWindow();
  ShowReducedMatrix(console, game);
  for (int i = 1; i <= 12; ++i) {
    for (int j = 1; j <= 12; ++j) {
      // Twelve cells of 6 fill columns 4 to 75. The leading blank leaves five characters for a
      // number, so 123.25 fits as 123.3 but not with two decimals, and the whole matrix is shown
      // with one.
      const int x = 4 + 6 * (j - 1);
      const int y = 6 + i;
      EXPECT_EQ(Text(x, y, 6), FormatFixed(game.at(i, j), 6, 1))
          << i << ", " << j;
      EXPECT_EQ(Text(x, y, 1), " ") << "a blank before " << i << ", " << j;
      EXPECT_EQ(Attr(x, y), 0x3E);
    }
  }
  EXPECT_EQ(Text(4, 7, 12), " 123.3  -0.3");
  EXPECT_EQ(Text(76, 7, 3), "   ") << "nothing beyond the twelfth column";

  // Values that take five characters at three decimals keep them.
  HeadlessBackend b;
  Console con(b);
  ShowWorkArea(con);
  // The tenth cell starts at 4 + 6 * 9 = 58. The longest numbers, such as 9.000, take exactly five
  // characters, so no decimals are given up.
  ShowReducedMatrix(con, MakeGame({{1, 2.5, 3, 4, 5, 6, 7, 8, 9, 0.125}}));
  EXPECT_EQ(TextAt(con.screen(), 4, 7, 12), " 1.000 2.500");
  EXPECT_EQ(TextAt(con.screen(), 58, 7, 6), " 0.125");
}

// With fewer decimals the wide screen rounds the value the file holds, as
// the student reads it there: 0.135 shows as 0.14, though its 48-bit form
// lies just below 0.135.
TEST_F(ReduceByDominanceTest, WideScreenRoundsTheValuesOfTheFile) {
  // The first row rises from 0.135 to 9 while the second falls from 20.005 to 11.005, so no column
  // dominates another and all ten reach the screen.
  std::string entered = "0 2 0 10 0.135";
  for (int j = 2; j <= 10; ++j)
    entered += " " + std::to_string(j - 1);
  for (int j = 1; j <= 10; ++j)
    entered += " " + std::to_string(21 - j) + ".005";
  WriteBytes("Dannie.txt", entered);
  backend.Type(kFromMatrix);
  backend.Type(kAnyKey);
  RunUntilKeysRunOut();  // at the closing box
  EXPECT_EQ(Shown(4, 7, 18), "  0.14  1.00  2.00");
  // 20.005 would need six characters, so two decimals are shown and it appears as 20.01.
  EXPECT_EQ(Shown(4, 9, 18), " 20.01 19.01 18.01");
  // The rounding is for display alone: the file keeps three decimals. The 31 bytes compared are
  // the 14 of the header line and the first 17 of the values.
  EXPECT_EQ(ReadBytes("Dannie.txt").substr(0, 31),
            " 0  2  0 10 \r\n   0.135    1.000");
}

}  // namespace
}  // namespace matgame
