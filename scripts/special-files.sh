#!/usr/bin/env bash
# A named pipe in place of each file of a unit, one at a time: every file of the device tree and
# the cards of a unit that has booted once (so the settings files exist), plus the files the
# programs write later. Each run boots the unit on the pipe, lets 10 s of unit time pass and
# asks Homedeck and Wardkeep for an answer. A run that freezes (stopped by the turn limit, or
# not done within 120 s of wall time) counts as a failure.
#   scripts/special-files.sh [BUILD_DIR] [JOBS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-sanitize}
jobs=${2:-4}
unit="$build/sim/unit"
work=$(mktemp -d "${TMPDIR:-/tmp}/special-files-XXXXXX")
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

"$unit" init "$work/root" >/dev/null
printf 'boot\nwait 10000\n' >"$work/boot.scn"
"$unit" script "$work/root" "$work/boot.scn" --in-place >/dev/null
{
  (cd "$work/root/device" && find . -type f | sed 's|^\.||')
  (cd "$work/root/cards/sd" && find . -type f | sed 's|^\.|/SDMMC DISK|')
  printf '%s\n' /DataStorage/SConfig.cfg.tmp /SConfig.cfg.tmp /DataStorage/audio.conf \
    /DataStorage/audio01.album /RAMDISK/Mp3PlayList.txt "/SDMMC DISK/TRIP/trip.cfg"
} | sort -u | tr '/' '\\' >"$work/paths"

n=0
while IFS= read -r path; do
  n=$((n + 1))
  {
    printf 'file "%s" fifo\nboot\nwait 10000\n' "$path"
    printf 'send "HX_HOMEDECK" WM_NULL 0 0\nsend "HX_Wardkeep" WM_NULL 0 0\n'
  } >"$work/$n.scn"
  printf '%s\t%s\n' "$n" "$path" >>"$work/index"
done <"$work/paths"

run_one() {
  local scn=$1 out=${1%.scn}.out status=0
  timeout 120 "$unit" script "$2" "$scn" >"$out" 2>&1 || status=$?
  if [ "$status" = 124 ] || grep -q "kept the turn" "$out"; then echo froze >"${out%.out}.verdict"
  elif grep -q "^ok " "$out"; then echo answered >"${out%.out}.verdict"
  else echo held >"${out%.out}.verdict"; fi
}
export -f run_one
export unit
ls "$work"/*.scn | grep -v boot.scn | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$work/root"

answered=0 held=0 froze=0
while IFS=$'\t' read -r i path; do
  verdict=$(cat "$work/$i.verdict")
  case $verdict in
    answered) answered=$((answered + 1)) ;;
    held) held=$((held + 1)); echo "held (a program did not start or answer): $path" ;;
    froze) froze=$((froze + 1)); echo "FROZE: $path"; sed 's/^/  /' "$work/$i.out" | head -20 ;;
  esac
done <"$work/index"
echo "$n paths: $answered with both programs answering, $held without one of them, $froze froze"
[ "$froze" = 0 ]
