#include "methods/iterative.h"

#include <algorithm>
#include <cmath>

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

std::string Whole(int n) {
  return FormatFixed(n, 0, 0);
}

// The work matrix: zeros, then the game's cells as stored reals; whether
// `iterations` rounds can only make whole sums a 48-bit real holds.
IterativeSolution StartFrom(const GameMatrix& game,
                            IterationMode mode,
                            int iterations) {
  IterativeSolution s;
  s.mode = mode;
  s.rows = game.RowCount();
  s.columns = game.ColumnCount();
  bool whole = true;
  long double largest = 0;
  for (int i = 1; i <= s.rows; ++i)
    for (int j = 1; j <= s.columns; ++j) {
      s.a[i][j] = ToReal48(game.at(i, j));
      whole = whole && s.a[i][j] == std::trunc(s.a[i][j]);
      largest = std::max(largest, std::fabs(s.a[i][j]));
    }
  s.whole_sums = whole && largest * std::max(iterations, 1) < 0x1p39L;
  return s;
}

// A sum as stored: exact already when the sums are whole (see whole_sums).
long double StoredSum(const IterativeSolution& s, long double sum) {
  return s.whole_sums ? sum : ToReal48(sum);
}

// One round of fictitious play: row `row` is played, the column player
// answers with the cheapest column so far, the row player with the best row
// against the columns so far. Returns the row to play next.
int Iterate(IterativeSolution& s, int row) {
  const int k = ++s.iterations;
  for (int j = 1; j <= s.columns; ++j)
    s.column_sums[j] = StoredSum(s, s.column_sums[j] + s.a[row][j]);
  // First column on a tie; without columns column 1 stands in (all zero).
  int q = 1;
  long double minimum = s.column_sums[1];
  for (int j = 2; j <= s.columns; ++j) {
    if (s.column_sums[j] < minimum) {
      minimum = s.column_sums[j];
      q = j;
    }
  }
  ++s.column_counts[q];
  for (int i = 1; i <= s.rows; ++i)
    s.row_sums[i] = StoredSum(s, s.row_sums[i] + s.a[i][q]);
  int p = 1;
  long double maximum = s.row_sums[1];
  for (int i = 2; i <= s.rows; ++i) {
    if (s.row_sums[i] > maximum) {
      maximum = s.row_sums[i];
      p = i;
    }
  }
  ++s.row_counts[p];
  s.lower_bound = ToReal48(minimum / k);
  s.upper_bound = ToReal48(maximum / k);
  s.average = ToReal48((s.lower_bound + s.upper_bound) / 2);
  return p;
}

void Finish(IterativeSolution& s) {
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
  IterativeSolution s = StartFrom(game, IterationMode::ByCount, count);
  int row = 1;
  for (int k = 1; k <= count; ++k)
    row = Iterate(s, row);
  Finish(s);
  return s;
}

IterativeSolution IterateByAccuracy(const GameMatrix& game,
                                    long double accuracy) {
  IterativeSolution s =
      StartFrom(game, IterationMode::ByAccuracy, kMaxAccuracyIterations);
  int row = 1;
  s.spread = 10;
  while (s.spread > accuracy && s.iterations < kMaxAccuracyIterations) {
    row = Iterate(s, row);
    s.spread = s.upper_bound - s.lower_bound;
  }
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
  const int width = by_accuracy ? 5 : 7;
  std::string bounds = std::string("   Мин.граница "_cp) +
                       FormatFixed(s.lower_bound, width, 3) + "   " +
                       std::string("Макс.граница "_cp) +
                       FormatFixed(s.upper_bound, width, 3) + "   ";
  if (by_accuracy)
    bounds += std::string("Точность"_cp) + FormatFixed(s.spread, 5, 3) + "   ";
  bounds += std::string("Среднее V="_cp) + FormatFixed(s.average, width, 3);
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
  head.push_back(by_accuracy ? indent + std::string("Точность :  "_cp) +
                                   FormatFixed(s.spread, 5, 3)
                             : indent + std::string("Всего итераций :  "_cp) +
                                   FormatFixed(s.iterations, 2, 0));
  if (!by_accuracy)
    head.push_back("");

  std::vector<std::string> lines{""};
  Append(lines, head);
  Append(lines, StrategyLines(s, indent));
  if (lines.size() <= kIterativeScreenRows)
    return lines;

  // A large game: the X and the Y lines side by side, so that every line
  // stands above the closing box.
  lines = head;
  if (by_accuracy)
    lines.push_back("");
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
