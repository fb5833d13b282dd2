#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, in build-bench/) and measures Wordrop against its targets, all
# in one run: the Google Benchmark programs, then the start-up probes launched in turn under
# Xvfb (timed from inside to the end of the first paint, and from outside, by
# wordrop-outside-probe, to the first frame on the screen) and offscreen. Prints medians and the ratios that the targets are set on, as the tables
# of docs/performance.md. Not run by CI.
#
#   WORDROP_BENCH_RUNS        launches of each start-up probe per platform (default 15)
#   WORDROP_BENCH_REPETITIONS repetitions of each Google benchmark (default 9)
#   WORDROP_BENCH_DISPLAY     X display for Xvfb (default :62); started here unless it is up
#   WORDROP_BENCH_MIN_TIME    seconds per repetition of each Google benchmark (default 0.2)
#   WORDROP_BENCH_SPEECH_ROUNDS  rounds of bench/speech_times.sh, what Orca says when (default 10)
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$root/build-bench # the bench preset's folder
runs=${WORDROP_BENCH_RUNS:-15}
repetitions=${WORDROP_BENCH_REPETITIONS:-9}
min_time=${WORDROP_BENCH_MIN_TIME:-0.2}
display=${WORDROP_BENCH_DISPLAY:-:62}

"$root/scripts/setup.sh" bench time xvfb
bench=$build_dir/bench

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "nan" }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t) ? "met" : "missed" }'; }

echo "== Google benchmarks: medians of $repetitions repetitions, interleaved =="
gbench() {
    local program=$1
    # The program's own table goes to the terminal; the figures are read from its CSV.
    "$bench/$program" --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true --benchmark_min_time="$min_time" \
        --benchmark_report_aggregates_only=true --benchmark_out_format=csv \
        --benchmark_out="$work/$program.csv" 2> >(grep -v 'This plugin does not support' >&2)
}
gbench wordrop-bench-game
gbench wordrop-bench-editor
gbench wordrop-bench-screens
gbench wordrop-bench-words
# The median real time, in microseconds, of a benchmark in one of the CSV files.
gmedian() {
    awk -F, -v name="\"$2_median\"" '
        $1 == name {
            printf "%.3f", $3 * (($5 == "ns") ? 0.001 : ($5 == "ms") ? 1000 : ($5 == "s") ? 1e6 : 1)
        }' "$work/$1.csv"
}

start10=$(gmedian wordrop-bench-game startGame/10)
start10k=$(gmedian wordrop-bench-game startGame/10000)
start1m=$(gmedian wordrop-bench-game startGame/1000000)
add10=$(gmedian wordrop-bench-editor addWord/10)
add1m=$(gmedian wordrop-bench-editor addWord/1000000)

echo
echo "== Start-up probes: $runs launches of each, in turn, per platform =="
if [ ! -S "/tmp/.X11-unix/X${display#:}" ]; then
    # -noreset: by default the server resets when its last client leaves, so each probe would
    # meet a server in the middle of a reset (refusing connections for a moment) or just out of
    # one, unlike a desktop's server; the outside probe, connected throughout, never would.
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.05
    done
fi

probes=(title bare label texts)
command_of() {
    case $1 in
    title) echo "$bench/wordrop-probe" ;;
    bare) echo "$bench/wordrop-probe-bare" ;;
    label) echo "$bench/wordrop-probe-bare --label" ;;
    texts) echo "$bench/wordrop-probe-bare --texts" ;;
    esac
}

