// The back end of the tests: keys from a script, a virtual clock, a log of
// tones, and the screen as text and attributes.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kit/console.h"

namespace matgame {

// Thrown when the program waits for a key and the script has none left.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

struct ToneRecord {
  int hz;
  int ms;
  long long at_ms;  // virtual time when it started
};

class HeadlessBackend : public Backend {
 public:
  void Present(const Screen& screen) override;
  KeyPress NextKey() override;
  void Tone(int hz, int ms) override;
  void Pause(int ms) override;

  // Script: UTF-8 text, each character one key (Cyrillic turned to CP866;
  // "\r" is Enter, "\x1b" Esc); and single keys.
  void Type(std::string_view utf8);
  void Press(KeyPress key);
  void PressExtended(std::uint8_t scan) { Press(Extended(scan)); }
  std::size_t KeysLeft() const { return keys_.size(); }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  const std::vector<int>& pauses() const { return pauses_; }
  long long now_ms() const { return now_ms_; }
  int presents() const { return presents_; }
  // The screen as it was last presented.
  const Screen& shown() const { return shown_; }

 private:
  std::deque<KeyPress> keys_;
  std::vector<ToneRecord> tones_;
  std::vector<int> pauses_;
  long long now_ms_ = 0;
  int presents_ = 0;
  Screen shown_;
};

// Snapshot helpers: 25 rows of UTF-8 text, and 25 rows of attribute bytes in
// hex ("1F1F1F..."), kept apart so text and colour fail separately.
std::vector<std::string> ScreenText(const Screen& screen);
std::vector<std::string> ScreenAttributes(const Screen& screen);
// Text of cells x..x+length-1 of row y, as UTF-8.
std::string TextAt(const Screen& screen, int x, int y, int length);
// Attribute bytes of one row span, in hex.
std::string AttributesAt(const Screen& screen, int x, int y, int length);

}  // namespace matgame
