#!/usr/bin/env bash
# A fuzzing campaign: builds every fuzz target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs them all at once for MINUTES, and prints per target
# the workers, the inputs run, the rate, the coverage, the corpus and the faults found,
# then whether every target ran FUZZ_GOAL inputs (default 10 million).
#
#   tools/fuzz.sh MINUTES [WORKERS]
#
# WORKERS is how many processes run each target on its one shared working corpus: a
# number gives every target that many; "auto" (the default) spreads the machine's cores
# (FUZZ_CORES, default all) over the targets by their speed. Each target first runs alone
# on one core for a short probe (5 % of the run, 10 to 30 seconds); the cores are then
# dealt out one by one, each to the target that would otherwise end with the fewest
# inputs, and the first half of the rest of the run goes on with that many workers per
# target. At half time they are dealt anew by the rates the workers measured in the first
# half and the inputs run so far: a target slows down as its inputs grow longer and its
# corpus larger, some far more than others, so the probe's rates on the seeds only tell
# how the run begins. With no more cores than targets, or a run too short for a probe,
# every target has one worker from the start.
#
# Each target's own libFuzzer options are in fuzz/<target>.options, as OSS-Fuzz keeps
# them (a [libfuzzer] section of "name = value" lines, each passed as -name=value): above
# all its max_len, the longest input its readers can make use of (default 65536). The
# length limit grows from the longest seed as the run goes on (len_control, default 50;
# 0 lets every input be as long as max_len at once, at a fraction of the rate).
# FUZZ_MAX_LEN and FUZZ_LEN_CONTROL, when set, override them for every target.
# FUZZ_WERROR=ON builds them with every warning an error (as CI does). The working
# corpora and what a fault leaves (crash-*, timeout-*, oom-*, leak-*) are kept in
# build-fuzz/campaign/<target>/ ; a fault's input, once mended, belongs in
# fuzz/<target>/regressions. FUZZ_TARGETS picks targets (blank-separated names).
# FUZZ_SEED fixes libFuzzer's random seed (worker w of a target runs at FUZZ_SEED + w - 1):
# CI sets it, so that its short run, one worker a target, tries the same inputs on every
# machine and a fault it reports is one that any run at that seed shows. (Under "auto" on
# a machine with more cores than targets the worker counts follow the measured speeds;
# give WORKERS as a number for a run another machine repeats.)
# Exit status 1 when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:?usage: tools/fuzz.sh MINUTES [WORKERS]}
workers=${2:-auto}
goal=${FUZZ_GOAL:-10000000}
cores=${FUZZ_CORES:-$(nproc)}
build=build-fuzz
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
[ "$seconds" -ge 1 ] || seconds=1
case $workers in
  auto | [1-9] | [1-9][0-9]) ;;
  *)
    echo "tools/fuzz.sh: WORKERS is a number or auto, not \"$workers\"" >&2
    exit 2
    ;;
esac

