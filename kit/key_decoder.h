// The bytes a terminal sends for keys, turned into PC key codes, and its
// mouse reports into mouse events (a press of the left button, a turn of
// the wheel). Pure: the caller reads the bytes and passes the time, so a
// test can feed bytes, advance its clock and expect the key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/keys.h"

namespace matgame {

// Short enough that Esc feels immediate, long enough for a sequence sent
// over a slow link to arrive whole.
inline constexpr int kDefaultEscDelayMs = 25;

// The Esc delay an ESCDELAY value asks for (milliseconds, as curses programs
// read it), or the default when it is unset or not a number of 0..10000.
int EscDelayFrom(const char* escdelay);

class KeyDecoder {
 public:
  // Knows the sequences of the usual terminals (xterm and its kin, rxvt,
  // the Linux console) in both cursor-key modes.
  explicit KeyDecoder(int esc_delay_ms = kDefaultEscDelayMs);

  // Teaches one more sequence (a terminal's own, from its description).
  // Only sequences that start with Esc are taken.
  void Define(std::string_view sequence, KeyPress key);

  // Bytes that arrived at `now_ms`.
  void Feed(std::string_view bytes, long long now_ms);

  // The next key once it is certain at `now_ms`: an Esc or the start of a
  // sequence waits until the rest arrives or the Esc delay has passed.
  // Bytes that make no PC key are dropped.
  std::optional<KeyPress> Next(long long now_ms);

  // When Next will decide without more bytes, if bytes wait; nullopt when
  // only more input can bring a key.
  std::optional<long long> Deadline() const;

  // True while bytes wait to be decoded.
  bool HasInput() const { return !bytes_.empty(); }

 private:
  struct Sequence {
    std::string bytes;
    KeyPress key;
  };
  enum class Match { kNone, kWait, kKey, kDrop };
  struct Step {
    Match match = Match::kNone;
    std::size_t length = 0;
    KeyPress key = {};
  };
  static Step Wait() { return {Match::kWait, 0, {}}; }
  static Step Drop(std::size_t length) { return {Match::kDrop, length, {}}; }
  static Step Key(std::size_t length, KeyPress key) {
    return {Match::kKey, length, key};
  }

  Step DecodeEscape(bool timed_out) const;
  // xterm's mouse reports, SGR ("Esc [ < b ; x ; y M") and the older form
  // ("Esc [ M" and three bytes); nothing when the bytes are neither.
  std::optional<Step> DecodeMouse(bool timed_out) const;
  Step DecodeCharacter(bool timed_out) const;
  void Consume(std::size_t length);

  int esc_delay_ms_;
  std::vector<Sequence> sequences_;
  std::string bytes_;
  std::vector<long long> arrived_;
};

}  // namespace matgame
