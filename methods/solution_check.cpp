#include "methods/solution_check.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

constexpr std::size_t kReportWidth = 78;
// The longest line any result file has (a 12 x 12 simplex header is 262).
constexpr std::size_t kLineLimit = 4096;

using Fractions = std::vector<mpq_class>;

mpq_class Fraction(long numerator, long denominator) {
  mpq_class q(numerator, static_cast<unsigned long>(denominator));
  q.canonicalize();
  return q;
}

// A number of a file and half a unit of its last decimal: how far the
// value behind the text may lie from it.
struct Stated {
  mpq_class value;
  mpq_class half_unit;
};

bool ReadStated(std::string_view token, Stated& out) {
  // A number beyond every real is no value the program could have written:
  // the line does not read as its layout, rather than stopping the check.
  long double real = 0;
  if (!ParseReal(token, real) || std::isinf(real))
    return false;
  if (!ExactNumber(token, out.value))
    return false;
  const std::size_t point = token.find('.');
  std::size_t decimals = 0;
  if (point != std::string_view::npos) {
    while (point + 1 + decimals < token.size() &&
           token[point + 1 + decimals] >= '0' &&
           token[point + 1 + decimals] <= '9')
      ++decimals;
  }
  mpz_class unit;
  mpz_ui_pow_ui(unit.get_mpz_t(), 10, decimals);
  out.half_unit = mpq_class(1, 2 * unit);
  out.half_unit.canonicalize();
  return true;
}

