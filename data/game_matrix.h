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

// The answer of the data-source chooser.
enum class DataSource : int { FromMatrix = 1, FromFormula = 2, Leave = 3 };

// "dannie.txt" or "danform.txt"; empty for Leave.
std::string_view DataFileName(DataSource source);

}  // namespace matgame
