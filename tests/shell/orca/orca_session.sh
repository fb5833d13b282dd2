# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What a blind player hears, from the screen reader itself. Sourced by each road (a script that
# plays one way through the program): it starts, all of its own, a private X server, a session
# bus, the accessibility bus and its registry, the openbox window manager and Orca with its
# debug file, then the program, and gives the road a few words to play in and to say what Orca
# must have said:
#
#   start_wordrop WORD   the program on a word list of that one word, the shipped password
#   step TITLE           a new step: printed, with what Orca says from here on
#   press KEY...         X key names, as a player presses them, each waited for until Orca has
#                        taken it
#   type_text TEXT       the characters of TEXT, each pressed as above
#   expect_said ERE      waits for an utterance, after the last key pressed, matching ERE
#   expect_said_last ERE the same, and nothing said or cut short after it before the next key
#                        (a Shift pressed to mark the point, which the program ignores)
#   expect_never_said ERE  no utterance of the step so far matches ERE
#
# An utterance is one "SPEECH OUTPUT" line of Orca's debug file, trimmed. Every wait has a
# generous limit and ends as soon as what it waits for is there: a loaded machine only makes the
# road slower. Everything started here is ended when the road ends, by its own process id.
# WORDROP_ORCA_KEEP=DIR keeps Orca's debug file and its events there.
#
#   ROAD.sh WORDROP SETTINGS    (the program and the shipped settings file)

set -euo pipefail

wordrop=$(realpath "$1")
settings=$(realpath "$2")

orca_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in Xvfb xdotool xprop openbox dbus-daemon /usr/bin/orca /usr/libexec/at-spi-bus-launcher \
    /usr/libexec/at-spi2-registryd; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs what this test needs)"
        # CI installs everything: there a missing tool is a failure, never a skip.
        [ -z "${CI:-}" ] || exit 1
        exit 77
    fi
done

# shellcheck source=SCRIPTDIR/../../x_server.sh
. "$orca_dir/../../x_server.sh"

bus_pid=
launcher_pid=
registry_pid=
openbox_pid=
orca_pid=
session_cleanup() {
    local status=$?
    # Orca ends itself with SIGKILL as it shuts down, which the shell would report.
    exec 2>/dev/null
    for pid in $orca_pid $game_pid $openbox_pid $registry_pid $launcher_pid; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in $orca_pid $game_pid $openbox_pid $registry_pid $launcher_pid; do
        # A process that does not end on its own within 10 s is killed.
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" || true
    done
    [ -z "$bus_pid" ] || kill -TERM "$bus_pid" 2>/dev/null || true
    game_pid=
    if [ -n "${WORDROP_ORCA_KEEP:-}" ] && [ -s "${debug_file:-}" ]; then
        mkdir -p "$WORDROP_ORCA_KEEP"
        cp "$debug_file" "$WORDROP_ORCA_KEEP/orca.debug"
        orca_events >"$WORDROP_ORCA_KEEP/events"
    fi
    cleanup
    exit "$status"
}
trap session_cleanup EXIT

# Each road has its own home, runtime folder and settings, so that no setting of this machine,
# nor another road running at the same time, decides anything.
home=$scratch/home
mkdir -p "$home/config/wordrop" "$home/data" "$home/cache" "$scratch/runtime" "$scratch/play"
chmod 700 "$scratch/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$scratch/runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
# Orca writes every utterance to its debug file with or without a speech server, and the roads
# run without one. Left to itself it would try to start speech-dispatcher before each utterance
# and wait for that start to end, which on a loaded machine can hold it for many seconds; a
# start command that is not there makes each try fail at once.
export SPEECHD_CMD=$scratch/no-speech-server
debug_file=$scratch/orca.debug

# wait_until WHAT SECONDS COMMAND...: runs the command every tenth of a second until it
# succeeds; fails the road once the time is out.
wait_until() {
    local what=$1 seconds=$2
    shift 2
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$what, not within $seconds s"
}

has_name() { # BUS NAME
    dbus-send "$1" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" 2>/dev/null | grep -q true
}

