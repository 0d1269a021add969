#include "methods/exact_solution.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/run_error.h"

namespace matgame {

namespace {

struct Token {
  std::string text;
  int line = 0;  // from 1
};

// The whitespace-separated tokens of a text, by the readers' rule.
std::vector<Token> Tokens(TextReader& reader) {
  std::vector<Token> tokens;
  std::string line;
  int number = 0;
  while (reader.ReadLine(line, std::numeric_limits<std::size_t>::max())) {
    ++number;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
      std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        ++i;
      if (i > start)
        tokens.push_back({line.substr(start, i - start), number});
    }
  }
  return tokens;
}

// The place in a strategy vector of row or column k (from 1).
std::size_t Place(int k) {
  return static_cast<std::size_t>(k - 1);
}

mpz_class PowerOfTen(unsigned long exponent) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, exponent);
  return p;
}

// The exact simplex over A' t + s = 1, maximising the sum of t, where A' is
// the game raised so that every element is at least 1 (so the programme is
// feasible at t = 0 and bounded). It runs on C = A' * L, L the common
// denominator of the game's values, which is whole: a positive factor keeps
// every sign, every ratio's order and so every pivot. The tableau is kept
// fraction-free: whole numbers over one common denominator, the last pivot
// (every division exact), so that no cell is ever a fraction to reduce. The
// columns of the basis are unit columns and are not kept.
void SolveByFractionFreeSimplex(const ExactGame& game, ExactSolution& s) {
  const int m = game.rows;
  const int n = game.columns;
  const int last = n + m;
  const WholeGame values = WholeValues(game);
  const mpz_class& scale = values.denominator;
  const mpz_class* least = &values.whole[1][1];
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j)
      if (values.whole[i][j] < *least)
        least = &values.whole[i][j];
  // The raised game is A' = a + 1 - least: times L, whole.
  const mpz_class whole_shift = scale - *least;
  mpq_class shift(whole_shift, scale);
  shift.canonicalize();

  // Row 0 is the objective: its cell k is the reduced cost of column k, its
  // cell 0 the objective's value. Rows 1..m are the constraints. The true
  // tableau is t / denominator.
  mpz_class t[ExactGame::kSize][2 * GameMatrix::kMaxSize + 1];
  mpz_class denominator = 1;
  int basis[ExactGame::kSize] = {};
  bool basic[2 * GameMatrix::kMaxSize + 1] = {};
  for (int j = 1; j <= n; ++j)
    t[0][j] = -1;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j)
      t[i][j] = values.whole[i][j] + whole_shift;
    t[i][0] = 1;
    basis[i] = n + i;
    basic[n + i] = true;
  }

  mpz_class left, right, product;
  for (;;) {
    // Bland's rule: the lowest improving column, and of the rows with the
    // least ratio the one whose basic column is lowest; it cannot cycle.
    // The denominator is positive (a product of positive pivots), so signs
    // and the order of ratios are those of the whole numbers.
    int entering = 0;
    for (int k = 1; k <= last && entering == 0; ++k)
      if (!basic[k] && sgn(t[0][k]) < 0)
        entering = k;
    if (entering == 0)
      break;
    int leaving = 0;
    for (int i = 1; i <= m; ++i) {
      if (sgn(t[i][entering]) <= 0)
        continue;
      if (leaving == 0) {
        leaving = i;
        continue;
      }
      // t[i][0] / t[i][e] against t[l][0] / t[l][e].
      mpz_mul(left.get_mpz_t(), t[i][0].get_mpz_t(),
              t[leaving][entering].get_mpz_t());
      mpz_mul(right.get_mpz_t(), t[leaving][0].get_mpz_t(),
              t[i][entering].get_mpz_t());
      const int order = cmp(left, right);
      if (order < 0 || (order == 0 && basis[i] < basis[leaving]))
        leaving = i;
    }
    // Every element of A' is positive, so each column has a row to leave.
    const mpz_class& pivot = t[leaving][entering];
    const int leaves = basis[leaving];
    // Each other row: (t * pivot - t[e] * pivot row) / the old denominator.
    for (int i = 0; i <= m; ++i) {
      if (i == leaving)
        continue;
      const mpz_class& factor = t[i][entering];
      for (int k = 0; k <= last; ++k) {
        if (basic[k] || k == entering)
          continue;
        mpz_mul(product.get_mpz_t(), t[i][k].get_mpz_t(), pivot.get_mpz_t());
        mpz_submul(product.get_mpz_t(), factor.get_mpz_t(),
                   t[leaving][k].get_mpz_t());
        mpz_divexact(t[i][k].get_mpz_t(), product.get_mpz_t(),
                     denominator.get_mpz_t());
      }
      // The leaving column, a unit column until now.
      t[i][leaves] = -factor;
    }
    t[leaving][leaves] = denominator;
    denominator = pivot;
    basic[leaves] = false;
    basic[entering] = true;
    basis[leaving] = entering;
    ++s.pivots;
  }

  // The objective is 1 / v' with v' the value of C; the game's value is
  // v' / L less the shift. The row player's strategy is the dual: the
  // reduced costs of the slack columns times v', the column player's the
  // basic values times v'; the denominator cancels in each.
  const mpz_class& objective = t[0][0];
  s.value = mpq_class(denominator, objective * scale);
  s.value.canonicalize();
  s.value -= shift;
  s.x.assign(static_cast<std::size_t>(m), mpq_class(0));
  s.y.assign(static_cast<std::size_t>(n), mpq_class(0));
  for (int i = 1; i <= m; ++i) {
    if (!basic[n + i]) {
      s.x[Place(i)] = mpq_class(t[0][n + i], objective);
      s.x[Place(i)].canonicalize();
    }
    if (basis[i] <= n) {
      s.y[Place(basis[i])] = mpq_class(t[i][0], objective);
      s.y[Place(basis[i])].canonicalize();
    }
  }
}

