#!/usr/bin/env bash
# Builds Wordrop if needed and starts it in the player's own working directory, which holds
# the word list. The default list is put there on the first run only; an existing list is
# never touched.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
build_dir=${WORDROP_BUILD_DIR:-$root/build}

home_dir=${WORDROP_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/wordrop}
mkdir -p "$home_dir"
if [ ! -e "$home_dir/stat.dat" ] && [ ! -e "$home_dir/words.txt" ]; then
    cp "$build_dir/data/words.txt" "$home_dir/.words.txt.new"
    cp "$build_dir/data/stat.dat" "$home_dir/.stat.dat.new"
    mv "$home_dir/.words.txt.new" "$home_dir/words.txt"
    mv "$home_dir/.stat.dat.new" "$home_dir/stat.dat"
fi

cd "$home_dir"
exec "$build_dir/src/wordrop"
