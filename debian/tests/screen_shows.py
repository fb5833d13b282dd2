#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a screen dump in the X window dump format (xwd -root) on standard input and exits 0
if at least a hundred of its pixels have the colour RRGGBB given, 1 if not, 2 if the dump is
not one of a true-colour screen."""

import struct
import sys

HEADER_FIELDS = 25
ENOUGH_PIXELS = 100


def main() -> int:
    wanted = int(sys.argv[1], 16)
    dump = sys.stdin.buffer.read()
    if len(dump) < HEADER_FIELDS * 4:
        print("screen_shows: no screen dump on standard input", file=sys.stderr)
        return 2
    fields = struct.unpack(">25I", dump[: HEADER_FIELDS * 4])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if bits_per_pixel != 32:
        print(f"screen_shows: {bits_per_pixel} bits a pixel, not 32", file=sys.stderr)
        return 2
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    pixels = header_size + colours * 12
    order = "<" if byte_order == 0 else ">"
    found = 0
    for row in range(height):
        start = pixels + row * bytes_per_line
        for value in struct.unpack_from(f"{order}{width}I", dump, start):
            red, green, blue = ((value & m) >> s for m, s in zip(masks, shifts))
            if (red << 16 | green << 8 | blue) == wanted:
                found += 1
                if found >= ENOUGH_PIXELS:
                    return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
