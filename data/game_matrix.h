// The payoff matrix of a two-person zero-sum game, and which game file an
// action works on. Games travel between the actions only in these files.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace matgame {

// A game's counts are whole numbers 0..12, checked once where a game is read
// or built; past that every holder of a GameMatrix may trust them.
class GameMatrix {
 public:
  static constexpr int kMaxSize = 12;

  // The empty game (no rows, no columns).
  GameMatrix() = default;
  // A game of zeros. Counts outside 0..12 are a fault of the caller
  // (std::out_of_range): counts from a file or a field go through
  // FromCounts.
  GameMatrix(int rows, int columns);
  // The game of zeros for counts read as reals; none unless both are whole
  // numbers 0..12.
  static std::optional<GameMatrix> FromCounts(long double rows,
                                              long double columns);

  int RowCount() const { return rows_; }
  int ColumnCount() const { return columns_; }

  // The value in row i, column j, both from 1; a place outside the game is
  // std::out_of_range.
  long double& at(int i, int j) { return values_[Place(i, j)]; }
  long double at(int i, int j) const { return values_[Place(i, j)]; }

  // Drops row i (column j); the later ones move up (left). A place outside
  // the game is std::out_of_range.
  void RemoveRow(int i);
  void RemoveColumn(int j);

  bool operator==(const GameMatrix&) const = default;

 private:
  std::size_t Place(int i, int j) const;

  int rows_ = 0;
  int columns_ = 0;
  std::array<long double, kMaxSize * kMaxSize> values_{};
};

// Whether a count is one a game may have: a whole number 0..12.
bool IsValidCount(long double count);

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
// The whole report for paper, written on request.
inline constexpr std::string_view kPdfReportFile = "otchet.pdf";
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
