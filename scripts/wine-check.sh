#!/usr/bin/env bash
# The Wine check: Homedeck, Wardkeep and the stand-ins of the Windows cross build, run under Wine
# on a unit's device tree, must show the screens the unit shows.
#
#   1. `unit init` lays out a root; on copies of it `unit shot` takes the home screen 6 s after
#      power-on and `unit script` the volume bar after a volume key, then DMB after a tap.
#   2. A copy of the root gets the .exe files where its program manifests were (the manifest
#      stays beside as <file>.exe.unit), a fresh Wine prefix maps drive U: to its device tree and
#      holds its registry.reg; Homedeck is started on Xvfb (800 x 480) and boots the rest.
#   3. The layer's own checks (layer-check.exe). Home screen: the screen equals the unit's, the
#      clock and the GPS icon masked, 0 differing pixels; IOControl.dll recorded the boot's
#      calls. Volume key (posted to "HX_Wardkeep" as the unit's key source does, wine-probe):
#      the bar's window rectangle and the changed pixels equal the unit's, and so does the
#      screen. Tap on DMB (a real X pointer click, xdotool): "DMB_MAIN" is made by Dmb.exe, and
#      Wardkeep's settings file then is the unit's, byte for byte.
# Every picture goes to build-win32/wine-check/ (wine-*.png, unit-*.png, and diff-*.png for a
# comparison that failed); logs too (debug.log, io.trace, wine.log). Exit 0 when every check
# held, 1 when one failed.
#   scripts/wine-check.sh [--no-build]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=1
for arg in "$@"; do
  case "$arg" in
    --no-build) build=0 ;;
    *) echo "usage: scripts/wine-check.sh [--no-build]" >&2; exit 2 ;;
  esac
done
if [ "$build" = 1 ]; then
  "$top/scripts/build.sh" --programs
  "$top/scripts/build-win32.sh"
else
  "$top/scripts/install-deps.sh" win32
fi
unit="$top/build/sim/unit"
bin="$top/build-win32/bin"
compare=(python3 "$top/scripts/wine/screen_compare.py")
work="$top/build-win32/wine-check"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
for needed in "$unit" "$bin/Homedeck.exe" "$bin/wine-probe.exe" "$wine"; do
  [ -e "$needed" ] || { echo "wine-check: $needed is missing" >&2; exit 1; }
done

# The clock (AM/PM and four digits) and the GPS icon: the Wine run has the host's time and no
# GPS receiver.
masks=(--mask 24,16,159,38 --mask 675,17,20,21)

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
failed=0
fail() { echo "wine-check: FAILED: $*"; failed=1; }
note() { echo "wine-check: $*" | tee -a "$work/result.txt"; }
probe() { "$wine" "$bin/wine-probe.exe" "$@"; }

# ---- 1. the unit's reference ----
"$unit" init "$work/root" >/dev/null
cp -a "$work/root" "$work/root-wine"
cp -a "$work/root" "$work/root-unit"
cp -a "$work/root" "$work/root-shot"
"$unit" shot "$work/root-shot" "$work/unit-home.png" --wait 6000 >/dev/null
cat > "$work/reference.scn" <<'EOF'
boot
wait 6000
screenshot unit-before-key
hardkey 0x78
wait 300
screenshot unit-volume
wait 2500
expect hidden "HX_Wardkeep"
tap 65 242
wait 4000
expect window "DMB_MAIN"
expect process "Dmb.exe"
screenshot unit-dmb
EOF
"$unit" script "$work/root-unit" "$work/reference.scn" --in-place --shots "$work" --trace "$work/unit.trace" \
  >"$work/unit-script.log" 2>&1 ||
  { cat "$work/unit-script.log"; echo "wine-check: the unit's own run failed" >&2; exit 1; }
unit_bar=$("${compare[@]}" changed "$work/unit-before-key.png" "$work/unit-volume.png" "${masks[@]}")

