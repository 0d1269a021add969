#include "data/enter_formula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "rt/cp866.h"
#include "rt/run_error.h"
#include "tests/support/console_fixture.h"
#include "tests/support/error_code.h"
#include "tests/support/param_names.h"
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

// A text without its trailing blanks.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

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

// An element without a value (division by zero, LN of a negative number,
// an overflow) writes no file: the box names the first such element, the
// earlier file stays.
struct FailedElementCase {
  const char* keys;     // the whole entry up to the last confirmation
  const char* element;  // the box's first line
  const char* reason;   // its second
};

void PrintTo(const FailedElementCase& c, std::ostream* os) {
  *os << c.element;
}

class FailedElementTest
    : public EnterFormulaTest,
      public ::testing::WithParamInterface<FailedElementCase> {};

TEST_P(FailedElementTest, KeepsTheEarlierFileAndNamesTheElement) {
  const std::string kOld = " 0  1  0  1 \r\n   9.000 \r\n";
  WriteBytes("danform.txt", kOld);
  backend.Type(GetParam().keys);
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  EXPECT_EQ(Trimmed(Shown(9, 17, 64)), GetParam().element);
  EXPECT_EQ(Trimmed(Shown(11, 18, 60)), GetParam().reason);
  EXPECT_EQ(Shown(9, 19, 41), "danform.txt не записан, прежний сохранен.");
  EXPECT_EQ(ReadBytes("danform.txt"), kOld);
  // A key closes the box; no temporary file is left beside the old one.
  backend.Type(std::string(GetParam().keys) + " ");
  EnterFormula(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1);
  EXPECT_EQ(ReadBytes("danform.txt"), kOld);
}

INSTANTIATE_TEST_SUITE_P(
    Elements,
    FailedElementTest,
    ::testing::Values(
        FailedElementCase{"F(x)=X/Y\rY"
                          "3\r1\r2\r3\rY"
                          "2\r1\r0\rY",
                          "Элемент (1, 2) при X = 1, Y = 0 не вычисляется:",
                          "***** Деление на нуль *****"},
        FailedElementCase{"F(x)=LN(X-Y)\rY"
                          "2\r1\r0.5\rY"
                          "1\r0.7\rY",
                          "Элемент (2, 1) при X = 0.5, Y = 0.7 не вычисляется:",
                          "****LN(-2.0E-0001)"},
        FailedElementCase{"F(x)=EXP (X)\rY"
                          "2\r1\r100\rY"
                          "1\r0\rY",
                          "Элемент (2, 1) при X = 100, Y = 0 не вычисляется:",
                          "переполнение: число вне диапазона"}),
    testing::NameFrom<&FailedElementCase::element>{});

TEST_F(EnterFormulaTest, FailedElementsAreMarkedOnTheScreen) {
  backend.Type(
      "F(x)=X/Y\rY"
      "1\r1\rY"
      "2\r0\r2\rY");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  EXPECT_EQ(Shown(2, 9, 27), "***** Деление на нуль *****");
  EXPECT_EQ(Shown(2, 10, 18), "   ошибка    0.500");
}

TEST_F(EnterFormulaTest, NoEarlierFileIsNotCalledKept) {
  backend.Type(
      "F(x)=X/Y\rY"
      "1\r1\rY"
      "1\r0\rY");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  EXPECT_EQ(Trimmed(Shown(9, 19, 41)), "danform.txt не записан.");
  EXPECT_FALSE(std::filesystem::exists("danform.txt"));
}

// A Y is not taken while the formula has an error or text left unread: a
// line says why and that Esc leaves, and the formula comes back in its
// field as typed.
struct RefusedFormulaCase {
  const char* formula;
  const char* why;
};

void PrintTo(const RefusedFormulaCase& c, std::ostream* os) {
  *os << c.formula;
}

class RefusedFormulaTest
    : public EnterFormulaTest,
      public ::testing::WithParamInterface<RefusedFormulaCase> {};

TEST_P(RefusedFormulaTest, StaysForEditing) {
  const std::string kOld = " 0  1  0  1 \r\n   9.000 \r\n";
  WriteBytes("danform.txt", kOld);
  const std::string formula = GetParam().formula;
  backend.Type(formula + "\rY");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  // Back in the formula's field, with the reason below the reading.
  EXPECT_EQ(Shown(10, 7, 12 + static_cast<int>(formula.size())),
            "Формула ==> " + formula);
  EXPECT_EQ(Trimmed(Shown(10, 20, 60)), GetParam().why);
  EXPECT_EQ(ShownAttrs(10, 20, 1), "4E");
  EXPECT_EQ(Shown(2, 25, 14), "<Enter> - Ввод");

  // Y again is refused again; Esc then leaves, the earlier file kept.
  backend.Type(formula + "\rY\rY\x1b");
  EnterFormula(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("danform.txt"), kOld);
}

