#include "reduce/reduction_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/cp866.h"
#include "rt/text_file.h"
#include "tests/support/game_rows.h"
#include "tests/support/golden.h"

namespace matgame {
namespace {

using testing::MakeGame;
using testing::Rows;
using Kind = ReductionStep::Kind;

// The report as readable text: UTF-8, LF.
std::string Readable(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += Cp866ToUtf8(line) + "\n";
  return text;
}

void ExpectGolden(const std::string& name, const std::string& text) {
  testing::ExpectGolden("tests/reduce/golden/" + name, text);
}

struct GoldenCase {
  const char* golden;
  Rows rows;
};

// The examples of the reduction's own rules, a matrix with nothing to
// remove and a 12 x 12 (shown in two blocks of columns).
TEST(ReductionReport, MatchesTheGoldenFiles) {
  Rows big;
  for (int i = 1; i <= 12; ++i) {
    big.emplace_back();
    for (int j = 1; j <= 12; ++j)
      big.back().push_back(static_cast<long double>((i * 7 + j * 5) % 13) -
                           6.5L + (i == 4 ? -20 : 0) + (j == 9 ? 30 : 0));
  }
  const GoldenCase cases[] = {
      {"column_then_row.txt", {{3, 1, 4}, {1, 5, 9}, {2, 6, 5}}},
      {"duplicate_row.txt", {{1, 2}, {3, 4}, {1, 2}}},
      {"one_row.txt", {{5, 1, 7}}},
      {"nothing_removed.txt", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"twelve.txt", big},
  };
  for (const GoldenCase& c : cases) {
    const GameMatrix game = MakeGame(c.rows);
    const std::vector<std::string> lines =
        ReductionReportLines("dannie.txt", game, ReduceGameWithSteps(game));
    ExpectGolden(c.golden, Readable(lines));
    for (const std::string& line : lines)
      EXPECT_LE(line.size(), 78u) << c.golden << ": " << Cp866ToUtf8(line);
  }
}

// Removals name the lines by their numbers in the game as entered: the
// third row removed sits fifth in the shrunken matrix but was row 7.
TEST(ReductionSteps, NameLinesByTheirNumbersAsEntered) {
  const GameMatrix game =
      MakeGame({{9, 0}, {0, 9}, {9, 0}, {0, 0}, {4, 4}, {3, 3}, {4, 4}});
  const ReductionLog log = ReduceGameWithSteps(game);
  struct Expected {
    Kind kind;
    int pass, removed, kept;
    bool weak;
  };
  const Expected expected[] = {
      {Kind::kDuplicateRow, 1, 3, 1, false},
      {Kind::kDominatedRow, 1, 4, 1, true},
      {Kind::kDuplicateRow, 2, 7, 5, false},
      {Kind::kDominatedRow, 2, 6, 5, false},
  };
  ASSERT_EQ(log.steps.size(), std::size(expected));
  for (std::size_t s = 0; s < log.steps.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(log.steps[s].kind, expected[s].kind);
    EXPECT_EQ(log.steps[s].pass, expected[s].pass);
    EXPECT_EQ(log.steps[s].removed, expected[s].removed);
    EXPECT_EQ(log.steps[s].kept, expected[s].kept);
    EXPECT_EQ(log.steps[s].weak, expected[s].weak);
  }
  EXPECT_EQ(testing::RowsOf(log.reduced), (Rows{{9, 0}, {0, 9}, {4, 4}}));
  EXPECT_EQ(log.row_numbers[1], 1);
  EXPECT_EQ(log.row_numbers[2], 2);
  EXPECT_EQ(log.row_numbers[3], 5);
  // The same result as the reduction without its log.
  EXPECT_EQ(testing::RowsOf(ReduceGame(game)), testing::RowsOf(log.reduced));
}

// A column removed by dominance with equality somewhere is weak and brings
// the closing warning; a strict one does not.
TEST(ReductionReport, WarnsOnlyAfterANonStrictRemoval) {
  const auto warned = [](const Rows& rows) {
    const GameMatrix game = MakeGame(rows);
    const std::string text = Readable(
        ReductionReportLines("danform.txt", game, ReduceGameWithSteps(game)));
    return text.find("нестрогим") != std::string::npos;
  };
  EXPECT_FALSE(warned({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_TRUE(warned({{1, 1, 3}, {4, 5, 6}}));
  EXPECT_FALSE(warned({{1, 2}, {3, 4}, {1, 2}}));  // a duplicate only
}

}  // namespace
}  // namespace matgame
