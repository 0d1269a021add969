// A tiny program over the terminal back end for the end-to-end tests: it
// shows every key it reads, a palette of attributes, and the cursor at a
// known place, so tests can see what the back end makes of a real terminal.
//   row 2: "n=<keys read> ch=<character> scan=<scan code>"
//   row 4: "X" in foreground 0..15 on black; row 5: "X" white on 0..7
//   cursor at (5, 10), or hidden after "H"
// "Q" ends with code 7; "X" calls exit(5), skipping every destructor; "B"
// rings the tone; "P" pauses 2 seconds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/console.h"
#include "kit/terminal/terminal_backend.h"

int main() {
  using namespace matgame;
  try {
    TerminalBackend backend;
    Console console(backend);
    Screen& screen = console.screen();
    screen.PutText(1, 1, "KEY PROBE", 0x07);
    for (int fg = 0; fg < 16; ++fg)
      screen.PutText(1 + fg, 4, "X", static_cast<std::uint8_t>(fg));
    for (int bg = 0; bg < 8; ++bg)
      screen.PutText(1 + bg, 5, "X", static_cast<std::uint8_t>(bg * 16 + 15));
    screen.PutText(1, 25, "bottom row", 0x07);
    screen.PutText(80, 25, "#", 0x07);
    int count = 0;
    for (;;) {
      screen.GoToXY(5, 10);
      const KeyPress key = console.ReadKeyPress();
      ++count;
      std::string line = "n=" + std::to_string(count) +
                         " ch=" + std::to_string(key.ch) +
                         " scan=" + std::to_string(key.scan);
      line.resize(40, ' ');
      screen.PutText(1, 2, line, 0x07);
      switch (key.ch) {
        case 'Q':
          return 7;
        case 'X':
          std::exit(5);
        case 'H':
          screen.set_cursor_visible(!screen.cursor_visible());
          break;
        case 'B':
          console.Tone(kToneHz, 80);
          break;
        case 'P':
          console.Delay(2000);
          break;
        default:
          break;
      }
    }
  } catch (const TerminalSetupError& error) {
    std::fprintf(stderr, "key_probe: %s\n", error.what());
    return 2;
  }
}
