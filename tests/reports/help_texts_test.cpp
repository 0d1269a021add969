// The help texts as the build makes them: their limits, and the worked
// examples of d2.txt against what this program's solvers give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "data/game_file.h"
#include "data/game_matrix.h"
#include "methods/analytic.h"
#include "methods/exact_solution.h"
#include "methods/graphical.h"
#include "methods/iterative.h"
#include "methods/simplex_tableau.h"
#include "methods/solution_check.h"
#include "reduce/dominance.h"
#include "rt/cp866.h"
#include "rt/number_text.h"
#include "rt/text_file.h"
#include "tests/reports/built_texts.h"
#include "tests/support/game_rows.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::BuiltText;
using testing::MakeGame;
using testing::ReadBytes;
using testing::SplitCrLf;

// The parameter is a file name that is valid both in the build's text folder and in the source
// tree's texts folder, since the tests below look it up in both.
class HelpTextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HelpTextTest, IsCp866WithCrLfAndLinesThatFitTheViewer) {
  const std::string bytes = BuiltText(GetParam());
  // This has to stop the test before the next line: with fewer than two bytes, `size() - 2` would
  // wrap around and substr would throw.
  ASSERT_GT(bytes.size(), 1000u) << "missing or nearly empty";
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  int line = 1;
  std::size_t width = 0;
  bool cyrillic = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Plain char may be signed. Without this cast a Cyrillic byte such as 0x80 would be negative
    // and fail the control byte check below.
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r') {
      ASSERT_LT(i + 1, bytes.size());
      ASSERT_EQ(bytes[i + 1], '\n') << "line " << line << ": CR without LF";
      // Stepping over the LF of a pair means that an LF which reaches the check below has no CR
      // before it.
      ++i;
      ++line;
      width = 0;
      continue;
    }
    ASSERT_NE(byte, '\n') << "line " << line << ": LF without CR";
    // Ctrl+Z would end the text early; the others act on the screen.
    ASSERT_GE(byte, 0x20) << "line " << line << ": control byte " << +byte;
    cyrillic = cyrillic || byte >= 0x80;
    // CP866 uses one byte per character and tabs are already refused as control bytes, so counting
    // bytes counts screen columns. A line of 77 passes; the 78th character fails.
    ASSERT_LE(++width, 77u) << "line " << line << " is too wide";
  }
  EXPECT_TRUE(cyrillic);
}

// A round trip: the built file is turned back into UTF-8 with LF and must equal the source byte
// for byte. A character that CP866 lacks would come back different, and a source whose last line
// has no LF fails too, because one is added here after each line.
TEST_P(HelpTextTest, SaysWhatItsSourceSays) {
  std::string source =
      ReadBytes(std::string(MATGAME_SOURCE_DIR) + "/texts/" + GetParam());
  std::string shown;
  for (const std::string& line : SplitCrLf(BuiltText(GetParam())))
    shown += Cp866ToUtf8(line) + "\n";
  EXPECT_EQ(shown, source) << "nothing dropped or changed by the conversion";
}

// Both parameterized tests above run once per name, so a further help text gets its checks by
// being added to this list.
INSTANTIATE_TEST_SUITE_P(Texts,
                         HelpTextTest,
                         ::testing::Values("d1.txt", "d2.txt", "d4.txt"));

// The program's fixed texts write е for ё ("Отчет", "введенные"); every
// text that comes with it does the same.
TEST(ShippedTextsTest, WriteEForYo) {
  for (const char* name : {"d1.txt", "d2.txt", "d3.txt", "d4.txt", "tit.txt"}) {
    const std::vector<std::string> lines = SplitCrLf(BuiltText(name));
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string text = Cp866ToUtf8(lines[n]);
      EXPECT_EQ(text.find("ё"), std::string::npos) << name << ":" << n + 1;
      EXPECT_EQ(text.find("Ё"), std::string::npos) << name << ":" << n + 1;
    }
  }
}

