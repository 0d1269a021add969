/*
 * Turns a finished reduction log into CP866 text lines: the entered matrix, the removals grouped
 * by pass with a reason for each, then the remaining matrix. Both tables come from the same
 * builder and differ only in the number arrays given to it: an identity array for the entered
 * game, the log's own arrays for the remainder. Matrices and number arrays are all read from index
 * 1. Nothing is written or shown here; the caller gets the lines.
 */
#include "reduce/reduction_report.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "rt/cp866.h"
#include "rt/number_text.h"

namespace matgame {

namespace {

// The views are copied before the caller's full expression ends, so temporaries such as a
// std::to_string result may be passed.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts)
    text += part;
  return text;
}
constexpr int kColumnsPerBlock = 8;
constexpr int kLabelWidth = 4;
constexpr int kValueWidth = 9;

// A number wider than the field stays whole and pushes the line right. The size test also keeps
// the unsigned subtraction from wrapping.
std::string RightAligned(int number, int width) {
  std::string text = std::to_string(number);
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string Size(const GameMatrix& game) {
  return std::to_string(game.RowCount()) + " x " +
         std::to_string(game.ColumnCount());
}

// The matrix in blocks of eight columns (twelve would not fit 78 columns),
// each row and column labelled with its number in the game as entered.
void AddMatrix(std::vector<std::string>& lines,
               const GameMatrix& game,
               const int* row_numbers,
               const int* column_numbers) {
  // With 11 columns the blocks are 1 to 8 and 9 to 11. A full block takes 4 + 8 * 9 = 76
  // characters.
  for (int first = 1; first <= game.ColumnCount(); first += kColumnsPerBlock) {
    const int last = std::min(first + kColumnsPerBlock - 1, game.ColumnCount());
    std::string header(kLabelWidth, ' ');
    // Five characters of number and four blanks make up the nine of a value, so the number ends
    // above the units digit, left of the point and three decimals.
    for (int j = first; j <= last; ++j)
      header += RightAligned(column_numbers[j], kValueWidth - 4) + "    ";
    header.erase(header.find_last_not_of(' ') + 1);
    lines.push_back(header);
    for (int i = 1; i <= game.RowCount(); ++i) {
      std::string row = RightAligned(row_numbers[i], kLabelWidth);
      for (int j = first; j <= last; ++j)
        row += FormatFixed(game.at(i, j), kValueWidth, 3);
      lines.push_back(row);
    }
    lines.push_back("");
  }
}

// The row player wants large values, so a row that is <= another is removed; the column player
// wants small ones, so the >= column goes.
std::string Reason(const ReductionStep& step) {
  const std::string removed = std::to_string(step.removed);
  const std::string kept = std::to_string(step.kept);
  switch (step.kind) {
    case ReductionStep::Kind::kDuplicateRow:
      return Cat({"Строки "_cp, kept, " и "_cp, removed,
                  " совпадают: строка "_cp, removed, " удалена (дубликат)"_cp});
    case ReductionStep::Kind::kDuplicateColumn:
      return Cat({"Столбцы "_cp, kept, " и "_cp, removed,
                  " совпадают: столбец "_cp, removed, " удален (дубликат)"_cp});
    case ReductionStep::Kind::kDominatedRow:
      return Cat({"Строка "_cp, removed, " <= строки "_cp, kept,
                  " во всех столбцах: строка "_cp, removed,
                  " удалена (доминируется)"_cp});
    case ReductionStep::Kind::kDominatedColumn:
      return Cat({"Столбец "_cp, removed, " >= столбца "_cp, kept,
                  " во всех строках: столбец "_cp, removed,
                  " удален (доминируется)"_cp});
  }
  // Without a default case a compiler can warn about a kind that has no text here; a value outside
  // the enumerators gives an empty reason.
  return {};
}

}  // namespace

std::vector<std::string> ReductionReportLines(std::string_view data_file,
                                              const GameMatrix& entered,
                                              const ReductionLog& log) {
  std::vector<std::string> lines = {
      "",
      Cat({"   ШАГИ СОКРАЩЕНИЯ РАЗМЕРНОСТИ.  ФАЙЛ ДАННЫХ : "_cp, data_file}),
      "",
      Cat({"   Матрица, как она была введена ("_cp, Size(entered), "):"}),
      "",
  };
  // The extra element makes kMaxSize itself a valid index; entry 0 is not used by the table.
  int identity[GameMatrix::kMaxSize + 1];
  for (int i = 0; i <= GameMatrix::kMaxSize; ++i)
    identity[i] = i;
  AddMatrix(lines, entered, identity, identity);

  if (log.steps.empty()) {
    lines.emplace_back(
        "   Ни одна строка и ни один столбец не удалены: матрица не изменилась."_cp);
    return lines;
  }
  lines.emplace_back("   Удаления по порядку шагов:"_cp);
  bool weak = false;
  // A heading appears when the pass number changes, so the steps of one pass must stand together
  // in the log.
  int pass = 0;
  for (const ReductionStep& step : log.steps) {
    // The pass as a heading of its own: "Проход 1. " before a removal's
    // reason would take the line past 78 columns.
    if (step.pass != pass) {
      pass = step.pass;
      lines.push_back(Cat({"   Проход "_cp, std::to_string(pass), "."}));
    }
    lines.push_back(Cat({"     "_cp, Reason(step)}));
    weak = weak || step.weak;
  }
  lines.push_back("");
  lines.push_back(Cat({"   Матрица после сокращения ("_cp, Size(log.reduced),
                       "), номера строк и столбцов исходные:"_cp}));
  lines.push_back("");
  // If row 2 of three was removed, row_numbers[2] is 3, and the second printed row is labelled 3.
  AddMatrix(lines, log.reduced, log.row_numbers.data(),
            log.column_numbers.data());
  if (weak) {
    lines.emplace_back(
        "   Доминирование было нестрогим (с равенством): цена игры и хотя бы одна"_cp);
    lines.emplace_back(
        "   оптимальная стратегия сохранены, другие оптимальные могли быть удалены."_cp);
  }
  return lines;
}

}  // namespace matgame
