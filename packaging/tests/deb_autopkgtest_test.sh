#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the package's own tests (debian/tests) with autopkgtest's null runner: the built package
# is installed on this machine, the tests run against it, and the package is removed again,
# whatever they found. Exits 77 (skipped) where the package cannot be installed here: no root
# and no sudo without a password, or a wordrop of someone else's already installed, which the
# test must not replace.
#
#   deb_autopkgtest_test.sh PACKAGE_TEST_DIR
set -euo pipefail

out_dir=$1
packages=$out_dir/packages
# shellcheck source=test_support.sh
. "$(dirname "${BASH_SOURCE[0]}")/test_support.sh"

debs=("$packages"/wordrop_*.deb)
dscs=("$packages"/wordrop_*.dsc)
if [ ! -f "${debs[0]}" ] || [ ! -f "${dscs[0]}" ]; then
    echo "SKIP: no package was built (see packaging.deb_builds)"
    exit 77
fi
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "SKIP: installing the package needs root or sudo without a password"
    exit 77
fi
installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' wordrop 2>/dev/null)" = installed ]; }
if installed; then
    echo "SKIP: a wordrop is installed on this machine already, and the test would replace it"
    exit 77
fi
command -v autopkgtest >/dev/null || {
    echo "FAIL: autopkgtest is not installed (scripts/setup.sh installs it)" >&2
    exit 1
}

remove() {
    local status
    status=$(dpkg-query -W -f='${db:Status-Status}' wordrop 2>/dev/null || true)
    if [ -n "$status" ] && [ "$status" != not-installed ]; then
        # Waits for the package manager's lock rather than fail at once when another install
        # is under way, so the package is never left behind.
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q \
            -o DPkg::Lock::Timeout=300 wordrop >"$scratch/purge.log" 2>&1 ||
            cat "$scratch/purge.log" >&2
    fi
    rm -rf "$scratch"
}
trap remove EXIT

results=$scratch/results
set +e
"${as_root[@]}" env -u DISPLAY autopkgtest --no-built-binaries --output-dir "$results" \
    "${debs[0]}" "${dscs[0]}" -- null >"$scratch/autopkgtest.log" 2>&1
status=$?
set -e
cat "$results/summary" 2>/dev/null || true
case_name=autopkgtest
# 0: every test passed (none may skip itself: 2 would say one did).
if [ "$status" -ne 0 ]; then
    tail -n 60 "$scratch/autopkgtest.log" >&2
    fail "autopkgtest exited with $status"
fi
summary=$(cat "$results/summary" 2>/dev/null || true)
case_name=starts
grep -qE '^starts +PASS' <<<"$summary" || fail "the installed game did not start"
case_name=list-command
grep -qE '^list-command +PASS' <<<"$summary" || fail "wordrop-words did not pass"

case_name=removal
remove
trap - EXIT
! installed || fail "wordrop is still installed"
for left in /usr/games/wordrop /usr/libexec/wordrop /usr/share/games/wordrop; do
    [ ! -e "$left" ] || fail "$left is left after the package's removal"
done
finish "autopkgtest: the installed package passed its tests and is removed again"
