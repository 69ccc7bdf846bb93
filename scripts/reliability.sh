#!/usr/bin/env bash
# Power cuts, a long run, named pipes in place of the unit's files and settings files of the
# wrong length on a real unit, with the counts that docs/RELIABILITY.md quotes.
#   scripts/reliability.sh [--long] [--seed S] [BUILD_DIR]
# Short form (CI): 50 power cuts and 1 hour of unit time, about a minute each.
# --long: 1000 power cuts and 24 hours of unit time (about 5 and 17 minutes of wall time).
# Builds the two harnesses (and the programs they run) in BUILD_DIR (default: build) first.
# Exit status: 0 nothing was lost, 1 a harness found a fault, 2 a harness could not run.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
cuts=(--cuts 50)
hours=(--hours 1 --warm-up 5)
seed=1
while [ $# -gt 0 ]; do
  case "$1" in
    --long) cuts=(--long); hours=(--long) ;;
    --seed) seed=${2:?--seed wants a number}; shift ;;
    -*) echo "usage: scripts/reliability.sh [--long] [--seed S] [BUILD_DIR]" >&2; exit 2 ;;
    *) build=$1 ;;
  esac
  shift
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null || exit 2
fi
cmake --build "$build" --target powercut longrun unit_programs -j "$(nproc)" >/dev/null || exit 2

status=0
run() {
  local name=$1; shift
  echo "== $name: $*"
  "$@"
  local rc=$?
  [ $rc -gt $status ] && status=$rc
  return 0
}
run "power cuts" "$build/bin/powercut" "${cuts[@]}" --seed "$seed"
run "long run" "$build/bin/longrun" "${hours[@]}" --seed "$seed"
run "special files" "$top/scripts/special-files.sh" "$build"
run "settings of the wrong length" "$top/scripts/settings-damage.sh" "$build"
exit $status
