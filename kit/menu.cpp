/*
 * Builds a tree of menu levels and runs it on a text screen, turning keys and clicks into the key
 * of the chosen item. The building calls work on the last level of building_, and levels refer to
 * one another by index in levels_, where 0 is the root. Run works on a second stack, open_, whose
 * last entry takes the keys: handlers move its highlight, push a submenu or pop one. A window
 * saves what it covers before it is drawn, so windows must close in reverse order. They stay on
 * the screen after a choice, until CloseAndRemember.
 */
#include "kit/menu.h"

#include <algorithm>
#include <cassert>

#include "kit/keys.h"

namespace matgame {

// Small Cyrillic letters lie in two runs at different distances from their capitals: 0xA5 becomes
// 0x85, but 0xE3 becomes 0x93. The pair 0xF1 and 0xF0 stands outside both runs. Other bytes come
// back unchanged.
std::uint8_t UpCaseCp866(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z')
    return static_cast<std::uint8_t>(ch - 32);
  if (ch >= 0xA0 && ch <= 0xAF)
    return static_cast<std::uint8_t>(ch - 0x20);
  if (ch >= 0xE0 && ch <= 0xEF)
    return static_cast<std::uint8_t>(ch - 0x50);
  if (ch == 0xF1)
    return 0xF0;
  return ch;
}

struct Menu::Level {
  struct Item {
    std::string text;
    // An offset from the frame's corner: columns from xl on a horizontal level, rows from yl on a
    // vertical one, where 1 is the first row inside the frame.
    int display_position;
    // Counted from 1 within text; a value outside the text, such as 0, leaves the item without a
    // select letter.
    int select_position;
    MenuKey key;
    std::string help;
    // Index into levels_, or -1 when the item is itself a choice.
    int submenu = -1;
  };

  int xl, yl, help_row;
  MenuOrientation orientation;
  FrameChars frame;
  MenuColors colors;
  bool shadow = false;
  int parent = -1;
  std::vector<Item> items;
  // Kept when the window closes, so a reopened level shows its old place. It must be a valid index
  // whenever the level has items.
  int highlighted = 0;
  SavedRect under;       // what the window and its shadow covered
  SavedRect under_help;  // the help row, saved by the root

