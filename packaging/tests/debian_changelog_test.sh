#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# debian/changelog as committed: one entry, the package's first release, of the project's
# version (CMakeLists.txt), which is NEWS.md's newest release, with Debian revision 1; signed by
# the maintainer of debian/control, who is one of the names the commits carry, and dated by the
# commit that last wrote it. A snapshot's own entry never reaches the repository.
#
#   debian_changelog_test.sh SOURCE_DIR
set -euo pipefail

source_dir=$1
changelog=$source_dir/debian/changelog
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

field() { dpkg-parsechangelog -l "$changelog" --all --format rfc822 | sed -n "s/^$1: //p"; }

case_name="one entry"
versions=$(field Version)
[ "$(wc -l <<<"$versions")" -eq 1 ] || fail "debian/changelog has the entries $(tr '\n' ' ' <<<"$versions")"

case_name=version
project=$(sed -n 's/^project(Wordrop VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
newest=$(sed -n 's/^## \([^ ]*\) (.*/\1/p' "$source_dir/NEWS.md" | head -n 1)
[ "$versions" = "$project-1" ] || fail "the entry is $versions, not $project-1 (CMakeLists.txt)"
[ "$project" = "$newest" ] || fail "the project's version $project is not NEWS.md's newest release $newest"

case_name=signer
signer=$(field Maintainer)
maintainer=$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")
[ "$signer" = "$maintainer" ] || fail "the entry is signed by $signer, debian/control's maintainer is $maintainer"

if [ -e "$source_dir/.git" ] && command -v git >/dev/null; then
    case_name="the commits' names"
    names=$(git -C "$source_dir" log --format='%an <%ae>' | sort -u)
    grep -qxF "$signer" <<<"$names" || fail "$signer is no name a commit carries: $names"

    case_name="date"
    if git -C "$source_dir" diff --quiet HEAD -- debian/changelog; then
        written=$(git -C "$source_dir" log -1 --format=%at -- debian/changelog)
        [ "$(field Timestamp)" = "$written" ] ||
            fail "the entry is dated $(field Date), the commit that wrote it $(git -C "$source_dir" log -1 --format=%aD -- debian/changelog)"
    else
        echo "note: debian/changelog has changes not committed; its date is checked once they are"
    fi
else
    echo "note: not a git checkout: the signer's name and the date are not checked against the commits"
fi

finish "debian/changelog: one entry, $versions, signed by $signer"
