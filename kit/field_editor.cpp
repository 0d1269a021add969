#include "kit/field_editor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "kit/line_edit.h"
#include "rt/cp866.h"
#include "rt/number_text.h"

namespace matgame {

namespace {

constexpr std::string_view kInvalidNumber =
    "Неверное число. Нажмите любую клавишу..."_cp;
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

// Why a text is refused, or nothing when it is accepted.
using Acceptor = std::function<std::string(std::string_view)>;

// The refusal under a short field: from the field's column on the next row
// (moved left where it would pass the screen's edge), over whatever stands
// there until the next key.
SavedRect ShowRefusalLine(Screen& screen,
                          const FieldSpec& field,
                          int field_column,
                          std::string_view why) {
  const int length =
      std::min(static_cast<int>(why.size()), static_cast<int>(Screen::kWidth));
  const int column =
      std::max(1, std::min(field_column, Screen::kWidth - length + 1));
  const int row = field.row + 1;
  SavedRect under = screen.Save({column, row, column + length - 1, row});
  screen.PutText(
      column, row, why.substr(0, static_cast<std::size_t>(length)),
      field.refusal_attr != 0 ? field.refusal_attr : field.field_attr);
  return under;
}

// The message of a long field: over prompt and field (and past them, as
// far as it is long), in the field's colours, until a key.
void ShowInvalidNumber(Console& console, const FieldSpec& field, int span) {
  Screen& screen = console.screen();
  const int length =
      std::min(std::max(span, static_cast<int>(kInvalidNumber.size())),
               Screen::kWidth - field.column + 1);
  const SavedRect under = screen.Save(
      {field.column, field.row, field.column + length - 1, field.row});
  std::string message(kInvalidNumber);
  message.resize(static_cast<std::size_t>(length), ' ');
  screen.PutText(field.column, field.row, message, field.field_attr);
  screen.GoToXY(std::min(field.column + static_cast<int>(kInvalidNumber.size()),
                         Screen::kWidth),
                field.row);
  if (console.ReadKey() == 0)
    console.ReadKey();
  screen.Restore(under);
}

// The one editing loop. `accept` converts the text on Enter and says why it
// is no valid value; a refused text is shown again, the first printable key
// replacing it as at the start. Enter on a field that was not edited keeps
// the caller's value as it was (when `given_is_valid`): the shown text may
// be cut, the value must not be.
bool EditField(Console& console,
               const FieldSpec& field,
               std::string text,
               bool numeric,
               const Acceptor& accept,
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
  // The refusal line under the field, and what it covers.
  std::optional<SavedRect> refusal;

  for (;;) {
    screen.PutText(field.column, field.row, field.prompt, field.prompt_attr);
    std::string shown = line.text;
    shown.resize(max_length, ' ');
    screen.PutText(field_column, field.row, shown, field.field_attr);
    // A full field keeps the cursor on its last cell.
    const int offset = static_cast<int>(std::min(line.cursor, max_length - 1));
    screen.GoToXY(field_column + offset, field.row);

    const int ch = console.ReadKey();
    if (refusal) {
      screen.Restore(*refusal);
      refusal.reset();
    }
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
      const std::string why = accept(line.text);
      if (why.empty())
        return true;
      fresh = true;
      line.cursor = line.text.size();
      const int span = static_cast<int>(field.prompt.size()) + width;
      if (numeric && span > kBeepOnlyWidth) {
        ShowInvalidNumber(console, field, span);
      } else {
        console.Tone(kToneHz, kRejectToneMs);
        if (field.row < Screen::kHeight)
          refusal = ShowRefusalLine(screen, field, field_column, why);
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
    // Nothing is cut silently: a key beyond the field's length beeps.
    if (!line.Insert(static_cast<char>(ch), max_length))
      console.Tone(kToneHz, kRejectToneMs);
  }
}

// "не число: 6б"
std::string NotANumber(std::string_view text) {
  if (Trimmed(text).empty())
    return std::string("нет числа"_cp);
  return std::string("не число: "_cp) + std::string(Trimmed(text));
}

std::string OutOfRange(long double low, long double high) {
  return std::string("вне пределов "_cp) + FormatCompact(low, 6) + ".." +
         FormatCompact(high, 6);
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
      [&](std::string_view text) -> std::string {
        long double parsed = 0;
        if (!ParseReal(WithDecimalPoint(Trimmed(text)), parsed))
          return NotANumber(text);
        // Beyond the extended reals is no value to keep.
        if (std::isinf(parsed))
          return std::string("слишком большое число"_cp);
        if (low != high && (parsed < low || parsed > high))
          return OutOfRange(low, high);
        value = parsed;
        return {};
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
      [&](std::string_view text) -> std::string {
        long long parsed = 0;
        if (!ParseInteger(Trimmed(text), parsed)) {
          long double real = 0;
          if (ParseReal(Trimmed(text), real))
            return std::string("не целое число: "_cp) +
                   std::string(Trimmed(text));
          return NotANumber(text);
        }
        if (parsed < std::numeric_limits<std::int16_t>::min() ||
            parsed > std::numeric_limits<std::int16_t>::max())
          return OutOfRange(std::numeric_limits<std::int16_t>::min(),
                            std::numeric_limits<std::int16_t>::max());
        if (low != high && (parsed < low || parsed > high))
          return OutOfRange(low, high);
        value = static_cast<int>(parsed);
        return {};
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
      [&](std::string_view text) -> std::string {
        value = std::string(text);
        return {};
      },
      [] { return true; });
}

}  // namespace matgame
