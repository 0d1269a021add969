#include "kit/line_input.h"

#include <algorithm>

#include "kit/keys.h"
#include "kit/line_edit.h"

namespace matgame {

namespace {

constexpr int kFullToneMs = 20;
constexpr std::uint8_t kDeleteChar = 127;

// Where each character of the line stands: counted in cells of the window
// from its top-left corner, so a line that wraps keeps its place.
class LineEcho {
 public:
  explicit LineEcho(Screen& screen)
      : screen_(screen),
        width_(screen.window().Width()),
        start_((screen.WhereY() - 1) * width_ + screen.WhereX() - 1) {}

  // Cells from the start up to, not including, the window's last one:
  // writing there would scroll the window.
  std::size_t Room() const {
    int cells = width_ * screen_.window().Height() - start_ - 1;
    return static_cast<std::size_t>(std::max(cells, 0));
  }

  void GoTo(std::size_t index) {
    int cell = start_ + static_cast<int>(index);
    screen_.GoToXY(cell % width_ + 1, cell / width_ + 1);
  }

  // Redraws the line from `from` on, blanking what a shorter line left.
  void Show(const std::string& text, std::size_t from, std::size_t old_size) {
    GoTo(from);
    screen_.Write(std::string_view(text).substr(from));
    if (old_size > text.size())
      screen_.Write(std::string(old_size - text.size(), ' '));
  }

 private:
  Screen& screen_;
  int width_;
  int start_;
};

// The one reading loop; with `esc_leaves` Esc ends it with nothing,
// otherwise Esc clears the line.
std::optional<std::string> ReadLine(Console& console,
                                    std::size_t max_length,
                                    bool esc_leaves,
                                    std::string_view initial = {}) {
  Screen& screen = console.screen();
  screen.set_cursor_visible(true);
  LineEcho echo(screen);
  const std::size_t limit = std::min(max_length, echo.Room());
  LineEdit line;
  line.text = std::string(initial.substr(0, std::min(initial.size(), limit)));
  line.cursor = line.text.size();
  echo.Show(line.text, 0, 0);

  for (;;) {
    const KeyPress key = console.ReadKeyPress();
    const std::size_t old_size = line.text.size();
    std::size_t changed_from = line.text.size();  // nothing to redraw
    if (key.ch == 0) {
      if (line.ApplyScan(key.scan) == LineKeyEffect::kErased)
        changed_from = line.cursor;
    } else if (key.ch == kKeyEnter) {
      echo.GoTo(line.text.size());
      screen.WriteLine();
      return line.text;
    } else if (key.ch == kKeyBackspace || key.ch == kDeleteChar) {
      if (line.EraseBack())
        changed_from = line.cursor;
    } else if (key.ch == kKeyEsc) {
      if (esc_leaves)
        return std::nullopt;
      line = LineEdit{};
      changed_from = 0;
    } else if (key.ch >= ' ') {
      if (line.Insert(static_cast<char>(key.ch), limit))
        changed_from = line.cursor - 1;
      else
        console.Tone(kToneHz, kFullToneMs);
    }
    if (changed_from < std::max(old_size, line.text.size()))
      echo.Show(line.text, changed_from, old_size);
    echo.GoTo(line.cursor);
  }
}

}  // namespace

std::string ReadLineInput(Console& console, std::size_t max_length) {
  return *ReadLine(console, max_length, false);
}

std::optional<std::string> ReadLineOrEscape(Console& console,
                                            std::size_t max_length,
                                            std::string_view initial) {
  return ReadLine(console, max_length, true, initial);
}

}  // namespace matgame
