#!/usr/bin/env bash
# Builds the project: scripts/build.sh [--sanitize]  (build/ or build-sanitize/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
# Optimised without debug information unless asked otherwise: the build stays quick on a
# small machine. BUILD_TYPE=RelWithDebInfo (or Debug) gives debuggable programs.
extra=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}")
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-sanitize"
  extra=(-DUNIT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1")
fi
cmake -S "$top" -B "$dir" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
