#!/usr/bin/env bash
# Builds the project:
#   scripts/build.sh              everything, optimised (build/)
#   scripts/build.sh --programs   only the unit, its programs and the benchmarks (build/)
#   scripts/build.sh --sanitize   everything with AddressSanitizer and UBSan (build-sanitize/)
# The sanitizer build uses clang when it is installed: it compiles the tree in about two thirds
# of g++'s time, and a second compiler's warnings catch more than one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
# Optimised without debug information unless asked otherwise: the build stays quick on a
# small machine. BUILD_TYPE=RelWithDebInfo (or Debug) gives debuggable programs.
extra=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}")
targets=()
for arg in "$@"; do
  case "$arg" in
    --sanitize)
      dir="$top/build-sanitize"
      extra=(-DUNIT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1")
      if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
        extra+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
      fi
      ;;
    --programs) targets=(--target unit_programs) ;;
    *) echo "usage: scripts/build.sh [--sanitize] [--programs]" >&2; exit 2 ;;
  esac
done
# A folder configured with another compiler is configured afresh (CMake keeps one per folder).
if [ -f "$dir/CMakeCache.txt" ]; then
  want=$(printf '%s\n' "${extra[@]}" | sed -n 's/^-DCMAKE_CXX_COMPILER=//p')
  have=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")
  if [ -n "$want" ] && [ "$(basename "$have")" != "$want" ]; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
fi
cmake -S "$top" -B "$dir" "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
