#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build tree to each prefix of a table, gives the player a list of their own (the
# shipped one with a word added, written byte by byte), installs again, and finds the player's
# two files as they were: the shipped list lives in share/games/wordrop, never in a player's
# folder. Each install root keeps its own manifest, naming only its own files.
#
#   install_test.sh CMAKE BUILD_DIR
set -euo pipefail

cmake=$1
build_dir=$2
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

install_to() { # PREFIX [DESTDIR]
    local destdir=${2:-}
    if [ -n "$destdir" ]; then
        DESTDIR=$destdir "$cmake" --install "$build_dir" --prefix "$1" >"$scratch/install.log" 2>&1
    else
        env -u DESTDIR "$cmake" --install "$build_dir" --prefix "$1" >"$scratch/install.log" 2>&1
    fi || {
        cat "$scratch/install.log" >&2
        fail "cmake --install to $1 failed"
    }
}

# A record of 20 bytes: the length 5, little-endian, then the word and zeros.
add_word() { # DIR
    local count
    count=$(tr -dc 0-9 <"$1/stat.dat")
    printf '\005\000QUAKE\000\000\000\000\000\000\000\000\000\000\000\000\000' >>"$1/words.txt"
    printf '%d\r\n' $((count + 1)) >"$1/stat.dat"
}

# Each case: name | prefix, where ~ is the case's home | DESTDIR ("-" for none) | the folder
# of the commands under the prefix.
cases=(
    "for yourself|~/.local|-|bin"
    "for every user|@/usr/local|-|bin"
    "staged for a package|/usr|@/stage|games"
)

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r case_name prefix destdir command_dir <<<"$entry"
    case_root=$scratch/case$((++n))
    home=$case_root/home
    mkdir -p "$home"
    prefix=${prefix/#\~/$home}
    prefix=${prefix/#@/$case_root}
    [ "$destdir" = - ] && destdir= || destdir=${destdir/#@/$case_root}
    root=$destdir$prefix
    player_dir=$home/.local/share/wordrop

    install_to "$prefix" "$destdir"
    shipped=$root/share/games/wordrop
    for file in stat.dat words.txt wordrop.conf; do
        [ -f "$shipped/$file" ] || fail "$shipped/$file was not installed"
    done
    for command in wordrop wordrop-set-password wordrop-words; do
        [ -x "$root/$command_dir/$command" ] || fail "$command is not in $command_dir/"
    done
    [ -x "$root/libexec/wordrop/wordrop" ] || fail "the game is not in libexec/wordrop/"
    [ -x "$root/libexec/wordrop/wordrop-failure-box" ] ||
        fail "the launcher's failure box is not in libexec/wordrop/"

    # The player's list: the shipped one, seeded as the launcher does, and a word added.
    mkdir -p "$player_dir"
    cp "$shipped/words.txt" "$shipped/stat.dat" "$player_dir/"
    add_word "$player_dir"
    cp "$player_dir/words.txt" "$case_root/words.before"
    cp "$player_dir/stat.dat" "$case_root/stat.before"

    install_to "$prefix" "$destdir"
    cmp -s "$case_root/words.before" "$player_dir/words.txt" ||
        fail "the second install changed the player's words.txt"
    cmp -s "$case_root/stat.before" "$player_dir/stat.dat" ||
        fail "the second install changed the player's stat.dat"

    # The manifest names the files where they are once in place, without DESTDIR.
    manifest=$WORDROP_MANIFEST_DIR/${root#/}/install_manifest.txt
    [ ! -e "$build_dir/install_manifests/${root#/}" ] ||
        fail "a scratch install left its manifest in the build folder"
    if [ ! -f "$manifest" ]; then
        fail "no manifest of its own at $manifest"
    else
        outside=$(grep -v "^$prefix/" "$manifest" || true)
        [ -z "$outside" ] || fail "the manifest names files outside $prefix: $outside"
        ! grep -q -F "$player_dir" "$manifest" || fail "the manifest names the player's files"
        grep -q -x -F "$prefix/share/games/wordrop/words.txt" "$manifest" ||
            fail "the manifest lacks share/games/wordrop/words.txt"
    fi
done

finish "install: every prefix installed twice, the player's list untouched"
