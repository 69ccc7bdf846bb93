#!/usr/bin/env bash
# Wardkeep's main settings file at every length but its own 96 bytes (0 to 95: a cut; 97: one
# byte too many), each beside a good backup: every boot must load the backup's settings (volume
# 3, not the main file's 5) and rewrite the main file from it.
#   scripts/settings-damage.sh [BUILD_DIR] [JOBS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-sanitize}
jobs=${2:-4}
unit="$build/sim/unit"
work=$(mktemp -d "${TMPDIR:-/tmp}/settings-damage-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
"$unit" init "$work/root" >/dev/null

backup=03000001000002006400000001000000010006000a000500080000000700000000000100000000000000000000e0554000000000006056409a999999993957409a99999999b958409a99999999395a400000000000005b400200010101000000
main=05${backup:2}00
for length in $(seq 0 97); do
  [ "$length" = 96 ] && continue
  hex=${main:0:$((length * 2))}
  {
    if [ "$length" = 0 ]; then printf 'file "\\DataStorage\\SConfig.cfg" text ""\n'
    else printf 'file "\\DataStorage\\SConfig.cfg" hex %s\n' "$hex"; fi
    printf 'file "\\SConfig.cfg" hex %s\nboot\nwait 3000\n' "$backup"
    printf 'send "HX_Wardkeep" GET_Wardkeep_INFO 100 0\nexpect result 3\n'
    printf 'expect file "\\DataStorage\\SConfig.cfg" hex %s\n' "$backup"
  } >"$work/cut_$length.scn"
done
ls "$work"/*.scn | xargs -P "$jobs" -n 8 "$unit" script "$work/root" >"$work/out" 2>&1 || true
ok=$(grep -c '^ok ' "$work/out" || true)
failed=$(grep -c '^FAILED\|^NOT RUN' "$work/out" || true)
grep '^FAILED\|^NOT RUN' "$work/out" || true
echo "97 main files of the wrong length: $ok loaded the backup, $failed did not"
[ "$failed" = 0 ] && [ "$ok" = 97 ]
