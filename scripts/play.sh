#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game, and
# paths in them mean the folder you run this from (for example --headless --script FILE,
# or --screenshot shot.png).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

# A window needs a display; say so before spending a minute on the build.
needs_window=1
for a in "$@"; do
  case $a in
    --headless|--screenshot|--help|-h|--version) needs_window=0 ;;
  esac
done
if [ "$needs_window" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
   [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "play.sh: there is no display to open a window on. Without one:" >&2
  echo "  scripts/play.sh --headless --script tests/scenarios/new_player_first_level.scn --save-dir demo-save" >&2
  echo "  scripts/play.sh --screenshot shot.png --frames 120 --scene GP1" >&2
  exit 2
fi

bash "$repo/scripts/setup.sh"
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then
  jobs=8
fi
cmake --build "$repo/build" -j "$jobs" --target farmgame
exec "$repo/build/src/app/farmgame" "$@"
