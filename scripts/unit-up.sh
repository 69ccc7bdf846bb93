#!/usr/bin/env bash
# Installs what is missing, builds, lays out ./unit-root once and boots the unit with its console.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" --programs
unit="$top/build/sim/unit"
root="${UNIT_ROOT_DIR:-$top/unit-root}"
if [ ! -e "$root/unit.conf" ]; then
  "$unit" init "$root"
fi
exec "$unit" run "$root" "$@"
