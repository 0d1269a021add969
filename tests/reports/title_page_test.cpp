#include "reports/title_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "rt/cp866.h"
#include "rt/run_error.h"
#include "tests/reports/print_test_support.h"
#include "tests/support/error_code.h"
#include "tests/support/param_names.h"

namespace matgame {
namespace {

namespace fs = std::filesystem;
using testing::ErrorReasonOf;
using testing::FileOf;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr int kCreatedRow = 15;  // work-area row 11
constexpr int kMessageRow = 8;   // work-area row 4

// A template of `count` lines "line N", with lines 40 and 42 made of dots so
// that every character a field writes shows.
std::vector<std::string> Template(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back("line " + std::to_string(i));
  // Line N sits at index N - 1. The dots reach past the fields filled on these lines, columns
  // 50-56 and 53-72, so text placed one cell off or a field of the wrong width shows as a changed
  // or missing dot.
  if (count >= 40)
    lines[39] = std::string(60, '.');
  if (count >= 42)
    lines[41] = std::string(75, '.');
  return lines;
}

// A set, because directory_iterator gives its entries in no fixed order. Comparing it with an
// exact set catches stray files as well as missing ones.
std::set<std::string> FilesHere() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    names.insert(entry.path().filename().string());
  return names;
}

class TitlePageTest : public testing::PrintTest {
 protected:
  // Types the three answers, then `answer` to the print question and a key
  // for each box that follows.
  void Answer(std::string_view name,
              std::string_view student,
              std::string_view group,
              std::string_view after = "q ") {
    // Each answer ends with Enter. In the default "q ", q declines printing and the blank closes
    // the return box.
    backend.Type(std::string(name) + "\r" + std::string(student) + "\r" +
                 std::string(group) + "\r" + std::string(after));
  }
};

TEST_F(TitlePageTest, FieldsAndCutsInTheirExactPlaces) {
  std::vector<std::string> tmpl = Template(70);
  tmpl[2] = std::string(95, 'w');   // a store line longer than 80
  tmpl[64] = std::string(90, 'z');  // a copied line longer than 80
  WriteBytes("tit.txt", FileOf(tmpl));
  // A file name of 15 characters, a name of 11, a group of 7.
  Answer("titlepage_repor", "Иванов И.И.", "439-1ab");
  MakeTitlePage(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);

  std::vector<std::string> expected = tmpl;
  expected[2].resize(80);
  expected[64].resize(80);
  expected[39] = std::string(49, '.') + "439-1ab" + "....";
  expected[41] = std::string(52, '.') + std::string("Иванов И.И."_cp) +
                 std::string(9, ' ') + "...";
  EXPECT_EQ(ReadBytes("titlepage_repor"), FileOf(expected));
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"tit.txt", "titlepage_repor"}));
  EXPECT_EQ(ReadBytes("tit.txt"), FileOf(tmpl));

  EXPECT_TRUE(
      WasShown("               Файл titlepage_repor создан.", 2, kCreatedRow));
  EXPECT_TRUE(WasShown("               Минуточку...", 2, 13));
  // Answered Q: nothing printed, the return box came.
  EXPECT_TRUE(printer.jobs().empty());
  EXPECT_TRUE(WasShown(
      "Для возвращения в главное меню нажмите любую клавишу...", 12, 21));
  EXPECT_EQ(console.screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(console.screen().text_attr(), 0x07);
}

