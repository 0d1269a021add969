/*
 * Runs EnterFormula on typed key scripts against a headless back end and compares the bytes of
 * danform.txt and the text on the screen. A script follows the order of the entry: the formula,
 * the X count and values, the Y count and values, each step closed by a confirmation, then one key
 * for the closing box. A script that stops short ends in ScriptExhausted, and the checks read the
 * screen shown at that wait; one with the last key, or with Esc, lets the function return. Files
 * are named relative to the temporary directory that the fixture holds for each test.
 */
#include "data/enter_formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "rt/cp866.h"
#include "rt/run_error.h"
#include "tests/support/console_fixture.h"
#include "tests/support/error_code.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Keys that accept the default formula "F(x)=(X+Y)".
constexpr const char* kDefaultFormula = "\rY";
// The default formula with X = 1, 2 and Y = 10, 20, 30.
constexpr const char* kDefaultGame =
    "\rY"
    "2\r1\r2\rY"
    "3\r10\r20\r30\rY";

class EnterFormulaTest : public testing::ConsoleTest {
 protected:
  // Rows of the screen (UTF-8) that contain `text`.
  int RowsWith(const std::string& text) {
    std::vector<std::string> rows = ScreenText(backend.shown());
    // Counts rows, not occurrences: a text standing twice in one row counts once.
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [&](const std::string& row) {
          return row.find(text) != std::string::npos;
        }));
  }

  TempDir dir;
};

TEST_F(EnterFormulaTest, AnUnwritableGameFileIsFoundBeforeTheFirstKey) {
  // A directory under the file's name makes it impossible to write there, whatever rights the user
  // running the test has.
  std::filesystem::create_directory("danform.txt");
  backend.Type("\r");
  EXPECT_EQ(testing::ErrorCodeOf([&] { EnterFormula(console); }), 5);
  // The one typed key is still queued, which proves that the error came before any input was read.
  EXPECT_EQ(backend.KeysLeft(), 1u);
}

TEST_F(EnterFormulaTest, DefaultFormulaGivesTheFileAndTheMatrixOnScreen) {
  backend.Type(kDefaultGame);
  // The script ends at the closing box: the screen as the user sees it.
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  // X picks the row and Y the column: row 2, column 3 is 2 + 30 = 32. In the file a blank follows
  // each nine-character value; on the screen the values adjoin, so the two spacings differ.
  EXPECT_EQ(ReadBytes("danform.txt"),
            " 0  2  0  3 \r\n"
            "   11.000    21.000    31.000 \r\n"
            "   12.000    22.000    32.000 \r\n");
  EXPECT_EQ(Shown(13, 6, 55),
            "Д А Н Н Ы Е   В Ы Ч И С Л Е Н Ы   П О   Ф О Р М У Л Е :");
  EXPECT_EQ(Shown(33, 8, 10), "F(x)=(X+Y)");
  EXPECT_EQ(Shown(2, 9, 28), "   11.000   21.000   31.000 ");
  EXPECT_EQ(Shown(2, 10, 28), "   12.000   22.000   32.000 ");
  EXPECT_EQ(Shown(19, 22, 45), "Ввод данных завершен.Нажмите любую клавишу...");
  EXPECT_EQ(Shown(21, 2, 39), "В В О Д   Д А Н Н Ы Х   Ф О Р М У Л О Й");
}

