#!/usr/bin/env bash
# Builds the tests that exercise the threads of the kernel and of the client runtime with
# ThreadSanitizer (build-tsan, -DUNIT_TSAN=ON) and runs them. Every process writes its reports
# to one folder (the unit programs the tests start included, whose stderr the kernel captures);
# any report, or any failing test, makes the script exit non-zero.
#
#   scripts/tsan.sh [--no-build] [--console] [test-binary ...]
#
# --console adds the browser console's tests (the kernel on its own real-clock thread, driven
# from the HTTP and WebSocket server's threads); they need Boost.Asio built with TSan, which
# takes several minutes.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-tsan"
do_build=1
console=0
tests=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --no-build) do_build=0; shift ;;
        --console) console=1; shift ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        -*) echo "tsan.sh: unknown option $1" >&2; exit 2 ;;
        *) tests+=("$1"); shift ;;
    esac
done
if [[ ${#tests[@]} -eq 0 ]]; then
    tests=(kernel_protocol_tests kernel_tests framework_tests devices_kernel_tests screen_tests)
fi
if [[ $console -eq 1 ]]; then
    tests+=(console_tests)
fi

if [[ $do_build -eq 1 ]]; then
    mkdir -p "$build"
    cmake -S "$repo" -B "$build" -DUNIT_TSAN=ON >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log"; exit 1; }
    # The test binaries pull in the unit programs they start.
    cmake --build "$build" --target "${tests[@]}" -j "$(nproc)"
fi

logs="$build/tsan-reports"
rm -rf "$logs"
mkdir -p "$logs"
# halt_on_error=0: one run shows every race; the reports decide the result.
export TSAN_OPTIONS="log_path=$logs/report halt_on_error=0 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"

for test in "${tests[@]}"; do
    (
        rc=0
        "$build/bin/$test" --gtest_brief=1 >"$logs/$test.out" 2>&1 || rc=$?
        echo "$rc" >"$logs/$test.rc"
    ) &
done
wait

failed=0
for test in "${tests[@]}"; do
    rc="$(cat "$logs/$test.rc")"
    summary="$(grep -E '^\[  (PASSED|FAILED)  \]' "$logs/$test.out" | tr '\n' ' ')"
    printf '%-24s exit %-3s %s\n' "$test" "$rc" "$summary"
    [[ "$rc" == 0 ]] || failed=1
done

reports=("$logs"/report.*)
if [[ -e "${reports[0]}" ]]; then
    echo "ThreadSanitizer reports (${#reports[@]} processes):"
    for report in "${reports[@]}"; do
        echo "---- $report"
        grep -E 'WARNING: ThreadSanitizer|SUMMARY' "$report" || true
    done
    failed=1
else
    echo "no ThreadSanitizer reports"
fi
exit $failed
