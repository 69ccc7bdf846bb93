#!/usr/bin/env bash
# The cross build for 64-bit Windows (build-win32/): Homedeck.exe, Wardkeep.exe, standin.exe and
# IOControl.dll (and the Wine check's wine-probe.exe and layer-check.exe), built with Debian's
# mingw-w64 against the real Windows headers (platform/win32, cmake/mingw-w64-x86_64.cmake).
# The volume-bar bitmaps Wardkeep embeds are painted by the host build's skin generator
# (build/), which is built first for that alone.
#   scripts/build-win32.sh          build; the programs land in build-win32/bin/
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/install-deps.sh" win32
jobs=${JOBS:-$(nproc)}
host="$top/build"
cmake -S "$top" -B "$host" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
cmake --build "$host" -j "$jobs" --target unit_volumebar_bitmaps
dir="$top/build-win32"
cmake -S "$top" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DUNIT_VOLUMEBAR_BITMAP_DIR="$host/sim/skin/volumebar" >/dev/null
cmake --build "$dir" -j "$jobs"
made=(Homedeck.exe Wardkeep.exe standin.exe IOControl.dll wine-probe.exe layer-check.exe)
for file in "${made[@]}"; do
  if [ ! -f "$dir/bin/$file" ]; then
    echo "build-win32: $dir/bin/$file was not made" >&2
    exit 1
  fi
done
echo "build-win32: ${made[*]} in $dir/bin"
