#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game
# (for example --headless --script FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target farmgame
exec ./build/src/app/farmgame "$@"
