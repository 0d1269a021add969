#include "kit/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace matgame {
namespace {

constexpr int kDelay = kDefaultEscDelayMs;

std::string Show(const std::vector<KeyPress>& keys) {
  std::string text;
  for (const KeyPress& k : keys) {
    text += "(" + std::to_string(k.ch) + "," + std::to_string(k.scan);
    if (IsMouse(k))
      text += " button " + std::to_string(k.button) + " at " +
              std::to_string(k.x) + "," + std::to_string(k.y);
    text += ")";
  }
  return text;
}

std::vector<KeyPress> Drain(KeyDecoder& decoder, long long now) {
  std::vector<KeyPress> keys;
  while (const std::optional<KeyPress> key = decoder.Next(now))
    keys.push_back(*key);
  return keys;
}

constexpr KeyPress Fn(int n) {
  return Extended(static_cast<std::uint8_t>(kScanF1 + n - 1));
}

// Bytes fed at once at time 0: the keys they give at once, and the keys that
// follow once the Esc delay has passed with nothing more.
struct Case {
  std::string bytes;
  std::vector<KeyPress> at_once;
  std::vector<KeyPress> after_delay;
};

TEST(KeyDecoder, EverySequenceAndCharacterGivesItsPcKey) {
  const KeyPress up = Extended(kScanUp), down = Extended(kScanDown),
                 left = Extended(kScanLeft), right = Extended(kScanRight),
                 home = Extended(kScanHome), end = Extended(kScanEnd),
                 pgup = Extended(kScanPgUp), pgdn = Extended(kScanPgDn),
                 ins = Extended(kScanIns), del = Extended(kScanDel),
                 esc = Char(kKeyEsc), enter = Char(kKeyEnter),
                 bs = Char(kKeyBackspace);
  const Case cases[] = {
      // Cursor keys, normal and application mode.
      {"\x1b[A", {up}, {}},
      {"\x1bOA", {up}, {}},
      {"\x1b[B", {down}, {}},
      {"\x1bOB", {down}, {}},
      {"\x1b[C", {right}, {}},
      {"\x1bOC", {right}, {}},
      {"\x1b[D", {left}, {}},
      {"\x1bOD", {left}, {}},
      // Home and End as the terminals disagree on them.
      {"\x1b[1~", {home}, {}},
      {"\x1b[7~", {home}, {}},
      {"\x1b[H", {home}, {}},
      {"\x1bOH", {home}, {}},
      {"\x1b[4~", {end}, {}},
      {"\x1b[8~", {end}, {}},
      {"\x1b[F", {end}, {}},
      {"\x1bOF", {end}, {}},
      {"\x1b[2~", {ins}, {}},
      {"\x1b[3~", {del}, {}},
      {"\x1b[5~", {pgup}, {}},
      {"\x1b[6~", {pgdn}, {}},
      // The keypad in application mode.
      {"\x1bOw", {home}, {}},
      {"\x1bOq", {end}, {}},
      {"\x1bOy", {pgup}, {}},
      {"\x1bOs", {pgdn}, {}},
      {"\x1bOM", {enter}, {}},
      // F1..F10: xterm, rxvt and the Linux console forms.
      {"\x1bOP", {Fn(1)}, {}},
      {"\x1bOQ", {Fn(2)}, {}},
      {"\x1bOR", {Fn(3)}, {}},
      {"\x1bOS", {Fn(4)}, {}},
      {"\x1b[11~", {Fn(1)}, {}},
      {"\x1b[12~", {Fn(2)}, {}},
      {"\x1b[13~", {Fn(3)}, {}},
      {"\x1b[14~", {Fn(4)}, {}},
      {"\x1b[15~", {Fn(5)}, {}},
      {"\x1b[17~", {Fn(6)}, {}},
      {"\x1b[18~", {Fn(7)}, {}},
      {"\x1b[19~", {Fn(8)}, {}},
      {"\x1b[20~", {Fn(9)}, {}},
      {"\x1b[21~", {Fn(10)}, {}},
      {"\x1b[[A", {Fn(1)}, {}},
      {"\x1b[[B", {Fn(2)}, {}},
      {"\x1b[[C", {Fn(3)}, {}},
      {"\x1b[[D", {Fn(4)}, {}},
      {"\x1b[[E", {Fn(5)}, {}},
      // Ctrl with Left, Right, Home and End, xterm's and rxvt's forms.
      {"\x1b[1;5D", {Extended(kScanCtrlLeft)}, {}},
      {"\x1b[5D", {Extended(kScanCtrlLeft)}, {}},
      {"\x1bOd", {Extended(kScanCtrlLeft)}, {}},
      {"\x1b[1;5C", {Extended(kScanCtrlRight)}, {}},
      {"\x1b[5C", {Extended(kScanCtrlRight)}, {}},
      {"\x1bOc", {Extended(kScanCtrlRight)}, {}},
      {"\x1b[1;5H", {Extended(kScanCtrlHome)}, {}},
      {"\x1b[7^", {Extended(kScanCtrlHome)}, {}},
      {"\x1b[1;5F", {Extended(kScanCtrlEnd)}, {}},
      {"\x1b[8^", {Extended(kScanCtrlEnd)}, {}},
      // Keys a PC has no code for are swallowed whole, tail and all: F12,
      // Ctrl+Up, Shift+Tab, an unknown keypad key.
      {"\x1b[24~", {}, {}},
      {"\x1b[1;5A", {}, {}},
      {"\x1b[Z", {}, {}},
      {"\x1bOj", {}, {}},
      // Esc alone waits out the delay; so does the start of a sequence,
      // which then reads as Esc and the keys (Alt+[ has no code).
      {"\x1b", {}, {esc}},
      {"\x1b[", {}, {}},
      {"\x1b[1", {}, {Char('1')}},
      {"\x1bO", {}, {Extended(0x18)}},  // Alt+O
      {"\x1b[[", {}, {}},
      {"\x1b\x1b", {esc}, {esc}},
      {"\x1b\r", {esc, enter}, {}},
      {"\x1b\x7f", {esc, bs}, {}},
      // Alt+letter and Alt+digit: the PC's extended key.
      {"\x1bq", {Extended(0x10)}, {}},
      {"\x1bp", {Extended(0x19)}, {}},
      {"\x1b"
       "a",
       {Extended(0x1E)},
       {}},
      {"\x1bl", {Extended(0x26)}, {}},
      {"\x1bz", {Extended(0x2C)}, {}},
      {"\x1bx", {Extended(0x2D)}, {}},
      {"\x1bm", {Extended(0x32)}, {}},
      {"\x1b"
       "F",
       {Extended(0x21)},
       {}},
      {"\x1b"
       "1",
       {Extended(0x78)},
       {}},
      {"\x1b"
       "5",
       {Extended(0x7C)},
       {}},
      {"\x1b"
       "9",
       {Extended(0x80)},
       {}},
      {"\x1b"
       "0",
       {Extended(0x81)},
       {}},
      // Alt with a key whose code depends on the layout: nothing, not Esc.
      {"\x1b!", {}, {}},
      {"\x1b\xd0\xb6", {}, {}},  // Alt+ж
      {"\x1b\xd0", {}, {}},      // ...cut short
      // Typed characters, as their CP866 byte.
      {"a", {Char('a')}, {}},
      {"Z", {Char('Z')}, {}},
      {"\xd0\xb6", {Char(0xA6)}, {}},      // ж
      {"\xd0\x96", {Char(0x86)}, {}},      // Ж
      {"\xd1\x91", {Char(0xF1)}, {}},      // ё
      {"\xe2\x84\x96", {Char(0xFC)}, {}},  // №
      {"\xe2\x96\x91", {Char(0xB0)}, {}},  // ░
      {"\r", {enter}, {}},
      {"\n", {enter}, {}},
      {"\t", {Char(kKeyTab)}, {}},
      {"\x7f", {bs}, {}},
      {"\x08", {bs}, {}},
      // No CP866 byte, broken UTF-8, NUL (Ctrl+Space): dropped.
      {"\xe2\x82\xac", {}, {}},  // €
      {"\xe4\xb8\xad", {}, {}},  // 中
      {std::string(1, '\0'), {}, {}},
      {"\xff", {}, {}},
      {"\xb6", {}, {}},
      {"\xd0", {}, {}},
      {"\xd0k", {Char('k')}, {}},
      // Mouse reports, SGR form: a press of the left button (with Ctrl or
      // Shift too), the wheel; a release, a motion and the other buttons
      // are swallowed whole, as is a report cut short.
      {"\x1b[<0;10;5M", {Mouse(kMouseLeft, 10, 5)}, {}},
      {"\x1b[<16;7;8M", {Mouse(kMouseLeft, 7, 8)}, {}},
      {"\x1b[<4;7;8M", {Mouse(kMouseLeft, 7, 8)}, {}},
      {"\x1b[<64;3;4M", {Mouse(kMouseWheelUp, 3, 4)}, {}},
      {"\x1b[<65;3;4M", {Mouse(kMouseWheelDown, 3, 4)}, {}},
      {"\x1b[<0;100;30M", {Mouse(kMouseLeft, 100, 30)}, {}},
      {"\x1b[<0;1;1000M", {Mouse(kMouseLeft, 1, 255)}, {}},
      {"\x1b[<0;10;5m", {}, {}},
      {"\x1b[<2;10;5M", {}, {}},
      {"\x1b[<1;10;5M", {}, {}},
      {"\x1b[<32;10;5M", {}, {}},
      {"\x1b[<66;10;5M", {}, {}},
      {"\x1b[<0;1;2Mq", {Mouse(kMouseLeft, 1, 2), Char('q')}, {}},
      {"\x1b[<0;1", {}, {}},
      {"\x1b[<0;1;2X", {}, {}},
      {"\x1b[<;1;2M", {}, {}},
      // The older form: Esc [ M and three bytes, each its number plus 32.
      {"\x1b[M !!", {Mouse(kMouseLeft, 1, 1)}, {}},
      {"\x1b[M`+&", {Mouse(kMouseWheelUp, 11, 6)}, {}},
      {"\x1b[Ma+&", {Mouse(kMouseWheelDown, 11, 6)}, {}},
      {"\x1b[M#!!x", {Char('x')}, {}},
      {"\x1b[M !", {}, {}},
      // Several keys in one read.
      {"\x1b[A\x1b[Bq\x1bx\r",
       {up, down, Char('q'), Extended(0x2D), enter},
       {}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes, 1000);
    EXPECT_EQ(Show(Drain(decoder, 1000)), Show(c.at_once))
        << "at once: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(Show(Drain(decoder, 1000 + kDelay)), Show(c.after_delay))
        << "after the delay: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoder.Deadline(), std::nullopt)
        << "left over: " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKeyWithinTheDelayOnly) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", 0);
  EXPECT_EQ(decoder.Next(0), std::nullopt);
  EXPECT_EQ(decoder.Deadline(), kDelay);
  EXPECT_EQ(decoder.Next(kDelay - 1), std::nullopt);
  decoder.Feed("[", kDelay - 1);
  decoder.Feed("A", kDelay - 1);
  EXPECT_EQ(decoder.Next(kDelay - 1), Extended(kScanUp));

  // Too late: Esc, then the rest as typed keys.
  decoder.Feed("\x1b", 100);
  EXPECT_EQ(decoder.Next(100 + kDelay), Char(kKeyEsc));
  decoder.Feed("[A", 100 + kDelay + 5);
  EXPECT_EQ(Show(Drain(decoder, 100 + kDelay + 5)),
            Show({Char('['), Char('A')}));
}

TEST(KeyDecoder, MouseReportSplitAcrossReadsIsOneEvent) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[<0;1", 0);
  EXPECT_EQ(decoder.Next(5), std::nullopt);
  decoder.Feed("2;7M", 5);
  EXPECT_EQ(decoder.Next(5), Mouse(kMouseLeft, 12, 7));
}

TEST(KeyDecoder, CharacterSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder;
  decoder.Feed("\xe2\x84", 0);
  EXPECT_EQ(decoder.Next(5), std::nullopt);
  decoder.Feed("\x96", 5);
  EXPECT_EQ(decoder.Next(5), Char(0xFC));
}

TEST(KeyDecoder, EscDelayIsTheOneGiven) {
  KeyDecoder decoder(200);
  decoder.Feed("\x1b", 0);
  EXPECT_EQ(decoder.Next(199), std::nullopt);
  EXPECT_EQ(decoder.Deadline(), 200);
  EXPECT_EQ(decoder.Next(200), Char(kKeyEsc));

  KeyDecoder at_once(0);
  at_once.Feed("\x1b", 7);
  EXPECT_EQ(at_once.Next(7), Char(kKeyEsc));
}

TEST(KeyDecoder, EscDelayFromTheEnvironmentValue) {
  struct {
    const char* value;
    int ms;
  } cases[] = {
      {nullptr, kDefaultEscDelayMs},
      {"", kDefaultEscDelayMs},
      {"0", 0},
      {"100", 100},
      {"10000", 10000},
      {"10001", kDefaultEscDelayMs},
      {"-5", kDefaultEscDelayMs},
      {"12x", kDefaultEscDelayMs},
      {" 50", kDefaultEscDelayMs},
      {"abc", kDefaultEscDelayMs},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EscDelayFrom(c.value), c.ms) << (c.value ? c.value : "unset");
}

TEST(KeyDecoder, TaughtSequencesAreKnownAndMayReplaceBuiltOnes) {
  KeyDecoder decoder;
  decoder.Define("\x1b[24~", Fn(10));  // a terminal with its own F10
  decoder.Define("\x1b[H", Extended(kScanEnd));
  decoder.Define("x", Char('y'));  // not a sequence: ignored
  decoder.Feed("\x1b[24~\x1b[Hx", 0);
  EXPECT_EQ(Show(Drain(decoder, 0)),
            Show({Fn(10), Extended(kScanEnd), Char('x')}));
}

TEST(KeyDecoder, LongerSequenceIsAwaitedBeforeAShorterOne) {
  KeyDecoder decoder;
  decoder.Define("\x1b[1", Extended(kScanIns));
  decoder.Feed("\x1b[1", 0);
  EXPECT_EQ(decoder.Next(0), std::nullopt) << "\\x1b[1~ may follow";
  decoder.Feed("~", 1);
  EXPECT_EQ(decoder.Next(1), Extended(kScanHome));
  decoder.Feed("\x1b[1", 10);
  EXPECT_EQ(decoder.Next(10 + kDelay), Extended(kScanIns));
}

}  // namespace
}  // namespace matgame
