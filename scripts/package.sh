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
# written beside the checkout; the files of the export get their modes from git, not from the
# umask, so the source package is the same for everyone. The upstream tarball is the same
# export without debian/ (debian/README.source). The package is a snapshot of the commit: an
# entry of its own goes on top of the committed debian/changelog, in the export only, versioned
# 2.0.0+git<commit time>.<hash>-1, dated by the commit and signed by the person making the
# package (DEBFULLNAME and DEBEMAIL name them, as for Debian's own tools); it says it is a local
# package, no upload of the maintainers'. dpkg-buildpackage builds the packages unsigned (running the unit
# tests, unless DEB_BUILD_OPTIONS has nocheck), and lintian checks them all through the
# .changes (unless --no-lintian), failing on any warning or error. The packages, the .changes,
# the build log and lintian's report go to OUT_DIR (build-package/ in the checkout unless
# named). What the build needs is installed first, as scripts/setup.sh installs it.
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

# The person making the snapshot: DEBEMAIL may carry the name too, as "Name <address>".
name=${DEBFULLNAME:-}
email=${DEBEMAIL:-}
if [[ $email =~ ^(.*[^\ ])\ *\<([^\<\>]+)\>$ ]]; then
    [ -n "$name" ] || name=${BASH_REMATCH[1]}
    email=${BASH_REMATCH[2]}
fi
if [ -z "$name" ] || [ -z "$email" ]; then
    die "the snapshot's changelog entry is signed by whoever makes it: set DEBFULLNAME to your" \
        "name and DEBEMAIL to your e-mail address, then make it again."
fi
if ! [[ $email =~ ^[^@\ \<\>]+@[^@\ \<\>.]+(\.[^@\ \<\>.]+)+$ ]] || [[ $email == *@localhost* ]]; then
    die "DEBEMAIL is \"$email\", which is no address mail can reach; set it to your own e-mail" \
        "address."
fi
[[ $name != *[\<\>]* && $name != *$'\n'* ]] || die "DEBFULLNAME must not hold <, > or a line break."
builder="$name <$email>"

# The package's Build-Depends and the tools that make it, where any is missing.
"$root/scripts/setup.sh" --install-only package
for tool in git dpkg-buildpackage dh cmake xz; do
    command -v "$tool" >/dev/null || die "$tool is not installed, and scripts/setup.sh did not install it"
done
[ -z "$lintian" ] || command -v lintian >/dev/null || die "lintian is not installed"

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
if [ ! -f "$tree/debian/changelog" ] || [ ! -f "$tree/debian/control" ]; then
    die "the commit has no debian/changelog and debian/control"
fi
# One thread, so that xz writes the same bytes for the same tree every time.
git -C "$root" archive --format=tar --prefix="wordrop-$version/" HEAD -- . ':(exclude)debian' |
    xz -6 -T1 >"$scratch/wordrop_$version.orig.tar.xz"

# The snapshot's entry, on top of the committed one: dated by the commit, or a second after the
# entry below it where the commit is the one that wrote that entry.
released=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
released_at=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)
[ "$epoch" -gt "$released_at" ] || epoch=$((released_at + 1))
date=$(LC_ALL=C TZ=UTC date -u -R -d "@$epoch")
{
    printf 'wordrop (%s-1) UNRELEASED; urgency=medium\n\n' "$version"
    printf '  * Local package: a snapshot of commit %s, after %s.\n\n' "${commit:0:7}" "$released"
    printf ' -- %s  %s\n\n' "$builder" "$date"
    cat "$tree/debian/changelog"
} >"$scratch/changelog"
mv "$scratch/changelog" "$tree/debian/changelog"
# Two entries: the first upload's override (it closes no bug) is not for a snapshot.
for overrides in "$tree"/debian/*lintian-overrides "$tree"/debian/source/lintian-overrides; do
    if [ -f "$overrides" ]; then
        sed -i '/^[^#]*initial-upload-closes-no-bugs/d' "$overrides"
    fi
done
# The modes git gave, whatever the umask, and the commit's time on the files written here.
chmod -R u+rwX,go+rX,go-w "$tree"
touch -h -d "@$epoch" "$tree/debian/changelog" "$tree"/debian/*lintian-overrides \
    "$tree"/debian/source/lintian-overrides

echo "package.sh: building wordrop $version-1 (a snapshot, signed by $builder) in $scratch"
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
