#include "methods/iterative.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

std::string Whole(int n) {
  return FormatFixed(n, 0, 0);
}

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 Uint128;

// The power of two of the lowest bit of a nonzero finite value.
int LowestBit(long double value) {
  const int binade = std::ilogb(value);
  auto whole = static_cast<std::uint64_t>(
      std::ldexp(std::fabs(value), 63 - binade));  // the 64 significand bits
  return binade - 63 + std::countr_zero(whole);
}

// The work matrix: zeros, then the game's cells as stored reals; how the
// sums of `iterations` rounds can be kept (see IterativeSolution::Sums),
// and the power of two of the whole multiples' unit.
IterativeSolution StartFrom(const GameMatrix& game,
                            IterationMode mode,
                            int iterations,
                            int& unit) {
  IterativeSolution s;
  s.mode = mode;
  s.rows = game.RowCount();
  s.columns = game.ColumnCount();
  long double largest = 0;
  unit = 0;
  bool any = false;
  for (int i = 1; i <= s.rows; ++i)
    for (int j = 1; j <= s.columns; ++j) {
      s.a[i][j] = ToReal48(game.at(i, j));
      largest = std::max(largest, std::fabs(s.a[i][j]));
      if (s.a[i][j] != 0) {
        unit =
            any ? std::min(unit, LowestBit(s.a[i][j])) : LowestBit(s.a[i][j]);
        any = true;
      }
    }
  // Every sum and every sum plus a cell stays below 2^top.
  const int top = (any ? std::ilogb(largest) + 1 : 0) +
                  static_cast<int>(std::bit_width(
                      static_cast<unsigned>(std::max(iterations, 1)) + 1));
  // Beyond these the rounding to 0 below 2^-128 and the overflow at 2^127
  // come into play: the extended reals do them.
  if (top < 127 && unit >= -128) {
    if (top - unit <= 62)
      s.sums = IterativeSolution::Sums::kWhole64;
    else if (top - unit <= 126)
      s.sums = IterativeSolution::Sums::kWhole128;
  }
  return s;
}

// One round of fictitious play: row `row` is played, the column player
// answers with the cheapest column so far, the row player with the best row
// against the columns so far. Returns the row to play next. Play keeps the
// work matrix and the sums in its own form: Store rounds a sum as a 48-bit
// real is stored, Real gives its value.
template <typename Play>
int Iterate(IterativeSolution& s, Play& play, int row) {
  ++s.iterations;
  for (int j = 1; j <= s.columns; ++j)
    play.column[j] = play.Store(play.column[j] + play.a[row][j]);
  // First column on a tie; without columns column 1 stands in (all zero).
  int q = 1;
  for (int j = 2; j <= s.columns; ++j) {
    if (play.column[j] < play.column[q])
      q = j;
  }
  ++s.column_counts[q];
  for (int i = 1; i <= s.rows; ++i)
    play.row[i] = play.Store(play.row[i] + play.a[i][q]);
  int p = 1;
  for (int i = 2; i <= s.rows; ++i) {
    if (play.row[i] > play.row[p])
      p = i;
  }
  ++s.row_counts[p];
  play.cheapest = q;
  play.best = p;
  return p;
}

// The bounds after the last iteration.
template <typename Play>
void SetBounds(IterativeSolution& s, const Play& play) {
  const int k = s.iterations;
  s.lower_bound = ToReal48(play.Real(play.column[play.cheapest]) / k);
  s.upper_bound = ToReal48(play.Real(play.row[play.best]) / k);
  s.average = ToReal48((s.lower_bound + s.upper_bound) / 2);
}

// The rule as it stands: extended reals, every sum rounded when stored.
struct ExtendedPlay {
  static constexpr int kSize = IterativeSolution::kSize;
  long double a[kSize][kSize];
  long double column[kSize] = {};
  long double row[kSize] = {};
  int cheapest = 1, best = 1;  // the last iteration's answers
  static long double Store(long double sum) { return ToReal48(sum); }
  static long double Real(long double sum) { return sum; }
};

