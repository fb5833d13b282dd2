#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The launcher, run from a scratch install tree whose program is a stand-in that records where
# and how it was started: the first run seeds the player's directory, no later run touches it,
# and a seed cut short is mended.
#
#   launcher_test.sh LAUNCHER VERSION
set -euo pipefail

launcher=$(readlink -f "$1")
version=$2
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

# A fresh tree for each case: prefix/{bin,libexec/wordrop,share/games/wordrop} and a home
# whose name has a blank in it.
make_tree() {
    root=$scratch/$1
    shipped=$root/prefix/share/games/wordrop
    mkdir -p "$root/prefix/bin" "$root/prefix/libexec/wordrop" "$shipped" "$root/my home"
    cp "$launcher" "$root/prefix/bin/wordrop"
    cat >"$root/prefix/libexec/wordrop/wordrop" <<'STUB'
#!/bin/sh
{ pwd -P; echo "$$"; printf '%s\n' "$@"; } >"$WORDROP_TEST_LOG"
STUB
    chmod +x "$root/prefix/bin/wordrop" "$root/prefix/libexec/wordrop/wordrop"
    printf 'shipped count\r\n' >"$shipped/stat.dat"
    printf 'shipped words' >"$shipped/words.txt"
    log=$root/ran.log
}

# Runs the launcher (or COMMAND) with ARGS from a shell whose pid the program must inherit
# through exec.
start() {
    local command=${1:-$root/prefix/bin/wordrop}
    shift || true
    local environment=(PATH=/usr/bin:/bin WORDROP_TEST_LOG="$log")
    [ -n "${no_home:-}" ] || environment+=(HOME="$root/my home")
    [ -z "${data_home+set}" ] || environment+=(XDG_DATA_HOME="$data_home")
    (
        cd /
        # shellcheck disable=SC2016 # expanded by the inner shell
        env -i "${environment[@]}" sh -c 'echo $$ >"$1.pid"; shift; exec "$@"' \
            sh "$log" "$command" "$@"
    ) </dev/null >"$root/out" 2>"$root/err"
}

expect_file() { # FILE CONTENT
    if [ ! -f "$1" ]; then
        fail "$1 is missing"
    elif [ "$(cat "$1")" != "$2" ]; then
        fail "$1 holds '$(cat "$1")', not '$2'"
    fi
}

expect_absent() {
    [ ! -e "$1" ] || fail "$1 should not exist"
}

expect_ran_in() { # DIR
    if [ ! -f "$log" ]; then
        fail "the program did not run: $(cat "$root/err")"
        return
    fi
    # The game takes no command line: the stand-in records an empty one.
    local expected
    expected=$(printf '%s\n%s' "$(readlink -f "$1")" "$(cat "$log.pid")")
    [ "$(cat "$log")" = "$expected" ] ||
        fail "the program ran as '$(cat "$log")', not '$expected' (directory, pid, no arguments)"
}

expect_no_temporaries() { # DIR
    local left
    left=$(find "$1" -name '.*wordrop-seed*' -print)
    [ -z "$left" ] || fail "temporary files left behind: $left"
}

