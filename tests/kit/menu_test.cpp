#include "kit/menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/headless/headless_backend.h"
#include "rt/cp866.h"

namespace matgame {
namespace {

// The letter match's upper case, checked through the glyphs rather than the
// byte arithmetic: Latin a-z, Russian а-я and ё go to their capitals, every
// other byte stays itself.
TEST(MenuLetters, UpCaseTakesEachRussianAndLatinLetterToItsCapital) {
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = Cp866ToUnicode(static_cast<unsigned char>(b));
    char32_t upper = glyph;
    if ((glyph >= U'a' && glyph <= U'z') || (glyph >= U'а' && glyph <= U'я'))
      upper = glyph - 0x20;
    else if (glyph == U'ё')
      upper = U'Ё';
    // The glyphs of 0-31 and 127 map back to those codes, ASCII to itself.
    const int expected = b < 0x80 && upper == glyph ? b : UnicodeToCp866(upper);
    EXPECT_EQ(UpCaseCp866(static_cast<std::uint8_t>(b)), expected)
        << "byte " << b;
  }
}

// A level whose items begin with letters that differ only in case or in
// the two dots of "ё"; Esc after the letter returns the highlighted item,
// so a letter that matched nothing shows as the first item.
TEST(MenuLetters, LettersMatchWithoutRegardToCaseYoIncluded) {
  struct Case {
    const char* typed;
    MenuKey chosen;
    bool matches;  // chosen by the letter, before the Esc
  } cases[] = {
      {"ё", 2, true},  // the first item that begins with Ё or ё
      {"Ё", 2, true},
      {"е", 1, true},  // е is not ё
      {"Е", 1, true},
      {"Щ", 4, true},   // the select character, not the first letter
      {"я", 1, false},  // no match: Esc returns the first item
  };
  for (const Case& c : cases) {
    HeadlessBackend backend;
    Console console(backend);
    Menu menu;
    menu.OpenLevel(5, 5, 26, MenuOrientation::kVertical, kSystemFrame,
                   {0x7F, 0x70, 0x3E, 0x71, 0x71, 0x38, 0x38});
    menu.AddItem("Ель"_cp, 1, 1, 1, " ");
    menu.AddItem("Ёлка"_cp, 2, 1, 2, " ");
    menu.AddItem("ёж"_cp, 3, 1, 3, " ");
    menu.AddItem("Ящик"_cp, 4, 2, 4, " ");  // its select character is "щ"
    menu.CloseLevel();
    menu.Finish();
    backend.Type(c.typed);
    backend.Type("\x1b");
    console.screen().set_cursor_visible(true);
    const MenuChoice choice = menu.Run(console);
    EXPECT_EQ(choice.key, c.chosen) << c.typed;
    // The key that chose: the letter, or the Esc after it.
    EXPECT_EQ(choice.ending.ch,
              c.matches ? static_cast<std::uint8_t>(Utf8ToCp866(c.typed)[0])
                        : kKeyEsc)
        << c.typed;
    EXPECT_EQ(choice.ByEsc(), !c.matches) << c.typed;
    EXPECT_EQ(backend.KeysLeft(), c.matches ? 1u : 0u) << c.typed;
    // Hidden while the menu ran, and shown again as it was before.
    EXPECT_TRUE(console.screen().cursor_visible()) << c.typed;
  }
}

// A bar of three items, the first and the last with a submenu:
// "Aaa" covers columns 3-5 of row 3, "Bbb" 11-13, "Ccc" 19-21; the
// submenu of "Aaa" has "One" on row 6 and "Two" on row 7 (columns 3-7
// inside its frame 2-8), that of "Ccc" "Six" on row 6.
void BuildBar(Menu& menu) {
  const MenuColors colors{0x17, 0x1F, 0x7E, 0x1E, 0x1F, 0x38, 0x38};
  menu.OpenLevel(1, 2, 24, MenuOrientation::kHorizontal, kSystemFrame, colors);
  menu.AddItem("Aaa", 2, 1, 1, "a");
  menu.OpenLevel(2, 5, 24, MenuOrientation::kVertical, kSystemFrame, colors);
  menu.AddItem("One", 1, 1, 11, "1");
  menu.AddItem("Two", 2, 1, 12, "2");
  menu.CloseLevel();
  menu.AddItem("Bbb", 10, 1, 2, "b");
  menu.AddItem("Ccc", 18, 1, 3, "c");
  menu.OpenLevel(18, 5, 24, MenuOrientation::kVertical, kSystemFrame, colors);
  menu.AddItem("Six", 1, 1, 31, "6");
  menu.CloseLevel();
  menu.CloseLevel();
  menu.Finish();
}

// A click of the left button acts as Enter on the item under it; beside
// every window it closes the submenu; anything else does nothing. The
// script ends with Esc where the clicks choose nothing.
TEST(MenuMouse, AClickChoosesTheItemUnderIt) {
  const KeyPress esc = Char(kKeyEsc), enter = Char(kKeyEnter);
  struct Case {
    const char* name;
    std::vector<KeyPress> keys;
    MenuKey chosen;
    bool by_esc;
  } cases[] = {
      {"bar item, then its submenu's item",
       {Mouse(kMouseLeft, 4, 3), Mouse(kMouseLeft, 5, 7)},
       12,
       false},
      {"the whole highlighted span of a submenu item",
       {Mouse(kMouseLeft, 3, 3), Mouse(kMouseLeft, 7, 6)},
       11,
       false},
      {"a bar item without a submenu", {Mouse(kMouseLeft, 13, 3)}, 2, false},
      {"another bar item closes the open submenu",
       {Mouse(kMouseLeft, 4, 3), Mouse(kMouseLeft, 20, 3),
        Mouse(kMouseLeft, 19, 6)},
       31,
       false},
      {"beside every window: the submenu closes",
       {Mouse(kMouseLeft, 4, 3), Mouse(kMouseLeft, 60, 20), esc},
       1,
       true},
      {"on a submenu's frame: nothing",
       {Mouse(kMouseLeft, 4, 3), Mouse(kMouseLeft, 2, 5), enter},
       11,
       false},
      {"between bar items: nothing", {Mouse(kMouseLeft, 8, 3), esc}, 1, true},
      {"the wheel and a cell of the submenu's old place: nothing",
       {Mouse(kMouseWheelDown, 12, 3), Mouse(kMouseLeft, 4, 6), esc},
       1,
       true},
  };
  for (const Case& c : cases) {
    HeadlessBackend backend;
    Console console(backend);
    Menu menu;
    BuildBar(menu);
    for (const KeyPress& key : c.keys)
      backend.Press(key);
    const MenuChoice choice = menu.Run(console);
    EXPECT_EQ(choice.key, c.chosen) << c.name;
    EXPECT_EQ(choice.ByEsc(), c.by_esc) << c.name;
    EXPECT_EQ(backend.KeysLeft(), 0u) << c.name;
    if (c.by_esc) {
      // No submenu is left on the screen.
      EXPECT_EQ(TextAt(console.screen(), 3, 6, 3), "   ") << c.name;
    }
  }
}

TEST(MenuMouse, AClickInAChooserChoosesItsLine) {
  for (const auto& [click, chosen] : {std::pair{Mouse(kMouseLeft, 8, 8), 3},
                                      std::pair{Mouse(kMouseLeft, 40, 8), 1}}) {
    HeadlessBackend backend;
    Console console(backend);
    Menu menu;
    menu.OpenLevel(5, 5, 26, MenuOrientation::kVertical, kSystemFrame,
                   {0x7F, 0x70, 0x3E, 0x71, 0x71, 0x38, 0x38});
    menu.AddItem(" First ", 1, 2, 1, " ");
    menu.AddItem(" Second ", 2, 2, 2, " ");
    menu.AddItem(" Third ", 3, 2, 3, " ");
    menu.CloseLevel();
    menu.Finish();
    backend.Press(click);
    // Beside a chooser a click does nothing: Enter then takes the first.
    backend.Type("\r");
    EXPECT_EQ(menu.Run(console).key, chosen);
  }
}

// With SetTellsHelp the console's help context follows the highlighted
// item, so that F1 opens the help at it.
TEST(MenuHelp, TheContextIsTheHighlightedItem) {
  HeadlessBackend backend;
  Console console(backend);
  std::vector<int> contexts;
  console.set_help(
      [&](Console& c, int context) { contexts.push_back(context); });
  Menu menu;
  BuildBar(menu);
  menu.SetTellsHelp(true);
  backend.PressExtended(kScanF1);
  backend.PressExtended(kScanRight);
  backend.PressExtended(kScanF1);
  backend.PressExtended(kScanLeft);
  backend.PressExtended(kScanDown);
  backend.PressExtended(kScanDown);
  backend.PressExtended(kScanF1);
  backend.Type("\r");
  EXPECT_EQ(menu.Run(console).key, 12);
  EXPECT_EQ(contexts, (std::vector<int>{1, 2, 12}));
}

}  // namespace
}  // namespace matgame
