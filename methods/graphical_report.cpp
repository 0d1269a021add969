#include "methods/graphical_report.h"

#include <algorithm>
#include <cmath>

#include "methods/graphical_picture.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/text_file.h"

namespace matgame {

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