// An answer longer than its field on the page is not cut: the page says
// so under it, and the question comes again.
TEST_F(TitlePageTest, AnAnswerLongerThanItsFieldIsAskedAgain) {
  WriteBytes("tit.txt", FileOf(Template(58)));
  backend.Type("a.txt\rКонстантинопольский К.К.\r");
  EXPECT_THROW(MakeTitlePage(console), ScriptExhausted);
  const auto& last = backend.snapshots.back();
  EXPECT_EQ(Cells(last, 16, 10, 53),
            "Ф.И.О на листе - не длиннее 20 символов, нужно короче");
  // The question again, its earlier answer cleared.
  EXPECT_EQ(Cells(last, 16, 9, 40), "Ф.И.О студента (Лемтов Т.Т.)==>         ");

  backend.Type(
      "a.txt\rКонстантинопольский К.К.\rКонстантинопольский\r"
      "439-1abcd\r439-1ab\rq ");
  MakeTitlePage(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_TRUE(WasShown(
      "Номер группы на листе - не длиннее 7 символов, нужно короче", 16, 12));
  const std::string page = ReadBytes("a.txt");
  EXPECT_NE(page.find("Константинопольский"_cp), std::string::npos);
  EXPECT_NE(page.find("439-1ab."), std::string::npos);
  EXPECT_EQ(page.find("439-1abc"), std::string::npos);
}

TEST_F(TitlePageTest, ScreenTextsAndPrompts) {
  WriteBytes("tit.txt", FileOf(Template(58)));
  Answer("a.txt", "S", "G");
  MakeTitlePage(console);
  const auto& first = backend.snapshots.front();
  EXPECT_EQ(Cells(first, 8, 2, 68),
            "С О З Д А Н И Е   И   П Е Ч А Т Ь   Т И Т У Л Ь Н О Г О   Л И С "
            "Т А ");
  // The prompt takes 32 cells from column 16, its trailing blanks included, so the echoed answer
  // starts at 16 + 32 = 48.
  EXPECT_EQ(Cells(first, 16, 7, 32), "Имя выходного файла (любое)==>  ");
  EXPECT_TRUE(WasShown("Ф.И.О студента (Лемтов Т.Т.)==> ", 16, 9));
  EXPECT_TRUE(WasShown("Номер группы ( 439-1 )==>       ", 16, 11));
  // The answer echoes right after its prompt.
  EXPECT_TRUE(WasShown("a.txt", 48, 7));
  EXPECT_TRUE(WasShown("Вывести на печать ? (Y/N)", 26, 7));
}

TEST_F(TitlePageTest, ShortTemplateGivesJustItsLines) {
  // 41 lines: line 40 ends inside the group field, there is no line 42.
  std::vector<std::string> tmpl = Template(41);
  // The field starts at column 50 and this line ends at 52, so only 3 characters of "439-1" fit. A
  // short line is not lengthened to hold its field.
  tmpl[39] = std::string(52, '.');
  WriteBytes("tit.txt", FileOf(tmpl));
  Answer("short.txt", "Петров П.П.", "439-1");
  MakeTitlePage(console);

  std::vector<std::string> expected = tmpl;
  expected[39] = std::string(49, '.') + "439";
  EXPECT_EQ(ReadBytes("short.txt"), FileOf(expected));
}

TEST_F(TitlePageTest, EmptyTemplateIsRefusedAndNoPageIsMade) {
  // Empty, or ended by Ctrl+Z at its first byte.
  for (const char* empty : {"", "\x1a\r\nline 1\r\n"}) {
    WriteBytes("tit.txt", empty);
    Answer("empty.txt", "S", "G", "");
    EXPECT_EQ(ErrorReasonOf([&] { MakeTitlePage(console); }),
              "Шаблон титульного листа tit.txt пуст: титульный лист не создан");
    EXPECT_EQ(FilesHere(), (std::set<std::string>{"tit.txt"}));
  }
  // One empty line is a template.
  WriteBytes("tit.txt", "\r\n");
  Answer("one.txt", "S", "G");
  MakeTitlePage(console);
  EXPECT_EQ(ReadBytes("one.txt"), "\r\n");
}

struct RefusedName {
  const char* typed;
  const char* message;  // "" when the name is asked again silently
};

void PrintTo(const RefusedName& c, std::ostream* os) {
  *os << c.typed;
}

class RefusedNameTest : public TitlePageTest,
                        public ::testing::WithParamInterface<RefusedName> {};

// The script holds keys for a run without refusals. A refusal uses up one answer, so the keys run
// out before a third answer is accepted and the page is not created.
TEST_P(RefusedNameTest, IsAskedAgainAndNothingIsWritten) {
  const std::vector<std::string> tmpl = Template(58);
  WriteBytes("tit.txt", FileOf(tmpl));
  // These names are plain ASCII, so their bytes equal the keys pressed: "d4.txt" and Enter are 7
  // keys, and snapshot 7 is the screen after them, snapshot 0 being the wait before any key. A
  // Cyrillic name here would break that index.
  const std::string typed = GetParam().typed;
  Answer(typed, "S", "G");
  // The refused answer is not taken as the file name: the next line is.
  EXPECT_THROW(MakeTitlePage(console), ScriptExhausted);

  // The wait right after the refused Enter shows the question again.
  const auto& after = backend.snapshots.at(typed.size() + 1);
  const std::string message = GetParam().message;
  // The padding is counted in characters because a Cyrillic letter takes two bytes in UTF-8. An
  // empty message expects 60 blanks, so a silent refusal has to leave this row empty.
  EXPECT_EQ(Cells(after, 16, kMessageRow, 60),
            message + std::string(60 - CountChars(message), ' '));
  // 32 cells of prompt and 28 blanks make up the 60, so the refused text must be gone from the
  // line.
  EXPECT_EQ(Cells(after, 16, 7, 60),
            "Имя выходного файла (любое)==>  " + std::string(28, ' '));
  // "S" became the file name, "G" the student; the group was never asked.
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"tit.txt"}));
  EXPECT_EQ(ReadBytes("tit.txt"), FileOf(tmpl));
}

