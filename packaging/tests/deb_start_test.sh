#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Starts the launcher of the unpacked package under a fresh Xvfb with an empty home, waits until
# the title screen is painted (its #FFFF00 background shows on the screen), ends it, and checks
# the word list it seeded. Exits 77 (skipped) where there is no Xvfb.
#
#   deb_start_test.sh ROOT COLOUR_PROBE
set -euo pipefail

root=$1
probe=$2
title_colour=FFFF00

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (Debian package xvfb), so the package cannot be started"
    exit 77
fi

# shellcheck source=/dev/null
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/x_server.sh"

# Ends PID with SIGTERM, then SIGKILL if it is still there after a few seconds.
stop() {
    local pid=$1
    kill -TERM "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

start_x_server 1280x1024x24

probe_screen() {
    env -i PATH=/usr/bin:/bin DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$scratch/runtime" "$probe" screen "$title_colour" 2>>"$scratch/probe.log"
}

home=$scratch/home
mkdir -p "$home" "$scratch/runtime"
chmod 700 "$scratch/runtime"

set +e
probe_screen
status=$?
set -e
[ "$status" -eq 1 ] || fail "the bare screen should show no #$title_colour (probe status $status)"
: >"$scratch/probe.log"

env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_RUNTIME_DIR="$scratch/runtime" DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
    "$root/usr/games/wordrop" </dev/null >"$scratch/wordrop.log" 2>&1 &
game_pid=$!

painted=
for _ in $(seq 120); do
    sleep 0.25
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its title screen showed"
    set +e
    probe_screen
    status=$?
    set -e
    case $status in
    0) painted=yes && break ;;
    1) ;;
    *) fail "the screen could not be read (probe status $status)" ;;
    esac
done
[ -n "$painted" ] || fail "no #$title_colour title screen within 30 s"
echo "title screen painted on display :$display"

player_dir=$home/data/wordrop
[ "$(readlink -f "/proc/$game_pid/cwd")" = "$(readlink -f "$player_dir")" ] ||
    fail "the game runs in $(readlink -f "/proc/$game_pid/cwd"), not in $player_dir"
[ "$(readlink -f "/proc/$game_pid/exe")" = "$(readlink -f "$root/usr/libexec/wordrop/wordrop")" ] ||
    fail "the launcher did not start the installed program"

stop "$game_pid"
game_pid=
stop "$xvfb_pid"
xvfb_pid=

for file in stat.dat words.txt; do
    cmp -s "$root/usr/share/games/wordrop/$file" "$player_dir/$file" ||
        fail "$file in the player's directory is not the shipped one"
done
echo "package: started, title screen shown, word list seeded"
