#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# debian/copyright says of every file what the REUSE data says (each file's own lines or
# .reuse/dep5, as `reuse spdx` reports them): for each file, the last stanza whose pattern
# matches it names the same licence. A file added under another licence, or a stanza left
# behind, fails here before the package would state a wrong licence. packaging/copyright, which
# the install rules ship, is the same file.
#
#   copyright_test.sh REUSE SOURCE_DIR
set -euo pipefail

reuse=$1
source_dir=$2
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

# Debian's short names for the SPDX identifiers the project uses.
declare -A debian_name=([GPL-3.0-or-later]=GPL-3+ [CC0-1.0]=CC0-1.0)

# The stanzas of debian/copyright: "pattern licence" lines, in the file's order.
patterns=()
licences=()
files=
while IFS= read -r line; do
    case $line in
    "Files: "*) files=${line#Files: } ;;
    "License: "*)
        if [ -n "$files" ]; then
            read -r -a listed <<<"$files"
            for pattern in "${listed[@]}"; do
                patterns+=("$pattern")
                licences+=("${line#License: }")
            done
        fi
        files=
        ;;
    "") files= ;;
    esac
done <"$source_dir/debian/copyright"
case_name="debian/copyright"
[ ${#patterns[@]} -gt 0 ] || fail "no Files stanza"

checked=0
used=()
while IFS=$'\t' read -r file licence; do
    case_name=$file
    wanted=${debian_name[$licence]:-}
    [ -n "$wanted" ] || { fail "its licence $licence has no Debian name here"; continue; }
    stated=
    for i in "${!patterns[@]}"; do
        # shellcheck disable=SC2053 # the pattern is a glob, and * matches / as in debian/copyright
        if [[ $file == ${patterns[$i]} ]]; then
            stated=${licences[$i]}
            matched=$i
        fi
    done
    if [ "$stated" != "$wanted" ]; then
        fail "debian/copyright says '${stated:-nothing}', the REUSE data $licence"
    else
        used[matched]=yes
    fi
    checked=$((checked + 1))
done < <("$reuse" --root "$source_dir" spdx | awk '
    /^FileName: / { file = substr($0, 13); sub(/^\.\//, "", file) }
    /^LicenseInfoInFile: / { print file "\t" substr($0, 20) }')

for i in "${!patterns[@]}"; do
    case_name="Files: ${patterns[$i]}"
    [ -n "${used[i]:-}" ] || fail "the pattern matches no file it decides"
done
case_name=files
[ "$checked" -gt 0 ] || fail "reuse spdx named no file"
# The install rules ship packaging/copyright, which says the same.
case_name=packaging/copyright
cmp -s "$source_dir/packaging/copyright" "$source_dir/debian/copyright" ||
    fail "it differs from debian/copyright"
finish "copyright: debian/copyright agrees with the REUSE data on all $checked files"
