/*
 * Checks how a report is put together, from raw texts to the menu screen that asks for it. The
 * first tests hand CP866 texts straight to AssembleReport, ReportTitlePage and ReportFileLines and
 * look at the resulting lines and sections, with no files involved. ReadReportInputs is then run
 * on real files, and MakePdfReport on scripted keys with a writer that only records its arguments.
 * The answers last given are state outside the fixtures, so each screen test sets them before it
 * types.
 */
#include "reports/report_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/pdf_report.h"
#include "reports/title_page.h"
#include "rt/cp866.h"
#include "rt/run_error.h"
#include "rt/text_file.h"
#include "tests/reports/print_test_support.h"
#include "tests/support/error_code.h"

namespace matgame {
namespace {

using testing::FileOf;
using testing::WriteBytes;

// A template of 58 lines: line 2 centred in 80 columns, line 40 and 42 as
// the course's template has them (the fields beyond their text), line 46
// starting left and running far right.
std::string Template() {
  std::vector<std::string> lines(58);
  lines[1] = std::string(36, ' ') + "MINISTRY" + std::string(30, ' ');
  lines[39] = std::string(17, ' ') + "Done by: group";
  lines[41] =
      std::string(35, ' ') + "____________" + std::string(25, ' ') + "|";
  lines[45] = std::string(17, ' ') + "Checked: " + std::string(50, '_');
  return FileOf(lines);
}

TEST(ReportAssemblyTest, ResultFilesFollowTheMainPartInTheOrderOfTheWork) {
  ReportInputs inputs;
  inputs.title_template = Template();
  inputs.main_part = FileOf({"MAIN PART", "text"});
  // Present in any order and any case; 2x2.txt and proverka.txt absent.
  inputs.results = {{"proverka.txt", FileOf({"check"})},
                    {"GRAF.TXT", FileOf({"graphical"})},
                    {"simpl.txt", FileOf({"simplex"})},
                    {"iter_toc.txt", FileOf({"by accuracy"})},
                    {"iter.txt", FileOf({"by count", "", "end"})},
                    {"sokr.txt", FileOf({"steps"})}};
  // The results are given out of order. What decides the order of the sections is the fixed
  // sequence of the work, not the order of this list.
  const ReportDocument doc = AssembleReport(inputs, "Ivanov", "439-1");
  std::vector<std::string> files;
  for (const ReportSection& section : doc.sections)
    files.push_back(section.file);
  // GRAF.TXT appears under its lower-case name, and 2x2.txt, which was not given, gets no empty
  // section.
  EXPECT_EQ(files, (std::vector<std::string>{"d3.txt", "sokr.txt", "iter.txt",
                                             "iter_toc.txt", "simpl.txt",
                                             "graf.txt", "proverka.txt"}));
  // The main part carries no added heading; result files get one that names the method and the
  // file.
  EXPECT_EQ(doc.sections[0].heading, "");
  EXPECT_EQ(doc.sections[0].lines,
            (std::vector<std::string>{"MAIN PART", "text"}));
  EXPECT_EQ(Cp866ToUtf8(doc.sections[2].heading),
            "Итеративный метод: заданное число итераций (iter.txt)");
  // The empty line in the middle is content and has to stay.
  EXPECT_EQ(doc.sections[2].lines,
            (std::vector<std::string>{"by count", "", "end"}));
  EXPECT_EQ(Cp866ToUtf8(doc.sections[5].heading),
            "Графический метод (graf.txt)");
  EXPECT_EQ(doc.sections[5].lines, std::vector<std::string>{"graphical"});
  for (const ReportSection& section : doc.sections)
    EXPECT_TRUE(section.figures.empty()) << section.file;
}

TEST(ReportAssemblyTest, WithoutResultFilesTitlePageAndMainPartOnly) {
  ReportInputs inputs;
  inputs.title_template = Template();
  inputs.main_part = FileOf({"MAIN PART"});
  // Empty answers are allowed: the title page keeps all 58 lines of its template.
  const ReportDocument doc = AssembleReport(inputs, "", "");
  EXPECT_EQ(doc.title_page.size(), 58u);
  ASSERT_EQ(doc.sections.size(), 1u);
  EXPECT_EQ(doc.sections[0].file, "d3.txt");
}

TEST(ReportAssemblyTest, TitlePageTakesNameAndGroupWholeAndCentresMiddleLines) {
  const std::string student = "Константинопольский-Гогенцоллерн Александр";
  const std::string group = "439-1 очно-заочная";
  // The answers are turned into CP866 first, so one byte is one character and the positions on the
  // page can be counted in bytes.
  const std::vector<TitleLine> page =
      ReportTitlePage(Template(), Utf8ToCp866(student), Utf8ToCp866(group));
  ASSERT_EQ(page.size(), 58u);
  // The group from position 50 of line 40 (the line padded to it), the
  // student from position 53 of line 42, the text after the field kept.
  EXPECT_EQ(
      Cp866ToUtf8(page[39].text),
      std::string(17, ' ') + "Done by: group" + std::string(18, ' ') + group);
  // The field covers positions 53 to 72, 20 characters. The name has 42, so it is not cut but
  // pushes the "|" to the right.
  EXPECT_EQ(Cp866ToUtf8(page[41].text), std::string(35, ' ') + "____________" +
                                            std::string(5, ' ') + student +
                                            "|");
  EXPECT_TRUE(page[1].centred);
  EXPECT_FALSE(page[39].centred);
  // This line has 17 blanks on the left and, being 76 long, only 4 free columns on the right, so
  // it does not count as centred.
  EXPECT_FALSE(page[45].centred);
  EXPECT_FALSE(page[0].centred);  // empty
}

TEST(ReportAssemblyTest, ShortAnswersLeaveTheFieldsWidthOfBlanks) {
  const std::vector<TitleLine> page = ReportTitlePage(Template(), "Li", "7");
  // "Li" and 18 blanks fill the 20 positions of the field, which keeps the "|" at position 73.
  EXPECT_EQ(page[41].text, std::string(35, ' ') + "____________" +
                               std::string(5, ' ') + "Li" +
                               std::string(18, ' ') + "|");
  // 17 blanks, 14 characters of text and 18 blanks make 49, so the group starts at position 50.
  // Nothing follows this field, and no blanks are added behind the answer.
  EXPECT_EQ(page[39].text, std::string(17, ' ') + "Done by: group" +
                               std::string(18, ' ') + "7");
}

TEST(ReportAssemblyTest, FileLinesAreNeverCut) {
  const std::string wide(300, 'x');
  // The literal is split after \x1A because "a" and "f" are hex digits and would be read as part
  // of the escape. The text ends at that character, so "after" is not a line.
  EXPECT_EQ(ReportFileLines(wide + "\r\nnext\r\n\x1A"
                                   "after",
                            "simpl.txt"),
            (std::vector<std::string>{wide, "next"}));
}

TEST(ReportAssemblyTest, AFileOfMoreLinesThanAnyResultIsShownInPart) {
  // A lone CR ends a line, so this is exactly the greatest number of lines, all empty. One more CR
  // makes the list end with a notice in place of the surplus line.
  const std::string lines(kReportLineCount, '\r');
  EXPECT_EQ(ReportFileLines(lines, "simpl.txt").size(), kReportLineCount);
  const std::vector<std::string> shown =
      ReportFileLines(lines + "\r", "simpl.txt");
  ASSERT_EQ(shown.size(), kReportLineCount + 1);
  EXPECT_EQ(shown[kReportLineCount - 1], "");
  EXPECT_EQ(Cp866ToUtf8(shown.back()),
            "... (в файле больше 20000 строк; дальше не показано)");
}

class ReadReportInputsTest : public testing::PrintTest {};

TEST_F(ReadReportInputsTest, TakesTheFoldersOwnTextsAndItsResultFiles) {
  WriteBytes("tit.txt", FileOf({"OWN TEMPLATE"}));
  WriteBytes("d3.txt", FileOf({"OWN MAIN PART"}));
  WriteBytes("ITER.TXT", FileOf({"by count"}));
  WriteBytes("graf.txt", FileOf({"graphical"}));
  // The file was written as ITER.TXT but is listed as iter.txt: it is found in any case and named
  // in lower case.
  const ReportInputs inputs = ReadReportInputs();
  EXPECT_EQ(inputs.title_template, FileOf({"OWN TEMPLATE"}));
  EXPECT_EQ(inputs.main_part, FileOf({"OWN MAIN PART"}));
  ASSERT_EQ(inputs.results.size(), 2u);
  EXPECT_EQ(inputs.results[0].first, "iter.txt");
  EXPECT_EQ(inputs.results[0].second, FileOf({"by count"}));
  EXPECT_EQ(inputs.results[1].first, "graf.txt");
}

TEST_F(ReadReportInputsTest, AResultFileThatIsAFolderIsARunError) {
  // Both required texts are present, so the folder named simpl.txt is the only thing that can
  // fail.
  WriteBytes("tit.txt", FileOf({"T"}));
  WriteBytes("d3.txt", FileOf({"M"}));
  std::filesystem::create_directory("simpl.txt");
  EXPECT_NE(testing::ErrorCodeOf([] { ReadReportInputs(); }), 0);
}

// The menu's screen: the answers go to the writer, the last ones are
// offered, Esc writes nothing.
class PdfReportScreenTest : public testing::PrintTest {
 protected:
  std::vector<std::pair<std::string, std::string>> calls;
  PdfReportWriter writer = [this](std::string_view student,
                                  std::string_view group) {
    // The views are copied into strings here, as they need not outlive the call. The path returned
    // is fixed and no PDF is written.
    calls.emplace_back(student, group);
    return std::string("/somewhere/otchet.pdf");
  };
};

TEST_F(PdfReportScreenTest, OffersTheLastAnswersAndShowsWhereTheFileIs) {
  RememberTitleAnswers({"Petrov P.P.", "439-1"});
  backend.Type("\r\r ");  // both offered answers taken
  MakePdfReport(console, writer);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0],
            (std::pair<std::string, std::string>{"Petrov P.P.", "439-1"}));
  EXPECT_TRUE(WasShown("/somewhere/otchet.pdf", 2, 15));
  EXPECT_TRUE(WasShown("Отчет записан в файл", 16, 13));

  // What was typed the second time is offered the third.
  backend.Type(std::string(4, '\b') + "Sidorov\r" + "\b2\r ");
  // Typing continues at the end of the offered answer. Four backspaces turn "Petrov P.P." into
  // "Petrov ", and "Sidorov" completes it; one backspace and "2" make "439-2" of "439-1".
  MakePdfReport(console, writer);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].first, "Petrov Sidorov");
  EXPECT_EQ(calls[1].second, "439-2");
  EXPECT_EQ(LastTitleAnswers().student, "Petrov Sidorov");
}

TEST_F(PdfReportScreenTest, EscWritesNothing) {
  RememberTitleAnswers({"A", "B"});
  // Enter takes the offered name and Esc leaves at the group, so giving up at the second question
  // must still write nothing.
  backend.Type("\r\x1B");
  MakePdfReport(console, writer);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(LastTitleAnswers().student, "A");
}

}  // namespace
}  // namespace matgame
