#include "kit/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "rt/cp866.h"

namespace matgame {

namespace {

constexpr char kEsc = '\033';

// Terminals disagree on Home, End and the first function keys (xterm's
// terminfo inside tmux, rxvt, the Linux console), so every usual form is
// known; each cursor key in both its normal and its application form.
struct Builtin {
  const char* bytes;
  KeyPress key;
};
constexpr KeyPress F(int n) {
  return Extended(static_cast<std::uint8_t>(kScanF1 + n - 1));
}
const Builtin kBuiltins[] = {
    {"\033[A", Extended(kScanUp)},
    {"\033OA", Extended(kScanUp)},
    {"\033[B", Extended(kScanDown)},
    {"\033OB", Extended(kScanDown)},
    {"\033[C", Extended(kScanRight)},
    {"\033OC", Extended(kScanRight)},
    {"\033[D", Extended(kScanLeft)},
    {"\033OD", Extended(kScanLeft)},
    {"\033[1~", Extended(kScanHome)},
    {"\033[7~", Extended(kScanHome)},
    {"\033[H", Extended(kScanHome)},
    {"\033OH", Extended(kScanHome)},
    {"\033[4~", Extended(kScanEnd)},
    {"\033[8~", Extended(kScanEnd)},
    {"\033[F", Extended(kScanEnd)},
    {"\033OF", Extended(kScanEnd)},
    {"\033[2~", Extended(kScanIns)},
    {"\033[3~", Extended(kScanDel)},
    {"\033[5~", Extended(kScanPgUp)},
    {"\033[6~", Extended(kScanPgDn)},
    // The keypad's corners in application mode.
    {"\033Ow", Extended(kScanHome)},
    {"\033Oq", Extended(kScanEnd)},
    {"\033Oy", Extended(kScanPgUp)},
    {"\033Os", Extended(kScanPgDn)},
    {"\033OM", Char(kKeyEnter)},
    {"\033OP", F(1)},
    {"\033OQ", F(2)},
    {"\033OR", F(3)},
    {"\033OS", F(4)},
    {"\033[11~", F(1)},
    {"\033[12~", F(2)},
    {"\033[13~", F(3)},
    {"\033[14~", F(4)},
    {"\033[15~", F(5)},
    {"\033[17~", F(6)},
    {"\033[18~", F(7)},
    {"\033[19~", F(8)},
    {"\033[20~", F(9)},
    {"\033[21~", F(10)},
    {"\033[[A", F(1)},
    {"\033[[B", F(2)},
    {"\033[[C", F(3)},
    {"\033[[D", F(4)},
    {"\033[[E", F(5)},
    // Ctrl with the cursor keys: xterm's modifier form and rxvt's.
    {"\033[1;5D", Extended(kScanCtrlLeft)},
    {"\033[5D", Extended(kScanCtrlLeft)},
    {"\033Od", Extended(kScanCtrlLeft)},
    {"\033[1;5C", Extended(kScanCtrlRight)},
    {"\033[5C", Extended(kScanCtrlRight)},
    {"\033Oc", Extended(kScanCtrlRight)},
    {"\033[1;5H", Extended(kScanCtrlHome)},
    {"\033[7^", Extended(kScanCtrlHome)},
    {"\033[1;5F", Extended(kScanCtrlEnd)},
    {"\033[8^", Extended(kScanCtrlEnd)},
};

// A terminal sends Alt+key as Esc followed by the key; a PC keyboard gives
// an extended key with the key's scan code instead. Letters and digits only:
// for other keys the scan code depends on the layout.
std::optional<std::uint8_t> AltScanCode(unsigned char c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl",
                                               "zxcvbnm"};
  static constexpr std::uint8_t kRowStart[] = {0x10, 0x1E, 0x2C};
  if (c >= 'A' && c <= 'Z')
    c = static_cast<unsigned char>(c - 'A' + 'a');
  for (std::size_t row = 0; row < std::size(kRows); ++row) {
    const std::size_t at = kRows[row].find(static_cast<char>(c));
    if (at != std::string_view::npos)
      return static_cast<std::uint8_t>(kRowStart[row] + at);
  }
  if (c >= '1' && c <= '9')
    return static_cast<std::uint8_t>(0x78 + (c - '1'));
  if (c == '0')
    return 0x81;
  return std::nullopt;
}

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// A report's button code without the modifier bits (Shift, Alt, Ctrl), as
// a mouse event; a release, a motion or another button is none.
MouseButton ButtonOf(int code, bool pressed) {
  if (!pressed)
    return kMouseNone;
  switch (code & ~(4 | 8 | 16)) {
    case 0:
      return kMouseLeft;
    case 64:
      return kMouseWheelUp;
    case 65:
      return kMouseWheelDown;
    default:
      return kMouseNone;
  }
}

}  // namespace

