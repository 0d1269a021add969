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
    char32_t c = 0;
    const bool decoded = matgame::DecodeUtf8(text, pos, c);
    if (decoded && c == '\n') {
      out += "\r\n";
      ++line;
      width = 0;
      continue;
    }
    if (!decoded)
      return Fail(input, line, "not UTF-8");
    if (c < 0x20 || c == 0x7F)
      return Fail(input, line, "control character (tab, CR?)");
    const int code = matgame::UnicodeToCp866(c);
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
