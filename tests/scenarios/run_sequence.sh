#!/usr/bin/env bash
# Runs scenario scripts one after another as separate processes on one save folder, as a
# player who quits and starts the game again.
# usage: run_sequence.sh FARMGAME WORKDIR SCRIPT...
set -euo pipefail
game=$1
work=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
for script in "$@"; do
  "$game" --headless --quiet --script "$script" --save-dir "$work/save"
done