void FindPureValues(const ExactGame& game, ExactSolution& s) {
  const int m = game.rows;
  const int n = game.columns;
  mpq_class row_min[ExactGame::kSize], column_max[ExactGame::kSize];
  for (int i = 1; i <= m; ++i) {
    row_min[i] = game.a[i][1];
    for (int j = 2; j <= n; ++j)
      if (game.a[i][j] < row_min[i])
        row_min[i] = game.a[i][j];
  }
  for (int j = 1; j <= n; ++j) {
    column_max[j] = game.a[1][j];
    for (int i = 2; i <= m; ++i)
      if (game.a[i][j] > column_max[j])
        column_max[j] = game.a[i][j];
  }
  s.lower = row_min[1];
  for (int i = 2; i <= m; ++i)
    if (row_min[i] > s.lower)
      s.lower = row_min[i];
  s.upper = column_max[1];
  for (int j = 2; j <= n; ++j)
    if (column_max[j] < s.upper)
      s.upper = column_max[j];
  for (int i = 1; i <= m; ++i)
    if (row_min[i] == s.lower)
      s.lower_rows.push_back(i);
  for (int j = 1; j <= n; ++j)
    if (column_max[j] == s.upper)
      s.upper_columns.push_back(j);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j)
      if (game.a[i][j] == row_min[i] && game.a[i][j] == column_max[j])
        s.saddle_points.emplace_back(i, j);
}

