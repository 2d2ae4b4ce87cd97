#!/usr/bin/env bash
# Runs one scenario script headless with a fresh save folder.
# usage: run.sh FARMGAME SCRIPT WORKDIR
# A first line "#!farmgame OPTIONS" gives the script its own options (--scene, --dt, --seed,
# --size), as a recording's first line does.
set -euo pipefail
game=$1
script=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
opts=()
first=$(head -n 1 "$script")
if [[ $first == '#!farmgame '* ]]; then
  # Words as a shell reads them, so a scene name with a blank can be quoted: --scene "Level 1".
  mapfile -t opts < <(xargs -n 1 printf '%s\n' <<< "${first#'#!farmgame '}")
  for o in "${opts[@]}"; do
    case $o in
      --scene|--dt|--seed|--size) ;;
      --*) echo "run.sh: option $o is not allowed in a script's first line" >&2; exit 2 ;;
    esac
  done
fi
exec "$game" --headless --quiet "${opts[@]}" --script "$script" --save-dir "$work/save"
