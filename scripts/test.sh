#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and scenario scripts).
# FG_SANITIZE=1 builds and runs them under AddressSanitizer (with LeakSanitizer) and UBSan in
# build-asan/; FG_CLANG=1 builds them with clang in build-clang/, under the same sanitizers,
# together with the fuzz targets (scripts/fuzz.sh runs those).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
if [ "${FG_SANITIZE:-0}" = "1" ]; then
  dir=build-asan
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFG_SANITIZE=ON -DFG_BUILD_BENCH=OFF >/dev/null
elif [ "${FG_CLANG:-0}" = "1" ]; then
  dir=build-clang
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFG_FUZZ=ON -DFG_BUILD_BENCH=OFF >/dev/null
else
  dir=build
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
