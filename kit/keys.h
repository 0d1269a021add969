// Key codes as a PC keyboard gives them: an ordinary key is its CP866
// character; an extended key has character 0 and one of these scan codes.
#pragma once

#include <cstdint>

namespace matgame {

// What a mouse report means; the wheel's other directions and the other
// buttons make no key.
enum MouseButton : std::uint8_t {
  kMouseNone = 0,
  kMouseLeft = 1,  // pressed
  kMouseWheelUp = 2,
  kMouseWheelDown = 3,
};

struct KeyPress {
  std::uint8_t ch = 0;    // CP866 character, 0 for an extended key
  std::uint8_t scan = 0;  // scan code of an extended key
  // With scan kScanMouse: the button and the screen cell, from 1.
  std::uint8_t button = kMouseNone;
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  bool operator==(const KeyPress&) const = default;
};

inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;

inline constexpr std::uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanIns = 82;
inline constexpr std::uint8_t kScanDel = 83;
inline constexpr std::uint8_t kScanCtrlLeft = 115;
inline constexpr std::uint8_t kScanCtrlRight = 116;
inline constexpr std::uint8_t kScanCtrlEnd = 117;
inline constexpr std::uint8_t kScanCtrlHome = 119;
// No PC key has it: a mouse report.
inline constexpr std::uint8_t kScanMouse = 0xF0;

inline constexpr KeyPress Extended(std::uint8_t scan) {
  return {0, scan};
}
inline constexpr KeyPress Char(std::uint8_t ch) {
  return {ch, 0};
}
// A mouse report at column x, row y (from 1; beyond 255 kept at 255).
inline constexpr KeyPress Mouse(MouseButton button, int x, int y) {
  const auto cell = [](int v) {
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  return {0, kScanMouse, button, cell(x), cell(y)};
}
inline constexpr bool IsMouse(const KeyPress& key) {
  return key.ch == 0 && key.scan == kScanMouse;
}

}  // namespace matgame
