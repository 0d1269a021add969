/*
 * Turns the exact solution of a matrix game, and the verdicts on result files measured against it,
 * into lines of text for a report. Values stay GMP rationals until a line is formatted, so
 * rounding touches only what is shown. JudgeResultFiles solves the game once and checks each file
 * against that one solution; ReportCheck then lays out the game, the solution, a table of verdicts
 * and a summary, and CheckSolution chains the two. ExactSolutionLines takes the shorter path with
 * no files. The append helpers extend the caller's list, and text of unbounded length goes through
 * AppendWrapped.
 */
#include "methods/solution_check.h"

#include <algorithm>
#include <string>
#include <utility>

#include "rt/cp866.h"

namespace matgame {

namespace {

// Counted in bytes, which equals columns because the text is in a single-byte code page.
constexpr std::size_t kReportWidth = 78;

using Fractions = std::vector<mpq_class>;

// Right-aligned in `width` columns.
std::string FixedWidth(std::string_view text, std::size_t width) {
  // The comparison comes first because the sizes are unsigned: a longer text would make the
  // difference wrap round to a huge count. Such a text is returned whole, not cut.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') +
         std::string(text);
}

// Left-aligned counterpart of FixedWidth; a text already at or over the width is kept whole, so
// what follows it on the line moves right.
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
    // The search includes index 78, so a blank just past the edge still gives a full line of 78
    // characters.
    std::size_t cut = text.rfind(' ', kReportWidth);
    // A blank inside the indent is no place to cut: with indent 8 and one long word the last blank
    // is at 7, the remainder would get its 8 blanks back and the loop would never end. Cutting the
    // word at 78 makes the text shorter each round, provided the indent is below 78.
    if (cut == std::string::npos || cut <= indent)
      cut = kReportWidth;
    lines.push_back(text.substr(0, cut));
    // The blanks at the cut are dropped, so a continuation line starts exactly at the indent.
    std::size_t rest = text.find_first_not_of(' ', cut);
    text = std::string(indent, ' ') +
           (rest == std::string::npos ? "" : text.substr(rest));
  }
  lines.push_back(std::move(text));
}

// Joins the numbers as they stand: 1 and 3 give "1, 3", an empty list gives an empty text.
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
  // Nine cells of 8 columns and the leading blank take 73 columns; a tenth would make 81 and pass
  // the width of 78.
  constexpr int kPerLine = 9;
  // Wide games are printed in blocks of columns, each with all the rows: 12 columns give 1-9 and
  // then 10-12. Rows and columns count from 1, as in game.a.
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
  // The vector counts from 0 and the labels from 1, so p[0] is shown as X1 or Y1.
  for (std::size_t k = 0; k < p.size(); ++k)
    AppendWrapped(lines,
                  "   " + std::string(1, letter) + std::to_string(k + 1) +
                      " = " + FractionText(p[k]) + " = " +
                      DecimalText(p[k], 10),
                  8);
}

// Expects a solvable game; both callers test `solvable` first.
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
  // One blank and a name of up to 12 characters fill the 13 columns before the numbers.
  std::string line = Padded(" " + f.name, 13);
  // Nothing to compare: the verdict and its reason in one.
  if (f.verdict == Verdict::kNotChecked)
    return line + VerdictText(f) +
           (f.reasons.empty() ? std::string() : ": " + f.reasons.front());
  if (f.value) {
    // The difference is taken between the exact numbers, before rounding: 0.3333 against 1/3 shows
    // 0.333300, 0.333333 and 0.000033.
    line += FixedText(*f.value, 10, 6) + " " + FixedText(exact, 10, 6) + " " +
            FixedText(abs(*f.value - exact), 9, 6);
  } else {
    // Stands in for the three number columns, 10 + 1 + 10 + 1 + 9 = 31, so that the verdict stays
    // under its heading.
    line += std::string(31, ' ');
  }
  return line + "  " + VerdictText(f);
}

}  // namespace

