#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks that every source in src/ includes only what its module may know (src/modules.txt),
# that each folder of src/ builds one library, every C++ source of the repository against
# .clang-format, and the program's sources in src/ against .clang-tidy, compiler warnings included. Changes nothing;
# exits non-zero on any finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

status=0

# The modules of src/modules.txt: each one's files, targets and what it may include.
modules=()
declare -A module_files=() module_targets=() module_knows=()
while read -r name files targets knows; do
    [[ -z $name || $name == \#* ]] && continue
    modules+=("$name")
    module_files[$name]=${files//,/ }
    module_targets[$name]=${targets//,/ }
    knows=${knows//,/ }
    module_knows[$name]=${knows/#-/}
done <src/modules.txt

# The module of a file of src/: the one whose entry matching it is the longest. An entry ending
# in / holds a folder.
module_of() {
    local module entry best='' best_length=0
    for module in "${modules[@]}"; do
        for entry in ${module_files[$module]}; do
            if [[ $entry == */ && $1 == "$entry"* ]] || [[ $1 == "$entry" ]]; then
                if [ ${#entry} -gt "$best_length" ]; then
                    best=$module
                    best_length=${#entry}
                fi
            fi
        done
    done
    echo "$best"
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

echo "== include walls of src/ (the modules of src/modules.txt)"
angle_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<'
walls=0
if [ ${#modules[@]} -eq 0 ]; then
    echo "src/modules.txt: no module found" >&2
    walls=1
fi
while IFS= read -r file; do
    module=$(module_of "$file")
    if [ -z "$module" ]; then
        echo "$file: no module of src/modules.txt holds this file" >&2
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
            needs=$(module_of "src/$header")
            if [ -z "$needs" ]; then
                echo "$file:$line: src/$header: no module of src/modules.txt holds this file" >&2
                walls=1
                continue
            fi
            [ "$needs" = "$module" ] && continue
            # One header of a module may be named on its own.
            [[ " ${module_knows[$module]} " == *" $header "* ]] && continue
        else
            needs=generated # written by the build, not found under src/
        fi
        if [[ " ${module_knows[$module]} " != *" $needs "* ]]; then
            echo "$file:$line: the module $module may not include $shown ($needs); it knows: ${module_knows[$module]:-the standard library only}" >&2
            walls=1
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h')
if [ "$walls" -eq 0 ]; then
    echo "every include stays within its module's walls"
else
    status=1
fi

echo "== one library a folder of src/, each module's targets built in its own folder"
folders=0
while IFS= read -r cmake; do
    folder=${cmake%CMakeLists.txt}
    libraries=$(grep -c -E '^[[:space:]]*add_library\(' "$cmake" || true)
    if [ "$libraries" -gt 1 ]; then
        echo "$cmake: $libraries libraries in one folder; give each a folder of its own" >&2
        folders=1
    fi
    while read -r target; do
        owner=''
        for module in "${modules[@]}"; do
            [[ " ${module_targets[$module]} " == *" $target "* ]] && owner=$module
        done
        entry=''
        if [ -n "$owner" ]; then
            entry=${module_files[$owner]%% *}
            [[ $entry == */ ]] || entry=$(dirname "$entry")/
        fi
        if [ "$entry" != "$folder" ]; then
            echo "$cmake: the target $target is not listed for this folder's module in src/modules.txt" >&2
            folders=1
        fi
    done < <(sed -n -E 's/^[[:space:]]*add_(library|executable)\(([^ )]+).*/\2/p' "$cmake")
done < <(git ls-files --cached --others --exclude-standard -- 'src/*CMakeLists.txt')
if [ "$folders" -eq 0 ]; then
    echo "each folder builds one library, and the programs beside the library they wrap"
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
