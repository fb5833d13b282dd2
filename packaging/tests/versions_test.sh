#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The one version everywhere it is shown: the commands' --version and the metadata's newest
# release, which is followed by every release of NEWS.md. The version is the one the build was
# given: made from the history, or named by the package's changelog.
#
#   versions_test.sh VERSION LAUNCHER SET_PASSWORD METAINFO NEWS WORDS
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
[ "$(env -i PATH=/usr/bin:/bin "$6" --version)" = "wordrop-words $version" ] ||
    fail "wordrop-words says '$("$6" --version)', not 'wordrop-words $version'"
# The newest release is this build, with its date and time; every release has both.
releases=$(grep '<release ' "$4")
[[ $(head -n 1 <<<"$releases") == *"<release version=\"$version\" date="* ]] ||
    fail "the metadata's newest release is not $version: $releases"
while IFS= read -r release; do
    [[ $release =~ date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"\ timestamp=\"[0-9]+\" ]] ||
        fail "a release without its date and time: $release"
done <<<"$releases"
# A build of the newest release (the package built from debian/changelog's own entry) is that
# release; any other build is one more above every release of NEWS.md.
newest=$(sed -n 's/^## \([^ ]*\) (.*/\1/p' "$5" | head -n 1)
expected=$(($(grep -c '^## ' "$5") + 1))
[ "$version" != "$newest" ] || expected=$((expected - 1))
[ "$(wc -l <<<"$releases")" -eq "$expected" ] ||
    fail "the metadata has $(wc -l <<<"$releases") releases, not $expected (this build and each of NEWS.md)"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+(\+git[0-9]+\.[0-9a-f]{7}|~unknown)?$ ]] ||
    fail "'$version' is not of the form 2.0.0 or 2.0.0+git<commit time>.<hash>"
[[ $version == "$newest"* ]] || fail "'$version' is no build of $newest, the newest release of NEWS.md"

# In the Debian package's build (debian/rules names its changelog's version here), that version.
if [ -n "${WORDROP_CHANGELOG_VERSION:-}" ]; then
    [ "$version" = "$WORDROP_CHANGELOG_VERSION" ] ||
        fail "the build is $version, debian/changelog says $WORDROP_CHANGELOG_VERSION"
fi

[ "$failures" -eq 0 ] || exit 1
echo "versions: $version everywhere"
