#!/usr/bin/env bash
# Builds Wordrop and its tests if needed, then runs the whole suite without a display.
# Exits non-zero on any failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build_dir=${WORDROP_BUILD_DIR:-$root/build}

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)"
