#!/usr/bin/env bash
# Installs what is missing, builds the door with AddressSanitizer and
# UndefinedBehaviorSanitizer (every warning an error), runs every test, then builds the
# fuzzers with clang and gives each a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
# Every C++ file follows the committed .clang-format (tables marked off by hand).
tools/format.sh --check
cmake -S . -B build-test -DYOXI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
  -DYOXI_BENCHMARKS=ON -DYOXI_WERROR=ON
cmake --build build-test -j"$(nproc)"
(
  cd build-test
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$(nproc)" --timeout 300
)
# The fuzzers, built with clang (warnings are errors there too), run for 30 seconds each,
# all at once: a fuzzer that no longer builds, or one that finds a fault, fails the run.
FUZZ_WERROR=ON FUZZ_SEED=1 tools/fuzz.sh 0.5
