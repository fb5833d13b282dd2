#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The word list screen's road with the keyboard, as Orca speaks it: "Word List" on the add-word
# screen, the screen and its search box, the list of words, a refusal's box, the check's result
# and "Back".
#
#   word_list_road.sh WORDROP SETTINGS

# shellcheck source=SCRIPTDIR/orca_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/orca_session.sh"

start_wordrop BANANA

step "Edit Words, the password and Return: the add-word screen"
press Tab
expect_said_last '^Edit Words push button\.$'
press space
expect_said_last '^Enter the password password text\.$'
type_text 3-141
press Return
expect_said_last '^What word do you wish to add text\.$'

step "Tab to Word List"
press Tab Tab Tab
expect_said_last '^Word List push button\.$'

step "Space on Word List: the word list screen, in its search box"
press space
expect_said '^Wordrop word list frame\.$'
expect_said_last '^Find a word text\.$'

step "Tab: the words"
press Tab
expect_said 'Words'

step "Tab, Space on Remove with nothing chosen: the box says what to do"
press Tab
expect_said_last '^Remove push button\.$'
press space
expect_said '^alert Wordrop\.$'
expect_said 'Choose the words to remove in the list first'
expect_said_last '^OK push button\.$'
press Return
expect_said_last '^Remove push button\.$'

step "Tab to Check, Space: the check's result"
press Tab Tab Tab Tab
expect_said_last '^Check push button\.$'
press space
expect_said '^alert Wordrop\.$'
expect_said 'The check found nothing wrong'
expect_said_last '^OK push button\.$'
press Return
expect_said_last '^Check push button\.$'

step "Tab, Space on Back: the add-word screen again"
press Tab
expect_said_last '^Back push button\.$'
press space
expect_said '^Wordrop add a word frame\.$'

show_new
echo "PASS: the word list screen's road was spoken"
