#include "methods/simplex_tableau.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_set>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/run_error.h"

namespace matgame {

namespace {

std::string Whole(long double value) {
  return FormatFixed(value, 0, 0);
}

// The set of basic columns, to notice a basis that comes back.
std::uint64_t BasisKey(const SimplexTableau& t) {
  std::uint64_t key = 0;
  for (int k = 1; k <= t.LastColumn(); ++k) {
    if (t.basic[k])
      key |= std::uint64_t{1} << k;
  }
  return key;
}

// The game as the solver holds it: elements as 48-bit reals.
GameMatrix StoredGame(const GameMatrix& game) {
  GameMatrix g(game.RowCount(), game.ColumnCount());
  for (int i = 1; i <= g.RowCount(); ++i) {
    for (int j = 1; j <= g.ColumnCount(); ++j)
      g.at(i, j) = ToReal48(game.at(i, j));
  }
  return g;
}

// 0 for a game without elements.
long double SmallestPayoff(const GameMatrix& g) {
  long double smallest = 0;
  for (int i = 1; i <= g.RowCount(); ++i) {
    for (int j = 1; j <= g.ColumnCount(); ++j) {
      if ((i == 1 && j == 1) || g.at(i, j) < smallest)
        smallest = g.at(i, j);
    }
  }
  return smallest;
}

// Raises every element so that the smallest becomes 0; the shift.
long double ShiftGame(GameMatrix& g) {
  const long double smallest = SmallestPayoff(g);
  if (smallest >= 0)
    return 0;
  for (int i = 1; i <= g.RowCount(); ++i) {
    for (int j = 1; j <= g.ColumnCount(); ++j)
      g.at(i, j) = ToReal48(g.at(i, j) - smallest);
  }
  return std::fabs(smallest);
}

// The share of its size below which a cell is noise: some 2^8 times the
// rounding of one 48-bit operation, room for the dozens of eliminations a
// 12 x 12 game takes.
constexpr long double kRelativeTolerance = 0x1p-32L;

// The larger; no cell or size is ever NaN (the library's fmax is a call).
long double Larger(long double a, long double b) {
  return b > a ? b : a;
}

long double SizeOf(const SimplexTableau& t, int row, int column) {
  return Larger(std::fabs(t.cell[row][column]), t.size[row][column]);
}

}  // namespace

long double CellTolerance(const SimplexTableau& t, int row, int column) {
  return kRelativeTolerance * SizeOf(t, row, column);
}

long double SimplexBound() {
  static const long double kBound = ToReal48(1e20L);
  return kBound;
}

int ChooseEnteringColumn(const SimplexTableau& t) {
  const int z = t.ZRow();
  int entering = 0;
  long double best = 0;
  for (int k = 1; k <= t.LastColumn(); ++k) {
    const long double cell = t.cell[z][k];
    if (t.basic[k] || !(cell < -CellTolerance(t, z, k)))
      continue;
    if (t.bland_rule)
      return k;
    if (entering == 0 || cell < best) {
      best = cell;
      entering = k;
    }
  }
  return entering;
}

int ChooseLeavingRow(const SimplexTableau& t, int column) {
  int leaving = 0;
  long double best = SimplexBound();
  for (int i = 1; i <= t.m; ++i) {
    if (!(t.cell[i][column] > CellTolerance(t, i, column)))
      continue;
    const long double ratio = ToReal48(t.cell[i][0] / t.cell[i][column]);
    const bool better =
        ratio < best || (t.bland_rule && leaving != 0 && ratio == best &&
                         t.basis[i] < t.basis[leaving]);
    if (better) {
      best = ratio;
      leaving = i;
    }
  }
  return leaving;
}

void Pivot(SimplexTableau& t, int row, int column) {
  const int last = t.LastColumn();
  const long double p = t.cell[row][column];
  // A cell holds a 48-bit real and never -0, so where the pivot row or the
  // entering column holds 0 the new cell is the old one, exactly as the
  // rounding would give it: only the other cells are computed (about half
  // of the pivot row is 0, the other basic columns).
  int nonzero[SimplexTableau::kMaxColumns + 1];
  // The pivot row's new cells and their sizes, as the other rows read them.
  long double quotient[SimplexTableau::kMaxColumns + 1];
  long double quotient_size[SimplexTableau::kMaxColumns + 1];
  int count = 0;
  for (int j = 0; j <= last; ++j) {
    if (t.cell[row][j] == 0)
      continue;
    // The row keeps its sizes, in the units of the quotients.
    t.size[row][j] = SizeOf(t, row, j) / std::fabs(p);
    t.cell[row][j] = ToReal48(t.cell[row][j] / p);
    quotient[count] = t.cell[row][j];
    quotient_size[count] = SizeOf(t, row, j);
    nonzero[count++] = j;
  }
  for (int i = 1; i <= t.ZRow(); ++i)
    t.saved[i] = t.cell[i][column];
  for (int i = 1; i <= t.ZRow(); ++i) {
    const long double factor = t.saved[i];
    if (i == row || factor == 0)
      continue;
    const long double factor_size = std::fabs(factor);
    long double* const cells = t.cell[i];
    long double* const sizes = t.size[i];
    for (int k = 0; k < count; ++k) {
      const int j = nonzero[k];
      sizes[j] = Larger(Larger(std::fabs(cells[j]), sizes[j]),
                        factor_size * quotient_size[k]);
      cells[j] = ToReal48(cells[j] - factor * quotient[k]);
    }
  }
  t.basic[t.basis[row]] = false;
  t.basic[column] = true;
  t.basis[row] = column;
}

void PrintTableau(const SimplexTableau& t, std::vector<std::string>& lines) {
  lines.emplace_back();
  // The header depends on the width alone: made once for each.
  static std::string headers[SimplexTableau::kMaxColumns + 1];
  std::string& header = headers[t.LastColumn()];
  if (header.empty()) {
    header = "Базис    Значение     "_cp;
    for (int k = 1; k <= t.LastColumn(); ++k) {
      header += 'X';
      AppendFixed(header, k, 2, 0);
      header += "       ";
    }
  }
  lines.push_back(header);
  const int cells = t.LastColumn() + 1;
  const auto length = static_cast<std::size_t>(8 + 10 * cells);
  for (int i = 1; i <= t.ZRow(); ++i) {
    std::string line;
    line.reserve(length);
    if (i == t.ZRow()) {
      line = "   -Z ";
    } else {
      line = "  ";
      AppendFixed(line, t.basis[i], 2, 0);
      line += "  ";
    }
    AppendFixedCells(line, t.cell[i], cells, 2, 8, 4);
    lines.push_back(std::move(line));
  }
}

namespace {

// How often a run may take its tableau afresh from the programme.
constexpr int kMaxRecomputations = 3;
constexpr long double kFinerPrecision = 0x1p-24L;
// Half a unit below 2^127, so that no sum under it rounds up to it.
constexpr long double kReal48Limit = 0x1p127L - 0x1p86L;

// The tableau of `t`'s basis computed anew from the programme as it started,
// in extended precision (the inverse of the basis columns by elimination
// with the largest pivot), each cell stored as a 48-bit real. Its size is
// that of the terms it was summed from, scaled by 2^-24 (extended precision
// rounds 2^24 times finer than the 48-bit real the tolerance is set for).
// False when the basis columns are singular as far as extended precision
// can tell, or a cell would leave the 48-bit range (a basis that near to
// singular says nothing better than the tableau at hand).
// Made in `fresh_tableau`, which the caller keeps empty until a tableau is
// there to hold: each tableau is some 30 KB, copied once.
bool Recomputed(const SimplexTableau& start,
                const SimplexTableau& t,
                std::optional<SimplexTableau>& fresh_tableau) {
  const int m = t.m;
  const int last = t.LastColumn();
  const int z = t.ZRow();
  // [B | I], eliminated to [I | B^-1]; only its rows 1..m and columns
  // 1..2m are ever read, and only they are set.
  long double work[SimplexTableau::kMaxConstraints + 1]
                  [2 * SimplexTableau::kMaxConstraints + 2];
  for (int i = 1; i <= m; ++i) {
    for (int r = 1; r <= m; ++r)
      work[i][r] = start.cell[i][t.basis[r]];
    for (int r = m + 1; r <= 2 * m; ++r)
      work[i][r] = 0;
    work[i][m + i] = 1;
  }
  for (int c = 1; c <= m; ++c) {
    int pivot = c;
    for (int i = c + 1; i <= m; ++i)
      if (std::fabs(work[i][c]) > std::fabs(work[pivot][c]))
        pivot = i;
    if (work[pivot][c] == 0)
      return false;
    if (pivot != c)
      for (int j = 1; j <= 2 * m; ++j)
        std::swap(work[pivot][j], work[c][j]);
    const long double p = work[c][c];
    // Only the pivot row's nonzero places change the other rows: a zero
    // place leaves a cell as it is, but for the sign of a zero, which no
    // sum below can show (they start at +0).
    int nonzero[2 * SimplexTableau::kMaxConstraints + 2];
    int count = 0;
    for (int j = 1; j <= 2 * m; ++j) {
      work[c][j] /= p;
      if (work[c][j] != 0)
        nonzero[count++] = j;
    }
    for (int i = 1; i <= m; ++i) {
      const long double factor = work[i][c];
      if (i == c || factor == 0)
        continue;
      for (int k = 0; k < count; ++k) {
        const int j = nonzero[k];
        work[i][j] -= factor * work[c][j];
      }
    }
  }
  SimplexTableau& fresh = fresh_tableau.emplace(t);
  // The rows before their rounding, for the Z row.
  long double rows[SimplexTableau::kMaxConstraints + 1]
                  [SimplexTableau::kMaxColumns + 1];
  // The programme's nonzero cells of each column: a zero cell adds nothing
  // (a slack column has one), the sum is the same to the bit (it starts at
  // +0, never -0).
  int places[SimplexTableau::kMaxColumns + 1][SimplexTableau::kMaxRows + 1];
  int counts[SimplexTableau::kMaxColumns + 1] = {};
  for (int j = 0; j <= last; ++j)
    for (int k = 1; k <= m; ++k)
      if (start.cell[k][j] != 0)
        places[j][counts[j]++] = k;
  for (int r = 1; r <= m; ++r) {
    for (int j = 0; j <= last; ++j) {
      long double sum = 0, size = 0;
      for (int q = 0; q < counts[j]; ++q) {
        const int k = places[j][q];
        const long double term = work[r][m + k] * start.cell[k][j];
        sum += term;
        size += std::fabs(term);
      }
      if (!(std::fabs(sum) < kReal48Limit))
        return false;
      rows[r][j] = sum;
      fresh.cell[r][j] = ToReal48(sum);
      fresh.size[r][j] = size * kFinerPrecision;
    }
  }
  for (int j = 0; j <= last; ++j) {
    long double sum = start.cell[z][j];
    long double size = std::fabs(sum) * kFinerPrecision;
    for (int r = 1; r <= m; ++r) {
      const long double cost = start.cell[z][t.basis[r]];
      sum -= cost * rows[r][j];
      size += std::fabs(cost) * fresh.size[r][j];
    }
    if (!(std::fabs(sum) < kReal48Limit))
      return false;
    fresh.cell[z][j] = ToReal48(sum);
    fresh.size[z][j] = size;
  }
  // The basic columns are unit columns by definition.
  for (int r = 1; r <= m; ++r) {
    for (int i = 1; i <= z; ++i) {
      fresh.cell[i][t.basis[r]] = i == r ? 1 : 0;
      fresh.size[i][t.basis[r]] = 0;
    }
  }
  return true;
}

}  // namespace

SimplexEnd RunSimplexPivots(SimplexTableau& t,
                            std::vector<std::string>& lines) {
  // In exact arithmetic a tableau follows from its basis, so a basis that
  // comes back means the rules would go round the same circle for ever.
  std::unordered_set<std::uint64_t> seen{BasisKey(t)};
  // Rounding over many pivots can hide a column that still improves Z (its
  // cell lost among the noise of large terms): the tableau of the basis
  // taken afresh from the programme has the last word on the optimum.
  const SimplexTableau start = t;
  int recomputations = 0;
  for (;;) {
    const int column = ChooseEnteringColumn(t);
    if (column == 0) {
      if (recomputations == kMaxRecomputations)
        return SimplexEnd::kOptimal;
      std::optional<SimplexTableau> fresh;
      if (!Recomputed(start, t, fresh) || ChooseEnteringColumn(*fresh) == 0)
        return SimplexEnd::kOptimal;
      ++recomputations;
      t = *fresh;
      lines.emplace_back(
          "Таблица пересчитана по исходным данным: ошибки округления "
          "скрыли улучшение"_cp);
      PrintTableau(t, lines);
      continue;
    }
    if (t.iteration >= kMaxSimplexPivots) {
      lines.push_back(std::string("Решение не найдено за "_cp) +
                      Whole(kMaxSimplexPivots) +
                      std::string(" итераций: таблицы повторяются из-за "
                                  "ошибок округления"_cp));
      return SimplexEnd::kPivotLimit;
    }
    const int row = ChooseLeavingRow(t, column);
    if (row == 0) {
      lines.emplace_back("Переменная \"s\" не имеет ограничений"_cp);
      return SimplexEnd::kUnbounded;
    }
    lines.push_back(std::string("Ведущий элемент находится в строке "_cp) +
                    Whole(row) + std::string(" cтолбца "_cp) + Whole(column));
    lines.emplace_back();
    Pivot(t, row, column);
    ++t.iteration;
    lines.push_back(std::string("итерация "_cp) + Whole(t.iteration));
    PrintTableau(t, lines);
    if (!seen.insert(BasisKey(t)).second)
      t.bland_rule = true;
  }
}

std::string LpFileBytes(const GameMatrix& shifted) {
  std::vector<std::string> lines;
  std::string counts;
  for (int count : {0, shifted.RowCount(), 0, shifted.ColumnCount()})
    counts += FormatFixed(count, 2, 0) + " ";
  lines.push_back(counts);
  for (int i = 1; i <= shifted.RowCount(); ++i) {
    std::string row;
    for (int j = 1; j <= shifted.ColumnCount(); ++j)
      row += FormatFixed(shifted.at(i, j), 8, 3) + " ";
    lines.push_back(row);
  }
  std::string objective;
  for (int j = 1; j <= shifted.ColumnCount(); ++j)
    objective += " -1";
  lines.push_back(objective);
  std::string rhs;
  for (int i = 1; i <= shifted.RowCount(); ++i)
    rhs += " 1";
  lines.push_back(rhs);
  return TextFileBytes(lines);
}

SimplexStart ShiftForSimplex(const GameMatrix& game) {
  SimplexStart start{StoredGame(game), 0, 0};
  start.shift = ShiftGame(start.shifted);
  start.exact_shift = start.shift > 0 ? -SmallestPayoff(game) : 0;
  return start;
}

void ReadTableau(TextReader& lp_file, SimplexTableau& t) {
  // Made afresh in place (an assignment would zero a temporary of some 30 KB
  // and copy it).
  std::destroy_at(&t);
  std::construct_at(&t);
  lp_file.ReadReal();
  const long double m = lp_file.ReadReal();
  lp_file.ReadReal();
  const long double n = lp_file.ReadReal();
  // The file is our own, written from a game's counts: whole, 0..12.
  const std::optional<GameMatrix> counts = GameMatrix::FromCounts(m, n);
  if (!counts)
    ThrowRunError(kInvalidNumericFormat, "ReadTableau");
  t.m = counts->RowCount();
  t.n = counts->ColumnCount();
  for (int i = 1; i <= t.ZRow(); ++i) {
    for (int j = 1; j <= t.n; ++j)
      t.cell[i][j] = ToReal48(lp_file.ReadReal());
  }
  for (int i = 1; i <= t.m; ++i) {
    t.cell[i][t.n + i] = 1;
    t.basis[i] = t.n + i;
    t.cell[i][0] = ToReal48(lp_file.ReadReal());
  }
  for (int k = t.n + 1; k <= t.LastColumn(); ++k)
    t.basic[k] = true;
}

SimplexSolution SolveLpProgramme(const SimplexStart& start,
                                 TextReader& lp_file) {
  SimplexSolution s;
  std::vector<std::string>& lines = s.protocol;
  lines.emplace_back(
      "                 РЕШЕНИЕ ЗАДАЧИ ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ ДВУХ "_cp);
  lines.emplace_back("                            ЭТАПНЫМ СИМПЛЕКС МЕТОДОМ"_cp);
  lines.emplace_back();

  s.shift = start.shift;
  s.exact_shift = start.exact_shift;
  SimplexTableau& t = s.tableau;
  ReadTableau(lp_file, t);

  if (t.m == 0)
    lines.emplace_back("Отсутствует этап 1 решения задачи!"_cp);
  lines.emplace_back("Первоначальная таблица"_cp);
  PrintTableau(t, lines);

  s.end = RunSimplexPivots(t, lines);
  const long double z = t.cell[t.ZRow()][0];
  if (s.end == SimplexEnd::kOptimal) {
    lines.emplace_back();
    lines.emplace_back("Окончательное решение"_cp);
    lines.emplace_back();
    lines.emplace_back("Ограничение  Базис  Значение"_cp);
    for (int r = 1; r <= t.m; ++r)
      lines.push_back("     " + Whole(r) + "          " + Whole(t.basis[r]) +
                      "   " + FormatFixed(t.cell[r][0], 8, 4));
    lines.push_back(std::string("Минимум функции Z равен "_cp) +
                    FormatFixed(-z, 8, 4));
  }
  PrintTableau(t, lines);

  if (s.shift > 0)
    lines.push_back(std::string("Цена игры увеличина на :"_cp) +
                    FormatFixed(s.shift, 3, 1));
  else
    lines.emplace_back("Цена игры увеличина на : 0"_cp);

  // Unbounded means a column of the shifted game pays nothing against every
  // row, so the shifted game is worth 0; 1 / Z would be a wrong value.
  s.value = (s.end != SimplexEnd::kOptimal || z == 0) ? 0 : std::fabs(1 / z);
  lines.push_back(std::string("Цена игры v = "_cp) +
                  FormatFloating(s.value, 23));

  return s;
}

SimplexSolution SolveGameBySimplex(const GameMatrix& game) {
  const SimplexStart start = ShiftForSimplex(game);
  TextReader lp_file = TextReader::FromBytes(LpFileBytes(start.shifted),
                                             std::string(kSimplexScratchFile));
  return SolveLpProgramme(start, lp_file);
}

SimplexAnswer GameAnswer(const SimplexSolution& solution) {
  const SimplexTableau& t = solution.tableau;
  SimplexAnswer answer;
  answer.value = solution.value - solution.exact_shift;
  if (t.m == 0 || t.n == 0)
    return answer;
  const auto index = [](int k) { return static_cast<std::size_t>(k - 1); };
  answer.second.assign(index(t.n + 1), 0);
  if (solution.end == SimplexEnd::kUnbounded) {
    // The column that found no row to leave; a structural one is a column
    // of zeros.
    const int column = ChooseEnteringColumn(t);
    if (column >= 1 && column <= t.n)
      answer.second[index(column)] = 1;
    else
      answer.second.clear();
    return answer;
  }
  const long double v = solution.value;
  for (int r = 1; r <= t.m; ++r) {
    if (t.basis[r] >= 1 && t.basis[r] <= t.n)
      answer.second[index(t.basis[r])] = t.cell[r][0] * v;
  }
  answer.first.assign(index(t.m + 1), 0);
  for (int i = 1; i <= t.m; ++i)
    answer.first[index(i)] = t.cell[t.ZRow()][t.n + i] * v;
  return answer;
}

}  // namespace matgame
