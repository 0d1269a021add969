// What the terminfo entry of a terminal type says it can do, read without
// touching the terminal. Kept apart from the back end: term.h defines
// macros (lines, columns, bell...) that must not reach other code.
#pragma once

#include <string>

namespace matgame {

struct TerminalAbilities {
  bool known = false;              // terminfo has an entry for the type
  bool cursor_addressing = false;  // cup
  int colors = 0;                  // 0 when the entry states none
};

TerminalAbilities ProbeTerminal(const char* term);

// Why the program cannot run on a terminal of these abilities, as one line
// for the user; empty when it can.
std::string RefusalOf(const std::string& term, const TerminalAbilities& can);

}  // namespace matgame