  bool horizontal() const {
    return orientation == MenuOrientation::kHorizontal;
  }
  int TextWidth() const {
    int width = 0;
    for (const Item& item : items)
      width = std::max(width, static_cast<int>(item.text.size()));
    return width;
  }
  // The frame, sized to fit the items.
  Rect FrameRect() const {
    if (horizontal()) {
      int right = 0;
      for (const Item& item : items)
        right = std::max(
            right, item.display_position + static_cast<int>(item.text.size()));
      // An item of 4 characters at position 3 covers xl + 3 to xl + 6; right is 7, so the frame's
      // edge falls on xl + 8 with one blank before it.
      return {xl, yl, xl + right + 1, yl + 2};
    }
    int rows = 0;
    for (const Item& item : items)
      rows = std::max(rows, item.display_position);
    return {xl, yl, xl + TextWidth() + 3, yl + rows + 1};
  }
  Rect ShadowedRect() const {
    Rect r = FrameRect();
    if (shadow) {
      r.x2 += 2;
      r.y2 += 1;
    }
    return r;
  }
};

// Defined here because destroying levels_ needs the complete Level, which the header only
// declares.
Menu::Menu() = default;
Menu::~Menu() = default;

void Menu::OpenLevel(int xl,
                     int yl,
                     int help_row,
                     MenuOrientation orientation,
                     const FrameChars& frame,
                     const MenuColors& colors) {
  auto level = std::make_unique<Level>();
  level->xl = xl;
  level->yl = yl;
  level->help_row = help_row;
  level->orientation = orientation;
  level->frame = frame;
  level->colors = colors;
  // The index the new level will have once pushed; the parent's item is linked to it before that.
  int index = static_cast<int>(levels_.size());
  if (!building_.empty()) {
    Level& parent = *levels_[static_cast<std::size_t>(building_.back())];
    // A submenu hangs under an item, so the parent needs at least one before a level is opened on
    // it.
    assert(!parent.items.empty());
    parent.items.back().submenu = index;
    level->parent = building_.back();
  }
  levels_.push_back(std::move(level));
  building_.push_back(index);
}

void Menu::SetShadow(bool shadow) {
  levels_[static_cast<std::size_t>(building_.back())]->shadow = shadow;
}

void Menu::AddItem(std::string_view text,
                   int display_position,
                   int select_position,
                   MenuKey key,
                   std::string_view help) {
  levels_[static_cast<std::size_t>(building_.back())]->items.push_back(
      {std::string(text), display_position, select_position, key,
       std::string(help)});
}

void Menu::CloseLevel() {
  building_.pop_back();
}

void Menu::Finish() {
  // With the stack empty, SetShadow, AddItem and CloseLevel have no level to work on, so they
  // belong before this call.
  building_.clear();
  for (auto& level : levels_)
    level->highlighted = 0;
}

void Menu::DrawItems(Console& console, int index) {
  Screen& screen = console.screen();
  const Level& level = *levels_[static_cast<std::size_t>(index)];
  int inner = level.TextWidth() + 2;
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Level::Item& item = level.items[i];
    bool lit = static_cast<int>(i) == level.highlighted;
    std::uint8_t attr = lit ? level.colors.highlight : level.colors.body;
    int x, y;
    if (level.horizontal()) {
      x = level.xl + item.display_position;
      y = level.yl + 1;
      screen.PutText(x, y, item.text, attr);
    } else {
      y = level.yl + item.display_position;
      // One blank before the text and padding after it make the highlight a bar across the whole
      // inside of the frame, whatever the item's length.
      std::string span = " " + item.text;
      span.resize(static_cast<std::size_t>(inner), ' ');
      screen.PutText(level.xl + 1, y, span, attr);
      x = level.xl + 2;
    }
    int sel = item.select_position;
    // The highlighted item keeps one colour throughout; on the others the select letter is
    // recoloured after the text, which would otherwise overwrite it.
    if (!lit && sel >= 1 && sel <= static_cast<int>(item.text.size()))
      screen.SetAttributeRun(x + sel - 1, y, 1, level.colors.select_char);
  }
}

void Menu::DrawHelp(Console& console, int index) {
  const Level& level = *levels_[static_cast<std::size_t>(index)];
  if (level.help_row < 1 || level.help_row > Screen::kHeight)
    return;
  std::string text;
  if (!level.items.empty())
    text = level.items[static_cast<std::size_t>(level.highlighted)].help;
  // Padding to the full row wipes what a longer help text left behind, and cuts one that is too
  // long.
  text.resize(Screen::kWidth, ' ');
  console.screen().PutText(1, level.help_row, text, level.colors.help);
}

void Menu::OpenWindow(Console& console, int index) {
  Screen& screen = console.screen();
  Level& level = *levels_[static_cast<std::size_t>(index)];
  // Taken once, by the first window, before any help is drawn; CloseWindow puts it back when the
  // last window goes.
  if (open_.empty() && level.help_row >= 1 && level.help_row <= Screen::kHeight)
    level.under_help =
        screen.Save({1, level.help_row, Screen::kWidth, level.help_row});
  // Must come before the drawing, and must take in the shadow, or closing would leave the shadow's
  // cells behind.
  level.under = screen.Save(level.ShadowedRect());
  Rect frame = level.FrameRect();
  screen.DrawFrame(frame.x1, frame.y1, frame.x2, frame.y2, level.frame,
                   level.colors.frame);
  std::string blank(static_cast<std::size_t>(frame.Width() - 2), ' ');
  for (int y = frame.y1 + 1; y < frame.y2; ++y)
    screen.PutText(frame.x1 + 1, y, blank, level.colors.body);
  if (level.shadow) {
    for (int y = frame.y1 + 1; y <= frame.y2 + 1; ++y)
      screen.SetAttributeRun(frame.x2 + 1, y, 2, level.colors.shadow);
    screen.SetAttributeRun(frame.x1 + 2, frame.y2 + 1, frame.Width(),
                           level.colors.shadow);
  }
  DrawItems(console, index);
  DrawHelp(console, index);
  open_.push_back(index);
}

