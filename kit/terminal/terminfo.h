// What the terminfo entry of a terminal type says, read without touching
// the terminal: whether the program can run on it, and the strings its
// output and keys are made of. Kept apart from the back end: term.h defines
// macros (lines, columns, bell...) that must not reach other code.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/keys.h"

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

// A string with parameters, expanded on use; empty where the type has none.
class ParamString {
 public:
  ParamString() = default;
  explicit ParamString(std::string text) : text_(std::move(text)) {}
  std::string operator()(int p1, int p2 = 0) const;
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

// One terminal type's strings, padding removed; a string is empty where the
// type has none.
class Terminfo {
 public:
  static std::optional<Terminfo> Load(const char* term);

  ParamString cursor_to;      // cup: row, column (0-based)
  ParamString column_to;      // hpa
  ParamString row_to;         // vpa
  ParamString right;          // cuf
  ParamString left;           // cub
  ParamString up;             // cuu
  ParamString down;           // cud
  ParamString foreground;     // setaf
  ParamString background;     // setab
  ParamString scroll_region;  // csr: top, bottom row
  ParamString scroll_up;      // indn: lines
  ParamString scroll_down;    // rin
  int colors = 0;
  int entry_rows = 0;  // the size the entry states
  int entry_columns = 0;
  bool auto_margins = false;    // am
  bool eat_newline = false;     // xenl: the last column does not wrap yet
  std::string reset_look;       // sgr0
  std::string bold;             // bold
  std::string clear;            // clear
  std::string enter_screen;     // smcup
  std::string leave_screen;     // rmcup
  std::string keypad_on;        // smkx
  std::string keypad_off;       // rmkx
  std::string hide_cursor;      // civis
  std::string show_cursor;      // cnorm
  std::string ring;             // bel
  std::string margins_off;      // rmam
  std::string margins_on;       // smam
  std::string scroll_up_one;    // ind
  std::string scroll_down_one;  // ri
  // Mouse reporting in xterm's SGR form, where the type knows a mouse
  // (kmous): the type's own XM string, or xterm's modes 1000 and 1006.
  // Empty where it knows none.
  std::string mouse_on;
  std::string mouse_off;
  // The sequences the type's keys send, as PC keys.
  std::vector<std::pair<std::string, KeyPress>> keys;
};

}  // namespace matgame
