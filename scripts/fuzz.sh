#!/usr/bin/env bash
# Builds the libFuzzer targets (build-fuzz, clang, -DUNIT_FUZZ=ON) and runs every one of them
# for N seconds, at most JOBS at once, each from its seed corpus in tests/fuzz/corpus/<target>/.
# Prints, per target: runs executed, corpus size, crashes. Exits non-zero when any target found
# a crash, a sanitizer report, a leak, an input slower than 1 s (30 s for the registry, whose
# inputs may stand for a registry.reg of 512 KiB, see RegistryFuzzer.cpp) or ran out of memory.
#
#   scripts/fuzz.sh [--seconds N] [--jobs J] [--no-build] [target ...]
#
# New inputs and crash files go to build-fuzz/fuzz-work/<target>/ (the seed corpus in the
# repository is only read). A crash input is reproduced with
#   build-fuzz/bin/fuzz_<target> build-fuzz/fuzz-work/<target>/artifacts/crash-...
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-fuzz"
seconds=60
jobs=8
do_build=1
targets=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --seconds) seconds="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --no-build) do_build=0; shift ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if [[ ${#targets[@]} -eq 0 ]]; then
    for dir in "$repo"/tests/fuzz/corpus/*/; do
        targets+=("$(basename "$dir")")
    done
fi

if [[ $do_build -eq 1 ]]; then
    mkdir -p "$build"
    CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -DUNIT_FUZZ=ON >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log"; exit 1; }
    cmake --build "$build" --target unit_fuzzers -j "$(nproc)"
fi

# Options of a target beyond the common ones: input size limits and dictionaries.
target_options() {
    case "$1" in
        settings_file) echo "-max_len=201" ;;
        album) echo "-max_len=8192" ;;
        bmp) echo "-max_len=16384" ;;
        scenario) echo "-max_len=4096 -dict=$repo/tests/fuzz/dict/scenario.dict" ;;
        # A large shape takes a second or so in the fuzzing build (coverage hooks on every name
        # comparison), and many times that when every target shares two busy cores: the limit
        # (and the report of slow inputs) is there for a hang or a blow-up, not for speed. Slow
        # inputs are picked less often, so that the small ones still get most of the run.
        registry) echo "-max_len=65536 -timeout=30 -report_slow_units=30 -entropic_scale_per_exec_time=1 -dict=$repo/tests/fuzz/dict/registry.dict" ;;
        manifest) echo "-dict=$repo/tests/fuzz/dict/manifest.dict" ;;
        *) echo "" ;;
    esac
}

work="$build/fuzz-work"
# The stand-ins keep their files in TMPDIR: a memory file system keeps file-heavy targets fast.
scratch="$work/tmp"
if [[ -d /dev/shm && -w /dev/shm ]]; then
    scratch="$(mktemp -d /dev/shm/unit-fuzz-XXXXXX)"
fi
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT

run_target() {
    local target="$1"
    local exe="$build/bin/fuzz_$target"
    local dir="$work/$target"
    rm -rf "$dir/artifacts"
    mkdir -p "$dir/corpus" "$dir/artifacts" "$scratch/$target"
    local rc=0
    # shellcheck disable=SC2046
    TMPDIR="$scratch/$target" "$exe" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/artifacts/" $(target_options "$target") \
        "$dir/corpus" "$repo/tests/fuzz/corpus/$target" >"$dir/log" 2>&1 || rc=$?
    echo "$rc" >"$dir/rc"
}

missing=0
for target in "${targets[@]}"; do
    if [[ ! -x "$build/bin/fuzz_$target" ]]; then
        echo "fuzz.sh: no fuzzer for $target ($build/bin/fuzz_$target)" >&2
        missing=1
    fi
done
[[ $missing -eq 0 ]] || exit 1

echo "fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at once"
running=0
for target in "${targets[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [[ $running -ge $jobs ]]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

failed=0
printf '%-16s %12s %8s %8s  %s\n' target runs corpus crashes result
total_runs=0
for target in "${targets[@]}"; do
    dir="$work/$target"
    rc="$(cat "$dir/rc" 2>/dev/null || echo 99)"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)"
    runs="${runs:-0}"
    # The corpus libFuzzer kept at the end ("... corp: 123/45Kb ..."), seeds included.
    corpus="$(grep -o 'corp: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)"
    corpus="${corpus:-0}"
    crashes="$(find "$dir/artifacts" -type f | wc -l)"
    result=ok
    if [[ "$rc" != 0 || "$crashes" != 0 ]]; then
        result="FAILED (exit $rc; see $dir/log)"
        failed=1
    fi
    total_runs=$((total_runs + runs))
    printf '%-16s %12s %8s %8s  %s\n' "$target" "$runs" "$corpus" "$crashes" "$result"
done
echo "total runs: $total_runs"
exit $failed