# ---- 2. the programs on the device tree, a Wine prefix, Xvfb ----
device="$work/root-wine/device"
while IFS= read -r -d '' file; do
  program=$(sed -n 's/^[[:space:]]*program[[:space:]]*=[[:space:]]*\([^[:space:]]*\).*/\1/p' "$file" | head -1)
  case "$program" in
    homedeck) exe=Homedeck.exe ;;
    wardkeep) exe=Wardkeep.exe ;;
    standin) exe=standin.exe ;;
    *) echo "wine-check: $file names no program of the cross build (\"$program\")" >&2; exit 1 ;;
  esac
  mv "$file" "$file.unit"
  cp "$bin/$exe" "$file"
  cp -n "$bin/IOControl.dll" "$(dirname "$file")/"
done < <(find -L "$device" -type f -iname '*.exe' -print0)

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

"$wine" wineboot --init >"$work/wine.log" 2>&1
ln -sfn "$device" "$WINEPREFIX/dosdevices/u:"
(cd "$work/root-wine" && "$wine" regedit /S registry.reg) >>"$work/wine.log" 2>&1
boot_version=$(sed -n 's/^[[:space:]]*bootloader_version[[:space:]]*=[[:space:]]*\([0-9]*\).*/\1/p' "$work/root/unit.conf")
export UNIT_DEBUG_LOG="Z:${work//\//\\}\\debug.log" UNIT_IO_TRACE="Z:${work//\//\\}\\io.trace"
export UNIT_IO_BOOT_VERSION="${boot_version:-3}"

shot() { xwd -root -silent -display "$DISPLAY" >"$work/$1.xwd" && "${compare[@]}" topng "$work/$1.xwd" "$work/$1.png"; }
# Takes pictures until the screen equals the unit's picture (masked) or LIMIT seconds passed;
# the screen may still be settling (programs starting, first paints).
settle() {
  local name=$1 reference=$2 limit=$3 start=$SECONDS
  while :; do
    shot "$name"
    if "${compare[@]}" diff "$work/$reference.png" "$work/$name.png" "${masks[@]}" >"$work/$name.diff.txt"; then
      return 0
    fi
    if [ $((SECONDS - start)) -ge "$limit" ]; then
      "${compare[@]}" diff "$work/$reference.png" "$work/$name.png" "${masks[@]}" \
        --picture "$work/diff-$name.png" >"$work/$name.diff.txt" || true
      return 1
    fi
    sleep 1
  done
}

# The layer's own checks first (layer-check.exe: broadcasts, frame style, registry paths, command
# line, UTF-8 text, CE-only functions), on the same desktop.
if "$wine" "$bin/layer-check.exe" >"$work/layer-check.txt" 2>&1; then
  note "desktop layer: $(tail -1 "$work/layer-check.txt" | tr -d '\r')"
else
  grep FAILED "$work/layer-check.txt" || true
  fail "desktop layer: $(tail -1 "$work/layer-check.txt" | tr -d '\r') (see $work/layer-check.txt)"
fi

# The device tree is the current drive: "\DataStorage\SConfig.cfg" is U:\DataStorage\SConfig.cfg.
(cd "$device" && exec "$wine" 'U:\ResidentFlash\Homedeck.exe') >>"$work/wine.log" 2>&1 &

# ---- 3. the checks ----
masked="masked: clock 24,16 159x38, GPS icon 675,17 20x21"
if probe wait HX_HOMEDECK 60000 shown && probe wait HX_Wardkeep 60000; then
  if settle wine-home unit-home 60; then
    note "home screen: $(head -1 "$work/wine-home.diff.txt") ($masked)"
  else
    fail "home screen: $(tr '\n' ' ' <"$work/wine-home.diff.txt")(pictures in $work)"
  fi
else
  fail "Homedeck and Wardkeep did not come up within 60 s (see $work/wine.log, $work/debug.log)"
fi