// A text as UTF-8 with each line end and the next line's indent folded
// into one blank, so that a quoted result may run over a line end.
std::string FlatText(const std::string& name) {
  std::string flat;
  for (const std::string& line : SplitCrLf(BuiltText(name))) {
    std::string text = Cp866ToUtf8(line);
    // Only the indent goes; runs of blanks inside a line stay as they are, which quotes such as "|
    // 3   1 |" depend on. Lines that are empty or blank are skipped and leave no double blank in
    // the result.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
      continue;
    if (!flat.empty())
      flat += ' ';
    flat += text.substr(first);
  }
  return flat;
}

std::string FlatD2() {
  return FlatText("d2.txt");
}

// Unlike FlatText, this keeps indents and blank lines, so that table rows can be compared column
// by column.
std::vector<std::string> D2Lines() {
  std::vector<std::string> lines;
  for (const std::string& line : SplitCrLf(BuiltText("d2.txt")))
    lines.push_back(Cp866ToUtf8(line));
  return lines;
}

// The whole line must match, leading blanks included, so one column of misalignment or a stray
// trailing blank in the text makes it fail.
bool HasLine(const std::string& wanted) {
  const auto lines = D2Lines();
  return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// Most worked examples use this game. It has no saddle point: the row minima are -1 and -2, the
// column maxima 3 and 1. By hand, v = (3*1 - (-1)*(-2)) / (3 + 1 + 1 + 2) = 1/7, X = (3/7; 4/7), Y
// = (2/7; 5/7). Changing it invalidates literals below such as 15/7 and 23.
const GameMatrix kExample2 = MakeGame({{3, -1}, {-2, 1}});

// Width 0 is used for numbers inside a sentence, a positive width where they must line up in a
// table. The conversion is needed because the quotes are assembled in UTF-8.
std::string F(long double value, int width, int decimals) {
  return Cp866ToUtf8(FormatFixed(value, width, decimals));
}

// "X={x1;x2}, Y={y1;y2}, V= v" with the numbers as the result file has them.
std::string AnalyticQuote(const AnalyticSolution& s) {
  // For kExample2 this gives "X={0.429;0.571}, Y={0.286;0.714}, V= 0.143".
  return "X={" + F(s.x1, 5, 3) + ";" + F(s.x2, 5, 3) + "}, Y={" +
         F(s.y1, 5, 3) + ";" + F(s.y2, 5, 3) + "}, V= " + F(s.v, 5, 3);
}

// The expected quote is built from the solver's own numbers and then looked up in the text, so a
// change on either side alone shows up here.
TEST(WorkedExamplesTest, AnalyticResultsAreThoseOfTheSolver) {
  const std::string d2 = FlatD2();
  struct Case {
    const char* what;
    GameMatrix game;
  };
  const Case cases[] = {
      {"example 1, a saddle point", MakeGame({{2, 3}, {1, 5}})},
      {"example 3, after the reduction",
       ReduceGame(MakeGame({{3, 1, 4}, {1, 5, 9}, {2, 6, 5}}))},
      {"example 4", kExample2},
  };
  for (const Case& c : cases) {
    const AnalyticSolution s = SolveAnalytic(c.game);
    ASSERT_FALSE(s.zero_divisor) << c.what;
    EXPECT_NE(d2.find(AnalyticQuote(s)), std::string::npos)
        << c.what << ": " << AnalyticQuote(s);
  }
}

// A 1 x 1 game padded with zeros to 2 x 2: the value of the padded game,
// not the number entered, as the system help warns.
TEST(WorkedExamplesTest, AnalyticOnAOneByOneGameIsThePaddedGames) {
  const AnalyticSolution s = SolveAnalytic(MakeGame({{5}}));
  EXPECT_FALSE(s.zero_divisor);
  EXPECT_NE(F(s.v, 0, 3), "5.000");
  EXPECT_NE(FlatText("d4.txt").find("у матрицы 1 x 1 из числа 5 она "
                                    "выходит равной " +
                                    F(s.v, 0, 0) + "."),
            std::string::npos)
      << F(s.v, 0, 3);
}

TEST(WorkedExamplesTest, ReductionOfExample3LeavesTheQuotedGame) {
  const GameMatrix reduced =
      ReduceGame(MakeGame({{3, 1, 4}, {1, 5, 9}, {2, 6, 5}}));
  ASSERT_EQ(reduced.RowCount(), 2);
  ASSERT_EQ(reduced.ColumnCount(), 2);
  EXPECT_EQ(reduced.at(1, 1), 3);
  EXPECT_EQ(reduced.at(1, 2), 1);
  EXPECT_EQ(reduced.at(2, 1), 2);
  EXPECT_EQ(reduced.at(2, 2), 6);
  const std::string d2 = FlatD2();
  EXPECT_NE(d2.find("Остается игра 2 x 2: |  3   1 |"), std::string::npos);
}

// The first column (row) where the smallest column sum (largest row sum)
// stands: the choice of that iteration.
int ChosenColumn(const IterativeSolution& s) {
  // The strict comparison keeps the lower number on a tie: sums 2 and 2 choose column 1. ChosenRow
  // settles ties the same way, and the quoted table depends on it.
  int best = 1;
  for (int j = 2; j <= s.columns; ++j)
    if (s.column_sums[j] < s.column_sums[best])
      best = j;
  return best;
}
int ChosenRow(const IterativeSolution& s) {
  int best = 1;
  for (int i = 2; i <= s.rows; ++i)
    if (s.row_sums[i] > s.row_sums[best])
      best = i;
  return best;
}

TEST(WorkedExamplesTest, IterationTableFollowsTheSolverStepByStep) {
  // The row played lags one step behind the row chosen, and the first iteration plays row 1. Row 1
  // gives column sums 3 and -1, so column 2 is chosen; its row sums -1 and 1 choose row 2, which
  // iteration 2 plays, making the column sums 1 and 0.
  int played = 1;
  for (int k = 1; k <= 5; ++k) {
    const IterativeSolution s = IterateByCount(kExample2, k);
    // The widths include the gaps between the columns of the text's table, so they must change
    // together with its layout.
    const std::string line =
        F(k, 6, 0) + F(played, 8, 0) + F(s.column_sums[1], 6, 0) +
        F(s.column_sums[2], 4, 0) + F(ChosenColumn(s), 9, 0) +
        F(s.row_sums[1], 6, 0) + F(s.row_sums[2], 4, 0) +
        F(ChosenRow(s), 9, 0) + F(s.lower_bound, 9, 3) + F(s.upper_bound, 9, 3);
    EXPECT_TRUE(HasLine(line)) << "iteration " << k << ": " << line;
    // This must come after the line is built, which still needs the row played in this iteration.
    played = ChosenRow(s);
  }
}

// "(0.400; 0.600)" for a 2 x 2 game's frequencies.
std::string Pair(const long double* values) {
  // The frequencies count from 1; element 0 is not used.
  return "(" + F(values[1], 0, 3) + "; " + F(values[2], 0, 3) + ")";
}

TEST(WorkedExamplesTest, IterationCountTableIsTheSolvers) {
  for (int count : {10, 100, 999}) {
    const IterativeSolution s = IterateByCount(kExample2, count);
    // Pair pads nothing, so the gaps before the two strategies are written out as literal blanks.
    const std::string line = F(count, 12, 0) + F(s.lower_bound, 9, 3) +
                             F(s.upper_bound, 9, 3) + F(s.average, 9, 3) +
                             "    " + Pair(s.x) + "   " + Pair(s.y);
    EXPECT_TRUE(HasLine(line)) << count << " iterations: " << line;
  }
  const IterativeSolution last = IterateByCount(kExample2, 999);
  EXPECT_NE(FlatD2().find("после 999 итераций границы цены игры " +
                          F(last.lower_bound, 0, 3) + " и " +
                          F(last.upper_bound, 0, 3) + "."),
            std::string::npos);
}

TEST(WorkedExamplesTest, AccuracyRunsAreTheSolvers) {
  const std::string d2 = FlatD2();
  // The Russian word for "iterations" is fixed in the quotes of this test while the count is
  // computed. If a count moves to one that needs another ending, both the text and the literal
  // need rewording.
  const IterativeSolution s = IterateByAccuracy(kExample2, 0.5L);
  const std::string quote =
      "точностью 0.5 программа делает " + std::to_string(s.iterations) +
      " итерации: границы " + F(s.lower_bound, 0, 3) + " и " +
      F(s.upper_bound, 0, 3) + ", точность " + F(s.spread, 0, 3) + ".";
  EXPECT_NE(d2.find(quote), std::string::npos) << quote;

  // The bounds meet early by chance and part again: not monotone.
  const IterativeSolution met = IterateByAccuracy(kExample2, 0.01L);
  // Exact equality is intended: the text says that both bounds are equal, not merely close.
  EXPECT_EQ(met.spread, 0);
  // The 23 is the numerator of the fraction quoted below. Since 23/161 = 1/7, the quote is true
  // arithmetic only when the run stops at 161 iterations.
  EXPECT_EQ(std::min(met.column_sums[1], met.column_sums[2]), 23);
  const IterativeSolution later = IterateByCount(kExample2, 999);
  // Checks the claim itself, that the bounds have parted again by iteration 999; the quote below
  // would only check the printed digits.
  EXPECT_GT(later.upper_bound - later.lower_bound, 0.005L);
  const std::string early =
      "точностью 0.01 программа делает " + std::to_string(met.iterations) +
      " итерацию, и обе границы равны " + F(met.lower_bound, 0, 3) +
      " (точно 23/" + std::to_string(met.iterations) +
      " = 1/7), а после 999 итераций границы снова расходятся до " +
      F(later.lower_bound, 0, 3) + " и " + F(later.upper_bound, 0, 3) + ".";
  EXPECT_NE(d2.find(early), std::string::npos) << early;
  EXPECT_NE(d2.find("с точностью 0.01 границы сходятся на шаге " +
                    std::to_string(met.iterations) + ","),
            std::string::npos);
}

// What the frequencies count: after one iteration row 1 was played, but X
// holds the row chosen, so X is not what gave the lower bound.
TEST(WorkedExamplesTest, FrequenciesAfterOneIterationAreTheChosenRow) {
  const IterativeSolution s = IterateByCount(kExample2, 1);
  // Column 1 of kExample2 is (3, -2). With row 2 chosen X is (0; 1), so this is 3*0 - 2*1 = -2,
  // below the smallest column sum of -1 that row 1 gave.
  const long double against_column_1 = 3 * s.x[1] - 2 * s.x[2];
  EXPECT_LT(against_column_1, s.lower_bound);
  const std::string quote =
      "сыграна строка 1 (суммы по столбцам " + F(s.column_sums[1], 0, 0) +
      " и " + F(s.column_sums[2], 0, 0) + ", нижняя граница " +
      F(s.lower_bound, 0, 3) + "), а выбрана строка " + F(ChosenRow(s), 0, 0) +
      ": X = " + Pair(s.x) + ", и против столбца 1 эта стратегия дает " +
      F(against_column_1, 0, 0) + ".";
  EXPECT_NE(FlatD2().find(quote), std::string::npos) << quote;
}

// The check's report of an iterative file, as the system help describes
// it: the line of the guarantees under the verdict, the error the larger
// distance of them from v, and an X that guarantees less than the lower
// bound (after one iteration of example 5).
TEST(WorkedExamplesTest, CheckOfAnIterativeFileIsAsTheSystemHelpSays) {
  const IterativeSolution one = IterateByCount(kExample2, 1);
  std::vector<std::string> lines;
  {
    TextReader reader =
        TextReader::FromBytes(IterativeFileBytes(kExample2, one));
    for (std::string line; reader.ReadLine(line, 4096);)
      lines.push_back(line);
  }
  ExactGame game;
  TextReader data = TextReader::FromBytes(
      GameFileBytes(kExample2, ValueLayout::kTrailingBlank));
  ASSERT_EQ(ReadExactGame(data, game), ExactGameStatus::kOk);
  const CheckReport report =
      CheckSolution("dannie.txt", game, {{"iter.txt", lines}});
  ASSERT_EQ(report.verdicts.size(), 1u);
  const FileVerdict& verdict = report.verdicts[0];
  ASSERT_TRUE(verdict.row_guarantee && verdict.column_guarantee);
  EXPECT_LT(*verdict.row_guarantee, mpq_class(-1))
      << "below the lower bound -1.000";
  const mpq_class& v = report.solution.value;
  EXPECT_EQ(verdict.error, std::max(mpq_class(v - *verdict.row_guarantee),
                                    mpq_class(*verdict.column_guarantee - v)));
  // The report's line with its numbers as the help writes them: "...".
  const std::regex number(R"(-?[0-9]+\.[0-9]+)");
  bool quoted = false;
  for (const std::string& line : report.lines) {
    const std::string text = Cp866ToUtf8(line);
    if (text.find("X·A") == std::string::npos)
      continue;
    const std::string form = std::regex_replace(
        text.substr(text.find_first_not_of(' ')), number, "...");
    quoted = FlatText("d4.txt").find("\"" + form + "\"") != std::string::npos;
    EXPECT_TRUE(quoted) << form;
  }
  EXPECT_TRUE(quoted) << "no line of the guarantees";
  EXPECT_NE(FlatText("d4.txt").find("X может гарантировать и меньше нижней "
                                    "границы"),
            std::string::npos);
}

// The two blocks of iter.txt quoted for three iterations are the file's.
TEST(WorkedExamplesTest, IterFileBlocksAreTheFiles) {
  const std::vector<std::string> file =
      IterativeResultLines(IterateByCount(kExample2, 3));
  const auto lines = D2Lines();
  const auto quoted =
      std::find(lines.begin(), lines.end(), " Для примера 5 после 3 итераций:");
  ASSERT_NE(quoted, lines.end());
  // The lines of the result file are in CP866, so the heading is converted before the search,
  // whereas `lines` is already UTF-8.
  const auto first =
      std::find(file.begin(), file.end(),
                Utf8ToCp866("   строка                      "
                            "минимум                      номер"));
  ASSERT_NE(first, file.end());
  // The comparison starts with the heading itself, which stands directly under the caption in the
  // text, and covers six lines in a row.
  for (int k = 0; k < 6; ++k) {
    ASSERT_LT(first + k, file.end());
    EXPECT_EQ(*(quoted + 1 + k), Cp866ToUtf8(*(first + k))) << "line " << k;
  }
}

// Rock, paper, scissors as rows and columns in the order "камень, ножницы,
// бумага": the gap of the bounds times the root of k stays near 1.2, which
// is what the text's table and its "100 times more iterations" rest on.
TEST(WorkedExamplesTest, ConvergenceTableIsTheSolvers) {
  const GameMatrix rps = MakeGame({{0, 1, -1}, {-1, 0, 1}, {1, -1, 0}});
  for (int k : {10, 100, 1000, 10000}) {
    const IterativeSolution s = IterateByCount(rps, k);
    const long double gap = s.upper_bound - s.lower_bound;
    // A steady product means that the gap shrinks like 1.2 / sqrt(k): about 0.12 after 100
    // iterations and 0.012 after 10000, so one more correct digit costs 100 times the work.
    const long double scaled = gap * std::sqrt(static_cast<long double>(k));
    EXPECT_NEAR(static_cast<double>(scaled), 1.2, 0.1) << k;
    const std::string line = F(k, 14, 0) + F(s.lower_bound, 10, 4) +
                             F(s.upper_bound, 10, 4) + F(gap, 11, 4) +
                             F(scaled, 11, 2);
    EXPECT_TRUE(HasLine(line)) << k << " iterations: " << line;
  }
}

// The last tableau block of a protocol (its header, the constraint rows and
// the Z row, right blanks trimmed, as UTF-8): the lines before the shift
// and value lines that end the file.
std::vector<std::string> LastBlock(const SimplexSolution& s) {
  // The block is located from the end: m constraint rows plus header and Z row, with two lines
  // after it. For m = 2 and 20 protocol lines it is indices 14 to 17. The arithmetic is unsigned,
  // so the protocol must hold at least m + 4 lines.
  const std::size_t size = s.protocol.size();
  const std::size_t lines = static_cast<std::size_t>(s.tableau.m) + 2;
  std::vector<std::string> block;
  for (std::size_t i = size - 2 - lines; i < size - 2; ++i) {
    std::string line = Cp866ToUtf8(s.protocol[i]);
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    block.push_back(line);
  }
  return block;
}

// The strategies read from the final tableau the way d2.txt teaches.
struct LpStrategies {
  std::vector<long double> x, y;
};
LpStrategies FromTableau(const SimplexSolution& s) {
  const SimplexTableau& t = s.tableau;
  LpStrategies out;
  // Starting from zeros matters: a game column that is not in the final basis has frequency 0 and
  // is not touched by the loop below.
  out.y.assign(static_cast<std::size_t>(t.n), 0);
  // Basis numbers up to n are columns of the game, higher ones are slack variables and are
  // skipped. Cell 0 of a row holds the basic variable's value. The programme's variables add up to
  // 1/v', so multiplying by v' turns them into frequencies: 2/15 * 15/7 = 2/7.
  for (int r = 1; r <= t.m; ++r)
    if (t.basis[r] <= t.n)
      out.y[static_cast<std::size_t>(t.basis[r] - 1)] = t.cell[r][0] * s.value;
  // The first player's strategy is the dual solution, read from the Z row under the slack columns
  // n+1 to n+m and scaled in the same way: 1/5 * 15/7 = 3/7.
  for (int i = 1; i <= t.m; ++i)
    out.x.push_back(t.cell[t.ZRow()][t.n + i] * s.value);
  return out;
}

TEST(WorkedExamplesTest, SimplexExampleQuotesTheFinalTableau) {
  testing::TempDir dir;  // the solver writes its scratch file here
  const SimplexSolution s = SolveGameBySimplex(kExample2);
  ASSERT_EQ(s.end, SimplexEnd::kOptimal);
  const std::string d2 = FlatD2();
  EXPECT_NE(d2.find("Сдвиг c = " + F(s.shift, 0, 0) + ", сдвинутая матрица"),
            std::string::npos);
  // The text indents the quoted tableau by three blanks, which LastBlock does not add.
  for (const std::string& line : LastBlock(s))
    EXPECT_TRUE(HasLine("   " + line)) << "tableau line: " << line;
  // The smallest element -2 is lifted to 0 by a shift of 2, giving rows (5, 1) and (0, 3) with
  // value 15/7. The fraction is a literal while the decimals come from the solver, so the two
  // confirm each other.
  EXPECT_NE(d2.find("v' = 15/7 = " + F(s.value, 0, 6) + ";"),
            std::string::npos);
  EXPECT_NE(d2.find("v = v' - 2 = " + F(s.value - s.shift, 0, 3) + ";"),
            std::string::npos);
  const LpStrategies p = FromTableau(s);
  // The factors 0.1333, 0.3333, 0.2000 and 0.2667 are literals, the tableau's entries as the
  // reader sees them; only the products are computed.
  EXPECT_NE(d2.find("y1 = 0.1333 * 15/7 = " + F(p.y[0], 0, 3)),
            std::string::npos);
  EXPECT_NE(d2.find("y2 = 0.3333 * 15/7 = " + F(p.y[1], 0, 3)),
            std::string::npos);
  EXPECT_NE(d2.find("x1 = 0.2000 * 15/7 = " + F(p.x[0], 0, 3)),
            std::string::npos);
  EXPECT_NE(d2.find("x2 = 0.2667 * 15/7 = " + F(p.x[1], 0, 3)),
            std::string::npos);
  // The same game by the analytic method, as section 8 says.
  const AnalyticSolution a = SolveAnalytic(kExample2);
  // Compared as text with three decimals, because the two methods round differently in their last
  // bits and the text shows no more digits.
  EXPECT_EQ(F(a.x1, 0, 3), F(p.x[0], 0, 3));
  EXPECT_EQ(F(a.y2, 0, 3), F(p.y[1], 0, 3));
}

// The protocol's tableau under a heading ("Первоначальная таблица",
// "итерация 1"): its header, constraint rows and Z row, right blanks
// trimmed, as UTF-8.
std::vector<std::string> BlockUnder(const SimplexSolution& s,
                                    const std::string& heading) {
  std::vector<std::string> block;
  const auto at =
      std::find(s.protocol.begin(), s.protocol.end(), Utf8ToCp866(heading));
  if (at == s.protocol.end())
    return block;
  auto line = at + 1;
  while (line != s.protocol.end() && line->empty())
    ++line;
  for (int k = 0; k < s.tableau.m + 2 && line != s.protocol.end();
       ++k, ++line) {
    std::string text = Cp866ToUtf8(*line);
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    block.push_back(text);
  }
  return block;
}

// The text walks the first two tableaus of example 6 and names the pivots
// as the protocol does, in its order.
TEST(WorkedExamplesTest, SimplexStepsAreTheProtocols) {
  testing::TempDir dir;
  const SimplexSolution s = SolveGameBySimplex(kExample2);
  ASSERT_EQ(s.end, SimplexEnd::kOptimal);
  for (const char* heading : {"Первоначальная таблица", "итерация 1"}) {
    const std::vector<std::string> block = BlockUnder(s, heading);
    ASSERT_EQ(block.size(), 4u) << heading;
    for (const std::string& line : block)
      EXPECT_TRUE(HasLine("   " + line)) << heading << ": " << line;
  }
  std::vector<std::string> pivots;
  for (const std::string& line : s.protocol)
    if (Cp866ToUtf8(line).rfind("Ведущий элемент", 0) == 0)
      pivots.push_back(Cp866ToUtf8(line));
  ASSERT_EQ(pivots.size(), 2u);
  const std::string d2 = FlatD2();
  const std::size_t first = d2.find("\"" + pivots[0] + "\". Строку 1");
  const std::size_t second = d2.find("2: \"" + pivots[1] + "\"");
  EXPECT_NE(first, std::string::npos) << pivots[0];
  EXPECT_NE(second, std::string::npos) << pivots[1];
  EXPECT_LT(first, second);
}

// Dominance by a mix of rows: the program's pairwise reduction leaves the
// game whole, and the solution quoted is the exact one.
TEST(WorkedExamplesTest, MixedDominanceExampleIsNotReducedAndIsSolved) {
  const GameMatrix game = MakeGame({{4, 0}, {0, 4}, {1, 1}});
  const GameMatrix reduced = ReduceGame(game);
  EXPECT_EQ(reduced.RowCount(), 3);
  EXPECT_EQ(reduced.ColumnCount(), 2);
  ExactGame exact;
  TextReader reader =
      TextReader::FromBytes(GameFileBytes(game, ValueLayout::kTrailingBlank));
  ASSERT_EQ(ReadExactGame(reader, exact), ExactGameStatus::kOk);
  const ExactSolution solution = SolveExactly(exact);
  ASSERT_TRUE(solution.saddle_points.empty());
  const std::string quote = "X* = (" + FractionText(solution.x[0]) + "; " +
                            FractionText(solution.x[1]) + "; " +
                            FractionText(solution.x[2]) + "), Y* = (" +
                            FractionText(solution.y[0]) + "; " +
                            FractionText(solution.y[1]) + "), цена игры " +
                            FractionText(solution.value) + ".";
  EXPECT_NE(FlatD2().find(quote), std::string::npos) << quote;
  EXPECT_NE(FlatD2().find("эту игру 3 x 2 она не сокращает"),
            std::string::npos);
}

TEST(WorkedExamplesTest, SimplexOnTheUnreducedExample3GivesTheSameSolution) {
  testing::TempDir dir;
  const SimplexSolution s =
      SolveGameBySimplex(MakeGame({{3, 1, 4}, {1, 5, 9}, {2, 6, 5}}));
  ASSERT_EQ(s.end, SimplexEnd::kOptimal);
  // The elements are positive already, so v' is the value of the game itself.
  EXPECT_EQ(s.shift, 0);
  // The strategies that the reduction removes should come out with frequency 0. By hand from rows
  // (3, 1) and (2, 6): v = 16/6, X = (2/3; 0; 1/3), Y = (5/6; 1/6; 0).
  const LpStrategies p = FromTableau(s);
  const std::string quote = "цена игры v' = " + F(s.value, 0, 6) +
                            " (сдвига нет), X* = (" + F(p.x[0], 0, 3) + "; " +
                            F(p.x[1], 0, 3) + "; " + F(p.x[2], 0, 3) +
                            "), Y* = (" + F(p.y[0], 0, 3) + "; " +
                            F(p.y[1], 0, 3) + "; " + F(p.y[2], 0, 3) + ")";
  EXPECT_NE(FlatD2().find(quote), std::string::npos) << quote;
}

// A column at the smallest element is all zeros after the shift: the
// programme is unbounded, and the protocol ends as the text says.
TEST(WorkedExamplesTest, UnboundedProgrammeEndsAsTheTextSays) {
  testing::TempDir dir;
  const SimplexSolution s = SolveGameBySimplex(MakeGame({{-1, 2}, {-1, 3}}));
  ASSERT_EQ(s.end, SimplexEnd::kUnbounded);
  std::vector<std::string> protocol;
  for (const std::string& line : s.protocol)
    protocol.push_back(Cp866ToUtf8(line));
  const auto unbounded = std::find(protocol.begin(), protocol.end(),
                                   "Переменная \"s\" не имеет ограничений");
  ASSERT_NE(unbounded, protocol.end());
  // The heading of a final solution must be absent, since the run stopped without an optimum.
  EXPECT_EQ(
      std::find(protocol.begin(), protocol.end(), "Окончательное решение"),
      protocol.end());
  EXPECT_EQ(s.value, 0);
  EXPECT_EQ(protocol.back(),
            "Цена игры v = " + Cp866ToUtf8(FormatFloating(0, 23)));
  // The tableau's value of 0 is not the answer to the game. Column 1 pays -1 in both rows, so the
  // second player plays it alone and holds the value at -1, whichever row the first player takes.
  const SimplexAnswer answer = GameAnswer(s);
  EXPECT_EQ(answer.value, -1) << "the smallest element";
  EXPECT_TRUE(answer.first.empty()) << "any strategy of the first player";
  EXPECT_EQ(answer.second, (std::vector<long double>{1, 0}));
  EXPECT_NE(FlatD2().find("стоит строка \"Переменная \"s\" не имеет "
                          "ограничений\", за ней последняя таблица"),
            std::string::npos);
}

// "X={x1;x2}" and the like, as graf.txt writes a strategy.
std::string Strategy(const long double* values, int count) {
  // Elements 1 to `count` are used, and the closing brace comes with the last one, so `count` must
  // be at least 1.
  std::string out = "{";
  for (int k = 1; k <= count; ++k)
    out += F(values[k], 5, 3) + (k < count ? ";" : "}");
  return out;
}

TEST(WorkedExamplesTest, GraphicalExampleIsTheSolvers) {
  const std::string d2 = FlatD2();
  const GraphicalSolution s =
      SolveGameGraphically(MakeGame({{1, 3, 4, 0}, {5, 2, 1, 6}}));
  ASSERT_EQ(s.active.size(), 2u);
  const std::string quote =
      "Программа выдает: p = " + F(s.low, 0, 3) + ", X=" + Strategy(s.x, 2) +
      ", Y=" + Strategy(s.y, 4) + ", V= " + F(s.value, 5, 3) +
      ", активные прямые - столбцы " + F(s.active[0], 0, 0) + " и " +
      F(s.active[1], 0, 0) + ".";
  EXPECT_NE(d2.find(quote), std::string::npos) << quote;
  // The envelope as the text walks it: column 3 up to 0.5, column 2 up to
  // 4/7, column 4 to the end.
  ASSERT_EQ(s.envelope.size(), 3u);
  EXPECT_EQ(s.envelope[0].line, 3);
  EXPECT_EQ(s.envelope[1].line, 2);
  EXPECT_EQ(s.envelope[2].line, 4);
  // The crossing 1 + 3p = 2 + p lies at 0.5, which binary floating point holds exactly; 4/7 has no
  // exact form and needs the tolerance.
  EXPECT_EQ(s.envelope[0].to, 0.5L);
  EXPECT_NEAR(static_cast<double>(s.envelope[1].to), 4 / 7.0, 1e-15);
  EXPECT_NE(d2.find("от p = 0 до p = 0.5 ниже всех столбец 3, от 0.5 до "
                    "4/7 - столбец 2, от 4/7 до 1 - столбец 4."),
            std::string::npos);
  EXPECT_NEAR(static_cast<double>(s.value), 18 / 7.0, 1e-15);

  // Example 2 solved graphically, as the last section quotes it.
  const GraphicalSolution two = SolveGameGraphically(kExample2);
  const std::string line =
      "(p = " + F(two.low, 0, 3) + ", V= " + F(two.value, 5, 3) + ")";
  // Both lines belong to kExample2 and meet at p = 3/7, where each equals 1/7.
  EXPECT_NE(d2.find("пересечение прямых 5p - 2 и 1 - 2p " + line),
            std::string::npos)
      << line;
}

}  // namespace
}  // namespace matgame
