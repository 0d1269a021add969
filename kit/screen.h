// The 80x25 text screen model: cells of a CP866 byte and an attribute
// (background*16 + foreground, bit 7 blink), a current window, the attribute
// in force and a cursor. All coordinates are 1-based (column, row).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace matgame {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// An inclusive rectangle of screen cells.
struct Rect {
  int x1 = 1, y1 = 1, x2 = 80, y2 = 25;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool operator==(const Rect&) const = default;
};

// Top-left, bottom-left, top-right, bottom-right, horizontal, vertical.
struct FrameChars {
  std::uint8_t top_left, bottom_left, top_right, bottom_right, horizontal,
      vertical;
};

// "╒", "╘", "╕", "╛", "═", "│": the frame of every window of the program.
inline constexpr FrameChars kSystemFrame = {0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3};

// A saved rectangle of cells, to put back what a menu window covered.
struct SavedRect {
  Rect rect;
  std::vector<Cell> cells;
};

class Screen {
 public:
  static constexpr int kWidth = 80;
  static constexpr int kHeight = 25;

  Screen();

  const Cell& At(int x, int y) const;
  Cell& At(int x, int y);

  // The window: clearing, cursor positions and text are confined to it.
  // A rectangle that does not fit the screen is ignored.
  void SetWindow(int x1, int y1, int x2, int y2);
  const Rect& window() const { return window_; }
  // Clears the window with the attribute in force; cursor to (1, 1).
  void ClearWindow();
  // Clears from the cursor to the window's right edge.
  void ClearToEndOfLine();

  // Window-relative; a position outside the window is ignored.
  void GoToXY(int x, int y);
  int WhereX() const { return cursor_x_; }
  int WhereY() const { return cursor_y_; }
  // The cursor in screen coordinates.
  int CursorColumn() const { return window_.x1 + cursor_x_ - 1; }
  int CursorRow() const { return window_.y1 + cursor_y_ - 1; }

  // Menus hide the cursor; editors and plain output show it.
  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
  bool cursor_visible() const { return cursor_visible_; }

  // A colour above 15 sets (colour and 15) with the blink bit.
  void SetTextColor(int color);
  // Only (colour and 7) counts.
  void SetTextBackground(int color);
  std::uint8_t text_attr() const { return attr_; }
  void set_text_attr(std::uint8_t attr) { attr_ = attr; }

  // Writes at the cursor in the attribute in force, wrapping at the window's
  // right edge and scrolling it up at its bottom. CR, LF, BS and BEL act as
  // on a PC screen; every other byte is a glyph.
  void Write(std::string_view text);
  // Write(text), then CR LF.
  void WriteLine(std::string_view text = {});
  // GoToXY(x, y), then Write(text): a text at a window position.
  void WriteAt(int x, int y, std::string_view text);

  // Border cells only.
  void DrawFrame(int x1,
                 int y1,
                 int x2,
                 int y2,
                 const FrameChars& chars,
                 std::uint8_t frame_attr);
  // Sets the attribute of `count` cells from (x, y) on one row, clipped.
  void SetAttributeRun(int x, int y, int count, std::uint8_t attr);
  // Writes text at a screen position in an attribute, clipped to the row;
  // ignores the window and leaves the cursor alone (menus).
  void PutText(int x, int y, std::string_view text, std::uint8_t attr);

  SavedRect Save(const Rect& rect) const;
  void Restore(const SavedRect& saved);

  // Called for each BEL written (the console sounds it).
  void set_bell_handler(std::function<void()> handler) {
    bell_ = std::move(handler);
  }

 private:
  void ScrollUp();
  void NewLine();

  std::vector<Cell> cells_;
  Rect window_;
  std::uint8_t attr_ = 0x07;
  int cursor_x_ = 1;
  int cursor_y_ = 1;
  bool cursor_visible_ = true;
  std::function<void()> bell_;
};

}  // namespace matgame