std::vector<std::string_view> Split(std::string_view line,
                                    std::string_view separators = " \t") {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    i = line.find_first_not_of(separators, i);
    if (i == std::string_view::npos)
      break;
    std::size_t end = line.find_first_of(separators, i);
    if (end == std::string_view::npos)
      end = line.size();
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

// The numbers of a line, all of them; false when a token is not one.
bool NumbersOf(std::string_view line, std::vector<Stated>& out) {
  out.clear();
  for (std::string_view token : Split(line)) {
    Stated s;
    if (!ReadStated(token, s))
      return false;
    out.push_back(s);
  }
  return true;
}

bool Contains(std::string_view line, std::string_view part) {
  return line.find(part) != std::string_view::npos;
}

// The first line at or after `from` that contains `label`; lines.size()
// when none.
std::size_t FindLine(const std::vector<std::string>& lines,
                     std::string_view label,
                     std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (Contains(lines[i], label))
      return i;
  return lines.size();
}

// The number right after `label` in `line` (blanks skipped).
bool NumberAfter(std::string_view line, std::string_view label, Stated& out) {
  const std::size_t at = line.find(label);
  if (at == std::string_view::npos)
    return false;
  std::string_view rest = line.substr(at + label.size());
  const std::vector<std::string_view> tokens = Split(rest, " \t;{}");
  return !tokens.empty() && ReadStated(tokens[0], out);
}

// What a file states, as the check needs it.
struct StatedSolution {
  bool has_matrix = false;
  // The matrix the file echoes and how far each of its numbers may be from
  // the game's.
  std::vector<std::vector<Stated>> echo;
  mpq_class echo_offset;  // what the file added to every payoff
  bool has_result = false;
  Stated value;
  Fractions x, y;
  // How far each stated probability may lie from the one computed.
  mpq_class probability_error;
  mpq_class value_error;
  // The iterative files: the bounds and the allowance for the first play.
  bool approximate = false;
  Stated lower, upper;
  int iterations = 0;
  std::vector<std::string> faults;  // found while reading (CP866)
};

// A strategy of `count` places from lines "<label><k>=<p>".
Fractions IndexedStrategy(const std::vector<std::string>& lines,
                          std::string_view label,
                          int count,
                          mpq_class& half_unit) {
  Fractions p(static_cast<std::size_t>(count), mpq_class(0));
  for (const std::string& line : lines) {
    const std::size_t at = line.find(label);
    if (at == std::string::npos)
      continue;
    std::string_view rest = std::string_view(line).substr(at + label.size());
    const std::size_t equals = rest.find('=');
    Stated index, value;
    if (equals == std::string_view::npos ||
        !ReadStated(rest.substr(0, equals), index) ||
        !ReadStated(Split(rest.substr(equals + 1)).empty()
                        ? std::string_view()
                        : Split(rest.substr(equals + 1))[0],
                    value))
      continue;
    if (index.value.get_den() != 1 || index.value < 1 || index.value > count)
      continue;
    p[static_cast<std::size_t>(index.value.get_num().get_si() - 1)] =
        value.value;
    half_unit = value.half_unit;
  }
  return p;
}

StatedSolution ReadAnalytic(const std::vector<std::string>& lines) {
  StatedSolution s;
  const std::size_t head =
      FindLine(lines, std::string("ПЕРВОНАЧАЛЬНАЯ МАТРИЦА"_cp));
  std::size_t i = head + 1;
  while (i < lines.size() && Split(lines[i]).empty())
    ++i;
  for (int row = 0; row < 2 && i < lines.size(); ++row, ++i) {
    std::vector<Stated> numbers;
    if (!NumbersOf(lines[i], numbers) || numbers.size() != 2)
      break;
    s.echo.push_back(numbers);
  }
  s.has_matrix = head < lines.size() && s.echo.size() == 2;
  Stated x1, x2, y1, y2;
  const std::size_t x = FindLine(lines, std::string("1-го игрока X="_cp));
  const std::size_t y = FindLine(lines, std::string("2-го игрока Y="_cp));
  const std::size_t v = FindLine(lines, std::string("Цена игры V="_cp));
  if (x == lines.size() || y == lines.size() || v == lines.size())
    return s;
  const std::vector<std::string_view> xs =
      Split(std::string_view(lines[x]).substr(lines[x].find('=') + 1), "{;}");
  const std::vector<std::string_view> ys =
      Split(std::string_view(lines[y]).substr(lines[y].find('=') + 1), "{;}");
  if (xs.size() != 2 || ys.size() != 2 || !ReadStated(xs[0], x1) ||
      !ReadStated(xs[1], x2) || !ReadStated(ys[0], y1) ||
      !ReadStated(ys[1], y2) ||
      !NumberAfter(lines[v], std::string("V="_cp), s.value))
    return s;
  s.has_result = true;
  s.x = {x1.value, x2.value};
  s.y = {y1.value, y2.value};
  s.probability_error = std::max(x1.half_unit, y1.half_unit);
  s.value_error = s.value.half_unit;
  return s;
}

// A strategy "X={a;b;...}" from the line with `label` on, its items
// possibly wrapped onto the next lines; of a flat optimum's two ends
// ("{..}.." and "{..}"), the first.
bool BracedStrategy(const std::vector<std::string>& lines,
                    std::string_view label,
                    Fractions& p,
                    mpq_class& half_unit) {
  const std::size_t at = FindLine(lines, label);
  if (at == lines.size())
    return false;
  std::string text = lines[at].substr(lines[at].find(label) + label.size());
  for (std::size_t i = at + 1;
       text.find('}') == std::string::npos && i < lines.size(); ++i)
    text += lines[i];
  const std::size_t open = text.find('{');
  const std::size_t close = text.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open)
    return false;
  p.clear();
  for (std::string_view item :
       Split(std::string_view(text).substr(open + 1, close - open - 1), "; ")) {
    Stated s;
    if (!ReadStated(item, s))
      return false;
    p.push_back(s.value);
    half_unit = std::max(half_unit, s.half_unit);
  }
  return !p.empty();
}

