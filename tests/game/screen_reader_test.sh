#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the screen reader's test of a game: a private X server, a session bus of its own
# (dbus-run-session), the accessibility bus and its registry on it, then the test program,
# which starts the game under X with its accessibility bridge on.
#
#   screen_reader_test.sh TEST_PROGRAM WORDROP
set -euo pipefail

test_program=$1
wordrop=$2

# shellcheck source=/dev/null
. "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"

start_x_server 1024x768x24
export DISPLAY=:$display
mkdir -p "$scratch/runtime"
chmod 700 "$scratch/runtime"
export XDG_RUNTIME_DIR=$scratch/runtime

# Inside the session: the bus launcher starts the accessibility bus at once, and the registry
# joins it. Both are started here, once each, and waited for with NameHasOwner, which never
# starts a service: a call to the launcher or the registry before it holds its name would make
# the bus start a second one from its service file, and the second launcher, losing the name,
# leaves the X server pointing at an accessibility bus that is gone (the game and this test then
# talk on different buses and hear nothing). On a loaded machine either can take many seconds.
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
    set -u
    # wait_for_name BUS NAME PID WHAT: waits until NAME has an owner on BUS, failing if the
    # process PID (WHAT) ends first.
    wait_for_name() {
        for _ in $(seq 600); do
            dbus-send "$1" --print-reply=literal --dest=org.freedesktop.DBus \
                /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$2" \
                2>/dev/null | grep -q true && return 0
            kill -0 "$3" 2>/dev/null || { echo "$4 ended before it held $2" >&2; return 1; }
            sleep 0.1
        done
        echo "$4 did not hold $2 within 60 s" >&2
        return 1
    }
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$0/bus.log" 2>&1 &
    bus=$!
    registry=
    stop() {
        kill $registry "$bus" 2>/dev/null || true
        wait $registry "$bus" 2>/dev/null || true
    }
    trap stop EXIT
    wait_for_name --session org.a11y.Bus "$bus" "the accessibility bus launcher" || exit 1
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | tr -d "[:space:]")
    [ -n "$address" ] || { echo "the accessibility bus gave no address" >&2; exit 1; }
    /usr/libexec/at-spi2-registryd >"$0/registry.log" 2>&1 &
    registry=$!
    wait_for_name --bus="$address" org.a11y.atspi.Registry "$registry" "the registry" || exit 1
    "$1" "$2"
' "$scratch" "$test_program" "$wordrop" || fail "the screen reader's test failed"
