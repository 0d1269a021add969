// The payoff matrix of a two-person zero-sum game, and which game file an
// action works on. Games travel between the actions only in these files.
#pragma once

#include <string_view>

namespace matgame {

struct GameMatrix {
  static constexpr int kMaxSize = 12;
  // Counts are whole numbers 0..12 held as reals; loops run i = 1, 2, ...
  // while i <= count.
  long double rows = 0;
  long double columns = 0;
  // Values indexed from 1; cells outside rows x columns are not used.
  long double a[kMaxSize + 1][kMaxSize + 1] = {};

  int RowCount() const { return static_cast<int>(rows); }
  int ColumnCount() const { return static_cast<int>(columns); }
};

// Whether a count is one a game may have: a whole number 0..12.
bool IsValidCount(long double count);
// How many of a count's rows or columns lie in the storage: loops run
// i = 1, 2, ... while i <= count, and never past 12.
int StoredCount(long double count);

// The files the actions leave in the working folder, each spelled here once;
// the viewers, the printing and the actions all name them from here. Names
// are found without regard to case: the game entered as a matrix is written
// as "Dannie.txt" and read (and named on the screen) as "dannie.txt".
inline constexpr std::string_view kMatrixGameFile = "Dannie.txt";
inline constexpr std::string_view kMatrixGameReadName = "dannie.txt";
inline constexpr std::string_view kFormulaGameFile = "danform.txt";
inline constexpr std::string_view kReductionStepsFile = "sokr.txt";
inline constexpr std::string_view kAnalyticResultFile = "2x2.txt";
// Fictitious play for a number of iterations, and to an accuracy.
inline constexpr std::string_view kIterationsResultFile = "iter.txt";
inline constexpr std::string_view kAccuracyResultFile = "iter_toc.txt";
inline constexpr std::string_view kSimplexResultFile = "simpl.txt";
// The simplex method's scratch copy of its problem.
inline constexpr std::string_view kSimplexScratchFile = "f.txt";
inline constexpr std::string_view kGraphicalResultFile = "graf.txt";
// The exact check of the result files.
inline constexpr std::string_view kCheckReportFile = "proverka.txt";
// The texts that come with the program (found in the current folder first,
// then in the program's data folder): the help texts, the report's main
// part, and the title page's template. No title page may take their names.
inline constexpr std::string_view kLabWorkText = "d1.txt";
inline constexpr std::string_view kSubjectHelpText = "d2.txt";
inline constexpr std::string_view kReportText = "d3.txt";
inline constexpr std::string_view kSystemHelpText = "d4.txt";
inline constexpr std::string_view kTitlePageTemplate = "tit.txt";

// The answer of the data-source chooser.
enum class DataSource : int { FromMatrix = 1, FromFormula = 2, Leave = 3 };

// The game file a source reads: kMatrixGameReadName or kFormulaGameFile;
// empty for Leave.
constexpr std::string_view DataFileName(DataSource source) {
  switch (source) {
    case DataSource::FromMatrix:
      return kMatrixGameReadName;
    case DataSource::FromFormula:
      return kFormulaGameFile;
    case DataSource::Leave:
      break;
  }
  return {};
}

}  // namespace matgame
