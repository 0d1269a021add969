#include "kit/field_editor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "kit/line_edit.h"
#include "rt/number_text.h"

namespace matgame {

namespace {

constexpr std::string_view kInvalidNumber = "Invalid number. Press any key...";
// Up to this many columns of prompt and field, bad input only beeps: the
// message would not fit over them.
constexpr int kBeepOnlyWidth = 31;
// A short beep, as at a viewer's limit.
constexpr int kRejectToneMs = 20;

bool IsPrintable(int ch) {
  return ch >= 32 && ch != 127;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// A Russian keyboard's decimal separator is the comma: "0,01" is read as
// "0.01" (the files keep the point).
std::string WithDecimalPoint(std::string_view text) {
  std::string number(text);
  std::replace(number.begin(), number.end(), ',', '.');
  return number;
}

// Restores the caller's window, cursor and colours however the edit ends.
class ScreenStateGuard {
 public:
  explicit ScreenStateGuard(Screen& screen)
      : screen_(screen),
        window_(screen.window()),
        x_(screen.WhereX()),
        y_(screen.WhereY()),
        attr_(screen.text_attr()),
        cursor_visible_(screen.cursor_visible()) {}
  ~ScreenStateGuard() {
    screen_.SetWindow(window_.x1, window_.y1, window_.x2, window_.y2);
    screen_.GoToXY(x_, y_);
    screen_.set_text_attr(attr_);
    screen_.set_cursor_visible(cursor_visible_);
  }
  ScreenStateGuard(const ScreenStateGuard&) = delete;
  ScreenStateGuard& operator=(const ScreenStateGuard&) = delete;

 private:
  Screen& screen_;
  Rect window_;
  int x_, y_;
  std::uint8_t attr_;
  bool cursor_visible_;
};

// The one editing loop. `accept` converts the text on Enter and says whether
// it is a valid value; a rejected text is edited again. Enter on a field
// that was not edited keeps the caller's value as it was (when
// `given_is_valid`): the shown text may be cut, the value must not be.
bool EditField(Console& console,
               const FieldSpec& field,
               std::string text,
               bool numeric,
               const std::function<bool(std::string_view)>& accept,
               const std::function<bool()>& given_is_valid) {
  Screen& screen = console.screen();
  ScreenStateGuard guard(screen);
  // Positions are absolute: edit with the whole screen as the window.
  screen.SetWindow(1, 1, Screen::kWidth, Screen::kHeight);
  screen.set_cursor_visible(true);

  const int width = std::max(field.width, 1);
  const std::size_t max_length = static_cast<std::size_t>(width);
  const int field_column = field.column + static_cast<int>(field.prompt.size());
  if (text.size() > max_length)
    text.resize(max_length);
  LineEdit line{std::move(text), 0};
  line.cursor = line.text.size();
  // The first printable key replaces the shown value; any other key first
  // means the user edits it.
  bool fresh = true;
  bool edited = false;

  for (;;) {
    screen.PutText(field.column, field.row, field.prompt, field.prompt_attr);
    std::string shown = line.text;
    shown.resize(max_length, ' ');
    screen.PutText(field_column, field.row, shown, field.field_attr);
    // A full field keeps the cursor on its last cell.
    const int offset = static_cast<int>(std::min(line.cursor, max_length - 1));
    screen.GoToXY(field_column + offset, field.row);

    const int ch = console.ReadKey();
    if (ch == 0) {
      // The editing keys mean the user keeps the shown text; any other
      // extended key is ignored.
      const LineKeyEffect effect = line.ApplyScan(console.ReadKey());
      if (effect != LineKeyEffect::kNotEditing)
        fresh = false;
      if (effect == LineKeyEffect::kErased)
        edited = true;
      continue;
    }
    if (ch == kKeyEsc)
      return false;
    if (ch == kKeyEnter) {
      if (!edited && given_is_valid())
        return true;
      if (accept(line.text))
        return true;
      fresh = false;
      line.cursor = line.text.size();
      const int span = static_cast<int>(field.prompt.size()) + width;
      if (!numeric || span <= kBeepOnlyWidth) {
        console.Tone(kToneHz, kRejectToneMs);
      } else {
        std::string message(kInvalidNumber);
        message.resize(static_cast<std::size_t>(span), ' ');
        screen.PutText(field.column, field.row, message, field.field_attr);
        screen.GoToXY(
            std::min(field.column + static_cast<int>(kInvalidNumber.size()),
                     Screen::kWidth),
            field.row);
        if (console.ReadKey() == 0)
          console.ReadKey();
      }
      continue;
    }
    if (ch == kKeyBackspace) {
      fresh = false;
      edited = true;
      line.EraseBack();
      continue;
    }
    if (!IsPrintable(ch))
      continue;  // other control keys do nothing
    if (fresh) {
      line = LineEdit{};
      fresh = false;
    }
    edited = true;
    line.Insert(static_cast<char>(ch), max_length);
  }
}

template <typename T>
bool InRange(T value, T low, T high) {
  return low == high || (value >= low && value <= high);
}

}  // namespace

bool EditReal(Console& console,
              const FieldSpec& field,
              long double& value,
              int decimals,
              long double low,
              long double high) {
  return EditField(
      console, field, FormatFixed(value, 0, decimals), true,
      [&](std::string_view text) {
        long double parsed = 0;
        // Beyond the extended reals is no value to keep.
        if (!ParseReal(WithDecimalPoint(Trimmed(text)), parsed) ||
            std::isinf(parsed))
          return false;
        if (low != high && (parsed < low || parsed > high))
          return false;
        value = parsed;
        return true;
      },
      [&] { return InRange(value, low, high); });
}

bool EditInteger(Console& console,
                 const FieldSpec& field,
                 int& value,
                 int low,
                 int high) {
  return EditField(
      console, field, std::to_string(value), true,
      [&](std::string_view text) {
        long long parsed = 0;
        if (!ParseInteger(Trimmed(text), parsed))
          return false;
        if (parsed < std::numeric_limits<std::int16_t>::min() ||
            parsed > std::numeric_limits<std::int16_t>::max())
          return false;
        if (low != high && (parsed < low || parsed > high))
          return false;
        value = static_cast<int>(parsed);
        return true;
      },
      [&] {
        return value >= std::numeric_limits<std::int16_t>::min() &&
               value <= std::numeric_limits<std::int16_t>::max() &&
               InRange(value, low, high);
      });
}

bool EditText(Console& console, const FieldSpec& field, std::string& value) {
  return EditField(
      console, field, value, false,
      [&](std::string_view text) {
        value = std::string(text);
        return true;
      },
      [] { return true; });
}

}  // namespace matgame