TEST_F(EnterFormulaTest, EndsOnAKeyWithTheWholeScreenLightGreyOnBlack) {
  // The added blank answers the closing box, so here the function returns instead of running out
  // of keys.
  backend.Type(std::string(kDefaultGame) + " ");
  EnterFormula(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
  EXPECT_FALSE(ReadBytes("danform.txt").empty());
}

TEST_F(EnterFormulaTest, NoXValuesWriteTheHeaderAndOneLineBreak) {
  backend.Type(std::string(kDefaultFormula) +
               "0\rY"
               "3\r10\r20\r30\rY ");
  EnterFormula(console);
  // The Y values are still asked for and counted in the header, though there is no row to use
  // them.
  EXPECT_EQ(ReadBytes("danform.txt"), " 0  0  0  3 \r\n");
}

TEST_F(EnterFormulaTest, LongRowsWrapAndTheWorkAreaScrolls) {
  // 12 x 12: each row of 108 characters takes two lines, 28 lines in all.
  std::string keys = std::string(kDefaultFormula) + "12\r";
  for (int i = 1; i <= 12; ++i)
    keys += std::to_string(i) + "\r";
  // The Y accepts the X step; the 12 after it is already the count of Y values.
  keys += "Y12\r";
  for (int j = 1; j <= 12; ++j)
    keys += std::to_string(j) + "\r";
  backend.Type(keys + "Y");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  // Scrolled up by 9 lines: the top line is the wrapped tail of row 3 (its
  // ninth value cut after the point), the bottom two are row 12.
  EXPECT_EQ(Shown(2, 5, 31), "000   13.000   14.000   15.000 ");
  // Row 4 begins here: 4 + 1 = 5 and 4 + 2 = 6.
  EXPECT_EQ(Shown(2, 6, 18), "    5.000    6.000");
  EXPECT_EQ(Shown(2, 22, 9), "   13.000");
  // Eight values of nine characters fill 72 of the 78 columns, so the ninth, 12 + 9 = 21, has room
  // for six characters; its last three zeros open the next line.
  EXPECT_EQ(Shown(73, 22, 7), "0   21.");
  EXPECT_EQ(Shown(2, 23, 12), "000   22.000");
  // The frame is not written over.
  EXPECT_EQ(Shown(1, 4, 1), "╒");
  EXPECT_EQ(Shown(80, 5, 1), "│");
  const std::string file = ReadBytes("danform.txt");
  EXPECT_EQ(file.substr(0, 14), " 0 12  0 12 \r\n");
  // The header and 12 rows: wrapping belongs to the screen, and a file row stays on one line.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 13);
  EXPECT_NE(file.find("\r\n   12.000    13.000 "), std::string::npos);
}

TEST_F(EnterFormulaTest, FormulaNotBeginningWithFLeavesTheRowsEmpty) {
  backend.Type(
      "f(x)=X\rY"
      "2\r1\r2\rY"
      "1\r5\rY");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  // The header keeps the counts 2 and 1, and each X value leaves an empty line where its row would
  // be.
  EXPECT_EQ(ReadBytes("danform.txt"), " 0  2  0  1 \r\n\r\n\r\n");
  EXPECT_EQ(Shown(33, 8, 6), "f(x)=X");
  EXPECT_EQ(Shown(2, 9, 78), std::string(78, ' '));
  EXPECT_EQ(Shown(2, 10, 78), std::string(78, ' '));
}

TEST_F(EnterFormulaTest, DivisionByZeroIsReportedOnceForEveryXValue) {
  backend.Type(
      "F(x)=X/Y\rY"
      "3\r1\r2\r3\rY"
      "2\r1\r0\rY");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  EXPECT_EQ(ReadBytes("danform.txt"),
            " 0  3  0  2 \r\n"
            "    1.000     0.000 \r\n"
            "    2.000     0.000 \r\n"
            "    3.000     0.000 \r\n");
  // Each message stands on a line of its own where its element is computed,
  // also after a value of the same row; the failed element (shown as 0.000)
  // follows it.
  const std::string kMessage = "***** Деление на нуль *****";
  // The message is 27 characters wide. The number is written out because size() would count its
  // UTF-8 bytes, which are more.
  const std::string kAfter(78 - 27, ' ');
  EXPECT_EQ(RowsWith(kMessage), 3);
  for (int i = 0; i < 3; ++i) {
    // Each X value takes three lines, its good element, the message and the failed element, so the
    // groups begin on rows 9, 12 and 15.
    const int row = 9 + 3 * i;
    EXPECT_EQ(Shown(2, row, 78),
              "    " + std::to_string(i + 1) + ".000" + std::string(69, ' '))
        << row;
    EXPECT_EQ(Shown(2, row + 1, 78), kMessage + kAfter) << row;
    EXPECT_EQ(Shown(2, row + 2, 10), "    0.000 ") << row;
  }
}

TEST_F(EnterFormulaTest, FormulaErrorsAreReportedForEveryElement) {
  backend.Type(
      "F(x)=SIN(X)\rY"
      "2\r1\r2\rY"
      "2\r1\r2\rY");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  // Two X by two Y values make four elements, and each reports afresh. The formula fails for want
  // of a blank before the bracket: "SIN (X)" is read.
  EXPECT_EQ(RowsWith(" Ошибка в имени функции"), 4);
  EXPECT_EQ(RowsWith("Ошибка : аргумент не в скобках"), 4);
  // Every element: its two messages, each on a line of its own, then 0.000.
  for (int row = 9; row < 21; row += 3) {
    EXPECT_EQ(Shown(2, row, 24), " Ошибка в имени функции ") << row;
    EXPECT_EQ(Shown(2, row + 1, 31), "Ошибка : аргумент не в скобках ") << row;
    EXPECT_EQ(Shown(2, row + 2, 10), "    0.000 ") << row;
  }
  EXPECT_EQ(ReadBytes("danform.txt"),
            " 0  2  0  2 \r\n"
            "    0.000     0.000 \r\n"
            "    0.000     0.000 \r\n");
}

TEST_F(EnterFormulaTest, RepeatedXStepStartsFromZeros) {
  // X = 5, 7 is typed and refused; the second time the two values are only
  // accepted as shown.
  backend.Type(std::string(kDefaultFormula) +
               "2\r5\r7\rN"
               "2\r\r\rY"
               "1\r1\rY ");
  EnterFormula(console);
  // With X back at 0 both rows are 0 + 1 = 1. Had the refused 5 and 7 stayed, they would be 6 and
  // 8.
  EXPECT_EQ(ReadBytes("danform.txt"),
            " 0  2  0  1 \r\n"
            "    1.000 \r\n"
            "    1.000 \r\n");
}

TEST_F(EnterFormulaTest, RepeatedStepsShowTheirDefaultsAgain) {
  backend.Type("X\rN");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  // The refused "X" is gone, and the field offers the default formula again.
  EXPECT_EQ(Shown(10, 7, 22), "Формула ==> F(x)=(X+Y)");

  backend.Type(
      "\rY"
      "2\r5\r7\rN");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  EXPECT_EQ(Shown(10, 8, 38), "Введите количество элементов X      : ");
  // The prompt takes 38 characters from column 10, so the field begins in column 48; it shows 0,
  // not the refused 2.
  EXPECT_EQ(Shown(48, 8, 1), "0");
}

TEST_F(EnterFormulaTest, CountAbove12IsRefusedAndEditedAgain) {
  backend.Type(std::string(kDefaultFormula) + "13\r");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  EXPECT_EQ(RowsWith(" Введите целое число от 0 до 12..."), 1);
  // Finding out on entry whether the file can be written must leave no empty file behind.
  EXPECT_FALSE(std::filesystem::exists("danform.txt"));

  // The blank after each refused count dismisses the message box, and the next characters edit the
  // same field. At last one X = 4 and one Y = 1 give 5.
  backend.Type(std::string(kDefaultFormula) +
               "13\r -1\r 1\r4\rY"
               "1\r1\rY ");
  EnterFormula(console);
  EXPECT_EQ(ReadBytes("danform.txt"), " 0  1  0  1 \r\n    5.000 \r\n");
}

TEST_F(EnterFormulaTest, EscInAnyFieldKeepsTheEarlierFile) {
  const std::string kOld = " 0  1  0  1 \r\n   9.000 \r\n";
  // The scripts press Esc in turn at the formula, the X count, an X value, the Y count and the
  // second Y value.
  for (const char* keys : {"\x1b", "\rY\x1b", "\rY2\r\x1b", "\rY1\r1\rY\x1b",
                           "\rY1\r1\rY2\r1\r\x1b"}) {
    // Written anew on each pass, so that damage done by one script cannot carry over into the
    // next.
    WriteBytes("danform.txt", kOld);
    backend.Type(keys);
    EnterFormula(console);
    EXPECT_EQ(backend.KeysLeft(), 0u) << keys;
    EXPECT_EQ(ReadBytes("danform.txt"), kOld) << keys;
  }
}

// Esc at any of the three confirmations leaves, as Esc in a field does.
TEST_F(EnterFormulaTest, EscAtAConfirmationLeavesAndKeepsTheEarlierFile) {
  const std::string kOld = " 0  1  0  1 \r\n   9.000 \r\n";
  // The last script has every value typed, so even then nothing may be written before the Y.
  for (const char* keys : {"\r\x1b", "\rY1\r1\r\x1b", "\rY1\r1\rY1\r1\r\x1b"}) {
    WriteBytes("danform.txt", kOld);
    backend.Type(keys);
    EnterFormula(console);
    EXPECT_EQ(backend.KeysLeft(), 0u) << keys;
    EXPECT_EQ(ReadBytes("danform.txt"), kOld) << keys;
  }
}

// The formula step shows how the formula was read before asking to keep it:
// the bracketed tree, the text left unread, the parser's messages once.
struct ReadBackCase {
  const char* formula;            // typed over the default
  std::vector<std::string> rows;  // screen rows 9 on, from column 10
};

// Adds only the parameter; keys, screen helpers and directory come from the base fixture.
class FormulaReadBackTest : public EnterFormulaTest,
                            public ::testing::WithParamInterface<ReadBackCase> {
};

TEST_P(FormulaReadBackTest, ShowsTheReadingUnderTheFormulaAtTheConfirmation) {
  backend.Type(std::string(GetParam().formula) + "\r");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  const std::vector<std::string>& rows = GetParam().rows;
  // All six rows are compared, and those past the expected list must be blank, so a message shown
  // twice or one too many fails the test.
  for (std::size_t k = 0; k < 6; ++k) {
    std::string shown = Shown(10, 9 + static_cast<int>(k), 60);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, k < rows.size() ? rows[k] : "") << "row " << 9 + k;
  }
  EXPECT_EQ(Shown(57, 17, 18), "Нажмите клавишу...") << "then the question";
  EXPECT_EQ(Shown(2, 25, 15), "<Y> - Запомнить");
}

