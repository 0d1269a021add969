#!/bin/sh
# Builds the libFuzzer targets with clang and runs them side by side, JOBS
# at a time (default: the number of cores), each for a while.
# Usage: [JOBS=n] tools/run-fuzzers.sh [seconds per fuzzer]   (default 20)
set -eu
seconds=${1:-20}
jobs=${JOBS:-$(nproc)}
cd "$(dirname "$0")/.."
CXX=clang++ cmake --log-level=WARNING -S . -B build-fuzz \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMATGAME_FUZZ=ON -DMATGAME_WERROR=ON >/dev/null
fuzzers=$(find tests/fuzz -name '*_fuzz.cpp' -exec basename {} .cpp \; | sort)
[ -n "$fuzzers" ] || { echo "no fuzzers"; exit 0; }
# shellcheck disable=SC2086  # the names are words
cmake --build build-fuzz -j "$jobs" --target $fuzzers

# Each fuzzer writes its log and, at the end, its exit code to a file.
run_one() {
  mkdir -p "build-fuzz/corpus/$1"
  status=0
  "build-fuzz/tests/fuzz/$1" -max_total_time="$seconds" -max_len=255 \
    -timeout=10 "build-fuzz/corpus/$1" >"build-fuzz/$1.log" 2>&1 || status=$?
  echo "$status" >"build-fuzz/$1.status"
}
echo "fuzzing $(echo $fuzzers | wc -w) targets for ${seconds}s each, $jobs at a time"
running=0
for f in $fuzzers; do
  rm -f "build-fuzz/$f.status"
  run_one "$f" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait
    running=0
  fi
done
wait
failed=0
for f in $fuzzers; do
  if [ "$(cat "build-fuzz/$f.status" 2>/dev/null)" != 0 ]; then
    echo "fuzzer $f failed:"
    tail -40 "build-fuzz/$f.log"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzzers passed"