// "graf.txt": the matrix in blocks of columns (a line of column numbers,
// then "row  values"), the strategies in braces, the value.
StatedSolution ReadGraphical(const std::vector<std::string>& lines) {
  StatedSolution s;
  const std::size_t head = FindLine(lines, "ПЕРВОНАЧАЛЬНАЯ МАТРИЦА"_cp);
  std::size_t i = head + 1;
  std::vector<std::vector<Stated>> rows;
  while (i < lines.size()) {
    while (i < lines.size() && Split(lines[i]).empty())
      ++i;
    std::vector<Stated> numbers;
    if (i >= lines.size() || !NumbersOf(lines[i], numbers) || numbers.empty())
      break;
    ++i;  // the column numbers
    std::size_t row = 0;
    for (; i < lines.size() && !Split(lines[i]).empty(); ++i, ++row) {
      if (!NumbersOf(lines[i], numbers) || numbers.size() < 2)
        return s;
      if (rows.size() <= row)
        rows.emplace_back();
      rows[row].insert(rows[row].end(), numbers.begin() + 1, numbers.end());
    }
  }
  s.echo = rows;
  s.has_matrix = head < lines.size() && !rows.empty();
  mpq_class half = 0;
  const std::size_t v = FindLine(lines, "Цена игры V="_cp);
  if (!BracedStrategy(lines, "1-го игрока X="_cp, s.x, half) ||
      !BracedStrategy(lines, "2-го игрока Y="_cp, s.y, half) ||
      v == lines.size() || !NumberAfter(lines[v], "V="_cp, s.value))
    return s;
  s.has_result = true;
  s.probability_error = half;
  s.value_error = s.value.half_unit;
  return s;
}

StatedSolution ReadIterative(const std::vector<std::string>& lines) {
  StatedSolution s;
  const std::size_t head =
      FindLine(lines, std::string("ПЕРВОНАЧАЛЬНАЯ МАТРИЦА"_cp));
  if (head == lines.size())
    return s;
  std::size_t i = head + 1;
  if (i < lines.size() && Split(lines[i]).empty())
    ++i;
  for (; i < lines.size(); ++i) {
    std::vector<Stated> numbers;
    if (!NumbersOf(lines[i], numbers) || numbers.empty())
      break;
    s.echo.push_back(numbers);
  }
  s.has_matrix = !s.echo.empty();
  const std::size_t count = FindLine(lines, std::string("   Итерация "_cp));
  const std::size_t bounds = FindLine(lines, std::string("Мин.граница"_cp));
  Stated iterations;
  if (count == lines.size() || bounds == lines.size() ||
      !NumberAfter(lines[count], std::string("Итерация"_cp), iterations) ||
      !NumberAfter(lines[bounds], std::string("Мин.граница"_cp), s.lower) ||
      !NumberAfter(lines[bounds], std::string("Макс.граница"_cp), s.upper) ||
      !NumberAfter(lines[bounds], std::string("Среднее V="_cp), s.value))
    return s;
  s.has_result = true;
  s.approximate = true;
  s.iterations = static_cast<int>(iterations.value.get_num().get_si());
  const int m = static_cast<int>(s.echo.size());
  const int n = s.echo.empty() ? 0 : static_cast<int>(s.echo[0].size());
  mpq_class half_x = 0, half_y = 0;
  s.x = IndexedStrategy(lines, std::string("Стратегия X"_cp), m, half_x);
  s.y = IndexedStrategy(lines, std::string("Стратегия Y"_cp), n, half_y);
  s.probability_error = std::max(half_x, half_y);
  s.value_error = s.value.half_unit;
  return s;
}

// A tableau block from its header line: the rows (basic column, cells) up
// to and without the Z row, and the Z row's cells.
struct TableauBlock {
  std::vector<std::vector<Stated>> rows;
  std::vector<Stated> z;
  bool complete = false;
};

TableauBlock ReadTableauBlock(const std::vector<std::string>& lines,
                              std::size_t header) {
  TableauBlock block;
  for (std::size_t i = header + 1; i < lines.size(); ++i) {
    const bool z_row = lines[i].starts_with("   -Z");
    std::vector<Stated> numbers;
    if (!NumbersOf(z_row ? std::string_view(lines[i]).substr(5) : lines[i],
                   numbers) ||
        numbers.empty())
      return block;
    if (z_row) {
      block.z = numbers;
      block.complete = true;
      return block;
    }
    block.rows.push_back(numbers);
  }
  return block;
}

