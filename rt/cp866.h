// CP866, the program's one character set: every text inside the program is a
// string of CP866 bytes, one byte per screen column.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace matgame {

// The glyph a PC screen shows for each byte. Codes 0-31 and 127 are glyphs,
// never control characters, so no byte can send a control sequence.
inline constexpr std::array<char32_t, 256> kCp866Glyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660',
    U'\u2022', U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A',
    U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6',
    U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190',
    U'\u221F', U'\u2194', U'\u25B2', U'\u25BC', U' ',      U'!',      U'"',
    U'#',      U'$',      U'%',      U'&',      U'\'',     U'(',      U')',
    U'*',      U'+',      U',',      U'-',      U'.',      U'/',      U'0',
    U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',
    U'?',      U'@',      U'A',      U'B',      U'C',      U'D',      U'E',
    U'F',      U'G',      U'H',      U'I',      U'J',      U'K',      U'L',
    U'M',      U'N',      U'O',      U'P',      U'Q',      U'R',      U'S',
    U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',      U'Z',
    U'[',      U'\\',     U']',      U'^',      U'_',      U'`',      U'a',
    U'b',      U'c',      U'd',      U'e',      U'f',      U'g',      U'h',
    U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',
    U'w',      U'x',      U'y',      U'z',      U'{',      U'|',      U'}',
    U'~',      U'\u2302', U'А',      U'Б',      U'В',      U'Г',      U'Д',
    U'Е',      U'Ж',      U'З',      U'И',      U'Й',      U'К',      U'Л',
    U'М',      U'Н',      U'О',      U'П',      U'Р',      U'С',      U'Т',
    U'У',      U'Ф',      U'Х',      U'Ц',      U'Ч',      U'Ш',      U'Щ',
    U'Ъ',      U'Ы',      U'Ь',      U'Э',      U'Ю',      U'Я',      U'а',
    U'б',      U'в',      U'г',      U'д',      U'е',      U'ж',      U'з',
    U'и',      U'й',      U'к',      U'л',      U'м',      U'н',      U'о',
    U'п',      U'░',      U'▒',      U'▓',      U'│',      U'┤',      U'╡',
    U'╢',      U'╖',      U'╕',      U'╣',      U'║',      U'╗',      U'╝',
    U'╜',      U'╛',      U'┐',      U'└',      U'┴',      U'┬',      U'├',
    U'─',      U'┼',      U'╞',      U'╟',      U'╚',      U'╔',      U'╩',
    U'╦',      U'╠',      U'═',      U'╬',      U'╧',      U'╨',      U'╤',
    U'╥',      U'╙',      U'╘',      U'╒',      U'╓',      U'╫',      U'╪',
    U'┘',      U'┌',      U'█',      U'▄',      U'▌',      U'▐',      U'▀',
    U'р',      U'с',      U'т',      U'у',      U'ф',      U'х',      U'ц',
    U'ч',      U'ш',      U'щ',      U'ъ',      U'ы',      U'ь',      U'э',
    U'ю',      U'я',      U'Ё',      U'ё',      U'Є',      U'є',      U'Ї',
    U'ї',      U'Ў',      U'ў',      U'°',      U'∙',      U'·',      U'√',
    U'№',      U'¤',      U'■',      U'\u00A0',
};

// The byte for a Unicode character, or -1 when CP866 has none. ASCII maps to
// itself (control characters included); the glyphs of 0-31 and 127 map back
// to those codes.
constexpr int UnicodeToCp866(char32_t c) {
  if (c < 0x80)
    return static_cast<int>(c);
  for (int i = 0; i < 256; ++i) {
    if (kCp866Glyphs[static_cast<std::size_t>(i)] == c &&
        (i < 0x20 || i >= 0x7F))
      return i;
  }
  return -1;
}

// The glyph of one byte.
constexpr char32_t Cp866ToUnicode(unsigned char byte) {
  return kCp866Glyphs[byte];
}

// UTF-8, decoded here only: the source's literals, the typed keys, the
// printer's and the texts' edges all come through these two.
//
// The length of the character a lead byte starts: 1 to 4, or 0 for a byte
// that starts none (a continuation byte, 0xC0, 0xC1, 0xF5 and above).
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

// Decodes one character of `text` at `i` (i < text.size()); false when the
// bytes there are not a well-formed character (overlong forms, surrogates
// and code points past U+10FFFF included). `i` moves past what was read
// either way; a byte that breaks a character is not consumed, since it may
// start the next one.
constexpr bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  const std::size_t length = Utf8SequenceLength(lead);
  if (length == 0)
    return false;
  constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
  if (length == 1) {
    c = lead;
    return true;
  }
  c = static_cast<char32_t>(lead & (0x7Fu >> length));
  for (std::size_t k = 1; k < length; ++k) {
    if (i >= text.size())
      return false;
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80)
      return false;
    c = (c << 6) | (next & 0x3Fu);
    ++i;
  }
  return c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Whole-text conversions at the program's edges (terminal, printer).
// Utf8ToCp866 drops characters CP866 cannot hold and bytes that are not UTF-8.
std::string Cp866ToUtf8(std::string_view cp866);
std::string Utf8ToCp866(std::string_view utf8);
// One Unicode character as UTF-8.
std::string EncodeUtf8(char32_t c);

namespace cp866_detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i)
      bytes[i] = text[i];
  }
};

template <std::size_t N>
struct Cp866Literal {
  char bytes[N]{};
  std::size_t size = 0;
};

template <Utf8Literal S>
constexpr auto ToCp866() {
  constexpr std::size_t n = sizeof(S.bytes);
  Cp866Literal<n> out;
  // The last byte is the literal's terminating NUL.
  const std::string_view text(S.bytes, n - 1);
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    if (!DecodeUtf8(text, i, c))
      throw "not UTF-8";  // a compile-time error
    const int code = UnicodeToCp866(c);
    if (code < 0)
      throw "character not in CP866";  // a compile-time error
    out.bytes[out.size++] = static_cast<char>(code);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kCp866Of = ToCp866<S>();

}  // namespace cp866_detail

// "Ввод данных"_cp: a UTF-8 literal in the source, CP866 bytes in the program.
template <cp866_detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {cp866_detail::kCp866Of<S>.bytes, cp866_detail::kCp866Of<S>.size};
}

}  // namespace matgame
