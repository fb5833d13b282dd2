#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The package version follows the history: configured in a clone (where .git is a folder) and
# in a worktree of it (where .git is a file), a commit makes the next build re-run the
# configure step with a version that dpkg orders above the one before, and above the versions
# counted in commits that builds had before. A `git archive` tarball, with no history, has the
# same version as its commit's checkout; a tree with neither is 2.0.0~unknown, says so, and
# sorts below every build of a known commit.
#
#   version_history_test.sh CMAKE SOURCE_DIR
set -euo pipefail

cmake=$1
source_dir=$2
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

if [ ! -e "$source_dir/.git" ] || ! command -v git >/dev/null; then
    echo "SKIP: the source is not a git checkout, or git is not installed"
    exit 77
fi

git_() { git -c user.name="Wordrop Test" -c user.email=test@wordrop.test "$@"; }

configure() { # TREE
    "$cmake" -S "$1" -B "$1/build" -G Ninja -DWORDROP_BUILD_TESTS=OFF >"$scratch/configure.log" 2>&1 ||
        { cat "$scratch/configure.log" >&2; fail "the configure step failed"; }
}

# The version every program is built with, as the configure step wrote it.
version_of() { # TREE
    sed -n 's/^#define WORDROP_VERSION "\(.*\)"$/\1/p' "$1/build/generated/wordrop_version.h"
}

git_ clone -q "$source_dir" "$scratch/clone"
git_ -C "$scratch/clone" worktree add -q "$scratch/worktree" -b version-test
[ -f "$scratch/worktree/.git" ] || fail "the worktree's .git is not a file"

# What a build of that commit is called: the project's version, the commit's time, its hash
# cut to 7 characters.
expected_version() { # TREE
    echo "2.0.0+git$(git -C "$1" log -1 --format=%ct HEAD).$(git -C "$1" rev-parse HEAD | cut -c 1-7)"
}

for case_name in clone worktree; do
    tree=$scratch/$case_name
    configure "$tree"
    before=$(version_of "$tree")
    [ "$before" = "$(expected_version "$tree")" ] || fail "configured as $before"
    # The versions that builds before this one had: 2.0.0+git<count of commits>.<hash>.
    dpkg --compare-versions "$before-1" gt "2.0.0+git119.03f0d1a-1" ||
        fail "$before-1 does not upgrade 2.0.0+git119.03f0d1a-1"

    # A minute later, so that the commit's time is later too (two commits in one second share
    # it, and then the hash alone orders them).
    later=$(($(git -C "$tree" log -1 --format=%ct HEAD) + 60))
    GIT_COMMITTER_DATE="@$later +0000" git_ -C "$tree" commit -q --allow-empty -m "A later commit"
    # Any build re-runs the configure step once HEAD has moved.
    "$cmake" --build "$tree/build" --target man_pages >"$scratch/build.log" 2>&1 ||
        { cat "$scratch/build.log" >&2; fail "the build after the commit failed"; }
    after=$(version_of "$tree")
    [ "$after" = "$(expected_version "$tree")" ] || fail "after a commit the version is $after"
    dpkg --compare-versions "$after-1" gt "$before-1" || fail "$after-1 does not upgrade $before-1"
done

case_name="git archive"
mkdir "$scratch/export"
git -C "$scratch/clone" archive HEAD | tar -x -C "$scratch/export"
configure "$scratch/export"
[ "$(version_of "$scratch/export")" = "$(expected_version "$scratch/clone")" ] ||
    fail "the tarball's version is $(version_of "$scratch/export"), not $(expected_version "$scratch/clone")"

case_name="no history, no archive"
mkdir "$scratch/copy"
git -C "$scratch/clone" ls-files -z | (cd "$scratch/clone" && xargs -0 cp --parents -t "$scratch/copy")
configure "$scratch/copy"
unknown=$(version_of "$scratch/copy")
[ "$unknown" = 2.0.0~unknown ] || fail "without history or archive the version is $unknown"
grep -q "2.0.0~unknown" "$scratch/configure.log" || fail "the configure step does not say so"
dpkg --compare-versions "$unknown-1" lt "$(expected_version "$scratch/clone")-1" ||
    fail "$unknown sorts above a build of a known commit"

finish "version: follows every commit, in a clone, a worktree and a tarball; 2.0.0~unknown without either"