StatedSolution ReadSimplex(const std::vector<std::string>& lines,
                           const mpq_class& game_shift) {
  StatedSolution s;
  const std::string header_label = std::string("Базис    Значение"_cp);
  const std::size_t first =
      FindLine(lines, std::string("Первоначальная таблица"_cp));
  const std::size_t first_header = FindLine(lines, header_label, first);
  if (first == lines.size() || first_header == lines.size())
    return s;
  const TableauBlock initial = ReadTableauBlock(lines, first_header);
  const int m = static_cast<int>(initial.rows.size());
  const int last = static_cast<int>(initial.z.size()) - 1;
  const int n = last - m;
  if (!initial.complete || m == 0 || n <= 0)
    return s;
  for (const auto& row : initial.rows) {
    if (static_cast<int>(row.size()) != last + 2)
      return s;
    // Skip the basic column and column 0.
    s.echo.emplace_back(row.begin() + 2, row.begin() + 2 + n);
  }
  s.has_matrix = true;
  s.echo_offset = game_shift;

  if (FindLine(lines, std::string("не имеет ограничений"_cp)) != lines.size()) {
    s.faults.push_back(std::string(
        "в протоколе нет решения: задача названа неограниченной"_cp));
    return s;
  }
  std::size_t final_header = lines.size();
  for (std::size_t i = first_header; i < lines.size(); ++i)
    if (lines[i].starts_with(header_label))
      final_header = i;
  const TableauBlock final_block = ReadTableauBlock(lines, final_header);
  const std::size_t shift_line =
      FindLine(lines, std::string("увеличина на :"_cp));
  const std::size_t value_line =
      FindLine(lines, std::string("Цена игры v ="_cp));
  Stated shift, raised;
  if (!final_block.complete || static_cast<int>(final_block.rows.size()) != m ||
      static_cast<int>(final_block.z.size()) != last + 1 ||
      shift_line == lines.size() || value_line == lines.size() ||
      !NumberAfter(lines[shift_line], ":", shift) ||
      !NumberAfter(lines[value_line], "=", raised))
    return s;
  s.has_result = true;
  if (abs(shift.value - game_shift) > shift.half_unit)
    s.faults.push_back(
        std::string("сдвиг в протоколе не равен сдвигу игры"_cp));
  // The protocol's value is of the raised game; the game's is that less
  // the shift, which the game itself gives exactly.
  s.value.value = raised.value - game_shift;
  s.value.half_unit = raised.half_unit;
  s.x.assign(static_cast<std::size_t>(m), mpq_class(0));
  s.y.assign(static_cast<std::size_t>(n), mpq_class(0));
  mpq_class cell_half_unit = 0;
  for (int i = 0; i < m; ++i) {
    const auto& row = final_block.rows[static_cast<std::size_t>(i)];
    if (static_cast<int>(row.size()) != last + 2)
      continue;
    const mpq_class& basic = row[0].value;
    if (basic.get_den() == 1 && basic >= 1 && basic <= n)
      s.y[static_cast<std::size_t>(basic.get_num().get_si() - 1)] =
          row[1].value * raised.value;
    cell_half_unit = std::max(cell_half_unit, row[1].half_unit);
  }
  for (int i = 0; i < m; ++i) {
    const Stated& u = final_block.z[static_cast<std::size_t>(n + 1 + i)];
    s.x[static_cast<std::size_t>(i)] = u.value * raised.value;
    cell_half_unit = std::max(cell_half_unit, u.half_unit);
  }
  s.probability_error = cell_half_unit * abs(raised.value);
  // 48-bit arithmetic: about 1e-9 of the value.
  s.value_error = Fraction(1, 1'000'000'000) *
                  std::max(mpq_class(1), mpq_class(abs(raised.value)));
  return s;
}

// The game as the analytic method takes it: its first four elements in row
// order, zeros where there are fewer.
std::vector<mpq_class> FirstFour(const ExactGame& game) {
  std::vector<mpq_class> g;
  for (int i = 1; i <= game.rows && g.size() < 4; ++i)
    for (int j = 1; j <= game.columns && g.size() < 4; ++j)
      g.push_back(game.a[i][j]);
  g.resize(4, mpq_class(0));
  return g;
}

// The payoffs need three decimals at most: finer echoes would only repeat
// rounding.
const mpq_class& DataPrecision() {
  static const mpq_class half = Fraction(1, 2000);
  return half;
}

bool EchoMatches(const StatedSolution& s,
                 const std::vector<std::vector<mpq_class>>& expected) {
  if (s.echo.size() != expected.size())
    return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (s.echo[i].size() != expected[i].size())
      return false;
    for (std::size_t j = 0; j < expected[i].size(); ++j) {
      const Stated& e = s.echo[i][j];
      const mpq_class allowed = std::max(e.half_unit, DataPrecision());
      if (abs(e.value - expected[i][j]) > allowed)
        return false;
    }
  }
  return true;
}

