"""A few pixels that identify the pictures and the panel's bevel, read
from the screen under the real windows."""

import unittest

from designed import ABOUT, FACE, HIGHLIGHT, OPTIONS, SHADOW, bounds, read_xpm
from processes import DesktopError, wait_for
from quentro_desktop import DesktopTestCase
from pictures import keep


class PicturesTest(DesktopTestCase):
    needed_checks = DesktopTestCase.needed_checks + ("pictures",)

    def setUp(self):
        super().setUp()
        self.app = self.start()

    def control_rows(self, window, form, name):
        """The control's pixels as the screen shows them, rows of (r, g, b)."""
        left, top, width, height = bounds(form, name)
        x, y, _, _ = self.x.client_geometry(window)
        picture = self.x.grab(x + left, y + top, width, height)
        keep(picture, f"{self.id()}-{name}")
        return picture.rows(x + left, y + top, width, height)

    def test_the_about_box_shows_the_icon_stretched_two_by_two_in_a_bevelled_panel(self):
        self.app.click(self.app.main, OPTIONS)
        dialog = self.app.wait_window("Configure")
        self.app.click(dialog, ABOUT)
        about = self.app.wait_window("About Quentro")
        self.x.activate(about)
        icon = read_xpm("MainIcon.xpm")
        image_left, image_top, _, _ = bounds("about", "ProgramIcon")
        panel_left, panel_top, panel_width, panel_height = bounds("about", "Panel1")
        at = (image_left - panel_left, image_top - panel_top)

        def wrong_pixel(panel):
            for row in range(32):
                for col in range(32):
                    block = {panel[at[1] + 2 * row + dy][at[0] + 2 * col + dx] for dy in (0, 1) for dx in (0, 1)}
                    if block != {icon[row][col]}:
                        return f"icon pixel {col},{row}: {block} instead of {icon[row][col]}"
            return None

        # A compositing window manager may show the window a moment before
        # its first picture.
        panels = []
        try:
            wait_for(lambda: panels.append(self.control_rows(about, "about", "Panel1"))
                     or not wrong_pixel(panels[-1]), timeout=3, what="the About box's icon")
        except DesktopError:
            self.fail(wrong_pixel(panels[-1]))
        panel = panels[-1]

        # Lowered outside (shadow top and left, highlight bottom and right),
        # raised inside (the other way round), the face within.
        right, bottom, middle_x, middle_y = panel_width - 1, panel_height - 1, panel_width // 2, panel_height // 2
        self.assertEqual((panel[0][middle_x], panel[middle_y][0]), (SHADOW, SHADOW))
        self.assertEqual((panel[bottom][middle_x], panel[middle_y][right]), (HIGHLIGHT, HIGHLIGHT))
        self.assertEqual((panel[1][middle_x], panel[middle_y][1]), (HIGHLIGHT, HIGHLIGHT))
        self.assertEqual((panel[bottom - 1][middle_x], panel[middle_y][right - 1]), (SHADOW, SHADOW))
        self.assertEqual(panel[bottom - 4][right - 8], FACE)

    def test_the_options_glyph_shows_the_face_through_its_olive_pixels(self):
        button = self.control_rows(self.app.main, "main", "SpeedButton1")
        glyph = [row[:16] for row in read_xpm("OptionsGlyph.xpm")]
        olive = glyph[15][0]
        self.assertEqual(olive, (128, 128, 0))
        # The 16-pixel face in the middle of the 21-pixel button, two
        # pixels in from its top left (the bevel and a pixel of face).
        for row in range(16):
            for col in range(16):
                expected = FACE if glyph[row][col] == olive else glyph[row][col]
                self.assertEqual(button[2 + row][2 + col], expected, f"glyph pixel {col},{row}")


if __name__ == "__main__":
    unittest.main()
