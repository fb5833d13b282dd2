#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A teacher's road through the word list screen, by keyboard alone, in the real program in a
# private X server, with Qt's own file dialog typed into: a 30-word text file with two mistakes
# is refused with both lines named, mended and brought in; a word is removed; the easy British
# list is put in place; the list is saved, and put back with "Replace…" into the same words in
# the same order. Exits 77 (skipped) where Xvfb, xdotool or xprop is missing.
#
#   teacher_road_test.sh WORDROP SEED WORD_LIST SETTINGS EASY_BRITISH [SCREENSHOTS]
#
# SCREENSHOTS, when given, is a folder that receives a PNG of each step (imagemagick's import).
set -euo pipefail

wordrop=$1
seed=$2
word_list=$3
settings=$4
easy_british=$5
shots=${6:-}

for tool in Xvfb xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian packages xvfb, xdotool, x11-utils)"
        # CI installs everything: there a missing tool is a failure, never a skip.
        [ -z "${CI:-}" ] || exit 1
        exit 77
    fi
done

# shellcheck source=/dev/null
. "$(dirname "${BASH_SOURCE[0]}")/../../x_server.sh"

start_x_server 1024x768x24
export DISPLAY=:$display

mkdir -p "$scratch/play" "$scratch/config/wordrop" "$scratch/runtime" "$scratch/home"
chmod 700 "$scratch/runtime"
"$seed" "$word_list" "$scratch/play" >"$scratch/seed.log" 2>&1 || fail "the word list was not written"
cp "$settings" "$scratch/config/wordrop/wordrop.conf"

(cd "$scratch/play" && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
    "$wordrop" </dev/null >"$scratch/wordrop.log" 2>&1) &
game_pid=$!

shot() {
    [ -n "$shots" ] || return 0
    sleep 0.5
    import -window root "$shots/$1.png"
}

# The shown windows whose title matches the pattern, newest last.
windows_named() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

# Waits up to 20 s until a shown window's title matches (or, with "gone", none does).
wait_for() {
    local pattern=$1 want=${2:-there}
    for _ in $(seq 200); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$pattern\""
        if [ "$want" = there ]; then
            [ -n "$(windows_named "$pattern")" ] && { sleep 0.3; return; }
        else
            [ -z "$(windows_named "$pattern")" ] && { sleep 0.3; return; }
        fi
        sleep 0.1
    done
    fail "no window \"$pattern\" ($want) within 20 s"
}

# A message box is a window titled "Wordrop" beyond those shown when the word list screen opened.
screens=0
box_count() { windows_named '^Wordrop$' | wc -l; }
wait_for_box() {
    for _ in $(seq 200); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for a box"
        [ "$(box_count)" -gt "$screens" ] && { sleep 0.3; return; }
        sleep 0.1
    done
    fail "no message box within 20 s"
}
wait_box_gone() {
    for _ in $(seq 200); do
        [ "$(box_count)" -le "$screens" ] && { sleep 0.3; return; }
        sleep 0.1
    done
    fail "the message box stayed for 20 s"
}
answer_box() { # KEY: answers the box in front and waits for that box to go
    wait_for_box
    local id
    id=$(windows_named '^Wordrop$' | tail -n 1)
    xdotool key "$1"
    for _ in $(seq 200); do
        windows_named '^Wordrop$' | grep -qx "$id" || { sleep 0.3; return; }
        sleep 0.1
    done
    fail "the message box stayed for 20 s"
}
# Types a path into Qt's own file dialog (its file name box holds the focus) and opens it.
choose_file() {
    wait_for "$1"
    xdotool type --delay 10 "$2"
    xdotool key Return
    wait_for "$1" gone
}

words() { (cd "$scratch/play" && "$(dirname "$wordrop")/tools/wordrop-words" --folder . list); }

wait_for '^Wordrop$'
xdotool key Tab space # "Edit Words"
wait_for '^Password$'
xdotool type --delay 20 '3-141'
xdotool key Return
wait_for '^Form1$'
xdotool key Tab Tab Tab # addword, "Add Word", "Exit", "Word List"
shot editor-word-list-button
xdotool key space
wait_for '^Word List$'
screens=$(box_count)
shot word-list
echo "the word list screen is open"

