#!/usr/bin/env bash
# Builds Wordrop if needed, installs it into the build tree, and starts it through its own
# launcher, which runs the game in the player's working directory holding the word list
# (${XDG_DATA_HOME:-~/.local/share}/wordrop). The default list is put there on the first run
# only; an existing list is never touched.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build_dir=${WORDROP_BUILD_DIR:-$root/build}

cmake --install "$build_dir" --prefix "$build_dir/stage" >/dev/null
exec "$build_dir/stage/bin/wordrop"
