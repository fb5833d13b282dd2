# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the table tests of this folder: a scratch folder removed at the end, and a count of
# the failed cases, each reported with the name of its case ($case_name) as it fails.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The lists of what a scratch install put where stay in the scratch folder, out of the build
# folder that a player installs from.
export WORDROP_MANIFEST_DIR=$scratch/install_manifests
failures=0

fail() {
    echo "FAIL [$case_name]: $*" >&2
    failures=$((failures + 1))
}

# Ends the test: non-zero with the number of failures, or the summary line given.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures failures" >&2
        exit 1
    fi
    echo "$1"
}