int BitLength(std::uint64_t m) {
  return static_cast<int>(std::bit_width(m));
}
int BitLength(Uint128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return static_cast<int>(high != 0
                              ? 64 + std::bit_width(high)
                              : std::bit_width(static_cast<std::uint64_t>(m)));
}

// m of `length` bits rounded to its first `bits`, to nearest, ties to even.
template <typename Unsigned>
Unsigned RoundBits(Unsigned m, int length, int bits) {
  const int dropped = length - bits;
  const Unsigned one = Unsigned{1} << dropped;
  m += (one >> 1) - 1 + ((m >> dropped) & 1);
  return m & ~(one - 1);
}

// The sums as whole multiples of 2^unit, in Int.
template <typename Int, typename Unsigned>
struct WholePlay {
  static constexpr int kSize = IterativeSolution::kSize;
  Int a[kSize][kSize] = {};
  Int column[kSize] = {};
  Int row[kSize] = {};
  int cheapest = 1, best = 1;  // the last iteration's answers
  long double scale = 1;       // 2^unit

  WholePlay(const IterativeSolution& s, int unit)
      : scale(std::ldexp(1.0L, unit)) {
    for (int i = 1; i <= s.rows; ++i)
      for (int j = 1; j <= s.columns; ++j)
        a[i][j] = static_cast<Int>(std::ldexp(s.a[i][j], -unit));
  }
  // The extended real sum rounds an exact sum of more than 64 bits to 64
  // first, then the storing to the 40 of a 48-bit real.
  static Int Store(Int sum) {
    Unsigned m =
        sum < 0 ? -static_cast<Unsigned>(sum) : static_cast<Unsigned>(sum);
    const int length = BitLength(m);
    if (length <= 40)
      return sum;
    if constexpr (sizeof(Int) > 8) {
      if (length > 64)
        m = RoundBits(m, length, 64);
    }
    m = RoundBits(m, length, 40);
    return sum < 0 ? -static_cast<Int>(m) : static_cast<Int>(m);
  }
  long double Real(Int sum) const {
    return static_cast<long double>(sum) * scale;
  }
};

// Iterations while more() says so; the bounds after each when more() reads
// them, else after the last only.
template <typename Play, typename More>
void PlayWith(IterativeSolution& s, Play& play, More more, bool bounds_read) {
  int row = 1;
  while (more()) {
    row = Iterate(s, play, row);
    if (bounds_read)
      SetBounds(s, play);
  }
  if (s.iterations > 0)
    SetBounds(s, play);
  for (int j = 1; j <= s.columns; ++j)
    s.column_sums[j] = play.Real(play.column[j]);
  for (int i = 1; i <= s.rows; ++i)
    s.row_sums[i] = play.Real(play.row[i]);
}

// Runs iterations while more() says so, in the way s.sums names.
template <typename More>
void Play(IterativeSolution& s, int unit, More more, bool bounds_read) {
  switch (s.sums) {
    case IterativeSolution::Sums::kWhole64: {
      WholePlay<long long, std::uint64_t> play(s, unit);
      PlayWith(s, play, more, bounds_read);
      break;
    }
    case IterativeSolution::Sums::kWhole128: {
      WholePlay<Int128, Uint128> play(s, unit);
      PlayWith(s, play, more, bounds_read);
      break;
    }
    case IterativeSolution::Sums::kExtendedReals: {
      ExtendedPlay play;
      std::copy(&s.a[0][0], &s.a[0][0] + sizeof s.a / sizeof s.a[0][0],
                &play.a[0][0]);
      PlayWith(s, play, more, bounds_read);
      break;
    }
  }
}

// Each share is rounded separately, so thirds need not add up to exactly 1.
void Finish(IterativeSolution& s) {
  // With no round played there is nothing to divide by, and the strategies keep their initial
  // contents.
  if (s.iterations <= 0)
    return;
  for (int i = 1; i <= s.rows; ++i)
    s.x[i] = ToReal48(static_cast<long double>(s.row_counts[i]) / s.iterations);
  for (int j = 1; j <= s.columns; ++j)
    s.y[j] =
        ToReal48(static_cast<long double>(s.column_counts[j]) / s.iterations);
}

