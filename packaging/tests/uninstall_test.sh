#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build tree to a prefix, twice, then removes it with scripts/uninstall.sh: every
# installed file and every folder the installs made are gone; the folders that were there
# before stay, with what else they hold; the player's word list and settings stay as they were.
# Each case names the folders made beforehand under the prefix.
#
#   uninstall_test.sh CMAKE BUILD_DIR UNINSTALL
set -euo pipefail

cmake=$1
build_dir=$2
uninstall=$3
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

# A listing of everything under a folder, folders marked with a final slash.
listing() { (cd "$1" && find . -mindepth 1 \( -type d -printf '%p/\n' -o -printf '%p\n' \) | sort); }

# Each case: name | prefix, where ~ is the case's home | DESTDIR ("-" for none) | what is there
# before: folders (ending in /) and files, blank-separated, under the prefix.
cases=(
    "a new prefix|~/.local|-|"
    "a prefix in use|~/.local|-|bin/other-tool share/applications/ share/icons/hicolor/48x48/apps/other.png"
    "staged for a package|/usr|@/stage|share/man/man1/other.1"
)

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r case_name prefix destdir before <<<"$entry"
    case_root=$scratch/case$((++n))
    home=$case_root/home
    mkdir -p "$home/.local/share/wordrop" "$home/.config/wordrop"
    prefix=${prefix/#\~/$home}
    [ "$destdir" = - ] && destdir= || destdir=${destdir/#@/$case_root}
    root=$destdir$prefix
    mkdir -p "$root"
    for item in $before; do
        case $item in
        */) mkdir -p "$root/$item" ;;
        *) mkdir -p "$(dirname "$root/$item")" && echo "not Wordrop's" >"$root/$item" ;;
        esac
    done
    printf '1\r\n' >"$home/.local/share/wordrop/stat.dat"
    printf '\003\000OWL\000\000\000\000\000\000\000\000\000\000\000\000\000\000\000' \
        >"$home/.local/share/wordrop/words.txt"
    echo 'EditorPassword=x' >"$home/.config/wordrop/wordrop.conf"
    player_before=$(cd "$home" && find .config .local/share/wordrop -type f -exec md5sum {} + | sort)
    listing "$root" >"$case_root/before"

    for _ in 1 2; do
        DESTDIR=$destdir "$cmake" --install "$build_dir" --prefix "$prefix" \
            >"$scratch/install.log" 2>&1 || {
            cat "$scratch/install.log" >&2
            fail "cmake --install to $prefix failed"
            continue 2
        }
    done
    [ -x "$root/libexec/wordrop/wordrop" ] || fail "the game was not installed"

    if ! DESTDIR=$destdir HOME=$home "$uninstall" "$prefix" "$build_dir" >"$scratch/uninstall.log" 2>&1; then
        cat "$scratch/uninstall.log" >&2
        fail "uninstall.sh failed"
        continue
    fi
    listing "$root" >"$case_root/after"
    diff -u "$case_root/before" "$case_root/after" >"$case_root/diff" ||
        fail "the prefix is not as it was before the install: $(cat "$case_root/diff")"
    player_after=$(cd "$home" && find .config .local/share/wordrop -type f -exec md5sum {} + | sort)
    [ "$player_after" = "$player_before" ] || fail "the player's files changed"
    [ ! -e "$WORDROP_MANIFEST_DIR/${root#/}" ] || fail "the install's record is still there"

    # Nothing is left to remove: a second run says so and fails.
    if DESTDIR=$destdir "$uninstall" "$prefix" "$build_dir" >"$scratch/again.log" 2>&1; then
        fail "a second uninstall found something to remove"
    fi
done

finish "uninstall: every prefix as it was before, the player's files untouched"
