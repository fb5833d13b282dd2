#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Renders each compressed manual page as man does and fails on any warning of the formatter.
#
#   man_pages_test.sh MAN PAGE.gz...
set -euo pipefail

man=$1
shift
failures=0
for page in "$@"; do
    gzip -t "$page" || { echo "FAIL: $page is not gzip-compressed" >&2; failures=$((failures + 1)); }
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 "$man" --warnings -E UTF-8 -l "$page" 2>&1 >"$page.txt") || {
        echo "FAIL: man could not render $page: $warnings" >&2
        failures=$((failures + 1))
        continue
    }
    if [ -n "$warnings" ]; then
        echo "FAIL: $page renders with warnings:" >&2
        echo "$warnings" >&2
        failures=$((failures + 1))
    fi
    grep -q "^NAME" "$page.txt" || { echo "FAIL: $page has no NAME section" >&2; failures=$((failures + 1)); }
    rm -f "$page.txt"
done
[ "$failures" -eq 0 ] || exit 1
echo "manual pages: $# rendered without warnings"
