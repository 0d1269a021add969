/*
 * Takes a result file's lines and recovers the matrix it echoes, the strategies and the value as
 * exact GMP fractions, together with how far the printed decimals may lie from the numbers behind
 * them. The four public readers find their places by fixed Russian labels in CP866, and what they
 * take passes through ReadStated, which turns a token into a value and half a unit of its last
 * decimal. The matrix and the result are flagged separately in StatedSolution, so a reader that
 * returns early leaves a partly filled answer whose has_matrix and has_result tell what may be
 * used.
 */
#include "methods/result_readers.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "methods/exact_solution.h"
#include "rt/cp866.h"
#include "rt/number_text.h"

namespace matgame {

// The denominator must be positive: the cast would turn a negative one into a huge unsigned
// number. Reducing matters because GMP compares rationals correctly only in lowest terms, so 6/4
// has to become 3/2.
mpq_class Fraction(long numerator, long denominator) {
  mpq_class q(numerator, static_cast<unsigned long>(denominator));
  q.canonicalize();
  return q;
}

namespace {

// False leaves `out` untouched. For "0.25" the value is 1/4 and, with two decimals, the half unit
// is 1/200.
bool ReadStated(std::string_view token, Stated& out) {
  // A number beyond every real is no value the program could have written:
  // the line does not read as its layout, rather than stopping the check.
  const std::optional<NumberToken> parts = SplitNumber(token);
  // The floating value serves just the test for infinity; the stated value comes from the token's
  // parts.
  long double real = 0;
  if (!parts || !ParseReal(token, real) || std::isinf(real))
    return false;
  ExactNumberOf(*parts, out.value);
  const std::size_t decimals = parts->fraction_digits.size();
  // Half a unit of the last place, 1 / (2 * 10^decimals): reduced already.
  // The usual ones made once.
  static const auto kHalfUnits = [] {
    std::array<mpq_class, 20> halves;
    for (std::size_t d = 0; d < halves.size(); ++d) {
      // At d = 0 the denominator is 1, doubled to 2: a whole number may lie 1/2 away.
      mpz_ui_pow_ui(halves[d].get_den_mpz_t(), 10, d);
      halves[d].get_den() *= 2;
      halves[d].get_num() = 1;
    }
    return halves;
  }();
  if (decimals < kHalfUnits.size()) {
    out.half_unit = kHalfUnits[decimals];
    return true;
  }
  // Twenty decimals or more are past the table, so the power of ten is computed for this call.
  mpz_class unit;
  mpz_ui_pow_ui(unit.get_mpz_t(), 10, decimals);
  out.half_unit = mpq_class(1, 2 * unit);
  out.half_unit.canonicalize();
  return true;
}

// A run of separators counts as one, so no token is empty and a blank line gives an empty list.
// The tokens are views into `line`, whose text must outlive them.
std::vector<std::string_view> Split(std::string_view line,
                                    std::string_view separators = " \t") {
  std::vector<std::string_view> tokens;
  // By hand: find_first_of asks memchr of the separators at every byte.
  const auto separator = [separators](char c) {
    for (char s : separators)
      if (c == s)
        return true;
    return false;
  };
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && separator(line[i]))
      ++i;
    // Trailing separators end here; without this test they would add an empty token.
    if (i == line.size())
      break;
    std::size_t end = i;
    while (end < line.size() && !separator(line[end]))
      ++end;
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

// The numbers of a line, all of them; false when a token is not one.
bool NumbersOf(std::string_view line, std::vector<Stated>& out) {
  const std::vector<std::string_view> tokens = Split(line);
  // Made in place: a Stated is copied, not moved, when a vector grows.
  out.resize(tokens.size());
  // A blank line passes with an empty `out`, so callers for whom it must end or refuse a block
  // test for emptiness themselves.
  for (std::size_t k = 0; k < tokens.size(); ++k)
    if (!ReadStated(tokens[k], out[k])) {
      out.clear();
      return false;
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
  // A `from` at or past the end gives lines.size(), so the result of one failed search can be
  // passed on to the next.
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
  // Braces and semicolons end a token too, so a number directly followed by one of them is still
  // read alone.
  const std::vector<std::string_view> tokens = Split(rest, " \t;{}");
  return !tokens.empty() && ReadStated(tokens[0], out);
}

// A strategy of `count` places from lines "<label><k>=<p>".
Fractions IndexedStrategy(const std::vector<std::string>& lines,
                          std::string_view label,
                          int count,
                          mpq_class& half_unit) {
  // Places no line mentions stay zero, and of two lines with the same index the later one wins.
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
    // The index is checked as a fraction before it becomes a subscript: it must be whole and
    // within 1 to `count`. Index 3 fills p[2]; 0, 2.5 or count + 1 is passed over.
    if (index.value.get_den() != 1 || index.value < 1 || index.value > count)
      continue;
    p[static_cast<std::size_t>(index.value.get_num().get_si() - 1)] =
        value.value;
    half_unit = value.half_unit;
  }
  return p;
}

}  // namespace

// Reads a 2 x 2 game: two matrix rows of two numbers and two shares for each player. A missing
// label or a wrong number of shares leaves has_result false, with the matrix still reported if it
// was read.
StatedSolution ReadAnalytic(const std::vector<std::string>& lines) {
  StatedSolution s;
  const std::size_t head =
      FindLine(lines, std::string("ПЕРВОНАЧАЛЬНАЯ МАТРИЦА"_cp));
  // Without the heading this is already past the end, so the loops below do nothing and no row is
  // echoed.
  std::size_t i = head + 1;
  while (i < lines.size() && Split(lines[i]).empty())
    ++i;
  for (int row = 0; row < 2 && i < lines.size(); ++row, ++i) {
    std::vector<Stated> numbers;
    if (!NumbersOf(lines[i], numbers) || numbers.size() != 2)
      break;
    s.echo.push_back(std::move(numbers));
  }
  s.has_matrix = head < lines.size() && s.echo.size() == 2;
  Stated x1, x2, y1, y2;
  const std::size_t x = FindLine(lines, std::string("1-го игрока X="_cp));
  const std::size_t y = FindLine(lines, std::string("2-го игрока Y="_cp));
  const std::size_t v = FindLine(lines, std::string("Цена игры V="_cp));
  if (x == lines.size() || y == lines.size() || v == lines.size())
    return s;
  // Cutting after the equals sign removes the label, and the braces and semicolon then act as
  // separators: "{0.25;0.75}" gives two tokens.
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

namespace {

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
  // Lines are joined until a closing brace turns up. If none does, the rest of the file is
  // gathered and the test below refuses it.
  for (std::size_t i = at + 1;
       text.find('}') == std::string::npos && i < lines.size(); ++i)
    text += lines[i];
  const std::size_t open = text.find('{');
  const std::size_t close = text.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open)
    return false;
  // A bad item further on returns false with the earlier ones left in `p`, so the caller must not
  // use `p` after a failure.
  p.clear();
  for (std::string_view item :
       Split(std::string_view(text).substr(open + 1, close - open - 1), "; ")) {
    Stated s;
    if (!ReadStated(item, s))
      return false;
    p.push_back(s.value);
    // The maximum builds on what the caller passed in, so two calls sharing one variable end with
    // the coarsest rounding of both strategies.
    half_unit = std::max(half_unit, s.half_unit);
  }
  return !p.empty();
}

}  // namespace

