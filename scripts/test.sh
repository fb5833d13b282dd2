#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Wordrop and its tests if needed, then runs the whole suite without a display.
# Exits non-zero on any failure.
#
#   scripts/test.sh [PRESET]    default (build/) unless named; .ci/run also runs asan
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-default}
"$root/scripts/setup.sh" "$preset"

cd "$root"
ctest --preset "$preset" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
