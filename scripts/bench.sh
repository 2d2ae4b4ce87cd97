#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every program of bench/, pinned to two cores with
# Mesa's software renderer drawing on two threads (the machine the frame budgets are set
# for), then prints one table: each figure, the baseline it is read against from the same
# run, and their ratio. Two runs compare line by line; the table is also kept in
# build-release/bench-table.txt and the raw results in build-release/bench-results/.
#
#   bash scripts/bench.sh [--gpu] [--cores LIST] [--filter REGEX]
#
#   --gpu           draw with the machine's own OpenGL instead of the software renderer
#   --cores LIST    the cores to pin to, as taskset takes them (default 0,1)
#   --filter REGEX  only the benchmarks whose names match
set -euo pipefail
cd "$(dirname "$0")/.."

cores=0,1
filter=.
software=1
while [ $# -gt 0 ]; do
  case "$1" in
    --gpu) software=0 ;;
    --cores) shift; cores=${1:?--cores needs a list of cores} ;;
    --filter) shift; filter=${1:?--filter needs a pattern} ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

# What is said while building goes to stderr: stdout carries the table alone.
bash scripts/setup.sh python3 util-linux >&2
dir=build-release
jobs=${FG_JOBS:-$(nproc)}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFG_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$jobs" >&2

results="$dir/bench-results"
rm -rf "$results"
mkdir -p "$results"
if [ "$software" = 1 ]; then
  export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
fi
for exe in "$dir"/bench/bench_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  echo "bench: $name on cores $cores" >&2
  # The programs' own log goes to a file: only the table reaches the terminal.
  if ! taskset -c "$cores" "$exe" --benchmark_filter="$filter" --benchmark_out_format=json \
      --benchmark_out="$results/$name.json" >"$results/$name.log" 2>&1; then
    echo "bench: $name failed, see $results/$name.log" >&2
  fi
done
python3 scripts/bench_table.py "$results"/*.json | tee "$dir/bench-table.txt"
