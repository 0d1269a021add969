/*
 * Solves a 2 x 2 matrix game by closed formulas and formats the answer as text. SolveAnalytic
 * copies four elements, forms the common divisor and stops if it is zero; otherwise it looks for a
 * saddle point and uses the mixed-strategy formulas only when there is none. The line builders
 * compute nothing and only format the finished AnalyticSolution.
 */
#include "methods/analytic.h"

#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

std::string Strategy(long double first, long double second) {
  return "{" + FormatFixed(first, 5, 3) + ";" + FormatFixed(second, 5, 3) + "}";
}

// "Седловая точка: строка 2, столбец 2 - решение в чистых стратегиях".
std::string SaddleLine(const AnalyticSolution& s) {
  return std::string("Седловая точка: строка "_cp) +
         std::to_string(s.saddle_row) + std::string(", столбец "_cp) +
         std::to_string(s.saddle_column) +
         std::string(" - решение в чистых стратегиях"_cp);
}

std::string GameRow(long double left, long double right) {
  const std::string gap(5, ' ');
  return gap + FormatFixed(left, 8, 3) + gap + gap + FormatFixed(right, 8, 3) +
         gap;
}

}  // namespace

AnalyticSolution SolveAnalytic(const GameMatrix& game) {
  AnalyticSolution s;
  const int rows = game.RowCount();
  const int columns = game.ColumnCount();
  s.size_warning = game.RowCount() > 2 || game.ColumnCount() > 2;
  // The first four elements row by row; a smaller matrix leaves zeros.
  int filled = 0;
  // Elements are taken in row order, not as a corner block: a 3 x 3 game gives a11, a12, a13 and
  // a21, so g21 holds a13.
  for (int i = 1; i <= rows && filled < 4; ++i)
    for (int j = 1; j <= columns && filled < 4; ++j)
      s.g[filled++] = ToReal48(game.at(i, j));
  const long double g11 = s.g[0], g12 = s.g[1], g21 = s.g[2], g22 = s.g[3];

  s.d = ToReal48(((g11 - g21) - g12) + g22);
  // Tested after rounding to 48 bits, because the rounded value is the divisor used below. The
  // early return leaves the strategies, the value and saddle_row at 0.
  s.zero_divisor = s.d == 0;
  if (s.zero_divisor)
    return s;
  // Flipping bit 0 of k moves along the row, bit 1 along the column: k = 2 (g21) is compared with
  // g22 and g11 and would give row 2, column 1. Ties count, and the first hit ends the loop.
  for (int k = 0; k < 4 && s.saddle_row == 0; ++k) {
    const long double here = s.g[k];
    const long double in_row = s.g[k ^ 1];     // the other of its row
    const long double in_column = s.g[k ^ 2];  // the other of its column
    if (here <= in_row && here >= in_column) {
      s.saddle_row = k / 2 + 1;
      s.saddle_column = k % 2 + 1;
      s.x1 = s.saddle_row == 1 ? 1 : 0;
      s.x2 = 1 - s.x1;
      s.y1 = s.saddle_column == 1 ? 1 : 0;
      s.y2 = 1 - s.y1;
      s.v = here;
    }
  }
  if (s.saddle_row != 0)
    return s;
  // For rows 4, 1 and 2, 3 there is no saddle point and d = 4: X = (1/4, 3/4), Y = (2/4, 2/4), V =
  // (4*2 + 1*2) / 4 = 2.5. Each player's two numerators add up to d, apart from rounding.
  const long double rows_first = ToReal48(g22 - g21);
  const long double rows_second = ToReal48(g11 - g12);
  const long double columns_first = ToReal48(g22 - g12);
  const long double columns_second = ToReal48(g11 - g21);
  s.x1 = ToReal48(rows_first / s.d);
  s.x2 = ToReal48(rows_second / s.d);
  s.y1 = ToReal48(columns_first / s.d);
  s.y2 = ToReal48(columns_second / s.d);
  const long double numerator =
      ToReal48(g11 * columns_first + g12 * columns_second);
  s.v = ToReal48(numerator / s.d);
  return s;
}

std::vector<std::string> AnalyticHeadLines() {
  return {std::string(
              "                     РЕШЕНИЕ ЗАДАЧИ АНАЛИТИЧЕСКИМ МЕТОДОМ"_cp),
          ""};
}

// Without a saddle point its place stays an empty line, so there are 13 lines either way.
std::vector<std::string> AnalyticReportLines(const AnalyticSolution& s) {
  return {
      "",
      std::string("      ПЕРВОНАЧАЛЬНАЯ МАТРИЦА : "_cp),
      "",
      GameRow(s.g[0], s.g[1]),
      GameRow(s.g[2], s.g[3]),
      "",
      std::string("   ПОЛУЧЕННЫЕ СТРАТЕГИИ ИГРОКОВ : "_cp),
      s.saddle_row != 0 ? "   " + SaddleLine(s) : "",
      std::string("   Защитная стратегия 1-го игрока X="_cp) +
          Strategy(s.x1, s.x2),
      "",
      std::string("   Защитная стратегия 2-го игрока Y="_cp) +
          Strategy(s.y1, s.y2),
      "",
      std::string("   Цена игры V= "_cp) + FormatFixed(s.v, 5, 3),
  };
}

std::string AnalyticFileBytes(const AnalyticSolution& s) {
  std::vector<std::string> lines = AnalyticHeadLines();
  // A zero divisor leaves only the two head lines.
  if (!s.zero_divisor) {
    for (std::string& line : AnalyticReportLines(s))
      lines.push_back(std::move(line));
  }
  return TextFileBytes(lines);
}

std::vector<std::string> AnalyticScreenLines(const AnalyticSolution& s) {
  return {
      std::string("          Результаты записаны в файл 2x2.txt"_cp),
      s.saddle_row != 0 ? std::string(10, ' ') + SaddleLine(s) : "",
      std::string("          Защитная стратегия 1-го игрока X="_cp) +
          Strategy(s.x1, s.x2),
      std::string("          Защитная стратегия 2-го игрока Y="_cp) +
          Strategy(s.y1, s.y2),
      std::string("          Цена игры V= "_cp) + FormatFixed(s.v, 5, 3),
  };
}

}  // namespace matgame
