#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-clang/ and runs each for SECONDS (default
# 30) from its corpus in tests/fuzz/corpus/NAME: the script parser, the settings reader and
# the opening of a damaged progress.db. New inputs go to a temporary folder and are dropped;
# with FG_FUZZ_KEEP=1 they are merged into the corpus (only those that add coverage).
# A crash leaves its input in build-clang/fuzz-findings/ and fails the run.
# usage: scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_script fuzz_settings fuzz_progress_db)
fi
bash scripts/setup.sh
dir=build-clang
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFG_FUZZ=ON -DFG_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target "${targets[@]}" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The save fuzzer writes a file per input: a memory-backed folder keeps it fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
findings=$dir/fuzz-findings
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for t in "${targets[@]}"; do
  corpus=tests/fuzz/corpus/$t
  mkdir -p "$corpus" "$scratch/$t"
  log=$dir/$t.log
  if ! "$dir/tests/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$findings/$t-" "$scratch/$t" "$corpus" >"$log" 2>&1; then
    echo "fuzz: $t found a crash (input in $findings, log in $log):"
    grep -E 'ERROR|SUMMARY|^==' "$log" | head -20
    status=1
  fi
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | tr -s '[:space:]' ' ' || true)
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  rate=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
  echo "fuzz: $t: ${runs:-?} inputs in ${seconds} s (${rate:-?}/s); ${done_line:-no summary}"
  if [ "${FG_FUZZ_KEEP:-0}" = "1" ] && [ $status -eq 0 ]; then
    # Adds to the corpus only the new inputs that reach code it does not reach yet.
    "$dir/tests/fuzz/$t" -merge=1 "$corpus" "$scratch/$t" >/dev/null 2>&1
    echo "fuzz: $t: corpus now $(ls "$corpus" | wc -l) inputs"
  fi
done
exit $status
