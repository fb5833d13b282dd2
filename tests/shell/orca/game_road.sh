#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A game played with the keyboard, as Orca speaks it: each guess's outcome is said after the
# key, and nothing cuts it short; a refused guess is told by its message box; the win and the
# loss by the button that takes the focus.
#
#   game_road.sh WORDROP SETTINGS

# shellcheck source=SCRIPTDIR/orca_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/orca_session.sh"

start_wordrop BANANA

step "START WORDROP: the game screen"
press space
expect_said '^Wordrop game frame\.$'
expect_said '^What letter do you want text\.$'

step "a, Return: a hit"
press a Return
expect_said_last '^notification A: in 3 places, 3 letters left\.$'

step "a, Return again: the same hit, told again"
press a Return
expect_said_last '^notification A: in 3 places, 3 letters left\.$'

step "z, Return: a miss"
press z Return
expect_said_last '^notification Z: a miss, 9 tries left\.$'

step "z, Return again: the same miss, told again"
press z Return
expect_said_last '^notification Z: a miss, 8 tries left\.$'

step "0, Return: a miss"
press 0 Return
expect_said_last '^notification 0: a miss, 7 tries left\.$'

step "5, Return: a refused digit"
press 5 Return
expect_said '^alert Wordrop\.$'
expect_said '^Please enter a letter\.$'
expect_said_last '^OK push button\.$'

step "Return on OK: back in the entry box"
press Return
expect_said '^What letter do you want text\.$'
expect_said_last '^0: a miss, 7 tries left\.$'

step "n, Return: a hit"
press n Return
expect_said_last '^notification N: in 2 places, 1 letter left\.$'

step "b, Return: the win"
press b Return
expect_said '^Play Agian push button\.$'
expect_said_last '^B: in 1 place, you win\. The word is BANANA\.$'

step "Space on Play Agian: the title screen"
press space
expect_said_last '^START WORDROP push button\.$'

step "START WORDROP: a new game"
press space
expect_said_last '^What letter do you want text\.$'

for letter in c d e f g h i j k; do
    misses=$((${misses:-0} + 1))
    left=$((10 - misses))
    tries=tries
    [ "$left" -eq 1 ] && tries=try
    upper=$(echo "$letter" | tr "[:lower:]" "[:upper:]")
    step "$letter, Return: miss $misses"
    press "$letter" Return
    expect_said_last "^notification $upper: a miss, $left $tries left\.\$"
done

step "l, Return: the tenth miss, the loss"
press l Return
expect_said '^alert Wordrop\.$'
expect_said '^The word was BANANA\.$'
expect_said_last '^OK push button\.$'

step "Return on OK: the end of the game"
press Return
expect_said '^Play Agian push button\.$'
expect_said_last '^L: a miss, you lose\. The word was BANANA\.$'

show_new
echo "PASS: every outcome was spoken, last"
