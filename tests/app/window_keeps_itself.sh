#!/usr/bin/env bash
# The game in a real window on a virtual display, three starts on one save folder: the
# first keeps the default window in settings.ini, the second opens as the file says it was
# left (smaller, full screen) and keeps it, the third finds a size the display no longer
# takes and falls back to the default. Skipped (77) where there is no virtual display.
# usage: window_keeps_itself.sh FARMGAME WORKDIR
set -euo pipefail
game=$1
work=$2
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: no xvfb-run for a virtual display"
  exit 77
fi
# Under the sanitizers LeakSanitizer stays off for the real window: the display's own
# libraries (D-Bus, the Mesa driver that is loaded and unloaded again) leave blocks behind
# that are not the game's and that it cannot even name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
rm -rf "$work"
mkdir -p "$work/save"
settings=$work/save/settings.ini
failures=0

run() {
  # A display number of its own, away from others running at the same time.
  xvfb-run -n $((200 + RANDOM % 600)) -a -s "-screen 0 1600x900x24" \
    "$game" --frames 20 --verbose --save-dir "$work/save" 2>&1
}
expect_line() {  # TEXT WHERE WHAT
  if ! grep -qF -- "$1" <<<"$2"; then
    echo "FAIL: $3 does not say: $1"
    echo "$2" | sed 's/^/  | /'
    failures=$((failures + 1))
  else
    echo "ok: $3 says: $1"
  fi
}
set_key() {  # KEY VALUE
  sed -i "s/^$1 = .*/$1 = $2/" "$settings"
}

printf '# the player'"'"'s own line\nrate_url = https://rate.example/farm\n' > "$settings"
out=$(run)
expect_line "window: 1280 x 720 centred; 1280 x 720 on the desktop" "$out" "the first start"
expect_line "window_width = 1280" "$(cat "$settings")" "settings.ini"
expect_line "window_fullscreen = false" "$(cat "$settings")" "settings.ini"
expect_line "rate_url = https://rate.example/farm" "$(cat "$settings")" "settings.ini"

# As a run that the player left smaller and full screen writes it.
set_key window_width 1000
set_key window_height 600
set_key window_fullscreen true
out=$(run)
expect_line "window: 1000 x 600 at (160, 90), full screen; 1600 x 900 on the desktop" "$out" \
  "the second start"
expect_line "window_width = 1000" "$(cat "$settings")" "settings.ini after it"
expect_line "window_height = 600" "$(cat "$settings")" "settings.ini after it"
expect_line "window_fullscreen = true" "$(cat "$settings")" "settings.ini after it"

set_key window_width 2400
out=$(run)
expect_line "does not fit the displays now; opening 1280 x 720 centred, full screen" "$out" \
  "the third start"
expect_line "window_width = 1280" "$(cat "$settings")" "settings.ini after it"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all held"
