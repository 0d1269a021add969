#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/game_matrix.h"
#include "kit/headless/headless_backend.h"
#include "rt/cp866.h"
#include "rt/run_error.h"
#include "tests/support/console_fixture.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int Utf8Length(std::string_view text) {
  int n = 0;
  for (char c : text)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The program's own menu with each action replaced by one that records its
// key and marks the screen it was started on.
MainMenuTable RecordingMenu(std::vector<int>& calls) {
  MainMenuTable table = MainMenuItems();
  auto record = [&calls](MainMenuItem& item) {
    if (item.action)
      item.action = [&calls, key = item.key](Console& c) {
        calls.push_back(key);
        c.screen().PutText(1, 10, "ACTION", 0x4E);
      };
  };
  for (MainMenuBarItem& bar : table) {
    record(bar.item);
    for (MainMenuItem& item : bar.submenu)
      record(item);
  }
  return table;
}

// The action of the item with `key`.
MenuAction& ActionOf(MainMenuTable& table, MenuKey key) {
  for (MainMenuBarItem& bar : table) {
    if (bar.item.key == key)
      return bar.item.action;
    for (MainMenuItem& item : bar.submenu) {
      if (item.key == key)
        return item.action;
    }
  }
  throw std::logic_error("no such key");
}

// Runs the main program on a key script.
class MainProgramTest : public testing::ConsoleTest {
 protected:
  // Runs until the script ends; the exit code, or -1 when it never exits.
  int Run() {
    try {
      return RunMainProgram(console, actions);
    } catch (const ScriptExhausted&) {
      return -1;
    }
  }
  const Screen& Shown() { return backend.shown(); }
  std::string ShownText(int x, int y, int n) {
    return TextAt(Shown(), x, y, n);
  }
  std::string ShownAttrs(int x, int y, int n) {
    return AttributesAt(Shown(), x, y, n);
  }
  void Keys(std::initializer_list<std::uint8_t> scans) {
    for (auto s : scans)
      backend.PressExtended(s);
  }

  std::vector<int> calls;
  MainMenuTable actions = RecordingMenu(calls);
};

