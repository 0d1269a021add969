/*
 * Judges counts held as reals: one function accepts or refuses, the other cuts to a loop bound.
 */
#include "data/game_matrix.h"

#include <algorithm>
#include <cmath>

namespace matgame {

bool IsValidCount(long double count) {
  return count >= 0 && count <= GameMatrix::kMaxSize &&
         count == std::floor(count);
}

int StoredCount(long double count) {
  // Negated so that a NaN gives 0 too; 2.7 gives 2 and 40 gives 12.
  if (!(count >= 1))
    return 0;
  return static_cast<int>(
      std::min<long double>(std::floor(count), GameMatrix::kMaxSize));
}

}  // namespace matgame