std::vector<std::vector<mpq_class>> ExpectedEcho(const ExactGame& game,
                                                 const mpq_class& offset) {
  std::vector<std::vector<mpq_class>> rows;
  for (int i = 1; i <= game.rows; ++i) {
    rows.emplace_back();
    for (int j = 1; j <= game.columns; ++j)
      rows.back().push_back(game.a[i][j] + offset);
  }
  return rows;
}

// The largest sum of magnitudes down a column and along a row: how much
// an error in each probability can move a guarantee.
mpq_class ColumnMagnitude(const ExactGame& g) {
  mpq_class most = 0;
  for (int j = 1; j <= g.columns; ++j) {
    mpq_class sum = 0;
    for (int i = 1; i <= g.rows; ++i)
      sum += abs(g.a[i][j]);
    most = std::max(most, sum);
  }
  return most;
}

mpq_class RowMagnitude(const ExactGame& g) {
  mpq_class most = 0;
  for (int i = 1; i <= g.rows; ++i) {
    mpq_class sum = 0;
    for (int j = 1; j <= g.columns; ++j)
      sum += abs(g.a[i][j]);
    most = std::max(most, sum);
  }
  return most;
}

// The widest range of a column: the most the first play of row 1, which
// fictitious play does not count, can move the row strategy's guarantee
// away from the lower bound (once, divided by the iterations).
mpq_class ColumnRange(const ExactGame& g) {
  mpq_class most = 0;
  for (int j = 1; j <= g.columns; ++j) {
    mpq_class low = g.a[1][j], high = g.a[1][j];
    for (int i = 2; i <= g.rows; ++i) {
      low = std::min(low, g.a[i][j]);
      high = std::max(high, g.a[i][j]);
    }
    most = std::max(most, mpq_class(high - low));
  }
  return most;
}

std::string Number(const mpq_class& q) {
  return DecimalText(q, 6);
}

// Whether a stated strategy is a mixed strategy, within its error.
bool IsMixed(const Fractions& p, const mpq_class& error) {
  mpq_class sum = 0;
  for (const mpq_class& q : p) {
    if (q < -error)
      return false;
    sum += q;
  }
  return abs(sum - 1) <= error * static_cast<unsigned long>(p.size());
}

