#!/usr/bin/env bash
# Builds the project: scripts/build.sh [--sanitize]  (build/ or build-sanitize/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-sanitize"
  extra=(-DUNIT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$top" -B "$dir" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
