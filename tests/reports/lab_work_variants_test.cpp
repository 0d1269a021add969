// The table of variants in d1.txt, read as a program would read it, each
// game computed by the program's own reader, formula, reduction and exact
// solution, and what the table says of it held against that.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/enter_formula.h"
#include "data/game_file.h"
#include "data/game_matrix.h"
#include "formula/parser.h"
#include "methods/exact_solution.h"
#include "reduce/dominance.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/text_file.h"
#include "tests/reports/built_texts.h"

namespace matgame {
namespace {

using testing::BuiltText;
using testing::SplitCrLf;

// One variant as the table writes it: its first line and the lines under
// it, folded into one text.
struct TableVariant {
  int number = 0;
  std::string first;  // "матрица ..." or "F(x)=..." and what follows it
  std::string notes;  // every later line of the variant
};

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Section 6 of d1.txt: a variant begins with "N) " at an indent of one to
// four blanks; deeper lines belong to it, matrix rows that go on ("(" at
// the start) to its first line.
std::vector<TableVariant> ReadTable() {
  std::vector<std::string> lines;
  for (const std::string& line : SplitCrLf(BuiltText("d1.txt")))
    lines.push_back(Cp866ToUtf8(line));
  const auto begin =
      std::find(lines.begin(), lines.end(), " 6. ВАРИАНТЫ ЗАДАНИЙ");
  const auto end = std::find(begin, lines.end(), " 7. ЛИТЕРАТУРА");
  EXPECT_NE(begin, lines.end());
  EXPECT_NE(end, lines.end());
  const std::regex start(R"(^ {1,4}(\d+)\) (.*)$)");
  std::vector<TableVariant> table;
  bool open = false, in_first = false;
  for (auto line = begin; line != end; ++line) {
    std::smatch m;
    const std::size_t indent = line->find_first_not_of(' ');
    if (std::regex_match(*line, m, start)) {
      table.push_back({std::stoi(m[1]), m[2], {}});
      open = in_first = true;
    } else if (open && indent != std::string::npos && indent >= 6) {
      const std::string text = Trimmed(*line);
      in_first = in_first && text.front() == '(';
      if (in_first)
        table.back().first += " " + text;
      else
        table.back().notes += (table.back().notes.empty() ? "" : " ") + text;
    } else {
      open = in_first = false;  // a blank line or the text after the table
    }
  }
  return table;
}

// "1, -2, 0.5": each number read as the program reads a number.
std::vector<long double> Numbers(const std::string& list, int variant) {
  std::vector<long double> values;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos)
      comma = list.size();
    const std::string token = Trimmed(list.substr(start, comma - start));
    long double value = 0;
    EXPECT_TRUE(ParseReal(token, value))
        << variant << ": \"" << token << "\" is not a number";
    values.push_back(value);
    start = comma + 1;
  }
  return values;
}

// The game file the program would write for the variant, or "" when the
// first line does not read (the failure is reported).
std::string GameFile(const TableVariant& v) {
  std::smatch m;
  const std::regex matrix(R"(^матрица (\d+) x (\d+): (.*)$)");
  const std::regex formula(R"(^(F\(x\)=.+?);  X: ([^;]+);  Y: (.+)$)");
  if (std::regex_match(v.first, m, matrix)) {
    const int rows = std::stoi(m[1]), columns = std::stoi(m[2]);
    const std::string body = m[3];
    const std::regex row(R"(\(([^()]*)\))");
    std::string values;
    int read = 0;
    for (auto r = std::sregex_iterator(body.begin(), body.end(), row);
         r != std::sregex_iterator(); ++r, ++read) {
      const std::string cells = (*r)[1];
      EXPECT_EQ(Numbers(cells, v.number).size(),
                static_cast<std::size_t>(columns))
          << v.number << ": row " << read + 1;
      values += cells + "\n";
    }
    EXPECT_EQ(read, rows) << v.number << ": rows";
    std::replace(values.begin(), values.end(), ',', ' ');
    return " 0 " + std::to_string(rows) + " 0 " + std::to_string(columns) +
           "\n" + values;
  }
  if (!std::regex_match(v.first, m, formula)) {
    ADD_FAILURE() << v.number << ": the first line does not read: " << v.first;
    return {};
  }
  const std::string text = m[1];
  const DefinitionReading reading =
      ReadDefinition(text, [&](std::string_view message) {
        ADD_FAILURE() << v.number << ": " << Cp866ToUtf8(message);
      });
  EXPECT_TRUE(reading.unread.empty())
      << v.number << ": the program leaves \"" << reading.unread << "\"";
  const std::vector<long double> xs = Numbers(m[2], v.number),
                                 ys = Numbers(m[3], v.number);
  GameMatrix game(static_cast<int>(xs.size()), static_cast<int>(ys.size()));
  for (std::size_t i = 0; i < xs.size(); ++i)
    for (std::size_t j = 0; j < ys.size(); ++j)
      game.at(static_cast<int>(i) + 1, static_cast<int>(j) + 1) =
          ComputeElement(text, xs[i], ys[j], [&](std::string_view message) {
            ADD_FAILURE() << v.number << ": " << Cp866ToUtf8(message);
          });
  return GameFileBytes(game, ValueLayout::kBlankBothSides);
}

