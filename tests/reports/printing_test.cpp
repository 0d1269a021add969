/*
 * Checks the printing side of the program from the single line up to whole screens. The printer
 * tests drive a Printer straight into a recording device, which keeps each write as UTF-8 and can
 * be told to refuse. The screen tests run PrintMainPart and PrintResults against a scripted
 * keyboard: the text files and the keys are prepared first, then the call consumes the keys, and
 * the screen seen at each wait is kept as a snapshot. Zero keys left afterwards shows that the
 * screen asked as often as the script expected, so a test that adds a wait needs one more key.
 */
#include "reports/printing.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "rt/cp866.h"
#include "rt/printer.h"
#include "rt/run_error.h"
#include "tests/reports/print_test_support.h"
#include "tests/support/error_code.h"
#include "tests/support/param_names.h"

namespace matgame {
namespace {

using testing::ErrorCodeOf;
using testing::ErrorReasonOf;
using testing::FileOf;
using testing::WriteBytes;

constexpr const char* kReturnBox =
    "Для возвращения в главное меню нажмите любую клавишу...";
constexpr const char* kPrinterBox =
    "Подготовьте принтер для печати и нажмите <ENTER>";
constexpr const char* kQuestion = "Вывести на печать ? (Y/N)";
constexpr const char* kFirstChooserItem =
    " Печать результатов вычисления аналитического метода ";
constexpr const char* kIterChooserItem =
    " Результат вычисления с заданным числом итераций ";

// ---- The device "PRN" ------------------------------------------------------

TEST(PrinterTest, LinesReachTheDeviceAsUtf8OneWriteEach) {
  // Declared before the printer, so it is destroyed after it: a device's destructor still writes
  // into its job, and the jobs live in the recorder.
  testing::RecordingPrinter recorder;
  Printer printer = Printer::Open();
  printer.WriteLine("Цена игры V = 1.5"_cp);
  printer.WriteLine("");
  // Checked before Close to show that writing alone does not finish a job.
  EXPECT_FALSE(recorder.jobs()[0].closed);
  printer.Close();
  ASSERT_EQ(recorder.jobs().size(), 1u);
  // The line end travels in the same write as its text, so an empty line is still one write, of
  // "\n" alone.
  EXPECT_EQ(recorder.jobs()[0].writes,
            (std::vector<std::string>{"Цена игры V = 1.5\n", "\n"}));
  EXPECT_TRUE(recorder.jobs()[0].closed);
  EXPECT_FALSE(recorder.jobs()[0].cancelled);
  EXPECT_EQ(ErrorCodeOf([&] { printer.WriteLine("late"); }), 103);
}

// Form feed and tab go through unchanged, while other control codes turn into their CP866
// pictures. Even CR and LF inside a line become glyphs, so one WriteLine cannot break into two
// lines: only the "\n" added at the end does that.
TEST(PrinterTest, FormFeedAndTabAreLayoutOtherControlCodesAreGlyphs) {
  struct Case {
    const char* cp866;
    const char* sent;
  } cases[] = {
      {"\x0C", "\x0C\n"},                  // a new page
      {"a\tb", "a\tb\n"},                  // a tab
      {"\x0C\x0C\t\t", "\x0C\x0C\t\t\n"},  // several, side by side
      {"\x1B[2J", "←[2J\n"},               // no escape sequence on paper
      {"\x07\x0D\x0A\x01", "•♪◙☺\n"},
      {"\xB3\x0C\xCD", "│\x0C═\n"},  // between glyphs
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so that jobs()[0] is the job of this case and not of the first
    // one.
    testing::RecordingPrinter recorder;
    Printer printer = Printer::Open();
    printer.WriteLine(c.cp866);
    printer.Close();
    EXPECT_EQ(recorder.jobs()[0].writes, std::vector<std::string>{c.sent})
        << c.sent;
  }
}

TEST(PrinterTest, FailingDeviceIsError160WithItsReasonAndCancelsTheJob) {
  testing::RecordingPrinter recorder;
  // With a limit of 1 the device takes "first", then refuses once one line is written. The reason
  // is given in CP866 and is expected back in UTF-8, with the PDF hint joined to it.
  recorder.FailAfter(1, std::string("Печать прервана: бумага кончилась"_cp));
  Printer printer = Printer::Open();
  printer.WriteLine("first");
  EXPECT_EQ(ErrorReasonOf([&] { printer.WriteLine("second"); }),
            "Печать прервана: бумага кончилась" + Cp866ToUtf8(kSaveAsPdfHint));
  // A refused line is not counted as written, so a second try meets the same limit and fails
  // again.
  EXPECT_EQ(ErrorCodeOf([&] { printer.WriteLine("second"); }), 160);
  {
    // No line is sent here, so only the finish can fail. The inner block destroys this printer
    // before the checks below, which is when its device marks the job as cancelled.
    Printer refused = Printer::Open();  // a job refused at its finish
    EXPECT_EQ(ErrorCodeOf([&] { refused.Close(); }), 160);
  }
  ASSERT_EQ(recorder.jobs().size(), 2u);
  EXPECT_EQ(recorder.jobs()[0].writes, std::vector<std::string>{"first\n"});
  EXPECT_FALSE(recorder.jobs()[1].closed);
  // The failed job ends cancelled once "PRN" is dropped.
  EXPECT_TRUE(recorder.jobs()[1].cancelled);
}

TEST(PrinterTest, WithoutABackEndPrintingIsError160) {
  // The factory is shared by the whole process. The earlier one is kept and put back at the end,
  // or later tests would print into nothing.
  const PrinterDeviceFactory before = SetPrinterDeviceFactory(nullptr);
  // Opening succeeds even without a back end; the error comes with the first line written.
  Printer printer = Printer::Open();
  EXPECT_EQ(ErrorCodeOf([&] { printer.WriteLine("text"); }), 160);
  EXPECT_EQ(
      ErrorReasonOf([&] { printer.WriteLine("text"); }),
      "Печать невозможна: принтер не подключен" + Cp866ToUtf8(kSaveAsPdfHint));
  SetPrinterDeviceFactory(before);
}

// ---- PrintMainPart ---------------------------------------------------------

class PrintMainPartTest : public testing::PrintTest {};

TEST_F(PrintMainPartTest, YesPrintsEveryLineCutTo80) {
  // "Ж" is one byte in CP866 but two in UTF-8. The cut must count characters: 80 of them are "Ж"
  // and 79 letters "a", which makes 81 bytes as sent.
  const std::string long_line =
      std::string("Ж"_cp) + std::string(99, 'a');  // 100 characters
  // The \x1A ends the text, so the tail behind it must not show up among the writes. The last real
  // line is a lone form feed, which has to survive as a line of its own.
  WriteBytes("d3.txt",
             FileOf({"Основная часть"_cp.data(), long_line, "", "\x0C"}) +
                 "\x1Atail after Ctrl+Z\r\n");
  // One key for each wait: "y" for the question, F1 for the printer box, "z" for the return box.
  backend.Type("y");
  backend.PressExtended(kScanF1);  // the printer box takes any key
  backend.Type("z");
  PrintMainPart(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  ASSERT_EQ(printer.jobs().size(), 1u);
  EXPECT_TRUE(printer.jobs()[0].closed);
  // Four lines in, four writes out: the empty line is kept and nothing follows the form feed.
  EXPECT_EQ(printer.jobs()[0].writes,
            (std::vector<std::string>{"Основная часть\n",
                                      "Ж" + std::string(79, 'a') + "\n", "\n",
                                      "\x0C\n"}));
  EXPECT_TRUE(WasShown(
      "П Е Ч А Т Ь  О П И С А Н И Я  О С Н О В Н О Й  Ч А С Т И  Л А Б. Р А "
      "Б О Т Ы",
      2, 2));
  EXPECT_TRUE(WasShown(kQuestion, 26, 7));
  EXPECT_TRUE(WasShown(kPrinterBox, 16, 10));
  EXPECT_TRUE(WasShown(kReturnBox, 12, 21));
  // A tone before each of the three waits.
  ASSERT_EQ(backend.tones().size(), 3u);
  for (const auto& tone : backend.tones()) {
    EXPECT_EQ(tone.hz, 200);
    EXPECT_EQ(tone.ms, 80);
  }
}

// "Н" is on the Y key of the Russian layout.
TEST_F(PrintMainPartTest, YOfTheRussianLayoutPrintsToo) {
  WriteBytes("d3.txt", FileOf({"text"}));
  for (const char* key : {"Н", "н"}) {
    // The letter answers the question and the two spaces pass the printer box and the return box.
    // Were the letter not taken as a yes, the printer box would not come and one space would be
    // left over.
    backend.Type(std::string(key) + "  ");
    PrintMainPart(console);
    EXPECT_EQ(backend.KeysLeft(), 0u) << key;
  }
  // The recorder belongs to the fixture and gathers the jobs of both rounds.
  ASSERT_EQ(printer.jobs().size(), 2u);
  EXPECT_EQ(printer.jobs()[1].writes, (std::vector<std::string>{"text\n"}));
}

// A job the spooler still holds: where it went is shown, and waits for a
// key before the return box.
TEST_F(PrintMainPartTest, AJobNotYetPrintedIsReportedAsSent) {
  WriteBytes("d3.txt", FileOf({"text"}));
  // An outcome text adds one wait: the script has four keys, where a job without an outcome takes
  // three.
  printer.ReportOutcome(std::string("Отправлено на принтер lab, задание 7"_cp));
  backend.Type("y  ");  // print it, the printer is ready, the report seen
  backend.Type(" ");    // the return box
  PrintMainPart(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  const std::string sent = "Отправлено на принтер lab, задание 7";
  // FirstShown gives the index of the first snapshot holding the text at that column and row, so
  // comparing two indexes compares the order in which the boxes appeared.
  const int box = FirstShown(sent, 23, 10);
  ASSERT_GE(box, 0);
  EXPECT_LT(box, FirstShown(kReturnBox, 12, 21));
}

TEST_F(PrintMainPartTest, OtherKeysSkipPrinting) {
  WriteBytes("d3.txt", FileOf({"text"}));
  // Two keys a round, the answer and the return box, as the printer box is left out. Enter counts
  // as a refusal too: only an explicit yes prints.
  for (const char* key : {"n", "N", "т", "q", "\r"}) {
    backend.Type(std::string(key) + " ");
    PrintMainPart(console);
    EXPECT_EQ(backend.KeysLeft(), 0u) << key;
  }
  EXPECT_TRUE(printer.jobs().empty());
  EXPECT_TRUE(WasShown(kReturnBox, 12, 21));
  // The window is the full screen again and the attribute is 0x07, so whatever draws next does not
  // inherit the settings of a box.
  EXPECT_EQ(console.screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(console.screen().text_attr(), 0x07);
}

TEST_F(PrintMainPartTest, MissingTextWithNReturnsNormally) {
  // The text file is absent on purpose: its absence matters only once the answer is yes.
  backend.Type("N ");
  PrintMainPart(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(PrintMainPartTest, MissingTextWithYStopsWithError2) {
  // No key is queued for the printer box: the missing text has to stop the run before that wait.
  // The key is typed again below because each of the two checks runs the whole screen once.
  backend.Type("Y");
  EXPECT_EQ(ErrorCodeOf([&] { PrintMainPart(console); }), 2);
  backend.Type("Y");
  EXPECT_EQ(ErrorReasonOf([&] { PrintMainPart(console); }),
            "Нет текста основной части отчета: d3.txt");
  EXPECT_TRUE(printer.jobs().empty());
}

// The printer fails half way: the error with the device's reason reaches
// the main loop (which shows it), the job is cancelled, no later line is
// sent and the text is left as it was.
TEST_F(PrintMainPartTest, FailingPrinterIsError160AndTheJobIsCancelled) {
  const std::string text = FileOf({"one", "two", "three"});
  WriteBytes("d3.txt", text);
  printer.FailAfter(1, std::string("Печать прервана: нет бумаги"_cp));
  // Keys for the question and the printer box only. The error leaves PrintMainPart before its
  // return box.
  backend.Type("Y ");
  EXPECT_EQ(ErrorReasonOf([&] { PrintMainPart(console); }),
            "Печать прервана: нет бумаги" + Cp866ToUtf8(kSaveAsPdfHint));
  ASSERT_EQ(printer.jobs().size(), 1u);
  // "two" is refused and "three" is not tried, so the job holds a single write.
  EXPECT_EQ(printer.jobs()[0].writes, std::vector<std::string>{"one\n"});
  EXPECT_FALSE(printer.jobs()[0].closed);
  EXPECT_TRUE(printer.jobs()[0].cancelled);
  EXPECT_EQ(testing::ReadBytes("d3.txt"), text);
}

// ---- PrintResults ----------------------------------------------------------

class PrintResultsTest : public testing::PrintTest {
 protected:
  // Items count from 1 and the chooser must have just opened on its first one: item 3 is Down,
  // Down, Enter.
  void ChooseItem(int item) {
    for (int i = 1; i < item; ++i)
      backend.PressExtended(kScanDown);
    backend.Type("\r");
  }
  // The results chooser's last item, whatever comes before it.
  void LeaveResultsChooser() {
    // Two keys, End and Enter. The snapshot count in the answer tests relies on that number.
    backend.PressExtended(kScanEnd);
    backend.Type("\r");
  }
};

// One way through the choosers and the file it must lead to. Two items mean that the first chooser
// opened the iterative one.
struct ResultChoice {
  std::vector<int> items;  // in the first chooser, then the iterative one
  const char* file;
};

// GoogleTest finds this by argument lookup and uses it to print a failing parameter, so it has to
// stay in the namespace of ResultChoice.
void PrintTo(const ResultChoice& c, std::ostream* os) {
  *os << c.file;
}

class PrintResultFileTest : public PrintResultsTest,
                            public ::testing::WithParamInterface<ResultChoice> {
};

TEST_P(PrintResultFileTest, YesPrintsTheChosenFileAndLeaves) {
  const std::string file = GetParam().file;
  // Simplex protocols are up to 225 characters wide.
  const std::string wide = std::string(150, '-') + std::string(75, '=');
  // 225 characters in one line. The cut to 80 falls within the 150 dashes, so an "=" or a third
  // write would mean that the rest was wrapped or sent on.
  WriteBytes(file, FileOf({"Результат "_cp.data() + file, wide}));
  // Every other result file exists as well, with other content, so opening the wrong one shows in
  // the writes instead of passing as a missing file.
  for (const char* other : {"2x2.txt", "iter.txt", "iter_toc.txt", "simpl.txt",
                            "graf.txt", "sokr.txt", "proverka.txt"})
    if (other != file)
      WriteBytes(other, FileOf({"wrong file"}));
  for (int item : GetParam().items)
    ChooseItem(item);
  backend.Type("Y\x1b");  // Esc too goes on from the printer box
  PrintResults(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);

  ASSERT_EQ(printer.jobs().size(), 1u);
  EXPECT_TRUE(printer.jobs()[0].closed);
  EXPECT_EQ(printer.jobs()[0].writes,
            (std::vector<std::string>{"Результат " + file + "\n",
                                      std::string(80, '-') + "\n"}));
  EXPECT_TRUE(WasShown(
      "П Е Ч А Т Ь   Р Е З У Л Ь Т А Т О В   В Ы Ч И С Л Е Н И Я ", 12, 2));
  EXPECT_TRUE(WasShown(
      "П Е Ч А Т Ь  Р Е З У Л Ь Т А Т О В  В Ы Ч И С Л Е Н И Я. Ф А Й Л:" +
          file,
      2, 2));
  EXPECT_TRUE(WasShown(kPrinterBox, 16, 11));
  // No return box here; the screen is left cleared.
  EXPECT_FALSE(WasShown(kReturnBox, 12, 21));
  EXPECT_EQ(console.screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(console.screen().text_attr(), 0x07);
  for (const std::string& row : ScreenText(console.screen()))
    EXPECT_EQ(row, std::string(80, ' '));
}

// Inside matgame a plain testing:: means the project's own helpers, which is why the names of
// GoogleTest are written with a leading "::".
INSTANTIATE_TEST_SUITE_P(Files,
                         PrintResultFileTest,
                         ::testing::Values(ResultChoice{{1}, "2x2.txt"},
                                           ResultChoice{{2, 1}, "iter.txt"},
                                           ResultChoice{{2, 2}, "iter_toc.txt"},
                                           ResultChoice{{3}, "simpl.txt"},
                                           ResultChoice{{4}, "graf.txt"},
                                           ResultChoice{{5}, "sokr.txt"},
                                           ResultChoice{{6}, "proverka.txt"}),
                         testing::NameFrom<&ResultChoice::file>{});

TEST_F(PrintResultsTest, NGoesBackToTheChooser) {
  WriteBytes("2x2.txt", FileOf({"a"}));
  ChooseItem(1);
  backend.Type("n");
  LeaveResultsChooser();
  PrintResults(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_TRUE(printer.jobs().empty());
  const int question = FirstShown(kQuestion, 26, 7);
  ASSERT_GE(question, 0);
  // The wait after the question shows the chooser again.
  EXPECT_EQ(Cells(Snapshot(question + 1), 13, 9, 53), kFirstChooserItem);
}

// The answer is a function and not a character, because F1 has no character and must go through
// PressExtended.
struct QuestionAnswer {
  const char* name;
  std::function<void(HeadlessBackend&)> key;
  bool back_to_chooser;  // else the action leaves at once
};

void PrintTo(const QuestionAnswer& c, std::ostream* os) {
  *os << c.name;
}

class PrintResultsAnswerTest
    : public PrintResultsTest,
      public ::testing::WithParamInterface<QuestionAnswer> {};

TEST_P(PrintResultsAnswerTest, OnlyNGoesBackAndOnlyYPrints) {
  WriteBytes("2x2.txt", FileOf({"a"}));
  ChooseItem(1);
  GetParam().key(backend);
  if (GetParam().back_to_chooser)
    LeaveResultsChooser();
  // Leaving at once reads no further key: the script ends at the answer.
  PrintResults(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_TRUE(printer.jobs().empty());
  const int question = FirstShown(kQuestion, 26, 7);
  ASSERT_GE(question, 0);
  // Indexes start at 0, so the question being on top at index q makes q + 1 snapshots.
  // ChooseItem(1) is a single Enter, which puts the question at index 1: leaving at once gives 2
  // snapshots, going back gives 4, with End and Enter added.
  EXPECT_EQ(backend.snapshots.size(),
            static_cast<std::size_t>(question + 1 +
                                     (GetParam().back_to_chooser ? 2 : 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Keys,
    PrintResultsAnswerTest,
    ::testing::Values(
        QuestionAnswer{"UpperN", [](HeadlessBackend& b) { b.Type("N"); }, true},
        QuestionAnswer{"LowerN", [](HeadlessBackend& b) { b.Type("n"); }, true},
        // The N key of the Russian layout.
        QuestionAnswer{"CyrillicT", [](HeadlessBackend& b) { b.Type("Т"); },
                       true},
        QuestionAnswer{"LowerCyrillicT",
                       [](HeadlessBackend& b) { b.Type("т"); }, true},
        QuestionAnswer{"Enter", [](HeadlessBackend& b) { b.Type("\r"); },
                       false},
        QuestionAnswer{"Esc", [](HeadlessBackend& b) { b.Type("\x1b"); },
                       false},
        QuestionAnswer{
            "F1", [](HeadlessBackend& b) { b.PressExtended(kScanF1); }, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PrintResultsTest, OtherKeyLeavesAtOnce) {
  WriteBytes("2x2.txt", FileOf({"a"}));
  ChooseItem(1);
  backend.Type("q");  // the script ends here: another chooser would throw
  PrintResults(console);
  EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(PrintResultsTest, MissingFileIsReportedAndTheChooserComesBack) {
  // Item 3 stands for simpl.txt, which was not written. The space that follows dismisses the
  // report; no print question comes in between.
  ChooseItem(3);
  backend.Type(" ");
  LeaveResultsChooser();
  PrintResults(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  const int report = FirstShown(" На диске нет нужного файла...", 25, 9);
  ASSERT_GE(report, 0);
  EXPECT_EQ(Cells(Snapshot(report + 1), 13, 9, 53), kFirstChooserItem);
  // The heading must be back along with the items; its first 20 cells are enough to tell.
  EXPECT_EQ(Cells(Snapshot(report + 1), 12, 2, 20), "П Е Ч А Т Ь   Р Е З ");
  EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(PrintResultsTest, IterativeChooserExitClearsAndAsksAgain) {
  // Item 2 opens the iterative chooser and item 3 there is its exit, which returns to the first
  // chooser instead of leaving the screen.
  ChooseItem(2);
  ChooseItem(3);
  LeaveResultsChooser();
  PrintResults(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  const int iter = FirstShown(kIterChooserItem, 17, 12);
  ASSERT_GE(iter, 0);
  // Three keys later (Down, Down, Enter) the first chooser is alone again.
  const auto& again = Snapshot(iter + 3);
  // The six items of the first chooser stand in rows 9 to 14. The iterative one had its first item
  // in row 12, so checking rows 9 and 14 covers both ends of the redrawn list.
  EXPECT_EQ(Cells(again, 13, 9, 53), kFirstChooserItem);
  // The first chooser, drawn again, covers the second whole.
  EXPECT_EQ(Cells(again, 13, 14, 36), " Печать результатов проверки решения");
}

}  // namespace
}  // namespace matgame
