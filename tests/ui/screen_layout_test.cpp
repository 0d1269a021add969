/*
 * Runs the screen routines on a console fed with prepared keys, then checks the characters, the
 * attribute bytes, the window and the text attribute they leave behind. Single scenarios use the
 * fixture's console and backend, while the key tables that go through a console build a new pair
 * for each case. Keys are queued before the call that reads them, and KeysLeft() of 0 afterwards
 * shows that they were taken. Positions are screen columns and rows counted from 1, whatever
 * window is in force.
 */
#include "ui/screen_layout.h"

#include <gtest/gtest.h>

#include "rt/cp866.h"
#include "tests/support/console_fixture.h"

namespace matgame {
namespace {

using ScreenLayoutTest = testing::ConsoleTest;

// The clear comes before the change of colours, so the cells take 0x1F while later text gets 0xBB.
// Cell (40, 12) lies outside the small window set first, so it also shows that the window is
// widened before the clear.
TEST_F(ScreenLayoutTest, ResetScreenLeavesTheWholeScreenInLightCyanOnCyan) {
  screen().set_text_attr(0x1F);
  screen().SetWindow(5, 5, 10, 10);
  ResetScreen(console);
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(Attr(40, 12), 0x1F) << "cleared with the attribute in force";
  EXPECT_EQ(screen().text_attr(), 0xBB);
}

// "old" is written before the call and has to survive it, since only the frame is drawn here.
// Background 11 and colour 14 combine to 0x3E.
TEST_F(ScreenLayoutTest, WorkAreaFramesRowsFourToTwentyFourAndKeepsItsInside) {
  screen().PutText(40, 12, "old", 0x07);
  ShowWorkArea(console);
  EXPECT_EQ(Text(1, 4, 2), "╒═");
  EXPECT_EQ(Text(80, 24, 1), "╛");
  EXPECT_EQ(Attr(1, 4), 0x3E);
  EXPECT_EQ(Text(40, 12, 3), "old");
  EXPECT_EQ(screen().window(), (Rect{2, 5, 79, 23}));
  EXPECT_EQ(screen().text_attr(), 0x3E);
}

TEST_F(ScreenLayoutTest, StatusAndTitleLines) {
  ShowTitleBar(console, 7, 0, 0x7F);
  EXPECT_EQ(Text(1, 1, 1), "╒");
  EXPECT_EQ(Text(80, 3, 1), "╛");
  EXPECT_EQ(Attr(1, 2), 0x7F);
  EXPECT_EQ(Attr(2, 2), 0x70);
  EXPECT_EQ(screen().window(), (Rect{2, 2, 79, 2}));
  // Background 15 with colour 4 reads back as 0x74, not 0xF4: the high bit of the background does
  // not reach the attribute.
  ShowStatusLine(console, 15, 4, "<Enter> - Ввод.."_cp);
  EXPECT_EQ(Text(1, 25, 17), " <Enter> - Ввод..");
  EXPECT_EQ(Attr(1, 25), 0x74);
  EXPECT_EQ(Attr(80, 25), 0x74);
  EXPECT_EQ(screen().window(), (Rect{1, 25, 80, 25}));
}

TEST_F(ScreenLayoutTest, ShadowBoxShadowReachesTwoColumnsRightAndOneRowBelow) {
  ResetScreen(console);
  ResetScreen(console);  // now the cells are 0xBB too
  // The coloured "#" row gives the shadow something to blank. Column 55 keeping 1F, and the BB
  // cells at (79, 22) and (77, 21), show that the shadow does not spread past its edges.
  screen().PutText(1, 24, std::string(80, '#'), 0x1F);
  OpenShadowBox(console, 55, 22, 75, 22, 5, 15, 0x5F);
  EXPECT_EQ(Text(54, 21, 1), "╒");
  EXPECT_EQ(Text(76, 23, 1), "╛");
  EXPECT_EQ(Attr(54, 21), 0x5F);
  EXPECT_EQ(Attrs(55, 22, 1), "5F");
  // Shadow: columns 77-78 of rows 22-24, row 24 from column 56.
  EXPECT_EQ(Attrs(77, 22, 2), "8888");
  EXPECT_EQ(Attrs(77, 24, 2), "8888");
  EXPECT_EQ(Attrs(56, 24, 1), "88");
  EXPECT_EQ(Text(56, 24, 1), " ") << "shadow cells are blanked";
  EXPECT_EQ(Attrs(55, 24, 1), "1F");
  EXPECT_EQ(Attrs(79, 22, 1), "BB");
  EXPECT_EQ(Attrs(77, 21, 1), "BB");
  EXPECT_EQ(screen().window(), (Rect{55, 22, 75, 22}));
}

TEST_F(ScreenLayoutTest, DataSourceChooserGeometryAndColours) {
  backend.Type("\r");
  EXPECT_EQ(ChooseDataSource(console), DataSourceChoice::kMatrix);
  // The item texts are 30 columns wide and get a blank on each side, which makes 32 columns inside
  // and puts the frame's sides at 22 and 55.
  EXPECT_EQ(Text(22, 8, 1), "╒");
  EXPECT_EQ(Text(55, 12, 1), "╛");
  EXPECT_EQ(Text(23, 9, 32), "  Данные введены матрицей       ");
  EXPECT_EQ(Text(23, 11, 8), "  Выход ");
  EXPECT_EQ(Attr(22, 8), 0x7F);
  EXPECT_EQ(Attrs(23, 9, 2), "3E3E") << "first item highlighted";
  // Column 23 is padding; the blank at column 24 is the first character of the item's own text, so
  // it is the one in 0x71.
  EXPECT_EQ(Attrs(23, 10, 3), "707170") << "blank select character in blue";
  EXPECT_EQ(Attr(56, 9), 0x07) << "choosers have no shadow";
  EXPECT_EQ(Attrs(23, 13, 2), "0707");
  EXPECT_EQ(Attrs(1, 24, 2), "0707") << "no help line";
  EXPECT_EQ(Attrs(79, 24, 2), "0707");
}

TEST_F(ScreenLayoutTest, ChooserKeys) {
  // The choosers return different enum types, so each is wrapped to return a plain MenuKey and one
  // table can hold them all. The wrappers capture nothing, which lets them convert to the function
  // pointer.
  struct Case {
    std::vector<KeyPress> keys;
    MenuKey (*chooser)(Console&);
    MenuKey expected;
  };
  constexpr auto source = [](Console& c) {
    return static_cast<MenuKey>(ChooseDataSource(c));
  };
  constexpr auto print = [](Console& c) {
    return static_cast<MenuKey>(ChooseResultsToPrint(c));
  };
  constexpr auto iter = [](Console& c) {
    return static_cast<MenuKey>(ChooseIterResults(c));
  };
  constexpr auto key = [](auto choice) { return static_cast<MenuKey>(choice); };
  // The highlight starts on the first item and wraps: Up from there reaches the last, and three
  // Downs in a list of three come back to the first. Esc after Down returns the highlighted second
  // item, as the chooser without `esc_leaves` does. Space after End gives the first item, not the
  // highlighted last one, and "x" changes nothing.
  const Case cases[] = {
      {{Extended(kScanDown), Char(kKeyEsc)},
       source,
       key(DataSourceChoice::kFormula)},
      {{Extended(kScanUp), Char('\r')}, source, key(DataSourceChoice::kLeave)},
      {{Extended(kScanRight), Extended(kScanLeft), Char('\r')},
       source,
       key(DataSourceChoice::kMatrix)},
      {{Extended(kScanEnd), Char(' ')}, print, key(PrintChoice::kAnalytic)},
      {{Char('x'), Extended(kScanDown), Char('\r')},
       print,
       key(PrintChoice::kIterative)},
      {{Extended(kScanEnd), Char('\r')}, print, key(PrintChoice::kLeave)},
      {{Extended(kScanEnd), Extended(kScanHome), Char('\r')},
       iter,
       key(IterResultsChoice::kByCount)},
      {{Extended(kScanDown), Extended(kScanDown), Extended(kScanDown),
        Char('\r')},
       iter,
       key(IterResultsChoice::kByCount)},
  };
  for (const Case& c : cases) {
    // A new backend and console per case keep keys left over by a failing case from answering the
    // next chooser.
    HeadlessBackend b;
    Console con(b);
    for (KeyPress k : c.keys)
      b.Press(k);
    EXPECT_EQ(c.chooser(con), c.expected);
    EXPECT_EQ(b.KeysLeft(), 0u);
  }
}

TEST_F(ScreenLayoutTest, OtherChoosersHaveTheirFrames) {
  // One Enter for each of the two choosers, which take them in turn.
  backend.Type("\r\r");
  ChooseResultsToPrint(console);
  // Seven items on rows 9 to 15 put the bottom of the frame on row 16. The texts start two columns
  // right of the frame, at 13.
  EXPECT_EQ(Text(11, 8, 1), "╒");
  EXPECT_EQ(Text(67, 16, 1), "╛");
  EXPECT_EQ(Text(13, 12, 48),
            " Печать результатов решения графическим методом ");
  EXPECT_EQ(Text(13, 13, 36), " Печать шагов сокращения размерности");
  EXPECT_EQ(Text(13, 14, 36), " Печать результатов проверки решения");
  EXPECT_EQ(Text(13, 15, 6), " Выход");
  ChooseIterResults(console);
  EXPECT_EQ(Text(15, 11, 1), "╒");
  EXPECT_EQ(Text(67, 15, 1), "╛");
  EXPECT_EQ(Text(17, 13, 43), " Результат вычисления с заданной точностью ");
}

TEST_F(ScreenLayoutTest, MessageBoxesWaitForAnyKey) {
  // The reports clear the window in force before drawing their box, so the work area has to be
  // current.
  ShowWorkArea(console);
  backend.PressExtended(kScanF1);
  ReportNoDataFile(console);
  // Message column 7 in a box whose inside starts at column 15 lands on screen column 21 (15 + 7 -
  // 1); the key prompt at column 12 lands on 26.
  EXPECT_EQ(Text(21, 9, 33), " Вы забыли создать файл данных...");
  EXPECT_EQ(Text(26, 11, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(Attr(21, 9), 0x4E);
  EXPECT_EQ(Text(14, 8, 1), "╒");
  EXPECT_EQ(Text(61, 12, 1), "╛");
  EXPECT_EQ(backend.KeysLeft(), 0u) << "an extended key is taken whole";
  // Needed again: the first report leaves the window on its own box, and the next one would clear
  // only that.
  ShowWorkArea(console);
  backend.Type("q");
  ReportMissingFile(console);
  EXPECT_EQ(Text(25, 9, 30), " На диске нет нужного файла...");
  EXPECT_EQ(Text(29, 11, 24), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ...");
  EXPECT_EQ(Text(17, 8, 1), "╒");
  EXPECT_EQ(screen().window(), (Rect{18, 9, 63, 11}));
}

TEST_F(ScreenLayoutTest, ConfirmationKeepsOnYInEitherLayoutAndLeavesOnEsc) {
  struct Case {
    const char* key;
    StepAnswer answer;
  } cases[] = {
      {"Y", StepAnswer::kKeep},    {"y", StepAnswer::kKeep},
      {"Н", StepAnswer::kKeep},    {"н", StepAnswer::kKeep},
      {"N", StepAnswer::kRepeat},  {"Т", StepAnswer::kRepeat},
      {"\r", StepAnswer::kRepeat}, {"Z", StepAnswer::kRepeat},
      {"Я", StepAnswer::kRepeat},  {"\x1b", StepAnswer::kLeave},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    b.Type(c.key);
    EXPECT_EQ(ConfirmStep(con), c.answer) << c.key;
    // The box starts at column 55 and its text at column 3 inside it, hence 57.
    EXPECT_EQ(TextAt(b.shown(), 57, 17, 18), "Нажмите клавишу...");
    EXPECT_EQ(TextAt(b.shown(), 2, 25, 15), "<Y> - Запомнить");
    EXPECT_EQ(b.shown().At(57, 17).attr, 0x5F);
    // ASSERT rather than EXPECT, because the next lines index the first tone and must not run on
    // an empty list.
    ASSERT_EQ(b.tones().size(), 1u);
    EXPECT_EQ(b.tones()[0].hz, 200);
    EXPECT_EQ(b.tones()[0].ms, 80);
  }
}

// Both mouse events lie on the box and are read and dropped. Were either taken as an answer, the
// result would be kRepeat and keys would be left over.
TEST_F(ScreenLayoutTest, TheMouseAnswersNoConfirmation) {
  backend.Press(Mouse(kMouseWheelDown, 60, 17));
  backend.Press(Mouse(kMouseLeft, 60, 17));
  backend.Type("Y");
  EXPECT_EQ(ConfirmStep(console), StepAnswer::kKeep);
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

// The Cyrillic keys are given as CP866 bytes, for instance 0x8D and 0xAD for the two cases of one
// letter.
TEST(YesNoTest, LatinAndRussianLayoutLettersInEitherCase) {
  struct Case {
    KeyPress key;
    YesNo answer;
  } cases[] = {
      {Char('Y'), YesNo::kYes},
      {Char('y'), YesNo::kYes},
      {Char(0x8D), YesNo::kYes},
      {Char(0xAD), YesNo::kYes},  // Н н
      {Char('N'), YesNo::kNo},
      {Char('n'), YesNo::kNo},
      {Char(0x92), YesNo::kNo},
      {Char(0xE2), YesNo::kNo},  // Т т
      {Char('Q'), YesNo::kOther},
      {Char(0x9D), YesNo::kOther},  // Э
      {Char(kKeyEsc), YesNo::kOther},
      // An extended key with the scan code of "Y" or "N" is no answer.
      {Extended(0x15), YesNo::kOther},
      {Extended('Y'), YesNo::kOther},
  };
  // The character and scan code are printed as integers, since a control code or a CP866 byte
  // would not be readable in the failure text.
  for (const Case& c : cases)
    EXPECT_EQ(AnswerOf(c.key), c.answer)
        << int(c.key.ch) << "/" << int(c.key.scan);
}

TEST_F(ScreenLayoutTest, ClosingBoxOnTheGivenRow) {
  backend.Type(" ");
  ShowClosingBox(console, 21);
  // Read after the routine has returned, so this also shows that the box stays on the screen
  // although the window and colours have been put back.
  EXPECT_EQ(Text(14, 21, 51),
            "Программа завершила работу.Нажмите любую клавишу...");
  EXPECT_EQ(Text(12, 20, 1), "╒");
  EXPECT_EQ(screen().window(), (Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen().text_attr(), 0x07);
  EXPECT_EQ(backend.tones().size(), 1u);
}

}  // namespace
}  // namespace matgame