INSTANTIATE_TEST_SUITE_P(
    Names,
    RefusedNameTest,
    ::testing::Values(
        RefusedName{"../up.txt", "Нужно имя файла без папки (без /, \\ и ..)"},
        RefusedName{"sub/page.txt",
                    "Нужно имя файла без папки (без /, \\ и ..)"},
        RefusedName{"sub\\page.txt",
                    "Нужно имя файла без папки (без /, \\ и ..)"},
        RefusedName{"..", "Нужно имя файла без папки (без /, \\ и ..)"},
        RefusedName{"TiT.TxT",
                    "Это имя шаблона титульного листа, нужно другое имя"},
        RefusedName{"tit.txt",
                    "Это имя шаблона титульного листа, нужно другое имя"},
        RefusedName{"titlepage_report.txt",
                    "Имя длиннее 15 символов, нужно короче"},
        RefusedName{"Dannie.txt",
                    "Это имя файла данных игры, нужно другое имя"},
        RefusedName{"DANFORM.TXT",
                    "Это имя файла данных игры, нужно другое имя"},
        RefusedName{"d4.txt", "Это имя текста программы, нужно другое имя"},
        RefusedName{"D3.Txt", "Это имя текста программы, нужно другое имя"},
        RefusedName{"", ""},
        RefusedName{"   ", ""}),
    testing::NameFrom<&RefusedName::typed>{});

TEST_F(TitlePageTest, RefusedNameThenGoodOneWritesThePage) {
  const std::vector<std::string> tmpl = Template(58);
  WriteBytes("tit.txt", FileOf(tmpl));
  backend.Type("TIT.TXT\r");
  Answer("good.txt", "S", "G");
  MakeTitlePage(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("tit.txt"), FileOf(tmpl));
  EXPECT_TRUE(fs::exists("good.txt"));
  // The message goes once the name is taken.
  const int next = FirstShown("Ф.И.О студента", 16, 9);
  // The assert stops the test if the prompt was not found, since a negative index must not reach
  // Snapshot.
  ASSERT_GE(next, 0);
  EXPECT_EQ(Cells(Snapshot(next), 16, kMessageRow, 50), std::string(50, ' '));
  EXPECT_TRUE(WasShown("Это имя шаблона", 16, kMessageRow));
  EXPECT_EQ(backend.tones().front().hz, 200);
}

