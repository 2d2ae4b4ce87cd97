#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments and checks that the save survives each kill.
# Failed saves are kept in a folder named at the end.
#
# usage: scripts/crash-test.sh [N] [FOLDERS]
#
# N plays (default 100) run headless on FOLDERS save folders (default 4), one play at a time
# per folder and the folders in parallel. A play wins farm level after farm level, restarts
# the game now and then, and in every frame writes four marker keys with one value that
# grows from frame to frame and from play to play. Each play is killed after a random delay:
# a third of them within the first 40 ms of the process (the save being opened or made), the
# others anywhere in the play; every 25th play of a folder starts on an empty folder and is
# killed within 40 ms, while the save is made. After each kill:
#   - PRAGMA integrity_check on the file as the kill left it;
#   - the four markers hold one value (a frame is all or nothing);
#   - the markers, "totalCash", "Completedscore" and the level counter never go back;
#   - the game opens the save again without a word of damage or trouble, moves nothing
#     aside, and reads the very values found in the file.
# Not part of CI: it takes minutes. Prints the figures at the end; exit 1 on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-100}
folders=${2:-4}
bash scripts/setup.sh
if [ ! -x build/src/app/farmgame ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target farmgame -j "$(nproc)"
fi
game=$PWD/build/src/app/farmgame
work=$(mktemp -d "${TMPDIR:-/tmp}/farmgame-crash-XXXXXX")

# A play wins this many levels, each followed by a restart of the game.
rounds=48

# The play of run R: markers R*100000 + frame, so they only grow.
write_play() {
  local run=$1 file=$2 frame=0 level layout
  {
    echo "set pref int modeselect 1"
    echo "set pref int carselectednow 0"
    for round in $(seq 1 "$rounds"); do
      # Layouts 1 to 10 park the tractor; the level climbs a cycle of fourteen now and then.
      local n=$((run * rounds + round))
      layout=$((n % 10 + 1))
      level=$((layout + 14 * (n / 10 % 9)))
      echo "set static GuiManagers.lvlNumber $level"
      echo "lives 3"
      echo "frames 2"
      echo "teleport TractorRig/Tractor to Environments/Layout$layout/ParkingZone"
      for _ in $(seq 1 40); do
        frame=$((frame + 1))
        value=$((run * 100000 + frame))
        for k in a b c d; do
          echo "set pref int crash.$k $value"
        done
        echo "frames 1"
      done
      echo "until active Canvas/CompletePanel true within 15"
      echo "restart"
    done
  } >"$file"
}

# What the kill left, as any program opening the file would find it: "key value" lines of the
# keys that are checked (none for a file killed before its table was made).
read_save() {
  sqlite3 "$1" "SELECT key || ' ' || value FROM progress WHERE key IN
    ('crash.a','crash.b','crash.c','crash.d','totalCash','Completedscore','levels0')
    ORDER BY key" 2>/dev/null || true
}

value_of() {
  awk -v k="$1" '$1 == k { print $2 }' <<<"$2"
}

# One folder's share of the runs; writes "ok KIND MS" or "FAIL ..." lines to its log.
play_folder() {
  set +e  # every step below checks its own outcome
  local slot=$1 count=$2
  local dir=$work/folder$slot
  local save=$dir/save last_marker=0 last_cash=0 last_score=0 last_levels=0
  mkdir -p "$dir"
  RANDOM=$((slot * 7919 + $$))
  for ((i = 0; i < count; i++)); do
    local run=$((slot * count + i))
    write_play "$run" "$dir/play.scn"
    local ms kind
    if [ $((i % 25)) -eq 0 ]; then
      # Now and then a first start on an empty folder, killed while the save is made.
      rm -rf "$save"
      last_marker=0 last_cash=0 last_score=0 last_levels=0
      ms=$((RANDOM % 40))
      kind=create
    elif [ $((RANDOM % 3)) -eq 0 ]; then
      ms=$((RANDOM % 40))
      kind=startup
    else
      ms=$((40 + RANDOM % 860))
      kind=play
    fi
    "$game" --headless --quiet --scene GP1 --script "$dir/play.scn" --save-dir "$save" \
      >/dev/null 2>&1 &
    local pid=$!
    sleep "$(printf '0.%03d' "$ms")"
    kill -KILL "$pid" 2>/dev/null || true
    local status=0
    wait "$pid" 2>/dev/null || status=$?
    if [ "$status" -ne 137 ]; then
      kind=finished  # the play ended before the kill came
    fi
    local file=$save/progress.db
    if [ ! -e "$file" ]; then
      echo "ok $kind $ms nofile"
      continue
    fi
    # The checks look at a copy, so the game's own next start sees the file as the kill left
    # it; opening the copy does what any opener does first (finish a cut-short commit).
    rm -rf "$dir/copy"
    cp -r "$save" "$dir/copy"
    local check
    check=$(sqlite3 "$dir/copy/progress.db" "PRAGMA integrity_check" 2>&1)
    if [ "$check" != "ok" ]; then
      echo "FAIL run $run ($kind, ${ms} ms): integrity_check: $check"
      cp -r "$save" "$work/failed-run$run"
      continue
    fi
    local found
    found=$(read_save "$dir/copy/progress.db")
    local a b c d cash score levels
    a=$(value_of crash.a "$found")
    b=$(value_of crash.b "$found")
    c=$(value_of crash.c "$found")
    d=$(value_of crash.d "$found")
    cash=$(value_of totalCash "$found")
    score=$(value_of Completedscore "$found")
    levels=$(value_of levels0 "$found")
    if [ "$a" != "$b" ] || [ "$a" != "$c" ] || [ "$a" != "$d" ]; then
      echo "FAIL run $run ($kind, ${ms} ms): a torn frame: $a $b $c $d"
      continue
    fi
    a=${a:-0} cash=${cash:-0} score=${score:-0} levels=${levels:-0}
    if [ "$a" -lt "$last_marker" ] || [ "$cash" -lt "$last_cash" ] ||
      [ "$score" -lt "$last_score" ] || [ "$levels" -lt "$last_levels" ]; then
      echo "FAIL run $run ($kind, ${ms} ms): went back: marker $last_marker->$a" \
        "cash $last_cash->$cash score $last_score->$score levels0 $last_levels->$levels"
      continue
    fi
    # The next start: the game must find the same values and say nothing about the save.
    {
      echo "expect nolog \"progress:\""
      echo "expect nolog \"lives:\""
      echo "expect pref int crash.a == $a"
      echo "expect pref int totalCash == $cash"
      echo "expect pref int Completedscore == $score"
      echo "expect pref int levels0 == $levels"
    } >"$dir/check.scn"
    if ! "$game" --headless --quiet --scene GP1 --script "$dir/check.scn" --save-dir "$save" \
      >"$dir/check.out" 2>&1; then
      echo "FAIL run $run ($kind, ${ms} ms): the reopen: $(grep FAIL "$dir/check.out" | head -3)"
      continue
    fi
    if compgen -G "$save/progress.db.broken-*" >/dev/null; then
      echo "FAIL run $run ($kind, ${ms} ms): a save was moved aside"
      continue
    fi
    if [ "$a" -gt "$last_marker" ]; then
      kind="$kind progressed"
    fi
    last_marker=$a last_cash=$cash last_score=$score last_levels=$levels
    echo "ok $kind $ms"
  done >"$dir/results"
  echo "folder $slot: cash $last_cash, score $last_score, levels0 $last_levels" >"$dir/summary"
}

per=$(((runs + folders - 1) / folders))
echo "crash test: $((per * folders)) plays on $folders save folders"
start=$(date +%s)
for ((s = 0; s < folders; s++)); do
  play_folder "$s" "$per" &
done
wait
elapsed=$(($(date +%s) - start))

cat "$work"/folder*/results >"$work/all"
total=$(wc -l <"$work/all")
failed=$(grep -c '^FAIL' "$work/all" || true)
startup=$(grep -c '^ok startup' "$work/all" || true)
create=$(grep -c '^ok create' "$work/all" || true)
play=$(grep -c '^ok play' "$work/all" || true)
finished=$(grep -c '^ok finished' "$work/all" || true)
progressed=$(grep -c 'progressed' "$work/all" || true)
nofile=$(grep -c 'nofile' "$work/all" || true)
grep '^FAIL' "$work/all" || true
cat "$work"/folder*/summary
echo "crash test: $total kills in ${elapsed} s: $create while a new save was made ($nofile" \
  "before the file existed), $startup in the first 40 ms of a start, $play during play," \
  "$finished plays ended before their kill;" \
  "$progressed saved progress since the kill before; $failed failed"
if [ "$failed" -ne 0 ] || [ "$total" -ne $((per * folders)) ]; then
  echo "crash test: the saves are kept in $work"
  exit 1
fi
rm -rf "$work"
