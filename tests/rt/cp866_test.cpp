#include "rt/cp866.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace matgame {
namespace {

std::string AllBytesFrom(int first) {
  std::string bytes;
  for (int b = first; b < 256; ++b)
    bytes.push_back(static_cast<char>(b));
  return bytes;
}

// The whole code page as a PC screen shows it, sixteen bytes a row, written
// out here apart from the program's table: the glyphs of the control codes,
// ASCII, the Russian letters, the box and block characters and the rest.
// Byte 0 shows as a blank; byte 0xFF is the no-break space.
constexpr const char* kReferenceRows[16] = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",      "►◄↕‼¶§▬↨↑↓→←∟↔▲▼", " !\"#$%&'()*+,-./",
    "0123456789:;<=>?",      "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_",
    "`abcdefghijklmno",      "pqrstuvwxyz{|}~⌂", "АБВГДЕЖЗИЙКЛМНОП",
    "РСТУФХЦЧШЩЪЫЬЭЮЯ",      "абвгдежзийклмноп", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",      "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "рстуфхцчшщъыьэюя",
    "ЁёЄєЇїЎў°∙·√№¤■\u00A0",
};

TEST(Cp866, EveryByteShowsItsGlyphFromTheReferenceTable) {
  for (int row = 0; row < 16; ++row) {
    std::string bytes;
    for (int b = row * 16; b < row * 16 + 16; ++b)
      bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(Cp866ToUtf8(bytes), kReferenceRows[row]) << "row " << row;
    // And back: every glyph is its byte again (byte 0's blank is 0x20).
    if (row == 0)
      bytes[0] = ' ';
    EXPECT_EQ(Utf8ToCp866(kReferenceRows[row]), bytes) << "row " << row;
  }
}

TEST(Cp866, EveryByteButZeroSurvivesTheRoundTrip) {
  const std::string bytes = AllBytesFrom(1);
  EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(bytes)), bytes);
  // 0 shows as a blank, which comes back as the blank.
  EXPECT_EQ(Cp866ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp866, ScreenTextHasNoControlCharacters) {
  const std::string text = Cp866ToUtf8(AllBytesFrom(0));
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "byte " << int{b};
  }
}

TEST(Cp866, GlyphsOfTheControlCodes) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {0x01, "☺"}, {0x02, "☻"},      {0x03, "♥"}, {0x07, "•"}, {0x08, "◘"},
      {0x0A, "◙"}, {0x0D, "♪"},      {0x10, "►"}, {0x13, "‼"}, {0x14, "¶"},
      {0x15, "§"}, {0x18, "↑"},      {0x1A, "→"}, {0x1B, "←"}, {0x1F, "▼"},
      {0x7F, "⌂"}, {0xB3, "│"},      {0xCD, "═"}, {0xD5, "╒"}, {0xF0, "Ё"},
      {0xFC, "№"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp866ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << int{c.byte};
  }
}

TEST(Cp866, UpperHalfAgreesWithIconv) {
  iconv_t cd = iconv_open("UTF-8", "CP866");
  if (cd == reinterpret_cast<iconv_t>(-1))
    GTEST_SKIP() << "no CP866 iconv";
  for (int b = 128; b < 256; ++b) {
    char in = static_cast<char>(b);
    char out[8] = {};
    char* in_ptr = &in;
    char* out_ptr = out;
    std::size_t in_left = 1, out_left = sizeof out;
    ASSERT_NE(iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left),
              static_cast<std::size_t>(-1));
    EXPECT_EQ(Cp866ToUtf8(std::string(1, in)),
              std::string(out, sizeof out - out_left))
        << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp866, LiteralIsCp866AtCompileTime) {
  constexpr std::string_view menu = "Ввод данных"_cp;
  static_assert(menu.size() == 11);
  EXPECT_EQ(menu, "\x82\xA2\xAE\xA4 \xA4\xA0\xAD\xAD\xEB\xE5");
  EXPECT_EQ("╒═╕│"_cp, "\xD5\xCD\xB8\xB3");
  EXPECT_EQ("Ёё№ Яя"_cp, "\xF0\xF1\xFC \x9F\xEF");
  EXPECT_EQ("abc 1.5"_cp, "abc 1.5");
  EXPECT_EQ(""_cp, "");
}

TEST(Cp866, Utf8ToCp866DropsWhatItCannotHold) {
  struct Case {
    std::string utf8;
    std::string cp866;
  } cases[] = {
      {"a€b", "ab"},  // no such character in CP866
      {"a\xFF"
       "b",
       "ab"},  // not UTF-8
      {"\xD0"
       "A",
       "A"},                       // cut short: the next byte still counts
      {"\xC0\x80x", "x"},          // overlong
      {"\xED\xA0\x80y", "y"},      // surrogate
      {"\xF4\x90\x80\x80z", "z"},  // beyond U+10FFFF
      {"Я\xD0", "\x9F"},           // cut at the end
      {"\r\n\t", "\r\n\t"},        // ASCII controls stay themselves
      {"☺→⌂", "\x01\x1A\x7F"},     // glyphs back to their codes
      {"😀", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp866(c.utf8), c.cp866) << c.utf8;
  }
}

// The one decoder: what it reads and how far it moves, which the key
// decoder and the conversions rely on to resynchronise.
TEST(Cp866, DecodeUtf8ReadsOneCharacterAndSaysHowFar) {
  struct Case {
    std::string bytes;
    bool ok;
    char32_t c;  // when ok
    std::size_t end;
  } cases[] = {
      {"A", true, U'A', 1},
      {"\x7F", true, 0x7F, 1},
      {"\xC2\xA0", true, 0xA0, 2},
      {"Жx", true, U'Ж', 2},
      {"\xE2\x94\x80", true, 0x2500, 3},
      {"\xEF\xBF\xBF", true, 0xFFFF, 3},
      {"\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"\x80", false, 0, 1},              // a continuation byte alone
      {"\xC0\x80", false, 0, 1},          // overlong lead
      {"\xE0\x80\x80", false, 0, 3},      // overlong
      {"\xF0\x80\x80\x80", false, 0, 4},  // overlong
      {"\xED\xA0\x80", false, 0, 3},      // surrogate
      {"\xF4\x90\x80\x80", false, 0, 4},  // past U+10FFFF
      {"\xF5\x80\x80\x80", false, 0, 1},  // no such lead
      {"\xD0", false, 0, 1},              // cut at the end
      {"\xE2\x94", false, 0, 2},          // cut at the end
      {"\xD0"
       "A",
       false, 0, 1},  // the breaking byte is left to start the next one
  };
  for (const Case& c : cases) {
    std::size_t i = 0;
    char32_t got = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, i, got), c.ok) << c.bytes;
    EXPECT_EQ(i, c.end) << c.bytes;
    if (c.ok) {
      EXPECT_EQ(got, c.c) << c.bytes;
    }
  }
  static_assert(Utf8SequenceLength(0xD0) == 2 && Utf8SequenceLength(0xC1) == 0);
}

TEST(Cp866, EncodeUtf8Lengths) {
  EXPECT_EQ(EncodeUtf8(U'A'), "A");
  EXPECT_EQ(EncodeUtf8(U'\u00A0'), "\xC2\xA0");
  EXPECT_EQ(EncodeUtf8(U'Ж'), "\xD0\x96");
  EXPECT_EQ(EncodeUtf8(U'\u2500'), "\xE2\x94\x80");
  EXPECT_EQ(EncodeUtf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace matgame
