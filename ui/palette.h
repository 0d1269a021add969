// The program's colours, named by what they paint. An attribute is a byte
// background * 16 + foreground; a colour or background alone is what
// Screen::SetTextColor and SetTextBackground take (by the old rules).
#pragma once

#include <cstdint>

#include "kit/menu.h"

namespace matgame {

// The cyan desktop under the menu, given as colour and background both.
inline constexpr int kDesktopColor = 0xBB;
// The work area: its frame, and the prompts and fields on it, yellow on
// cyan.
inline constexpr std::uint8_t kWorkAreaAttr = 0x3E;
inline constexpr int kWorkAreaBackground = 11;
inline constexpr int kWorkAreaColor = 14;
// A refusal written on the work area under the field it is about: yellow on
// red, as the warning boxes.
inline constexpr std::uint8_t kRefusalLineAttr = 0x4E;
// The graphical method's picture on the work area: axes and ticks black,
// the lines blue, their envelope white, the optimum light red and its drop
// to the axis red.
inline constexpr std::uint8_t kPictureAxisAttr = 0x30;
inline constexpr std::uint8_t kPictureLineAttr = 0x31;
inline constexpr std::uint8_t kPictureEnvelopeAttr = 0x3F;
inline constexpr std::uint8_t kPictureOptimumAttr = 0x3C;
inline constexpr std::uint8_t kPictureDropAttr = 0x34;
// The title bar: black on light grey inside a white frame.
inline constexpr int kTitleBarBackground = 7;
inline constexpr int kTitleBarColor = 0;
inline constexpr std::uint8_t kTitleBarFrameAttr = 0x7F;
// The status line: red on white.
inline constexpr int kStatusBackground = 15;
inline constexpr int kStatusColor = 4;
// The shadow a box or a menu casts on the desktop, given as colour and
// background both.
inline constexpr std::uint8_t kShadowAttr = 0x38;
// The whole screen between the actions: light grey on black.
inline constexpr int kPlainBackground = 0;
inline constexpr int kPlainColor = 7;

// The colours of a shadow box: background and text colour of the inside,
// then the frame's attribute.
struct BoxColors {
  int background;
  int color;
  std::uint8_t frame_attr;
};
// Yellow on red: refusals, warnings and run-time errors.
inline constexpr BoxColors kWarningBox = {4, 14, 0x4E};
// White on magenta: questions and the closing boxes.
inline constexpr BoxColors kPromptBox = {5, 15, 0x5F};
// Black on light grey: notices.
inline constexpr BoxColors kNoticeBox = {7, 0, 0x7F};
// Blue on light grey: the splash.
inline constexpr BoxColors kSplashBox = {7, 1, 0x7F};

// The main menu: white on blue, the highlight yellow on light grey.
inline constexpr MenuColors kMainMenuColors = {
    0x17, 0x1F, 0x7E, 0x1E, 0x1F, kShadowAttr, kShadowAttr};
// The choosers: black on light grey, the highlight yellow on cyan.
inline constexpr MenuColors kChooserColors = {
    0x7F, 0x70, kWorkAreaAttr, 0x71, 0x71, kShadowAttr, kShadowAttr};

}  // namespace matgame
