/*
 * Applies editing keys to a string and a cursor kept between 0 and the text's length. The results
 * tell the caller whether the text changed.
 */
#include "kit/line_edit.h"

#include "kit/keys.h"

namespace matgame {

LineKeyEffect LineEdit::ApplyScan(int scan) {
  switch (scan) {
    case kScanLeft:
      if (cursor > 0)
        --cursor;
      return LineKeyEffect::kKept;
    case kScanRight:
      if (cursor < text.size())
        ++cursor;
      return LineKeyEffect::kKept;
    case kScanHome:
      cursor = 0;
      return LineKeyEffect::kKept;
    case kScanEnd:
      cursor = text.size();
      return LineKeyEffect::kKept;
    case kScanDel:
      if (cursor >= text.size())
        return LineKeyEffect::kKept;
      text.erase(cursor, 1);
      return LineKeyEffect::kErased;
    default:
      return LineKeyEffect::kNotEditing;
  }
}

bool LineEdit::EraseBack() {
  if (cursor == 0)
    return false;
  // The cursor steps back first and so ends where the removed character stood: "abc" with cursor 2
  // becomes "ac" with cursor 1.
  text.erase(--cursor, 1);
  return true;
}

bool LineEdit::Insert(char ch, std::size_t limit) {
  if (text.size() >= limit)
    return false;
  text.insert(cursor++, 1, ch);
  return true;
}

}  // namespace matgame
