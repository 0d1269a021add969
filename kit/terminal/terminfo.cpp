#include "kit/terminal/terminfo.h"

#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace matgame {

namespace {

bool Present(const char* cap) {
  return cap != nullptr && cap != reinterpret_cast<char*>(-1) && *cap != '\0';
}

}  // namespace

TerminalAbilities ProbeTerminal(const char* term) {
  TerminalAbilities can;
  int status = 0;
  // setupterm only reads the entry; the terminal sees nothing.
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &status) != OK)
    return can;
  can.known = true;
  can.cursor_addressing = Present(tigetstr(const_cast<char*>("cup")));
  can.colors = tigetnum(const_cast<char*>("colors"));
  if (can.colors < 0)
    can.colors = 0;
  del_curterm(cur_term);
  return can;
}

std::string RefusalOf(const std::string& term, const TerminalAbilities& can) {
  const std::string advice =
      "; set TERM to the terminal's type (for example xterm-256color).";
  if (!can.known)
    return "Unknown terminal type \"" + term + "\"" + advice;
  std::string missing;
  if (!can.cursor_addressing)
    missing = "cannot move the cursor (no cup in its terminfo entry)";
  if (can.colors < 8) {
    if (!missing.empty())
      missing += " and ";
    missing +=
        "has " + std::to_string(can.colors) + " colours (the screens need 8)";
  }
  if (missing.empty())
    return "";
  return "The terminal type \"" + term + "\" " + missing + advice;
}

}  // namespace matgame