int EscDelayFrom(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == '\0')
    return kDefaultEscDelayMs;
  const char* end = escdelay + std::strlen(escdelay);
  int ms = 0;
  const auto [at, error] = std::from_chars(escdelay, end, ms);
  if (error != std::errc() || at != end || ms < 0 || ms > 10000)
    return kDefaultEscDelayMs;
  return ms;
}

KeyDecoder::KeyDecoder(int esc_delay_ms) : esc_delay_ms_(esc_delay_ms) {
  for (const Builtin& b : kBuiltins)
    Define(b.bytes, b.key);
}

void KeyDecoder::Define(std::string_view sequence, KeyPress key) {
  if (sequence.size() < 2 || sequence[0] != kEsc)
    return;
  for (Sequence& known : sequences_) {
    if (known.bytes == sequence) {
      known.key = key;
      return;
    }
  }
  sequences_.push_back({std::string(sequence), key});
}

void KeyDecoder::Feed(std::string_view bytes, long long now_ms) {
  bytes_.append(bytes);
  arrived_.insert(arrived_.end(), bytes.size(), now_ms);
}

std::optional<long long> KeyDecoder::Deadline() const {
  if (bytes_.empty())
    return std::nullopt;
  return arrived_.front() + esc_delay_ms_;
}

void KeyDecoder::Consume(std::size_t length) {
  bytes_.erase(0, length);
  arrived_.erase(arrived_.begin(),
                 arrived_.begin() + static_cast<std::ptrdiff_t>(length));
}

std::optional<KeyPress> KeyDecoder::Next(long long now_ms) {
  while (!bytes_.empty()) {
    const bool timed_out = now_ms >= arrived_.front() + esc_delay_ms_;
    const Step step = bytes_[0] == kEsc ? DecodeEscape(timed_out)
                                        : DecodeCharacter(timed_out);
    switch (step.match) {
      case Match::kWait:
        return std::nullopt;
      case Match::kKey:
        Consume(step.length);
        return step.key;
      case Match::kDrop:
      case Match::kNone:
        Consume(std::max<std::size_t>(step.length, 1));
        break;
    }
  }
  return std::nullopt;
}

std::optional<KeyDecoder::Step> KeyDecoder::DecodeMouse(bool timed_out) const {
  const std::string_view have = bytes_;
  if (have.starts_with("\033[M")) {
    // Each of the three bytes is its number plus 32.
    if (have.size() < 6)
      return timed_out ? Drop(have.size()) : Wait();
    const auto byte = [&](std::size_t i) {
      return static_cast<unsigned char>(have[i]) - 32;
    };
    const MouseButton button = ButtonOf(byte(3), (byte(3) & 3) != 3);
    if (button == kMouseNone)
      return Drop(6);
    return Key(6, Mouse(button, byte(4), byte(5)));
  }
  if (!have.starts_with("\033[<"))
    return std::nullopt;
  // Three numbers, then M for a press or m for a release.
  int numbers[3] = {0, 0, 0};
  std::size_t i = 3;
  for (int k = 0; k < 3; ++k) {
    const std::size_t start = i;
    while (i < have.size() && have[i] >= '0' && have[i] <= '9' && i - start < 6)
      numbers[k] = numbers[k] * 10 + (have[i++] - '0');
    if (i == have.size())
      return timed_out ? Drop(have.size()) : Wait();
    const char end = have[i];
    const bool last = k == 2;
    if (i == start || (!last && end != ';') ||
        (last && end != 'M' && end != 'm'))
      return std::nullopt;  // not a report: the CSI rule swallows it
    ++i;
  }
  const MouseButton button = ButtonOf(numbers[0], have[i - 1] == 'M');
  if (button == kMouseNone)
    return Drop(i);
  return Key(i, Mouse(button, numbers[1], numbers[2]));
}

