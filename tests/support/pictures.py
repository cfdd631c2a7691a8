"""Pictures of the screen as the support reads them, and keeping them for
people: set QUENTRO_SHOTS to a folder and every picture a suite keeps
(keep()) is saved there as PNG."""

import os
import re
import struct
import zlib

from processes import DesktopError


class Picture:
    """A rectangle of the screen as it was when grabbed: raw RGB bytes,
    addressed in screen coordinates."""

    def __init__(self, left, top, width, height, rgb):
        self.left, self.top, self.width, self.height, self.rgb = left, top, width, height, rgb

    def pixel(self, x, y):
        """(r, g, b) at screen coordinates x, y."""
        at = ((y - self.top) * self.width + x - self.left) * 3
        return tuple(self.rgb[at:at + 3])

    def crop(self, x, y, width, height):
        """The bytes of a rectangle given in screen coordinates, row by row."""
        if x < self.left or y < self.top or x + width > self.left + self.width or y + height > self.top + self.height:
            raise DesktopError(f"{width}x{height} at {x},{y} lies outside the picture")
        stride, x = self.width * 3, x - self.left
        return b"".join(self.rgb[(y - self.top + row) * stride + x * 3:(y - self.top + row) * stride + (x + width) * 3]
                        for row in range(height))

    def rows(self, x, y, width, height):
        """Rows of (r, g, b) of a rectangle given in screen coordinates."""
        raw = self.crop(x, y, width, height)
        return [[tuple(raw[(row * width + col) * 3:(row * width + col) * 3 + 3]) for col in range(width)]
                for row in range(height)]

    def save(self, path):
        """The picture as a PNG file, for people to look at."""
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[row * stride:(row + 1) * stride] for row in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        return path


def keep(picture, name):
    """Saves picture as NAME.png in the folder QUENTRO_SHOTS names, if any;
    returns the path or None."""
    folder = os.environ.get("QUENTRO_SHOTS")
    if not folder:
        return None
    os.makedirs(folder, exist_ok=True)
    return picture.save(os.path.join(folder, re.sub(r"[^\w.-]+", "-", name).strip("-") + ".png"))
