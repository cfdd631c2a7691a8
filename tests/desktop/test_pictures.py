"""A few pixels that identify the pictures and the panel's bevel, and the
time box's caret and selection as they come and go with the focus, read
from the screen under the real windows."""

import time
import unittest

import designed
from designed import FACE, HIGHLIGHT, SELECTION, SHADOW, TIME_BOX, bounds, read_xpm
from processes import DesktopError, wait_for
from desktop_test_case import DesktopTestCase
from quentro_desktop import other_program
from pictures import keep

# Long enough for a caret blinking at the desktops' usual rate (half a
# second on, half off) to show itself on and off.
BLINKING_SECONDS = 1.6


class PicturesTest(DesktopTestCase):
    needed_checks = DesktopTestCase.needed_checks + ("pictures",)

    program_per_test = True

    def control_rows(self, window, form, name):
        """The control's pixels as the screen shows them, rows of (r, g, b)."""
        left, top, width, height = bounds(form, name)
        x, y, _, _ = self.x.client_geometry(window)
        picture = self.x.grab(x + left, y + top, width, height)
        keep(picture, f"{self.id()}-{name}")
        return picture.rows(x + left, y + top, width, height)

    def test_the_about_box_shows_the_icon_stretched_two_by_two_in_a_bevelled_panel(self):
        dialog = self.app.open_configure()
        about = self.app.open_about(dialog)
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

    def time_box(self):
        """The time box as the screen shows it now."""
        left, top, width, height = bounds("main", "TimeDisplayEdit")
        x, y, _, _ = self.x.client_geometry(self.app.main)
        return self.x.grab(x + left, y + top, width, height)

    def time_box_pictures(self, step, selection_shown):
        """The different pictures the time box showed over a while, once
        it shows the selection or none as expected (it redraws itself a
        moment after the window manager changed the activation), each as
        rows of (r, g, b); kept for people."""
        def rows(picture):
            return picture.rows(picture.left, picture.top, picture.width, picture.height)
        try:
            wait_for(lambda: any(SELECTION in row for row in rows(self.time_box())) == selection_shown,
                     timeout=3, what=f"the selection {'shown' if selection_shown else 'hidden'}")
        except DesktopError:
            pass  # the pictures show what it shows
        shown, until = [], time.monotonic() + BLINKING_SECONDS
        while time.monotonic() < until:
            picture = self.time_box()
            if all(picture.rgb != seen.rgb for seen in shown):
                shown.append(picture)
            time.sleep(0.02)
        for i, picture in enumerate(shown):
            keep(picture, f"{self.id()}-{step}-{i}")
        return [rows(picture) for picture in shown]

    def assertShowsSelection(self, pictures, shown, step):
        selected = [any(SELECTION in row for row in picture) for picture in pictures]
        self.assertEqual(selected, [shown] * len(pictures), f"{step}: the selection drawn in each picture")

    def assertCaretBlinks(self, pictures, step):
        """Two pictures that differ in one bar a pixel wide and a line of
        text high: the caret, on and off."""
        self.assertEqual(len(pictures), 2, f"{step}: the box shows two pictures, with the caret and without")
        changed = {(x, y) for y, (one, other) in enumerate(zip(*pictures))
                   for x, (a, b) in enumerate(zip(one, other)) if a != b}
        columns, rows = {x for x, _ in changed}, sorted({y for _, y in changed})
        self.assertEqual(len(columns), 1, f"{step}: the caret is one pixel wide ({sorted(columns)})")
        self.assertEqual(len(rows), designed.FORMS["main"]["TextHeight"], f"{step}: the caret is a line high")
        self.assertEqual(rows, list(range(rows[0], rows[0] + len(rows))), f"{step}: the caret is one bar")

    def test_the_time_box_shows_caret_and_selection_only_while_focused_in_the_active_window(self):
        app = self.app
        # At start Start/Stop has the focus: nothing in the box blinks.
        self.assertEqual(len(self.time_box_pictures("unfocused", False)), 1, "the unfocused box holds still")
        app.click(app.main, TIME_BOX)
        clicked = self.time_box_pictures("clicked", False)
        self.assertCaretBlinks(clicked, "clicked into")
        self.assertShowsSelection(clicked, False, "clicked into")
        self.x.key("ctrl+a")
        selected = self.time_box_pictures("selected", True)
        self.assertCaretBlinks(selected, "all selected")
        self.assertShowsSelection(selected, True, "all selected")
        # Another program's window, beside the main window, made active.
        _, other = other_program(self.x, 420, 300, 200, 100)
        self.x.activate(other)
        inactive = self.time_box_pictures("another window active", False)
        self.assertEqual(len(inactive), 1, "no caret blinks while another window is active")
        self.assertShowsSelection(inactive, False, "another window active")
        self.x.activate(app.main)
        back = self.time_box_pictures("back", True)
        self.assertCaretBlinks(back, "back in the main window")
        self.assertShowsSelection(back, True, "back in the main window")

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