// Esc at any of the three questions leaves at once: nothing is written.
TEST_F(TitlePageTest, EscAtAnyQuestionLeavesWithoutWriting) {
  WriteBytes("tit.txt", FileOf(Template(58)));
  // One case for each question, with Esc pressed after part of an answer. All of them run on the
  // same console, so each run has to use up its keys and restore the screen before the next one
  // starts.
  for (const char* keys :
       {"page\x1b", "page.txt\rIvanov\x1b", "page.txt\rIvanov\r439\x1b"}) {
    backend.Type(keys);
    MakeTitlePage(console);
    EXPECT_EQ(backend.KeysLeft(), 0u) << keys;
    EXPECT_EQ(FilesHere(), (std::set<std::string>{"tit.txt"})) << keys;
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_EQ(console.screen().window(), (Rect{1, 1, 80, 25}));
    EXPECT_EQ(console.screen().text_attr(), 0x07);
  }
  // Column 17, because the text is written from column 2 with 15 blanks before the word.
  EXPECT_FALSE(WasShown("Минуточку", 17, 13));
}

// A name that is there already is replaced only when the user says so.
struct ReplaceCase {
  const char* answer;
  bool replaced;  // else the name is asked again ("other.txt" is taken)
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.answer;
}

class ExistingNameTest : public TitlePageTest,
                         public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ExistingNameTest, AsksWhetherToReplaceIt) {
  WriteBytes("tit.txt", FileOf(Template(58)));
  // The folder has OLD.TXT and the answer is old.txt, so the match must ignore case. A page
  // written under the typed spelling would show up as an extra name in FilesHere.
  WriteBytes("OLD.TXT", "earlier\r\n");
  backend.Type(std::string("old.txt\r") + GetParam().answer);
  // Declining brings the name question back, so the script needs another file name before the
  // student and the group.
  if (!GetParam().replaced)
    backend.Type("other.txt\r");
  backend.Type("S\rG\rq ");
  MakeTitlePage(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_TRUE(
      WasShown("Файл old.txt уже есть. Заменить? (Y/N)", 16, kMessageRow));
  if (GetParam().replaced) {
    EXPECT_EQ(FilesHere(), (std::set<std::string>{"tit.txt", "OLD.TXT"}));
    // The title page, under the name as it was in the folder.
    const std::string page = ReadBytes("OLD.TXT");
    // With position 0, rfind looks only at the start of the string. Together with the 58 line ends
    // this shows that the earlier text was replaced, not added to.
    EXPECT_EQ(page.rfind("line 1\r\n", 0), 0u);
    EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 58);
  } else {
    EXPECT_EQ(ReadBytes("OLD.TXT"), "earlier\r\n");
    EXPECT_TRUE(fs::exists("other.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers,
                         ExistingNameTest,
                         ::testing::Values(ReplaceCase{"Y", true},
                                           ReplaceCase{"y", true},
                                           ReplaceCase{"Н", true},
                                           ReplaceCase{"N", false},
                                           ReplaceCase{"т", false},
                                           ReplaceCase{"q", false}),
                         testing::NameFrom<&ReplaceCase::answer>{});

TEST_F(TitlePageTest, EscAtTheReplaceQuestionLeavesTheFileAlone) {
  WriteBytes("tit.txt", FileOf(Template(58)));
  WriteBytes("old.txt", "earlier\r\n");
  backend.Type("old.txt\r\x1b");
  MakeTitlePage(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes("old.txt"), "earlier\r\n");
  EXPECT_EQ(FilesHere(), (std::set<std::string>{"tit.txt", "old.txt"}));
}

TEST_F(TitlePageTest, CyrillicNameIsReadableInTheFolder) {
  WriteBytes("tit.txt", FileOf(Template(58)));
  Answer("отчет.txt", "S", "G");
  MakeTitlePage(console);
  EXPECT_TRUE(fs::exists("отчет.txt"));
  EXPECT_TRUE(
      WasShown("               Файл отчет.txt создан.", 2, kCreatedRow));
}

TEST_F(TitlePageTest, AnswersAreEditedAsLines) {
  WriteBytes("tit.txt", FileOf(Template(58)));
  // "pagx" loses its x to Backspace and becomes "page.txt"; Home and Del take off the first
  // letter, and P is inserted in front of "age.txt".
  backend.Type("pagx");
  backend.Press(Char(kKeyBackspace));
  backend.Type("e.txt");
  backend.PressExtended(kScanHome);
  backend.PressExtended(kScanDel);
  backend.Type("P\r");
  backend.Type("S\rG\rq ");
  MakeTitlePage(console);
  EXPECT_TRUE(fs::exists("Page.txt"));
}

TEST_F(TitlePageTest, YesPrintsThePageJustWritten) {
  std::vector<std::string> tmpl = Template(60);
  tmpl[0] = "КАФЕДРА"_cp;
  WriteBytes("tit.txt", FileOf(tmpl));
  // Y accepts printing, x answers the box about preparing the printer, and the blank closes the
  // return box.
  Answer("p.txt", "S", "G",
         "Y"
         "x"
         " ");
  MakeTitlePage(console);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  ASSERT_EQ(printer.jobs().size(), 1u);
  const auto& job = printer.jobs()[0];
  EXPECT_TRUE(job.closed);
  ASSERT_EQ(job.writes.size(), 60u);
  // The page holds CP866 bytes, but the printer gets UTF-8 text, one write for each line, ended by
  // LF alone.
  EXPECT_EQ(job.writes[0], "КАФЕДРА\n");
  EXPECT_EQ(job.writes[1], "line 2\n");
  EXPECT_EQ(job.writes[41],
            std::string(52, '.') + "S" + std::string(19, ' ') + "...\n");
  EXPECT_EQ(job.writes[59], "line 60\n");
  EXPECT_TRUE(
      WasShown("Подготовьте принтер для печати и нажмите <ENTER>", 16, 10));
}

TEST_F(TitlePageTest, MissingTemplateStopsWithError2) {
  Answer("p.txt", "S", "G");
  // Run-time error 2 is "File not found" in Turbo Pascal's numbering. The run must also leave no
  // output file behind.
  try {
    MakeTitlePage(console);
    FAIL() << "no run-time error";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code(), 2);
  }
  EXPECT_TRUE(FilesHere().empty());
}

// The template that comes with the program fits the title page's rules.
TEST_F(TitlePageTest, ShippedTemplateTakesTheFields) {
  const std::string shipped =
      ReadBytes(std::string(MATGAME_TEXT_DIR) + "/tit.txt");
  ASSERT_FALSE(shipped.empty());
  WriteBytes("tit.txt", shipped);
  TextReader reader = TextReader::FromBytes(shipped);
  std::vector<std::string> lines;
  for (std::string line; !reader.AtEnd();) {
    reader.ReadLine(line, 1000);
    EXPECT_LE(line.size(), 80u) << line;
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 58u);
  EXPECT_EQ(FileOf(lines), shipped);  // CR LF throughout
  ASSERT_GE(lines[39].size(), 56u);
  ASSERT_GE(lines[41].size(), 72u);
  EXPECT_EQ(lines[39].substr(49, 7), std::string(7, ' '));
  EXPECT_EQ(lines[41].substr(52, 20), std::string(20, ' '));
  // What the student fills in by hand has a line to fill: the department
  // (the splash's own stays off the page), the variant, the checker.
  EXPECT_EQ(shipped.find("ЛОРВЕНТА"_cp), std::string::npos);
  for (const char* text :
       {"Кафедра ____", "(наименование кафедры)", "Вариант № ____",
        "по дисциплине \"МОДЕЛИРОВАНИЕ СИСТЕМ\"",
        "Выполнил(а):", "Проверил(а): ____"})
    EXPECT_NE(shipped.find(Utf8ToCp866(text)), std::string::npos) << text;

  Answer("page.txt", "Лемтов Т.Т.", "439-1");
  MakeTitlePage(console);
  TextReader page = TextReader::FromBytes(ReadBytes("page.txt"));
  std::string line;
  for (int i = 1; i <= 42; ++i)
    page.ReadLine(line);
  EXPECT_EQ(line.substr(52),
            std::string("Лемтов Т.Т."_cp) + std::string(9, ' '));
  EXPECT_EQ(line.substr(0, 52), lines[41].substr(0, 52));
}

}  // namespace
}  // namespace matgame