// A wide matrix is printed as several blocks of columns one under another, and they are joined
// here row by row. A malformed row returns before `echo` is set, so a half-joined matrix is never
// reported.
StatedSolution ReadGraphical(const std::vector<std::string>& lines) {
  StatedSolution s;
  const std::size_t head = FindLine(lines, "ПЕРВОНАЧАЛЬНАЯ МАТРИЦА"_cp);
  std::size_t i = head + 1;
  std::vector<std::vector<Stated>> rows;
  while (i < lines.size()) {
    while (i < lines.size() && Split(lines[i]).empty())
      ++i;
    std::vector<Stated> numbers;
    // The first non-blank line that is not all numbers ends the matrix; the text after the blocks
    // does that.
    if (i >= lines.size() || !NumbersOf(lines[i], numbers) || numbers.empty())
      break;
    ++i;  // the column numbers
    std::size_t row = 0;
    // The row counter restarts in every block, so row k of a later block is appended to row k of
    // the earlier ones: blocks of 3 and 2 columns give rows of 5.
    for (; i < lines.size() && !Split(lines[i]).empty(); ++i, ++row) {
      if (!NumbersOf(lines[i], numbers) || numbers.size() < 2)
        return s;
      if (rows.size() <= row)
        rows.emplace_back();
      // The first number is the row's own number, not a payoff.
      rows[row].insert(rows[row].end(), numbers.begin() + 1, numbers.end());
    }
  }
  s.echo = rows;
  s.has_matrix = head < lines.size() && !rows.empty();
  mpq_class half = 0;
  const std::size_t v = FindLine(lines, "Цена игры V="_cp);
  // `half` goes through both calls and so covers both players.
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
  // At most one blank line is skipped here; a second would end the matrix before its first row.
  if (i < lines.size() && Split(lines[i]).empty())
    ++i;
  for (; i < lines.size(); ++i) {
    std::vector<Stated> numbers;
    if (!NumbersOf(lines[i], numbers) || numbers.empty())
      break;
    s.echo.push_back(std::move(numbers));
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
  // The strategy lengths come from the echoed matrix, which therefore has to be read first.
  // Indices beyond its size are ignored by IndexedStrategy.
  const int m = static_cast<int>(s.echo.size());
  const int n = s.echo.empty() ? 0 : static_cast<int>(s.echo[0].size());
  mpq_class half_x = 0, half_y = 0;
  s.x = IndexedStrategy(lines, std::string("Стратегия X"_cp), m, half_x);
  s.y = IndexedStrategy(lines, std::string("Стратегия Y"_cp), n, half_y);
  s.probability_error = std::max(half_x, half_y);
  s.value_error = s.value.half_unit;
  return s;
}

namespace {

// A tableau block from its header line: the rows (basic column, cells) up
// to and without the Z row, and the Z row's cells.
struct TableauBlock {
  std::vector<std::vector<Stated>> rows;
  std::vector<Stated> z;
  // Set when the Z row has been read; a block cut short by other text or by the end of the lines
  // stays incomplete.
  bool complete = false;
};

// A header equal to lines.size() is allowed and gives an empty, incomplete block.
TableauBlock ReadTableauBlock(const std::vector<std::string>& lines,
                              std::size_t header) {
  TableauBlock block;
  for (std::size_t i = header + 1; i < lines.size(); ++i) {
    const bool z_row = lines[i].starts_with("   -Z");
    std::vector<Stated> numbers;
    // The Z row's five-character mark is not a number and is cut off before parsing.
    if (!NumbersOf(z_row ? std::string_view(lines[i]).substr(5) : lines[i],
                   numbers) ||
        numbers.empty())
      return block;
    if (z_row) {
      block.z = std::move(numbers);
      block.complete = true;
      return block;
    }
    block.rows.push_back(std::move(numbers));
  }
  return block;
}

}  // namespace

// The first tableau gives the game's sizes and its raised payoffs, the last one the strategies,
// which are scaled back by the raised game's value. Both must have the same shape, or no result is
// reported.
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
  // The Z row has a cell for column 0, n game columns and m slack columns, so the sizes follow
  // from the counts. With 2 rows and 6 Z cells, last = 5 and n = 3.
  const int last = static_cast<int>(initial.z.size()) - 1;
  const int n = last - m;
  if (!initial.complete || m == 0 || n <= 0)
    return s;
  for (const auto& row : initial.rows) {
    // A row has the basic column's number in front of the cells that the Z row also has, hence
    // last + 2; in the 2 x 3 example that is 7, and the payoffs are cells 2 to 4.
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
  // Every pivot may print another tableau under the same header, so the search runs to the end and
  // keeps the last one.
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
  // The printed shift is rounded, so it may differ by its half unit: "3.50" agrees with 3.504 but
  // not with 3.506. A mismatch is recorded as a fault and reading goes on.
  if (abs(shift.value - game_shift) > shift.half_unit)
    s.faults.push_back(
        std::string("сдвиг в протоколе не равен сдвигу игры"_cp));
  // The protocol's value is of the raised game; the game's is that less
  // the shift, which the game itself gives exactly.
  s.value.value = raised.value - game_shift;
  s.value.half_unit = raised.half_unit;
  // Columns outside the final basis are zero, so just the basic ones are filled in below.
  s.x.assign(static_cast<std::size_t>(m), mpq_class(0));
  s.y.assign(static_cast<std::size_t>(n), mpq_class(0));
  mpq_class cell_half_unit = 0;
  for (int i = 0; i < m; ++i) {
    const auto& row = final_block.rows[static_cast<std::size_t>(i)];
    if (static_cast<int>(row.size()) != last + 2)
      continue;
    const mpq_class& basic = row[0].value;
    // Basic numbers 1 to n are the second player's columns; larger ones are slack and carry no
    // share. The programme's variables are shares divided by the raised value, so 0.125 with a
    // value of 4 gives 0.5.
    if (basic.get_den() == 1 && basic >= 1 && basic <= n)
      s.y[static_cast<std::size_t>(basic.get_num().get_si() - 1)] =
          row[1].value * raised.value;
    cell_half_unit = std::max(cell_half_unit, row[1].half_unit);
  }
  for (int i = 0; i < m; ++i) {
    // The first player's shares are the dual values, found in the Z row under the slack columns:
    // past column 0 and the n game columns, one for each row of the game.
    const Stated& u = final_block.z[static_cast<std::size_t>(n + 1 + i)];
    s.x[static_cast<std::size_t>(i)] = u.value * raised.value;
    cell_half_unit = std::max(cell_half_unit, u.half_unit);
  }
  // Multiplying a cell by the value multiplies its rounding too: a half unit of 0.00005 with a
  // value of 4 allows 0.0002.
  s.probability_error = cell_half_unit * abs(raised.value);
  // 48-bit arithmetic: about 1e-9 of the value.
  s.value_error = Fraction(1, 1'000'000'000) *
                  std::max(mpq_class(1), mpq_class(abs(raised.value)));
  return s;
}

}  // namespace matgame