# The device library recorded the programs' calls in the unit's trace format.
for line in "io Wardkeep.exe SetBootingDone" "io Wardkeep.exe GetBootloaderVersion -> ${UNIT_IO_BOOT_VERSION}" \
  "io Homedeck.exe GetRearCamStatus -> 0"; do
  grep -q -- "$line" "$work/io.trace" 2>/dev/null || fail "IOControl.dll recorded no \"$line\" (see $work/io.trace)"
done
# Wardkeep's start-up calls, up to SetBootingDone, are the unit's, one for one (waveOutSetVolume is
# the system's wave-out device on Windows, not the library's).
boot_calls() { grep -o 'io Wardkeep\.exe .*' "$1" | grep -v waveOutSetVolume | sed '/SetBootingDone/q'; }
if [ "$(boot_calls "$work/io.trace")" != "$(boot_calls "$work/unit.trace")" ]; then
  diff <(boot_calls "$work/unit.trace") <(boot_calls "$work/io.trace") || true
  fail "Wardkeep's start-up device calls differ from the unit's (unit.trace, io.trace)"
fi
[ "$failed" = 0 ] && note "device library: $(wc -l <"$work/io.trace") calls recorded; Wardkeep's" \
  "$(boot_calls "$work/io.trace" | wc -l) start-up calls are the unit's"

if [ "$failed" = 0 ]; then
  probe post HX_Wardkeep 1528 0x78 0
  if probe wait HX_Wardkeep 10000 shown; then
    sleep 0.3
    wine_rect=$(probe rect HX_Wardkeep | tr -d '\r' | cut -d' ' -f2-)
    settle wine-volume unit-volume 2 && volume_same=1 || volume_same=0
    wine_bar=$("${compare[@]}" changed "$work/wine-home.png" "$work/wine-volume.png" "${masks[@]}")
    if [ "$wine_rect" = "$unit_bar" ] && [ "$wine_bar" = "$unit_bar" ] && [ "$volume_same" = 1 ]; then
      note "volume bar: window $wine_rect, changed pixels $wine_bar, the unit's $unit_bar;" \
        "screen $(head -1 "$work/wine-volume.diff.txt")"
    else
      fail "volume bar: window $wine_rect, changed pixels $wine_bar, the unit's $unit_bar;" \
        "$(tr '\n' ' ' <"$work/wine-volume.diff.txt")"
    fi
  else
    fail "volume key: the volume bar \"HX_Wardkeep\" was not shown within 10 s"
  fi
fi

if [ "$failed" = 0 ]; then
  probe wait HX_Wardkeep 10000 hidden || fail "the volume bar was still shown 10 s after the key"
  xdotool mousemove 65 242 click 1
  if probe wait DMB_MAIN 30000; then
    owner=$(probe owner DMB_MAIN | tr -d '\r')
    shot wine-dmb
    [ "$owner" = Dmb.exe ] && note "tap on DMB: \"DMB_MAIN\" made by $owner" ||
      fail "tap on DMB: \"DMB_MAIN\" was made by \"$owner\", not Dmb.exe"
    # Wardkeep saves its settings half a second after the last change (the volume, DMB as the
    # last application): the file is the unit's, byte for byte.
    settings="device/DataStorage/SConfig.cfg"
    for _ in $(seq 50); do
      cmp -s "$work/root-unit/$settings" "$work/root-wine/$settings" && break
      sleep 0.2
    done
    if cmp -s "$work/root-unit/$settings" "$work/root-wine/$settings"; then
      note "settings: \\DataStorage\\SConfig.cfg ($(stat -c %s "$work/root-wine/$settings") bytes) is the unit's"
    else
      cmp "$work/root-unit/$settings" "$work/root-wine/$settings" || true
      fail "settings: \\DataStorage\\SConfig.cfg differs from the unit's"
    fi
  else
    shot wine-dmb
    fail "tap on DMB: no \"DMB_MAIN\" within 30 s"
  fi
fi

rm -f "$work"/*.xwd
if [ "$failed" = 0 ]; then
  echo "wine-check: passed (pictures and logs in $work)"
else
  echo "wine-check: failed (pictures and logs in $work)"
fi
exit "$failed"
