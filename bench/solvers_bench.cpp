// The solvers on 12 x 12 games, each beside a reference measured in the
// same run, with the ratio and its goal printed at the end:
//   the simplex action (the programme solved, "f.txt" and the whole
//   protocol "simpl.txt" written) against GLPK's glp_simplex on the same
//   programme;
//   the pivots alone against the same rules in plain double;
//   fictitious play, 999 iterations with "iter.txt" written, against the
//   same rule as a plain-double loop.
#include <benchmark/benchmark.h>
#include <glpk.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "methods/iterative.h"
#include "methods/simplex_screen.h"
#include "methods/simplex_tableau.h"
#include "rt/heap.h"
#include "rt/number_text.h"
#include "rt/real48.h"
#include "rt/text_file.h"

namespace matgame {
namespace {

GameMatrix RandomGame(unsigned seed) {
  std::mt19937 rng(seed);
  GameMatrix g(12, 12);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      g.at(i, j) = (static_cast<int>(rng() % 20001) - 10000) / 1000.0L;
  return g;
}

// The game with every payoff raised so the smallest is 0, as the simplex
// method shifts it before writing its programme.
GameMatrix ShiftedGame(const GameMatrix& game) {
  long double smallest = game.at(1, 1);
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      smallest = std::min(smallest, game.at(i, j));
  GameMatrix g = game;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      g.at(i, j) -= smallest;
  return g;
}

const GameMatrix kGame = RandomGame(12);

// Where the benchmarks that write files work: arg 0 a folder on the disk
// (beside the system's temporary folder, like a student's folder), arg 1
// one on tmpfs, which shows what the file system's work costs.
std::filesystem::path& FolderOnDisk() {
  static std::filesystem::path folder;
  return folder;
}
std::filesystem::path& FolderOnTmpfs() {
  static std::filesystem::path folder;
  return folder;
}
void EnterFolder(const benchmark::State& state) {
  const std::filesystem::path& folder =
      state.range(0) == 0 ? FolderOnDisk() : FolderOnTmpfs();
  std::filesystem::current_path(folder.empty() ? FolderOnDisk() : folder);
}

// ---- The simplex method ----------------------------------------------------

void BM_SimplexAction(benchmark::State& state) {
  EnterFolder(state);
  std::size_t lines = 0;
  for (auto _ : state) {
    const SimplexSolution s = SolveGameBySimplexThroughFile(kGame);
    TextWriter protocol("simpl.txt");
    protocol.WriteLines(s.protocol);
    protocol.Commit();
    lines = s.protocol.size();
    benchmark::DoNotOptimize(s.value);
  }
  state.counters["protocol_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_SimplexAction)
    ->ArgName("tmpfs")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The same work with no file at all: the programme and the protocol in
// memory.
void BM_SimplexInMemory(benchmark::State& state) {
  for (auto _ : state) {
    const SimplexSolution s = SolveGameBySimplex(kGame);
    benchmark::DoNotOptimize(s.value);
  }
}
BENCHMARK(BM_SimplexInMemory)->Unit(benchmark::kMicrosecond);

// The action's files alone, with the same bytes and the same calls:
// "f.txt" written, read back and erased, "simpl.txt" written in full. What
// the folder's file system costs, below any speed of the method itself.
void BM_SimplexFilesAlone(benchmark::State& state) {
  EnterFolder(state);
  const SimplexSolution solved = SolveGameBySimplex(kGame);
  const GameMatrix shifted = ShiftForSimplex(kGame).shifted;
  for (auto _ : state) {
    {
      ScratchFile lp = WriteLpFile(shifted);
      TextReader lp_file = lp.Reopen();
      lp.Erase();
      benchmark::DoNotOptimize(lp_file.ReadReal());
    }
    TextWriter protocol("simpl.txt");
    protocol.WriteLines(solved.protocol);
    protocol.Commit();
  }
}
BENCHMARK(BM_SimplexFilesAlone)
    ->ArgName("tmpfs")
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The same programme, maximise y1 + ... + yn subject to A y <= 1, y >= 0,
// built and solved by GLPK's primal simplex.
void BM_GlpkSimplex(benchmark::State& state) {
  const GameMatrix shifted = ShiftedGame(kGame);
  std::vector<double> values;
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j)
      values.push_back(static_cast<double>(shifted.at(i, j)));
  bench::GlpkProgramme programme(values);
  double value = 0;
  for (auto _ : state) {
    value = programme.Solve(false);
    benchmark::DoNotOptimize(value);
  }
  state.counters["one_over_value"] = value;
}
BENCHMARK(BM_GlpkSimplex)->Unit(benchmark::kMicrosecond);

// The pivoting from the first tableau: the method's rules on 48-bit reals.
void BM_SimplexPivots(benchmark::State& state) {
  SimplexTableau start;
  TextReader reader = TextReader::FromBytes(LpFileBytes(ShiftedGame(kGame)));
  ReadTableau(reader, start);
  int pivots = 0;
  for (auto _ : state) {
    SimplexTableau t = start;
    pivots = 0;
    for (;;) {
      const int column = ChooseEnteringColumn(t);
      if (column == 0)
        break;
      const int row = ChooseLeavingRow(t, column);
      if (row == 0)
        break;
      Pivot(t, row, column);
      ++pivots;
    }
    benchmark::DoNotOptimize(t.cell[t.ZRow()][0]);
  }
  state.counters["pivots"] = pivots;
}
BENCHMARK(BM_SimplexPivots)->Unit(benchmark::kMicrosecond);

// The same rules (most negative Z cell, lowest column on a tie; smallest
// ratio, lowest row on a tie) in plain double.
void BM_PlainDoublePivots(benchmark::State& state) {
  constexpr int m = 12, n = 12, last = n + m, z = m + 1;
  constexpr double kEpsilon = 1e-8, kBound = 1e20;
  const GameMatrix shifted = ShiftedGame(kGame);
  struct Tableau {
    double cell[z + 1][last + 1] = {};
    int basis[m + 1] = {};
    bool basic[last + 1] = {};
  } start;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j)
      start.cell[i][j] = static_cast<double>(shifted.at(i, j));
    start.cell[i][n + i] = 1;
    start.cell[i][0] = 1;
    start.basis[i] = n + i;
    start.basic[n + i] = true;
  }
  for (int j = 1; j <= n; ++j)
    start.cell[z][j] = -1;
  int pivots = 0;
  for (auto _ : state) {
    Tableau t = start;
    pivots = 0;
    for (;;) {
      int column = 0;
      double best = -kEpsilon;
      for (int k = 1; k <= last; ++k)
        if (!t.basic[k] && t.cell[z][k] < best) {
          best = t.cell[z][k];
          column = k;
        }
      if (column == 0)
        break;
      int row = 0;
      double ratio_best = kBound;
      for (int i = 1; i <= m; ++i)
        if (t.cell[i][column] > kEpsilon &&
            t.cell[i][0] / t.cell[i][column] < ratio_best) {
          ratio_best = t.cell[i][0] / t.cell[i][column];
          row = i;
        }
      if (row == 0)
        break;
      const double p = t.cell[row][column];
      for (int j = 0; j <= last; ++j)
        t.cell[row][j] /= p;
      double saved[z + 1];
      for (int i = 1; i <= z; ++i)
        saved[i] = t.cell[i][column];
      for (int i = 1; i <= z; ++i) {
        if (i == row)
          continue;
        for (int j = 0; j <= last; ++j)
          t.cell[i][j] -= saved[i] * t.cell[row][j];
      }
      t.basic[t.basis[row]] = false;
      t.basic[column] = true;
      t.basis[row] = column;
      ++pivots;
    }
    benchmark::DoNotOptimize(t.cell[z][0]);
  }
  state.counters["pivots"] = pivots;
}
BENCHMARK(BM_PlainDoublePivots)->Unit(benchmark::kMicrosecond);

// ---- Fictitious play -------------------------------------------------------

void BM_FictitiousPlay999WithFile(benchmark::State& state) {
  EnterFolder(state);
  for (auto _ : state) {
    const IterativeSolution s = IterateByCount(kGame, 999);
    TextWriter file("iter.txt");
    for (const std::string& line :
         IterativeHeadLines(kGame, IterationMode::ByCount))
      file.WriteLine(line);
    for (const std::string& line : IterativeResultLines(s))
      file.WriteLine(line);
    file.Commit();
    benchmark::DoNotOptimize(s.average);
  }
}
BENCHMARK(BM_FictitiousPlay999WithFile)
    ->ArgName("tmpfs")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The iterations alone: no file, no lines.
void BM_FictitiousPlay999(benchmark::State& state) {
  for (auto _ : state) {
    const IterativeSolution s = IterateByCount(kGame, 999);
    benchmark::DoNotOptimize(s.average);
  }
}
BENCHMARK(BM_FictitiousPlay999)->Unit(benchmark::kMicrosecond);

// The same rule: the row played adds to the column sums, the cheapest
// column answers (first on a tie), the best row against the columns so far
// is played next; plain doubles, no file.
void BM_PlainDoubleFictitiousPlay999(benchmark::State& state) {
  constexpr int m = 12, n = 12;
  double a[m + 1][n + 1];
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j)
      a[i][j] = static_cast<double>(kGame.at(i, j));
  for (auto _ : state) {
    double column_sums[n + 1] = {}, row_sums[m + 1] = {};
    int row_counts[m + 1] = {}, column_counts[n + 1] = {};
    double lower = 0, upper = 0;
    int row = 1;
    for (int k = 1; k <= 999; ++k) {
      for (int j = 1; j <= n; ++j)
        column_sums[j] += a[row][j];
      int q = 1;
      for (int j = 2; j <= n; ++j)
        if (column_sums[j] < column_sums[q])
          q = j;
      ++column_counts[q];
      for (int i = 1; i <= m; ++i)
        row_sums[i] += a[i][q];
      int p = 1;
      for (int i = 2; i <= m; ++i)
        if (row_sums[i] > row_sums[p])
          p = i;
      ++row_counts[p];
      lower = column_sums[q] / k;
      upper = row_sums[p] / k;
      row = p;
    }
    benchmark::DoNotOptimize(lower + upper);
    benchmark::DoNotOptimize(row_counts);
    benchmark::DoNotOptimize(column_counts);
  }
}
BENCHMARK(BM_PlainDoubleFictitiousPlay999)->Unit(benchmark::kMicrosecond);

