#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The report of `lintian --pedantic -I` that scripts/package.sh wrote for the .changes (which
# lints the .dsc, the source and both .debs): no tag at all, not even an informational or
# pedantic one, since every tag that stays is overridden. Each override says why just above it,
# and only informational and pedantic tags are overridden, and the one warning that a first
# release brings where there is no bug yet to close (initial-upload-closes-no-bugs), which
# only the package built from debian/changelog as committed meets: scripts/package.sh leaves
# that override out of its snapshot.
#
#   lintian_test.sh PACKAGE_TEST_DIR SOURCE_DIR
set -euo pipefail

report=$1/packages/lintian.log
source_dir=$2
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

if [ ! -f "$report" ]; then
    echo "SKIP: no package was built (see packaging.deb_builds)"
    exit 77
fi
echo "lintian --pedantic -I:"
cat "$report"
case_name=report
tags=$(grep -E '^[EWIPXCON]: ' "$report" || true)
[ -z "$tags" ] || fail "lintian reported tags"

overrides=0
for file in "$source_dir"/debian/*lintian-overrides "$source_dir"/debian/source/lintian-overrides; do
    [ -f "$file" ] || continue
    # A comment stands for the overrides that follow it, up to the next blank line.
    commented=
    while IFS= read -r line; do
        case $line in
        "") commented= ;;
        "#"*) commented=yes ;;
        *)
            tag=${line%% *}
            tag=${tag##*: }
            case_name="$(basename "$file") $tag"
            overrides=$((overrides + 1))
            [ -n "$commented" ] || fail "no comment says why it is overridden"
            # lintian-explain-tags names the tag after its severity's letter.
            severity=$(lintian-explain-tags "$tag" 2>/dev/null | sed -n "s/^\([A-Z]\): $tag\$/\1/p")
            [[ $severity == I || $severity == P || $tag == initial-upload-closes-no-bugs ]] ||
                fail "its severity is '$severity', not info (I) or pedantic (P)"
            ;;
        esac
    done <"$file"
done
echo "$overrides overrides, each an info or pedantic tag with its reason"
finish "lintian: no tag left"