window_manager_runs() {
    kill -0 "$openbox_pid" 2>/dev/null || fail "openbox ended as it started"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The events of Orca's debug file, one a line: "TIME<tab>key<tab>NAME" for a key Orca takes,
# "TIME<tab>said<tab>TEXT" for an utterance, "TIME<tab>cut<tab>" where Orca cuts its speech
# short. TIME is Orca's own clock, seconds since midnight.
orca_events() {
    awk '
        function seconds(stamp, parts) {
            split(stamp, parts, ":")
            return parts[1] * 3600 + parts[2] * 60 + parts[3]
        }
        /^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]+ - / {
            now = seconds($1)
            if (key != "") { printf "%.6f\tkey\t%s\n", now, key; key = "" }
        }
        # The key quoted with its code, or "(obscured)" in a password box.
        /^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: / {
            key = $0
            sub(/^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: /, "", key)
            sub(/ vvvvv$/, "", key)
            sub(/ \([0-9]+\)$/, "", key)
            gsub(/^\047|\047$/, "", key)
        }
        / - DEFAULT: Interrupting presentation$/ { printf "%.6f\tcut\t\n", now }
        / - SPEECH OUTPUT: \047/ {
            text = $0
            sub(/^[^ ]+ - SPEECH OUTPUT: \047/, "", text)
            # The text ends at the last quote that the voice settings follow.
            for (i = length(text); i > 0; --i) {
                if (substr(text, i, 1) == "\047" && substr(text, i + 1) ~ /^ ?(voice=[^{]*)?\{.*\}$/)
                    break
            }
            if (i > 0)
                text = substr(text, 1, i - 1)
            gsub(/^ +| +$/, "", text)
            printf "%.6f\tsaid\t%s\n", now, text
        }
    ' "$debug_file"
}

# Orca's events, refreshed; event N is line N of $events. The printout gives each utterance's
# time after the last key, by Orca's clock.
events=$scratch/events
read_events() { orca_events >"$events"; }
event_count() { wc -l <"$events"; }
key_count() { read_events; awk -F'\t' '$2 == "key"' "$events" | wc -l; }

# The first utterance from event FROM on (1-based) that matches the ERE; prints its number.
said_from() {
    # The pattern through the environment: awk's -v would take its backslashes as escapes.
    PATTERN=$2 awk -F'\t' -v from="$1" \
        'NR >= from && $2 == "said" && $3 ~ ENVIRON["PATTERN"] { print NR; exit }' "$events"
}

# What happened from event FROM to event TO, for the printout.
show_events() {
    awk -F'\t' -v from="$1" -v to="${2:-0}" '
        $2 == "key" { pressed = $1 }
        NR >= from && (to == 0 || NR <= to) {
            if ($2 == "key") printf "    key   %s\n", $3
            else if ($2 == "said" && pressed != "")
                printf "    said  \"%s\"   +%.3f s\n", $3, $1 - pressed
            else if ($2 == "said") printf "    said  \"%s\"\n", $3
            # A key cuts short what was being said: told only where something else does.
            else if (previous != "key") printf "    (speech cut short)\n"
        }
        { previous = $2 }' "$events"
}

step_from=1
shown_to=0
# Prints what is new since the last printout.
show_new() {
    read_events
    local count
    count=$(event_count)
    [ "$count" -gt "$shown_to" ] && show_events $((shown_to + 1)) "$count"
    shown_to=$count
}

step() {
    show_new
    echo "STEP: $*"
    step_from=$((shown_to + 1))
}

# The events' number of the last key pressed.
last_key_at=1
keys_before=0
key_taken() { [ "$(key_count)" -gt "$keys_before" ]; }
press() {
    local key
    for key in "$@"; do
        keys_before=$(key_count)
        xdotool key --clearmodifiers "$key"
        wait_until "Orca never took the key $key" 60 key_taken
        last_key_at=$(awk -F'\t' '$2 == "key" { n = NR } END { print n }' "$events")
    done
}

type_text() {
    local text=$1 i
    for ((i = 0; i < ${#text}; ++i)); do
        local character=${text:i:1} key
        case $character in
        -) key=minus ;;
        ' ') key=space ;;
        *) key=$character ;;
        esac
        press "$key"
    done
}

said_at=
# heard ERE: whether Orca has said it since the last key; the program must still run.
heard() {
    [ -z "$game_pid" ] || kill -0 "$game_pid" 2>/dev/null || fail "the program ended"
    read_events
    said_at=$(said_from "$last_key_at" "$1")
    [ -n "$said_at" ]
}
# What Orca and X knew when an utterance did not come: whether the program runs, the window
# that has the focus, the program's windows, and the last events Orca had from the program.
show_session() {
    {
        echo "--- the session"
        if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
            echo "the program runs (pid $game_pid)"
            echo "its windows: $(xdotool search --pid "$game_pid" 2>/dev/null | tr '\n' ' ')"
        else
            echo "the program does not run"
        fi
        echo "active window: $(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null)"
        echo "input focus: $(xdotool getwindowfocus 2>/dev/null)"
        echo "--- Orca's last events from the program"
        grep -E ' - EVENT MANAGER: (Dequeued|Queueing|Ignoring)| - DEFAULT: Ignoring| - ERROR' \
            "$debug_file" | tail -n 40
    } >&2
}

expect_said() {
    local pattern=$1
    if ! wait_until_quietly 60 heard "$pattern"; then
        show_new
        show_session
        fail "Orca did not say anything matching /$pattern/ after the last key"
    fi
}

expect_said_last() {
    local pattern=$1 marker
    expect_said "$pattern"
    press Shift_L
    marker=$last_key_at
    local after
    after=$(awk -F'\t' -v from=$((said_at + 1)) -v to=$((marker - 1)) \
        'NR >= from && NR <= to { print NR }' "$events")
    if [ -n "$after" ]; then
        show_new
        fail "something followed \"$(sed -n "${said_at}p" "$events" | cut -f3)\" before the next key"
    fi
}

expect_never_said() {
    local pattern=$1 at
    read_events
    at=$(said_from "$step_from" "$pattern")
    if [ -n "$at" ]; then
        show_new
        fail "Orca said \"$(sed -n "${at}p" "$events" | cut -f3)\", which matches /$pattern/"
    fi
}

# wait_until without failing: returns 1 once the time is out.
wait_until_quietly() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The session: X, its window manager, the buses, Orca.
start_x_server 1024x768x24
export DISPLAY=:$display

exec 5>"$scratch/bus.address"
dbus-daemon --session --fork --nopidfile --print-address=5 --print-pid=6 6>"$scratch/bus.pid" \
    </dev/null >"$scratch/dbus.log" 2>&1 || fail "the session bus did not start"
exec 5>&-
bus_pid=$(tr -d '[:space:]' <"$scratch/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/bus.address")
export DBUS_SESSION_BUS_ADDRESS

# The launcher and the registry are started here, once each, and waited for with NameHasOwner,
# which never starts a service: a call before either holds its name would make the bus start a
# second one from its service file.
/usr/libexec/at-spi-bus-launcher --launch-immediately </dev/null >"$scratch/bus-launcher.log" 2>&1 &
launcher_pid=$!
wait_until "the accessibility bus launcher did not hold its name" 60 has_name --session org.a11y.Bus
a11y_address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d '[:space:]')
[ -n "$a11y_address" ] || fail "the accessibility bus gave no address"
/usr/libexec/at-spi2-registryd </dev/null >"$scratch/registry.log" 2>&1 &
registry_pid=$!
wait_until "the registry did not join the accessibility bus" 60 \
    has_name --bus="$a11y_address" org.a11y.atspi.Registry

