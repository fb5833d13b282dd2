# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the tests that run the real program in a private X server: a scratch folder, the
# server and the game ended and removed at the end, a failure that shows the logs, and
# start_x_server, which starts Xvfb on a display it picks itself.

scratch=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    for pid in $game_pid $xvfb_pid; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for log in "$scratch"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
    done
    exit 1
}

# start_x_server WIDTHxHEIGHTxDEPTH: Xvfb picks a free display and writes its number once it
# accepts clients; the number is left in $display. A loaded machine (the whole suite at once, a
# build beside it) can take many seconds to start it, so the wait is long; it ends as soon as
# the number is written. An X server resets whenever its last client leaves, and refuses
# clients while it does: a helper that looks and leaves (the accessibility bus launcher, a probe
# reading the screen) would then leave the next client unable to open the display, so this one
# never resets.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset \
        3>"$scratch/display" </dev/null >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 600); do
        [ -s "$scratch/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended before it took clients"
        sleep 0.1
    done
    display=$(tr -d '[:space:]' <"$scratch/display")
    [ -n "$display" ] || fail "Xvfb gave no display number within 60 s"
}
