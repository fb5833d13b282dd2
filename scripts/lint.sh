#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks that every source in src/ includes only what its room may know (the table of rooms in
# docs/architecture.md), every C++ source of the repository against .clang-format, and the
# program's sources in src/ against .clang-tidy, compiler warnings included. Changes nothing;
# exits non-zero on any finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

status=0

# The rooms, in the table's order: its name, the files it holds, what it knows. Every backticked
# name of a row's cells counts; the rest of a cell is prose for the reader.
rooms=()
declare -A room_files=() room_knows=()
backticked() { grep -o '`[^`]*`' <<<"$1" | tr -d '`' | tr '\n' ' ' || true; }
while IFS='|' read -r _ name files _ knows _; do
    name=$(backticked "$name")
    name=${name%% *}
    rooms+=("$name")
    room_files[$name]=$(backticked "$files")
    room_knows[$name]=$(backticked "$knows")
done < <(sed -n '/^## The rooms/,/^## /p' docs/architecture.md | grep '^| `')

# The room of a file of src/: the first row that names it; a name ending in / holds a folder.
room_of() {
    local room pattern
    for room in "${rooms[@]}"; do
        for pattern in ${room_files[$room]}; do
            if [[ $pattern == */ ]]; then
                [[ $1 == "$pattern"* ]] && { echo "$room"; return; }
            else
                # shellcheck disable=SC2053 # the pattern is a glob
                [[ $1 == $pattern ]] && { echo "$room"; return; }
            fi
        done
    done
    return 0
}

# The Qt module a header such as <QWidget> or <QtWidgets/QWidget> belongs to.
qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
declare -A qt_module_of=()
qt_module() {
    if [[ $1 == */* ]]; then
        echo "${1%%/*}"
        return
    fi
    if [ -z "${qt_module_of[$1]+set}" ]; then
        local dir module=unknown-Qt-module
        for dir in "$qt_headers"/Qt*/; do
            [ -e "$dir$1" ] && { module=$(basename "$dir"); break; }
        done
        qt_module_of[$1]=$module
    fi
    echo "${qt_module_of[$1]}"
}

echo "== include walls of src/ (the rooms of docs/architecture.md)"
angle_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<'
walls=0
if [ ${#rooms[@]} -eq 0 ]; then
    echo "docs/architecture.md: no table of rooms found" >&2
    walls=1
fi
while IFS= read -r file; do
    room=$(room_of "$file")
    if [ -z "$room" ]; then
        echo "$file: no room of docs/architecture.md holds this file" >&2
        walls=1
        continue
    fi
    while IFS=: read -r line text; do
        header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$text")
        shown="\"$header\""
        if [[ $text =~ $angle_include ]]; then
            shown="<$header>"
            if [[ $header == Q* ]]; then
                needs=$(qt_module "$header")
            elif [[ $header == sodium.h || $header == sodium/* ]]; then
                needs=libsodium
            elif [[ $header == *.h ]]; then
                needs=POSIX
            else
                continue # the C++ standard library
            fi
        elif [ -f "src/$header" ]; then
            needs=$(room_of "src/$header")
            if [ -z "$needs" ]; then
                echo "$file:$line: src/$header: no room of docs/architecture.md holds this file" >&2
                walls=1
                continue
            fi
            [ "$needs" = "$room" ] && continue
            # One header of a room may be named on its own.
            [[ " ${room_knows[$room]} " == *" $header "* ]] && continue
        else
            needs=generated # written by the build, not found under src/
        fi
        if [[ " ${room_knows[$room]} " != *" $needs "* ]]; then
            echo "$file:$line: the room $room may not include $shown ($needs); it knows: ${room_knows[$room]}" >&2
            walls=1
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h')
if [ "$walls" -eq 0 ]; then
    echo "every include stays within its room's walls"
else
    status=1
fi

# clang-tidy reads how each source is compiled from the default build's compile_commands.json.
"$root/scripts/setup.sh" default

echo "== clang-format"
if git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
    echo "formatted as .clang-format says"
else
    status=1
fi

echo "== clang-tidy on src/, with the compiler's warnings"
# Each source is checked on its own, several at a time; xargs fails if any of them does.
# The compiler's own warnings (the project's -Wall -Wextra -Wpedantic, as clang sees them) are
# findings too, so a warning fails the lint as it fails CI's build.
# Its count of the warnings it hid in system headers is left out of the report.
if git ls-files -z -- 'src/*.cpp' | xargs -0 -n 1 -P "$(nproc)" clang-tidy -p build --quiet \
    --checks='clang-diagnostic-*' \
    2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2); then
    echo "no findings"
else
    status=1
fi
exit "$status"