# One launch: appends "frame_ms peak_kB" to the probe's file of results. On "outside" the probe
# runs under X as it is, and wordrop-outside-probe times it from the fork to the frame on the
# screen and reads its peak memory as it ends it.
launch() {
    local platform=$1 probe=$2 out=$work/out rss=$work/rss
    local frame peak
    if [ "$platform" = outside ]; then
        # shellcheck disable=SC2046
        (cd "$work/home" && WORDROP_PROBE_OUTSIDE=1 QT_QPA_PLATFORM=xcb DISPLAY=$display \
            "$bench/wordrop-outside-probe" $(command_of "$probe") >"$out" 2>/dev/null) || true
        frame=$(sed -n 's/.*frame_ms=\([0-9.]*\).*/\1/p' "$out")
        peak=$(sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p' "$out")
    else
        # shellcheck disable=SC2046
        (cd "$work/home" && WORDROP_PROBE_T0=$EPOCHREALTIME QT_QPA_PLATFORM=$platform \
            DISPLAY=$display /usr/bin/time -v -o "$rss" $(command_of "$probe") >"$out" 2>/dev/null)
        frame=$(sed -n 's/.*frame_ms=\([0-9.]*\).*/\1/p' "$out")
        peak=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$rss")
    fi
    if [ -z "$frame" ] || [ -z "$peak" ]; then
        echo "The $probe probe on $platform showed no frame." >&2
        exit 1
    fi
    echo "$frame $peak" >>"$work/$platform.$probe"
}

mkdir -p "$work/home"
platforms=(xcb outside offscreen)
for platform in "${platforms[@]}"; do
    # One launch of each first, not counted, so that every measured one finds the files cached.
    for probe in "${probes[@]}"; do
        launch "$platform" "$probe"
        rm "$work/$platform.$probe"
    done
    for ((run = 0; run < runs; ++run)); do
        # The order turns each round, so no probe always follows the same one.
        for ((k = 0; k < ${#probes[@]}; ++k)); do
            launch "$platform" "${probes[(run + k) % ${#probes[@]}]}"
        done
    done
done

echo
echo "== Medians =="
echo
echo "| platform | program | start-up to first frame (ms) | peak RSS (MiB) | start-up / bare | memory / bare |"
echo "|---|---|---:|---:|---:|---:|"
declare -A frame_of peak_of
shown_as() { if [ "$1" = outside ]; then echo "xcb, from outside"; else echo "$1"; fi; }
for platform in "${platforms[@]}"; do
    for probe in "${probes[@]}"; do
        frame_of[$platform.$probe]=$(cut -d' ' -f1 "$work/$platform.$probe" | median)
        peak_of[$platform.$probe]=$(cut -d' ' -f2 "$work/$platform.$probe" | median)
    done
    for probe in "${probes[@]}"; do
        f=${frame_of[$platform.$probe]} p=${peak_of[$platform.$probe]}
        printf "| %s | %s | %.1f | %.1f | %s | %s |\n" "$(shown_as "$platform")" "$probe" "$f" \
            "$(awk -v k="$p" 'BEGIN { print k / 1024 }')" \
            "$(ratio "$f" "${frame_of[$platform.bare]}")" "$(ratio "$p" "${peak_of[$platform.bare]}")"
    done
done

echo
echo "| benchmark | median (µs) |"
echo "|---|---:|"
for program in wordrop-bench-game wordrop-bench-editor wordrop-bench-screens; do
    awk -F, 'index($1, "_median\"") {
        name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
        scale = ($5 == "ns") ? 0.001 : ($5 == "ms") ? 1000 : ($5 == "s") ? 1e6 : 1
        printf "| %s | %.3f |\n", name, $3 * scale
    }' "$work/$program.csv" | sort
done

echo
echo "| target | ratio | limit | |"
echo "|---|---:|---:|---|"
target() {
    local name=$1 value=$2 limit=$3
    echo "| $name | $value | $limit | $(verdict "$value" "$limit") |"
}
for platform in "${platforms[@]}"; do
    target "start-up, $(shown_as "$platform"): title / bare window" \
        "$(ratio "${frame_of[$platform.title]}" "${frame_of[$platform.bare]}")" 1.15
    target "peak memory, $(shown_as "$platform"): title / bare window" \
        "$(ratio "${peak_of[$platform.title]}" "${peak_of[$platform.bare]}")" 1.15
done
# What the program adds to a plain window that shows the same texts in the same fonts.
target "start-up, xcb, from outside: title / same-texts window" \
    "$(ratio "${frame_of[outside.title]}" "${frame_of[outside.texts]}")" 1.02
target "startGame: 1,000,000 / 10 records" "$(ratio "$start1m" "$start10")" 1.2
target "startGame: 10,000 / 10 records" "$(ratio "$start10k" "$start10")" 1.2
target "add a word: 1,000,000 / 10 records" "$(ratio "$add1m" "$add10")" 1.2
for platform in "${platforms[@]}"; do
    echo "| (for reference) start-up, $(shown_as "$platform"): label / bare window | $(ratio "${frame_of[$platform.label]}" "${frame_of[$platform.bare]}") | | |"
    echo "| (for reference) start-up, $(shown_as "$platform"): title / label window | $(ratio "${frame_of[$platform.title]}" "${frame_of[$platform.label]}") | | |"
    echo "| (for reference) peak memory, $(shown_as "$platform"): title / label window | $(ratio "${peak_of[$platform.title]}" "${peak_of[$platform.label]}") | | |"
    [ "$platform" = outside ] ||
        echo "| (for reference) start-up, $(shown_as "$platform"): title / same-texts window | $(ratio "${frame_of[$platform.title]}" "${frame_of[$platform.texts]}") | | |"
    echo "| (for reference) start-up, $(shown_as "$platform"): same-texts / bare window | $(ratio "${frame_of[$platform.texts]}" "${frame_of[$platform.bare]}") | | |"
done

echo
echo "== What Orca says, by Orca's clock: bench/speech_times.sh, ${WORDROP_BENCH_SPEECH_ROUNDS:-10} rounds =="
"$root/bench/speech_times.sh" "$build_dir/src/wordrop" "$root/data/wordrop.conf" \
    "${WORDROP_BENCH_SPEECH_ROUNDS:-10}" | sed -n '/^| step/,$p'