// ---- The two number routines every figure above leans on ------------------

// Values of the size a protocol shows, rounded as the solver stores them.
std::vector<long double> ProtocolValues() {
  std::mt19937 rng(8);
  std::vector<long double> values;
  for (int k = 0; k < 1024; ++k)
    values.push_back(
        ToReal48((static_cast<int>(rng() % 2000001) - 1000000) / 7919.0L));
  return values;
}

void BM_FormatFixed8x4(benchmark::State& state) {
  const std::vector<long double> values = ProtocolValues();
  std::size_t k = 0;
  std::string line;
  for (auto _ : state) {
    line.clear();
    AppendFixed(line, values[k++ & 1023], 8, 4);
    benchmark::DoNotOptimize(line.data());
  }
}
BENCHMARK(BM_FormatFixed8x4);

// The standard library's fixed form with 4 places of the same numbers as
// doubles, into a buffer (no string, no width).
void BM_ToCharsFixed4(benchmark::State& state) {
  std::vector<double> values;
  for (long double x : ProtocolValues())
    values.push_back(static_cast<double>(x));
  std::size_t k = 0;
  char text[64];
  for (auto _ : state) {
    const auto end = std::to_chars(text, text + sizeof text, values[k++ & 1023],
                                   std::chars_format::fixed, 4);
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(end.ptr);
  }
}
BENCHMARK(BM_ToCharsFixed4);

