#!/bin/sh
# Builds the libFuzzer targets with clang and runs each one for a while.
# Usage: tools/run-fuzzers.sh [seconds per fuzzer]   (default 20)
set -eu
seconds=${1:-20}
cd "$(dirname "$0")/.."
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMATGAME_FUZZ=ON >/dev/null
fuzzers=$(find tests/fuzz -name '*_fuzz.cpp' -exec basename {} .cpp \; | sort)
[ -n "$fuzzers" ] || { echo "no fuzzers"; exit 0; }
for f in $fuzzers; do
  cmake --build build-fuzz --target "$f" -j "$(nproc)"
done
for f in $fuzzers; do
  mkdir -p "build-fuzz/corpus/$f"
  echo "fuzzing $f for ${seconds}s"
  "build-fuzz/tests/fuzz/$f" -max_total_time="$seconds" -max_len=255 -timeout=10 \
    "build-fuzz/corpus/$f" 2>"build-fuzz/$f.log" || { tail -40 "build-fuzz/$f.log"; exit 1; }
done
echo "fuzzers passed"
