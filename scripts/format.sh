#!/usr/bin/env bash
# Formats every C++ source with the repo's .clang-format; with --check, changes nothing and
# fails (listing the files) when a source is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(find src tests bench \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
if [ "${1:-}" = "--check" ]; then
  if ! report=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
    echo "format: not formatted (run scripts/format.sh):" >&2
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
    exit 1
  fi
  echo "format: ${#sources[@]} sources formatted"
else
  clang-format -i "${sources[@]}"
fi
