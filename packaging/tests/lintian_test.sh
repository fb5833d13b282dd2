#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs lintian on the package the build test made, prints every tag it saw (the informational
# and pedantic ones too), and fails on any warning or error.
#
#   lintian_test.sh LINTIAN PACKAGE_DIR
set -euo pipefail

lintian=$1
debs=("$2"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package in $2" >&2; exit 1; }

set +e
tags=$("$lintian" --fail-on warning,error --display-info --pedantic "${debs[@]}" 2>&1)
status=$?
set -e
echo "lintian ${debs[*]}:"
echo "${tags:-(no tags)}"
if [ "$status" -ne 0 ]; then
    echo "FAIL: lintian found warnings or errors (status $status)" >&2
    exit 1
fi
echo "lintian: no error and no warning"
