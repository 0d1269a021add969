/*
 * Drives LineEdit on its own, without a screen or keyboard. A case starts from a text and a
 * cursor, sends its keys through ApplyScan, EraseBack or Insert, and compares the final text and
 * cursor. A second test checks the return values, which tell a deletion from a key that changed
 * nothing and from one that is not an editing key.
 */
#include "kit/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/keys.h"

namespace matgame {
namespace {

// An editing key: a scan code, Backspace, or a character to insert.
struct Key {
  int scan = 0;
  bool backspace = false;
  char ch = 0;
};
Key Scan(int scan) {
  return {scan, false, 0};
}
Key Backspace() {
  return {0, true, 0};
}
Key Insert(char ch) {
  return {0, false, ch};
}

TEST(LineEditKeys, EachKeyMovesAndEditsUpToBothEnds) {
  struct Case {
    const char* what;
    std::string text;
    // Counts the characters before the cursor, so it runs from 0 to text.size(), where typing
    // appends.
    std::size_t cursor;
    std::vector<Key> keys;
    std::string edited;
    std::size_t cursor_after;
  } cases[] = {
      {"Right walks to the end, one cell per key",
       "abc",
       0,
       {Scan(kScanRight), Scan(kScanRight), Scan(kScanRight)},
       "abc",
       3},
      {"what is typed after walking Right to the end is appended",
       "abc",
       0,
       {Scan(kScanRight), Scan(kScanRight), Scan(kScanRight), Insert('d')},
       "abcd",
       4},
      {"Right at the end stays", "ab", 2, {Scan(kScanRight)}, "ab", 2},
      {"Left walks to the start",
       "ab",
       2,
       {Scan(kScanLeft), Scan(kScanLeft), Scan(kScanLeft), Insert('x')},
       "xab",
       1},
      {"Home and End", "abc", 1, {Scan(kScanEnd)}, "abc", 3},
      {"Home", "abc", 2, {Scan(kScanHome)}, "abc", 0},
      {"Del takes the character at the cursor, none at the end",
       "abc",
       1,
       {Scan(kScanDel), Scan(kScanEnd), Scan(kScanDel)},
       "ac",
       2},
      {"Backspace takes the one before, none at the start",
       "abc",
       1,
       {Backspace(), Backspace()},
       "bc",
       0},
      {"Insert stops at the limit", "abcd", 4, {Insert('e')}, "abcd", 4},
  };
  for (const Case& c : cases) {
    LineEdit edit{c.text, c.cursor};
    for (const Key& key : c.keys) {
      // A nonzero scan wins, then backspace; ch is used only when both are unset. The 4 passed to
      // Insert is the length limit, which is why "abcd" refuses 'e'.
      if (key.scan != 0)
        edit.ApplyScan(key.scan);
      else if (key.backspace)
        edit.EraseBack();
      else
        edit.Insert(key.ch, 4);
    }
    EXPECT_EQ(edit.text, c.edited) << c.what;
    EXPECT_EQ(edit.cursor, c.cursor_after) << c.what;
  }
}

TEST(LineEditKeys, EffectsSayWhetherSomethingWasDeleted) {
  LineEdit edit{"ab", 1};
  // Del at cursor 1 takes 'b' and leaves "a" with the cursor at its end, so the next Del and Right
  // have nothing to act on.
  EXPECT_EQ(edit.ApplyScan(kScanDel), LineKeyEffect::kErased);
  EXPECT_EQ(edit.ApplyScan(kScanDel), LineKeyEffect::kKept);
  EXPECT_EQ(edit.ApplyScan(kScanRight), LineKeyEffect::kKept);
  EXPECT_EQ(edit.ApplyScan(kScanUp), LineKeyEffect::kNotEditing);
  EXPECT_FALSE(LineEdit{}.EraseBack());
  EXPECT_EQ(edit.text, "a");
}

}  // namespace
}  // namespace matgame
