#include "methods/graphical.h"

#include <algorithm>
#include <cmath>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

// Products of two differences of thousandths below 10^15 stay far inside.
__extension__ typedef __int128 Wide;

constexpr int kMax = GameMatrix::kMaxSize;

// A probability or a payoff as num / den with den > 0.
template <typename T>
struct Fraction {
  T num;
  T den;
};

template <typename T>
bool Less(const Fraction<T>& a, const Fraction<T>& b) {
  return a.num * b.den < b.num * a.den;
}

template <typename T>
long double ToLong(const Fraction<T>& f) {
  return static_cast<long double>(f.num) / static_cast<long double>(f.den);
}

template <typename T>
struct Piece {
  int line;
  Fraction<T> from;
  Fraction<T> to;
};

// The highest point of the lower envelope of the lines
// at0[j] + slope[j] * p over [0, 1], and the mix of lines that holds the
// envelope's owner to it.
template <typename T>
struct HighestPoint {
  std::vector<Piece<T>> pieces;
  Fraction<T> low{0, 1};
  Fraction<T> high{0, 1};
  Fraction<T> value{0, 1};
  int left = 0;   // the one line, or the rising line of a crossing
  int right = 0;  // the falling line of a crossing; 0 when one line
  long double left_weight = 1;
  long double right_weight = 0;
};

template <typename T>
HighestPoint<T> FindHighestPoint(int count, const T* at0, const T* slope) {
  HighestPoint<T> r;
  // Walk the envelope from p = 0: at each point the owner is the lowest
  // line, among equals the one that falls fastest, among duplicates the
  // lowest number. Each step takes a line of smaller slope, so the walk ends.
  int owner = 1;
  for (int j = 2; j <= count; ++j) {
    if (at0[j] < at0[owner] ||
        (at0[j] == at0[owner] && slope[j] < slope[owner]))
      owner = j;
  }
  const Fraction<T> one{1, 1};
  Fraction<T> at{0, 1};
  for (;;) {
    int next = 0;
    Fraction<T> cross{0, 1};
    for (int j = 1; j <= count; ++j) {
      if (!(slope[j] < slope[owner]))
        continue;
      const Fraction<T> p{at0[j] - at0[owner], slope[owner] - slope[j]};
      if (next == 0 || Less(p, cross) ||
          (!Less(cross, p) && slope[j] < slope[next])) {
        next = j;
        cross = p;
      }
    }
    if (next == 0 || !Less(cross, one)) {
      r.pieces.push_back({owner, at, one});
      break;
    }
    r.pieces.push_back({owner, at, cross});
    at = cross;
    owner = next;
  }

  // The slopes fall from piece to piece: the top is where they stop rising.
  std::size_t k = 0;
  while (k < r.pieces.size() && slope[r.pieces[k].line] > 0)
    ++k;
  int line = 0;
  if (k == r.pieces.size()) {
    line = r.pieces.back().line;
    r.low = r.high = one;
  } else {
    line = r.pieces[k].line;
    r.low = r.pieces[k].from;
    r.high = slope[line] == 0 ? r.pieces[k].to : r.low;
  }
  r.left = line;
  if (k > 0 && k < r.pieces.size() && slope[line] < 0) {
    // A rising and a falling line cross at the top: mixed so that their
    // slopes cancel, they hold the envelope's owner to its top everywhere.
    const int rising = r.pieces[k - 1].line;
    const long double spread =
        static_cast<long double>(slope[rising] - slope[line]);
    const long double rising_weight =
        static_cast<long double>(-slope[line]) / spread;
    const long double falling_weight =
        static_cast<long double>(slope[rising]) / spread;
    if (rising < line) {
      r.left = rising;
      r.right = line;
      r.left_weight = rising_weight;
      r.right_weight = falling_weight;
    } else {
      r.left = line;
      r.right = rising;
      r.left_weight = falling_weight;
      r.right_weight = rising_weight;
    }
  }
  r.value = {at0[line] * r.low.den + slope[line] * r.low.num, r.low.den};
  return r;
}

// The payoff as a whole number of thousandths, as its three-decimal text
// reads; false from 10^12 on.
bool ToThousandths(long double value, long long& out) {
  std::string digits;
  for (char c : FormatFixed(value, 0, 3)) {
    if (c != '.')
      digits += c;
  }
  return digits.size() <= 16 && ParseInteger(digits, out);
}

