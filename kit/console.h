// The one object an action is handed: the screen, the keyboard and sound,
// over a back end (the terminal, or the headless one of the tests).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "kit/keys.h"
#include "kit/screen.h"

namespace matgame {

// What a back end does. The console calls Present before every wait, so the
// user sees the screen whenever the program waits; actions never refresh.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Present(const Screen& screen) = 0;
  // Waits for the next key.
  virtual KeyPress NextKey() = 0;
  // A tone of `hz` for `ms` milliseconds (the terminal rings its bell).
  virtual void Tone(int hz, int ms) = 0;
  // Waits `ms` milliseconds; keys typed meanwhile stay buffered.
  virtual void Pause(int ms) = 0;
  // True when keys have been typed that the program has not read yet.
  virtual bool KeysWaiting() { return false; }
};

class Console {
 public:
  explicit Console(Backend& backend);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }

  // One character; an extended key gives 0 and its scan code on the next call
  // (a mouse report kScanMouse, its details in last_mouse()).
  int ReadKey();
  // One key as a KeyPress (drains a pending scan code of ReadKey first).
  KeyPress ReadKeyPress();
  // The mouse report ReadKey last gave as kScanMouse.
  const KeyPress& last_mouse() const { return last_mouse_; }

  // The help F1 opens wherever a key is read: the key reads call it with
  // the context in force, and the screen comes back as it was when it
  // returns; the F1 itself is never read. F1 inside the help opens nothing
  // more. Without a help F1 is a key like any other.
  using Help = std::function<void(Console&, int context)>;
  void set_help(Help help) { help_ = std::move(help); }
  // Where the user is, for the help (the program's menu keys).
  void set_help_context(int context) { help_context_ = context; }
  int help_context() const { return help_context_; }

  // Sound at `hz` for `ms` milliseconds, then silence.
  void Tone(int hz, int ms);
  void Delay(int ms);
  // A delay that only paces a step the user sees (a viewer's scroll): none
  // while keys wait, so that keys typed ahead, Esc among them, are answered
  // at once.
  void StepDelay(int ms);

 private:
  Backend& backend_;
  Screen screen_;
  int pending_scan_ = -1;
  KeyPress last_mouse_;
  Help help_;
  int help_context_ = 0;
  bool in_help_ = false;
};

// The system's one sound: 200 Hz.
inline constexpr int kToneHz = 200;

}  // namespace matgame
