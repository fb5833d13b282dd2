#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A launcher that fails shows its message in a box titled "Wordrop", for a player who started it
# from the menu and sees no terminal: run in a private X server without HOME, the box is shown
# with the message, answering it ends the launcher with status 1, and the game never starts.
# Exits 77 (skipped) where Xvfb, xdotool or xprop is missing.
#
#   launcher_box_test.sh LAUNCHER BOX
set -euo pipefail

launcher=$(readlink -f "$1")
box_program=$(readlink -f "$2")
for tool in Xvfb xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages xvfb, xdotool, x11-utils)"
        exit 77
    fi
done

# shellcheck source=/dev/null
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/x_server.sh"
# Two servers started at once by other tests may pick the same display, and one of them then
# ends: a server that does not answer is started again.
for attempt in 1 2 3; do
    start_x_server 1024x768x24
    export DISPLAY=:$display
    sleep 0.3
    kill -0 "$xvfb_pid" 2>/dev/null && xdotool getdisplaygeometry >/dev/null 2>&1 && break
    [ "$attempt" -lt 3 ] || fail "no X server would start"
    kill -KILL "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    : >"$scratch/display"
done

mkdir -p "$scratch/prefix/bin" "$scratch/prefix/libexec/wordrop" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$launcher" "$scratch/prefix/bin/wordrop"
cp "$box_program" "$scratch/prefix/libexec/wordrop/wordrop-failure-box"
printf '#!/bin/sh\ntouch "%s/game-ran"\n' "$scratch" >"$scratch/prefix/libexec/wordrop/wordrop"
chmod +x "$scratch/prefix/libexec/wordrop/wordrop"

(cd "$scratch" && exec env -i PATH=/usr/bin:/bin DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$scratch/runtime" "$scratch/prefix/bin/wordrop" \
    </dev/null >"$scratch/launcher.log" 2>&1) &
game_pid=$!

box=
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^Wordrop$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the launcher ended without showing its box"
    sleep 0.1
done
[ -n "$box" ] || fail "no box titled \"Wordrop\" within 10 s"
[ "$(xprop -id "$box" -notype _NET_WM_NAME)" = '_NET_WM_NAME = "Wordrop"' ] ||
    fail "the box is titled $(xprop -id "$box" -notype _NET_WM_NAME)"
grep -q "^wordrop: HOME is not set" "$scratch/launcher.log" ||
    fail "the message was not written to standard error first"
# The box is still up: the launcher waits for the player.
kill -0 "$game_pid" 2>/dev/null || fail "the launcher did not wait for the box"

# Enter answers the box; asked again while the box is still being set up.
status=0
for _ in $(seq 50); do
    box=$(xdotool search --onlyvisible --name '^Wordrop$' 2>/dev/null | head -n 1 || true)
    [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
    sleep 0.2
    kill -0 "$game_pid" 2>/dev/null || break
done
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 1 ] || fail "the launcher ended with status $status, not 1"
[ ! -e "$scratch/game-ran" ] || fail "the game started after a failure"
echo "launcher: its failure is shown in a box titled Wordrop, then it ends with status 1"
