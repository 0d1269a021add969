/*
 * Keeps the text screen as a grid of cells in memory. Text written through the cursor stays in the
 * window and uses the attribute in force, with wrapping and scrolling, while frames, attribute
 * runs, PutText, Save and Restore take screen coordinates and leave window and cursor alone. At
 * checks no bounds, so its callers must stay on the grid: window text relies on SetWindow refusing
 * bad rectangles, the drawing calls clip, and Restore relies on the rectangle that Save clipped.
 */
#include "kit/screen.h"

#include <algorithm>
#include <cstddef>

namespace matgame {

namespace {

bool OnScreen(int x, int y) {
  return x >= 1 && x <= Screen::kWidth && y >= 1 && y <= Screen::kHeight;
}

}  // namespace

Screen::Screen() : cells_(kWidth * kHeight) {}

const Cell& Screen::At(int x, int y) const {
  // Row by row from index 0: (1, 1) is cell 0, (1, 2) is cell 80 and (80, 25) is cell 1999.
  return cells_[static_cast<std::size_t>((y - 1) * kWidth + (x - 1))];
}

Cell& Screen::At(int x, int y) {
  return cells_[static_cast<std::size_t>((y - 1) * kWidth + (x - 1))];
}

void Screen::SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kWidth || y2 > kHeight || x1 > x2 || y1 > y2)
    return;
  window_ = {x1, y1, x2, y2};
  // The cursor is relative to the window, so a position kept from a larger window could lie
  // outside the new one.
  cursor_x_ = 1;
  cursor_y_ = 1;
}

void Screen::ClearWindow() {
  for (int y = window_.y1; y <= window_.y2; ++y)
    for (int x = window_.x1; x <= window_.x2; ++x)
      At(x, y) = {' ', attr_};
  cursor_x_ = 1;
  cursor_y_ = 1;
}

void Screen::ClearToEndOfLine() {
  int y = CursorRow();
  for (int x = CursorColumn(); x <= window_.x2; ++x)
    At(x, y) = {' ', attr_};
}

void Screen::GoToXY(int x, int y) {
  if (x < 1 || y < 1 || x > window_.Width() || y > window_.Height())
    return;
  cursor_x_ = x;
  cursor_y_ = y;
}

void Screen::SetTextColor(int color) {
  // Keeps only the background, so a colour of 15 or less also turns blinking off. With 0x17 in
  // force, colour 30 gives 0x10 + 0x0E + 0x80 = 0x9E.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (color & 0x0F) |
                                    (color > 15 ? 0x80 : 0));
}

void Screen::SetTextBackground(int color) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((color & 0x07) << 4));
}

void Screen::ScrollUp() {
  // Top to bottom, so that each row is read before it is overwritten. In a window one row high
  // nothing is copied and the row is just blanked.
  for (int y = window_.y1; y < window_.y2; ++y)
    for (int x = window_.x1; x <= window_.x2; ++x)
      At(x, y) = At(x, y + 1);
  for (int x = window_.x1; x <= window_.x2; ++x)
    At(x, window_.y2) = {' ', attr_};
}

// Leaves the column alone; returning to column 1 is up to the caller or a CR.
void Screen::NewLine() {
  if (cursor_y_ < window_.Height())
    ++cursor_y_;
  else
    ScrollUp();
}

void Screen::Write(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case 13:
        cursor_x_ = 1;
        break;
      case 10:
        NewLine();
        break;
      case 8:
        if (cursor_x_ > 1)
          --cursor_x_;
        break;
      case 7:
        if (bell_)
          bell_();
        break;
      default:
        At(CursorColumn(), CursorRow()) = {byte, attr_};
        // As on a PC screen, the last column wraps at once.
        if (++cursor_x_ > window_.Width()) {
          cursor_x_ = 1;
          NewLine();
        }
    }
  }
}

void Screen::WriteLine(std::string_view text) {
  Write(text);
  // After text that exactly fills the row the cursor has already wrapped, so this moves down once
  // more and leaves an empty row.
  Write("\r\n");
}

void Screen::WriteAt(int x, int y, std::string_view text) {
  GoToXY(x, y);
  Write(text);
}

void Screen::DrawFrame(int x1,
                       int y1,
                       int x2,
                       int y2,
                       const FrameChars& chars,
                       std::uint8_t frame_attr) {
  auto put = [this](int x, int y, std::uint8_t ch, std::uint8_t attr) {
    if (OnScreen(x, y))
      At(x, y) = {ch, attr};
  };
  for (int x = x1 + 1; x < x2; ++x) {
    put(x, y1, chars.horizontal, frame_attr);
    put(x, y2, chars.horizontal, frame_attr);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    put(x1, y, chars.vertical, frame_attr);
    put(x2, y, chars.vertical, frame_attr);
  }
  put(x1, y1, chars.top_left, frame_attr);
  put(x2, y1, chars.top_right, frame_attr);
  put(x1, y2, chars.bottom_left, frame_attr);
  put(x2, y2, chars.bottom_right, frame_attr);
}

void Screen::SetAttributeRun(int x, int y, int count, std::uint8_t attr) {
  if (y < 1 || y > kHeight)
    return;
  // The end is counted from the unclipped x: a run of 4 from column -1 colours columns 1 and 2
  // only.
  for (int i = std::max(x, 1); i < x + count && i <= kWidth; ++i)
    At(i, y).attr = attr;
}

void Screen::PutText(int x, int y, std::string_view text, std::uint8_t attr) {
  if (y < 1 || y > kHeight)
    return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Characters left of the screen are skipped but still take up their columns: "abcd" at x = -1
    // shows "cd" in columns 1 and 2.
    int cx = x + static_cast<int>(i);
    if (cx > kWidth)
      break;
    if (cx >= 1)
      At(cx, y) = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

SavedRect Screen::Save(const Rect& rect) const {
  SavedRect saved;
  // The clipped rectangle is stored, not the one asked for, so that Restore walks exactly the
  // cells saved here, in the same order. One wholly off the screen comes out inverted and saves no
  // cells.
  saved.rect = {std::max(rect.x1, 1), std::max(rect.y1, 1),
                std::min(rect.x2, kWidth), std::min(rect.y2, kHeight)};
  for (int y = saved.rect.y1; y <= saved.rect.y2; ++y)
    for (int x = saved.rect.x1; x <= saved.rect.x2; ++x)
      saved.cells.push_back(At(x, y));
  return saved;
}

void Screen::Restore(const SavedRect& saved) {
  std::size_t i = 0;
  for (int y = saved.rect.y1; y <= saved.rect.y2; ++y)
    for (int x = saved.rect.x1; x <= saved.rect.x2; ++x)
      if (i < saved.cells.size())
        At(x, y) = saved.cells[i++];
}

}  // namespace matgame