KeyDecoder::Step KeyDecoder::DecodeEscape(bool timed_out) const {
  if (const std::optional<Step> mouse = DecodeMouse(timed_out))
    return *mouse;
  const std::string_view have = bytes_;
  // A known sequence, unless a longer one may still be arriving.
  const Sequence* best = nullptr;
  bool longer_possible = false;
  for (const Sequence& s : sequences_) {
    if (have.starts_with(s.bytes)) {
      if (best == nullptr || s.bytes.size() > best->bytes.size())
        best = &s;
    } else if (std::string_view(s.bytes).starts_with(have)) {
      longer_possible = true;
    }
  }
  if (longer_possible && !timed_out)
    return Wait();
  if (best != nullptr)
    return {Match::kKey, best->bytes.size(), best->key};

  if (have.size() == 1)
    return timed_out ? Key(1, Char(kKeyEsc)) : Wait();

  // Another key's sequence of a form no PC key has (F12, Ctrl+arrow...):
  // swallowed whole, so its tail is not taken for typed text.
  if (have[1] == '[') {
    std::size_t i = 2;
    while (i < have.size() && have[i] >= 0x30 && have[i] <= 0x3F)
      ++i;
    while (i < have.size() && have[i] >= 0x20 && have[i] <= 0x2F)
      ++i;
    if (i < have.size() && have[i] >= 0x40 && have[i] <= 0x7E)
      return Drop(i + 1);
    if (i == have.size() && !timed_out)
      return Wait();
  } else if (have[1] == 'O') {
    if (have.size() >= 3 && have[2] >= 0x40 && have[2] <= 0x7E)
      return Drop(3);
    if (have.size() == 2 && !timed_out)
      return Wait();
  }

  // Esc and a printable key: Alt with that key.
  const auto next = static_cast<unsigned char>(have[1]);
  if (next < 0x20 || next == 0x7F || next == kEsc)
    return Key(1, Char(kKeyEsc));
  const std::size_t length = Utf8SequenceLength(next);
  if (length == 0)
    return Drop(2);
  if (have.size() < 1 + length) {
    if (!timed_out)
      return Wait();
    return Drop(2);
  }
  if (length == 1) {
    if (const std::optional<std::uint8_t> scan = AltScanCode(next))
      return Key(2, Extended(*scan));
  }
  return Drop(1 + length);  // an Alt key with no PC code
}

KeyDecoder::Step KeyDecoder::DecodeCharacter(bool timed_out) const {
  const auto lead = static_cast<unsigned char>(bytes_[0]);
  switch (lead) {
    case '\r':
    case '\n':
      return Key(1, Char(kKeyEnter));
    case 0x7F:
    case 0x08:
      return Key(1, Char(kKeyBackspace));
    case 0:
      return Drop(1);  // would read as an extended key
    default:
      break;
  }
  const std::size_t length = Utf8SequenceLength(lead);
  if (length == 0)
    return Drop(1);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes_.size())
      return timed_out ? Drop(1) : Wait();
    if (!IsContinuation(static_cast<unsigned char>(bytes_[i])))
      return Drop(1);
  }
  const std::string cp866 =
      Utf8ToCp866(std::string_view(bytes_).substr(0, length));
  if (cp866.size() != 1)
    return Drop(length);  // no CP866 byte for it
  return Key(length, Char(static_cast<std::uint8_t>(cp866[0])));
}

}  // namespace matgame