// The unread text shows where reading stopped: after the first product in "2*X*Y", right after the
// F in "F(y)=X", and before the first character when the F is small.
INSTANTIATE_TEST_SUITE_P(
    Formulas,
    FormulaReadBackTest,
    ::testing::Values(
        ReadBackCase{"F(x)=2*X*Y", {"Прочитано: (2*X)", "Не прочитано: *Y"}},
        ReadBackCase{"F(x)=SIN (X)+1", {"Прочитано: (SIN (X)+1)"}},
        ReadBackCase{"F(x)=x+y",
                     {"Не прочитано: x+y", " Ошибка в имени функции",
                      "Ошибка : аргумент не в скобках"}},
        ReadBackCase{"F(y)=X",
                     {"Не прочитано: (y)=X", " Ошибка  Описание функции"}},
        ReadBackCase{"f(x)=X", {"Не прочитано: f(x)=X"}}));

TEST_F(EnterFormulaTest, ReadBackDoesNotChangeTheComputedMatrix) {
  // "2*X*Y" keeps the grammar's reading: 2*X, and Y is not used.
  backend.Type("F(x)=2*X*Y\rY1\r3\rY2\r1\r5\rY ");
  EnterFormula(console);
  // 2 * 3 = 6 for both Y values; if Y were used, the second element would be 30.
  EXPECT_EQ(ReadBytes("danform.txt"),
            " 0  1  0  2 \r\n    6.000     6.000 \r\n");
}