// The digits of |q| * 10^decimals rounded half up (a whole number), and
// whether it is 0.
std::string ScaledDigits(const mpq_class& q, int decimals, bool& zero) {
  const mpz_class& den = q.get_den();
  if (decimals >= 0 && decimals <= 18 &&
      mpz_sizeinbase(q.get_num_mpz_t(), 2) <= 64 &&
      mpz_sizeinbase(den.get_mpz_t(), 2) <= 63) {
    // The usual number: in 128-bit whole numbers, no fraction made.
    __extension__ typedef unsigned __int128 Uint128;
    Uint128 power = 1;
    for (int k = 0; k < decimals; ++k)
      power *= 10;
    const Uint128 num = mpz_getlimbn(q.get_num_mpz_t(), 0);
    const Uint128 d = mpz_get_ui(den.get_mpz_t());
    const Uint128 scaled = (2 * num * power + d) / (2 * d);
    if (scaled <= UINT64_MAX) {
      zero = scaled == 0;
      char text[24];
      const auto end = std::to_chars(text, text + sizeof text,
                                     static_cast<std::uint64_t>(scaled))
                           .ptr;
      return std::string(text, end);
    }
  }
  mpz_class num =
      abs(q.get_num()) * PowerOfTen(static_cast<unsigned long>(decimals));
  mpz_class twice = 2 * num + den;
  mpz_class den2 = 2 * den;
  mpz_class result;
  mpz_fdiv_q(result.get_mpz_t(), twice.get_mpz_t(), den2.get_mpz_t());
  zero = sgn(result) == 0;
  return result.get_str();
}

// The digits of a scaled magnitude with the point `decimals` from the end.
std::string PointedDigits(std::string digits, int decimals) {
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() <= places)
    digits.insert(0, places + 1 - digits.size(), '0');
  if (places > 0)
    digits.insert(digits.size() - places, ".");
  return digits;
}

}  // namespace

bool ExactNumber(std::string_view token, mpq_class& value) {
  long double ignored;
  if (!ParseReal(token, ignored))
    return false;
  // Beyond the extended reals the exponent could ask for a fraction of any
  // size; it is the overflow error, as where the game file is read.
  if (std::isinf(ignored))
    ThrowRunError(kFloatingPointOverflow, "ExactNumber");
  ExactNumberOf(*SplitNumber(token), value);
  return true;
}

void ExactNumberOf(const NumberToken& parts, mpq_class& value) {
  const auto fraction_digits =
      static_cast<long long>(parts.fraction_digits.size());
  long long exponent = 0;
  // Saturated: anything this far out is past every real's range.
  for (char c : parts.exponent_digits)
    if (exponent < 1'000'000'000)
      exponent = exponent * 10 + (c - '0');
  if (parts.negative_exponent)
    exponent = -exponent;
  const long long scale = exponent - fraction_digits;
  // The usual value, of at most 18 significant digits and a power of ten
  // within 10^19 either way: the fraction reduced in whole numbers of 64
  // bits, by the gcd with the power of ten, without GMP's own reduction.
  std::uint64_t numerator = 0;
  int significant = 0;
  for (std::string_view part : {parts.whole_digits, parts.fraction_digits})
    for (char c : part) {
      if (significant > 0 || c != '0')
        ++significant;
      if (significant <= 18)
        numerator = numerator * 10 + static_cast<std::uint64_t>(c - '0');
    }
  if (significant == 0) {
    value = 0;
    return;
  }
  if (significant <= 18 && scale >= -19 && scale + significant <= 18) {
    std::uint64_t power = 1;
    for (long long k = 0; k < (scale < 0 ? -scale : scale); ++k)
      power *= 10;
    if (scale >= 0) {
      mpz_set_ui(value.get_num_mpz_t(), numerator * power);
      mpz_set_ui(value.get_den_mpz_t(), 1);
    } else {
      const std::uint64_t common = std::gcd(numerator, power);
      mpz_set_ui(value.get_num_mpz_t(), numerator / common);
      mpz_set_ui(value.get_den_mpz_t(), power / common);
    }
    if (parts.negative)
      mpz_neg(value.get_num_mpz_t(), value.get_num_mpz_t());
    return;
  }
  std::string digits(parts.whole_digits);
  digits += parts.fraction_digits;
  digits.erase(0, digits.find_first_not_of('0'));
  if (static_cast<long long>(digits.size()) + scale < -5000) {
    value = 0;
    return;
  }
  mpz_class mantissa(digits, 10);
  if (scale >= 0) {
    value = mpq_class(mantissa * PowerOfTen(static_cast<unsigned long>(scale)));
  } else {
    value = mpq_class(mantissa, PowerOfTen(static_cast<unsigned long>(-scale)));
    value.canonicalize();
  }
  if (parts.negative)
    value = -value;
  return;
}

namespace {

// More significant digits than this say more than any real of the program
// holds, and would give the exact solution fractions of thousands of
// digits.
constexpr std::size_t kExactDigits = 30;

std::size_t SignificantDigits(const NumberToken& parts) {
  std::string digits(parts.whole_digits);
  digits += parts.fraction_digits;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos)
    return 0;
  return digits.find_last_not_of('0') - first + 1;
}

// A game's value as the methods take it, decided on the same extended real
// they read: past the 48-bit reals it is run-time error 205 (false), below
// their smallest the 0 the methods compute with; one of more digits than a
// real holds is the 48-bit real itself; any other is its decimal exactly.
bool GameValue(std::string_view token, mpq_class& value) {
  long double real = 0;
  if (!ParseReal(token, real))
    ThrowRunError(kInvalidNumericFormat, "ReadExactGame");
  long double stored = 0;
  try {
    stored = ToReal48(real);
  } catch (const RunError&) {
    return false;
  }
  if (stored == 0) {
    value = 0;
    return true;
  }
  if (SignificantDigits(*SplitNumber(token)) > kExactDigits) {
    // 40 bits of significand and a binary exponent within a double's.
    value = mpq_class(static_cast<double>(stored));
    return true;
  }
  if (!ExactNumber(token, value))
    ThrowRunError(kInvalidNumericFormat, "ReadExactGame");
  return true;
}

}  // namespace

