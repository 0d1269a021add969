/*
 * Random whole-number games are drawn until enough of them pass the filters, and the accepted ones
 * are then solved and described as answer key text. MakeVariants takes its payoffs from a single
 * VariantRandom stream, so the order of the draws and the number of calls to Next decide which
 * games a seed gives. ExactVariant passes a game through its file form, and both the value filter
 * and AnswerKeyLines solve that form, so they work on the same numbers. AnswerKeyLines then adds
 * what the reduction and the choice of methods make of each game.
 */
#include "app/variants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "data/game_file.h"
#include "methods/solution_check.h"
#include "reduce/dominance.h"
#include "rt/cp866.h"
#include "rt/text_file.h"

namespace matgame {

namespace {

// Draws for one variant before the range is taken as too narrow: a 2 x 2
// game of 0 and 1 has two games without a saddle point, so a third never
// comes; a game that passes the cheap saddle test costs an exact solution.
constexpr int kMaxDraws = 20000;
// Counts only the games that reach the exact solver, and starts again for each variant, as the
// count of draws does.
constexpr int kMaxSolutions = 2000;

// Compares the largest row minimum with the smallest column maximum; the two are equal exactly
// when there is a saddle point. For rows (1, 3) and (4, 2) the minima 1 and 2 give 2 and the
// maxima 4 and 3 give 3, so there is none. Plain equality is enough because whole payoffs are held
// exactly.
bool HasSaddlePoint(const GameMatrix& game) {
  long double lower = -std::numeric_limits<long double>::infinity();
  for (int i = 1; i <= game.RowCount(); ++i) {
    long double least = game.at(i, 1);
    for (int j = 2; j <= game.ColumnCount(); ++j)
      least = std::min(least, game.at(i, j));
    lower = std::max(lower, least);
  }
  long double upper = std::numeric_limits<long double>::infinity();
  for (int j = 1; j <= game.ColumnCount(); ++j) {
    long double most = game.at(1, j);
    for (int i = 2; i <= game.RowCount(); ++i)
      most = std::max(most, game.at(i, j));
    upper = std::min(upper, most);
  }
  return lower == upper;
}

// At least 1/10, and more than 1 % of the largest payoff's size, so that
// the methods' accuracy can be compared.
bool ValueAwayFromZero(const GameMatrix& game) {
  const ExactSolution solution = SolveExactly(ExactVariant(game));
  long double largest = 0;
  for (int i = 1; i <= game.RowCount(); ++i) {
    for (int j = 1; j <= game.ColumnCount(); ++j)
      largest = std::max(largest, std::abs(game.at(i, j)));
  }
  const mpq_class size = abs(solution.value);
  // While the largest payoff is below 10 the bound of 1/10 decides; above that the second bound
  // does: with 999 the value must lie more than 9.99 from 0. The cast to long drops nothing, since
  // the drawn payoffs are whole.
  return solution.solvable && size >= mpq_class(1, 10) &&
         100 * size > mpq_class(static_cast<long>(largest));
}

std::string Numbers(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t k = 0; k < numbers.size(); ++k)
    text += (k ? ", " : "") + std::to_string(numbers[k]);
  return text;
}

std::string SizeText(const GameMatrix& game) {
  return std::to_string(game.RowCount()) + " x " +
         std::to_string(game.ColumnCount());
}

void AppendReduction(std::vector<std::string>& lines, const GameMatrix& game) {
  const ReductionLog log = ReduceGameWithSteps(game);
  if (log.steps.empty()) {
    lines.push_back(std::string(" Сокращение ничего не удаляет."_cp));
    return;
  }
  std::vector<int> rows, columns;
  bool weak = false;
  for (const ReductionStep& step : log.steps) {
    // Duplicate lines are listed together with dominated ones; whatever is not one of these two
    // row kinds is taken as a column.
    const bool row = step.kind == ReductionStep::Kind::kDuplicateRow ||
                     step.kind == ReductionStep::Kind::kDominatedRow;
    (row ? rows : columns).push_back(step.removed);
    // A single weak step is enough for the key to call the whole reduction non-strict.
    weak = weak || step.weak;
  }
  std::sort(rows.begin(), rows.end());
  std::sort(columns.begin(), columns.end());
  std::string line(" Сокращение удаляет "_cp);
  if (!rows.empty())
    line += std::string(rows.size() == 1 ? "строку "_cp : "строки "_cp) +
            Numbers(rows);
  // There is at least one step here, so at least one list is filled and the sentence has an
  // object; the "and" is needed only after rows.
  if (!columns.empty())
    line += std::string(rows.empty() ? "" : " и "_cp) +
            std::string(columns.size() == 1 ? "столбец "_cp : "столбцы "_cp) +
            Numbers(columns);
  lines.push_back(line + ",");
  lines.push_back(std::string("   остается игра "_cp) + SizeText(log.reduced) +
                  (weak ? std::string("; доминирование нестрогое"_cp) : "") +
                  ".");
}

void AppendMethods(std::vector<std::string>& lines, const GameMatrix& game) {
  const GameMatrix reduced = ReduceGame(game);
  auto two_by_two = [](const GameMatrix& g) {
    return g.RowCount() == 2 && g.ColumnCount() == 2;
  };
  auto two_lines = [](const GameMatrix& g) {
    return g.RowCount() == 2 || g.ColumnCount() == 2;
  };
  std::string now(" Методы: итеративный, симплекс"_cp);
  std::string after;
  // A method goes into the second list only if the full game does not suit it, so it is not named
  // twice. A 2 x 5 game that reduces to 2 x 2 gets the graphical method at once and the analytic
  // one after reduction.
  auto add = [&](bool as_is, bool reduced_too, std::string_view name) {
    if (as_is)
      now += ", " + std::string(name);
    else if (reduced_too)
      after += (after.empty() ? "" : ", ") + std::string(name);
  };
  add(two_by_two(game), two_by_two(reduced), "аналитический"_cp);
  add(two_lines(game), two_lines(reduced), "графический"_cp);
  lines.push_back(now + ".");
  if (!after.empty())
    lines.push_back(std::string("   после сокращения также: "_cp) + after +
                    ".");
}

}  // namespace

