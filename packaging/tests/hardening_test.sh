#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs hardening-check on every program of an unpacked package, or of a build installed under
# /usr into a staging folder: position independent, stack protector, fortify, read-only
# relocations and immediate binding. Control-flow protection is
# not asked for: Debian 12's C start-up files carry no IBT note, so the linker drops it from
# every program whatever the flags. A program whose calls fortify cannot guard (no buffer of a
# size the compiler sees) is checked without fortify only when it is named below and every
# compile command of the build (in its log, or its compile_commands.json) had both
# -D_FORTIFY_SOURCE=2 and -O2 or higher.
#
#   hardening_test.sh COMPILE_LOG ROOT                 the package unpacked into ROOT
#   hardening_test.sh COMPILE_LOG ROOT CMAKE BUILD_DIR the build, installed into ROOT first
set -euo pipefail

log=$1
root=$2
# The programs whose guarded calls all have buffers of a size known only at run time, or checked
# safe as they are compiled; the lintian override of hardening-no-fortify-functions names the
# same. The game holds the owner's command for its word list screen, whose calls fortify checks.
no_fortify_calls=(usr/libexec/wordrop/wordrop-failure-box)
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

if [ $# -eq 4 ]; then
    rm -rf "$root"
    DESTDIR=$root "$3" --install "$4" --prefix /usr >"$scratch/install.log" 2>&1 || {
        cat "$scratch/install.log" >&2
        echo "FAIL: cmake --install into $root failed" >&2
        exit 1
    }
elif [ ! -d "$root" ] || [ ! -f "$log" ]; then
    echo "SKIP: no package was built (see packaging.deb_builds)"
    exit 77
fi

case_name="compile commands"
compiles=$(grep -E ' -o [^ ]+\.o -c ' "$log" || true)
count=$(printf '%s' "$compiles" | grep -c . || true)
[ "$count" -gt 0 ] || fail "$log shows no compile command"
unfortified=$(printf '%s\n' "$compiles" | grep -v -e ' -D_FORTIFY_SOURCE=2 ' || true)
unoptimised=$(printf '%s\n' "$compiles" | grep -v -E ' -O[23] ' || true)
[ -z "$unfortified" ] || fail "compiled without -D_FORTIFY_SOURCE=2: $unfortified"
[ -z "$unoptimised" ] || fail "compiled below -O2: $unoptimised"
echo "$count compile commands, each with -D_FORTIFY_SOURCE=2 and -O2 or higher"
flags_proven=
[ "$failures" -gt 0 ] || flags_proven=yes

programs=0
while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file")" = $'\x7fELF' ] || continue
    program=${file#"$root"/}
    case_name=$program
    programs=$((programs + 1))
    options=(--nocfprotection)
    for name in "${no_fortify_calls[@]}"; do
        if [ "$name" = "$program" ]; then
            [ -n "$flags_proven" ] || fail "not every object had fortify and -O2, so fortify is checked"
            [ -n "$flags_proven" ] && options+=(--nofortify)
        fi
    done
    "$(command -v hardening-check || echo false)" "${options[@]}" "$file" ||
        fail "hardening-check ${options[*]} finds it unprotected"
done < <(find "$root/usr/games" "$root/usr/libexec" -type f -print0 | sort -z)
case_name=programs
[ "$programs" -ge 2 ] || fail "only $programs programs in the package"
for name in "${no_fortify_calls[@]}"; do
    [ -f "$root/$name" ] || fail "$name, checked without fortify, is not in the package"
done

finish "hardening: $programs programs protected"
