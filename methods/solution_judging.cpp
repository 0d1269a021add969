#include <algorithm>
#include <string>
#include <vector>

#include "data/game_matrix.h"
#include "methods/exact_solution.h"
#include "methods/result_readers.h"
#include "methods/solution_check.h"
#include "rt/cp866.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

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
  // |e - a| > allowed in whole numbers (denominators are positive):
  // |e.n a.d - a.n e.d| allowed.d > allowed.n e.d a.d; no fraction reduced.
  mpz_class left, right;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (s.echo[i].size() != expected[i].size())
      return false;
    for (std::size_t j = 0; j < expected[i].size(); ++j) {
      const Stated& e = s.echo[i][j];
      const mpq_class& a = expected[i][j];
      const mpq_class& allowed = std::max(e.half_unit, DataPrecision());
      mpz_mul(left.get_mpz_t(), e.value.get_num_mpz_t(), a.get_den_mpz_t());
      mpz_submul(left.get_mpz_t(), a.get_num_mpz_t(), e.value.get_den_mpz_t());
      mpz_abs(left.get_mpz_t(), left.get_mpz_t());
      left *= allowed.get_den();
      mpz_mul(right.get_mpz_t(), e.value.get_den_mpz_t(), a.get_den_mpz_t());
      right *= allowed.get_num();
      if (left > right)
        return false;
    }
  }
  return true;
}

std::vector<std::vector<mpq_class>> ExpectedEcho(const ExactGame& game,
                                                 const mpq_class& offset) {
  // Sized first: a fraction is copied, not moved, when a vector grows.
  std::vector<std::vector<mpq_class>> rows(
      static_cast<std::size_t>(std::max(game.rows, 0)),
      std::vector<mpq_class>(
          static_cast<std::size_t>(std::max(game.columns, 0))));
  const bool shifted = sgn(offset) != 0;
  for (int i = 1; i <= game.rows; ++i)
    for (int j = 1; j <= game.columns; ++j) {
      mpq_class& e = rows[static_cast<std::size_t>(i - 1)]
                         [static_cast<std::size_t>(j - 1)];
      if (shifted)
        mpq_add(e.get_mpq_t(), game.a[i][j].get_mpq_t(), offset.get_mpq_t());
      else
        e = game.a[i][j];
    }
  return rows;
}

// The largest sum of magnitudes down a column and along a row: how much
// an error in each probability can move a guarantee. In the game's whole
// numbers (WholeValues), reduced once.
mpq_class LargestLineMagnitude(const WholeGame& w, bool columns) {
  const WholeGame& g = w;
  const int lines = columns ? g.columns : g.rows;
  const int places = columns ? g.rows : g.columns;
  mpz_class most = 0, sum;
  for (int line = 1; line <= lines; ++line) {
    sum = 0;
    for (int k = 1; k <= places; ++k) {
      const mpz_class& a = columns ? w.whole[k][line] : w.whole[line][k];
      if (sgn(a) < 0)
        sum -= a;
      else
        sum += a;
    }
    if (sum > most)
      most = sum;
  }
  mpq_class result(most, w.denominator);
  result.canonicalize();
  return result;
}

mpq_class ColumnMagnitude(const WholeGame& g) {
  return LargestLineMagnitude(g, true);
}

mpq_class RowMagnitude(const WholeGame& g) {
  return LargestLineMagnitude(g, false);
}

// The widest range of a column: the most the first play of row 1, which
// fictitious play does not count, can move the row strategy's guarantee
// away from the lower bound (once, divided by the iterations).
mpq_class ColumnRange(const WholeGame& w) {
  const WholeGame& g = w;
  mpz_class most = 0;
  for (int j = 1; j <= g.columns; ++j) {
    const mpz_class* low = &w.whole[1][j];
    const mpz_class* high = low;
    for (int i = 2; i <= g.rows; ++i) {
      if (w.whole[i][j] < *low)
        low = &w.whole[i][j];
      if (w.whole[i][j] > *high)
        high = &w.whole[i][j];
    }
    if (*high - *low > most)
      most = *high - *low;
  }
  mpq_class result(most, w.denominator);
  result.canonicalize();
  return result;
}

std::string Number(const mpq_class& q) {
  return DecimalText(q, 6);
}

// Whether two strategies agree place by place within `error`.
bool Near(const Fractions& p, const Fractions& q, const mpq_class& error) {
  if (p.size() != q.size())
    return false;
  for (std::size_t k = 0; k < p.size(); ++k)
    if (abs(p[k] - q[k]) > error)
      return false;
  return true;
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
  const WholeGame whole = WholeValues(game);
  const mpq_class ex = s.probability_error * ColumnMagnitude(whole);
  const mpq_class ey = s.probability_error * RowMagnitude(whole);
  mpq_class slack_x = ex, slack_y = ey;
  const mpq_class gx = RowGuarantee(whole, s.x);
  const mpq_class gy = ColumnGuarantee(whole, s.y);
  if (s.approximate) {
    // Judged by what the strategies guarantee, not by the bounds alone.
    out.row_guarantee = gx;
    out.column_guarantee = gy;
    out.error = std::max(mpq_class(v - gx), mpq_class(gy - v));
    const mpq_class spread =
        s.upper.value - s.lower.value + s.lower.half_unit + s.upper.half_unit;
    slack_x += spread;
    slack_y += spread;
    if (s.iterations > 0)
      slack_x += ColumnRange(whole) / s.iterations;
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
  if (gx < v - slack_x)
    out.reasons.push_back(std::string("стратегия X гарантирует только "_cp) +
                          Number(gx));
  if (gy > v + slack_y)
    out.reasons.push_back(std::string("стратегия Y уступает до "_cp) +
                          Number(gy));
  if (!out.reasons.empty()) {
    out.verdict = Verdict::kWrong;
    return;
  }
  out.verdict = s.approximate ? Verdict::kApproximate : Verdict::kRight;
  if (s.approximate)
    return;
  // Optimal, yet beyond the rounding of the exact solution's strategy:
  // the game has more than one.
  if (!Near(s.x, exact.x, s.probability_error))
    out.notes.push_back(
        std::string("стратегия X оптимальна, но не та, что в точном решении: "
                    "оптимальная стратегия 1-го игрока не единственна"_cp));
  if (!Near(s.y, exact.y, s.probability_error))
    out.notes.push_back(
        std::string("стратегия Y оптимальна, но не та, что в точном решении: "
                    "оптимальная стратегия 2-го игрока не единственна"_cp));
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

  if (!file.whole) {
    out.reasons.push_back(std::string("в файле больше "_cp) +
                          std::to_string(ResultFileText::kResultLineCount) +
                          std::string(" строк: программа такого не пишет"_cp));
    return out;
  }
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
  Judge(game, solution, s, out);
  return out;
}

}  // namespace matgame
