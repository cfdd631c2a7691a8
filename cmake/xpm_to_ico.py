#!/usr/bin/env python3
"""Writes a Windows icon file from an XPM picture, at build time.

    xpm_to_ico.py picture.xpm icon.ico

One image, as large as the picture, 4 bits per pixel in the standard
16-colour palette, fully opaque (the AND mask is all zero). A colour outside
that palette, or a transparent pixel, is an error: the picture is then not
what a 16-colour icon can hold.
"""

import re
import struct
import sys

# The standard 16-colour palette, in the order Windows numbers it.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]


def read_xpm(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    strings = re.findall(r'"([^"]*)"', text)
    width, height, colours, cpp = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for line in strings[1:1 + colours]:
        key, words = line[:cpp], line[cpp:].split()
        value = words[words.index("c") + 1]
        if not value.startswith("#"):
            sys.exit(f"colour {value!r} of {key!r} cannot be in an opaque 16-colour icon")
        palette[key] = int(value[1:], 16)
    rows = strings[1 + colours:1 + colours + height]
    if len(rows) != height or any(len(r) != width * cpp for r in rows):
        sys.exit("the rows do not match the XPM header")
    return width, height, [[palette[r[x * cpp:(x + 1) * cpp]] for x in range(width)] for r in rows]


def main(source, target):
    with open(source, encoding="ascii") as f:
        width, height, pixels = read_xpm(f.read())
    if width % 8 or width > 256 or height > 256:
        sys.exit("the picture must be at most 256 pixels and a multiple of 8 wide")
    indices = []
    for row in pixels:
        for rgb in row:
            if rgb not in PALETTE:
                sys.exit(f"colour #{rgb:06X} is not in the standard 16-colour palette")
            indices.append(PALETTE.index(rgb))

    xor_stride = (width // 2 + 3) // 4 * 4
    and_stride = (width // 8 + 3) // 4 * 4
    xor = bytearray()
    for y in reversed(range(height)):  # bottom-up rows
        row = indices[y * width:(y + 1) * width]
        packed = bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        xor += packed + bytes(xor_stride - len(packed))
    mask = bytes(and_stride * height)  # all opaque
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    colours = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in PALETTE)
    image = header + colours + bytes(xor) + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    with open(target, "wb") as f:
        f.write(directory + image)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
