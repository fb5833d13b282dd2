#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays through the real program in a private X server and keeps a picture of each screen in
# docs/screenshots/: the title, the password window, the add-word screen, the word list screen
# (the default list, a search, a removal), a game under way, a lost game and a won game. The word list and the settings are scratch copies; nothing of the
# player's own is read or written.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" default xvfb xdotool imagemagick
build_dir=$root/build # the default preset's folder
out=$root/docs/screenshots
mkdir -p "$out"

scratch=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# A list of one word, so that every game is the same.
printf 'PLANET\n' > "$scratch/one.list"
mkdir -p "$scratch/play" "$scratch/config"
"$build_dir/src/store/wordrop-seed" "$scratch/one.list" "$scratch/play"

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")

(cd "$scratch/play" && XDG_CONFIG_HOME="$scratch/config" exec "$build_dir/src/wordrop") &
game_pid=$!

settle() { sleep "${1:-0.6}"; }
shot() { import -window root "$out/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; settle; }
type_enter() { for c in "$@"; do xdotool type "$c"; xdotool key Return; settle 0.2; done; }

# Where the buttons are, in pixels: the screens are laid out at fixed places.
start=(332 360) edit=(264 416) add=(304 128) exit_=(304 208) end_=(128 196)
word_list=(424 208) back=(80 448)

for _ in $(seq 50); do
    xdotool search --name Wordrop >/dev/null 2>&1 && break
    sleep 0.1
done
settle 1
shot title

click "${edit[@]}"
xdotool type '3-1'
settle
shot password
xdotool type '41'
xdotool key Return
settle
xdotool type 'owl'
settle
shot editor
xdotool key ctrl+a BackSpace
# The word list screen, which reads the list again when it is shown: the default list, narrowed
# by a search, and after a removal; then the one word again, for the games.
words=$build_dir/src/tools/wordrop-words
"$words" --folder "$scratch/play" replace "$build_dir/data/lists/all-en-US.txt" >/dev/null
click "${word_list[@]}"
settle 1
shot word-list
xdotool type 'dog'
settle
shot word-list-find
xdotool key Tab Down Delete # "Words", Down to its second row (DOG), removed
settle
xdotool key Return # "Are you sure you want to remove DOG?"
settle
xdotool key Return # what was removed
settle
shot word-list-after-removal
click "${back[@]}"
"$words" --folder "$scratch/play" replace "$scratch/one.list" >/dev/null
click "${exit_[@]}"

click "${start[@]}"
type_enter e x a q t
shot game
type_enter z j k u v w y b
shot lost-message
xdotool key Return
settle
shot lost

xdotool key space # "Play Agian" holds the focus; Enter presses nothing there
settle
click "${start[@]}"
type_enter p l a n e t
shot won
click "${end_[@]}"

wait "$game_pid" || true
game_pid=
echo "Pictures written to $out"