// The envelope, the optimum and both strategies from the lines (payoffs
// divided by `scale`). The m x 2 game's upper envelope is solved as the
// lower envelope of the lines turned upside down.
template <typename T>
void SolveLines(GraphicalSolution& s,
                const T* at0,
                const T* at1,
                long double scale) {
  const long double sign = s.kind == GraphicalCase::kTwoRows ? 1 : -1;
  T low_values[kMax + 1] = {};
  T slopes[kMax + 1] = {};
  for (int j = 1; j <= s.line_count; ++j) {
    low_values[j] = sign < 0 ? -at0[j] : at0[j];
    slopes[j] = (sign < 0 ? -at1[j] : at1[j]) - low_values[j];
  }
  const HighestPoint<T> top =
      FindHighestPoint(s.line_count, low_values, slopes);
  for (const Piece<T>& piece : top.pieces)
    s.envelope.push_back({piece.line, ToLong(piece.from), ToLong(piece.to)});
  s.low = ToLong(top.low);
  s.high = ToLong(top.high);
  s.value = sign * ToLong(top.value) / scale;
  const long double first = s.low;
  const long double second =
      ToLong(Fraction<T>{top.low.den - top.low.num, top.low.den});
  long double* mixing = s.kind == GraphicalCase::kTwoRows ? s.x : s.y;
  long double* other = s.kind == GraphicalCase::kTwoRows ? s.y : s.x;
  mixing[1] = first;
  mixing[2] = second;
  other[top.left] = top.left_weight;
  s.active.push_back(top.left);
  if (top.right != 0) {
    other[top.right] = top.right_weight;
    s.active.push_back(top.right);
  }
}

void SolvePure(GraphicalSolution& s) {
  const GameMatrix& g = s.game;
  if (s.rows == 1) {
    // The first player's only row against the column that costs him most.
    int best = 1;
    for (int j = 2; j <= s.columns; ++j) {
      if (g.at(1, j) < g.at(1, best))
        best = j;
    }
    s.x[1] = 1;
    s.y[best] = 1;
    s.value = g.at(1, best);
  } else {
    int best = 1;
    for (int i = 2; i <= s.rows; ++i) {
      if (g.at(i, 1) > g.at(best, 1))
        best = i;
    }
    s.x[best] = 1;
    s.y[1] = 1;
    s.value = g.at(best, 1);
  }
}

}  // namespace

GraphicalSolution SolveGameGraphically(const GameMatrix& game) {
  GraphicalSolution s;
  s.rows = game.RowCount();
  s.columns = game.ColumnCount();
  s.game = GameMatrix(s.rows, s.columns);
  if (s.rows == 0 || s.columns == 0)
    return s;
  if (s.rows == 1 || s.columns == 1)
    s.kind = GraphicalCase::kPure;
  else if (s.rows == 2)
    s.kind = GraphicalCase::kTwoRows;
  else if (s.columns == 2)
    s.kind = GraphicalCase::kTwoColumns;
  else
    return s;

  bool exact = true;
  long long thousandths[kMax + 1][kMax + 1] = {};
  for (int i = 1; i <= s.rows; ++i) {
    for (int j = 1; j <= s.columns; ++j) {
      const long double value = ToReal48(game.at(i, j));
      exact = exact && ToThousandths(value, thousandths[i][j]);
      s.game.at(i, j) = value;
    }
  }
  if (exact) {
    for (int i = 1; i <= s.rows; ++i) {
      for (int j = 1; j <= s.columns; ++j)
        s.game.at(i, j) = static_cast<long double>(thousandths[i][j]) / 1000;
    }
  }
  if (s.kind == GraphicalCase::kPure) {
    SolvePure(s);
    return s;
  }

  // Column j of a 2 x n game: a(2,j) at p = 0, a(1,j) at p = 1. Row i of an
  // m x 2 game: a(i,2) at q = 0, a(i,1) at q = 1.
  const bool by_columns = s.kind == GraphicalCase::kTwoRows;
  s.line_count = by_columns ? s.columns : s.rows;
  Wide wide0[kMax + 1] = {}, wide1[kMax + 1] = {};
  long double real0[kMax + 1] = {}, real1[kMax + 1] = {};
  for (int k = 1; k <= s.line_count; ++k) {
    const int i0 = by_columns ? 2 : k, j0 = by_columns ? k : 2;
    const int i1 = by_columns ? 1 : k, j1 = by_columns ? k : 1;
    s.at0[k] = s.game.at(i0, j0);
    s.at1[k] = s.game.at(i1, j1);
    wide0[k] = thousandths[i0][j0];
    wide1[k] = thousandths[i1][j1];
    real0[k] = s.at0[k];
    real1[k] = s.at1[k];
  }
  if (exact)
    SolveLines<Wide>(s, wide0, wide1, 1000);
  else
    SolveLines<long double>(s, real0, real1, 1);
  return s;
}

// The picture.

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

// The texts.

