#!/usr/bin/env bash
# Installs what the build needs (only what is missing), then configures and builds Wordrop
# into build/. Safe to run again: with nothing missing and nothing changed it is quick.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${WORDROP_BUILD_DIR:-$root/build}

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins
    libgtest-dev libbenchmark-dev libsodium-dev
    fonts-liberation2 fonts-dancingscript
    xvfb desktop-file-utils appstream librsvg2-bin dpkg-dev file
    xdotool x11-utils libx11-dev
    ${WORDROP_EXTRA_PACKAGES:-}
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$root" -B "$build_dir" -G Ninja ${WORDROP_CMAKE_ARGS:-}
fi
cmake --build "$build_dir"