INSTANTIATE_TEST_SUITE_P(
    Formulas,
    RefusedFormulaTest,
    ::testing::Values(
        RefusedFormulaCase{
            "F(x)=X*Y*2",
            "Формула прочитана не вся: исправьте ее (Esc - выход)"},
        RefusedFormulaCase{"F(x)=X+Z",
                           "Формула с ошибкой: исправьте ее (Esc - выход)"},
        RefusedFormulaCase{"F(x)=(X+Y",
                           "Формула с ошибкой: исправьте ее (Esc - выход)"},
        RefusedFormulaCase{"F(y)=X",
                           "Формула с ошибкой: исправьте ее (Esc - выход)"},
        RefusedFormulaCase{"G(x)=X",
                           "Формула с ошибкой: исправьте ее (Esc - выход)"}),
    testing::NameFrom<&RefusedFormulaCase::formula>{});

TEST_F(EnterFormulaTest, AMendedFormulaIsTakenAfterARefusal) {
  // "*2" left unread is refused; End and Backspace twice mend it.
  backend.Type("F(x)=X*Y*2\rY");
  backend.PressExtended(kScanEnd);
  backend.Type(std::string("\b\b\rY") + "1\r3\rY1\r2\rY ");
  EnterFormula(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("danform.txt"), " 0  1  0  1 \r\n    6.000 \r\n");
}

TEST_F(EnterFormulaTest, RepeatedStepsShowWhatWasTyped) {
  backend.Type("F(x)=X-Y\rN");
  EXPECT_THROW(EnterFormula(console), ScriptExhausted);
  EXPECT_EQ(Shown(10, 7, 20), "Формула ==> F(x)=X-Y");

  // X = 5, 7, then N: the count and both values come back and Enter keeps
  // each.
  backend.Type(
      "F(x)=X-Y\rN\rY"
      "2\r5\r7\rN"
      "\r\r\rY"
      "1\r1\rY ");
  EnterFormula(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("danform.txt"),
            " 0  2  0  1 \r\n"
            "    4.000 \r\n"
            "    6.000 \r\n");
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

void PrintTo(const ReadBackCase& c, std::ostream* os) {
  *os << c.formula;
}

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

INSTANTIATE_TEST_SUITE_P(
    Formulas,
    FormulaReadBackTest,
    ::testing::Values(
        ReadBackCase{"F(x)=2*X*Y",
                     {"Прочитано: (2*X)", "Не прочитано с позиции 9: *Y",
                      "  второе * или / - только в скобках: (X*Y)*2"}},
        ReadBackCase{"F(x)=SIN (X)+1", {"Прочитано: (SIN (X)+1)"}},
        ReadBackCase{"F(x)=abs(x-y)", {"Прочитано: ABS (X-Y)"}},
        ReadBackCase{"F(x)=X+Z",
                     {"Прочитано: (X+?)", "Не прочитано с позиции 8: Z",
                      "  между множителями нужен знак *",
                      " Имя не прочитано, позиция 8 (переменные: X и Y)"}},
        ReadBackCase{
            "F(y)=X",
            {"Не прочитано с позиции 2: (y)=X", " Ошибка  Описание функции"}},
        ReadBackCase{"G(x)=X",
                     {"Не прочитано с позиции 1: G(x)=X",
                      "Формула начинается с F(x)="}}),
    testing::NameFrom<&ReadBackCase::formula>{});

TEST_F(EnterFormulaTest, ForgivingSpellingGivesTheMatrixOfItsTwin) {
  backend.Type("F(x)=abs(x-y)\rY2\r1\r3\rY2\r2\r5\rY ");
  EnterFormula(console);
  const std::string variant = ReadBytes("danform.txt");
  backend.Type("F(x)=ABS (X-Y)\rY2\r1\r3\rY2\r2\r5\rY ");
  EnterFormula(console);
  EXPECT_EQ(variant, ReadBytes("danform.txt"));
  EXPECT_EQ(variant,
            " 0  2  0  2 \r\n"
            "    1.000     4.000 \r\n"
            "    1.000     2.000 \r\n");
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
