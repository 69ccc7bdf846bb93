#!/usr/bin/env bash
# The console's end-to-end test on a real unit, in headless chromium: boots a fresh unit with
# `unit run`, opens its console, taps DMB on the screen, presses volume up, moves the SD card.
#   scripts/console-e2e.sh [BUILD_DIR] [SHOTS_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
shots=${2:-}
root=$(mktemp -d)
port=$((18000 + RANDOM % 2000))
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
"$build/sim/unit" init "$root/unit" >/dev/null
"$build/sim/unit" run "$root/unit" --port "$port" >"$root/run.log" 2>&1 &
pid=$!
# The console answers only with its access token, which `unit run` keeps in ROOT/unit.token.
token=""
for _ in $(seq 50); do
  token=$(cat "$root/unit/unit.token" 2>/dev/null || true)
  [ -n "$token" ] && curl -sf -o /dev/null -H "Authorization: token $token" "http://127.0.0.1:$port/" && break
  sleep 0.2
done
timeout 300 "$top/tests/console/e2e/run-unit.sh" "http://127.0.0.1:$port/?token=$token" $shots