void Judge(const ExactGame& game,
           const ExactSolution& exact,
           const StatedSolution& s,
           FileVerdict& out) {
  const mpq_class& v = exact.value;
  out.reasons = s.faults;
  const mpq_class ex = s.probability_error * ColumnMagnitude(game);
  const mpq_class ey = s.probability_error * RowMagnitude(game);
  mpq_class slack_x = ex, slack_y = ey;
  if (s.approximate) {
    out.spread = s.upper.value - s.lower.value;
    const mpq_class spread = out.spread + s.lower.half_unit + s.upper.half_unit;
    slack_x += spread;
    slack_y += spread;
    if (s.iterations > 0)
      slack_x += ColumnRange(game) / s.iterations;
    if (v < s.lower.value - s.lower.half_unit ||
        v > s.upper.value + s.upper.half_unit)
      out.reasons.push_back(std::string("цена игры вне границ "_cp) +
                            Number(s.lower.value) + " - " +
                            Number(s.upper.value));
  } else if (abs(s.value.value - v) > s.value_error) {
    out.reasons.push_back(std::string("цена игры в файле не равна точной"_cp));
  }
  if (!IsMixed(s.x, s.probability_error))
    out.reasons.push_back(std::string(
        "X - не смешанная стратегия (вероятности < 0 или сумма не 1)"_cp));
  if (!IsMixed(s.y, s.probability_error))
    out.reasons.push_back(std::string(
        "Y - не смешанная стратегия (вероятности < 0 или сумма не 1)"_cp));
  const mpq_class gx = RowGuarantee(game, s.x);
  const mpq_class gy = ColumnGuarantee(game, s.y);
  if (gx < v - slack_x)
    out.reasons.push_back(std::string("стратегия X гарантирует только "_cp) +
                          Number(gx));
  if (gy > v + slack_y)
    out.reasons.push_back(std::string("стратегия Y уступает до "_cp) +
                          Number(gy));
  if (!out.reasons.empty())
    out.verdict = Verdict::kWrong;
  else
    out.verdict = s.approximate ? Verdict::kApproximate : Verdict::kRight;
}

std::string VerdictText(const FileVerdict& f) {
  switch (f.verdict) {
    case Verdict::kRight:
      return std::string("верно"_cp);
    case Verdict::kApproximate:
      return std::string("приближенно: погрешность "_cp) +
             FixedText(f.spread, 0, 3);
    case Verdict::kWrong:
      return std::string("неверно"_cp);
    case Verdict::kOtherGame:
      return std::string("относится к другой игре"_cp);
    case Verdict::kNotChecked:
      break;
  }
  return std::string("не проверено"_cp);
}

// Right-aligned in `width` columns.
std::string FixedWidth(std::string_view text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') +
         std::string(text);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width)
    text.append(width - text.size(), ' ');
  return text;
}

// Appends `text`, cut into lines of the report's width; the lines after
// the first start with `indent` blanks.
void AppendWrapped(std::vector<std::string>& lines,
                   std::string text,
                   std::size_t indent) {
  while (text.size() > kReportWidth) {
    std::size_t cut = text.rfind(' ', kReportWidth);
    if (cut == std::string::npos || cut <= indent)
      cut = kReportWidth;
    lines.push_back(text.substr(0, cut));
    std::size_t rest = text.find_first_not_of(' ', cut);
    text = std::string(indent, ' ') +
           (rest == std::string::npos ? "" : text.substr(rest));
  }
  lines.push_back(std::move(text));
}

std::string NumberList(const std::vector<int>& places) {
  std::string text;
  for (int p : places)
    text += (text.empty() ? "" : ", ") + std::to_string(p);
  return text;
}

void AppendGame(std::vector<std::string>& lines,
                std::string_view data_file,
                const ExactGame& game) {
  AppendWrapped(lines,
                std::string(" Файл данных: "_cp) + std::string(data_file) +
                    std::string(", игра "_cp) + std::to_string(game.rows) +
                    " x " + std::to_string(game.columns),
                3);
  constexpr int kPerLine = 9;
  for (int from = 1; from <= game.columns; from += kPerLine) {
    const int to = std::min(game.columns, from + kPerLine - 1);
    if (game.columns > kPerLine)
      lines.push_back(std::string(" Столбцы "_cp) + std::to_string(from) + "-" +
                      std::to_string(to) + ":");
    for (int i = 1; i <= game.rows; ++i) {
      std::string row = " ";
      for (int j = from; j <= to; ++j)
        row += FixedText(game.a[i][j], 8, 3);
      AppendWrapped(lines, row, 1);
    }
  }
}

void AppendStrategy(std::vector<std::string>& lines,
                    std::string_view title,
                    char letter,
                    const Fractions& p) {
  lines.push_back(std::string(title));
  for (std::size_t k = 0; k < p.size(); ++k)
    AppendWrapped(lines,
                  "   " + std::string(1, letter) + std::to_string(k + 1) +
                      " = " + FractionText(p[k]) + " = " +
                      DecimalText(p[k], 10),
                  8);
}

