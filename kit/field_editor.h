// One-line field editors for reals, whole numbers and text: a prompt at an
// absolute screen position, the field right after it, the variable's current
// value shown, the first printable key clearing the field, Left, Right,
// Home, End, Backspace and Del, Enter to accept, Esc to leave.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/console.h"

namespace matgame {

struct FieldSpec {
  std::string_view prompt;   // CP866
  int row = 1;               // absolute screen row of the prompt
  int column = 1;            // absolute screen column of the prompt
  int width = 1;             // the field starts right after the prompt
  std::uint8_t prompt_attr;  // the caller's colours
  std::uint8_t field_attr;
  // The line under a short field that says why a text was refused; 0: the
  // field's colours.
  std::uint8_t refusal_attr = 0;
};

// Each editor returns true when the user accepted a value with Enter and
// false when the user left with Esc (the Escaped flag); on Esc the variable
// is unchanged. Equal limits mean no range check. Text that is not a number
// beeps when prompt and field together are at most 31 characters and says
// why on the row under the field ("не число: 6б") until the next key;
// otherwise shows "Неверное число. Нажмите любую клавишу..." over them and
// waits for a key. Then the field is edited again, showing the refused
// text: the first printable key replaces it, the editing keys edit it. A
// key beyond the field's length beeps. Enter on a field that was not edited
// keeps the variable's value whole, though the field may show it cut
// (0.0004 in a field of 5 shows "0.000").
bool EditReal(Console& console,
              const FieldSpec& field,
              long double& value,
              int decimals,
              long double low = 0,
              long double high = 0);
// Accepts only what fits a signed 16-bit integer.
bool EditInteger(Console& console,
                 const FieldSpec& field,
                 int& value,
                 int low = 0,
                 int high = 0);
// Input no longer than the field.
bool EditText(Console& console, const FieldSpec& field, std::string& value);

}  // namespace matgame
