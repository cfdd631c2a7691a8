"""The heavy default frame, read from screenshots: the button that Enter
would press has a black one-pixel ring around its raised edge, the other
buttons show the ordinary raised edge (white at the top and left), and the
frame moves with the focus. With QUENTRO_SHOTS set, the picture of each
step is kept.
"""

import unittest

from designed import BLACK, FACE, OPTIONS, TIME_BOX, WHITE, bounds
from processes import DesktopError, wait_for
from desktop_test_case import DesktopTestCase
from pictures import keep


def edge(button):
    """How a button's edge looks, from its pixels (rows of (r, g, b))."""
    top, bottom = button[0], button[-1]
    left, right = [row[0] for row in button], [row[-1] for row in button]
    if all(pixel == BLACK for pixel in top + bottom + left + right):
        # The ring goes round the ordinary raised edge, one pixel in.
        inner_top, inner_left = button[1][1:-2], [row[1] for row in button[1:-2]]
        return "framed" if all(pixel == WHITE for pixel in inner_top + inner_left) else "black ring, no raised edge"
    # The corner pixels belong to the dark bottom and right edges.
    if all(pixel == WHITE for pixel in top[:-1] + left[:-1]):
        return "raised"
    return "neither"


def focus_mark(button):
    """Whether the dotted focus rectangle is drawn: anything but the face in
    the band between the edges and the caption."""
    return any(pixel != FACE for row in button[2:6] for pixel in row[3:-3])


class DefaultFrameTest(DesktopTestCase):
    needed_checks = DesktopTestCase.needed_checks + ("pictures",)

    program_per_test = True

    def buttons(self, window, form, names):
        x, y, _, _ = self.x.client_geometry(window)
        self.picture = self.x.grab_window(window)
        return {name: self.picture.rows(x + left, y + top, width, height)
                for name, (left, top, width, height) in ((n, bounds(form, n)) for n in names)}

    def assertFrames(self, step, window, form, framed, others, focus=None):
        """Waits for the drawing to show framed and no other button framed,
        and the focus marks as given (button name: drawn or not); fails
        with what the screen showed last."""
        names = [name for name in [framed, *others] if name]
        expected = {name: "framed" if name == framed else "raised" for name in names}
        expected.update({f"focus mark on {name}": drawn for name, drawn in (focus or {}).items()})
        seen = {}

        def shown():
            pixels = self.buttons(window, form, names)
            seen.clear()
            seen.update({name: edge(pixels[name]) for name in names})
            seen.update({f"focus mark on {name}": focus_mark(pixels[name]) for name in focus or {}})
            return seen == expected
        try:
            wait_for(shown, timeout=3, interval=0.1, what=step)
        except DesktopError:
            pass
        keep(self.picture, f"{self.id()}-{step}")
        with self.subTest(step):
            self.assertEqual(seen, expected)

    def tab(self, window):
        self.x.activate(window)
        self.x.key("Tab")

    def test_the_frame_follows_the_focus_in_all_three_windows(self):
        app = self.app
        main = app.main
        self.assertFrames("main window at start", main, "main", "StartStopButton", ["ResetButton"],
                          focus={"StartStopButton": True, "ResetButton": False})
        self.tab(main)
        self.assertFrames("main window after Tab", main, "main", "ResetButton", ["StartStopButton"],
                          focus={"ResetButton": True, "StartStopButton": False})
        # No Default button here: with the time box focused Enter presses
        # nothing, so nothing is framed.
        self.x.click(main, *TIME_BOX)
        self.assertFrames("main window, time box focused", main, "main", None,
                          ["StartStopButton", "ResetButton"], focus={"StartStopButton": False, "ResetButton": False})

        app.click(main, OPTIONS)
        dialog = app.wait_window("configure")
        self.assertFrames("Configure at first opening", dialog, "configure", "OKButton",
                          ["CancelButton", "AboutButton"], focus={"OKButton": True})
        self.tab(dialog)
        self.assertFrames("Configure, Cancel focused", dialog, "configure", "CancelButton",
                          ["OKButton", "AboutButton"], focus={"CancelButton": True, "OKButton": False})
        # The check box cannot be pressed by Enter: the Default button is.
        self.tab(dialog)
        self.assertFrames("Configure, check box focused", dialog, "configure", "OKButton",
                          ["CancelButton", "AboutButton"], focus={"OKButton": False, "CancelButton": False})
        self.tab(dialog)
        self.assertFrames("Configure, About focused", dialog, "configure", "AboutButton",
                          ["OKButton", "CancelButton"], focus={"AboutButton": True, "OKButton": False})

        about = app.open_about(dialog)
        self.assertFrames("About box", about, "about", "OKButton", [], focus={"OKButton": True})


if __name__ == "__main__":
    unittest.main()