std::string VerdictText(const FileVerdict& f) {
  switch (f.verdict) {
    case Verdict::kRight:
      return std::string("верно"_cp);
    case Verdict::kApproximate:
      return std::string("приближенно: погрешность "_cp) +
             FixedText(f.error, 0, 3);
    case Verdict::kWrong:
      return std::string("неверно"_cp);
    case Verdict::kOtherGame:
      return std::string("относится к другой игре"_cp);
    // Leaves the switch for the shared return at the end, which also gives the function a result
    // after every path.
    case Verdict::kNotChecked:
      break;
  }
  return std::string("не проверено"_cp);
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

// The verdicts keep the order of `files`. A game without a solution gets none, since there is
// nothing to compare with.
JudgedFiles JudgeResultFiles(const ExactGame& game,
                             const std::vector<ResultFileText>& files) {
  JudgedFiles judged;
  judged.solution = SolveExactly(game);
  if (!judged.solution.solvable)
    return judged;
  for (const ResultFileText& file : files)
    judged.verdicts.push_back(CheckResultFile(game, judged.solution, file));
  return judged;
}

// `judged` must come from the same `game`: its solution is printed beside the game's elements and
// is not computed again here.
CheckReport ReportCheck(std::string_view data_file,
                        const ExactGame& game,
                        JudgedFiles judged) {
  CheckReport report;
  report.solution = std::move(judged.solution);
  report.verdicts = std::move(judged.verdicts);
  // Bound to the report's own copy, as `judged` has been moved from by now.
  const ExactSolution& solution = report.solution;
  std::vector<std::string>& lines = report.lines;
  lines.push_back(
      std::string("                              ПРОВЕРКА РЕШЕНИЯ"_cp));
  lines.push_back("");
  AppendGame(lines, data_file, game);
  lines.push_back("");
  if (!solution.solvable) {
    lines.push_back(
        std::string(" В игре нет строк или столбцов: проверять нечего."_cp));
    // Both early returns leave all_right at its default; it is assigned only after the verdicts
    // have been gone through.
    return report;
  }
  AppendSolution(lines, solution);
  lines.push_back("");
  if (report.verdicts.empty()) {
    lines.push_back(std::string(" Итог: в папке нет файлов результатов."_cp));
    return report;
  }
  // The widths repeat those of VerdictLine (13, 10, 10, 9 and the gaps between); change them
  // together.
  lines.push_back(Padded(std::string(" Файл"_cp), 13) +
                  FixedWidth("В файле"_cp, 10) + " " +
                  FixedWidth("Точно"_cp, 10) + " " +
                  FixedWidth("Разница"_cp, 9) + "  " + std::string("Вывод"_cp));
  // The files in each verdict but the right ones, for the summary.
  std::string wrong, other, unchecked;
  auto add = [](std::string& list, const std::string& name) {
    list += (list.empty() ? "" : ", ") + name;
  };
  for (const FileVerdict& verdict : report.verdicts) {
    AppendWrapped(lines, VerdictLine(verdict, solution.value), 13);
    // VerdictLine has already put the first reason of an unchecked file on its own line.
    if (verdict.verdict != Verdict::kNotChecked)
      for (const std::string& reason : verdict.reasons)
        AppendWrapped(lines, "     " + reason, 7);
    // By the minimax theorem v lies between what the two strategies guarantee, so the line shows
    // how far each falls short of it. It needs both numbers.
    if (verdict.row_guarantee && verdict.column_guarantee)
      AppendWrapped(lines,
                    std::string("     X·A не меньше "_cp) +
                        FixedText(*verdict.row_guarantee, 0, 6) +
                        std::string(", A·Y не больше "_cp) +
                        FixedText(*verdict.column_guarantee, 0, 6) +
                        "; v = " + FixedText(solution.value, 0, 6),
                    7);
    for (const std::string& note : verdict.notes)
      AppendWrapped(lines, "     " + note, 7);
    switch (verdict.verdict) {
      case Verdict::kWrong:
        add(wrong, verdict.name);
        break;
      case Verdict::kOtherGame:
        add(other, verdict.name);
        break;
      case Verdict::kNotChecked:
        add(unchecked, verdict.name);
        break;
      // An approximate result counts as right here: it joins no list and does not clear all_right.
      case Verdict::kRight:
      case Verdict::kApproximate:
        break;
    }
  }
  report.all_right = wrong.empty() && other.empty() && unchecked.empty();
  lines.push_back("");
  if (report.all_right) {
    lines.push_back(std::string(" Итог: все проверенные результаты верны."_cp));
    return report;
  }
  // A line for each kind of fault; the first says "Итог".
  std::vector<std::string> summary;
  if (!wrong.empty())
    summary.push_back(std::string("неверные результаты: "_cp) + wrong + ".");
  if (!other.empty())
    summary.push_back(std::string("относятся к другой игре (решите "
                                  "заново): "_cp) +
                      other + ".");
  if (!unchecked.empty())
    summary.push_back(std::string("не проверены: "_cp) + unchecked + ".");
  // The summary has at least one entry here, because all_right is false. The 7 blanks match the
  // length of " Итог: ", which lines up the later entries and the wrapped text.
  for (std::size_t k = 0; k < summary.size(); ++k)
    AppendWrapped(
        lines,
        (k == 0 ? std::string(" Итог: "_cp) : std::string(7, ' ')) + summary[k],
        7);
  return report;
}

CheckReport CheckSolution(std::string_view data_file,
                          const ExactGame& game,
                          const std::vector<ResultFileText>& files) {
  return ReportCheck(data_file, game, JudgeResultFiles(game, files));
}

}  // namespace matgame
