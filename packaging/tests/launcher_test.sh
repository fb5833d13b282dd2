#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The launcher, run from a scratch install tree (beside wordrop-words, which sets the folder up)
# whose program is a stand-in that records where and how it was started: the first run seeds
# the player's folder, no later run touches it, a seed cut short is mended, and every failure
# is said and ends with status 1 before the game starts.
#
#   launcher_test.sh LAUNCHER WORDS VERSION
set -euo pipefail

launcher=$(readlink -f "$1")
words=$(readlink -f "$2")
version=$3
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

# One 20-byte record of the words file: the length, the word, zeros.
record() {
    printf "\\$(printf %03o "${#1}")\\000%s" "$1"
    head -c $((18 - ${#1})) /dev/zero
}

# A fresh tree for each case: prefix/{bin,libexec/wordrop,share/games/wordrop} and a home
# whose name has a blank in it.
make_tree() {
    root=$scratch/$1
    shipped=$root/prefix/share/games/wordrop
    mkdir -p "$root/prefix/bin" "$root/prefix/libexec/wordrop" "$shipped" "$root/my home"
    cp "$launcher" "$root/prefix/bin/wordrop"
    cp "$words" "$root/prefix/bin/wordrop-words"
    cat >"$root/prefix/libexec/wordrop/wordrop" <<'STUB'
#!/bin/sh
{ pwd -P; echo "$$"; printf '%s\n' "$@"; } >"$WORDROP_TEST_LOG"
STUB
    chmod +x "$root/prefix/libexec/wordrop/wordrop"
    printf '2\r\n' >"$shipped/stat.dat"
    { record CAT; record DOG; } >"$shipped/words.txt"
    # The lists of the two spellings beside the default (the American one).
    mkdir -p "$shipped/en-US" "$shipped/en-GB"
    cp "$shipped/stat.dat" "$shipped/words.txt" "$shipped/en-US/"
    printf '3\r\n' >"$shipped/en-GB/stat.dat"
    { record COLOUR; record DOG; record TYRE; } >"$shipped/en-GB/words.txt"
    log=$root/ran.log
}

# Runs the launcher (or COMMAND) with ARGS from a shell whose pid the program must inherit
# through exec. $home (unset: the case's home; "-": no HOME) and $data_home set the variables.
start() {
    local command=${1:-$root/prefix/bin/wordrop}
    shift || true
    local environment=(PATH=/usr/bin:/bin WORDROP_TEST_LOG="$log")
    if [ -z "${home+set}" ]; then
        environment+=(HOME="$root/my home")
    elif [ "$home" != - ]; then
        environment+=(HOME="$home")
    fi
    [ -z "${data_home+set}" ] || environment+=(XDG_DATA_HOME="$data_home")
    # shellcheck disable=SC2206 # each word is one VARIABLE=value
    [ -z "${locale:-}" ] || environment+=($locale)
    (
        cd "$root"
        # shellcheck disable=SC2016 # expanded by the inner shell
        env -i "${environment[@]}" sh -c 'echo $$ >"$1.pid"; shift; exec "$@"' \
            sh "$log" "$command" "$@"
    ) </dev/null >"$root/out" 2>"$root/err"
}

expect_file() { # FILE CONTENT-FILE
    if [ ! -f "$1" ]; then
        fail "$1 is missing"
    elif ! cmp -s "$1" "$2"; then
        fail "$1 holds '$(od -An -c "$1" | head -n 2)', not what $2 holds"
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
    left=$(find "$1" -name '.*wordrop-*' -print)
    [ -z "$left" ] || fail "temporary files left behind: $left"
}

user_file() { # NAME: a file of the player's own, not a list the launcher would make
    printf 'user %s' "$1"
}

# Each case: name | XDG_DATA_HOME ("-" for unset, else relative to the case's root) |
# the player's folder, relative to the case's root | files already there (user's content).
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
    unset home
    case $data_setting in
    -) unset data_home ;;
    relative/*) data_home=$data_setting ;;
    *) data_home=$root/$data_setting ;;
    esac
    dir=$root/$dir_name
    for file in $present; do
        mkdir -p "$dir"
        user_file "$file" >"$dir/$file"
        user_file "$file" >"$root/$file.user"
    done

    start || fail "the launcher failed: $(cat "$root/err")"
    expect_ran_in "$dir"
    for file in stat.dat words.txt; do
        if [ -z "$present" ]; then
            expect_file "$dir/$file" "$shipped/$file"
        elif [[ " $present " == *" $file "* ]]; then
            expect_file "$dir/$file" "$root/$file.user"
        else
            expect_absent "$dir/$file"
        fi
    done
    expect_no_temporaries "$dir"
    [ ! -e "$root/relative" ] || fail "a folder was made under the relative XDG_DATA_HOME"

    # A second run finds the list in place and leaves it as it is.
    if [ -z "$present" ]; then
        printf '1\r\n' >"$dir/stat.dat"
        printf '1\r\n' >"$root/played"
        start || fail "the second run failed: $(cat "$root/err")"
        expect_file "$dir/stat.dat" "$root/played"
        expect_file "$dir/words.txt" "$shipped/words.txt"
    fi
done

case_name="started through a link"
make_tree links
unset home
data_home=$root/data
mkdir -p "$root/elsewhere"
ln -s "$root/prefix/bin/wordrop" "$root/elsewhere/wordrop"
start "$root/elsewhere/wordrop" || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/data/wordrop"
expect_file "$root/data/wordrop/words.txt" "$shipped/words.txt"

# The first run starts with the list of the player's spelling: the locale that names the
# player's language decides, LC_ALL before LC_MESSAGES before LANG.
# Each case: name | the locale's variables | the shipped folder whose list is seeded.
locale_cases=(
    "a British locale|LANG=en_GB.UTF-8|en-GB"
    "an Australian locale|LANG=en_AU.UTF-8|en-GB"
    "an American locale|LANG=en_US.UTF-8|en-US"
    "no locale|-|en-US"
    "LC_ALL over a British LANG|LC_ALL=C.UTF-8 LANG=en_GB.UTF-8|en-US"
    "LC_MESSAGES over an American LANG|LC_MESSAGES=en_IE.UTF-8 LANG=en_US.UTF-8|en-GB"
)
for entry in "${locale_cases[@]}"; do
    IFS='|' read -r case_name locale spelling <<<"$entry"
    [ "$locale" != - ] || locale=
    make_tree "locale$((++n))"
    data_home=$root/data
    start || fail "the launcher failed: $(cat "$root/err")"
    expect_ran_in "$root/data/wordrop"
    expect_file "$root/data/wordrop/words.txt" "$shipped/$spelling/words.txt"
    expect_file "$root/data/wordrop/stat.dat" "$shipped/$spelling/stat.dat"
done
locale=

# Dotfile managers make the folder a link: the list goes where it leads.
case_name="the player's folder is a link"
make_tree linked-folder
data_home=$root/data
mkdir -p "$root/data" "$root/real"
ln -s "$root/real" "$root/data/wordrop"
start || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/real"
expect_file "$root/real/stat.dat" "$shipped/stat.dat"
expect_no_temporaries "$root/real"

# Arguments: the launcher answers these itself, without starting the game or making the
# player's folder; anything else is refused with the usage line and status 2.
usage="Usage: wordrop [--help | --version]"
# Each case: status ^ first line printed (on standard output for 0, else the usage line on
# standard error) ^ the arguments.
argument_cases=(
    "0^$usage^--help"
    "0^$usage^-h"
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

# A seed cut short between its two placings left the shipped words without their count: the
# count is put back. A words file of the player's own without its count is left alone.
case_name="count missing beside the shipped words"
make_tree cut-short
data_home=$root/data
mkdir -p "$root/data/wordrop"
cp "$shipped/words.txt" "$root/data/wordrop/words.txt"
start || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/data/wordrop"
expect_file "$root/data/wordrop/stat.dat" "$shipped/stat.dat"
expect_file "$root/data/wordrop/words.txt" "$shipped/words.txt"
expect_no_temporaries "$root/data/wordrop"

case_name="count missing beside the player's own words"
make_tree own-words
data_home=$root/data
mkdir -p "$root/data/wordrop"
{ record CAT; record DOG; record OWL; } >"$root/data/wordrop/words.txt"
cp "$root/data/wordrop/words.txt" "$root/own"
start || fail "the launcher failed: $(cat "$root/err")"
expect_absent "$root/data/wordrop/stat.dat"
expect_file "$root/data/wordrop/words.txt" "$root/own"

# Launchers started at once on a first run take turns: each starts the game, and the list is
# the shipped one, whole.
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
expect_file "$root/data/wordrop/words.txt" "$shipped/words.txt"
expect_file "$root/data/wordrop/stat.dat" "$shipped/stat.dat"
expect_no_temporaries "$root/data/wordrop"

# Failures: said on standard error first, then in a box that cannot open here (no display;
# Qt aborts the child that shows it), and the status is 1 whatever becomes of the box. Nothing
# is made where the launcher happens to run, and no core file is left.
# Each case: name | HOME ("-" for unset) | XDG_DATA_HOME ("-" for unset) | what is said.
failure_cases=(
    "HOME unset|-|-|HOME is not set, so there is no folder for your word list."
    "HOME empty||-|HOME is empty, so there is no folder for your word list."
    "HOME relative|rel|-|HOME (\"rel\") is not an absolute path, so there is no folder for your word list."
    "HOME like an option|-x|-|HOME (\"-x\") is not an absolute path"
    "HOME relative beside a relative XDG_DATA_HOME|rel|data|HOME (\"rel\") is not an absolute path"
)
for entry in "${failure_cases[@]}"; do
    IFS='|' read -r case_name home_setting data_setting said <<<"$entry"
    make_tree "failure$((++n))"
    home=$home_setting
    if [ "$data_setting" = - ]; then unset data_home; else data_home=$data_setting; fi
    set +e
    start
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "status $status, not 1"
    [[ "$(head -n 1 "$root/err")" == "wordrop: $said"* ]] ||
        fail "said '$(head -n 1 "$root/err")' first, not 'wordrop: $said'"
    expect_absent "$log"
    for made in rel -x data core; do
        expect_absent "$root/$made"
    done
done
unset home

case_name="shipped list missing"
make_tree broken
data_home=$root/data
rm "$shipped/en-US/stat.dat"
set +e
start
status=$?
set -e
[ "$status" -eq 1 ] || fail "status $status, not 1"
grep -q "^wordrop: The word list that comes with Wordrop" "$root/err" ||
    fail "said '$(head -n 1 "$root/err")', not that the shipped list is damaged"
expect_absent "$log"
expect_absent "$root/data/wordrop/words.txt"
expect_absent "$root/data/wordrop/stat.dat"
expect_no_temporaries "$root/data/wordrop"

case_name="the game program missing"
make_tree no-game
data_home=$root/data
rm "$root/prefix/libexec/wordrop/wordrop"
set +e
start
status=$?
set -e
[ "$status" -eq 1 ] || fail "status $status, not 1"
grep -q "^wordrop: The game program \".*/prefix/libexec/wordrop/wordrop\" could not be started (No such file or directory)" "$root/err" ||
    fail "said '$(head -n 1 "$root/err")'"

# A first run killed while it set the folder up left its temporaries: the next one sweeps them
# as it seeds.
case_name="a killed first run's temporaries"
make_tree killed-first-run
data_home=$root/data
mkdir -p "$root/data/wordrop"
head -c 7 "$shipped/words.txt" >"$root/data/wordrop/.words.txt.wordrop-Ab12Cd"
printf '2\r' >"$root/data/wordrop/.stat.dat.wordrop-Ef34Gh"
start || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/data/wordrop"
expect_file "$root/data/wordrop/words.txt" "$shipped/words.txt"
expect_no_temporaries "$root/data/wordrop"

# A folder that cannot be made says why, in the system's words.
case_name="the folder cannot be made"
make_tree unmakeable
printf 'not a folder' >"$root/data"
data_home=$root/data
set +e
start
status=$?
set -e
[ "$status" -eq 1 ] || fail "status $status, not 1"
grep -q "^wordrop: The folder for your word list, \".*/data/wordrop\", could not be made (Not a directory)\.$" "$root/err" ||
    fail "said '$(head -n 1 "$root/err")'"
expect_absent "$log"

# Where the list is there the game starts at once: wordrop-words is not even run.
case_name="a list in place"
make_tree in-place
data_home=$root/data
mkdir -p "$root/data/wordrop"
cp "$shipped/stat.dat" "$shipped/words.txt" "$root/data/wordrop/"
rm "$root/prefix/bin/wordrop-words"
start || fail "the launcher failed: $(cat "$root/err")"
expect_ran_in "$root/data/wordrop"

# The launcher is a compiled program that links no toolkit, so the game's start costs what the
# game's own does.
case_name="no shell script, no Qt"
[ "$(head -c 4 "$launcher" | od -An -c | tr -d ' ')" = "177ELF" ] ||
    fail "the launcher is not a compiled program"
# readelf comes with the compiler (binutils).
needed=$(readelf -d "$launcher" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf found no libraries the launcher needs"
! grep -q -i qt <<<"$needed" || fail "the launcher links $(grep -i qt <<<"$needed" | tr '\n' ' ')"

finish "launcher: all cases passed"