# The teacher's 30 words, two of them mistakes: a word of eleven letters and one with a digit.
lesson="$scratch/home/week3.txt"
{
    echo "# spelling words, week 3"
    for w in apple brave cloud dream eager fable giant happy ivory jolly \
        kneel lemon mango noble ocean piano queen river sunny tiger \
        umbrellas vivid whale xylophone yacht zebra acorn bloom crisp drift; do
        echo "$w"
    done
} >"$lesson"
sed -i 's/^umbrellas$/umbrellass/; s/^xylophone$/xylophon3/' "$lesson"
# umbrellass: ten letters, too long; xylophon3: a digit no guess can be. Lines 22 and 25.

before=$(words | wc -l)
xdotool key Tab Tab Tab space # "Words", "Remove", "Add From File…"
choose_file '^Add From File$' "$lesson"
wait_for_box
shot add-from-file-refused
answer_box Return
[ "$(words | wc -l)" = "$before" ] || fail "a refused file changed the list"
echo "the file with two mistakes was refused"

sed -i 's/^umbrellass$/umbrella/; s/^xylophon3$/xylophone/' "$lesson"
xdotool key space # "Add From File…" again, which holds the focus still
choose_file '^Add From File$' "$lesson"
answer_box Return
words | grep -qx UMBRELLA || fail "the mended file was not brought in"
words | grep -qx XYLOPHONE || fail "the mended file was not brought in"
echo "the mended file was brought in"

# Find "tiger" and remove it: back to "Find a word", type, into the list, the first row, Delete.
xdotool key shift+Tab shift+Tab shift+Tab
xdotool type --delay 20 'ti'
shot word-list-find
xdotool type --delay 20 'ger'
xdotool key Tab
sleep 0.3
xdotool key Down
sleep 0.3
shot word-list-selected
xdotool key Delete
answer_box Return # "Are you sure you want to remove TIGER?"
shot word-list-removed-box
answer_box Return # what was removed
shot word-list-after-removal
words | grep -qx TIGER && fail "TIGER is still in the list"
echo "TIGER was removed"

# "Replace…" with the easy British list: the chooser's first choice.
xdotool key Tab Tab Tab space # from the list: "Remove", "Add From File…", "Replace…"
wait_for_box
shot replace-chooser
answer_box Return # "Easy words, British spelling"
answer_box Return # "Are you sure you want to replace the list of ... with the ... words of ..."
answer_box Return # "The list is now ..."
words >"$scratch/now.txt"
grep -v '^#' "$easy_british" | tr '[:lower:]' '[:upper:]' >"$scratch/easy.txt"
cmp -s "$scratch/now.txt" "$scratch/easy.txt" ||
    fail "the list is not the easy British list: $(diff "$scratch/now.txt" "$scratch/easy.txt" | head -5)"
echo "the easy British list is in place"

# Saved, then put back over another list with "Replace…" from the file saved.
cp "$scratch/play/words.txt" "$scratch/saved-words.txt"
cp "$scratch/play/stat.dat" "$scratch/saved-stat.dat"
xdotool key Tab space # "Save As…"
choose_file '^Save As$' "$scratch/home/my-list.txt"
answer_box Return
[ -s "$scratch/home/my-list.txt" ] || fail "the list was not saved"
(cd "$scratch/play" && "$(dirname "$wordrop")/tools/wordrop-words" --folder . replace "$word_list" >/dev/null) ||
    fail "the other list was not put in place"
xdotool key shift+Tab space # "Replace…"
wait_for_box
xdotool key End
answer_box Return # "A text file…"
choose_file '^Replace$' "$scratch/home/my-list.txt"
answer_box Return
shot replace-from-file
answer_box Return
cmp "$scratch/play/words.txt" "$scratch/saved-words.txt" || fail "words.txt is not the one saved"
cmp "$scratch/play/stat.dat" "$scratch/saved-stat.dat" || fail "stat.dat is not the one saved"
echo "the saved list came back as the same words in the same order"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo PASS