// The line of a table: the sum, the extreme of the sums up to it, and where
// that extreme first stands.
std::string TableLine(long double sum, long double extreme, int place) {
  return "   " + FormatFixed(sum, 9, 3) + std::string(18, ' ') +
         FormatFixed(extreme, 9, 3) + std::string(22, ' ') + Whole(place);
}

std::vector<std::string> StrategyLines(const IterativeSolution& s,
                                       std::string_view indent) {
  std::vector<std::string> lines;
  for (int i = 1; i <= s.rows; ++i)
    lines.push_back(std::string(indent) + std::string("Стратегия X"_cp) +
                    Whole(i) + "=" + FormatFixed(s.x[i], 5, 3));
  lines.push_back("");
  for (int j = 1; j <= s.columns; ++j)
    lines.push_back(std::string(indent) + std::string("Стратегия Y"_cp) +
                    Whole(j) + "=" + FormatFixed(s.y[j], 5, 3));
  return lines;
}

// The column of the Y lines when they stand beside the X lines.
constexpr std::size_t kSecondColumn = 41;

// The bounds, in the accuracy mode the accuracy reached, and the estimate
// of v, as the file states them on one line.
std::string BoundsText(const IterativeSolution& s) {
  const bool by_accuracy = s.mode == IterationMode::ByAccuracy;
  const int width = by_accuracy ? 5 : 7;
  std::string bounds = std::string("Мин.граница "_cp) +
                       FormatFixed(s.lower_bound, width, 3) + "   " +
                       std::string("Макс.граница "_cp) +
                       FormatFixed(s.upper_bound, width, 3) + "   ";
  if (by_accuracy)
    bounds += std::string("Точность"_cp) + FormatFixed(s.spread, 5, 3) + "   ";
  bounds += std::string("Среднее V="_cp) + FormatFixed(s.average, width, 3);
  return bounds;
}

// The longest line the work area shows on one row: a line as wide as the
// window would put the cursor on the next row before its line end.
constexpr std::size_t kScreenLineWidth = 77;

// Takes the source by value: a temporary's lines are moved over, while a named vector is copied
// and stays usable.
void Append(std::vector<std::string>& to, std::vector<std::string> from) {
  for (std::string& line : from)
    to.push_back(std::move(line));
}

}  // namespace

std::string_view IterativeResultFile(IterationMode mode) {
  return mode == IterationMode::ByAccuracy ? kAccuracyResultFile
                                           : kIterationsResultFile;
}

IterativeSolution IterateByCount(const GameMatrix& game, int count) {
  int unit = 0;
  IterativeSolution s = StartFrom(game, IterationMode::ByCount, count, unit);
  Play(
      s, unit, [&s, count] { return s.iterations < count; }, false);
  Finish(s);
  return s;
}

std::vector<IterationBounds> IterativeBoundsHistory(const GameMatrix& game,
                                                    int count) {
  int unit = 0;
  IterativeSolution s = StartFrom(game, IterationMode::ByCount, count, unit);
  std::vector<IterationBounds> history;
  history.reserve(static_cast<std::size_t>(std::max(count, 0)));
  Play(
      s, unit,
      [&s, &history, count] {
        if (s.iterations > 0)
          history.push_back({s.lower_bound, s.upper_bound});
        return s.iterations < count;
      },
      true);
  return history;
}

IterativeSolution IterateByAccuracy(const GameMatrix& game,
                                    long double accuracy) {
  int unit = 0;
  IterativeSolution s =
      StartFrom(game, IterationMode::ByAccuracy, kMaxAccuracyIterations, unit);
  s.spread = 10;
  Play(
      s, unit,
      [&s, accuracy] {
        if (s.iterations > 0)
          s.spread = s.upper_bound - s.lower_bound;
        return s.spread > accuracy && s.iterations < kMaxAccuracyIterations;
      },
      true);
  Finish(s);
  return s;
}