targets=${FUZZ_TARGETS:-$(sed -n 's|^fuzz/\([a-z_]*\)_fuzz\.cpp$|\1|p' < <(ls fuzz/*_fuzz.cpp))}
targets=$(xargs <<< "$targets")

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
for t in $targets; do
  dir=$campaign/$t
  mkdir -p "$dir/corpus"
  rm -f "$dir"/*.log
  # The checked-in seeds and regressions start the working corpus; what the campaigns
  # before found stays in it.
  for kind in corpus regressions; do
    [ -d "fuzz/$t/$kind" ] && cp -n fuzz/"$t"/"$kind"/* "$dir/corpus/" 2>/dev/null || true
  done
done

faults_of() {
  find "$campaign/$1" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' \
    -o -name 'oom-*' -o -name 'leak-*' -o -name 'slow-unit-*' \) | wc -l
}

# The options of target t, one -name=value a line: the defaults, overridden by what its
# .options file gives, overridden by what the environment sets.
options_of() {
  {
    echo "max_len=65536"
    echo "len_control=50"
    [ ! -f "fuzz/$1.options" ] || awk '
      /^[ \t]*[#;]/ || /^[ \t]*$/ { next }
      /^[ \t]*\[/ { section = $0; gsub(/[][ \t]/, "", section); next }
      section == "libfuzzer" && index($0, "=") {
        name = substr($0, 1, index($0, "=") - 1)
        value = substr($0, index($0, "=") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", name)
        gsub(/^[ \t]+|[ \t]+$/, "", value)
        print name "=" value
      }' "fuzz/$1.options"
    if [ -n "${FUZZ_MAX_LEN:-}" ]; then echo "max_len=$FUZZ_MAX_LEN"; fi
    if [ -n "${FUZZ_LEN_CONTROL:-}" ]; then echo "len_control=$FUZZ_LEN_CONTROL"; fi
  } | awk -F= '
    !($1 in value) { order[++n] = $1 }
    { value[$1] = substr($0, length($1) + 2) }
    END { for (i = 1; i <= n; ++i) print "-" order[i] "=" value[order[i]] }'
}

# Runs count workers of target t for secs seconds in the background; their logs are
# <phase>-worker<w>.log. The workers of a target take up what the others found every
# 10 seconds, not every second (libFuzzer's default): each look lists the working corpus
# and reads the time of every file in it, and the corpus of a deep target grows to tens of
# thousands of files in a run, so that the look each second took a tenth of its time.
pids=()
run_workers() {
  local t=$1 count=$2 secs=$3 phase=$4
  local dir=$campaign/$t w seed_option options
  mapfile -t options < <(options_of "$t")
  for w in $(seq 1 "$count"); do
    seed_option=()
    [ -n "${FUZZ_SEED:-}" ] && seed_option=(-seed=$((FUZZ_SEED + w - 1)))
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build/fuzz/${t}_fuzz" -dict="fuzz/$t.dict" -timeout=10 -rss_limit_mb=2560 -reload=10 \
      "${options[@]}" -max_total_time="$secs" "${seed_option[@]}" -print_final_stats=1 \
      -artifact_prefix="$dir/" "$dir/corpus" > "$dir/$phase-worker$w.log" 2>&1 &
    pids+=($!)
  done
}
await_workers() {
  local pid
  for pid in "${pids[@]}"; do wait "$pid" || true; done
  pids=()
}

# The inputs one worker runs a second, not counting the start, where it runs the whole
# corpus once: from its log's first line after the start and its final figures.
worker_rate() {
  awk '
    /INITED/ && !inited {
      inited = 1
      n0 = substr($1, 2) + 0
      for (i = 1; i < NF; ++i) if ($i == "exec/s:") r0 = $(i + 1) + 0
      t0 = r0 > 0 ? n0 / r0 : 0
    }
    /^Done [0-9]+ runs in [0-9]+ second/ { n = $2; t = $5 }
    END { if (t > t0 && n > n0) printf "%d", (n - n0) / (t - t0); else print 0 }
  ' "$1"
}

# The inputs target t has run so far, over all its logs.
inputs_of() {
  local log n runs=0
  for log in "$campaign/$1"/*-worker*.log; do
    [ -f "$log" ] || continue
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    runs=$((runs + ${n:-0}))
  done
  echo "$runs"
}

# Deals the cores out for the next secs seconds by the rates the workers of the phase just
# ended measured: one to each target still without a fault, then each further one to the
# target that would otherwise end with the fewest inputs (those run so far and those its
# workers will run), so that the slowest target ends with as many as the cores allow.
declare -A count stages
deal_cores() {
  local secs=$1 phase=$2 t log rate sum logs deal=""
  for t in $targets; do
    sum=0
    logs=0
    for log in "$campaign/$t/$phase"-worker*.log; do
      [ -f "$log" ] || continue
      sum=$((sum + $(worker_rate "$log")))
      logs=$((logs + 1))
    done
    rate=$((logs > 0 ? sum / logs : 0))
    [ "$(faults_of "$t")" -gt 0 ] && rate=0
    deal+="$t $rate $(inputs_of "$t")"$'\n'
  done
  while read -r t c; do count[$t]=$c; done < <(awk -v cores="$cores" -v secs="$secs" '
    NF == 3 { name[++n] = $1; rate[n] = $2; done[n] = $3 }
    END {
      free = cores
      for (i = 1; i <= n; ++i) if (rate[i] > 0) { w[i] = 1; --free } else w[i] = 0
      for (; free > 0; --free) {
        best = 0
        for (i = 1; i <= n; ++i)
          if (w[i] > 0 && (best == 0 ||
                           done[i] + rate[i] * w[i] * secs < done[best] + rate[best] * w[best] * secs))
            best = i
        if (best == 0) break
        ++w[best]
      }
      for (i = 1; i <= n; ++i) print name[i], w[i]
    }' <<< "$deal")
}
# Runs every target with its count of workers for secs seconds.
run_stage() {
  local secs=$1 phase=$2 t
  echo "fuzzing for $secs seconds: $(for t in $targets; do printf '%s %d, ' "$t" "${count[$t]}"; done | sed 's/, $//') worker(s) ..."
  for t in $targets; do
    stages[$t]+="${stages[$t]:+/}${count[$t]}"
    [ "${count[$t]}" -gt 0 ] && run_workers "$t" "${count[$t]}" "$secs" "$phase"
  done
  await_workers
}

n_targets=$(wc -w <<< "$targets")
probe=$(((seconds / 20 < 10) ? 10 : ((seconds / 20 > 30) ? 30 : seconds / 20)))
if [ "$workers" = auto ] && [ "$n_targets" -eq 1 ]; then
  workers=$cores  # one target: every core
fi
if [ "$workers" = auto ] && [ "$cores" -gt "$n_targets" ] && [ "$seconds" -ge $((8 * probe)) ]; then
  echo "probing ${targets} for $probe seconds, one worker each ..."
  for t in $targets; do
    count[$t]=1
    stages[$t]=1
    run_workers "$t" 1 "$probe" probe
  done
  await_workers
  # The rest of the run in two halves, the cores dealt anew for the second by the rates of
  # the first: a target slows down as its inputs grow longer and its corpus larger, and
  # some much more than others, so the probe's rates (on the seeds) deal well only at first.
  rest=$((seconds - probe))
  deal_cores $((rest / 2)) probe
  run_stage $((rest / 2)) run1
  deal_cores $((rest - rest / 2)) run1
  run_stage $((rest - rest / 2)) run2
  layout="$cores cores dealt out by speed"
else
  [ "$workers" = auto ] && workers=1
  echo "fuzzing ${targets} for $minutes minute(s), $workers worker(s) each ..."
  for t in $targets; do
    count[$t]=$workers
    stages[$t]=$workers
    run_workers "$t" "$workers" "$seconds" run
  done
  await_workers
  layout="$workers worker(s) a target"
fi

faulty=0
short=()
# Inputs and their rate are those of all a target's workers together; the workers are
# given per phase (probe/first half/second half when the cores were dealt by speed).
echo "$seconds seconds, $layout"
printf '%-15s %8s %8s %12s %9s %7s %8s %7s\n' target workers max_len inputs inputs/s cov corpus \
  faults
for t in $targets; do
  dir=$campaign/$t
  runs=$(inputs_of "$t")
  cov=0
  for log in "$dir"/*-worker*.log; do
    [ -f "$log" ] || continue
    c=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    [ "${c:-0}" -gt "$cov" ] && cov=$c
  done
  corpus=$(find "$dir/corpus" -type f | wc -l)
  faults=$(faults_of "$t")
  [ "$faults" -gt 0 ] && faulty=1
  [ "$runs" -lt "$goal" ] && short+=("$t")
  max_len=$(options_of "$t" | sed -n 's/^-max_len=//p')
  printf '%-15s %8s %8d %12d %9d %7d %8d %7d\n' "$t" "${stages[$t]}" "$max_len" "$runs" \
    $((runs / seconds)) "$cov" "$corpus" "$faults"
done
if [ ${#short[@]} -eq 0 ]; then
  echo "every target ran $goal inputs or more"
else
  echo "not every target ran $goal inputs: ${short[*]} did not"
fi
exit "$faulty"
