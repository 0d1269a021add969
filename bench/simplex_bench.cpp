// The simplex method on a 12 x 12 game, with "f.txt" and the whole protocol
// "simpl.txt" written, in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "methods/simplex_tableau.h"
#include "rt/text_file.h"

namespace matgame {
namespace {

// Each payoff is a whole number of thousandths from -10 to 10: a draw of 12345 gives 2345 / 1000 =
// 2.345. The same seed repeats the same game, so runs stay comparable.
GameMatrix RandomGame(unsigned seed) {
  std::mt19937 rng(seed);
  GameMatrix g;
  g.rows = 12;
  g.columns = 12;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      g.a[i][j] = (static_cast<int>(rng() % 20001) - 10000) / 1000.0L;
  return g;
}

void BM_SolveTwelveByTwelveWithProtocol(benchmark::State& state) {
  const GameMatrix game = RandomGame(12);
  std::size_t lines = 0;
  for (auto _ : state) {
    // The timed pass covers solving, writing every protocol line and the commit, so the figure
    // includes the file system's work.
    const SimplexSolution s = SolveGameBySimplex(game);
    TextWriter protocol("simpl.txt");
    for (const std::string& line : s.protocol)
      protocol.WriteLine(line);
    protocol.Commit();
    lines = s.protocol.size();
    benchmark::DoNotOptimize(s.value);
  }
  state.counters["protocol_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_SolveTwelveByTwelveWithProtocol)->Unit(benchmark::kMicrosecond);

// The pivoting alone, from the tableau the scratch file gives (a game
// without negative payoffs needs no shift).
void BM_PivotTwelveByTwelve(benchmark::State& state) {
  GameMatrix game = RandomGame(12);
  // The lowest possible payoff is -10, so adding 10 leaves none below 0.
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      game.a[i][j] += 10;
  SimplexTableau start;
  TextReader reader = WriteLpFile(game);
  ReadTableau(reader, start);
  EraseFile("f.txt");
  for (auto _ : state) {
    // Pivoting changes the tableau, so each pass works on a new copy of the first one; the copying
    // is timed too.
    SimplexTableau t = start;
    std::vector<std::string> lines;
    benchmark::DoNotOptimize(RunSimplexPivots(t, lines));
  }
}
BENCHMARK(BM_PivotTwelveByTwelve)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace matgame

int main(int argc, char** argv) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "matgame-bench-XXXXXX")
          .string();
  // mkdtemp writes the folder's real name over the X's, so pattern must be a writable buffer and
  // is read only afterwards.
  if (mkdtemp(pattern.data()) == nullptr)
    return 1;
  const std::filesystem::path dir = pattern;
  std::filesystem::current_path(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Step out of the folder before deleting it, so the process isn't left in a directory that is
  // gone.
  std::filesystem::current_path(dir.parent_path());
  std::filesystem::remove_all(dir);
  return 0;
}