# Without a window manager the focus is lost once a message box closes.
openbox --sm-disable </dev/null >"$scratch/openbox.log" 2>&1 &
openbox_pid=$!
wait_until "openbox did not take the screen" 60 window_manager_runs

: >"$debug_file"
/usr/bin/python3 "$orca_dir/run_orca.py" "$debug_file" </dev/null >"$scratch/orca.log" 2>&1 &
orca_pid=$!
# Orca says it is on before it starts taking the accessibility bus's events; the program is
# started once it has begun to.
orca_ready() {
    kill -0 "$orca_pid" 2>/dev/null || fail "Orca ended as it started"
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$debug_file" &&
        grep -q -- ' - ORCA: Starting registry$' "$debug_file"
}
wait_until "Orca did not start" 60 orca_ready

# start_wordrop WORD: the program on a list of the one word, with the shipped password as the
# player's own setting, until Orca has said the title screen's button.
start_wordrop() {
    local word=$1
    printf '1\r\n' >"$scratch/play/stat.dat"
    # One record: the word's length, a zero byte, the word, zeros to 20 bytes.
    {
        printf "\\$(printf %03o "${#word}")\\000%s" "$word"
        head -c $((18 - ${#word})) /dev/zero
    } >"$scratch/play/words.txt"
    cp "$settings" "$XDG_CONFIG_HOME/wordrop/wordrop.conf"
    (cd "$scratch/play" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$wordrop" </dev/null >"$scratch/wordrop.log" 2>&1) &
    game_pid=$!
    step "the program starts on a list of the word $word"
    last_key_at=1
    # The first start under the sanitizers takes several seconds.
    expect_said '^START WORDROP push button\.$'
}
