#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian package with CPack, checks its version, maintainer and changelog, what it
# depends on and exactly what it holds, and unpacks it into OUT_DIR/root for the tests that
# start it and run lintian on it. A package without a maintainer is refused.
#
#   deb_build_test.sh CPACK BUILD_DIR OUT_DIR VERSION [ICON_SIZE...]
set -euo pipefail

cpack=$1
build_dir=$2
out_dir=$3
version=$4
shift 4
icon_sizes=("$@")
# The test's own maintainer; a real one comes from whoever makes the package.
maintainer_name="Wordrop Test Packager"
maintainer_email=packager@wordrop.test
id=io.github.wordrop.Wordrop
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$out_dir"
mkdir -p "$out_dir"

# Without DEBFULLNAME and DEBEMAIL (or with a localhost address) there is no package.
for unset_case in "DEBFULLNAME= DEBEMAIL=" "DEBFULLNAME=Someone DEBEMAIL=" \
    "DEBFULLNAME= DEBEMAIL=someone@wordrop.test" "DEBFULLNAME=Someone DEBEMAIL=someone@localhost"; do
    refused=$out_dir/refused
    # shellcheck disable=SC2086 # the case is a list of assignments
    if env $unset_case "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$refused" \
        >"$out_dir/refused.log" 2>&1; then
        fail "a package was made with $unset_case"
    elif ! grep -q "DEBFULLNAME\|DEBEMAIL" "$out_dir/refused.log"; then
        fail "the refusal with $unset_case does not say what to set: $(cat "$out_dir/refused.log")"
    fi
    rm -rf "$refused"
done

DEBFULLNAME=$maintainer_name DEBEMAIL=$maintainer_email "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >"$out_dir/cpack.log" 2>&1 || {
    cat "$out_dir/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
}
debs=("$out_dir"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: cpack made ${#debs[@]} packages: ${debs[*]}" >&2
    exit 1
fi
deb=${debs[0]}
echo "package: $deb"

[ "$(dpkg-deb -f "$deb" Package)" = wordrop ] || fail "the package is not called wordrop"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] ||
    fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version-1"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer_name <$maintainer_email>" ] ||
    fail "the maintainer is '$(dpkg-deb -f "$deb" Maintainer)'"

# The libraries the program links to, the Qt platform plugins that libqt6gui6 only recommends
# (without them no window can open), and the fonts the screens are drawn in.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins libsodium23 \
    fonts-liberation2 fonts-dancingscript; do
    [[ ", $depends," =~ ,\ ${package}[\ ,] ]] || fail "Depends does not name $package"
done

root=$out_dir/root
dpkg -x "$deb" "$root"

expected=(
    usr/games/wordrop
    usr/games/wordrop-set-password
    usr/libexec/wordrop/wordrop
    usr/share/games/wordrop/stat.dat
    usr/share/games/wordrop/words.txt
    usr/share/games/wordrop/wordrop.conf
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man6/wordrop.6.gz
    usr/share/man/man6/wordrop-set-password.6.gz
    usr/share/doc/wordrop/copyright
    usr/share/doc/wordrop/changelog.Debian.gz
)
for spelling in en-GB en-US; do
    expected+=("usr/share/games/wordrop/$spelling/stat.dat" "usr/share/games/wordrop/$spelling/words.txt")
    for level in all easy medium hard; do
        expected+=("usr/share/games/wordrop/lists/$level-$spelling.txt")
    done
done
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
    fail "the package holds other files than it should:"
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

for program in usr/games/wordrop usr/games/wordrop-set-password usr/libexec/wordrop/wordrop; do
    [ -x "$root/$program" ] || fail "$program is not executable"
done
[ "$(head -n 1 "$root/usr/games/wordrop")" = "#!/bin/sh" ] ||
    fail "usr/games/wordrop is not the launcher"
for file in stat.dat words.txt en-GB/stat.dat en-GB/words.txt en-US/stat.dat en-US/words.txt \
    lists/all-en-GB.txt lists/easy-en-US.txt; do
    cmp -s "$build_dir/data/$file" "$root/usr/share/games/wordrop/$file" ||
        fail "usr/share/games/wordrop/$file is not the list the build wrote"
done
grep -qx "Exec=/usr/games/wordrop" "$root/usr/share/applications/$id.desktop" ||
    fail "the menu entry does not start /usr/games/wordrop"

# The changelog: this build first, under the package's version, then the first build.
changelog=$(zcat "$root/usr/share/doc/wordrop/changelog.Debian.gz")
[ "$(echo "$changelog" | head -n 1)" = "wordrop ($version-1) unstable; urgency=medium" ] ||
    fail "the changelog begins '$(echo "$changelog" | head -n 1)'"
[ "$(echo "$changelog" | grep -c '^wordrop (')" -ge 2 ] || fail "the changelog has one entry"
echo "$changelog" | grep -q "^ -- $maintainer_name <$maintainer_email>  " ||
    fail "the changelog is not signed by the maintainer"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "package: built and unpacked into $root"
