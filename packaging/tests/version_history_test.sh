#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The package version follows the history: configured in a clone (where .git is a folder) and
# in a worktree of it (where .git is a file), a commit makes the next build re-run the
# configure step with a version that dpkg orders above the one before. A tree without .git
# has the plain project version.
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

for case_name in clone worktree; do
    tree=$scratch/$case_name
    configure "$tree"
    before=$(version_of "$tree")
    count=$(git -C "$tree" rev-list --count HEAD)
    [ "$before" = "2.0.0+git$count.$(git -C "$tree" rev-parse --short=7 HEAD)" ] ||
        fail "configured as $before at commit $count"

    git_ -C "$tree" commit -q --allow-empty -m "A later commit"
    # Any build re-runs the configure step once HEAD has moved.
    "$cmake" --build "$tree/build" --target man_pages >"$scratch/build.log" 2>&1 ||
        { cat "$scratch/build.log" >&2; fail "the build after the commit failed"; }
    after=$(version_of "$tree")
    [ "$after" = "2.0.0+git$((count + 1)).$(git -C "$tree" rev-parse --short=7 HEAD)" ] ||
        fail "after a commit the version is $after"
    dpkg --compare-versions "$after-1" gt "$before-1" || fail "$after-1 does not upgrade $before-1"
done

case_name="no .git"
mkdir "$scratch/export"
git -C "$scratch/clone" archive HEAD | tar -x -C "$scratch/export"
configure "$scratch/export"
[ "$(version_of "$scratch/export")" = 2.0.0 ] ||
    fail "without .git the version is $(version_of "$scratch/export")"

finish "version: follows every commit, in a clone and in a worktree; 2.0.0 without git"
