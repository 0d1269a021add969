// The exact solution of 12 x 12 games (payoffs with three decimals, as the
// game files hold them) beside GLPK's glp_exact on the same programme,
// measured in the same run, with the ratio and its goal printed at the end.
#include <benchmark/benchmark.h>
#include <glpk.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "methods/exact_solution.h"
#include "rt/text_file.h"

namespace matgame {
namespace {

constexpr unsigned kSeeds[] = {12, 7, 2024};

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
    ->Arg(kSeeds[0])
    ->Arg(kSeeds[1])
    ->Arg(kSeeds[2])
    ->Unit(benchmark::kMillisecond);

// The same programme as the solver's, in whole numbers GLPK reads exactly
// from doubles: the game times 1000, raised so that its least element is
// 1; maximise the sum of t subject to C t <= 1, t >= 0, by glp_exact.
void BM_GlpkExact(benchmark::State& state) {
  const ExactGame game = RandomGame(static_cast<unsigned>(state.range(0)));
  mpq_class least = game.a[1][1];
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      if (game.a[i][j] < least)
        least = game.a[i][j];
  std::vector<double> values;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) {
      const mpq_class whole = (game.a[i][j] - least + 1) * 1000;
      values.push_back(whole.get_d());
    }
  bench::GlpkProgramme programme(values);
  double value = 0;
  for (auto _ : state) {
    value = programme.Solve(true);
    benchmark::DoNotOptimize(value);
  }
  state.counters["one_over_value"] = value;
}
BENCHMARK(BM_GlpkExact)
    ->Arg(kSeeds[0])
    ->Arg(kSeeds[1])
    ->Arg(kSeeds[2])
    ->Unit(benchmark::kMillisecond);

// The game file that costs the exact reader and solver the most within the
// game file's size limit: 144 values that alternate far exponents
// (104e-4900) with strings of 20 000 digits and with ordinary decimals.
std::string GameAtTheRealsEdges() {
  std::mt19937 rng(5);
  std::string text = " 0 12  0 12 \r\n";
  for (int k = 0; k < 144; ++k) {
    if (k % 3 == 0) {
      text += std::to_string(100 + rng() % 900) + "e-" +
              std::to_string(4800 + rng() % 150);
    } else if (k % 3 == 1) {
      text += std::to_string(1 + rng() % 9) + ".";
      for (int d = 0; d < 20000; ++d)
        text += static_cast<char>('0' + rng() % 10);
    } else {
      text += std::to_string(rng() % 19) + "." + std::to_string(rng() % 1000);
    }
    text += k % 12 == 11 ? "\r\n" : " ";
  }
  return text;
}

void BM_ReadAndSolveAGameAtTheRealsEdges(benchmark::State& state) {
  const std::string text = GameAtTheRealsEdges();
  for (auto _ : state) {
    TextReader reader = TextReader::FromBytes(text);
    ExactGame game;
    ReadExactGame(reader, game);
    const ExactSolution s = SolveExactly(game);
    benchmark::DoNotOptimize(s.value.get_num_mpz_t());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadAndSolveAGameAtTheRealsEdges)->Unit(benchmark::kMillisecond);

// The three games together against GLPK's time for the same three.
void PrintFigure(const std::map<std::string, double>& ns) {
  double project = 0, reference = 0;
  for (unsigned seed : kSeeds) {
    const std::string arg = "/" + std::to_string(seed);
    const auto p = ns.find("BM_SolveTwelveByTwelveExactly" + arg);
    const auto r = ns.find("BM_GlpkExact" + arg);
    if (p == ns.end() || r == ns.end())
      return;
    project += p->second;
    reference += r->second;
  }
  const double ratio = project / reference, goal = 1.0;
  std::printf("\n%-42s %12s %12s %8s %s\n", "figure", "matgame us",
              "reference us", "ratio", "goal");
  std::printf("%-42s %12.1f %12.1f %7.1fx <= %gx: %s (%.3f)\n",
              "exact solution 12x12 vs glp_exact", project / 1e3,
              reference / 1e3, ratio, goal, ratio <= goal ? "met" : "NOT met",
              ratio);
  std::printf("(three games together; reference: GLPK %s glp_exact)\n",
              glp_version());
  const auto edges = ns.find("BM_ReadAndSolveAGameAtTheRealsEdges");
  if (edges != ns.end()) {
    const double ms = edges->second / 1e6, goal_ms = 1000;
    std::printf("%-42s %12.1f %12s %8s <= %g ms: %s\n",
                "a 1 MB game at the reals' edges, read+solved", ms * 1e3, "-",
                "-", goal_ms, ms <= goal_ms ? "met" : "NOT met");
  }
}

}  // namespace
}  // namespace matgame

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  matgame::bench::KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  matgame::PrintFigure(reporter.ns);
  benchmark::Shutdown();
  return 0;
}
