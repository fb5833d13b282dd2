#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Wordrop if needed (the play build in build-play/: the game and what it installs, no
# tests), installs it into that build tree, and starts it through its own launcher, which runs
# the game in the player's working directory holding the word list
# (${XDG_DATA_HOME:-~/.local/share}/wordrop). The default list is put there on the first run
# only; an existing list is never touched.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" play
build_dir=$root/build-play # the play preset's folder

cmake --install "$build_dir" --prefix "$build_dir/stage" >/dev/null
exec "$build_dir/stage/bin/wordrop"
