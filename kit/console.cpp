/*
 * Stands between the actions and a Backend, presenting the screen before it waits for a key, a
 * tone or a pause. ReadKey splits an extended key over two calls through pending_scan_, which both
 * key reads empty before they ask the back end. It gets new keys from ReadKeyPress, so the F1 help
 * works for both.
 */
#include "kit/console.h"

namespace matgame {

namespace {
// A PC speaker's BEL: short and higher than the program's own tone.
constexpr int kBellHz = 800;
constexpr int kBellMs = 50;
}  // namespace

Console::Console(Backend& backend) : backend_(backend) {
  screen_.set_bell_handler([this] { Tone(kBellHz, kBellMs); });
}

KeyPress Console::ReadKeyPress() {
  // A mouse report comes from last_mouse_, since the scan code alone lacks its details.
  if (pending_scan_ >= 0) {
    KeyPress key = pending_scan_ == kScanMouse
                       ? last_mouse_
                       : Extended(static_cast<std::uint8_t>(pending_scan_));
    pending_scan_ = -1;
    return key;
  }
  for (;;) {
    backend_.Present(screen_);
    const KeyPress key = backend_.NextKey();
    if (key != Extended(kScanF1) || !help_ || in_help_)
      return key;
    // The whole screen, window, cursor and colours come back after it.
    const Screen saved = screen_;
    in_help_ = true;
    try {
      help_(*this, help_context_);
    } catch (...) {
      // Were the flag left set, later F1 presses would be returned as ordinary keys.
      in_help_ = false;
      screen_ = saved;
      throw;
    }
    in_help_ = false;
    screen_ = saved;
  }
}

int Console::ReadKey() {
  if (pending_scan_ >= 0) {
    int scan = pending_scan_;
    pending_scan_ = -1;
    return scan;
  }
  KeyPress key = ReadKeyPress();
  if (key.ch == 0) {
    pending_scan_ = key.scan;
    if (IsMouse(key))
      last_mouse_ = key;
    return 0;
  }
  return key.ch;
}

void Console::Tone(int hz, int ms) {
  backend_.Present(screen_);
  backend_.Tone(hz, ms);
}

void Console::Delay(int ms) {
  backend_.Present(screen_);
  backend_.Pause(ms);
}

void Console::StepDelay(int ms) {
  // A scan code still owed by ReadKey counts as a waiting key.
  if (pending_scan_ >= 0 || backend_.KeysWaiting())
    return;
  Delay(ms);
}

}  // namespace matgame
