#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Each wordrop-words command beside its floor, wordrop-floor (plain C, the same reads, writes
# and syncs), on lists of 10^3, 10^6 and 10^7 records: count, list, check, an import of 1,000
# new words, a removal of one word and a replacement by a list of the same size. Each is timed
# from outside by wordrop-measure (wall clock from the fork to the end of the wait, and the
# processor time it used) and its peak memory read from the kernel, and shown as its cost above
# its own bare start: wordrop-words --version, and wordrop-floor with
# nothing to do. Launches alternate between the two, and every change starts from a fresh copy
# of the list. Run by scripts/bench.sh; prints the medians as a table.
#
#   floor_bench.sh BENCH_BUILD_DIR
#   WORDROP_FLOOR_SIZES  the list sizes (default "1000 1000000 10000000")
#   WORDROP_FLOOR_RUNS   launches of each side at each size (default 7; 3 at 10^7)
#   WORDROP_FLOOR_OPERATIONS  the operations to measure (default all)
set -euo pipefail
export LC_ALL=C

build_dir=$1
words=$build_dir/src/tools/wordrop-words
floor=$build_dir/bench/wordrop-floor
measure=$build_dir/bench/wordrop-measure
sizes=${WORDROP_FLOOR_SIZES:-1000 1000000 10000000}
work=$(mktemp -d "${TMPDIR:-/tmp}/wordrop-floor.XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One launch: appends "wall_ms cpu_ms peak_kB" to the file named first.
measure() {
    local into=$1
    shift
    "$measure" "$@" >"$work/measured" 2>"$work/err" || {
        echo "failed: $*" >&2
        cat "$work/err" >&2
        exit 1
    }
    sed -E 's/wall_ms=([0-9.]+) cpu_ms=([0-9.]+) peak_kb=([0-9]+)/\1 \2 \3/' "$work/measured" >>"$into"
}

# The command line of one side for one operation, run in a folder $list of n records.
side_of() {
    local side=$1 operation=$2 list=$3
    local program
    case $side in
    command) program=("$words" --folder "$list") ;;
    floor) program=("$floor") ;;
    esac
    case $operation in
    start) [ "$side" = command ] && echo "$words --version" || echo "$floor" ;;
    count | list | check)
        [ "$side" = command ] && echo "${program[*]} $operation" || echo "$floor $operation $list" ;;
    import | replace)
        local file=$work/$operation.txt
        [ "$side" = command ] && echo "${program[*]} $operation $file" ||
            echo "$floor $operation $list $file" ;;
    remove)
        [ "$side" = command ] && echo "${program[*]} remove $wanted" ||
            echo "$floor remove $list $wanted" ;;
    esac
}

# WORDROP_FLOOR_OPERATIONS names some of them (the bare start is always measured).
read -r -a operations <<<"start ${WORDROP_FLOOR_OPERATIONS:-count list check import remove replace}"
echo "| records | operation | command above its start: wall (ms) | floor: wall (ms) | command / floor | command: processor (ms) | floor: processor (ms) | command / floor | command's peak above its start (MiB) | floor's (MiB) | command / floor |"
echo "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for n in $sizes; do
    runs=${WORDROP_FLOOR_RUNS:-$([ "$n" -ge 10000000 ] && echo 3 || echo 7)}
    master=$work/master
    rm -rf "$master" "$work/list"
    mkdir -p "$master"
    "$floor" make "$master" "$n"
    # New words for the import (seven letters, none in the list) and a list of the same size
    # for the replacement (six letters, from far beyond the list's own).
    "$floor" text "$work/import.txt" 1000 1000000000
    "$floor" text "$work/replace.txt" "$n" 100000000
    wanted=$("$floor" word $((n / 2)))
    for operation in "${operations[@]}"; do
        for side in command floor; do rm -f "$work/$side.$operation"; done
        # One launch of each first, not counted, so that every measured one finds the files
        # cached.
        for ((run = 0; run <= runs; ++run)); do
            order=(command floor)
            ((run % 2)) && order=(floor command)
            for side in "${order[@]}"; do
                list=$master
                case $operation in
                import | remove | replace)
                    rm -rf "$work/list"
                    cp -r "$master" "$work/list"
                    list=$work/list
                    ;;
                esac
                # shellcheck disable=SC2046
                measure "$work/$side.$operation" $(side_of "$side" "$operation" "$list")
                [ "$run" -gt 0 ] || rm "$work/$side.$operation"
            done
        done
    done
    declare -A ms cpu kb
    for side in command floor; do
        for operation in "${operations[@]}"; do
            ms[$side.$operation]=$(cut -d' ' -f1 "$work/$side.$operation" | median)
            cpu[$side.$operation]=$(cut -d' ' -f2 "$work/$side.$operation" | median)
            kb[$side.$operation]=$(cut -d' ' -f3 "$work/$side.$operation" | median)
        done
    done
    for operation in "${operations[@]:1}"; do
        awk -v n="$n" -v op="$operation" \
            -v ct="${ms[command.$operation]}" -v cs="${ms[command.start]}" \
            -v ft="${ms[floor.$operation]}" -v fs="${ms[floor.start]}" \
            -v cc="${cpu[command.$operation]}" -v ccs="${cpu[command.start]}" \
            -v fc="${cpu[floor.$operation]}" -v fcs="${cpu[floor.start]}" \
            -v cm="${kb[command.$operation]}" -v cms="${kb[command.start]}" \
            -v fm="${kb[floor.$operation]}" -v fms="${kb[floor.start]}" '
            function above(a, b) { return (a > b) ? a - b : 0 }
            function ratio(a, b) { return (b > 0.05) ? sprintf("%.2f", a / b) : "-" }
            BEGIN {
                c = above(ct, cs); f = above(ft, fs); p = above(cc, ccs); q = above(fc, fcs)
                m = above(cm, cms) / 1024; g = above(fm, fms) / 1024
                printf "| %d | %s | %.2f | %.2f | %s | %.2f | %.2f | %s | %.1f | %.1f | %s |\n", n, op, c, f, ratio(c, f), p, q, ratio(p, q), m, g, ratio(m, g)
            }'
    done
    printf "| %d | (bare start: --version / empty run) | %.2f | %.2f | | %.2f | %.2f | | %.1f | %.1f | |\n" "$n" \
        "${ms[command.start]}" "${ms[floor.start]}" "${cpu[command.start]}" "${cpu[floor.start]}" \
        "$(awk -v k="${kb[command.start]}" 'BEGIN { print k / 1024 }')" \
        "$(awk -v k="${kb[floor.start]}" 'BEGIN { print k / 1024 }')"
    unset ms cpu kb
done