namespace {

constexpr std::size_t kFileWidth = 78;

std::string Number(long double value) {
  return FormatFixed(value, 0, 3);
}

// "prefix{v1;v2;...}" broken after a ";" where a line would pass `width`;
// the lines after the first start with `indent` blanks.
std::vector<std::string> ListLines(std::string prefix,
                                   const std::vector<std::string>& items,
                                   std::size_t width,
                                   std::size_t indent) {
  std::vector<std::string> lines;
  std::string line = prefix + "{";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string item =
        items[i] + (i + 1 < items.size() ? std::string(";") : std::string("}"));
    if (line.size() + item.size() > width && line.size() > indent + 1) {
      lines.push_back(line);
      line = std::string(indent, ' ');
    }
    line += item;
  }
  lines.push_back(line);
  return lines;
}

std::vector<std::string> StrategyItems(const long double* values, int count) {
  std::vector<std::string> items;
  for (int k = 1; k <= count; ++k)
    items.push_back(FormatFixed(values[k], 5, 3));
  return items;
}

// The mixing player's strategies at both ends of a flat optimum.
std::vector<std::string> EndItems(long double p) {
  return {FormatFixed(p, 5, 3), FormatFixed(1 - p, 5, 3)};
}

char Parameter(const GraphicalSolution& s) {
  return s.kind == GraphicalCase::kTwoRows ? 'p' : 'q';
}

// "0.250 <= p <= 0.750" or "p = 0.400".
std::string Optimum(const GraphicalSolution& s) {
  const std::string name(1, Parameter(s));
  if (s.Flat())
    return Number(s.low) + " <= " + name + " <= " + Number(s.high);
  return name + " = " + Number(s.low);
}

std::string ActiveList(const GraphicalSolution& s) {
  std::string out;
  for (std::size_t i = 0; i < s.active.size(); ++i) {
    if (i > 0)
      out += std::string(" и "_cp);
    out += FormatFixed(s.active[i], 0, 0);
  }
  return out;
}

std::string ActiveLine(const GraphicalSolution& s) {
  const bool one = s.active.size() == 1;
  const bool by_columns = s.kind == GraphicalCase::kTwoRows;
  const std::string_view what = by_columns
                                    ? (one ? "столбец "_cp : "столбцы "_cp)
                                    : (one ? "строка "_cp : "строки "_cp);
  return std::string(one ? "Активная прямая: "_cp : "Активные прямые: "_cp) +
         std::string(what) + ActiveList(s);
}

// One player's strategy lines, with both ends when it mixes over a flat
// optimum.
std::vector<std::string> PlayerLines(const GraphicalSolution& s,
                                     int player,
                                     std::string prefix,
                                     std::size_t width,
                                     std::size_t indent) {
  const bool mixing = (player == 1) == (s.kind == GraphicalCase::kTwoRows);
  if (mixing && s.kind != GraphicalCase::kPure && s.Flat()) {
    std::vector<std::string> lines =
        ListLines(prefix, EndItems(s.low), width, indent);
    lines.back() += "..";
    for (std::string& line :
         ListLines(std::string(indent, ' '), EndItems(s.high), width, indent))
      lines.push_back(line);
    return lines;
  }
  return player == 1
             ? ListLines(prefix, StrategyItems(s.x, s.rows), width, indent)
             : ListLines(prefix, StrategyItems(s.y, s.columns), width, indent);
}

// A text broken at blanks into lines of at most `width` characters.
std::vector<std::string> WordLines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
      lines.emplace_back();
    if (!lines.back().empty())
      lines.back() += ' ';
    lines.back() += word;
    start = end + 1;
  }
  return lines;
}

void Append(std::vector<std::string>& lines, std::vector<std::string> more) {
  for (std::string& line : more)
    lines.push_back(std::move(line));
}

// The matrix in blocks of columns that fit the file's width.
std::vector<std::string> MatrixLines(const GraphicalSolution& s) {
  std::size_t field = 10;
  for (int i = 1; i <= s.rows; ++i) {
    for (int j = 1; j <= s.columns; ++j)
      field = std::max(field, Number(s.game.at(i, j)).size() + 2);
  }
  const std::size_t margin = 4;
  const int per_block =
      std::max(1, static_cast<int>((kFileWidth - margin) / field));
  std::vector<std::string> lines;
  for (int first = 1; first <= s.columns; first += per_block) {
    const int last = std::min(s.columns, first + per_block - 1);
    if (first > 1)
      lines.push_back("");
    std::string head(margin, ' ');
    for (int j = first; j <= last; ++j)
      head += FormatFixed(j, static_cast<int>(field), 0);
    lines.push_back(head);
    for (int i = 1; i <= s.rows; ++i) {
      std::string row = FormatFixed(i, static_cast<int>(margin), 0);
      for (int j = first; j <= last; ++j)
        row += FormatFixed(s.game.at(i, j), static_cast<int>(field), 3);
      lines.push_back(row);
    }
  }
  return lines;
}

