#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The one version everywhere it is shown: the commands' --version and the metadata's release.
#
#   versions_test.sh VERSION LAUNCHER SET_PASSWORD METAINFO WORDS
set -euo pipefail

version=$1
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[ "$(env -i PATH=/usr/bin:/bin "$2" --version)" = "wordrop $version" ] ||
    fail "the launcher says '$("$2" --version)', not 'wordrop $version'"
[ "$(env -i PATH=/usr/bin:/bin "$3" --version)" = "wordrop-set-password $version" ] ||
    fail "wordrop-set-password says '$("$3" --version)', not 'wordrop-set-password $version'"
[ "$(env -i PATH=/usr/bin:/bin "$5" --version)" = "wordrop-words $version" ] ||
    fail "wordrop-words says '$("$5" --version)', not 'wordrop-words $version'"
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$4" ||
    fail "the metadata's release is not $version: $(grep '<release ' "$4")"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+(\+git[0-9]+\.[0-9a-f]+)?$ ]] ||
    fail "'$version' is not of the form 2.0.0+git<count>.<hash>"

[ "$failures" -eq 0 ] || exit 1
echo "versions: $version everywhere"