void AppendSolution(std::vector<std::string>& lines, const ExactSolution& s) {
  AppendWrapped(lines,
                std::string(" Нижняя цена игры  "_cp) + FractionText(s.lower) +
                    (s.lower_rows.size() > 1 ? std::string(" (строки "_cp)
                                             : std::string(" (строка "_cp)) +
                    NumberList(s.lower_rows) + ")",
                3);
  AppendWrapped(
      lines,
      std::string(" Верхняя цена игры "_cp) + FractionText(s.upper) +
          (s.upper_columns.size() > 1 ? std::string(" (столбцы "_cp)
                                      : std::string(" (столбец "_cp)) +
          NumberList(s.upper_columns) + ")",
      3);
  if (s.saddle_points.empty()) {
    lines.push_back(std::string(" Седловой точки нет"_cp));
  } else {
    std::string points = std::string(" Седловые точки (строка, столбец):"_cp);
    for (const auto& [i, j] : s.saddle_points)
      points += " (" + std::to_string(i) + ", " + std::to_string(j) + ")";
    AppendWrapped(lines, points, 3);
  }
  AppendWrapped(lines,
                std::string(" Цена игры v = "_cp) + FractionText(s.value) +
                    " = " + DecimalText(s.value, 10),
                5);
  AppendStrategy(lines, std::string(" Оптимальная стратегия 1-го игрока:"_cp),
                 'X', s.x);
  AppendStrategy(lines, std::string(" Оптимальная стратегия 2-го игрока:"_cp),
                 'Y', s.y);
}

std::string VerdictLine(const FileVerdict& f, const mpq_class& exact) {
  std::string line = Padded(" " + f.name, 13);
  // Nothing to compare: the verdict and its reason in one.
  if (f.verdict == Verdict::kNotChecked)
    return line + VerdictText(f) +
           (f.reasons.empty() ? std::string() : ": " + f.reasons.front());
  if (f.value) {
    line += FixedText(*f.value, 10, 6) + " " + FixedText(exact, 10, 6) + " " +
            FixedText(abs(*f.value - exact), 9, 6);
  } else {
    line += std::string(31, ' ');
  }
  return line + "  " + VerdictText(f);
}

}  // namespace

std::vector<std::string_view> CheckedResultFiles() {
  return {kAnalyticResultFile, kIterationsResultFile, kAccuracyResultFile,
          kSimplexResultFile, kGraphicalResultFile};
}

FileVerdict CheckResultFile(const ExactGame& game,
                            const ExactSolution& solution,
                            const ResultFileText& file) {
  FileVerdict out;
  out.name = file.name;
  mpq_class least = game.a[1][1];
  for (int i = 1; i <= game.rows; ++i)
    for (int j = 1; j <= game.columns; ++j)
      least = std::min(least, game.a[i][j]);
  const mpq_class shift = least < 0 ? mpq_class(-least) : mpq_class(0);

  StatedSolution s;
  std::vector<std::vector<mpq_class>> expected;
  const bool analytic = SameFileName(file.name, kAnalyticResultFile);
  if (analytic) {
    s = ReadAnalytic(file.lines);
    const std::vector<mpq_class> g = FirstFour(game);
    expected = {{g[0], g[1]}, {g[2], g[3]}};
  } else if (SameFileName(file.name, kGraphicalResultFile)) {
    s = ReadGraphical(file.lines);
    expected = ExpectedEcho(game, 0);
  } else if (SameFileName(file.name, kSimplexResultFile)) {
    s = ReadSimplex(file.lines, shift);
    expected = ExpectedEcho(game, shift);
  } else {
    s = ReadIterative(file.lines);
    expected = ExpectedEcho(game, 0);
  }

  if (!s.has_matrix) {
    out.reasons.push_back(std::string("в файле нет матрицы"_cp));
    return out;
  }
  if (!EchoMatches(s, expected)) {
    out.verdict = Verdict::kOtherGame;
    return out;
  }
  if (!s.has_result && s.faults.empty()) {
    out.reasons.push_back(std::string("в файле нет результата"_cp));
    return out;
  }
  if (s.has_result)
    out.value = s.value.value;
  if (!s.has_result) {
    out.verdict = Verdict::kWrong;
    out.reasons = s.faults;
    return out;
  }
  if (analytic && (game.rows != 2 || game.columns != 2)) {
    out.verdict = Verdict::kWrong;
    out.reasons.push_back(std::string(
        "игра не 2 x 2: формулы применены к ее первым четырем элементам"_cp));
    return out;
  }
  if (analytic && !solution.saddle_points.empty()) {
    out.verdict = Verdict::kWrong;
    out.reasons.push_back(std::string(
        "у игры седловая точка: формулы 2 x 2 к ней неприменимы"_cp));
    return out;
  }
  Judge(game, solution, s, out);
  return out;
}

