#include "methods/graphical_picture.h"

#include <algorithm>
#include <cmath>

#include "rt/cp866.h"
#include "rt/number_text.h"

namespace matgame {

char LineMark(int line) {
  return line <= 9 ? static_cast<char>('0' + line)
                   : static_cast<char>('A' + line - 10);
}

namespace {

constexpr int kColumns = GraphicalPicture::kPlotColumns;
constexpr int kRows = GraphicalPicture::kPlotRows;
// The rows of the picture: the axis name, the plot, the axis, its ticks.
constexpr int kPlotTop = 1;
constexpr int kAxisRow = kPlotTop + kRows;
constexpr int kTickRow = kAxisRow + 1;

long double LineAt(const GraphicalSolution& s, int line, long double p) {
  return s.at0[line] + (s.at1[line] - s.at0[line]) * p;
}

// A payoff's tick label, at most 10 characters.
std::string TickLabel(long double value) {
  std::string text = FormatFixed(value, 0, 3);
  if (text.size() > 9)
    text = FormatFixed(value, 0, 0);
  if (text.size() > 9) {
    text = FormatFloating(value, 10);
    if (text[0] == ' ')
      text.erase(0, 1);
  }
  return text;
}

class Canvas {
 public:
  Canvas(int width, int height)
      : text_(static_cast<std::size_t>(height),
              std::string(static_cast<std::size_t>(width), ' ')),
        kinds_(text_) {}

  void Put(int x, int y, char c, PictureCell kind) {
    text_[Index(y)][Index(x)] = c;
    kinds_[Index(y)][Index(x)] = static_cast<char>(kind);
  }
  void PutText(int x, int y, std::string_view s, PictureCell kind) {
    for (std::size_t i = 0; i < s.size(); ++i)
      Put(x + static_cast<int>(i), y, s[i], kind);
  }
  PictureCell KindAt(int x, int y) const {
    return static_cast<PictureCell>(kinds_[Index(y)][Index(x)]);
  }
  GraphicalPicture Done(int axis_column) {
    return {std::move(text_), std::move(kinds_), axis_column};
  }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  std::vector<std::string> text_;
  std::vector<std::string> kinds_;
};

}  // namespace

GraphicalPicture DrawGraphicalPicture(const GraphicalSolution& s) {
  long double top = s.at0[1], bottom = s.at0[1];
  for (int k = 1; k <= s.line_count; ++k) {
    top = std::max({top, s.at0[k], s.at1[k]});
    bottom = std::min({bottom, s.at0[k], s.at1[k]});
  }
  const auto row_of = [&](long double value) {
    if (!(top > bottom))
      return kPlotTop + kRows / 2;
    const long double share = (top - value) / (top - bottom);
    const long row = std::lround(share * (kRows - 1));
    return kPlotTop + std::clamp(static_cast<int>(row), 0, kRows - 1);
  };

  struct Tick {
    int row;
    std::string label;
  };
  std::vector<Tick> ticks = {{row_of(top), TickLabel(top)}};
  if (top > bottom) {
    ticks.push_back({row_of(bottom), TickLabel(bottom)});
    if (bottom < 0 && top > 0 && row_of(0) != ticks[0].row &&
        row_of(0) != ticks[1].row)
      ticks.push_back({row_of(0), TickLabel(0)});
  }
  std::size_t label_width = 0;
  for (const Tick& tick : ticks)
    label_width = std::max(label_width, tick.label.size());
  const int axis = static_cast<int>(label_width);
  const int left = axis + 1;  // plot column 0
  Canvas canvas(left + kColumns + 2, kTickRow + 1);

  // The axes.
  canvas.Put(axis, 0, 'v', PictureCell::kAxis);
  for (int row = kPlotTop; row < kAxisRow; ++row)
    canvas.Put(axis, row, "│"_cp[0], PictureCell::kAxis);
  for (const Tick& tick : ticks) {
    canvas.Put(axis, tick.row, "┤"_cp[0], PictureCell::kAxis);
    canvas.PutText(axis - static_cast<int>(tick.label.size()), tick.row,
                   tick.label, PictureCell::kLabel);
  }
  canvas.Put(axis, kAxisRow, "└"_cp[0], PictureCell::kAxis);
  for (int c = 0; c < kColumns; ++c) {
    canvas.Put(left + c, kAxisRow,
               c % ((kColumns - 1) / 4) == 0 ? "┬"_cp[0] : "─"_cp[0],
               PictureCell::kAxis);
  }
  canvas.Put(left + kColumns + 1, kAxisRow,
             s.kind == GraphicalCase::kTwoRows ? 'p' : 'q', PictureCell::kAxis);
  const int quarter = (kColumns - 1) / 4;
  canvas.PutText(left, kTickRow, "0", PictureCell::kLabel);
  canvas.PutText(left + quarter - 1, kTickRow, "0.25", PictureCell::kLabel);
  canvas.PutText(left + 2 * quarter - 1, kTickRow, "0.5", PictureCell::kLabel);
  canvas.PutText(left + 3 * quarter - 1, kTickRow, "0.75", PictureCell::kLabel);
  canvas.PutText(left + kColumns - 1, kTickRow, "1", PictureCell::kLabel);

  // The lines, the higher numbers first so that a lower one wins a cell;
  // then the envelope over them.
  for (int c = 0; c < kColumns; ++c) {
    const long double p = static_cast<long double>(c) / (kColumns - 1);
    for (int k = s.line_count; k >= 1; --k)
      canvas.Put(left + c, row_of(LineAt(s, k, p)), LineMark(k),
                 PictureCell::kLine);
    int owner = 0;
    for (const EnvelopePiece& piece : s.envelope) {
      if (piece.from <= p && p <= piece.to &&
          (owner == 0 || piece.line < owner))
        owner = piece.line;
    }
    if (owner != 0)
      canvas.Put(left + c, row_of(LineAt(s, owner, p)), LineMark(owner),
                 PictureCell::kEnvelope);
  }

  // The optimum (both ends of a flat one) and its drop to the axis.
  for (long double p : {s.low, s.high}) {
    const int c = left + static_cast<int>(std::lround(p * (kColumns - 1)));
    const int row = row_of(s.value);
    canvas.Put(c, row, "■"_cp[0], PictureCell::kOptimum);
    for (int below = row + 1; below < kAxisRow; ++below) {
      if (canvas.KindAt(c, below) == PictureCell::kBlank)
        canvas.Put(c, below, "░"_cp[0], PictureCell::kDrop);
    }
  }
  return canvas.Done(axis);
}

std::vector<std::string> PictureFileLines(const GraphicalPicture& picture) {
  std::vector<std::string> lines = picture.text;
  for (std::size_t y = 0; y < lines.size(); ++y) {
    for (std::size_t x = 0; x < lines[y].size(); ++x) {
      if (picture.kinds[y][x] == static_cast<char>(PictureCell::kEnvelope))
        lines[y][x] = "█"_cp[0];
    }
    lines[y].erase(lines[y].find_last_not_of(' ') + 1);
  }
  return lines;
}

}  // namespace matgame