// The value layout must stay the one RunVariantsCommand gives to WriteGameFile, or the key would
// answer for other bytes than those in the file.
ExactGame ExactVariant(const GameMatrix& game) {
  TextReader reader =
      TextReader::FromBytes(GameFileBytes(game, ValueLayout::kTrailingBlank));
  ExactGame exact;
  ReadExactGame(reader, exact);
  return exact;
}

// Unsigned 64-bit arithmetic wraps by definition, so the sums and products come out alike on every
// platform. Changing a constant or a shift changes the games of existing seeds.
std::uint64_t VariantRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int VariantRandom::Uniform(int low, int high) {
  // Widening before the subtraction keeps high - low from overflowing int. From -9 to 9 the span
  // is 19 and 2^64 mod 19 is 17, so draws 0 to 16 are refused; a span that is a power of two
  // refuses none.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  // Draws below 2^64 mod span are refused, so every remainder is as likely.
  const std::uint64_t refused = (0 - span) % span;
  std::uint64_t r = Next();
  while (r < refused)
    r = Next();
  return static_cast<int>(static_cast<std::int64_t>(low) +
                          static_cast<std::int64_t>(r % span));
}

std::optional<std::vector<GameMatrix>> MakeVariants(
    const VariantOptions& options) {
  // One generator serves all variants, so with the same seed, size and range a run for 5 variants
  // gives the first 5 games of a run for 10.
  VariantRandom random(options.seed);
  std::vector<GameMatrix> games;
  while (static_cast<int>(games.size()) < options.count) {
    bool found = false;
    int solutions = 0;
    // Either limit ends the search for this variant. For 2 x 2 games of 0 and 1, the third variant
    // uses up its 20000 draws on saddle points and repeats without one exact solution.
    for (int draw = 0; draw < kMaxDraws && solutions < kMaxSolutions; ++draw) {
      GameMatrix game(options.rows, options.columns);
      for (int i = 1; i <= options.rows; ++i) {
        for (int j = 1; j <= options.columns; ++j)
          game.at(i, j) = random.Uniform(options.low, options.high);
      }
      // The cheap tests come first, and games they reject do not count towards kMaxSolutions.
      if (HasSaddlePoint(game) ||
          std::find(games.begin(), games.end(), game) != games.end())
        continue;
      ++solutions;
      if (!ValueAwayFromZero(game))
        continue;
      games.push_back(game);
      found = true;
      break;
    }
    // One variant that cannot be found discards the games already accepted; the caller gets the
    // full number or nothing.
    if (!found)
      return std::nullopt;
  }
  return games;
}

std::string VariantFileName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "var%02d.txt", number);
  return name;
}

std::vector<std::string> AnswerKeyLines(const VariantOptions& options,
                                        const std::vector<GameMatrix>& games) {
  std::vector<std::string> lines;
  lines.push_back(
      std::string("                            ОТВЕТЫ К ВАРИАНТАМ"_cp));
  lines.push_back("");
  lines.push_back(
      std::string(" Вариантов "_cp) + std::to_string(options.count) +
      std::string(", игры "_cp) + std::to_string(options.rows) + " x " +
      std::to_string(options.columns) + std::string(", платежи от "_cp) +
      std::to_string(options.low) + std::string(" до "_cp) +
      std::to_string(options.high) + std::string(", семя "_cp) +
      std::to_string(options.seed) + ".");
  // The command alone on its line: at most 77 columns with any seed.
  lines.push_back(std::string(" Те же варианты снова дает команда:"_cp));
  // Every option that shapes the games must appear here, defaults included, or the command would
  // not bring them back. The folder and --force do not affect the games and are left out.
  lines.push_back(
      "matgame variants " + std::to_string(options.count) + " --size " +
      std::to_string(options.rows) + "x" + std::to_string(options.columns) +
      " --seed " + std::to_string(options.seed) + " --range " +
      std::to_string(options.low) + ".." + std::to_string(options.high));
  lines.push_back(std::string(
      " Показана одна оптимальная стратегия; если их несколько, matgame check"_cp));
  lines.push_back(std::string(" принимает любую оптимальную."_cp));
  for (std::size_t k = 0; k < games.size(); ++k) {
    lines.push_back("");
    lines.push_back(std::string(78, '-'));
    lines.push_back(std::string(" Вариант "_cp) + std::to_string(k + 1));
    const std::string name = VariantFileName(static_cast<int>(k + 1));
    // The reference is not const so that each line can be moved out of the temporary vector, which
    // lives until the loop ends.
    for (std::string& line : ExactSolutionLines(name, ExactVariant(games[k])))
      lines.push_back(std::move(line));
    AppendReduction(lines, games[k]);
    AppendMethods(lines, games[k]);
  }
  return lines;
}

}  // namespace matgame
