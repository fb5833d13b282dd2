#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The word list screen at size, from the bench build (scripts/bench.sh makes build-bench/): the
# first frame on 10 and on 1,000,000 records and a narrowing by a letter on 1,000,000 (Google
# Benchmark, offscreen), then the peak memory of the title screen and of the word list screen
# over the same lists, each case a process of its own.
#
#   bench/word_list_bench.sh [BUILD_DIR]    build-bench/ unless named
set -euo pipefail
export LC_ALL=C QT_QPA_PLATFORM=offscreen

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench=${1:-$root/build-bench}/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench/wordrop-bench-word-list" --benchmark_repetitions="${WORDROP_BENCH_REPETITIONS:-9}" \
    --benchmark_min_time="${WORDROP_BENCH_MIN_TIME:-0.2}" --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true 2> >(grep -v 'This plugin does not support' >&2)

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "peak memory (VmHWM, median of 5 processes each)"
for n in 10 1000000; do
    mkdir -p "$work/$n"
    "$bench/wordrop-word-list-peak" write "$n" "$work/$n"
    title=$(for _ in 1 2 3 4 5; do "$bench/wordrop-word-list-peak" title "$work/$n" 2>/dev/null; done | median)
    list=$(for _ in 1 2 3 4 5; do "$bench/wordrop-word-list-peak" wordlist "$work/$n" 2>/dev/null; done | median)
    awk -v n="$n" -v t="$title" -v l="$list" 'BEGIN {
        printf "%8d records: title %.1f MB, word list %.1f MB, %.1f MB above (goal: 60)\n",
            n, t / 1024, l / 1024, (l - t) / 1024 }'
done
