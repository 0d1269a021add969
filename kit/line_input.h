// A line typed at the cursor with echo, as a program reads an answer from
// the keyboard: printable keys are inserted at the cursor, Backspace and Del
// delete, Left, Right, Home and End move, Esc clears the line, Enter ends it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/console.h"

namespace matgame {

// The longest line the keyboard input holds.
inline constexpr std::size_t kLineInputLimit = 127;

// Reads a line (CP866) echoed from the cursor in the attribute in force,
// wrapping at the window's right edge. At most `max_length` characters, and
// never more than fit between the cursor and the window's last cell, so
// typing never scrolls the window; a key beyond that beeps. Enter ends the
// line on the screen too: the cursor goes to the start of the next line.
std::string ReadLineInput(Console& console,
                          std::size_t max_length = kLineInputLimit);

// As ReadLineInput, but Esc leaves the question: nothing is returned (the
// line stays on the screen as typed). `initial` is offered as if typed
// (kept to the room there is), the cursor after it.
std::optional<std::string> ReadLineOrEscape(
    Console& console,
    std::size_t max_length = kLineInputLimit,
    std::string_view initial = {});

}  // namespace matgame
