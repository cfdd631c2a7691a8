"""A few pixels that identify the pictures and the panel's bevel, read
from a screenshot of the real windows."""

import os
import re
import unittest

from quentro_desktop import ABOUT, OPTIONS, RESOURCES, DesktopTestCase, XSessionError, wait_for

FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
HIGHLIGHT = (255, 255, 255)


def read_xpm(name):
    """The picture of an XPM resource as rows of (r, g, b); None for None."""
    with open(os.path.join(RESOURCES, name)) as xpm:
        strings = re.findall(r'"([^"]*)"', re.sub(r"/\*.*?\*/", "", xpm.read(), flags=re.S))
    width, height, colours, per_pixel = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for entry in strings[1:1 + colours]:
        key, value = entry[:per_pixel], entry[per_pixel:].split()[-1]
        palette[key] = None if value.lower() == "none" else tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[row[i:i + per_pixel]] for i in range(0, width * per_pixel, per_pixel)] for row in rows]


class PicturesTest(DesktopTestCase):
    needed_checks = DesktopTestCase.needed_checks + ("pictures",)

    def setUp(self):
        super().setUp()
        self.app = self.start()
        self.shot = os.path.join(self.x.scratch, "shot.png")

    def client_block(self, window, left, top, width, height):
        x, y, _, _ = self.x.client_geometry(window)
        self.x.screenshot(self.shot)
        return self.x.region(self.shot, x + left, y + top, width, height)

    def test_the_about_box_shows_the_icon_stretched_two_by_two_in_a_bevelled_panel(self):
        self.app.click(self.app.main, OPTIONS)
        dialog = self.app.wait_window("Configure")
        self.app.click(dialog, ABOUT)
        about = self.app.wait_window("About Quentro")
        self.x.activate(about)
        icon = read_xpm("MainIcon.xpm")

        def wrong_pixel(panel):
            for row in range(32):
                for col in range(32):
                    block = {panel[8 + 2 * row + dy][8 + 2 * col + dx] for dy in (0, 1) for dx in (0, 1)}
                    if block != {icon[row][col]}:
                        return f"icon pixel {col},{row}: {block} instead of {icon[row][col]}"
            return None

        # A compositing window manager may show the window a moment before
        # its first picture.
        panels = []
        try:
            wait_for(lambda: panels.append(self.client_block(about, 8, 8, 169, 81)) or not wrong_pixel(panels[-1]),
                     timeout=3, what="the About box's icon")
        except XSessionError:
            self.fail(wrong_pixel(panels[-1]))
        panel = panels[-1]

        # Lowered outside (shadow top and left, highlight bottom and right),
        # raised inside (the other way round), the face within.
        self.assertEqual((panel[0][80], panel[40][0]), (SHADOW, SHADOW))
        self.assertEqual((panel[80][80], panel[40][168]), (HIGHLIGHT, HIGHLIGHT))
        self.assertEqual((panel[1][80], panel[40][1]), (HIGHLIGHT, HIGHLIGHT))
        self.assertEqual((panel[79][80], panel[40][167]), (SHADOW, SHADOW))
        self.assertEqual(panel[76][160], FACE)

    def test_the_options_glyph_shows_the_face_through_its_olive_pixels(self):
        button = self.client_block(self.app.main, 103, 5, 21, 21)
        glyph = [row[:16] for row in read_xpm("OptionsGlyph.xpm")]
        olive = glyph[15][0]
        self.assertEqual(olive, (128, 128, 0))
        for row in range(16):
            for col in range(16):
                expected = FACE if glyph[row][col] == olive else glyph[row][col]
                self.assertEqual(button[2 + row][2 + col], expected, f"glyph pixel {col},{row}")


if __name__ == "__main__":
    unittest.main()
