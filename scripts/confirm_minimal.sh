#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs a built wordrop .deb into a minimal Debian 12 system (debootstrap's minbase, in a
# folder) with nothing but its Depends, plays up to the add-word confirmation under a private
# X server there, and keeps a picture of the screen: the message boxes must show in the
# screens' proportional face even where the font configuration's sans-serif is a fixed-width
# one. Needs root (debootstrap, chroot) and a Debian mirror.
#
#   scripts/confirm_minimal.sh DEB [CHROOT_DIR]
#
# CHROOT_DIR (a scratch folder unless named) is made if it does not exist, and kept if named.
# The picture goes to docs/screenshots/confirm-minimal.png; the fonts the system holds and what
# fc-match makes of sans-serif are printed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deb=$(readlink -f "${1:?Usage: scripts/confirm_minimal.sh DEB [CHROOT_DIR]}")
[ "$(id -u)" -eq 0 ] || { echo "confirm_minimal.sh: debootstrap and chroot need root" >&2; exit 1; }
"$root/scripts/setup.sh" --install-only none debootstrap python3

system=${2:-}
keep=yes
if [ -z "$system" ]; then
    system=$(mktemp -d "${TMPDIR:-/tmp}/wordrop-minimal.XXXXXX")/system
    keep=
fi
mounted=()
cleanup() {
    local point
    for point in "${mounted[@]}"; do umount "$point" 2>/dev/null || true; done
    [ -n "$keep" ] || rm -rf "$(dirname "$system")"
}
trap cleanup EXIT

if [ ! -x "$system/usr/bin/apt-get" ]; then
    debootstrap --variant=minbase bookworm "$system" http://deb.debian.org/debian
fi
for point in proc dev; do
    mount --bind "/$point" "$system/$point"
    mounted=("$system/$point" "${mounted[@]}")
done
in_system() { chroot "$system" env DEBIAN_FRONTEND=noninteractive "$@"; }

cp "$deb" "$system/tmp/wordrop.deb"
in_system apt-get update -q
in_system apt-get install -y -q --no-install-recommends /tmp/wordrop.deb
echo "The fonts of the system: package and Depends only"
in_system fc-list : family | sort
echo "fc-match sans-serif: $(in_system fc-match sans-serif)"
# What plays and takes the picture; none of them brings a font.
in_system apt-get install -y -q --no-install-recommends xvfb xdotool x11-apps

cat >"$system/tmp/confirm.sh" <<'EOF'
#!/bin/bash
set -eu
export HOME=/tmp/player XDG_RUNTIME_DIR=/tmp/player-run
rm -rf "$HOME" "$XDG_RUNTIME_DIR"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>/tmp/display 2>/tmp/xvfb.log &
xvfb=$!
for _ in $(seq 50); do [ -s /tmp/display ] && break; sleep 0.1; done
export DISPLAY=:$(cat /tmp/display)
/usr/games/wordrop >/tmp/game.log 2>&1 &
game=$!
for _ in $(seq 100); do xdotool search --name Wordrop >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1.5
settle() { sleep "${1:-0.8}"; }
click() { xdotool mousemove "$1" "$2" click 1; settle; }
click 264 416 # "Edit Words"
xdotool type '3-141'
xdotool key Return
settle
xdotool type 'koala'
settle
click 304 128 # "Add Word": the confirmation opens
settle 1
xwd -root -silent >/tmp/confirm.xwd
xdotool key Escape # Cancel: nothing is added
settle
kill "$game" "$xvfb" 2>/dev/null || true
EOF
chmod 755 "$system/tmp/confirm.sh"
in_system /tmp/confirm.sh

mkdir -p "$root/docs/screenshots"
python3 - "$system/tmp/confirm.xwd" "$root/docs/screenshots/confirm-minimal.png" <<'EOF'
"""Writes the X window dump (32 bits a pixel) as an RGB PNG."""
import struct
import sys
import zlib

dump = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", dump[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
masks, colours = fields[14:17], fields[19]
if bits_per_pixel != 32:
    sys.exit(f"{bits_per_pixel} bits a pixel, not 32")
shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
start = header_size + colours * 12
order = "<" if byte_order == 0 else ">"
rows = bytearray()
for row in range(height):
    rows.append(0)
    for value in struct.unpack_from(f"{order}{width}I", dump, start + row * bytes_per_line):
        rows += bytes(((value & m) >> s) & 0xFF for m, s in zip(masks, shifts))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


with open(sys.argv[2], "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n")
    png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    png.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
    png.write(chunk(b"IEND", b""))
EOF
echo "The confirmation, in the minimal system: $root/docs/screenshots/confirm-minimal.png"
