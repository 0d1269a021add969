// The real terminal, through its terminfo entry: the screen model drawn as
// Unicode glyphs in the terminal's colours (only the cells that changed,
// see kit/screen_diff.h), keys turned into PC key codes (kit/key_decoder.h).
// Only this folder sees ncurses' terminfo.
#pragma once

#include <memory>
#include <stdexcept>

#include "kit/console.h"

namespace matgame {

// The terminal cannot be used (no UTF-8 locale, unknown terminal type, no
// terminal at all), or has gone while reading keys. what() is a message for
// the user, to print once the back end is destroyed.
class TerminalSetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One per program. The constructor takes over the terminal (throws
// TerminalSetupError when it cannot); the destructor gives it back. The
// terminal is also given back at exit() and on SIGINT, SIGTERM, SIGHUP,
// SIGQUIT and SIGABRT.
class TerminalBackend : public Backend {
 public:
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Sends only the cells that changed since the last call.
  void Present(const Screen& screen) override;
  KeyPress NextKey() override;
  void Tone(int hz, int ms) override;
  void Pause(int ms) override;
  bool KeysWaiting() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Puts the terminal back in its normal mode (echo, line input, cursor).
// Safe to call more than once, and when no TerminalBackend exists.
void RestoreTerminal();

}  // namespace matgame
