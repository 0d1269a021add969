#include "methods/iterative_screen.h"

#include <gtest/gtest.h>

#include "methods/analytic_screen.h"
#include "methods/iterative.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "tests/support/console_fixture.h"
#include "tests/support/game_rows.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::FileOf;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kSmallFile =
    " 0  2  0  2 \r\n   3.000   -1.000 \r\n  -2.000    1.000 \r\n";

GameMatrix Small() {
  return testing::MakeGame({{3, -1}, {-2, 1}});
}

class IterativeScreenTest : public testing::ConsoleTest {
 protected:
  TempDir dir;
};

// Row y of the work area as shown, from column 2, trailing blanks cut.
std::string WorkLine(const HeadlessBackend& b, int y) {
  std::string text = TextAt(b.shown(), 2, y, 78);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST_F(IterativeScreenTest, ModeQuestion) {
  WriteBytes("dannie.txt", kSmallFile);
  Choose(1);
  EXPECT_THROW(SolveIterative(console), ScriptExhausted);
  EXPECT_EQ(Shown(5, 2, 72),
            "РЕШЕНИЕ ЗАДАЧИ И Т Е Р А Т И В Н Ы М  МЕТОДОМ.          ФАЙЛ "
            ":dannie.txt");
  EXPECT_EQ(Shown(20, 7, 39), "Известна ли вам точность расчета ?(Y/N)");
  EXPECT_EQ(ShownAttrs(11, 7, 2), "5F5F");
  EXPECT_TRUE(backend.tones().empty());
  EXPECT_EQ(ReadBytes("iter.txt"), "");
}

TEST_F(IterativeScreenTest, CountEntryScreen) {
  WriteBytes("dannie.txt", kSmallFile);
  Choose(1);
  backend.Type("n");
  EXPECT_THROW(SolveIterative(console), ScriptExhausted);
  EXPECT_EQ(Shown(11, 6, 39), "Введите количество итераций       : 0  ");
  EXPECT_EQ(ShownAttrs(11, 6, 1), "3E");
  EXPECT_EQ(
      WorkLine(backend, 25),
      "<Enter> - Ввод                                               <Esc> "
      "- Выход...");
  EXPECT_EQ(ShownAttrs(2, 25, 1), "74");
}

// N = 3 after one refused confirmation, typed over the 5 shown again.
TEST_F(IterativeScreenTest, ByCountRunsShowsAndWrites) {
  WriteBytes("iter_toc.txt", "other mode\r\n");
  WriteBytes("dannie.txt", kSmallFile);
  Choose(1);
  backend.Type("N");     // not Y: ByCount
  backend.Type("5\rN");  // typed and not confirmed
  backend.Type("3\rY");  // typed over the 5 shown again
  backend.Type("x");     // the closing box
  SolveIterative(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);

  EXPECT_EQ(WorkLine(backend, 6),
            "               Результат записан в файл ITER.TXT");
  EXPECT_EQ(WorkLine(backend, 8), "               Всего итераций :   3");
  EXPECT_EQ(WorkLine(backend, 9),
            "               Мин.граница  -0.333   Макс.граница   0.333   "
            "Среднее V=  0.000");
  EXPECT_EQ(WorkLine(backend, 11), "               Стратегия X1=0.333");
  EXPECT_EQ(WorkLine(backend, 12), "               Стратегия X2=0.667");
  EXPECT_EQ(WorkLine(backend, 14), "               Стратегия Y1=0.333");
  EXPECT_EQ(WorkLine(backend, 15), "               Стратегия Y2=0.667");
  EXPECT_EQ(Shown(14, 22, 51),
            "Программа завершила работу.Нажмите любую клавишу...");
  // The result screen's status line is blank: the entry's keys no longer
  // act.
  EXPECT_EQ(WorkLine(backend, 25), "");
  EXPECT_EQ(ShownAttrs(2, 25, 1), "74");
  // Two confirmations and the closing box.
  EXPECT_EQ(backend.tones().size(), 3u);

  EXPECT_FILE_BYTES(ReadBytes("iter.txt"),
                    IterativeFileBytes(Small(), IterateByCount(Small(), 3)));
  EXPECT_EQ(ReadBytes("iter_toc.txt"), "other mode\r\n");
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
}

// N at the count's confirmation brings the count typed back into the field.
TEST_F(IterativeScreenTest, NBringsTheCountBack) {
  WriteBytes("dannie.txt", kSmallFile);
  Choose(1);
  backend.Type("N");
  backend.Type("25\rN");
  EXPECT_THROW(SolveIterative(console), ScriptExhausted);
  EXPECT_EQ(WorkLine(backend, 6),
            "         Введите количество итераций       : 25");
}

// Accuracy 0.5 after one refused confirmation: Enter keeps the value typed
// before.
TEST_F(IterativeScreenTest, ByAccuracyKeepsTheTypedValue) {
  WriteBytes("danform.txt", kSmallFile);
  Choose(2);
  backend.Type("y");
  backend.Type("0.5\r");
  backend.Type("N");  // N at the confirmation repeats the entry
  backend.Type("\rY");
  backend.Type("x");
  SolveIterative(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(WorkLine(backend, 6),
            "               Результат записан в файл ITER_TOC.TXT");
  EXPECT_EQ(WorkLine(backend, 8),
            "               Точность :  0.250   Всего итераций :   4");
  EXPECT_EQ(WorkLine(backend, 9),
            "     Мин.граница 0.000   Макс.граница 0.250   Точность0.250   "
            "Среднее V=0.125");
  EXPECT_EQ(WorkLine(backend, 11), "               Стратегия X1=0.250");
  EXPECT_EQ(WorkLine(backend, 15), "               Стратегия Y2=0.750");
  EXPECT_FILE_BYTES(
      ReadBytes("iter_toc.txt"),
      IterativeFileBytes(Small(), IterateByAccuracy(Small(), 0.5L)));
  EXPECT_EQ(ReadBytes("iter.txt"), "");
}

// An abandoned entry leaves the earlier result files as they were, in both
// modes, and writes none where there was none.
TEST_F(IterativeScreenTest, EscKeepsTheEarlierResultFile) {
  const std::string earlier = "earlier result\r\n";
  std::size_t tones = 0;
  for (const char* mode : {"q", "Y"}) {
    WriteBytes("dannie.txt", kSmallFile);
    WriteBytes("iter.txt", earlier);
    Choose(1);
    backend.Type(mode);
    backend.Press(Char(kKeyEsc));
    backend.Type("x");
    SolveIterative(console);
    EXPECT_EQ(backend.KeysLeft(), 0u) << mode;
    EXPECT_EQ(backend.tones().size(), ++tones) << mode;  // the closing box
    EXPECT_EQ(ReadBytes("iter.txt"), earlier) << mode;
    EXPECT_FALSE(FileExists("iter_toc.txt")) << mode;
  }
}

// Esc at the confirmation leaves the entry as Esc in the field does: the
// earlier result file stays as it was, the closing box ends the action.
TEST_F(IterativeScreenTest, EscAtTheConfirmationKeepsTheEarlierFile) {
  for (const char* mode : {"q", "y"}) {
    const char* name = *mode == 'y' ? "iter_toc.txt" : "iter.txt";
    WriteBytes("dannie.txt", kSmallFile);
    WriteBytes(name, "earlier\r\n");
    HeadlessBackend b;
    Console con(b);
    b.Type("\r");
    b.Type(mode);
    b.Type("3\r\x1bx");
    SolveIterative(con);
    EXPECT_EQ(b.KeysLeft(), 0u) << mode;
    EXPECT_EQ(ReadBytes(name), "earlier\r\n") << mode;
  }
}

// The mode question takes "Н" (the Y key of the Russian layout) as Y.
TEST_F(IterativeScreenTest, RussianLayoutYAsksForTheAccuracy) {
  WriteBytes("dannie.txt", kSmallFile);
  Choose(1);
  backend.Type("н0.5\rНx");
  SolveIterative(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_FILE_BYTES(
      ReadBytes("iter_toc.txt"),
      IterativeFileBytes(Small(), IterateByAccuracy(Small(), 0.5L)));
}

struct RefusalCase {
  const char* mode_key;
  const char* typed;
  int column;
  const char* message;
};

// Values that would run no iteration are refused with a message, and the
// field comes back.
TEST_F(IterativeScreenTest, RefusesValuesThatRunNoIteration) {
  const RefusalCase cases[] = {
      {"n", "0\r", 19, "Число итераций должно быть больше 0..."},
      {"n", "-2\r", 19, "Число итераций должно быть больше 0..."},
      {"y", "10\r", 21, "Точность должна быть меньше 10..."},
      {"y", "25\r", 21, "Точность должна быть меньше 10..."},
      // Never reached: 999 iterations would end with the accuracy unmet.
      {"y", "0\r", 22, "Точность должна быть больше 0..."},
      {"y", "-0,5\r", 22, "Точность должна быть больше 0..."},
  };
  WriteBytes("dannie.txt", kSmallFile);
  for (const RefusalCase& c : cases) {
    HeadlessBackend b;
    Console con(b);
    b.Type("\r");
    b.Type(c.mode_key);
    b.Type(c.typed);
    EXPECT_THROW(SolveIterative(con), ScriptExhausted) << c.typed;
    const int length = static_cast<int>(Utf8ToCp866(c.message).size());
    EXPECT_EQ(TextAt(b.shown(), c.column, 9, length), c.message);
    EXPECT_EQ(TextAt(b.shown(), 26, 11, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
    EXPECT_EQ(AttributesAt(b.shown(), 16, 9, 1), "4E");
    // No confirmation was asked.
    EXPECT_TRUE(b.tones().empty()) << c.typed;

    // After the message's key the field is asked again, and a good value
    // then runs.
    HeadlessBackend again;
    Console con2(again);
    again.Type("\r");
    again.Type(c.mode_key);
    again.Type(c.typed);
    again.Type("x");
    again.Type(std::string(c.mode_key) == "n" ? "3\rY" : "0.5\rY");
    again.Type("x");
    SolveIterative(con2);
    EXPECT_EQ(again.KeysLeft(), 0u);
  }
}

// The iterative method reads the first and third header numbers as whole
// numbers and the counts as reals; the analytic method reads all four as
// reals.
TEST_F(IterativeScreenTest, HeaderNumbersAreReadAsTheirKind) {
  struct HeaderCase {
    const char* header;
    bool iterative_stops;
  };
  const HeaderCase cases[] = {
      {" 0  2.0  0  2.000 ", false},
      {" +0  2  -0  2 ", false},
      {" 0.5  2  0  2 ", true},
      {" 0  2  0.0  2 ", true},
  };
  for (const HeaderCase& c : cases) {
    WriteBytes("dannie.txt", std::string(c.header) +
                                 "\r\n   3.000   -1.000 \r\n"
                                 "  -2.000    1.000 \r\n");
    HeadlessBackend b;
    Console con(b);
    b.Type("\rn3\rYx");
    if (c.iterative_stops) {
      try {
        SolveIterative(con);
        ADD_FAILURE() << c.header << ": no run-time error";
      } catch (const RunError& error) {
        EXPECT_EQ(error.code(), 106) << c.header;
      }
    } else {
      SolveIterative(con);
      EXPECT_EQ(b.KeysLeft(), 0u) << c.header;
      EXPECT_FILE_BYTES(
          ReadBytes("iter.txt"),
          IterativeFileBytes(Small(), IterateByCount(Small(), 3)));
    }
    HeadlessBackend analytic;
    Console con2(analytic);
    analytic.Type("\rx");
    SolveAnalytic2x2(con2);
    EXPECT_EQ(analytic.KeysLeft(), 0u) << c.header;
    EXPECT_EQ(TextAt(analytic.shown(), 2, 13, 28),
              "          Цена игры V= 0.143")
        << c.header;
  }
}

TEST_F(IterativeScreenTest, LeaveTouchesNeitherFile) {
  WriteBytes("dannie.txt", kSmallFile);
  WriteBytes("iter.txt", "count\r\n");
  WriteBytes("iter_toc.txt", "accuracy\r\n");
  Choose(3);
  SolveIterative(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("iter.txt"), "count\r\n");
  EXPECT_EQ(ReadBytes("iter_toc.txt"), "accuracy\r\n");
  EXPECT_EQ(Shown(7, 2, 67),
            "Р Е Ш Е Н И Е   З А Д А Ч И   И Т Е Р А Т И В Н Ы М   М Е Т О Д "
            "О М");
}

// A 12 x 12 game: the X and Y lines side by side, every one of them above
// the closing box (whose frame is on row 21).
TEST_F(IterativeScreenTest, TwelveByTwelveShowsEveryLineAboveTheClosingBox) {
  GameMatrix game(12, 12);
  std::string file = " 0 12  0 12 \r\n";
  for (int i = 1; i <= 12; ++i) {
    for (int j = 1; j <= 12; ++j) {
      game.at(i, j) = (i * 7 + j * 5) % 11 - 5;
      file += " " + std::to_string(static_cast<int>(game.at(i, j))) + " ";
    }
    file += "\r\n";
  }
  WriteBytes("dannie.txt", file);
  Choose(1);
  backend.Type("n50\rY");
  EXPECT_THROW(SolveIterative(console), ScriptExhausted);  // at the closing
  const IterativeSolution s = IterateByCount(game, 50);
  const std::vector<std::string> lines = IterativeScreenLines(s);
  ASSERT_EQ(lines.size(), 16u);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string line = Cp866ToUtf8(lines[k]);
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(WorkLine(backend, 5 + static_cast<int>(k)), line) << k;
  }
  EXPECT_EQ(WorkLine(backend, 5),
            "               Результат записан в файл ITER.TXT");
  EXPECT_EQ(WorkLine(backend, 7), "               Всего итераций :  50");
  const std::string row20 = WorkLine(backend, 20);
  EXPECT_EQ(row20.rfind("               Стратегия X12=", 0), 0u) << row20;
  EXPECT_NE(row20.find("Стратегия Y12="), std::string::npos) << row20;
  EXPECT_EQ(TextAt(backend.shown(), 42, 19, 14), "Стратегия Y11=");
  EXPECT_EQ(TextAt(backend.shown(), 12, 21, 1), "╒") << "the closing box";
}

}  // namespace
}  // namespace matgame
