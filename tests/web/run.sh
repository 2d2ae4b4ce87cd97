#!/usr/bin/env bash
# The browser build's tests (after scripts/web.sh has built build/web/):
# 1. the page in headless Chromium on SwiftShader, played through real pointer events
#    (tests/web/browser_test.mjs; screenshots and figures in build/web-test/);
# 2. the headless scenario runner built to wasm, under node, on two of the repo's scenario
#    scripts: its report must be the desktop runner's, line for line.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)
if [ "$jobs" -gt 8 ]; then
  jobs=8
fi

# puppeteer-core drives Debian's chromium; it is kept in the build tree.
modules=build/web-deps/node
if [ ! -e "$modules/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$modules"
  echo '{ "name": "farmgame-web-test", "private": true }' >"$modules/package.json"
  npm install --prefix "$modules" --no-audit --no-fund --silent puppeteer-core@25 >/dev/null
fi

status=0
rm -rf build/web-test
echo "web test: the page in headless chromium"
node tests/web/browser_test.mjs build/web build/web-test "$modules" /usr/bin/chromium || status=1

# The desktop runner to compare with.
if [ ! -x build/src/app/farmgame ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs" --target farmgame
fi
work=build/web-test/scenarios
mkdir -p "$work"
# The wasm runner as a program, as the scenario scripts' runner expects one.
runner=$work/farmgame-node
printf '#!/bin/sh\nexec node %s "$@"\n' "$PWD/build/web-build/src/app/farmgame-node.js" >"$runner"
chmod +x "$runner"
passed=0
failed=0
for script in tests/scenarios/privacy_first_run.scn tests/scenarios/new_player_first_level.scn; do
  name=$(basename "$script" .scn)
  mkdir -p "$work/$name"
  native_status=0
  wasm_status=0
  bash tests/scenarios/run.sh build/src/app/farmgame "$script" "$work/$name/native" \
    >"$work/$name/native.txt" 2>&1 || native_status=$?
  bash tests/scenarios/run.sh "$runner" "$script" "$work/$name/wasm" \
    >"$work/$name/wasm.txt" 2>&1 || wasm_status=$?
  if [ "$wasm_status" = "$native_status" ] && [ "$native_status" = 0 ] &&
    diff -u "$work/$name/native.txt" "$work/$name/wasm.txt" >"$work/$name/diff.txt"; then
    echo "ok: $name under node reports what the desktop runner reports ($(tail -n 1 "$work/$name/wasm.txt"))"
    passed=$((passed + 1))
  else
    echo "FAIL: $name under node (exit $wasm_status) differs from the desktop runner (exit $native_status):"
    cat "$work/$name/diff.txt"
    failed=$((failed + 1))
    status=1
  fi
done
echo "$passed passed, $failed failed"
exit "$status"
