// Games for a group: N games of whole payoffs with no saddle point and a
// value away from 0, drawn from a seed, and the answer key that solves each
// exactly. The same seed gives the same games on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/game_matrix.h"
#include "methods/exact_solution.h"

namespace matgame {

// The fixed generator of the variants (splitmix64): its output is ours, not
// a library's, so a seed gives the same numbers everywhere.
class VariantRandom {
 public:
  explicit VariantRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // A whole number from `low` to `high` (low <= high), every one as likely.
  int Uniform(int low, int high);

 private:
  std::uint64_t state_;
};

struct VariantOptions {
  static constexpr int kMaxCount = 99;    // two digits in "var01.txt"
  static constexpr int kMaxPayoff = 999;  // "-999.000" fills the 8 columns
  int count = 1;
  int rows = 3;
  int columns = 3;
  std::uint64_t seed = 1;
  int low = -9;
  int high = 9;
};

// `count` different games of `rows` x `columns` payoffs from `low` to
// `high`, none with a saddle point, each of value at least 1/10 and more
// than 1 % of its largest payoff away from 0. Nothing when the range cannot
// give so many within a bounded number of draws (a range too narrow for the
// size).
std::optional<std::vector<GameMatrix>> MakeVariants(
    const VariantOptions& options);

// The game as its file reads back, exactly: what the key answers is what
// the student gets.
ExactGame ExactVariant(const GameMatrix& game);

// "var01.txt", "var02.txt", ...
std::string VariantFileName(int number);
inline constexpr std::string_view kAnswerKeyFile = "otvety.txt";

// The lines of the answer key (CP866, at most 78 columns): what was asked
// for, then for each variant its game, the exact value and strategies as
// fractions and decimals, what the reduction removes and which methods
// apply.
std::vector<std::string> AnswerKeyLines(const VariantOptions& options,
                                        const std::vector<GameMatrix>& games);

}  // namespace matgame
