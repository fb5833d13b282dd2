#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build tree under homes whose names need quoting, validates the installed menu
# entry, reads its Exec line back as the desktop entry rules say a menu does, and runs the
# command it names: the installed launcher, by its absolute path.
#
#   desktop_entry_test.sh CMAKE BUILD_DIR DESKTOP_FILE_VALIDATE
set -euo pipefail

cmake=$1
build_dir=$2
validate=$3
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

# The one argument of an Exec value: the string's escapes undone, then the quoting.
exec_argument() { # VALUE
    local value=$1 unescaped="" argument="" i c
    for ((i = 0; i < ${#value}; i++)); do
        c=${value:i:1}
        if [ "$c" = '\' ]; then
            i=$((i + 1))
            case ${value:i:1} in
            s) c=' ' ;;
            n) c=$'\n' ;;
            t) c=$'\t' ;;
            r) c=$'\r' ;;
            *) c=${value:i:1} ;;
            esac
        fi
        unescaped+=$c
    done
    if [ "${unescaped:0:1}" = '"' ]; then
        for ((i = 1; i < ${#unescaped} - 1; i++)); do
            c=${unescaped:i:1}
            if [ "$c" = '\' ]; then
                i=$((i + 1))
                c=${unescaped:i:1}
            fi
            argument+=$c
        done
    else
        argument=$unescaped
    fi
    printf '%s' "${argument//%%/%}"
}

homes=(
    "plain"
    "my home"
    "odd \"100%\" \$HOME \`it's\` (home); & more"
)

n=0
for home_name in "${homes[@]}"; do
    case_name=$home_name
    home=$scratch/case$((++n))/$home_name
    prefix=$home/.local
    mkdir -p "$home"
    env -u DESTDIR "$cmake" --install "$build_dir" --prefix "$prefix" >"$scratch/install.log" 2>&1 || {
        cat "$scratch/install.log" >&2
        fail "cmake --install failed"
        continue
    }
    entry=$prefix/share/applications/io.github.wordrop.Wordrop.desktop
    if [ ! -f "$entry" ]; then
        fail "no menu entry at $entry"
        continue
    fi
    "$validate" "$entry" || fail "desktop-file-validate refuses the installed entry"

    value=$(sed -n 's/^Exec=//p' "$entry")
    command=$(exec_argument "$value")
    [ "$command" = "$prefix/bin/wordrop" ] ||
        fail "Exec=$value names '$command', not '$prefix/bin/wordrop'"
    printed=$(env -i PATH=/usr/bin:/bin "$command" --version 2>&1) ||
        fail "the command of the Exec line did not run: $printed"
    [[ $printed == "wordrop "* ]] || fail "the command of the Exec line printed '$printed'"
done

finish "desktop entry: valid, and its Exec line starts the installed launcher"