// "Столбец 3:  v = 4.000*p + 1.000*(1-p)".
std::string EquationLine(const GraphicalSolution& s, int k) {
  const bool by_columns = s.kind == GraphicalCase::kTwoRows;
  std::string name = std::string(by_columns ? "Столбец "_cp : "Строка "_cp) +
                     FormatFixed(k, 0, 0);
  if (k >= 10)
    name += " (" + std::string(1, LineMark(k)) + ")";
  const std::string p(1, Parameter(s));
  const long double second = s.at0[k];
  const std::string sign = Number(second)[0] == '-' ? " - " : " + ";
  return "   " + name + ":  v = " + Number(s.at1[k]) + "*" + p + sign +
         Number(std::fabs(second)) + "*(1-" + p + ")";
}

std::string PureLine(const GraphicalSolution& s) {
  if (s.rows == 1 && s.columns == 1)
    return std::string("У каждого игрока одна стратегия"_cp);
  return std::string(s.rows == 1 ? "У 1-го игрока одна стратегия"_cp
                                 : "У 2-го игрока одна стратегия"_cp);
}

}  // namespace

std::vector<std::string> GraphicalFileLines(const GraphicalSolution& s) {
  std::vector<std::string> lines = {
      std::string("                       РЕШЕНИЕ ИГРЫ ГРАФИЧЕСКИМ МЕТОДОМ"_cp),
      "",
      std::string("      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА "_cp) +
          FormatFixed(s.rows, 0, 0) + " x " + FormatFixed(s.columns, 0, 0) +
          " : ",
      ""};
  Append(lines, MatrixLines(s));
  lines.push_back("");
  const std::string indent(3, ' ');
  if (s.kind == GraphicalCase::kPure) {
    lines.push_back(indent + PureLine(s) +
                    std::string(": решение в чистых стратегиях"_cp));
  } else {
    const bool by_columns = s.kind == GraphicalCase::kTwoRows;
    lines.push_back(
        indent +
        std::string(by_columns
                        ? "ВЫИГРЫШ 1-ГО ИГРОКА ПРИ СТРАТЕГИИ X={p;1-p} :"_cp
                        : "ПРОИГРЫШ 2-ГО ИГРОКА ПРИ СТРАТЕГИИ Y={q;1-q} :"_cp));
    lines.push_back("");
    for (int k = 1; k <= s.line_count; ++k)
      lines.push_back(EquationLine(s, k));
    lines.push_back("");
    Append(lines, PictureFileLines(DrawGraphicalPicture(s)));
    lines.push_back("");
    lines.push_back(
        indent +
        std::string(by_columns
                        ? "Нижняя огибающая █ достигает максимума при "_cp
                        : "Верхняя огибающая █ достигает минимума при "_cp) +
        Optimum(s));
    lines.push_back(indent + ActiveLine(s));
  }
  lines.push_back("");
  Append(lines,
         PlayerLines(
             s, 1, indent + std::string("Защитная стратегия 1-го игрока X="_cp),
             kFileWidth, 6));
  Append(lines,
         PlayerLines(
             s, 2, indent + std::string("Защитная стратегия 2-го игрока Y="_cp),
             kFileWidth, 6));
  lines.push_back("");
  lines.push_back(indent + std::string("Цена игры V= "_cp) +
                  FormatFixed(s.value, 5, 3));
  return lines;
}

std::string GraphicalFileBytes(const GraphicalSolution& s) {
  return TextFileBytes(GraphicalFileLines(s));
}

std::vector<std::string> GraphicalSummaryLines(const GraphicalSolution& s,
                                               std::size_t width) {
  std::vector<std::string> lines =
      WordLines(std::string("Результаты записаны в файл "_cp) +
                    std::string(kGraphicalResultFile),
                width);
  lines.push_back("");
  if (s.kind == GraphicalCase::kPure) {
    Append(lines, WordLines(PureLine(s), width));
  } else {
    lines.push_back(Optimum(s));
    lines.push_back(
        std::string(s.active.size() == 1 ? "Активная: "_cp : "Активные: "_cp) +
        ActiveList(s));
  }
  lines.push_back("");
  Append(lines, PlayerLines(s, 1, "X=", width, 2));
  Append(lines, PlayerLines(s, 2, "Y=", width, 2));
  lines.push_back(std::string("V= ") + FormatFixed(s.value, 5, 3));
  return lines;
}

}  // namespace matgame
