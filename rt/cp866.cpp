#include "rt/cp866.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace matgame {

namespace {

// Code points 0x80 and up with their bytes, sorted for binary search.
std::vector<std::pair<char32_t, unsigned char>> MakeReverseTable() {
  std::vector<std::pair<char32_t, unsigned char>> table;
  for (int i = 0; i < 256; ++i) {
    char32_t c = kCp866Glyphs[static_cast<std::size_t>(i)];
    // ASCII stands for itself; the blank shown for 0 is ASCII too.
    if (c >= 0x80)
      table.emplace_back(c, static_cast<unsigned char>(i));
  }
  std::sort(table.begin(), table.end());
  return table;
}

int LookUp(char32_t c) {
  if (c < 0x80)
    return static_cast<int>(c);
  // Built once, on the first non-ASCII lookup, then shared by later calls.
  static const auto table = MakeReverseTable();
  // Byte 0 makes the key sort no later than an entry for c, so the search cannot step past it.
  auto it = std::lower_bound(table.begin(), table.end(),
                             std::pair<char32_t, unsigned char>{c, 0});
  if (it == table.end() || it->first != c)
    return -1;
  return it->second;
}

}  // namespace

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For U+0416, 0x416 >> 6 is 0x10, giving 0xD0; the low six bits, 0x16, give 0x96.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

namespace {

// Each byte's UTF-8 bytes (every glyph is below U+10000: at most three) and
// their count in the fourth.
struct Utf8OfByte {
  char bytes[4];
};
static_assert(std::all_of(kCp866Glyphs.begin(),
                          kCp866Glyphs.end(),
                          [](char32_t c) { return c < 0x10000; }));
constexpr std::array<Utf8OfByte, 256> kUtf8OfByte = [] {
  std::array<Utf8OfByte, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const char32_t c = Cp866ToUnicode(static_cast<unsigned char>(i));
    Utf8OfByte& u = table[static_cast<std::size_t>(i)];
    if (c < 0x80) {
      u = {{static_cast<char>(c), 0, 0, 1}};
    } else if (c < 0x800) {
      u = {{static_cast<char>(0xC0 | (c >> 6)),
            static_cast<char>(0x80 | (c & 0x3F)), 0, 2}};
    } else {
      u = {{static_cast<char>(0xE0 | (c >> 12)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F)), 3}};
    }
  }
  return table;
}();

}  // namespace

std::string Cp866ToUtf8(std::string_view cp866) {
  // Room for three bytes a byte, each entry copied whole (its four bytes)
  // and the end moved by its count; cut to size at the end.
  std::string out(cp866.size() * 3 + 1, '\0');
  char* p = out.data();
  for (char byte : cp866) {
    const Utf8OfByte& u = kUtf8OfByte[static_cast<unsigned char>(byte)];
    std::memcpy(p, u.bytes, 4);
    p += u.bytes[3];
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

std::string Utf8ToCp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    // The decoder has already advanced i on failure, so skipping cannot loop forever.
    if (!DecodeUtf8(utf8, i, c))
      continue;
    int code = LookUp(c);
    if (code >= 0)
      out.push_back(static_cast<char>(code));
  }
  return out;
}

}  // namespace matgame
