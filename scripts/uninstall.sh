#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what `cmake --install` put under a prefix: every file of that install's manifest, then
# each folder the installs there made, once it is empty. A folder that was there before the
# first install stays, and so does anything else in it. The player's word list and password
# setting are never among the installed files, and are never touched.
#
#   scripts/uninstall.sh PREFIX [BUILD_DIR]
#
# BUILD_DIR is the folder that was installed from: build-play/ (what scripts/play.sh makes)
# unless named. DESTDIR, if set, is the staging folder the install was made under.
set -euo pipefail

root_of_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 PREFIX [BUILD_DIR]" >&2
    exit 2
fi
prefix=$(realpath -m -- "$1")
build_dir=$(realpath -m -- "${2:-$root_of_tree/build-play}")
root=$(realpath -m -- "${DESTDIR:-}$prefix")
records_base=$(realpath -m -- "${WORDROP_MANIFEST_DIR:-$build_dir/install_manifests}")
records=$records_base/${root#/}
manifest=$records/install_manifest.txt
folders=$records/install_folders.txt

if [ ! -f "$manifest" ]; then
    echo "No install to $prefix is recorded in $build_dir (no $manifest)." >&2
    echo "Name the build folder it was installed from as the second argument." >&2
    exit 1
fi

removed=0
while IFS= read -r file; do
    [ -n "$file" ] || continue
    case $file in
    "$prefix"/*) ;;
    *)
        echo "Left alone, not under $prefix: $file" >&2
        continue
        ;;
    esac
    # An install made before the default list moved to share/games/wordrop put it in
    # share/wordrop, which under ~/.local is the player's own folder: those two files are the
    # player's list now.
    case $file in
    */share/wordrop/stat.dat | */share/wordrop/words.txt)
        echo "Left alone, a player's word list: $file" >&2
        continue
        ;;
    esac
    target=${DESTDIR:-}$file
    if [ -e "$target" ] || [ -L "$target" ]; then
        rm -f -- "$target"
        removed=$((removed + 1))
    fi
done <"$manifest"

kept=()
if [ -f "$folders" ]; then
    # Deepest first, so that a folder is empty by the time it is reached.
    while IFS= read -r folder; do
        [ -n "$folder" ] || continue
        case $folder in
        "$prefix" | "$prefix"/*) ;;
        *) continue ;;
        esac
        target=${DESTDIR:-}$folder
        [ -d "$target" ] || continue
        rmdir -- "$target" 2>/dev/null || kept+=("$folder")
    done < <(sort -r "$folders")
fi

rm -f -- "$manifest" "$folders"
# The record's own folders, up to the folder of all records.
record=$records
while [ "${record#"$records_base"/}" != "$record" ] && rmdir -- "$record" 2>/dev/null; do
    record=$(dirname "$record")
done
rmdir -- "$records_base" 2>/dev/null || true
echo "Removed $removed files of Wordrop from $prefix."
for folder in "${kept[@]}"; do
    echo "Kept $folder: it holds files that are not Wordrop's."
done
