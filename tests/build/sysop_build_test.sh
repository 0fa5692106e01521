#!/usr/bin/env bash
# A sysop's build needs no test tools: the tree configures with GoogleTest, Google
# Benchmark and libvterm hidden from CMake and pkg-config, and builds no test of any kind.
# Usage: sysop_build_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/no-pkgconfig"

# pkg-config finds nothing (no vterm); CMake is told not to find the GoogleTest and
# Google Benchmark packages; ncursesw is found as a sysop's machine has it.
if ! env PKG_CONFIG_LIBDIR="$scratch/no-pkgconfig" PKG_CONFIG_PATH= \
    cmake -S "$source_dir" -B "$scratch/build" \
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
      >"$scratch/configure.log" 2>&1; then
  echo "configuring without the test packages failed:"
  cat "$scratch/configure.log"
  exit 1
fi
cache="$scratch/build/CMakeCache.txt"
for setting in BUILD_TESTING:BOOL=OFF YOXI_BENCHMARKS:BOOL=OFF YOXI_FUZZERS:BOOL=OFF; do
  grep -qx "$setting" "$cache" || { echo "expected $setting in a plain build"; exit 1; }
done
if [ -e "$scratch/build/CTestTestfile.cmake" ] || [ -d "$scratch/build/tests" ]; then
  echo "a plain build set up tests"
  exit 1
fi
# The sysop's targets are there.
cmake --build "$scratch/build" --target help >"$scratch/targets.txt"
for target in zeb demo_bbs; do
  grep -q "\.\.\. $target\$" "$scratch/targets.txt" || { echo "no target $target"; exit 1; }
done
echo "a plain build configures without GoogleTest, Google Benchmark and libvterm"