ExactGameStatus ReadExactGame(TextReader& reader, ExactGame& game) {
  const std::vector<Token> tokens = Tokens(reader);
  std::size_t next = 0;
  // The header's four numbers, then the values.
  long long wanted = 4;
  auto read = [&] {
    if (next == tokens.size())
      reader.ThrowTooFewNumbers(wanted, static_cast<long long>(next));
    const Token& token = tokens[next++];
    mpq_class value = 0;
    if (!GameValue(token.text, value))
      ThrowRunError(kFloatingPointOverflow, "ReadExactGame",
                    reader.PlaceOfLine(token.line) + ": \"" +
                        token.text.substr(0, 20) +
                        std::string("\" - число вне пределов вещественных "
                                    "чисел программы"_cp));
    return value;
  };
  read();
  const mpq_class rows = read();
  read();
  const mpq_class columns = read();
  auto valid = [](const mpq_class& count) {
    return count.get_den() == 1 && sgn(count) >= 0 &&
           count <= GameMatrix::kMaxSize;
  };
  if (!valid(rows) || !valid(columns))
    return ExactGameStatus::kBadCount;
  game.rows = static_cast<int>(rows.get_num().get_si());
  game.columns = static_cast<int>(columns.get_num().get_si());
  wanted += static_cast<long long>(game.rows) * game.columns;
  for (int i = 1; i <= game.rows; ++i)
    for (int j = 1; j <= game.columns; ++j)
      game.a[i][j] = read();
  return ExactGameStatus::kOk;
}

ExactSolution SolveExactly(const ExactGame& game) {
  ExactSolution s;
  if (game.rows <= 0 || game.columns <= 0)
    return s;
  s.solvable = true;
  FindPureValues(game, s);
  SolveByFractionFreeSimplex(game, s);
  return s;
}

