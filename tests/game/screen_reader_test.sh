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
# joins it. The test starts once the registry holds its name, so that neither the test nor the
# game waits on the bus starting a second registry for it.
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$0/bus.log" 2>&1 &
    bus=$!
    address=
    for _ in $(seq 100); do
        address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null | tr -d "[:space:]") && [ -n "$address" ] && break
        sleep 0.1
    done
    [ -n "$address" ] || { echo "the accessibility bus did not start" >&2; exit 1; }
    /usr/libexec/at-spi2-registryd >"$0/registry.log" 2>&1 &
    registry=$!
    for _ in $(seq 100); do
        dbus-send --bus="$address" --print-reply=literal --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
            string:org.a11y.atspi.Registry 2>/dev/null | grep -q true && break
        sleep 0.1
    done
    status=0
    "$1" "$2" || status=$?
    kill "$registry" "$bus" 2>/dev/null || true
    wait "$registry" "$bus" 2>/dev/null || true
    exit "$status"
' "$scratch" "$test_program" "$wordrop" || fail "the screen reader's test failed"
