#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian source and binary packages of the commit checked out (HEAD), the one way
# Wordrop is packaged:
#
#   scripts/package.sh [--no-lintian] [OUT_DIR]
#
# The commit is exported with `git archive` into a scratch folder, so no build tree, no change
# left uncommitted and nothing else of the checkout's goes into the packages, and nothing is
# written beside the checkout. The upstream tarball is the same export without debian/. The
# person making the package is its maintainer and signs its changelog: DEBFULLNAME and DEBEMAIL
# name them, as for Debian's own tools. dpkg-buildpackage builds the packages unsigned, and
# lintian checks them all through the .changes (unless --no-lintian), failing on any warning
# or error. The packages, the .changes, the build log and lintian's report go to OUT_DIR
# (build-package/ in the checkout unless named).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lintian=yes
if [ "${1:-}" = --no-lintian ]; then
    lintian=
    shift
fi
case ${1:-} in
-*)
    echo "Usage: scripts/package.sh [--no-lintian] [OUT_DIR]" >&2
    exit 2
    ;;
esac
out=${1:-$root/build-package}
started=$SECONDS

die() {
    echo "package.sh: $*" >&2
    exit 1
}

for tool in git dpkg-buildpackage dh cmake xz; do
    command -v "$tool" >/dev/null ||
        die "$tool is not installed; scripts/setup.sh installs what the package needs"
done
[ -z "$lintian" ] || command -v lintian >/dev/null || die "lintian is not installed"

# The maintainer: DEBEMAIL may carry the name too, as "Name <address>".
name=${DEBFULLNAME:-}
email=${DEBEMAIL:-}
if [[ $email =~ ^(.*[^\ ])\ *\<([^\<\>]+)\>$ ]]; then
    [ -n "$name" ] || name=${BASH_REMATCH[1]}
    email=${BASH_REMATCH[2]}
fi
if [ -z "$name" ] || [ -z "$email" ]; then
    die "the package needs its maintainer: set DEBFULLNAME to your name and DEBEMAIL to your" \
        "e-mail address, then make it again."
fi
if ! [[ $email =~ ^[^@\ \<\>]+@[^@\ \<\>.]+(\.[^@\ \<\>.]+)+$ ]] || [[ $email == *@localhost* ]]; then
    die "DEBEMAIL is \"$email\", which is no address mail can reach; set it to your own e-mail" \
        "address."
fi
[[ $name != *[\<\>]* && $name != *$'\n'* ]] || die "DEBFULLNAME must not hold <, > or a line break."
maintainer="$name <$email>"

git -C "$root" rev-parse -q --verify HEAD >/dev/null || die "$root is not a git checkout with a commit"
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
    echo "package.sh: note: changes not committed are not in the package; it is made from HEAD" >&2

# The version, as cmake/wordrop_version.cmake makes it: the project's, the commit's time and
# the first 7 characters of its hash.
project_version=$(sed -n 's/^project(Wordrop VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$project_version" ] || die "CMakeLists.txt names no project version"
read -r epoch commit < <(git -C "$root" log -1 --format='%ct %H' HEAD)
version=$project_version+git$epoch.${commit:0:7}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wordrop-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/wordrop-$version
git -C "$root" archive --prefix="wordrop-$version/" HEAD | tar -x -C "$scratch"
[ -d "$tree/debian" ] || die "the commit has no debian/ folder"
# One thread, so that xz writes the same bytes for the same tree every time.
git -C "$root" archive --format=tar --prefix="wordrop-$version/" HEAD -- . ':(exclude)debian' |
    xz -6 -T1 >"$scratch/wordrop_$version.orig.tar.xz"

cmake -DNEWS="$tree/NEWS.md" -DVERSION="$version" -DEPOCH="$epoch" -DCOMMIT="$commit" \
    -DMAINTAINER="$maintainer" -DOUTPUT="$tree/debian/changelog" \
    -P "$tree/packaging/debian_changelog.cmake"
# The template's own notes go; its licence lines stay.
control=$(sed '/^#/{/SPDX-/!d}' "$tree/debian/control.in")
printf '%s\n' "${control//@MAINTAINER@/"$maintainer"}" >"$tree/debian/control"
rm "$tree/debian/control.in"

echo "package.sh: building wordrop $version-1 in $scratch"
log=$scratch/build.log
(
    cd "$tree"
    DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)} dpkg-buildpackage -us -uc
) >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    die "dpkg-buildpackage failed; the last lines of its log are above"
}

mkdir -p "$out"
rm -f "$out"/wordrop_* "$out"/wordrop-dbgsym_* "$out/build.log" "$out/lintian.log"
cp "$scratch"/wordrop_* "$scratch"/wordrop-dbgsym_* "$log" "$out/"
changes=$out/wordrop_${version}-1_$(dpkg-architecture -qDEB_HOST_ARCH).changes
[ -f "$changes" ] || die "dpkg-buildpackage made no $changes"

if [ -n "$lintian" ]; then
    set +e
    lintian --pedantic -I --fail-on error,warning "$changes" >"$out/lintian.log" 2>&1
    status=$?
    set -e
    echo "lintian --pedantic -I $(basename "$changes"):"
    if [ -s "$out/lintian.log" ]; then cat "$out/lintian.log"; else echo "(no tags)"; fi
    [ "$status" -eq 0 ] || die "lintian found warnings or errors (status $status)"
fi

echo "package.sh: wordrop $version-1 in $out, in $((SECONDS - started)) s:"
(cd "$out" && ls -1 wordrop_* wordrop-dbgsym_*)