TEST_F(EnterFormulaTest, OverflowStopsWithError205AndKeepsTheEarlierFile) {
  const std::string kOld = " 0  1  0  1 \r\n   9.000 \r\n";
  WriteBytes("danform.txt", kOld);
  // X = 1 can be computed and X = 100 cannot, so the error comes when one row is already good, and
  // that row must not reach the file either.
  backend.Type(
      "F(x)=EXP (X)\rY"
      "2\r1\r100\rY"
      "1\r0\rY ");
  // Caught by hand because the code is checked as well as the type; a normal return is caught by
  // ADD_FAILURE.
  try {
    EnterFormula(console);
    ADD_FAILURE() << "no run-time error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), kFloatingPointOverflow);
  }
  EXPECT_EQ(ReadBytes("danform.txt"), kOld);
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(dir.path()))
    ++files;
  // The one entry is danform.txt itself.
  EXPECT_EQ(files, 1);
}

TEST(ComputeElementTest, FailedElementIsZeroWithItsMessagesKept) {
  std::vector<std::string> messages;
  MessageSink sink = [&](std::string_view l) { messages.emplace_back(l); };
  // A good element, 2 - 3 = -1, sends nothing to the sink. A failed one returns 0, so only the
  // messages tell it from a true zero.
  EXPECT_EQ(ComputeElement("F(x)=X-Y", 2, 3, sink), -1);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ComputeElement("F(x)=SQRT(X)", -4, 0, sink), 0);
  EXPECT_EQ(ComputeElement("F(y)=X", 5, 0, sink), 0);
  // One sink serves all the calls, so the messages stand in call order, one for each failure.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          std::string("****Sqrt(-4.0E+0000)"_cp),
                          std::string(" Ошибка  Описание функции"_cp)}));
}

}  // namespace
}  // namespace matgame
