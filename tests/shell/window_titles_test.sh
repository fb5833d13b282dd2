#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game in a private X server and reads the titles the window system is given
# (_NET_WM_NAME, what a window manager's title bar and window switcher show): the password
# window is "Password", the add-word screen "Form1", the title screen and a message box
# "Wordrop", each exactly. Exits 77 (skipped) where Xvfb, xdotool or xprop is missing.
#
#   window_titles_test.sh WORDROP SEED WORD_LIST SETTINGS
set -euo pipefail

wordrop=$1
seed=$2
word_list=$3
settings=$4

for tool in Xvfb xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages xvfb, xdotool, x11-utils)"
        exit 77
    fi
done

# shellcheck source=/dev/null
. "$(dirname "${BASH_SOURCE[0]}")/../x_server.sh"

start_x_server 1024x768x24
export DISPLAY=:$display

# A word list to play on, and the shipped password (3-141) as the player's own setting, so that
# no setting of this machine decides.
mkdir -p "$scratch/play" "$scratch/config/wordrop" "$scratch/runtime"
chmod 700 "$scratch/runtime"
"$seed" "$word_list" "$scratch/play" >"$scratch/seed.log" 2>&1 || fail "the word list was not written"
cp "$settings" "$scratch/config/wordrop/wordrop.conf"

(cd "$scratch/play" && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
    "$wordrop" </dev/null >"$scratch/wordrop.log" 2>&1) &
game_pid=$!

# The one shown window whose title matches the pattern, waited for up to 10 s.
window_named() {
    local pattern=$1 id
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$pattern\""
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    fail "no shown window named like \"$pattern\" within 10 s"
}

# _NET_WM_NAME as the window system holds it; xprop prints it quoted and escaped.
net_wm_name() {
    xprop -id "$1" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'
}

expect_title() {
    local what=$1 id=$2 want=$3 got
    got=$(net_wm_name "$id")
    [ "$got" = "$want" ] || fail "the $what is titled \"$got\", not \"$want\""
    echo "$what: \"$got\""
}

# Buttons are at fixed places, in pixels from the top-left of the display.
click() {
    xdotool mousemove "$1" "$2" click 1
}

title=$(window_named '^Wordrop')
expect_title "title screen" "$title" "Wordrop"

click 264 416 # "Edit Words"
password=$(window_named 'Password')
expect_title "password window" "$password" "Password"

xdotool windowfocus --sync "$password" 2>/dev/null || true
xdotool type --delay 20 '3-141'
xdotool key Return
editor=$(window_named 'Form1')
expect_title "add-word screen" "$editor" "Form1"

click 304 128 # "Add Word", with the box empty: "Please enter a word"
for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name 'Wordrop' 2>/dev/null | grep -vx "$title" | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no message box after \"Add Word\" within 10 s"
expect_title "message box" "$box" "Wordrop"
