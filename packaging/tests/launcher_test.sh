#!/usr/bin/env bash
# The launcher, run from a scratch install tree whose program is a stand-in that records where
# and how it was started: the first run seeds the player's directory, no later run touches it.
#
#   launcher_test.sh LAUNCHER
set -euo pipefail

launcher=$(readlink -f "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL [$case_name]: $*" >&2
    failures=$((failures + 1))
}

# A fresh tree for each case: prefix/{bin,libexec/wordrop,share/wordrop} and a home whose
# name has a blank in it.
make_tree() {
    root=$scratch/$1
    mkdir -p "$root/prefix/bin" "$root/prefix/libexec/wordrop" "$root/prefix/share/wordrop" \
        "$root/my home"
    cp "$launcher" "$root/prefix/bin/wordrop"
    cat >"$root/prefix/libexec/wordrop/wordrop" <<'STUB'
#!/bin/sh
{ pwd; echo "$$"; printf '%s\n' "$@"; } >"$WORDROP_TEST_LOG"
STUB
    chmod +x "$root/prefix/bin/wordrop" "$root/prefix/libexec/wordrop/wordrop"
    printf 'shipped count\r\n' >"$root/prefix/share/wordrop/stat.dat"
    printf 'shipped words' >"$root/prefix/share/wordrop/words.txt"
    log=$root/ran.log
}

# Runs the launcher (or COMMAND) from a shell whose pid the program must inherit through exec.
start() {
    local command=${1:-$root/prefix/bin/wordrop}
    local environment=(PATH=/usr/bin:/bin HOME="$root/my home" WORDROP_TEST_LOG="$log")
    [ -z "${data_home+set}" ] || environment+=(XDG_DATA_HOME="$data_home")
    (
        cd /
        # shellcheck disable=SC2016 # expanded by the inner shell
        env -i "${environment[@]}" sh -c 'echo $$ >"$1.pid"; shift; exec "$@"' \
            sh "$log" "$command" "two words" -x
    ) </dev/null >"$root/out" 2>&1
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
        fail "the program did not run: $(cat "$root/out")"
        return
    fi
    local expected
    expected=$(printf '%s\n%s\n%s\n%s' "$(readlink -f "$1")" "$(cat "$log.pid")" "two words" -x)
    [ "$(cat "$log")" = "$expected" ] ||
        fail "the program ran as '$(cat "$log")', not '$expected' (directory, pid, arguments)"
}

expect_no_temporaries() { # DIR
    local left
    left=$(find "$1" -name '.*.*' -print)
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

    start || fail "the launcher failed: $(cat "$root/out")"
    expect_ran_in "$dir"
    for file in stat.dat words.txt; do
        if [ -z "$present" ]; then
            expect_file "$dir/$file" "$(cat "$root/prefix/share/wordrop/$file")"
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
        start || fail "the second run failed: $(cat "$root/out")"
        expect_file "$dir/stat.dat" "played count"
        expect_file "$dir/words.txt" "shipped words"
    fi
done

case_name="started through a link"
make_tree links
data_home=$root/data
mkdir -p "$root/elsewhere"
ln -s "$root/prefix/bin/wordrop" "$root/elsewhere/wordrop"
start "$root/elsewhere/wordrop" || fail "the launcher failed: $(cat "$root/out")"
expect_ran_in "$root/data/wordrop"
expect_file "$root/data/wordrop/words.txt" "shipped words"

case_name="shipped list unreadable"
make_tree broken
data_home=$root/data
rm "$root/prefix/share/wordrop/stat.dat"
if start; then
    fail "the launcher succeeded without a shipped stat.dat"
fi
expect_absent "$log"
expect_absent "$root/data/wordrop/words.txt"
expect_absent "$root/data/wordrop/stat.dat"
expect_no_temporaries "$root/data/wordrop"

if [ "$failures" -gt 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "launcher: all cases passed"
