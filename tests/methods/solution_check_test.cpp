/*
 * Runs the result-file check against output of the program's own solving methods. Small helpers
 * solve a game, turn what the method would write into a ResultFileText of name and lines, and
 * Check sets it against the exact solution of the same game. Edited changes one line of such a
 * file to produce a known fault, so each expected verdict follows from an otherwise genuine file.
 * The tests cover the verdict on a single file, the whole report with its layout and summary, and
 * the reading of files from the folder. Report and file lines are CP866 while the literals here
 * are UTF-8, so text is converted before it is compared.
 */
#include "methods/solution_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/game_file.h"
#include "methods/analytic.h"
#include "methods/check_screen.h"
#include "methods/graphical.h"
#include "methods/graphical_report.h"
#include "methods/iterative.h"
#include "methods/result_files.h"
#include "methods/simplex_tableau.h"
#include "rt/cp866.h"
#include "rt/text_file.h"
#include "tests/support/game_rows.h"
#include "tests/support/result_file.h"
#include "tests/support/temp_dir.h"

namespace matgame {
namespace {

using testing::FileOf;
using testing::MakeGame;

// Splits a file's bytes through the program's own TextReader, so the check sees lines as they
// would be read from disk, without line ends.
std::vector<std::string> LinesOf(const std::string& bytes) {
  TextReader reader = TextReader::FromBytes(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line, 4096))
    lines.push_back(line);
  return lines;
}

// Gets the exact game by writing the matrix as a data file and reading it back, so the values come
// from decimal text and not from the binary long double. A payoff such as 3.01 has no exact binary
// form, but its text has an exact fraction, 301/100.
ExactGame Exact(const GameMatrix& game) {
  TextReader reader =
      TextReader::FromBytes(GameFileBytes(game, ValueLayout::kTrailingBlank));
  ExactGame exact;
  // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, so they compile only in
  // functions returning void.
  EXPECT_EQ(ReadExactGame(reader, exact), ExactGameStatus::kOk);
  return exact;
}

// The result files the program's own methods write for a game.
ResultFileText Analytic(const GameMatrix& g) {
  // The name matters as much as the lines: a ResultFileText carries nothing else to tell one kind
  // of result file from another.
  return {"2x2.txt", LinesOf(AnalyticFileBytes(SolveAnalytic(g)))};
}
ResultFileText ByCount(const GameMatrix& g, int count) {
  return {"iter.txt", LinesOf(IterativeFileBytes(g, IterateByCount(g, count)))};
}
ResultFileText ByAccuracy(const GameMatrix& g, long double accuracy) {
  return {"iter_toc.txt",
          LinesOf(IterativeFileBytes(g, IterateByAccuracy(g, accuracy)))};
}
ResultFileText Graphical(const GameMatrix& g) {
  // The graphical and simplex methods hand over lines already, so there are no bytes to split
  // here.
  return {"graf.txt", GraphicalFileLines(SolveGameGraphically(g))};
}
ResultFileText Simplex(const GameMatrix& g) {
  return {"simpl.txt", SolveGameBySimplex(g).protocol};
}

// The exact solution is computed anew from g on each call. To test a file against another game,
// pass that game as g and build the file from a different one.
FileVerdict Check(const GameMatrix& g, const ResultFileText& file) {
  const ExactGame exact = Exact(g);
  return CheckResultFile(exact, SolveExactly(exact), file);
}

// Replaces the first line that starts with `prefix` (UTF-8).
ResultFileText Edited(ResultFileText file,
                      std::string_view prefix,
                      std::string_view replacement) {
  // The lines are CP866, so the prefix has to be converted before the bytes are compared; a UTF-8
  // Cyrillic prefix would match nothing.
  const std::string p = Utf8ToCp866(prefix);
  for (std::string& line : file.lines) {
    if (line.starts_with(p)) {
      // The whole line is replaced, not just the prefix, so the replacement must repeat the label
      // and carry every value the line is to keep. Only the first match changes. The file came in
      // by value, so the caller's copy stays as it was and calls can be nested to edit several
      // lines.
      line = Utf8ToCp866(replacement);
      return file;
    }
  }
  // A prefix that matches nothing fails the test; otherwise an untouched file would be checked as
  // if it were the edited one.
  ADD_FAILURE() << "no line " << prefix;
  return file;
}

std::vector<std::string> Reasons(const FileVerdict& v) {
  std::vector<std::string> out;
  for (const std::string& r : v.reasons)
    out.push_back(Cp866ToUtf8(r));
  return out;
}

// An expected file written readable: UTF-8 with LF.
std::string Expected(std::string_view utf8) {
  std::string out;
  for (char c : Utf8ToCp866(utf8)) {
    // Each LF gets a CR before it, so an empty line in the raw string becomes CR LF. The raw
    // string must therefore hold LF alone.
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

// No saddle point: the lower value is -1 and the upper 1. The divisor is 3 + 1 - (-1) - (-2) = 7,
// so v = (3*1 - (-1)*(-2)) / 7 = 1/7, X = (3/7, 4/7) and Y = (2/7, 5/7). Sevenths have no finite
// decimal form, so a file with three decimals is always a little off and the tolerances are really
// put to use.
const GameMatrix kExample = MakeGame({{3, -1}, {-2, 1}});

// The simplex method writes its scratch file in the current folder.
class SolutionCheckTest : public ::testing::Test {
  // gtest builds a new fixture object for each test, so each one gets a folder of its own.
  testing::TempDir dir_;
};

TEST_F(SolutionCheckTest, ReportOfTheProgramsOwnFilesForOneGame) {
  const CheckReport report =
      CheckSolution("dannie.txt", Exact(kExample),
                    {Analytic(kExample), ByCount(kExample, 100),
                     ByAccuracy(kExample, 0.05L), Simplex(kExample)});
  // Approximate files count as right here: two of the four have that verdict. The error shown is
  // the larger distance of the two guarantees from v: for iter.txt 0.190 - 0.142857 = 0.047
  // against 0.142857 - 0.100 = 0.043. The 0.143 of 2x2.txt is off by 0.000143, less than half a
  // unit of its third decimal.
  EXPECT_TRUE(report.all_right);
  EXPECT_FILE_BYTES(FileOf(report.lines),
                    Expected(R"(                              ПРОВЕРКА РЕШЕНИЯ

 Файл данных: dannie.txt, игра 2 x 2
    3.000  -1.000
   -2.000   1.000

 Нижняя цена игры  -1 (строка 1)
 Верхняя цена игры 1 (столбец 2)
 Седловой точки нет
 Цена игры v = 1/7 = 0.1428571429
 Оптимальная стратегия 1-го игрока:
   X1 = 3/7 = 0.4285714286
   X2 = 4/7 = 0.5714285714
 Оптимальная стратегия 2-го игрока:
   Y1 = 2/7 = 0.2857142857
   Y2 = 5/7 = 0.7142857143

 Файл           В файле      Точно   Разница  Вывод
 2x2.txt       0.143000   0.142857  0.000143  верно
 iter.txt      0.135000   0.142857  0.007857  приближенно: погрешность 0.047
     X·A не меньше 0.100000, A·Y не больше 0.190000; v = 0.142857
 iter_toc.txt  0.165000   0.142857  0.022143  приближенно: погрешность 0.044
     X·A не меньше 0.105000, A·Y не больше 0.187000; v = 0.142857
 simpl.txt     0.142857   0.142857  0.000000  верно

 Итог: все проверенные результаты верны.
)"));
}

TEST_F(SolutionCheckTest, FaultsOfEachFileAndTheirVerdicts) {
  // The saddle point is 2, in row 1 and column 1. The mixed formulas, applied regardless, give the
  // divisor 2 + 5 - 3 - 1 = 3, X = (4/3, -1/3), Y = (2/3, 1/3) and V = 7/3, which are the numbers
  // edited in below as 1.333, -0.333, 0.667, 0.333 and 2.333.
  const GameMatrix saddle = MakeGame({{2, 3}, {1, 5}});
  const GameMatrix three = MakeGame({{3, 1, 4}, {1, 5, 9}, {2, 6, 5}});
  // 1 + 4 - 2 - 3 = 0, so the 2 x 2 formulas have nothing to divide by.
  const GameMatrix zero_divisor = MakeGame({{1, 2}, {3, 4}});
  // The reasons are compared as a whole, in order and in UTF-8. An empty list is a demand too: the
  // verdict must come without any reason. For X = (0.5, 0.5) on kExample the columns give 0.5 and
  // 0, hence "guarantees only 0", below 1/7.
  struct Case {
    const char* name;
    GameMatrix game;
    ResultFileText file;
    Verdict verdict;
    std::vector<std::string> reasons;
  };
  const Case cases[] = {
      {"a simplex value edited by hand",
       kExample,
       Edited(Simplex(kExample),
              "Цена игры v =", "Цена игры v =  2.15000000000000E+0000"),
       Verdict::kWrong,
       {"цена игры в файле не равна точной",
        "X - не смешанная стратегия (вероятности < 0 или сумма не 1)",
        "Y - не смешанная стратегия (вероятности < 0 или сумма не 1)",
        "стратегия Y уступает до 0.143405"}},
      {"a simplex shift edited by hand",
       kExample,
       Edited(Simplex(kExample), "Цена игры увеличина",
              "Цена игры увеличина на :3.0"),
       Verdict::kWrong,
       {"сдвиг в протоколе не равен сдвигу игры"}},
      {"a 2 x 2 strategy edited by hand",
       kExample,
       Edited(Analytic(kExample), "   Защитная стратегия 1-го",
              "   Защитная стратегия 1-го игрока X={0.500;0.500}"),
       Verdict::kWrong,
       {"стратегия X гарантирует только 0"}},
      {"a saddle point's pure strategies in 2x2.txt",
       saddle,
       Analytic(saddle),
       Verdict::kRight,
       {}},
      {"the formulas' answer to a saddle point",
       saddle,
       Edited(Edited(Edited(Analytic(saddle), "   Защитная стратегия 1-го",
                            "   Защитная стратегия 1-го игрока "
                            "X={1.333;-0.333}"),
                     "   Защитная стратегия 2-го",
                     "   Защитная стратегия 2-го игрока Y={0.667;0.333}"),
              "   Цена игры V=", "   Цена игры V= 2.333"),
       Verdict::kWrong,
       {"цена игры в файле не равна точной",
        "X - не смешанная стратегия (вероятности < 0 или сумма не 1)",
        "стратегия Y уступает до 2.333"}},
      {"2 x 2 formulas on a 3 x 3 game",
       three,
       Analytic(three),
       Verdict::kWrong,
       {"игра не 2 x 2: формулы применены к ее первым четырем элементам"}},
      {"another game's 2 x 2 file",
       kExample,
       Analytic(saddle),
       Verdict::kOtherGame,
       {}},
      {"another game's protocol",
       three,
       Simplex(MakeGame({{3, 1, 4}, {1, 5, 9}, {2, 6, 6}})),
       Verdict::kOtherGame,
       {}},
      // One payoff a hundredth off: twice the half unit of the echo's
      // two decimals.
      {"a game one payoff a hundredth apart",
       kExample,
       ByCount(MakeGame({{3.01L, -1}, {-2, 1}}), 100),
       Verdict::kOtherGame,
       {}},
      {"a division by zero leaves no matrix",
       zero_divisor,
       Analytic(zero_divisor),
       Verdict::kNotChecked,
       {"в файле нет матрицы"}},
      {"the entry left with Esc",
       kExample,
       {"iter.txt", IterativeHeadLines(kExample, IterationMode::ByCount)},
       Verdict::kNotChecked,
       {"в файле нет результата"}},
      {"bounds edited past the value",
       kExample,
       Edited(
           ByCount(kExample, 100), "   Мин.граница",
           "   Мин.граница   0.150   Макс.граница   0.190   Среднее V=  0.170"),
       Verdict::kWrong,
       {"цена игры вне границ 0.15 - 0.19", "стратегия Y уступает до 0.19"}},
      {"one iteration is a poor but honest approximation",
       kExample,
       ByCount(kExample, 1),
       Verdict::kApproximate,
       {}},
      {"an unbounded protocol",
       MakeGame({{2, -1}}),
       Simplex(MakeGame({{2, -1}})),
       Verdict::kWrong,
       {"в протоколе нет решения: задача названа неограниченной"}},
  };
  // All files were already made when the table was initialised; the loop only checks them.
  // SCOPED_TRACE puts the case name into each failure message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileVerdict v = Check(c.game, c.file);
    EXPECT_EQ(v.verdict, c.verdict);
    EXPECT_EQ(Reasons(v), c.reasons);
  }
}

TEST_F(SolutionCheckTest, TheMethodsOwnResultsOnRandomGamesAreRight) {
  // The tolerances must let every honest result through, also on 12 x 12
  // protocols whose lines pass 255 characters.
  std::mt19937 rng(16);
  // The fixed seed makes the games repeat from run to run, as the standard fixes the sequence of
  // mt19937. Each draw moves the later ones, so adding or removing a call of rng changes all games
  // after it.
  for (int k = 0; k < 60; ++k) {
    // The first 20 games are of the full 12 x 12 size and draw no numbers for it; the rest have 1
    // to 12 rows and columns.
    const std::size_t m = k < 20 ? 12 : 1 + rng() % 12;
    const std::size_t n = k < 20 ? 12 : 1 + rng() % 12;
    testing::Rows rows(m, std::vector<long double>(n));
    for (auto& row : rows)
      for (auto& v : row)
        v = (static_cast<int>(rng() % 20001) - 10000) / 1000.0L;
    const GameMatrix g = MakeGame(rows);
    SCOPED_TRACE("game " + std::to_string(k));
    // Checked before the outcome is known, so an unbounded protocol also goes through the check;
    // only its verdict is not compared.
    const FileVerdict simplex = Check(g, Simplex(g));
    // A column whose elements are all the least of the game leaves the
    // protocol unbounded: the program's own fault, found as such.
    if (SolveGameBySimplex(g).end == SimplexEnd::kOptimal) {
      EXPECT_EQ(simplex.verdict, Verdict::kRight);
    }
    // From 1 to 300 rounds. Fictitious play is expected to be approximate on each game, however
    // few the rounds and however close the result.
    EXPECT_EQ(Check(g, ByCount(g, 1 + static_cast<int>(rng() % 300))).verdict,
              Verdict::kApproximate);
    EXPECT_EQ(Check(g, ByAccuracy(g, 0.01L)).verdict, Verdict::kApproximate);
    // The formulas take a game's first four elements, so other sizes would rightly be found wrong,
    // and a zero divisor leaves no matrix to check. The size is tested first, so SolveAnalytic is
    // not called here on a smaller game.
    if (m == 2 && n == 2 && !SolveAnalytic(g).zero_divisor) {
      EXPECT_EQ(Check(g, Analytic(g)).verdict, Verdict::kRight);
    }
  }
}

TEST_F(SolutionCheckTest, GraphicalResultsAreRightAndTheirFaultsFound) {
  // Wide games wrap the matrix into blocks and the strategy over lines; a
  // flat optimum states two ends, both optimal.
  std::mt19937 rng(34);
  for (int k = 0; k < 60; ++k) {
    const std::size_t other = 1 + rng() % 12;
    // Even k gives 2 x n and odd k gives m x 2, so both orientations come up 30 times. The other
    // side is 1 to 12.
    const bool two_rows = k % 2 == 0;
    testing::Rows rows(two_rows ? 2 : other,
                       std::vector<long double>(two_rows ? other : 2));
    for (auto& row : rows)
      for (auto& v : row)
        v = (static_cast<int>(rng() % 2001) - 1000) / 100.0L;
    const GameMatrix g = MakeGame(rows);
    SCOPED_TRACE("game " + std::to_string(k));
    EXPECT_EQ(Check(g, Graphical(g)).verdict, Verdict::kRight);
  }
  // With all payoffs equal every strategy is optimal and v = 1, the extreme case of a flat
  // optimum.
  const GameMatrix flat = MakeGame({{1, 1}, {1, 1}});
  EXPECT_EQ(Check(flat, Graphical(flat)).verdict, Verdict::kRight);
  // 0.200 is well away from 1/7 while both strategies are untouched, so the value must be the one
  // reason given.
  const FileVerdict edited = Check(
      kExample,
      Edited(Graphical(kExample), "   Цена игры V=", "   Цена игры V= 0.200"));
  EXPECT_EQ(edited.verdict, Verdict::kWrong);
  EXPECT_EQ(Reasons(edited),
            std::vector<std::string>{"цена игры в файле не равна точной"});
  // The two games differ only in the last payoff, 2 against 1.
  EXPECT_EQ(Check(MakeGame({{3, -1}, {-2, 2}}), Graphical(kExample)).verdict,
            Verdict::kOtherGame);
}

TEST_F(SolutionCheckTest, LongLinesAreWrappedWithinTheReportWidth) {
  // Values with three decimals in a 12 x 12 game make long fractions.
  std::mt19937 rng(3);
  testing::Rows rows(12, std::vector<long double>(12));
  for (auto& row : rows)
    for (auto& v : row)
      v = (static_cast<int>(rng() % 20001) - 10000) / 1000.0L;
  const GameMatrix g = MakeGame(rows);
  const CheckReport report =
      CheckSolution("danform.txt", Exact(g), {Simplex(g)});
  // Without this the width test would pass even if no line were long enough to be wrapped; a line
  // that begins with eight spaces is taken as a continuation.
  bool wrapped = false;
  for (const std::string& line : report.lines) {
    // CP866 has one byte for each character, so size() is the width on the screen. The message is
    // converted to UTF-8, where that would not hold for Cyrillic.
    EXPECT_LE(line.size(), 78u) << Cp866ToUtf8(line);
    wrapped = wrapped || line.starts_with("        ");
  }
  EXPECT_TRUE(wrapped);
  // Twelve columns do not fit the width, so the matrix is printed in blocks, and the heading of
  // the first one follows the title, an empty line and the line naming the data file.
  EXPECT_EQ(Cp866ToUtf8(report.lines[3]), " Столбцы 1-9:");

  // A value written with many decimals makes long lower and upper values
  // and a wide verdict line.
  TextReader reader = TextReader::FromBytes(
      " 0 2 0 2 0." + std::string(60, '2') + " -1 1e30 1");
  ExactGame long_values;
  ASSERT_EQ(ReadExactGame(reader, long_values), ExactGameStatus::kOk);
  const CheckReport wide = CheckSolution(
      "dannie.txt", long_values,
      {Edited(Analytic(kExample), "   Цена игры V=", "   Цена игры V= 1e29")});
  // Makes sure the file was really judged, so that the width loop covers a verdict line and not
  // just the game's own part.
  ASSERT_EQ(wide.verdicts.size(), 1u);
  for (const std::string& line : wide.lines)
    EXPECT_LE(line.size(), 78u) << Cp866ToUtf8(line);
}

TEST_F(SolutionCheckTest, AFileNotCheckedSaysWhyOnItsLine) {
  const GameMatrix zero_divisor = MakeGame({{1, 2}, {3, 4}});
  const CheckReport report = CheckSolution(
      "dannie.txt", Exact(zero_divisor),
      {Analytic(zero_divisor),
       {"iter.txt", IterativeHeadLines(zero_divisor, IterationMode::ByCount)}});
  // Neither file is wrong, yet the report must not call the whole right when nothing could be
  // confirmed.
  EXPECT_FALSE(report.all_right) << "a file not checked counts against";
  // The report ends with one line for each of the two files, an empty line and the summary, which
  // makes four. Another file in the list would need a larger number here.
  const std::vector<std::string> tail(report.lines.end() - 4,
                                      report.lines.end());
  std::vector<std::string> shown;
  for (const std::string& line : tail)
    shown.push_back(Cp866ToUtf8(line));
  EXPECT_EQ(shown, (std::vector<std::string>{
                       " 2x2.txt     не проверено: в файле нет матрицы",
                       " iter.txt    не проверено: в файле нет результата", "",
                       " Итог: не проверены: 2x2.txt, iter.txt."}));
}

// A number beyond every real in a hand-edited file (the check's fuzzer
// found one) does not stop the check: the file gets its verdict.
TEST_F(SolutionCheckTest, ANumberBeyondEveryRealIsAVerdictNotAStop) {
  // One value of each sign. Even the 80-bit long double ends near 1.19e4932, so neither can be
  // held as a finite number.
  for (const char* value : {"1e5000", "-7e38000"}) {
    SCOPED_TRACE(value);
    const ResultFileText file =
        Edited(Analytic(kExample),
               "   Цена игры V=", std::string("   Цена игры V= ") + value);
    CheckReport report;
    // Both ASSERTs guard the access below: after an exception, or with no verdict, verdicts[0]
    // would not exist.
    ASSERT_NO_THROW(report =
                        CheckSolution("dannie.txt", Exact(kExample), {file}));
    ASSERT_EQ(report.verdicts.size(), 1u);
    // Which verdict it gets is left open; it just must not be right.
    EXPECT_NE(report.verdicts[0].verdict, Verdict::kRight);
  }
}

// The summary says what is to be done with each file that is not right:
// one of another game is to be solved again, which is no wrong answer.
TEST_F(SolutionCheckTest, SummaryKeepsAnotherGameApartFromWrongResults) {
  const GameMatrix other = MakeGame({{2, 3}, {1, 5}});
  // Not one recognisable line, so the file can be neither right nor wrong and ends up among those
  // not checked.
  const ResultFileText garbage{"graf.txt", {std::string("ничего похожего"_cp)}};
  const ResultFileText wrong =
      Edited(Simplex(kExample),
             "Цена игры v =", "Цена игры v =  2.15000000000000E+0000");
  struct Case {
    const char* name;
    std::vector<ResultFileText> files;
    std::vector<std::string> summary;
  };
  // The summary groups files by kind: wrong results, then those of another game, then those not
  // checked, whatever their order in the list. The second case passes 2x2.txt first, but simpl.txt
  // leads the summary. The approximate iter.txt is a good result and is not named.
  const Case cases[] = {
      {"another game only",
       {Analytic(other), ByCount(kExample, 50)},
       {" Итог: относятся к другой игре (решите заново): 2x2.txt."}},
      {"each kind",
       {Analytic(other), ByCount(kExample, 50), wrong, garbage},
       {" Итог: неверные результаты: simpl.txt.",
        "       относятся к другой игре (решите заново): 2x2.txt.",
        "       не проверены: graf.txt."}},
  };
  for (const Case& c : cases) {
    const CheckReport report =
        CheckSolution("dannie.txt", Exact(kExample), c.files);
    EXPECT_FALSE(report.all_right) << c.name;
    std::vector<std::string> tail;
    // Only the last lines are compared, as many as the case expects. The cast keeps the iterator
    // arithmetic signed.
    for (auto line = report.lines.end() - static_cast<long>(c.summary.size());
         line != report.lines.end(); ++line)
      tail.push_back(Cp866ToUtf8(*line));
    EXPECT_EQ(tail, c.summary) << c.name;
  }
}

// Fictitious play's file is judged by what its strategies guarantee, not
// by its bounds alone: bounds around v with a strategy of one row are
// wrong, and the error an approximation states is the larger distance of
// the two guarantees from v.
TEST_F(SolutionCheckTest, IterativeFilesAreJudgedByTheirGuarantees) {
  const FileVerdict good = Check(kExample, ByCount(kExample, 100));
  ASSERT_EQ(good.verdict, Verdict::kApproximate);
  // Both guarantees are optional values and are dereferenced below, so the test has to stop here
  // if one is missing.
  ASSERT_TRUE(good.row_guarantee && good.column_guarantee);
  const mpq_class v(1, 7);
  // Arithmetic on mpq_class yields expression objects of differing types, and std::max needs two
  // of one type, so each difference is made an mpq_class first. The comparison is of exact
  // fractions and needs no tolerance.
  EXPECT_EQ(good.error, std::max(mpq_class(v - *good.row_guarantee),
                                 mpq_class(*good.column_guarantee - v)));
  EXPECT_LT(*good.row_guarantee, v);
  EXPECT_GT(*good.column_guarantee, v);

  // Row 1 alone gives (3, -1), so the opponent answers with column 2 and X guarantees only -1. The
  // bounds in the file are left as they were, and would look fine by themselves.
  const FileVerdict one_row = Check(
      kExample, Edited(Edited(ByCount(kExample, 100),
                              "     Стратегия X1=", "     Стратегия X1=1.000"),
                       "     Стратегия X2=", "     Стратегия X2=0.000"));
  EXPECT_EQ(one_row.verdict, Verdict::kWrong);
  EXPECT_EQ(Reasons(one_row),
            (std::vector<std::string>{"стратегия X гарантирует только -1"}));
  EXPECT_EQ(one_row.row_guarantee, mpq_class(-1));
}

// (2, 2; 1, 3): every Y = (q, 1 - q) with q from 1/2 to 1 is optimal. A file
// with another one than the exact solution's is right, and says why it
// differs.
TEST_F(SolutionCheckTest, AnotherOptimalStrategyIsRightAndSaysSo) {
  const GameMatrix g = MakeGame({{2, 2}, {1, 3}});
  const ExactSolution exact = SolveExactly(Exact(g));
  // Picks whichever optimal strategy the exact solution did not choose, so the test does not
  // depend on which end it reports. Against Y = (0.75, 0.25) row 1 gets 2 and row 2 gets 0.75 +
  // 0.75 = 1.5, so Y still concedes no more than v = 2.
  const bool pure = exact.y[0] == 1;
  const ResultFileText file =
      Edited(Analytic(g), "   Защитная стратегия 2-го",
             pure ? "   Защитная стратегия 2-го игрока Y={0.750;0.250}"
                  : "   Защитная стратегия 2-го игрока Y={1.000;0.000}");
  const FileVerdict v = Check(g, file);
  EXPECT_EQ(v.verdict, Verdict::kRight);
  ASSERT_EQ(v.notes.size(), 1u);
  EXPECT_EQ(Cp866ToUtf8(v.notes[0]),
            "стратегия Y оптимальна, но не та, что в точном решении: "
            "оптимальная стратегия 2-го игрока не единственна");
  // The counterpart: with the exact solution's own Y written to three decimals there must be no
  // note.
  const FileVerdict own =
      Check(g, Edited(Analytic(g), "   Защитная стратегия 2-го",
                      "   Защитная стратегия 2-го игрока Y={" +
                          Cp866ToUtf8(FixedText(exact.y[0], 5, 3)) + ";" +
                          Cp866ToUtf8(FixedText(exact.y[1], 5, 3)) + "}"));
  EXPECT_EQ(own.verdict, Verdict::kRight);
  EXPECT_TRUE(own.notes.empty()) << "the exact solution's own strategy";
  const CheckReport report = CheckSolution("dannie.txt", Exact(g), {file});
  EXPECT_TRUE(report.all_right);
  // The note is longer than the report is wide. The search compares whole lines, so this also
  // fixes where the text breaks after its first line.
  EXPECT_NE(std::find(report.lines.begin(), report.lines.end(),
                      "     стратегия Y оптимальна, но не та, что в точном "
                      "решении: оптимальная"_cp),
            report.lines.end());
}

TEST_F(SolutionCheckTest, FolderWithoutResultsOrAnEmptyGame) {
  CheckReport none = CheckSolution("dannie.txt", Exact(kExample), {});
  EXPECT_FALSE(none.all_right) << "nothing to call right";
  EXPECT_EQ(Cp866ToUtf8(none.lines.back()),
            " Итог: в папке нет файлов результатов.");
  // The file passed is a good one, but without rows or columns there is no solution to set it
  // against, so no verdict is given and the report ends with a line of its own instead of the
  // summary.
  CheckReport empty =
      CheckSolution("dannie.txt", Exact(MakeGame({})), {Analytic(kExample)});
  EXPECT_TRUE(empty.verdicts.empty());
  EXPECT_FALSE(empty.all_right);
  EXPECT_EQ(Cp866ToUtf8(empty.lines.back()),
            " В игре нет строк или столбцов: проверять нечего.");
}

TEST_F(SolutionCheckTest, ReadsTheResultFilesThatExistInAnyLetterCase) {
  // Written in upper case and in the reverse of the expected order: the names must come back in
  // lower case, with 2x2.txt before simpl.txt.
  testing::WriteBytes("SIMPL.TXT", FileOf(Simplex(kExample).lines));
  testing::WriteBytes("2x2.txt", AnalyticFileBytes(SolveAnalytic(kExample)));
  const std::vector<ResultFileText> files = ReadResultFiles();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "2x2.txt");
  EXPECT_EQ(files[1].name, "simpl.txt");
  // Lines written with FileOf and read back must equal the originals, so nothing is lost or added
  // at the line ends.
  EXPECT_EQ(files[1].lines, Simplex(kExample).lines);
}

}  // namespace
}  // namespace matgame
