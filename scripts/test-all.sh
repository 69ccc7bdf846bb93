#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. The tests run on the sanitizer build
# (build-sanitize/: AddressSanitizer and UBSan, clang when installed): the same tests as on the
# optimised build, with memory and undefined-behaviour faults caught as well, from one build.
# Arguments go to ctest (-R NAME, -L LABEL ...).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" --sanitize
cd "$top/build-sanitize"
# Leak checks are off: killed and crashed programs are part of the tests. The fuzzers keep theirs.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --output-on-failure -j "$(nproc)" "$@"