TEST_F(MainProgramTest, SplashWaitsThreeSecondsWithoutReadingKeys) {
  backend.Type("\x1b");
  Run();
  ASSERT_FALSE(backend.pauses().empty());
  EXPECT_EQ(backend.pauses()[0], 3000);
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

TEST_F(MainProgramTest, SplashTextsStandAtTheirScreenPositions) {
  // A program that stops at the splash: a delay that records the screen.
  testing::SplashRecordingBackend splash_backend;
  Console splash_console(splash_backend);
  EXPECT_THROW(RunMainProgram(splash_console, actions), ScriptExhausted);
  const Screen& s = splash_backend.splash;
  EXPECT_EQ(TextAt(s, 19, 7, 16), "КАФЕДРА ЛОРВЕНТА");
  EXPECT_EQ(TextAt(s, 30, 9, 19), "Лабораторная работа");
  EXPECT_EQ(TextAt(s, 24, 12, 31), "По курсу : МОДЕЛИРОВАНИЕ СИСТЕМ");
  EXPECT_EQ(TextAt(s, 37, 17, 4), "1994");
  EXPECT_EQ(s.At(19, 7).attr, 0x71);
  EXPECT_EQ(TextAt(s, 10, 5, 2), "╒═");
  EXPECT_EQ(TextAt(s, 69, 18, 2), "═╛");
  EXPECT_EQ(s.At(10, 5).attr, 0x7F);
  EXPECT_EQ(s.At(71, 6).attr, 0x88) << "the box casts a black shadow";
  EXPECT_EQ(s.At(12, 19).attr, 0x88);
}

TEST_F(MainProgramTest, BarFramesItemsAndHelpLine) {
  Run();
  EXPECT_EQ(ShownText(1, 2, 3), "╒══");
  EXPECT_EQ(ShownText(78, 2, 1), "╕");
  EXPECT_EQ(ShownText(78, 4, 1), "╛");
  EXPECT_EQ(ShownText(3, 3, 11), "Ввод данных");
  EXPECT_EQ(ShownText(17, 3, 11), "Размерность");
  EXPECT_EQ(ShownText(32, 3, 7), "Методы ");
  EXPECT_EQ(ShownText(41, 3, 9), "Результат");
  EXPECT_EQ(ShownText(54, 3, 6), "Помощь");
  EXPECT_EQ(ShownText(64, 3, 5), "Отчет");
  EXPECT_EQ(ShownText(72, 3, 5), "Выход");
  // The first item is highlighted whole; the others have a yellow letter.
  EXPECT_EQ(ShownAttrs(3, 3, 2), "7E7E");
  EXPECT_EQ(ShownAttrs(17, 3, 2), "1E1F");
  EXPECT_EQ(Shown().At(2, 3).attr, 0x1F) << "body colour";
  EXPECT_EQ(Shown().At(1, 3).attr, 0x17) << "frame colour";
  EXPECT_EQ(ShownAttrs(79, 3, 2), "3838") << "shadow on the right";
  EXPECT_EQ(ShownAttrs(3, 5, 2), "3838") << "shadow below";
  EXPECT_EQ(Shown().At(2, 5).attr, 0xBB);
  EXPECT_EQ(ShownText(1, 24, 30), " Ввод данных для вычисления   ");
  EXPECT_EQ(ShownAttrs(80, 24, 1), "1F");
  EXPECT_EQ(Shown().At(40, 12).attr, 0xBB) << "the screen is cyan";
}

TEST_F(MainProgramTest, EverySubmenuHasItsFrame) {
  struct Case {
    int bar_steps;  // Right presses from "Ввод данных"
    Rect frame;
    const char* first_item;
    const char* help;
  } cases[] = {
      {0, {6, 5, 17, 8}, " Матрицей ", " Выберите нужный пункт меню"},
      {2, {34, 5, 53, 11}, " Аналитический ", " Выберите нужный метод"},
      {3,
       {45, 5, 72, 12},
       " Результат аналитического ",
       " Результат вычисления аналитическим методом"},
      {4,
       {41, 5, 65, 9},
       " По системе           ",
       " Справочная информация по системе"},
      {5, {56, 5, 73, 10}, " Титульный лист ", " Формирование отчета"},
  };
  for (const Case& c : cases) {
    HeadlessBackend b;
    Console con(b);
    for (int i = 0; i < c.bar_steps; ++i)
      b.PressExtended(kScanRight);
    b.PressExtended(kScanDown);
    EXPECT_THROW(RunMainProgram(con, actions), ScriptExhausted);
    const Screen& s = b.shown();
    const Rect& f = c.frame;
    SCOPED_TRACE(c.first_item);
    EXPECT_EQ(TextAt(s, f.x1, f.y1, 1), "╒");
    EXPECT_EQ(TextAt(s, f.x2, f.y1, 1), "╕");
    EXPECT_EQ(TextAt(s, f.x1, f.y2, 1), "╘");
    EXPECT_EQ(TextAt(s, f.x2, f.y2, 1), "╛");
    EXPECT_EQ(TextAt(s, f.x1, f.y1 + 1, 1), "│");
    std::string first = c.first_item;
    int width = f.x2 - f.x1 - 1;
    EXPECT_EQ(TextAt(s, f.x1 + 1, f.y1 + 1, width).substr(0, first.size()),
              first);
    auto run = [](const char* attr, int n) {
      std::string out;
      for (int i = 0; i < n; ++i)
        out += attr;
      return out;
    };
    EXPECT_EQ(AttributesAt(s, f.x1 + 1, f.y1 + 1, width), run("7E", width))
        << "the highlight spans the whole inside of the frame";
    EXPECT_EQ(AttributesAt(s, f.x1 + 1, f.y1 + 2, width),
              "1F1E" + run("1F", width - 2))
        << "second item: yellow select letter";
    // The shadow: two columns on the right from the second row, one row
    // below from the third column, and nothing beyond.
    for (int y = f.y1 + 1; y <= f.y2 + 1; ++y)
      EXPECT_EQ(AttributesAt(s, f.x2 + 1, y, 3), "3838BB") << "row " << y;
    EXPECT_EQ(AttributesAt(s, f.x1, f.y2 + 1, f.Width() + 3),
              "BBBB" + run("38", f.Width()) + "BB");
    EXPECT_EQ(AttributesAt(s, f.x1, f.y2 + 2, f.Width() + 3),
              run("BB", f.Width() + 3));
    // The frame covers the bar's shadow on row 5; the rest of it stays.
    EXPECT_EQ(AttributesAt(s, f.x1 - 1, f.y1, 1), "38");
    EXPECT_EQ(AttributesAt(s, f.x1, f.y1, f.Width()), run("17", f.Width()));
    EXPECT_EQ(AttributesAt(s, f.x2 + 1, f.y1, 1), "38");
    std::string help = c.help;
    help.resize(help.size() + 80 - static_cast<std::size_t>(Utf8Length(c.help)),
                ' ');
    EXPECT_EQ(TextAt(s, 1, 24, 80), help);
  }
}

TEST_F(MainProgramTest, ArrowsWrapRoundAndHomeEndJump) {
  Keys({kScanLeft});  // from the first bar item to "Выход"
  Run();
  EXPECT_EQ(ShownAttrs(72, 3, 1), "7E");
  EXPECT_EQ(ShownText(1, 24, 18), " Выход из системы ");
  // Right from "Выход" wraps to the first item; End and Home jump on the bar
  // and in a submenu.
  HeadlessBackend b;
  Console con(b);
  for (auto scan : {kScanEnd, kScanRight, kScanEnd, kScanHome, kScanRight,
                    kScanRight, kScanDown, kScanEnd})
    b.PressExtended(scan);
  b.Type("\r");
  b.PressExtended(kScanHome);
  b.Type("\r");
  std::vector<int> seen;
  EXPECT_THROW(RunMainProgram(con, RecordingMenu(seen)), ScriptExhausted);
  EXPECT_EQ(seen, std::vector<int>({35, 31}));
}

TEST_F(MainProgramTest, UpInASubmenuWrapsToItsLastItem) {
  Keys({kScanRight, kScanRight, kScanDown, kScanUp});
  backend.Type("\r");
  Run();
  EXPECT_EQ(calls, std::vector<int>({35}));
}

TEST_F(MainProgramTest, LeftRightInASubmenuMoveToTheNeighbouringSubmenu) {
  Keys({kScanDown, kScanRight});  // "Ввод данных" open, then the next item
  Run();
  // "Размерность" has no submenu: the bar highlights it, nothing pulled down.
  EXPECT_EQ(ShownAttrs(17, 3, 1), "7E");
  EXPECT_NE(ShownText(6, 5, 1), "╒");
  HeadlessBackend b;
  Console con(b);
  for (auto scan : {kScanRight, kScanRight, kScanDown, kScanRight})
    b.PressExtended(scan);
  EXPECT_THROW(RunMainProgram(con, actions), ScriptExhausted);
  EXPECT_EQ(TextAt(b.shown(), 45, 5, 1), "╒") << "the Результат submenu";
  EXPECT_NE(TextAt(b.shown(), 34, 6, 1), "│") << "Методы closed";
  EXPECT_EQ(AttributesAt(b.shown(), 41, 3, 1), "7E");
}

TEST_F(MainProgramTest, ClosingASubmenuPutsBackTheScreenUnderIt) {
  // Records the screen as shown before each key is read.
  struct RecordingBackend : HeadlessBackend {
    KeyPress NextKey() override {
      text.push_back(ScreenText(shown()));
      attrs.push_back(ScreenAttributes(shown()));
      return HeadlessBackend::NextKey();
    }
    std::vector<std::vector<std::string>> text, attrs;
  } b;
  Console con(b);
  // Shown before key: 0 the bar; 1 "Ввод данных" down; 2 closed again;
  // 3, 4 the bar moving on; 5 "Методы " down; 6 "Результат"; 7 "Помощь";
  // 8 "Результат" again; 9 "Методы " again; 10 closed.
  b.PressExtended(kScanDown);
  b.Type("\x1b");
  for (auto scan : {kScanRight, kScanRight, kScanDown, kScanRight, kScanRight,
                    kScanLeft, kScanLeft})
    b.PressExtended(scan);
  b.Type("\x1b");
  EXPECT_THROW(RunMainProgram(con, actions), ScriptExhausted);
  ASSERT_EQ(b.text.size(), 11u);
  auto same = [&](std::size_t i, std::size_t j) {
    return b.text[i] == b.text[j] && b.attrs[i] == b.attrs[j];
  };
  EXPECT_TRUE(same(0, 2)) << "Esc closes the submenu and its shadow";
  EXPECT_FALSE(same(0, 1));
  EXPECT_TRUE(same(6, 8)) << "Результат again, as it was";
  EXPECT_TRUE(same(5, 9)) << "Методы again, as it was";
  EXPECT_FALSE(same(5, 6));
  // The bar is back on "Методы " with nothing pulled down.
  for (std::size_t row = 0; row < 23; ++row)
    EXPECT_EQ(b.text[10][row], b.text[0][row]) << "row " << row + 1;
  EXPECT_EQ(b.text[10][23].rfind(" Методы для расчета  ", 0), 0u)
      << b.text[10][23];
}

TEST_F(MainProgramTest, EscOnTheBarRunsNothingNotEvenTheReduction) {
  // Esc on "Ввод данных", "Размерность" and "Методы ": the reduction would
  // rewrite the data file, so Esc does not start it; Enter does.
  backend.Type("\x1b");
  Keys({kScanRight});
  backend.Type("\x1b");
  Keys({kScanRight});
  backend.Type("\x1b");
  Keys({kScanLeft});
  backend.Type("\r");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(calls, std::vector<int>({2}));
  EXPECT_EQ(ShownText(17, 3, 11), "Размерность") << "still highlighted";
}

TEST_F(MainProgramTest, ExitEndsWithCodeOneByEnterOrEsc) {
  for (const char* how : {"\r", "\x1b"}) {
    HeadlessBackend b;
    Console con(b);
    b.PressExtended(kScanEnd);
    b.Type(how);
    EXPECT_EQ(RunMainProgram(con, actions), 1);
    EXPECT_EQ(b.KeysLeft(), 0u);
  }
}

TEST_F(MainProgramTest, LettersChooseWithoutRegardToCase) {
  backend.Type("в");  // "Ввод данных" pulled down, not "Выход"
  backend.Type("Ф");  // its "Формулой"
  backend.Type("\x1b\x1bр");  // close, then "р": "Размерность"
  backend.Type("zМ");         // no match, then "Методы "
  backend.Type("с");
  backend.Type("г");  // "Методы " is still down: "Графический"
  backend.Type("\x1b\x1bВм");  // capital "В" too; then "Матрицей"
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(calls, std::vector<int>({12, 2, 33, 34, 11}));
}

TEST_F(MainProgramTest, PathIsRememberedAcrossAnAction) {
  Keys({kScanRight, kScanRight, kScanDown, kScanDown});
  backend.Type("\r");
  Run();
  EXPECT_EQ(calls, std::vector<int>({32}));
  // Back in the menu: "Методы " pulled down, "Итеративный" highlighted, and
  // the action's output cleared.
  EXPECT_EQ(ShownText(34, 5, 1), "╒");
  EXPECT_EQ(ShownText(35, 7, 13), " Итеративный ");
  EXPECT_EQ(ShownAttrs(35, 7, 1), "7E");
  EXPECT_EQ(ShownAttrs(32, 3, 1), "7E");
  EXPECT_NE(ShownText(1, 10, 6), "ACTION");
  EXPECT_EQ(ShownText(1, 24, 23), " Выберите нужный метод ");
}

TEST_F(MainProgramTest, KeyTypedDuringTheSplashActsOnTheMenu) {
  // Keys are scripted before the program starts, so they are typed "during"
  // the splash; the splash reads none of them.
  backend.Type("р");
  Run();
  EXPECT_EQ(calls, std::vector<int>({2}));
}

TEST_F(MainProgramTest, KeyFortyTwoCallsTheIterativeViewer) {
  Keys({kScanRight, kScanRight, kScanRight, kScanDown, kScanDown});
  backend.Type("\r");
  Run();
  EXPECT_EQ(calls, std::vector<int>({42}));
}

// The window of the help on the system at the first wait after F1: the
// row the cursor is on.
std::string CursorLine(const Screen& shown) {
  return Trimmed(TextAt(shown, 2, shown.CursorRow(), 78));
}

// The main program in a folder that holds the help on the system as the
// build makes it.
class HelpKeyTest : public MainProgramTest {
 protected:
  HelpKeyTest() {
    testing::WriteBytes(
        "d4.txt",
        testing::ReadBytes(std::string(MATGAME_TEXT_DIR) + "/d4.txt"));
  }
  testing::TempDir dir;
};

// F1 on the menu opens the help on the system at the section of the
// highlighted item (the cursor on its line); Esc brings the menu back as
// it was.
TEST_F(HelpKeyTest, F1OpensTheHelpAtTheHighlightedItem) {
  Keys({kScanDown, kScanDown, kScanF1});
  Run();
  EXPECT_NE(ShownText(1, 2, 80).find("d4.txt"), std::string::npos)
      << "the viewer's title names d4.txt";
  EXPECT_TRUE(CursorLine(Shown()).starts_with("   Формулой: "))
      << CursorLine(Shown());

  HeadlessBackend a;
  Console first(a);
  a.PressExtended(kScanDown);
  a.PressExtended(kScanDown);
  EXPECT_THROW(RunMainProgram(first, actions), ScriptExhausted);
  const Screen before = a.shown();
  HeadlessBackend b;
  Console con(b);
  b.PressExtended(kScanDown);
  b.PressExtended(kScanDown);
  b.PressExtended(kScanF1);
  b.Type("\x1b");
  EXPECT_THROW(RunMainProgram(con, actions), ScriptExhausted);
  EXPECT_EQ(ScreenText(b.shown()), ScreenText(before));
  EXPECT_EQ(ScreenAttributes(b.shown()), ScreenAttributes(before));
  EXPECT_TRUE(calls.empty());
}

// In an action F1 opens the help at the action's section, and Esc there
// goes back into the action where it was.
TEST_F(HelpKeyTest, F1InAnActionOpensItsSection) {
  ActionOf(actions, 11) = [](Console& c) {
    c.screen().PutText(1, 10, "ENTRY", 0x4E);
    const KeyPress key = c.ReadKeyPress();
    c.screen().PutText(1, 11, key == Char('q') ? "AFTER" : "OTHER", 0x4E);
    c.ReadKeyPress();
  };
  Keys({kScanDown});
  backend.Type("\r");
  backend.PressExtended(kScanF1);
  Run();
  EXPECT_TRUE(CursorLine(Shown()).starts_with("   Матрицей: "))
      << CursorLine(Shown());

  // Esc in the help, then the action's next key.
  HeadlessBackend b;
  Console con(b);
  b.PressExtended(kScanDown);
  b.Type("\r");
  b.PressExtended(kScanF1);
  b.Type("\x1bq");
  EXPECT_THROW(RunMainProgram(con, actions), ScriptExhausted);
  EXPECT_EQ(TextAt(b.shown(), 1, 10, 5), "ENTRY");
  EXPECT_EQ(TextAt(b.shown(), 1, 11, 5), "AFTER");
}

// One click on "Методы" pulls its submenu down, a second on "Итеративный"
// runs it.
TEST_F(MainProgramTest, ClicksChooseOnTheBarAndInTheSubmenu) {
  backend.Press(Mouse(kMouseLeft, 34, 3));
  Run();
  EXPECT_EQ(ShownText(34, 5, 1), "╒");
  EXPECT_EQ(ShownText(35, 7, 13), " Итеративный ");
  backend.Press(Mouse(kMouseLeft, 34, 3));
  backend.Press(Mouse(kMouseLeft, 40, 7));
  Run();
  EXPECT_EQ(calls, std::vector<int>({32}));
}

// Every section a menu item names stands in the help on the system that
// comes with the program: F1 opens at it, not at the top.
TEST(MainMenuTableTest, EveryHelpSectionIsInTheSystemHelp) {
  const std::string text =
      testing::ReadBytes(std::string(MATGAME_TEXT_DIR) + "/d4.txt");
  ASSERT_FALSE(text.empty());
  const MainMenuTable table = MainMenuItems();
  for (const MainMenuBarItem& bar : table) {
    std::vector<const MainMenuItem*> items{&bar.item};
    for (const MainMenuItem& item : bar.submenu)
      items.push_back(&item);
    for (const MainMenuItem* item : items) {
      if (item->help_section.empty())
        continue;
      EXPECT_NE(text.find(item->help_section), std::string::npos)
          << Cp866ToUtf8(item->help_section);
    }
  }
  // Each choosable item has a section, its own or its bar item's.
  const auto sections = HelpSections(table);
  for (const MainMenuBarItem& bar : table)
    for (const MainMenuItem& item : bar.submenu)
      EXPECT_TRUE(sections.contains(item.key)) << item.key;
}

// The help on the system lists the whole menu: each bar item at the
// indent of three, each submenu item under it at five, followed by its
// dotted leader (or the line's end, for a bar item with a submenu).
TEST(MainMenuTableTest, SystemHelpListsEveryItemOfTheMenu) {
  const std::string text =
      testing::ReadBytes(std::string(MATGAME_TEXT_DIR) + "/d4.txt");
  ASSERT_FALSE(text.empty());
  for (const MainMenuBarItem& bar : MainMenuItems()) {
    // "Методы " carries a blank of its own on the bar.
    std::string name(bar.item.text);
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string item = "\r\n   " + name;
    EXPECT_TRUE(text.find(item + " .") != std::string::npos ||
                text.find(item + "\r\n") != std::string::npos)
        << Cp866ToUtf8(bar.item.text);
    for (const MainMenuItem& sub : bar.submenu)
      EXPECT_NE(text.find("\r\n     " + std::string(sub.text) + " ."),
                std::string::npos)
          << Cp866ToUtf8(sub.text);
  }
}

TEST(MainMenuTableTest, EveryChoosableItemOfTheProgramRunsSomething) {
  Menu menu;
  EXPECT_NO_THROW(BuildMainMenu(menu, MainMenuItems()));
}

// A table that would leave a key dead or ambiguous is refused when the menu
// is built, not found later as a choice that silently does nothing.
TEST(MainMenuTableTest, WrongTablesAreRefused) {
  const MenuAction run = [](Console&) {};
  struct Case {
    const char* what;
    MainMenuTable table;
  } cases[] = {
      {"empty", {}},
      {"a submenu item without an action",
       {{{1, "A", "", {}}, 2, 6, {{11, "B", "", run}, {12, "C", "", {}}}}}},
      {"a bar item without a submenu or an action", {{{2, "A", "", {}}, 2}}},
      {"two items with one key",
       {{{1, "A", "", {}}, 2, 6, {{11, "B", "", run}}},
        {{11, "C", "", run}, 16}}},
      {"two submenu items with one key",
       {{{1, "A", "", {}}, 2, 6, {{11, "B", "", run}, {11, "C", "", run}}}}},
  };
  for (const Case& c : cases) {
    Menu menu;
    EXPECT_THROW(BuildMainMenu(menu, c.table), std::logic_error) << c.what;
  }
  // The exit item needs no action; a bar item with a submenu neither.
  Menu menu;
  EXPECT_NO_THROW(
      BuildMainMenu(menu, {{{1, "A", "", {}}, 2, 6, {{11, "B", "", run}}},
                           {{kExitKey, "X", "", {}}, 16}}));
}

// "Методы " -> "Итеративный" raises a run-time error with a reason.
class FailingActionTest : public MainProgramTest {
 protected:
  FailingActionTest() {
    ActionOf(actions, 32) = [this](Console&) {
      calls.push_back(32);
      ThrowRunError(kDiskWriteError, "TextWriter::Commit",
                    std::string("Диск заполнен: iter.txt не записан"_cp));
    };
    Keys({kScanRight, kScanRight, kScanDown, kScanDown});
    backend.Type("\r");
  }
};

TEST_F(FailingActionTest, TheErrorIsShownInItsBox) {
  EXPECT_EQ(Run(), -1);  // waiting in the box for a key
  EXPECT_EQ(ShownText(20, 11, 42),
            "Ошибка выполнения 101 (TextWriter::Commit)");
  EXPECT_EQ(ShownText(24, 12, 34), "Диск заполнен: iter.txt не записан");
  EXPECT_EQ(ShownAttrs(24, 12, 1), "4E");
}

TEST_F(FailingActionTest, TheKeyClosesTheBoxAndTheMenuComesBackAsItWasLeft) {
  // Enter closes the box (and is not taken by the menu); then "Симплекс".
  backend.Type("\r");
  Keys({kScanDown});
  backend.Type("\r");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(calls, std::vector<int>({32, 33}));
}

TEST_F(FailingActionTest, BackInTheMenuTheSameItemIsHighlighted) {
  backend.Type("\r");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(ShownText(35, 7, 13), " Итеративный ");
  EXPECT_EQ(ShownAttrs(35, 7, 1), "7E");
  EXPECT_EQ(ShownText(1, 24, 23), " Выберите нужный метод ");
  EXPECT_NE(ShownText(24, 12, 14), "Диск заполнен:");
}

TEST(MainProgram, AnErrorBeforeTheMenuExistsGoesToTheCaller) {
  struct FailingSplash : HeadlessBackend {
    void Pause(int) override { ThrowRunError(kFileNotFound, "Start"); }
  } backend;
  Console console(backend);
  EXPECT_THROW(RunMainProgram(console, MainMenuItems()), RunError);
}

}  // namespace
}  // namespace matgame
