#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of fuzz/ with clang's libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into build-fuzz/, then runs each for a bounded time.
#
#   scripts/fuzz.sh [TARGET...]        all targets when none is named
#
# WORDROP_FUZZ_SECONDS   run time of each target (default 60)
# WORDROP_FUZZ_JOBS      targets run at once (default: all of them)
#
# The targets are those fuzz/CMakeLists.txt lists, built by the fuzz preset.
# Each target starts from its kept seeds in fuzz/corpus/<target>/ and from what earlier runs
# found, in build-fuzz/corpus/<target>/, where new inputs go; the kept seeds are never written.
# An input that breaks a property lands in build-fuzz/artifacts/<target>/, and the script exits
# non-zero. Each run's log is build-fuzz/logs/<target>.log.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$root/build-fuzz # the fuzz preset's folder
seconds=${WORDROP_FUZZ_SECONDS:-60}

# clang for the compiler, libclang-rt-14-dev for libFuzzer and the sanitizer runtimes (only
# recommended by clang, so named here), llvm-14 for llvm-symbolizer, which puts names and lines
# into the reports.
"$root/scripts/setup.sh" fuzz clang libclang-rt-14-dev llvm-14

all_targets=()
for program in "$build_dir"/fuzz/fuzz_*; do
    if [ -f "$program" ] && [ -x "$program" ]; then all_targets+=("${program##*/fuzz_}"); fi
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
jobs=${WORDROP_FUZZ_JOBS:-${#targets[@]}}

for target in "${targets[@]}"; do
    [ -f "$build_dir/fuzz/fuzz_$target" ] || {
        echo "no such fuzz target: $target (there are: ${all_targets[*]})" >&2
        exit 2
    }
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14 || true)}

# The targets rewrite the word list files for every input; memory is the cheapest place for
# them, since the store syncs each write to the disk.
scratch=$(mktemp -d /dev/shm/wordrop-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

mkdir -p "$build_dir/logs"
run() {
    local target=$1
    mkdir -p "$build_dir/corpus/$target" "$build_dir/artifacts/$target"
    "$build_dir/fuzz/fuzz_$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build_dir/artifacts/$target/" \
        "$build_dir/corpus/$target" "$root/fuzz/corpus/$target" \
        >"$build_dir/logs/$target.log" 2>&1
}

echo "Fuzzing ${targets[*]} for ${seconds} s each, $jobs at a time"
declare -A status
running=()
for target in "${targets[@]}"; do
    run "$target" &
    running+=("$!:$target")
    if [ ${#running[@]} -ge "$jobs" ]; then
        entry=${running[0]}
        running=("${running[@]:1}")
        if wait "${entry%%:*}"; then status[${entry#*:}]=0; else status[${entry#*:}]=$?; fi
    fi
done
for entry in "${running[@]}"; do
    if wait "${entry%%:*}"; then status[${entry#*:}]=0; else status[${entry#*:}]=$?; fi
done

failed=0
for target in "${targets[@]}"; do
    log="$build_dir/logs/$target.log"
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    corpus=$(find "$build_dir/corpus/$target" -type f | wc -l)
    if [ "${status[$target]}" -eq 0 ]; then
        echo "$target: ok, ${runs:-?} runs; $last; $corpus inputs in $build_dir/corpus/$target"
    else
        failed=1
        echo "$target: FAILED (status ${status[$target]}); see $log and $build_dir/artifacts/$target/"
        grep -E 'ERROR|property does not hold|runtime error|SUMMARY' "$log" | head -n 5 || true
    fi
done
exit "$failed"
