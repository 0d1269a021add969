// Key codes as a PC keyboard gives them: an ordinary key is its CP866
// character; an extended key has character 0 and one of these scan codes.
#pragma once

#include <cstdint>

namespace matgame {

struct KeyPress {
  std::uint8_t ch = 0;    // CP866 character, 0 for an extended key
  std::uint8_t scan = 0;  // scan code of an extended key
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

inline constexpr KeyPress Extended(std::uint8_t scan) {
  return {0, scan};
}
inline constexpr KeyPress Char(std::uint8_t ch) {
  return {ch, 0};
}

}  // namespace matgame
