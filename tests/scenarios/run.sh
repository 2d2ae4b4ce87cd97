#!/usr/bin/env bash
# Runs one scenario script headless with a fresh save folder.
# usage: run.sh FARMGAME SCRIPT WORKDIR
set -euo pipefail
game=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
exec "$game" --headless --quiet --script "$script" --save-dir "$work/save"
