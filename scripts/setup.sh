#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what a build needs (only what is missing), then configures and builds one of the
# builds of CMakePresets.json. Safe to run again: with nothing missing and nothing changed it is
# quick.
#
#   scripts/setup.sh [PRESET [PACKAGE...]]
#
# PRESET is default (build/, with the tests) unless named; play (build-play/) needs only the
# packages that build and run the game. Any PACKAGE named is installed as well, for the script
# that calls this one.
#
# WORDROP_WARNINGS_AS_ERRORS=ON makes every compiler warning an error (CI sets it); without it
# a warning is only printed, so a newer compiler never stops a build on a user's machine.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-default}
shift || true

# What the game needs to build, install and run.
play_packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-qpa-plugins libsodium-dev
    fonts-liberation2 fonts-dancingscript
)

# Test-only: the tests, the benchmarks, the package checks (the Debian package's build tools,
# hardening-check from devscripts, autopkgtest and what the package's own tests run) and the
# lint gate. Every build but play installs these too. The two dictionaries are what the data
# test checks the spelling of each word list against.
packages=(
    libgtest-dev libbenchmark-dev
    xvfb desktop-file-utils appstream dpkg-dev file
    clang-format clang-tidy
    reuse lintian man-db
    xdotool x11-utils libx11-dev
    at-spi2-core dbus
    wamerican-large wbritish-large
    git debhelper devscripts autopkgtest appstream-util x11-apps xauth python3
)

# Test-only, without their recommends: the screen reader the blind player's tests run, and the
# window manager they run it under (the recommends would bring a speech server, sound and a
# desktop, which the tests do without: Orca writes what it says to its debug file).
bare_packages=(orca openbox)

wanted=("${play_packages[@]}")
bare_wanted=()
if [ "$preset" != play ]; then
    wanted+=("${packages[@]}")
    bare_wanted+=("${bare_packages[@]}")
fi
wanted+=("$@")

not_installed() {
    local package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = installed ] || echo "$package"
    done
}
mapfile -t missing < <(not_installed "${wanted[@]}")
mapfile -t bare_missing < <(not_installed "${bare_wanted[@]}")

if [ ${#missing[@]} -gt 0 ] || [ ${#bare_missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]} ${bare_missing[*]}"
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
    [ ${#missing[@]} -eq 0 ] ||
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    [ ${#bare_missing[@]} -eq 0 ] ||
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
            --no-install-recommends "${bare_missing[@]}"
fi

cd "$root"
# Configured every time, so that a folder made by hand or by an older checkout is brought to the
# preset's settings; with nothing changed this takes a second or two.
cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR:BOOL="${WORDROP_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build --preset "$preset"
