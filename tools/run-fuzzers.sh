#!/bin/sh
# Builds the libFuzzer targets with the newest clang there is (clang 14
# cannot build the solvers with the fuzzer's instrumentation) and runs them
# side by side, JOBS at a time (default: one per core).
# Usage: [JOBS=n] tools/run-fuzzers.sh [seconds per fuzzer]   (default 20)
set -eu
cd "$(dirname "$0")/.."

# One target: its corpus seeded from the tests' own files, its limits.
if [ "${1:-}" = "--one" ]; then
  f=$2 seconds=$3
  # Absolute: some targets work in a scratch folder of their own.
  corpus=$PWD/build-fuzz/corpus/$f
  mkdir -p "$corpus"
  if [ -d "tests/fuzz/seeds/$f" ]; then cp -n tests/fuzz/seeds/"$f"/* "$corpus"/; fi
  timeout=10 dict=""
  case $f in
    formula_fuzz) max_len=255 ;;
    text_lines_fuzz|title_page_fuzz)
      max_len=8192
      for t in texts/*.txt; do cp -n "$t" "$corpus/text-$(basename "$t")"; done ;;
    *) max_len=2048 ;;
  esac
  # The readers of numbers meet far exponents and long digit strings; the
  # exact solver must finish any game it accepts well within a second.
  case $f in
    game_file_fuzz|solvers_fuzz|check_fuzz) dict=-dict=tests/fuzz/numbers.dict ;;
    exact_game_fuzz) dict=-dict=tests/fuzz/numbers.dict timeout=2 ;;
  esac
  # shellcheck disable=SC2086
  if "build-fuzz/tests/fuzz/$f" -max_total_time="$seconds" -max_len="$max_len" \
       -timeout="$timeout" $dict -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$PWD/build-fuzz/$f-" "$corpus" \
       >"build-fuzz/$f.log" 2>&1; then
    echo "$f: $(grep -E '^#[0-9]+.*DONE' "build-fuzz/$f.log" | tail -1)"
  else
    echo "$f FAILED:"; tail -40 "build-fuzz/$f.log"; exit 1
  fi
  exit 0
fi

seconds=${1:-20}
jobs=${JOBS:-$(nproc)}
cxx=""
for candidate in clang++-19 clang++-16 clang++; do
  if command -v "$candidate" >/dev/null 2>&1; then cxx=$candidate; break; fi
done
[ -n "$cxx" ] || { echo "no clang++ for the fuzzers" >&2; exit 1; }
# A folder configured with another compiler keeps it: start that one anew.
if [ -f build-fuzz/CMakeCache.txt ] &&
   ! grep -q "^CMAKE_CXX_COMPILER:.*/$cxx\$" build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz/CMakeCache.txt build-fuzz/CMakeFiles
fi
# Without MATGAME_WERROR: clang's warnings differ from those of the g++ the
# test build holds to, and are only shown here.
CXX=$cxx cmake --log-level=WARNING -S . -B build-fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMATGAME_FUZZ=ON >/dev/null
fuzzers=$(find tests/fuzz -name '*_fuzz.cpp' -exec basename {} .cpp \; | sort)
[ -n "$fuzzers" ] || { echo "no fuzzers"; exit 0; }
# shellcheck disable=SC2086
cmake --build build-fuzz --target $fuzzers -j "$jobs" >build-fuzz/build.log 2>&1 ||
  { tail -40 build-fuzz/build.log; exit 1; }
# The README's command for one target, as a user types it in the clone (its
# corpus a relative path), for the targets that work in a folder of their
# own: each must run its whole time. Without -jobs, so that no log of a job
# is left in the clone.
readme=$(grep -o 'build-fuzz/tests/fuzz/solvers_fuzz [^`]*' README.md)
[ -n "$readme" ] || { echo "README: the one-target fuzz command is gone" >&2; exit 1; }
for f in solvers_fuzz title_page_fuzz; do
  mkdir -p "build-fuzz/corpus/$f"
  # shellcheck disable=SC2046
  set -- $(echo "$readme" | sed "s/solvers_fuzz/$f/g; s/-max_total_time=[0-9]*/-max_total_time=3/; s/ -jobs=[0-9]*//; s/ -workers=[0-9]*//")
  if ! "$@" >"build-fuzz/$f-readme.log" 2>&1 ||
     ! grep -q "^Done [0-9]* runs in [3-9] second" "build-fuzz/$f-readme.log"; then
    echo "$f: the README's command stopped early:"; tail -20 "build-fuzz/$f-readme.log"
    exit 1
  fi
done
echo "the README's one-target command runs (solvers_fuzz, title_page_fuzz)"
echo "fuzzing $(echo $fuzzers | wc -w) targets for ${seconds}s each, $jobs at a time"
echo $fuzzers | tr ' ' '\n' | xargs -P "$jobs" -I{} "$0" --one {} "$seconds"
echo "fuzzers passed"
