// The exact solution of 12 x 12 games in rational arithmetic: payoffs with
// three decimals, as the game files hold them.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "methods/exact_solution.h"

namespace matgame {
namespace {

ExactGame RandomGame(unsigned seed) {
  std::mt19937 rng(seed);
  ExactGame g;
  g.rows = 12;
  g.columns = 12;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      g.a[i][j] = mpq_class(static_cast<int>(rng() % 20001) - 10000, 1000);
  return g;
}

void BM_SolveTwelveByTwelveExactly(benchmark::State& state) {
  const ExactGame game = RandomGame(static_cast<unsigned>(state.range(0)));
  int pivots = 0;
  for (auto _ : state) {
    const ExactSolution s = SolveExactly(game);
    pivots = s.pivots;
    benchmark::DoNotOptimize(s.value.get_num_mpz_t());
  }
  state.counters["pivots"] = pivots;
}
BENCHMARK(BM_SolveTwelveByTwelveExactly)
    ->Arg(12)
    ->Arg(7)
    ->Arg(2024)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace matgame

BENCHMARK_MAIN();
