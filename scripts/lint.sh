#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Checks every C++ source of the repository against .clang-format, and the program's sources
# in src/ against .clang-tidy. Changes nothing; exits non-zero on any finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# clang-tidy reads how each source is compiled from the default build's compile_commands.json.
"$root/scripts/setup.sh" default
cd "$root"

status=0
echo "== clang-format"
if git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
    echo "formatted as .clang-format says"
else
    status=1
fi

echo "== clang-tidy on src/"
# Each source is checked on its own, several at a time; xargs fails if any of them does.
# Its count of the warnings it hid in system headers is left out of the report.
if git ls-files -z -- 'src/*.cpp' | xargs -0 -n 1 -P "$(nproc)" clang-tidy -p build --quiet \
    2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2); then
    echo "no findings"
else
    status=1
fi
exit "$status"
