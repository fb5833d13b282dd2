#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor's road with the keyboard, as Orca speaks it: the password window asks for the
# password and never says a character of it, the add-word screen's prompt, its question and
# "You just added ..." are said.
#
#   editor_road.sh WORDROP SETTINGS

# shellcheck source=SCRIPTDIR/orca_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/orca_session.sh"

# The shipped password.
password=3-141

start_wordrop BANANA

step "Tab: Edit Words"
press Tab
expect_said_last '^Edit Words push button\.$'

step "Space on Edit Words: the password window"
press space
expect_said '^Wordrop password frame\.$'
expect_said_last '^Enter the password password text\.$'

step "the password typed, then Return: the add-word screen"
type_text "$password"
press Return
expect_said '^Wordrop add a word frame\.$'
expect_said_last '^What word do you wish to add text\.$'
# Neither a character of the password, nor its name as Orca would speak it, nor the password.
expect_never_said '[-0-9]|minus|dash|hyphen'
if grep -n -e "$password" "$debug_file" >&2; then
    fail "the password is in Orca's debug file"
fi

step "mango, Tab, Space on Add Word: the question"
type_text mango
press Tab
expect_said '^Add Word push button\.$'
press space
expect_said '^alert Wordrop\.$'
expect_said '^Are you sure you want to add mango\.$'
expect_said_last '^Yes push button\.$'

step "Return on Yes: the count"
press Return
expect_said '^alert Wordrop\.$'
expect_said '^1\.$'
expect_said_last '^OK push button\.$'

step "Return on OK: the word added"
press Return
expect_said '^alert Wordrop\.$'
expect_said '^You just added MANGO\.$'
expect_said_last '^OK push button\.$'

step "Return on OK: back on the add-word screen"
press Return
expect_said_last '^Add Word push button\.$'

show_new
echo "PASS: the editor's road was spoken, and no character of the password"