void Menu::CloseWindow(Console& console) {
  Screen& screen = console.screen();
  Level& level = *levels_[static_cast<std::size_t>(open_.back())];
  screen.Restore(level.under);
  open_.pop_back();
  if (open_.empty())
    screen.Restore(level.under_help);
  else
    DrawHelp(console, open_.back());
}

bool Menu::Choose(Console& console) {
  Level& level = *levels_[static_cast<std::size_t>(open_.back())];
  int submenu =
      level.items[static_cast<std::size_t>(level.highlighted)].submenu;
  if (submenu < 0)
    return true;
  OpenWindow(console, submenu);
  return false;
}

void Menu::MoveOnBar(Console& console, int step) {
  // Submenus go first, since they lie over the bar and hang under the item that is about to lose
  // the highlight.
  while (open_.size() > 1)
    CloseWindow(console);
  Level& bar = *levels_[static_cast<std::size_t>(open_.front())];
  int n = static_cast<int>(bar.items.size());
  // Adding n keeps the remainder from going negative: with 5 items, a step of -1 from item 0 gives
  // 4. It needs a level with items, which Run checks before it reads a key.
  bar.highlighted = (bar.highlighted + step + n) % n;
  DrawItems(console, open_.front());
  DrawHelp(console, open_.front());
}

namespace {

// Hides the cursor while the menu runs and shows it again as it was, on
// every way out.
class HiddenCursor {
 public:
  explicit HiddenCursor(Screen& screen)
      : screen_(screen), was_visible_(screen.cursor_visible()) {
    screen_.set_cursor_visible(false);
  }
  ~HiddenCursor() { screen_.set_cursor_visible(was_visible_); }
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;

 private:
  Screen& screen_;
  bool was_visible_;
};

}  // namespace

Menu::Level& Menu::Current() {
  return *levels_[static_cast<std::size_t>(open_.back())];
}

void Menu::Highlight(Console& console, int item) {
  Current().highlighted = item;
  DrawItems(console, open_.back());
  DrawHelp(console, open_.back());
}

bool Menu::OnExtendedKey(Console& console, std::uint8_t scan) {
  Level& level = Current();
  const int n = static_cast<int>(level.items.size());
  const bool pulled_down = open_.size() > 1;
  switch (scan) {
    case kScanLeft:
    case kScanRight: {
      const int step = scan == kScanLeft ? -1 : 1;
      if (level.horizontal()) {
        Highlight(console, (level.highlighted + step + n) % n);
      } else if (pulled_down) {
        MoveOnBar(console, step);
        // The result is dropped, so moving along the bar onto an item without a submenu only
        // highlights it and does not end Run.
        Choose(console);  // pulls the next submenu down, if it has one
      }
      return false;
    }
    case kScanUp:
    case kScanDown:
      // On a bar both Up and Down pull the submenu down; here too an item without one is not taken
      // as chosen.
      if (level.horizontal())
        Choose(console);
      else
        Highlight(console,
                  (level.highlighted + (scan == kScanUp ? -1 : 1) + n) % n);
      return false;
    case kScanHome:
      Highlight(console, 0);
      return false;
    case kScanEnd:
      Highlight(console, n - 1);
      return false;
    default:
      return false;
  }
}

bool Menu::OnEsc(Console& console) {
  // Esc on the root ends Run with the highlighted item's key, so a caller has to ask ByEsc to tell
  // it from a choice.
  if (open_.size() == 1)
    return true;
  CloseWindow(console);
  return false;
}