// A claim of the notes: "сокращается до 2 x 2" or "не сокращается".
bool StatedSize(const TableVariant& v, int& rows, int& columns) {
  std::smatch m;
  if (std::regex_search(v.notes, m,
                        std::regex(R"(сокращается до (\d+) x (\d+))"))) {
    rows = std::stoi(m[1]);
    columns = std::stoi(m[2]);
    return true;
  }
  return v.notes.find("не сокращается") != std::string::npos;
}

std::set<std::string> StatedMethods(const TableVariant& v) {
  std::set<std::string> methods;
  std::smatch m;
  if (!std::regex_search(v.notes, m, std::regex(R"(методы: ([^.;]+)[.;])")))
    return methods;
  const std::string list = m[1];
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos)
      comma = list.size();
    methods.insert(Trimmed(list.substr(start, comma - start)));
    start = comma + 1;
  }
  return methods;
}

bool StatesPure(const TableVariant& v, const char* player) {
  return v.notes.find(std::string("у ") + player +
                      " игрока есть чистая оптимальная стратегия") !=
         std::string::npos;
}

ExactGame ReadExact(const std::string& bytes) {
  TextReader reader = TextReader::FromBytes(bytes);
  ExactGame game;
  EXPECT_EQ(ReadExactGame(reader, game), ExactGameStatus::kOk);
  return game;
}

TEST(LabWorkVariantsTest, EveryClaimOfTheTableIsTheProgramsOwn) {
  const std::vector<TableVariant> table = ReadTable();
  ASSERT_GE(table.size(), 12u);
  int to_2x2 = 0, formulas = 0, two_rows = 0, two_columns = 0;
  for (std::size_t k = 0; k < table.size(); ++k) {
    const TableVariant& v = table[k];
    EXPECT_EQ(v.number, static_cast<int>(k) + 1) << "numbered in order";
    const std::string bytes = GameFile(v);
    if (bytes.empty())
      continue;
    formulas += v.first.rfind("F(x)=", 0) == 0;

    TextReader reader = TextReader::FromBytes(bytes);
    const GameFileResult read = ReadGameText(reader, HeaderNumbers::kReals);
    ASSERT_EQ(read.status, GameFileStatus::kOk) << v.number;
    const GameMatrix reduced = ReduceGame(read.game);
    const ExactGame game = ReadExact(bytes);
    const ExactSolution exact = SolveExactly(game);
    const ExactSolution after = SolveExactly(
        ReadExact(GameFileBytes(reduced, ValueLayout::kTrailingBlank)));
    mpq_class largest = 0;
    for (int i = 1; i <= game.rows; ++i)
      for (int j = 1; j <= game.columns; ++j)
        largest = std::max(largest, mpq_class(abs(game.a[i][j])));
    SCOPED_TRACE(
        "variant " + std::to_string(v.number) + ": " +
        std::to_string(game.rows) + " x " + std::to_string(game.columns) +
        ", reduced " + std::to_string(reduced.RowCount()) + " x " +
        std::to_string(reduced.ColumnCount()) + ", lower " +
        FractionText(exact.lower) + ", upper " + FractionText(exact.upper) +
        ", v = " + FractionText(exact.value) + ", largest " +
        FractionText(largest));
    ASSERT_TRUE(exact.solvable);
    EXPECT_TRUE(exact.saddle_points.empty()) << "a saddle point";
    EXPECT_LT(exact.lower, exact.upper);
    EXPECT_GT(abs(exact.value) * 100, largest) << "a value near 0";
    // The methods solve the reduced game: the same game, no saddle point.
    EXPECT_EQ(after.value, exact.value);
    EXPECT_TRUE(after.saddle_points.empty());

    int rows = game.rows, columns = game.columns;
    EXPECT_TRUE(StatedSize(v, rows, columns)) << "no size after the reduction";
    EXPECT_EQ(rows, reduced.RowCount());
    EXPECT_EQ(columns, reduced.ColumnCount());
    std::set<std::string> methods = {"итеративный", "симплекс-метод"};
    if (reduced.RowCount() == 2 && reduced.ColumnCount() == 2)
      methods.insert("аналитический");
    if (reduced.RowCount() == 2 || reduced.ColumnCount() == 2)
      methods.insert("графический");
    EXPECT_EQ(StatedMethods(v), methods) << v.notes;
    // A pure optimal strategy: a row whose minimum is v (a column whose
    // maximum is v); without a saddle point only one player can have one.
    EXPECT_EQ(StatesPure(v, "первого"), exact.lower == exact.value) << v.notes;
    EXPECT_EQ(StatesPure(v, "второго"), exact.upper == exact.value) << v.notes;

    to_2x2 += reduced.RowCount() == 2 && reduced.ColumnCount() == 2;
    two_rows += game.rows == 2 && game.columns > 2;
    two_columns += game.columns == 2 && game.rows > 2;
  }
  EXPECT_GE(to_2x2, 3) << "the analytic method must have work";
  EXPECT_GE(two_rows, 1) << "a 2 x n game as entered";
  EXPECT_GE(two_columns, 1) << "an m x 2 game as entered";
  EXPECT_GE(formulas, 3);
  EXPECT_GE(static_cast<int>(table.size()) - formulas, 3);

  std::string d1;
  for (const std::string& line : SplitCrLf(BuiltText("d1.txt")))
    d1 += Trimmed(Cp866ToUtf8(line)) + " ";
  EXPECT_NE(d1.find("после " + std::to_string(table.size()) +
                    "-го варианта номера повторяются"),
            std::string::npos);
}

}  // namespace
}  // namespace matgame