std::vector<std::string> ExactSolutionLines(std::string_view data_file,
                                            const ExactGame& game) {
  std::vector<std::string> lines;
  AppendGame(lines, data_file, game);
  lines.push_back("");
  const ExactSolution solution = SolveExactly(game);
  if (solution.solvable)
    AppendSolution(lines, solution);
  else
    lines.push_back(std::string(" В игре нет строк или столбцов."_cp));
  return lines;
}

CheckReport CheckSolution(std::string_view data_file,
                          const ExactGame& game,
                          const std::vector<ResultFileText>& files) {
  CheckReport report;
  std::vector<std::string>& lines = report.lines;
  lines.push_back(
      std::string("                              ПРОВЕРКА РЕШЕНИЯ"_cp));
  lines.push_back("");
  AppendGame(lines, data_file, game);
  lines.push_back("");
  const ExactSolution solution = SolveExactly(game);
  if (!solution.solvable) {
    lines.push_back(
        std::string(" В игре нет строк или столбцов: проверять нечего."_cp));
    return report;
  }
  AppendSolution(lines, solution);
  lines.push_back("");
  if (files.empty()) {
    lines.push_back(std::string(" Итог: в папке нет файлов результатов."_cp));
    return report;
  }
  lines.push_back(Padded(std::string(" Файл"_cp), 13) +
                  FixedWidth("В файле"_cp, 10) + " " +
                  FixedWidth("Точно"_cp, 10) + " " +
                  FixedWidth("Разница"_cp, 9) + "  " + std::string("Вывод"_cp));
  for (const ResultFileText& file : files) {
    FileVerdict verdict = CheckResultFile(game, solution, file);
    AppendWrapped(lines, VerdictLine(verdict, solution.value), 13);
    if (verdict.verdict != Verdict::kNotChecked)
      for (const std::string& reason : verdict.reasons)
        AppendWrapped(lines, "     " + reason, 7);
    if (verdict.verdict == Verdict::kWrong ||
        verdict.verdict == Verdict::kOtherGame)
      report.all_right = false;
    report.verdicts.push_back(std::move(verdict));
  }
  lines.push_back("");
  const bool none_checked = std::all_of(
      report.verdicts.begin(), report.verdicts.end(),
      [](const FileVerdict& v) { return v.verdict == Verdict::kNotChecked; });
  lines.push_back(
      none_checked
          ? std::string(" Итог: ни один файл результатов не проверен."_cp)
      : report.all_right
          ? std::string(" Итог: все проверенные результаты верны."_cp)
          : std::string(" Итог: есть неверные результаты."_cp));
  return report;
}

std::vector<ResultFileText> ReadResultFiles() {
  std::vector<ResultFileText> files;
  for (std::string_view name : CheckedResultFiles()) {
    std::optional<TextReader> reader = TextReader::Open(name);
    if (!reader)
      continue;
    ResultFileText file{std::string(name), {}};
    std::string line;
    while (reader->ReadLine(line, kLineLimit))
      file.lines.push_back(line);
    files.push_back(std::move(file));
  }
  return files;
}

}  // namespace matgame
