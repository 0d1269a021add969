#include "kit/menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

}  // namespace
}  // namespace matgame
