#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Makes the Debian packages of the source's HEAD with scripts/package.sh twice, from two clones
# at different paths, one after the other and with another time zone, locale and umask (022,
# then 077), and once more from the first build's .dsc unpacked with dpkg-source -x in a fresh
# folder: the .dsc and both tarballs of the two builds, and every .deb (the debug symbols'
# included) of all three, must be byte-identical. The first build runs the unit tests (its log
# says so), the others are made with nocheck. Then checks the package's version (the same in
# its changelog, the commands' --version and the metadata), maintainer, changelog
# (the snapshot's entry on top of the committed ones), dependencies and that it holds exactly
# what the install rules install, and unpacks it into OUT_DIR/root for the tests that start
# it, check its hardening and run its autopkgtest. A snapshot without someone to sign its entry
# is refused. Exits 77 (skipped) outside a git checkout.
#
#   deb_build_test.sh SOURCE_DIR BUILD_DIR OUT_DIR CMAKE [ICON_SIZE...]
set -euo pipefail

source_dir=$1
build_dir=$2
out_dir=$3
cmake=$4
shift 4
icon_sizes=("$@")
# The test's own builder, who signs the snapshot's entry; a real one is whoever makes it.
maintainer_name="Wordrop Test Packager"
maintainer_email=packager@wordrop.test
id=io.github.wordrop.Wordrop
failures=0
started=$SECONDS

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! git -C "$source_dir" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    echo "SKIP: $source_dir is not a git checkout, and the package is made from a commit"
    exit 77
fi
commit=$(git -C "$source_dir" rev-parse HEAD)

rm -rf "$out_dir"
mkdir -p "$out_dir"
package() { # CLONE [ARGUMENT...]
    local clone=$1
    shift
    DEBFULLNAME=$maintainer_name DEBEMAIL=$maintainer_email "$clone/scripts/package.sh" "$@"
}

clone_at() { # DIR
    git clone -q --no-checkout "$source_dir" "$1"
    git -C "$1" checkout -q --detach "$commit"
}

one=$out_dir/one/clone
two="$out_dir/two/a path of its own/clone"
clone_at "$one"
(umask 0077 && clone_at "$two")

# Without DEBFULLNAME and DEBEMAIL (or with a localhost address) there is no package.
for unset_case in "DEBFULLNAME= DEBEMAIL=" "DEBFULLNAME=Someone DEBEMAIL=" \
    "DEBFULLNAME= DEBEMAIL=someone@wordrop.test" "DEBFULLNAME=Someone DEBEMAIL=someone@localhost"; do
    # shellcheck disable=SC2086 # the case is a list of assignments
    if env $unset_case "$one/scripts/package.sh" --no-lintian "$out_dir/refused" \
        >"$out_dir/refused.log" 2>&1; then
        fail "a package was made with $unset_case"
    elif ! grep -q "DEBFULLNAME\|DEBEMAIL" "$out_dir/refused.log"; then
        fail "the refusal with $unset_case does not say what to set: $(cat "$out_dir/refused.log")"
    fi
    [ ! -e "$out_dir/refused" ] || fail "the refusal with $unset_case left $out_dir/refused"
done

packages=$out_dir/packages
(umask 0022 && package "$one" "$packages") >"$out_dir/package-one.log" 2>&1 || {
    cat "$out_dir/package-one.log" >&2
    echo "FAIL: scripts/package.sh could not make the package" >&2
    exit 1
}
cat "$out_dir/package-one.log"
first=$((SECONDS - started))
# The second build, a while later, elsewhere, in another zone and language, with a umask that
# lets no one else read what it writes, and without the tests.
(
    umask 0077
    DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" TZ=Pacific/Kiritimati \
        LC_ALL=C.UTF-8 package "$two" --no-lintian "$out_dir/two/packages"
) >"$out_dir/package-two.log" 2>&1 || {
    cat "$out_dir/package-two.log" >&2
    echo "FAIL: the second build from $two failed" >&2
    exit 1
}

