/*
 * Runs a program without a terminal or real waiting. Key presses come off a queue filled
 * beforehand, the latest presented screen is kept as a copy, and tones and pauses only advance a
 * virtual clock. The free functions turn screen cells into strings that a test can compare.
 */
#include "kit/headless/headless_backend.h"

#include <cstdio>

#include "rt/cp866.h"

namespace matgame {

void HeadlessBackend::Present(const Screen& screen) {
  shown_ = screen;
  ++presents_;
}

KeyPress HeadlessBackend::NextKey() {
  if (keys_.empty())
    throw ScriptExhausted();
  KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessBackend::Tone(int hz, int ms) {
  // Logged before the clock moves, so at_ms is the start: a 20 ms tone at time 100 records 100 and
  // leaves the clock at 120.
  tones_.push_back({hz, ms, now_ms_});
  now_ms_ += ms;
}

void HeadlessBackend::Pause(int ms) {
  pauses_.push_back(ms);
  now_ms_ += ms;
}

void HeadlessBackend::Type(std::string_view utf8) {
  for (char c : Utf8ToCp866(utf8))
    Press(Char(static_cast<std::uint8_t>(c)));
}

void HeadlessBackend::Press(KeyPress key) {
  keys_.push_back(key);
}

std::string TextAt(const Screen& screen, int x, int y, int length) {
  std::string out;
  // Clipped at the right edge, so the result may cover fewer cells than asked for.
  for (int i = 0; i < length && x + i <= Screen::kWidth; ++i)
    out += EncodeUtf8(Cp866ToUnicode(screen.At(x + i, y).ch));
  return out;
}

std::string AttributesAt(const Screen& screen, int x, int y, int length) {
  std::string out;
  char hex[3];
  for (int i = 0; i < length && x + i <= Screen::kWidth; ++i) {
    std::snprintf(hex, sizeof hex, "%02X", screen.At(x + i, y).attr);
    out += hex;
  }
  return out;
}

std::vector<std::string> ScreenText(const Screen& screen) {
  std::vector<std::string> rows;
  for (int y = 1; y <= Screen::kHeight; ++y)
    rows.push_back(TextAt(screen, 1, y, Screen::kWidth));
  return rows;
}

std::vector<std::string> ScreenAttributes(const Screen& screen) {
  std::vector<std::string> rows;
  for (int y = 1; y <= Screen::kHeight; ++y)
    rows.push_back(AttributesAt(screen, 1, y, Screen::kWidth));
  return rows;
}

}  // namespace matgame
