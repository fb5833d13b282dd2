#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How long Orca takes to speak, by Orca's own clock: from the moment it takes a key to its first
# utterance of what the key did. Plays ROUNDS rounds with the keyboard, each a whole game (a
# hit, a miss, the win) and a visit to the password window, on the screen reader test's session
# (tests/shell/orca/orca_session.sh), then prints, for each kind of step, the median, the lowest
# and the highest time, and for entering a game and the other screens how many accessibility
# events the program sent Orca between the key and the screen's first utterance.
#
#   bench/speech_times.sh WORDROP SETTINGS [ROUNDS]    (ROUNDS: 10 unless named)
#
# WORDROP_SPEECH_OUTCOMES=0 times the screens only, for a program that does not speak a guess's
# outcome.
set -euo pipefail
export LC_ALL=C

rounds=${3:-10}
outcomes=${WORDROP_SPEECH_OUTCOMES:-1}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
set -- "$1" "$2"
# shellcheck source=SCRIPTDIR/../tests/shell/orca/orca_session.sh
. "$root/tests/shell/orca/orca_session.sh"

timings=$scratch/timings
: >"$timings"
# timed NAME: the step's time, from the last key taken to the utterance just expected, and the
# program's events Orca logged in between.
timed() {
    local key_line said_line
    key_line=$(awk -F'\t' -v n="$step_key_at" 'NR == n { print $1 }' "$events")
    said_line=$(awk -F'\t' -v n="$first_said_at" 'NR == n { print $1 }' "$events")
    printf '%s\t%s\t%s\n' "$1" "$(awk -v a="$key_line" -v b="$said_line" 'BEGIN { print b - a }')" \
        "$(program_events "$key_line" "$said_line")" >>"$timings"
}

# The accessibility events of the program that Orca took between two times of its clock.
program_events() {
    awk -v from="$1" -v to="$2" '
        /^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]+ - EVENT MANAGER: [a-z]+:[^ ]* for .* in \[application \| wordrop\]/ {
            split($1, t, ":")
            now = t[1] * 3600 + t[2] * 60 + t[3]
            if (now >= from && now <= to)
                ++count
        }
        END { print count + 0 }' "$debug_file"
}

# first_said ERE: waits for the utterance and keeps its number and that of the key, for timed.
first_said_at=
step_key_at=
first_said() {
    expect_said "$1"
    first_said_at=$said_at
    step_key_at=$last_key_at
}

start_wordrop AB
for ((round = 1; round <= rounds; ++round)); do
    step "round $round: START WORDROP"
    press space
    first_said '^Wordrop game frame\.$'
    timed "enter a game: the screen's name"
    first_said '^What letter do you want text\.$'
    timed "enter a game: the focused box"
    expect_said_last '^What letter do you want text\.$'

    if [ "$outcomes" = 1 ]; then
        step "round $round: a hit"
        press a Return
        first_said '^notification A: in 1 place, 1 letter left\.$'
        timed "a hit: its outcome"
        expect_said_last '^notification A'

        step "round $round: a miss"
        press z Return
        first_said '^notification Z: a miss, 9 tries left\.$'
        timed "a miss: its outcome"
        expect_said_last '^notification Z'
    else
        step "round $round: a hit, its outcome not timed"
        press a Return
        expect_said '^A$'
    fi

    step "round $round: the win"
    press b Return
    first_said '^Play Agian push button\.$'
    timed "the win: the button that tells it"
    expect_said_last '^B: in 1 place, you win\. The word is AB\.$'

    step "round $round: Play Agian"
    press space
    first_said '^Wordrop title frame\.$'
    timed "the title screen again: the screen's name"
    expect_said_last '^START WORDROP push button\.$'

    step "round $round: Edit Words"
    press Tab
    expect_said_last '^Edit Words push button\.$'
    press space
    first_said '^Wordrop password frame\.$'
    timed "the password window: the window's name"
    first_said '^Enter the password password text\.$'
    timed "the password window: the focused box"
    expect_said_last '^Enter the password password text\.$'

    step "round $round: a wrong password"
    type_text x
    press Return
    first_said '^Wordrop title frame\.$'
    timed "the title screen after the password window: the screen's name"
    expect_said_last 'push button\.$'
    # The focus comes back to Edit Words: back to START WORDROP.
    press ISO_Left_Tab
    expect_said_last '^START WORDROP push button\.$'
done
show_new

echo
echo "| step (by Orca's clock, from the key) | median (s) | lowest (s) | highest (s) | the program's events, median |"
echo "|---|---:|---:|---:|---:|"
while IFS= read -r name; do
    awk -F'\t' -v name="$name" '$1 == name { print $2 }' "$timings" | sort -g >"$scratch/times"
    awk -F'\t' -v name="$name" '$1 == name { print $3 }' "$timings" | sort -g >"$scratch/counts"
    awk -v name="$name" -v counts="$scratch/counts" '
        { v[NR] = $1 }
        END {
            n = 0
            while ((getline c < counts) > 0) k[++n] = c
            median = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            kmedian = (n % 2) ? k[(n + 1) / 2] : (k[n / 2] + k[n / 2 + 1]) / 2
            printf "| %s | %.3f | %.3f | %.3f | %d |\n", name, median, v[1], v[NR], kmedian
        }' "$scratch/times"
done < <(cut -f1 "$timings" | awk '!seen[$0]++')