WholeGame WholeValues(const ExactGame& game) {
  WholeGame w;
  w.rows = game.rows;
  w.columns = game.columns;
  w.denominator = 1;
  for (int i = 1; i <= game.rows; ++i)
    for (int j = 1; j <= game.columns; ++j)
      mpz_lcm(w.denominator.get_mpz_t(), w.denominator.get_mpz_t(),
              game.a[i][j].get_den_mpz_t());
  for (int i = 1; i <= game.rows; ++i)
    for (int j = 1; j <= game.columns; ++j) {
      mpz_class& whole = w.whole[i][j];
      mpz_divexact(whole.get_mpz_t(), w.denominator.get_mpz_t(),
                   game.a[i][j].get_den_mpz_t());
      whole *= game.a[i][j].get_num();
    }
  return w;
}

namespace {

// The strategy's places 0..count-1 over their common denominator:
// p[k] = whole[k] / denominator.
void WholeStrategy(const std::vector<mpq_class>& p,
                   std::size_t count,
                   std::vector<mpz_class>& whole,
                   mpz_class& denominator) {
  denominator = 1;
  for (std::size_t k = 0; k < count; ++k)
    mpz_lcm(denominator.get_mpz_t(), denominator.get_mpz_t(),
            p[k].get_den_mpz_t());
  whole.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    mpz_divexact(whole[k].get_mpz_t(), denominator.get_mpz_t(),
                 p[k].get_den_mpz_t());
    whole[k] *= p[k].get_num();
  }
}

// The least (row) or greatest (column) of the sums over the other
// player's places, in whole numbers over one denominator, then reduced.
mpq_class Guarantee(const WholeGame& g,
                    const std::vector<mpq_class>& p,
                    bool rows) {
  const int lines = rows ? g.columns : g.rows;
  const int places = rows ? g.rows : g.columns;
  if (lines <= 0)
    return 0;
  const std::size_t count =
      std::min(p.size(), static_cast<std::size_t>(std::max(places, 0)));
  std::vector<mpz_class> whole;
  mpz_class denominator;
  WholeStrategy(p, count, whole, denominator);
  mpz_class best, sum;
  for (int line = 1; line <= lines; ++line) {
    sum = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const int place = static_cast<int>(k) + 1;
      const mpz_class& a = rows ? g.whole[place][line] : g.whole[line][place];
      mpz_addmul(sum.get_mpz_t(), whole[k].get_mpz_t(), a.get_mpz_t());
    }
    if (line == 1 || (rows ? sum < best : sum > best))
      best = sum;
  }
  mpq_class result(best, denominator * g.denominator);
  result.canonicalize();
  return result;
}

}  // namespace

mpq_class RowGuarantee(const ExactGame& game, const std::vector<mpq_class>& x) {
  return Guarantee(WholeValues(game), x, true);
}

mpq_class ColumnGuarantee(const ExactGame& game,
                          const std::vector<mpq_class>& y) {
  return Guarantee(WholeValues(game), y, false);
}

mpq_class RowGuarantee(const WholeGame& game, const std::vector<mpq_class>& x) {
  return Guarantee(game, x, true);
}

mpq_class ColumnGuarantee(const WholeGame& game,
                          const std::vector<mpq_class>& y) {
  return Guarantee(game, y, false);
}

std::string FractionText(const mpq_class& q) {
  mpq_class reduced(q);
  reduced.canonicalize();
  return reduced.get_str();
}

std::string DecimalText(const mpq_class& q, int decimals) {
  bool zero = false;
  std::string text = PointedDigits(ScaledDigits(q, decimals, zero), decimals);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
      text.pop_back();
  }
  return (sgn(q) < 0 && !zero ? "-" : "") + text;
}

std::string FixedText(const mpq_class& q, int width, int decimals) {
  bool zero = false;
  std::string digits = ScaledDigits(q, decimals, zero);
  std::string text = (sgn(q) < 0 && !zero ? "-" : "") +
                     PointedDigits(std::move(digits), decimals);
  const auto field = static_cast<std::size_t>(width);
  if (text.size() < field)
    text.insert(0, field - text.size(), ' ');
  return text;
}

}  // namespace matgame
