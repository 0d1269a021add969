#include "ui/run_error_box.h"

#include <algorithm>

#include "rt/cp866.h"
#include "ui/screen_layout.h"

namespace matgame {

namespace {

// Enough for any reason the program gives; a longer one (a system's message)
// is cut so that the box stays on the screen.
constexpr std::size_t kMaxReasonLines = 10;

// Breaks `text` at blanks into lines of at most `width` columns; a word
// longer than that is cut.
void AppendWrapped(std::string_view text,
                   std::size_t width,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    if (word.empty())
      continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    while (word.size() > width) {
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    if (!line.empty())
      line += ' ';
    line += word;
  }
  if (!line.empty())
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> RunErrorBoxLines(const RunError& error, int width) {
  std::string head(
      "Ошибка выполнения "_cp);  // g++ 12 -Wrestrict: no operator+ chain
  head += std::to_string(error.code());
  head += " (";
  head += error.where();
  head += ')';
  std::vector<std::string> lines;
  const auto columns = static_cast<std::size_t>(width);
  AppendWrapped(head, columns, lines);
  std::vector<std::string> reason;
  AppendWrapped(error.reason(), columns, reason);
  if (reason.size() > kMaxReasonLines)
    reason.resize(kMaxReasonLines);
  lines.insert(lines.end(), reason.begin(), reason.end());
  lines.emplace_back("Прежние файлы не изменены."_cp);
  lines.emplace_back();
  lines.emplace_back(kPressAnyKey);
  return lines;
}

void ShowRunErrorBox(Console& console, const RunError& error) {
  const std::vector<std::string> lines = RunErrorBoxLines(error);
  std::size_t longest = 0;
  for (const std::string& line : lines)
    longest = std::max(longest, line.size());
  const int width = static_cast<int>(longest) + 4;
  const int height = static_cast<int>(lines.size());
  // Centred with its frame; the shadow takes two more columns on the right.
  const int x1 = (Screen::kWidth - width) / 2 + 1;
  const int y1 = (Screen::kHeight - height) / 2 + 1;
  const BoxColors& c = kWarningBox;
  // The action may have stopped half way through drawing (a chooser just
  // closed, a field half typed): the box stands on a clean work area.
  ClearWorkArea(console);
  OpenShadowBox(console, x1, y1, x1 + width - 1, y1 + height - 1, c.background,
                c.color, c.frame_attr);
  int y = 1;
  for (const std::string& line : lines) {
    const int x = (width - static_cast<int>(line.size())) / 2 + 1;
    console.screen().WriteAt(x, y++, line);
  }
  console.ReadKeyPress();
  ToWholeScreen(console);
}

}  // namespace matgame