std::vector<std::string> IterativeHeadLines(const GameMatrix& game,
                                            IterationMode mode) {
  const bool by_accuracy = mode == IterationMode::ByAccuracy;
  std::vector<std::string> lines;
  lines.push_back(std::string(by_accuracy ? 23 : 22, ' ') +
                  std::string("РЕШЕНИЕ ЗАДАЧИ МЕТОДОМ ИТЕРАЦИИ  "_cp));
  lines.push_back("");
  lines.push_back(std::string("      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА :"_cp) +
                  std::string(by_accuracy ? 5 : 4, ' '));
  lines.push_back("");
  for (int i = 1; i <= game.RowCount(); ++i) {
    std::string line;
    for (int j = 1; j <= game.ColumnCount(); ++j)
      line += " " + FormatFixed(ToReal48(game.at(i, j)), 7, 2);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> IterativeResultLines(const IterativeSolution& s) {
  const bool by_accuracy = s.mode == IterationMode::ByAccuracy;
  std::vector<std::string> lines;
  lines.push_back(std::string("   Итерация "_cp) + Whole(s.iterations));
  lines.push_back(std::string(
      "   строка                      минимум                      номер"_cp));
  long double extreme = 0;
  int place = 0;
  for (int j = 1; j <= s.columns; ++j) {
    if (j == 1 || s.column_sums[j] < extreme) {
      extreme = s.column_sums[j];
      place = j;
    }
    lines.push_back(TableLine(s.column_sums[j], extreme, place));
  }
  lines.push_back(std::string(
      "   столбец                     максимум                     номер"_cp));
  for (int i = 1; i <= s.rows; ++i) {
    if (i == 1 || s.row_sums[i] > extreme) {
      extreme = s.row_sums[i];
      place = i;
    }
    lines.push_back(TableLine(s.row_sums[i], extreme, place));
  }
  std::string bounds = "   " + BoundsText(s);
  lines.push_back(std::move(bounds));
  lines.push_back("");
  Append(lines, StrategyLines(s, "     "));
  lines.push_back("");
  if (by_accuracy)
    lines.push_back(std::string("     Точность :  "_cp) +
                    FormatFixed(s.spread, 5, 3));
  else
    lines.push_back(std::string("     Всего итераций :  "_cp) +
                    FormatFixed(s.iterations, 2, 0));
  return lines;
}

std::string IterativeFileBytes(const GameMatrix& game,
                               const IterativeSolution& s) {
  std::vector<std::string> lines = IterativeHeadLines(game, s.mode);
  Append(lines, IterativeResultLines(s));
  return TextFileBytes(lines);
}

std::vector<std::string> IterativeScreenLines(const IterativeSolution& s) {
  const std::string indent(15, ' ');
  const bool by_accuracy = s.mode == IterationMode::ByAccuracy;
  std::vector<std::string> head;
  head.push_back(indent +
                 std::string(by_accuracy
                                 ? "Результат записан в файл ITER_TOC.TXT"_cp
                                 : "Результат записан в файл ITER.TXT"_cp));
  head.push_back("");
  const std::string done =
      std::string("Всего итераций :  "_cp) + FormatFixed(s.iterations, 2, 0);
  head.push_back(by_accuracy ? indent + std::string("Точность :  "_cp) +
                                   FormatFixed(s.spread, 5, 3) + "   " + done
                             : indent + done);
  // The file's line of the bounds, as far in as it fits.
  const std::string bounds = BoundsText(s);
  head.push_back(
      std::string(
          std::min(indent.size(), kScreenLineWidth - std::min(kScreenLineWidth,
                                                              bounds.size())),
          ' ') +
      bounds);

  std::vector<std::string> lines{""};
  Append(lines, head);
  lines.push_back("");
  Append(lines, StrategyLines(s, indent));
  if (lines.size() <= kIterativeScreenRows)
    return lines;

  // A large game: the X and the Y lines side by side, so that every line
  // stands above the closing box.
  lines = head;
  const int pairs = std::max(s.rows, s.columns);
  for (int k = 1; k <= pairs; ++k) {
    std::string line = indent;
    if (k <= s.rows)
      line += std::string("Стратегия X"_cp) + Whole(k) + "=" +
              FormatFixed(s.x[k], 5, 3);
    if (k <= s.columns) {
      line.resize(kSecondColumn - 1, ' ');
      line += std::string("Стратегия Y"_cp) + Whole(k) + "=" +
              FormatFixed(s.y[k], 5, 3);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace matgame