bool Menu::OnLetter(Console& console, std::uint8_t ch) {
  const Level& level = Current();
  const std::uint8_t wanted = UpCaseCp866(ch);
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Level::Item& item = level.items[i];
    const int sel = item.select_position;
    // The first item with the letter wins, and only the top window is searched. The range test
    // comes first because it guards the index into text.
    if (sel >= 1 && sel <= static_cast<int>(item.text.size()) &&
        UpCaseCp866(static_cast<std::uint8_t>(
            item.text[static_cast<std::size_t>(sel - 1)])) == wanted) {
      Highlight(console, static_cast<int>(i));
      return Choose(console);
    }
  }
  return false;
}

int Menu::ItemAt(int index, int x, int y) const {
  const Level& level = *levels_[static_cast<std::size_t>(index)];
  for (std::size_t i = 0; i < level.items.size(); ++i) {
    const Level::Item& item = level.items[i];
    const int width = static_cast<int>(item.text.size());
    const bool hit =
        level.horizontal()
            ? y == level.yl + 1 && x >= level.xl + item.display_position &&
                  x < level.xl + item.display_position + width
            // The whole highlighted span inside the frame.
            : y == level.yl + item.display_position && x > level.xl &&
                  x <= level.xl + level.TextWidth() + 2;
    if (hit)
      return static_cast<int>(i);
  }
  return -1;
}

bool Menu::OnMouse(Console& console, const KeyPress& mouse) {
  if (mouse.button != kMouseLeft)
    return false;
  // The innermost window first: it lies over the others.
  for (std::size_t k = open_.size(); k-- > 0;) {
    const int index = open_[k];
    const int item = ItemAt(index, mouse.x, mouse.y);
    if (item >= 0) {
      // Brings the clicked level to the top of open_, since Highlight and Choose work on the last
      // entry.
      while (open_.size() > k + 1)
        CloseWindow(console);
      Highlight(console, item);
      return Choose(console);
    }
    const Rect frame = levels_[static_cast<std::size_t>(index)]->FrameRect();
    if (mouse.x >= frame.x1 && mouse.x <= frame.x2 && mouse.y >= frame.y1 &&
        mouse.y <= frame.y2)
      return false;  // on a window's frame or between its items
  }
  if (open_.size() > 1)
    CloseWindow(console);
  return false;
}

MenuChoice Menu::Run(Console& console) {
  const HiddenCursor hidden(console.screen());
  if (open_.empty())
    OpenWindow(console, 0);
  for (;;) {
    // The handlers index items and divide by their number, so an empty level must leave before a
    // key is read.
    if (Current().items.empty())  // nothing to choose from
      return {};
    if (tells_help_) {
      const Level& level = Current();
      console.set_help_context(
          level.items[static_cast<std::size_t>(level.highlighted)].key);
    }
    const KeyPress key = console.ReadKeyPress();
    const bool chosen = IsMouse(key)          ? OnMouse(console, key)
                        : key.ch == 0         ? OnExtendedKey(console, key.scan)
                        : key.ch == kKeyEnter ? Choose(console)
                        : key.ch == kKeyEsc   ? OnEsc(console)
                                              : OnLetter(console, key.ch);
    if (chosen) {
      // Looked up after the handler, which may have closed windows and so changed the current
      // level.
      const Level& level = Current();
      return {level.items[static_cast<std::size_t>(level.highlighted)].key,
              key};
    }
  }
}

MenuPath Menu::CloseAndRemember(Console& console) {
  MenuPath path;
  // Starts at 1 because Reopen opens the root by itself.
  for (std::size_t i = 1; i < open_.size(); ++i)
    path.levels.push_back(open_[i]);
  while (!open_.empty())
    CloseWindow(console);
  return path;
}

// Expects no submenu to be open, as the recorded ones are pushed on top of whatever open_ holds.
// The path is emptied at the end, so using it twice does not open them twice.
void Menu::Reopen(Console& console, MenuPath& path) {
  if (open_.empty())
    OpenWindow(console, 0);
  for (int level : path.levels)
    OpenWindow(console, level);
  path.levels.clear();
}

}  // namespace matgame
