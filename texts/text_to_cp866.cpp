// Build tool: turns a UTF-8 text with LF line ends into the program's form,
// CP866 with CR LF. Refuses a character CP866 cannot hold, a control
// character, and (with --max-width) a line wider than the limit, naming the
// line, so a wrong text stops the build instead of showing garbage.
//
//   text_to_cp866 [--max-width N] input output

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "rt/cp866.h"

namespace {

// One character of `text` from `pos`; -1 when the bytes are not UTF-8.
long DecodeUtf8(std::string_view text, std::size_t& pos) {
  const unsigned char lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80)
    return lead;
  int extra = 0;
  long c = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return -1;
  }
  for (int k = 0; k < extra; ++k) {
    if (pos >= text.size())
      return -1;
    const unsigned char next = static_cast<unsigned char>(text[pos++]);
    if ((next & 0xC0) != 0x80)
      return -1;
    c = (c << 6) | (next & 0x3F);
  }
  return c;
}

bool IsControlByte(int code) {
  switch (code) {
    case 0:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 26:
      return true;
    default:
      return false;
  }
}

int Fail(const std::string& input, int line, const std::string& why) {
  std::cerr << input << ":" << line << ": " << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  long max_width = 0;
  if (argc == 5 && std::string_view(argv[1]) == "--max-width") {
    max_width = std::strtol(argv[2], nullptr, 10);
    arg = 3;
  } else if (argc != 3) {
    std::cerr << "usage: text_to_cp866 [--max-width N] input output\n";
    return 2;
  }
  const std::string input = argv[arg];
  const std::string output = argv[arg + 1];

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input << ": cannot be read\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in),
                         std::istreambuf_iterator<char>()};

  std::string out;
  int line = 1;
  long width = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const long c = DecodeUtf8(text, pos);
    if (c == '\n') {
      out += "\r\n";
      ++line;
      width = 0;
      continue;
    }
    if (c < 0)
      return Fail(input, line, "not UTF-8");
    if (c < 0x20 || c == 0x7F)
      return Fail(input, line, "control character (tab, CR?)");
    const int code = matgame::UnicodeToCp866(static_cast<char32_t>(c));
    if (code < 0)
      return Fail(input, line, "character not in CP866");
    // Glyphs whose byte a screen or a reader takes as a control: BEL, BS,
    // tab, LF, FF, CR, and Ctrl+Z, which ends the text ("→").
    if (IsControlByte(code))
      return Fail(input, line, "glyph whose byte is a control code");
    out += static_cast<char>(code);
    if (max_width > 0 && ++width > max_width)
      return Fail(input, line, "line wider than " + std::to_string(max_width));
  }
  if (!text.empty() && text.back() != '\n')
    out += "\r\n";  // every line of the program's files ends with CR LF

  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file) {
    std::remove(output.c_str());
    std::cerr << output << ": cannot be written\n";
    return 1;
  }
  return 0;
}