# Each case: name | XDG_DATA_HOME ("-" for unset, else relative to the case's root) |
# the player's directory, relative to the case's root | files already there (user's content).
cases=(
    "first run|data|data/wordrop|"
    "XDG_DATA_HOME unset|-|my home/.local/share/wordrop|"
    "XDG_DATA_HOME relative|relative/path|my home/.local/share/wordrop|"
    "only stat.dat there|data|data/wordrop|stat.dat"
    "only words.txt there|data|data/wordrop|words.txt"
    "both there|data|data/wordrop|stat.dat words.txt"
)

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r case_name data_setting dir_name present <<<"$entry"
    make_tree "case$((++n))"
    case $data_setting in
    -) unset data_home ;;
    relative/*) data_home=$data_setting ;;
    *) data_home=$root/$data_setting ;;
    esac
    dir=$root/$dir_name
    for file in $present; do
        mkdir -p "$dir"
        printf 'user %s' "$file" >"$dir/$file"
    done

    start || fail "the launcher failed: $(cat "$root/err")"
    expect_ran_in "$dir"
    for file in stat.dat words.txt; do
        if [ -z "$present" ]; then
            expect_file "$dir/$file" "$(cat "$shipped/$file")"
        elif [[ " $present " == *" $file "* ]]; then
            expect_file "$dir/$file" "user $file"
        else
            expect_absent "$dir/$file"
        fi
    done
    expect_no_temporaries "$dir"

    # A second run finds the list in place and leaves it as it is.
    if [ -z "$present" ]; then
        printf 'played count' >"$dir/stat.dat"
        start || fail "the second run failed: $(cat "$root/err")"
        expect_file "$dir/stat.dat" "played count"
        expect_file "$dir/words.txt" "shipped words"
    fi
done

case_name="started through a link"
make_tree links
data_home=$root/data
mkdir -p "$root/elsewhere"
ln -s "$root/prefix/bin/wordrop" "$root/elsewhere/wordrop"
start "$root/elsewhere/wordrop" || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/data/wordrop"
expect_file "$root/data/wordrop/words.txt" "shipped words"

case_name="shipped list unreadable"
make_tree broken
data_home=$root/data
rm "$shipped/stat.dat"
if start; then
    fail "the launcher succeeded without a shipped stat.dat"
fi
expect_absent "$log"
expect_absent "$root/data/wordrop/words.txt"
expect_absent "$root/data/wordrop/stat.dat"
expect_no_temporaries "$root/data/wordrop"

# Arguments: two the launcher answers itself, without starting the game or making the
# player's folder; anything else is refused with the usage line and status 2.
usage="Usage: wordrop [--help | --version]"
# Each case: status ^ first line printed (on standard output for 0, else the usage line on
# standard error) ^ the arguments.
argument_cases=(
    "0^$usage^--help"
    "0^wordrop $version^--version"
    "2^$usage^-x"
    "2^$usage^--help^--version"
    "2^$usage^two words"
    "2^$usage^--versions"
)
for entry in "${argument_cases[@]}"; do
    IFS='^' read -r -a fields <<<"$entry"
    expected_status=${fields[0]}
    expected_out=${fields[1]}
    arguments=("${fields[@]:2}")
    case_name="arguments ${arguments[*]}"
    make_tree "arguments$((++n))"
    data_home=$root/data
    set +e
    start "$root/prefix/bin/wordrop" "${arguments[@]}"
    status=$?
    set -e
    [ "$status" -eq "$expected_status" ] || fail "status $status, not $expected_status"
    if [ "$expected_status" -eq 0 ]; then
        [ "$(head -n 1 "$root/out")" = "$expected_out" ] ||
            fail "printed '$(head -n 1 "$root/out")', not '$expected_out'"
    else
        [ "$(cat "$root/err")" = "$expected_out" ] && [ ! -s "$root/out" ] ||
            fail "said '$(cat "$root/err")', not the usage line alone"
    fi
    expect_absent "$log"
    expect_absent "$root/data/wordrop"
done

# A seed cut short between its two renames left the shipped words without their count: the
# count is put back. A words file of the player's own without its count is left alone.
case_name="count missing beside the shipped words"
make_tree cut-short
data_home=$root/data
mkdir -p "$root/data/wordrop"
cp "$shipped/words.txt" "$root/data/wordrop/words.txt"
start || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/data/wordrop"
expect_file "$root/data/wordrop/stat.dat" "$(cat "$shipped/stat.dat")"
expect_file "$root/data/wordrop/words.txt" "shipped words"
expect_no_temporaries "$root/data/wordrop"

case_name="count missing beside the player's own words"
make_tree own-words
data_home=$root/data
mkdir -p "$root/data/wordrop"
printf 'shipped words and one more' >"$root/data/wordrop/words.txt"
start || fail "the launcher failed: $(cat "$root/err")"
expect_absent "$root/data/wordrop/stat.dat"
expect_file "$root/data/wordrop/words.txt" "shipped words and one more"

# Leftovers of a killed launcher go; a look-alike of the player's and a link stay.
case_name="leftover temporaries"
make_tree leftovers
data_home=$root/data
dir=$root/data/wordrop
mkdir -p "$dir"
printf 'user words' >"$dir/words.txt"
printf 'user count' >"$dir/stat.dat"
printf 'half' >"$dir/.words.txt.wordrop-seed-123"
printf 'half' >"$dir/.stat.dat.wordrop-seed-4567"
printf 'kept' >"$dir/.words.txt.backup"
printf 'outside' >"$root/outside"
ln -s "$root/outside" "$dir/.stat.dat.wordrop-seed-89"
start || fail "the launcher failed: $(cat "$root/err")"
expect_absent "$dir/.words.txt.wordrop-seed-123"
expect_absent "$dir/.stat.dat.wordrop-seed-4567"
expect_file "$dir/.words.txt.backup" "kept"
[ -L "$dir/.stat.dat.wordrop-seed-89" ] || fail "the link named like a temporary was removed"
expect_file "$root/outside" "outside"
expect_file "$dir/words.txt" "user words"
expect_file "$dir/stat.dat" "user count"

# Dotfile managers make the folder a link: its leftovers go as well.
case_name="leftovers in a folder that is a link"
make_tree linked-folder
data_home=$root/data
mkdir -p "$root/data" "$root/real"
ln -s "$root/real" "$root/data/wordrop"
printf 'user words' >"$root/real/words.txt"
printf 'user count' >"$root/real/stat.dat"
printf 'half' >"$root/real/.stat.dat.wordrop-seed-42"
start || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/real"
expect_absent "$root/real/.stat.dat.wordrop-seed-42"
expect_file "$root/real/stat.dat" "user count"

# Launchers started at once on a first run take turns: each starts the game, and the list
# is the shipped one, whole. Without the lock one launcher's clean-up removes another's copy.
case_name="eight first runs at once"
make_tree together
data_home=$root/data
pids=()
for i in $(seq 8); do
    (
        cd /
        env -i PATH=/usr/bin:/bin HOME="$root/my home" XDG_DATA_HOME="$data_home" \
            WORDROP_TEST_LOG="$root/ran$i.log" "$root/prefix/bin/wordrop"
    ) </dev/null >"$root/out$i" 2>&1 &
    pids+=($!)
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || fail "launcher $((i + 1)) failed: $(cat "$root/out$((i + 1))")"
done
for i in $(seq 8); do
    [ -f "$root/ran$i.log" ] || fail "launcher $i did not start the game"
done
expect_file "$root/data/wordrop/words.txt" "shipped words"
expect_file "$root/data/wordrop/stat.dat" "$(cat "$shipped/stat.dat")"
expect_no_temporaries "$root/data/wordrop"

case_name="HOME unset"
make_tree no-home
unset data_home
no_home=yes
if start; then
    fail "the launcher started without HOME"
fi
no_home=
grep -q "HOME is not set" "$root/err" || fail "said '$(cat "$root/err")', not that HOME is not set"
expect_absent "$log"

finish "launcher: all cases passed"
