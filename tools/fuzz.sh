#!/usr/bin/env bash
# A fuzzing campaign: builds every fuzz target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs them all at once for MINUTES, and prints per target
# the inputs run, the rate, the coverage and the faults found.
#
#   tools/fuzz.sh MINUTES [WORKERS]
#
# WORKERS (default 1) processes run each target on one shared working corpus. Long inputs
# are allowed: up to FUZZ_MAX_LEN bytes (default 65536), the length limit growing from the
# longest seed as the run goes on (FUZZ_LEN_CONTROL, libFuzzer's -len_control, default 50;
# 0 lets every input be long at once, at a fraction of the rate). FUZZ_WERROR=ON builds
# them with every warning an error (as CI does). The working corpora and what a fault
# leaves (crash-*, timeout-*, oom-*, leak-*) are kept in build-fuzz/campaign/<target>/ ;
# a fault's input, once mended, belongs in fuzz/<target>/regressions. FUZZ_TARGETS picks
# targets (blank-separated names). FUZZ_SEED fixes libFuzzer's random seed (CI sets it, so
# that its short run tries the same inputs on every machine and a fault it reports is one
# that any run at that seed shows).
# Exit status 1 when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:?usage: tools/fuzz.sh MINUTES [WORKERS]}
workers=${2:-1}
max_len=${FUZZ_MAX_LEN:-65536}
len_control=${FUZZ_LEN_CONTROL:-50}
build=build-fuzz
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')

targets=${FUZZ_TARGETS:-$(sed -n 's|^fuzz/\([a-z_]*\)_fuzz\.cpp$|\1|p' < <(ls fuzz/*_fuzz.cpp))}

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYOXI_FUZZERS=ON -DYOXI_SANITIZE=ON \
  -DBUILD_TESTING=OFF -DYOXI_BENCHMARKS=OFF -DYOXI_WERROR="${FUZZ_WERROR:-OFF}" \
  > "$build/configure.log" 2>&1 || { tail -n 40 "$build/configure.log"; exit 1; }
fuzz_binaries=()
for t in $targets; do fuzz_binaries+=("${t}_fuzz"); done
cmake --build "$build" -j"$(nproc)" --target "${fuzz_binaries[@]}" > "$build/fuzzers-build.log" 2>&1 ||
  { grep -E -B2 -A6 'error|Error' "$build/fuzzers-build.log" | head -n 80; exit 1; }

campaign=$build/campaign
pids=()
for t in $targets; do
  dir=$campaign/$t
  mkdir -p "$dir/corpus"
  # The checked-in seeds and regressions start the working corpus; what the campaigns
  # before found stays in it.
  for kind in corpus regressions; do
    [ -d "fuzz/$t/$kind" ] && cp -n fuzz/"$t"/"$kind"/* "$dir/corpus/" 2>/dev/null || true
  done
  for w in $(seq 1 "$workers"); do
    seed_option=()
    [ -n "${FUZZ_SEED:-}" ] && seed_option=(-seed=$((FUZZ_SEED + w - 1)))
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz/${t}_fuzz" -dict="fuzz/$t.dict" -max_len="$max_len" -len_control="$len_control" \
      -max_total_time="$seconds" "${seed_option[@]}" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$dir/" "$dir/corpus" > "$dir/worker$w.log" 2>&1 &
    pids+=($!)
  done
done
echo "fuzzing ${targets//$'\n'/ } for $minutes minute(s), $workers worker(s) each ..."
for pid in "${pids[@]}"; do wait "$pid" || true; done

faulty=0
printf '%-15s %12s %9s %7s %8s %7s\n' target inputs inputs/s cov corpus faults
for t in $targets; do
  dir=$campaign/$t
  runs=0
  rate=0
  cov=0
  for log in "$dir"/worker*.log; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    c=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    runs=$((runs + ${n:-0}))
    rate=$((rate + ${r:-0}))
    [ "${c:-0}" -gt "$cov" ] && cov=$c
  done
  corpus=$(find "$dir/corpus" -type f | wc -l)
  faults=$(find "$dir" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' \
    -o -name 'oom-*' -o -name 'leak-*' -o -name 'slow-unit-*' \) | wc -l)
  [ "$faults" -gt 0 ] && faulty=1
  printf '%-15s %12d %9d %7d %8d %7d\n' "$t" "$runs" "$rate" "$cov" "$corpus" "$faults"
done
exit "$faulty"
