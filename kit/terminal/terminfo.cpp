/*
 * Looks up a terminal type in the terminfo database and copies what it needs into ordinary
 * strings, numbers and key pairs. ProbeTerminal gathers just enough for RefusalOf to word a
 * refusal, while Load fills a whole Terminfo. Both make the entry current with setupterm, query
 * it, then free it with del_curterm, so nothing may keep a pointer into it past that point.
 * Strings with parameters are stored as templates and expanded at each use by ParamString.
 */
#include "kit/terminal/terminfo.h"

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace matgame {

namespace {

// Both of tigetstr's failures, null for a string the entry lacks and -1 for a name that is no
// string capability, come back as null. The result belongs to the current entry: copy it before
// del_curterm.
const char* Raw(const char* name) {
  const char* cap = tigetstr(const_cast<char*>(name));
  if (cap == nullptr || cap == reinterpret_cast<char*>(-1))
    return nullptr;
  return cap;
}

// Delays ("$<5>") are for terminals of the past; none is sent.
std::string WithoutPadding(const char* text) {
  std::string out;
  if (text == nullptr)
    return out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = p + 2;
      while (*close != '\0' && *close != '>')
        ++close;
      // p stops on the '>' and the loop's own step passes it, so "ab$<5>c" gives "abc"; an
      // unclosed "$<" is kept as text.
      if (*close == '>') {
        p = close;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string String(const char* name) {
  return WithoutPadding(Raw(name));
}

}  // namespace

TerminalAbilities ProbeTerminal(const char* term) {
  TerminalAbilities can;
  // Given a status pointer, setupterm returns its error; given null, it would print a message and
  // end the program.
  int status = 0;
  // setupterm only reads the entry; the terminal sees nothing.
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &status) != OK)
    return can;
  can.known = true;
  const char* cup = Raw("cup");
  can.cursor_addressing = cup != nullptr && *cup != '\0';
  can.colors = tigetnum(const_cast<char*>("colors"));
  // tigetnum answers with a negative number when the entry has no such value.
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
  // Both reasons can hold at once: without cup and with 2 colours, the two parts are joined by "
  // and ".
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

std::optional<Terminfo> Terminfo::Load(const char* term) {
  int status = 0;
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &status) != OK)
    return std::nullopt;
  Terminfo t;
  // Unlike in ProbeTerminal, missing numbers stay negative here.
  t.colors = tigetnum(const_cast<char*>("colors"));
  t.entry_rows = tigetnum(const_cast<char*>("lines"));
  t.entry_columns = tigetnum(const_cast<char*>("cols"));
  t.auto_margins = tigetflag(const_cast<char*>("am")) > 0;
  t.eat_newline = tigetflag(const_cast<char*>("xenl")) > 0;
  static const std::pair<std::string Terminfo::*, const char*> kStrings[] = {
      {&Terminfo::reset_look, "sgr0"},    {&Terminfo::bold, "bold"},
      {&Terminfo::clear, "clear"},        {&Terminfo::enter_screen, "smcup"},
      {&Terminfo::leave_screen, "rmcup"}, {&Terminfo::keypad_on, "smkx"},
      {&Terminfo::keypad_off, "rmkx"},    {&Terminfo::hide_cursor, "civis"},
      {&Terminfo::show_cursor, "cnorm"},  {&Terminfo::ring, "bel"},
      {&Terminfo::margins_off, "rmam"},   {&Terminfo::margins_on, "smam"},
      {&Terminfo::scroll_up_one, "ind"},  {&Terminfo::scroll_down_one, "ri"},
  };
  for (const auto& [member, name] : kStrings)
    t.*member = String(name);
  static const std::pair<ParamString Terminfo::*, const char*> kParams[] = {
      {&Terminfo::cursor_to, "cup"},    {&Terminfo::column_to, "hpa"},
      {&Terminfo::row_to, "vpa"},       {&Terminfo::right, "cuf"},
      {&Terminfo::left, "cub"},         {&Terminfo::up, "cuu"},
      {&Terminfo::down, "cud"},         {&Terminfo::foreground, "setaf"},
      {&Terminfo::background, "setab"}, {&Terminfo::scroll_region, "csr"},
      {&Terminfo::scroll_up, "indn"},   {&Terminfo::scroll_down, "rin"},
  };
  for (const auto& [member, name] : kParams)
    t.*member = ParamString(String(name));
  struct KeyCap {
    const char* name;
    KeyPress key;
  };
  // One PC key may have several sequences: khome and ka1 both give Home.
  static const KeyCap kKeyCaps[] = {
      {"kcuu1", Extended(kScanUp)},   {"kcud1", Extended(kScanDown)},
      {"kcub1", Extended(kScanLeft)}, {"kcuf1", Extended(kScanRight)},
      {"khome", Extended(kScanHome)}, {"kend", Extended(kScanEnd)},
      {"kpp", Extended(kScanPgUp)},   {"knp", Extended(kScanPgDn)},
      {"kich1", Extended(kScanIns)},  {"kdch1", Extended(kScanDel)},
      {"ka1", Extended(kScanHome)},   {"kc1", Extended(kScanEnd)},
      {"ka3", Extended(kScanPgUp)},   {"kc3", Extended(kScanPgDn)},
      {"kent", Char(kKeyEnter)},
  };
  for (const KeyCap& k : kKeyCaps)
    if (const char* seq = Raw(k.name))
      t.keys.emplace_back(seq, k.key);
  if (const char* mouse = Raw("kmous"); mouse != nullptr && *mouse != '\0') {
    if (const char* xm = Raw("XM"); xm != nullptr && *xm != '\0') {
      t.mouse_on = WithoutPadding(tiparm(xm, 1));
      t.mouse_off = WithoutPadding(tiparm(xm, 0));
    } else {
      t.mouse_on = "\033[?1000h\033[?1006h";
      t.mouse_off = "\033[?1006l\033[?1000l";
    }
  }
  // Counts on the scan codes of F1 to F10 being consecutive: kf3 gives kScanF1 + 2.
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "kf" + std::to_string(n);
    if (const char* seq = Raw(name.c_str()))
      t.keys.emplace_back(seq,
                          Extended(static_cast<std::uint8_t>(kScanF1 + n - 1)));
  }
  del_curterm(cur_term);
  return t;
}

std::string ParamString::operator()(int p1, int p2) const {
  if (text_.empty())
    return text_;
  // tiparm's result lies in a buffer the next call reuses, so it is copied at once. A cup of
  // "\033[%i%p1%d;%p2%dH" called with (4, 9) gives "\033[5;10H", as %i adds one to both.
  return WithoutPadding(tiparm(text_.c_str(), p1, p2));
}

}  // namespace matgame