void BM_ToReal48(benchmark::State& state) {
  const std::vector<long double> values = ProtocolValues();
  std::size_t k = 0;
  for (auto _ : state) {
    long double x =
        ToReal48(values[k & 1023] * 1.0001L + values[(k + 1) & 1023]);
    ++k;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_ToReal48);

// ---- The figures side by side ----------------------------------------------

struct Figure {
  const char* what;
  const char* project;
  const char* reference;
  double goal_ratio;
  double goal_us;  // 0: none
};

void PrintFigures(const std::map<std::string, double>& ns) {
  const Figure figures[] = {
      {"simplex action 12x12, protocol on disk", "BM_SimplexAction/tmpfs:0",
       "BM_GlpkSimplex", 25, 1000},
      {"simplex action 12x12, protocol on tmpfs", "BM_SimplexAction/tmpfs:1",
       "BM_GlpkSimplex", 15, 1000},
      // The two parts of the action on tmpfs, no goal of their own.
      {"  its files alone (same bytes, same calls)",
       "BM_SimplexFilesAlone/tmpfs:1", "BM_GlpkSimplex", 0, 0},
      {"  its method in memory (no file)", "BM_SimplexInMemory",
       "BM_GlpkSimplex", 0, 0},
      {"simplex pivots alone", "BM_SimplexPivots", "BM_PlainDoublePivots", 3,
       0},
      {"fictitious play 999 its, file on disk",
       "BM_FictitiousPlay999WithFile/tmpfs:0",
       "BM_PlainDoubleFictitiousPlay999", 5, 0},
      {"fictitious play 999 its, file on tmpfs",
       "BM_FictitiousPlay999WithFile/tmpfs:1",
       "BM_PlainDoubleFictitiousPlay999", 5, 0},
      {"fictitious play iterations alone, 999", "BM_FictitiousPlay999",
       "BM_PlainDoubleFictitiousPlay999", 3, 0},
      {"FormatFixed 8:4 vs std::to_chars", "BM_FormatFixed8x4",
       "BM_ToCharsFixed4", 0.5, 0},
  };
  std::printf("\n%-42s %12s %12s %8s %s\n", "figure", "matgame us",
              "reference us", "ratio", "goal");
  for (const Figure& f : figures) {
    const auto project = ns.find(f.project);
    const auto reference = ns.find(f.reference);
    if (project == ns.end() || reference == ns.end())
      continue;
    const double us = project->second / 1e3;
    const double ratio = project->second / reference->second;
    if (f.goal_ratio == 0) {
      std::printf("%-42s %12.4f %12.4f %7.1fx (part of the line above)\n",
                  f.what, us, reference->second / 1e3, ratio);
      continue;
    }
    char goal[64];
    if (f.goal_us > 0)
      std::snprintf(goal, sizeof goal, "<= %gx, <= %.0f us", f.goal_ratio,
                    f.goal_us);
    else
      std::snprintf(goal, sizeof goal, "<= %gx", f.goal_ratio);
    std::printf("%-42s %12.4f %12.4f %7.1fx %s: %s (%.3f)\n", f.what, us,
                reference->second / 1e3, ratio, goal,
                ratio <= f.goal_ratio ? "met" : "NOT met", ratio);
  }
  std::printf(
      "(references: GLPK %s glp_simplex on the same programme; the "
      "same rules in plain double; std::to_chars of the same values as "
      "doubles)\n",
      glp_version());
}

}  // namespace
}  // namespace matgame

namespace {

// A new folder under `parent`; empty when it cannot be made.
std::filesystem::path MakeFolder(const std::filesystem::path& parent) {
  std::string pattern = (parent / "matgame-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  using matgame::FolderOnDisk;
  using matgame::FolderOnTmpfs;
  // As the program runs its steps.
  matgame::KeepFreedMemory();
  FolderOnDisk() = MakeFolder(std::filesystem::temp_directory_path());
  if (FolderOnDisk().empty())
    return 1;
  FolderOnTmpfs() = MakeFolder("/dev/shm");  // without it, the disk again
  std::filesystem::current_path(FolderOnDisk());
  benchmark::Initialize(&argc, argv);
  matgame::bench::KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  matgame::PrintFigures(reporter.ns);
  benchmark::Shutdown();
  std::filesystem::current_path("/");
  for (const auto& folder : {FolderOnDisk(), FolderOnTmpfs()})
    if (!folder.empty())
      std::filesystem::remove_all(folder);
  return 0;
}