debs=("$packages"/*.deb)
names=()
for deb in "${debs[@]}"; do names+=("$(basename "$deb")"); done
echo "packages: ${names[*]}"
[ ${#debs[@]} -eq 2 ] || fail "expected the package and its debug symbols, not: ${names[*]}"
dscs=("$packages"/*.dsc)
[ ${#dscs[@]} -eq 1 ] && [ -f "${dscs[0]}" ] || { echo "FAIL: no single .dsc in $packages" >&2; exit 1; }

# The .dsc builds again on its own, in a fresh folder.
rebuild=$out_dir/rebuild
mkdir -p "$rebuild"
cp "$packages"/*.dsc "$packages"/*.orig.tar.xz "$packages"/*.debian.tar.xz "$rebuild/"
(
    cd "$rebuild"
    dpkg-source -x "$(basename "${dscs[0]}")" source
    cd source
    DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-parallel=$(nproc)}" dpkg-buildpackage -us -uc -b
) >"$out_dir/rebuild.log" 2>&1 || {
    tail -n 40 "$out_dir/rebuild.log" >&2
    fail "the .dsc did not build again after dpkg-source -x"
}

for name in "${names[@]}"; do
    for other in "$out_dir/two/packages/$name" "$rebuild/$name"; do
        if [ ! -f "$other" ]; then
            fail "$other was not made"
        elif ! cmp -s "$packages/$name" "$other"; then
            fail "$name differs in $other:"
            diff <(dpkg-deb -c "$packages/$name") <(dpkg-deb -c "$other") >&2 || true
            if command -v diffoscope >/dev/null; then
                diffoscope "$packages/$name" "$other" >&2 || true
            fi
        fi
    done
done
echo "reproducible: ${names[*]} byte-identical from $one, from $two and from the .dsc"
# The source package too, whatever the umask it was made under.
for file in "$packages"/*.dsc "$packages"/*.orig.tar.xz "$packages"/*.debian.tar.xz; do
    name=$(basename "$file")
    if ! cmp -s "$file" "$out_dir/two/packages/$name"; then
        fail "$name differs between the builds under umask 022 and 077:"
        diff <(tar -tvJf "$file" 2>/dev/null || cat "$file") \
            <(tar -tvJf "$out_dir/two/packages/$name" 2>/dev/null || cat "$out_dir/two/packages/$name") >&2 || true
    fi
done
echo "reproducible: the .dsc and both tarballs byte-identical under umask 022 and 077"

# The first build ran the unit tests, and only those; the second, with nocheck, built none.
grep -qE '^[0-9]+% tests passed, 0 tests failed out of [1-9]' "$packages/build.log" ||
    fail "the package's build log shows no run of the tests"
labels=$(sed -n '/^Label Time Summary:/,/^$/p' "$packages/build.log" | sed '1d;/^$/d' | awk '{ print $1 }')
[ "$labels" = unit ] || fail "the package's build ran the tests labelled $(echo $labels), not unit alone"
# debhelper itself leaves the test step out under DEB_BUILD_OPTIONS=nocheck, and says so.
grep -q 'override_dh_auto_test" was omitted due to "DEB_BUILD_OPTIONS=nocheck"' "$out_dir/two/packages/build.log" ||
    fail "the nocheck build does not say it left the tests out"
! grep -q 'Label Time Summary\|tests passed' "$out_dir/two/packages/build.log" ||
    fail "the nocheck build ran tests"
grep -q -- '-DWORDROP_BUILD_TESTS=OFF' "$out_dir/two/packages/build.log" ||
    fail "the nocheck build did not configure without the tests"

deb=$(ls "$packages"/wordrop_*.deb)
version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-1}
echo "package: $deb"
[ "$(dpkg-deb -f "$deb" Package)" = wordrop ] || fail "the package is not called wordrop"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\+git[0-9]+\.[0-9a-f]{7}-1$ ]] ||
    fail "the package's version $version is not 2.0.0+git<commit time>.<hash>-1"
[ "$upstream" = "$(sed -n 's/^project(Wordrop VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")+git$(git -C "$source_dir" log -1 --format=%ct HEAD).${commit:0:7}" ] ||
    fail "the package's version $version is not made from the commit $commit"
# The maintainer is the committed one, whoever made the snapshot.
committed_maintainer=$(sed -n 's/^Maintainer: //p' "$source_dir/debian/control")
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$committed_maintainer" ] ||
    fail "the maintainer is '$(dpkg-deb -f "$deb" Maintainer)', not '$committed_maintainer'"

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

# Exactly what the install rules install under /usr, and the two changelogs and the lintian
# overrides that debhelper adds, so a program or a file that a rule installs reaches the
# package with no change to debian/.
staged=$out_dir/staged
DESTDIR=$staged "$cmake" --install "$build_dir" --prefix /usr >"$out_dir/install.log" 2>&1 || {
    cat "$out_dir/install.log" >&2
    fail "cmake --install to a staging folder failed"
}
files_of() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }
wanted=$( (files_of "$staged" && printf '%s\n' usr/share/doc/wordrop/changelog.gz \
    usr/share/doc/wordrop/changelog.Debian.gz usr/share/lintian/overrides/wordrop) | LC_ALL=C sort)
actual=$(files_of "$root")
if [ "$actual" != "$wanted" ]; then
    fail "the package holds other files than the install rules install:"
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi
# And at least these, which the rules could not lose unseen.
expected=(
    usr/games/wordrop
    usr/games/wordrop-set-password
    usr/games/wordrop-words
    usr/libexec/wordrop/wordrop
    usr/libexec/wordrop/wordrop-failure-box
    usr/share/games/wordrop/stat.dat
    usr/share/games/wordrop/words.txt
    usr/share/games/wordrop/wordrop.conf
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man6/wordrop.6.gz
    usr/share/man/man6/wordrop-set-password.6.gz
    usr/share/man/man6/wordrop-words.6.gz
    usr/share/doc/wordrop/copyright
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
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "the package lacks $file"
done

for program in usr/games/wordrop usr/games/wordrop-set-password usr/games/wordrop-words \
    usr/libexec/wordrop/wordrop usr/libexec/wordrop/wordrop-failure-box; do
    [ -x "$root/$program" ] || fail "$program is not executable"
done
for file in stat.dat words.txt en-GB/stat.dat en-GB/words.txt en-US/stat.dat en-US/words.txt \
    lists/all-en-GB.txt lists/easy-en-US.txt; do
    cmp -s "$build_dir/data/$file" "$root/usr/share/games/wordrop/$file" ||
        fail "usr/share/games/wordrop/$file is not the list the build wrote"
done
grep -qx "Exec=/usr/games/wordrop" "$root/usr/share/applications/$id.desktop" ||
    fail "the menu entry does not start /usr/games/wordrop"
cmp -s "$source_dir/debian/copyright" "$root/usr/share/doc/wordrop/copyright" ||
    fail "usr/share/doc/wordrop/copyright is not debian/copyright"

# One version: the package's, the commands' and the metadata's newest release.
for command in wordrop wordrop-set-password wordrop-words; do
    printed=$(env -i PATH=/usr/bin:/bin "$root/usr/games/$command" --version 2>&1) || true
    [ "$printed" = "$command $upstream" ] || fail "$command --version says '$printed', not '$command $upstream'"
done
newest=$(grep -m 1 -o '<release version="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml")
[ "$newest" = "<release version=\"$upstream\"" ] || fail "the metadata's newest release is $newest"

# The changelog: this snapshot's entry, dated by its commit (or a second after the entry below
# where the commit is the one that wrote it) and signed by whoever made it, then the committed
# entries as they stand.
changelog=$out_dir/changelog.Debian
zcat "$root/usr/share/doc/wordrop/changelog.Debian.gz" >"$changelog"
every_entry() { # FILE FIELD
    dpkg-parsechangelog -l "$1" --all --format rfc822 | sed -n "s/^$2: //p"
}
committed_versions=$(every_entry "$source_dir/debian/changelog" Version | tr '\n' ' ')
entries=$(every_entry "$changelog" Version | tr '\n' ' ')
[ "$entries" = "$version $committed_versions" ] ||
    fail "the changelog's entries are $entries, not $version $committed_versions"
committed_at=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
dated=$(git -C "$source_dir" log -1 --format=%ct HEAD)
[ "$dated" -gt "$committed_at" ] || dated=$((committed_at + 1))
[ "$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" = "$dated" ] ||
    fail "the snapshot's entry is not dated by the commit"
[ "$(dpkg-parsechangelog -l "$changelog" -S Maintainer)" = "$maintainer_name <$maintainer_email>" ] ||
    fail "the snapshot's entry is signed by $(dpkg-parsechangelog -l "$changelog" -S Maintainer)"
dpkg-parsechangelog -l "$changelog" -S Changes | grep -q '^  \* Local package: a snapshot of commit '"${commit:0:7}" ||
    fail "the snapshot's entry does not say it is a local package of commit ${commit:0:7}"
[ "$(tail -n +2 <(every_entry "$changelog" Maintainer))" = "$(every_entry "$source_dir/debian/changelog" Maintainer)" ] ||
    fail "the committed entries are not signed as debian/changelog signs them"
times=$(every_entry "$changelog" Timestamp)
[ "$times" = "$(echo "$times" | sort -r -n -u)" ] || fail "the changelog's dates do not strictly fall: $times"
[ "$(zcat "$root/usr/share/doc/wordrop/changelog.Debian.gz" | tail -n +7)" = "$(cat "$source_dir/debian/changelog")" ] ||
    fail "below the snapshot's entry the changelog is not debian/changelog as committed"
# Nothing of the snapshot is left in the checkout.
[ -z "$(git -C "$one" status --porcelain)" ] || fail "making the package changed the clone: $(git -C "$one" status --porcelain)"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "package: three builds in $((SECONDS - started)) s (the first, with lintian, in $first s); unpacked into $root"
