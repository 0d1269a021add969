// The one object an action is handed: the screen, the keyboard and sound,
// over a back end (the terminal, or the headless one of the tests).
#pragma once

#include <cstdint>
#include <deque>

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
};

class Console {
 public:
  explicit Console(Backend& backend);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }

  // One character; an extended key gives 0 and its scan code on the next call.
  int ReadKey();
  // One key as a KeyPress (drains a pending scan code of ReadKey first).
  KeyPress ReadKeyPress();

  // Sound at `hz` for `ms` milliseconds, then silence.
  void Tone(int hz, int ms);
  void Delay(int ms);

 private:
  Backend& backend_;
  Screen screen_;
  int pending_scan_ = -1;
};

// The system's one sound: 200 Hz.
inline constexpr int kToneHz = 200;

}  // namespace matgame
