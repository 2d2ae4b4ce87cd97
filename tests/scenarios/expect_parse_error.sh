#!/usr/bin/env bash
# Runs a script that must not parse: exit status 2 and a message naming the line.
# usage: expect_parse_error.sh FARMGAME SCRIPT WORKDIR LINE
set -uo pipefail
game=$1
script=$2
work=$3
line=$4
rm -rf "$work"
mkdir -p "$work"
"$game" --headless --quiet --script "$script" --save-dir "$work/save" >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -ne 2 ]; then
  echo "expected exit status 2, got $status"
  cat "$work/out" "$work/err"
  exit 1
fi
if ! grep -q "line $line:" "$work/err"; then
  echo "the message does not name line $line:"
  cat "$work/err"
  exit 1
fi
if [ -s "$work/out" ]; then
  echo "the script ran commands although it did not parse:"
  cat "$work/out"
  exit 1
fi
