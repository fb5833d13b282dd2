#!/usr/bin/env bash
# Builds the Debian package with CPack, checks what it depends on and exactly what it holds,
# and unpacks it into OUT_DIR/root for the test that starts it.
#
#   deb_build_test.sh CPACK BUILD_DIR OUT_DIR [ICON_SIZE...]
set -euo pipefail

cpack=$1
build_dir=$2
out_dir=$3
shift 3
icon_sizes=("$@")
id=io.github.wordrop.Wordrop
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$out_dir"
mkdir -p "$out_dir"
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir" >"$out_dir/cpack.log" 2>&1 || {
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
    usr/bin/wordrop
    usr/bin/wordrop-set-password
    usr/libexec/wordrop/wordrop
    usr/share/wordrop/stat.dat
    usr/share/wordrop/words.txt
    usr/share/wordrop/wordrop.conf
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
    fail "the package holds other files than it should:"
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
fi

for program in usr/bin/wordrop usr/bin/wordrop-set-password usr/libexec/wordrop/wordrop; do
    [ -x "$root/$program" ] || fail "$program is not executable"
done
[ "$(head -n 1 "$root/usr/bin/wordrop")" = "#!/bin/sh" ] || fail "usr/bin/wordrop is not the launcher"
for file in stat.dat words.txt; do
    cmp -s "$build_dir/data/$file" "$root/usr/share/wordrop/$file" ||
        fail "usr/share/wordrop/$file is not the default list the build wrote"
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "package: built and unpacked into $root"
