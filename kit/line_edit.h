// The editing of one line of text shared by the field editors and the line
// input: the text, the cursor in it, and what the editing keys do to them.
#pragma once

#include <cstddef>
#include <string>

namespace matgame {

enum class LineKeyEffect {
  kNotEditing,  // not an editing key: nothing happened
  kKept,        // the cursor moved, or there was nothing to delete
  kErased,      // a character at the cursor was deleted
};

struct LineEdit {
  std::string text;
  std::size_t cursor = 0;

  // Left, Right, Home, End and Del by their scan codes.
  LineKeyEffect ApplyScan(int scan);
  // Backspace: false at the start of the line.
  bool EraseBack();
  // Inserts at the cursor while the text is shorter than `limit`.
  bool Insert(char ch, std::size_t limit);
};

}  // namespace matgame
