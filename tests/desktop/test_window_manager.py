"""What the window manager makes of the windows: the frames offer only
what the windows allow (the main window minimizing too, for a taskbar to
minimize the program; a dialog frame has a close box only, no icon), and a
main window that stays on top covers a dialog dragged beneath it."""

import unittest

from designed import ABOUT, ALWAYS_ON_TOP, CONFIGURE_OK, OPTIONS, TITLES
from desktop_test_case import DesktopTestCase, needs
from quentro_desktop import ABOVE
from pictures import keep

# The Motif hints' fields (functions, decorations) and their bits.
MINIMIZE_FUNCTION, MAXIMIZE_FUNCTION, RESIZE_FUNCTION = 8, 16, 2
MENU_DECORATION, MINIMIZE_DECORATION, MAXIMIZE_DECORATION = 16, 32, 64


def differing(before, after, width):
    """(x, y) of each pixel that differs between two RGB byte strings."""
    return [(i // 3 % width, i // 3 // width) for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3]]


class WindowManagerTest(DesktopTestCase):
    needed_checks = DesktopTestCase.needed_checks + ("window_manager_state",)

    program_per_test = True

    def open_configure(self):
        self.app.click(self.app.wait_window("main"), OPTIONS)
        return self.app.wait_window("configure")

    def open_about(self):
        self.app.click(self.app.wait_window("configure"), ABOUT)
        return self.app.wait_window("about")

    def motif_hints(self, window):
        """(functions, decorations) of the window's Motif hints."""
        value = self.x.prop(window, "_MOTIF_WM_HINTS")
        fields = [int(v, 0) for v in value.split(",")]
        return fields[1], fields[2]

    def test_the_frames_offer_only_what_the_windows_allow(self):
        # Fixed-size windows: nothing to maximize or resize. The main window
        # can be minimized, as a taskbar minimizes the program, but its frame
        # asks for no minimize box; the dialogs can only be closed (and
        # moved), and their frames ask for no window menu box, which shows
        # an icon.
        never = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}
        windows = [("main", lambda: self.app.main, never),
                   ("configure", self.open_configure, never | {"MINIMIZE"}),
                   ("about", self.open_about, never | {"MINIMIZE"})]
        for form, open_it, refused in windows:
            title = TITLES[form]
            with self.subTest(window=form):
                window = open_it()
                offered = self.assertEventually(lambda: self.x.allowed_actions(window), f"{title}'s allowed actions")
                self.assertIn("CLOSE", offered)
                functions, decorations = self.motif_hints(window)
                self.assertEqual(functions & (MAXIMIZE_FUNCTION | RESIZE_FUNCTION), 0)
                self.assertEqual(decorations & (MINIMIZE_DECORATION | MAXIMIZE_DECORATION), 0)
                if form == "main":
                    self.assertIn("MINIMIZE", offered, "a taskbar cannot minimize the program")
                    self.assertTrue(functions & MINIMIZE_FUNCTION)
                    self.assertEqual(offered & refused, set(), f"{title} offers {sorted(offered)}")
                    continue
                self.assertEqual(functions & MINIMIZE_FUNCTION, 0)
                self.assertEqual(decorations & MENU_DECORATION, 0)
                with self.subTest(window=form, check="no minimize offered"):
                    self.x.skip_unless_served("dialogs_close_only")
                    self.assertEqual(offered & refused, set(), f"{title} offers {sorted(offered)}")

    def icon_pixels(self, window):
        """The coloured pixels at the left end of the window's title bar,
        where a window manager draws an icon: title bars and their texts
        are shades of grey here, window icons are not (the program's clock
        is red, the generic icon blue)."""
        left, top, _, _ = self.x.outer_geometry(window)
        frame_left, _, frame_top, _ = self.assertEventually(
            lambda: (lambda extents: extents if extents[2] else None)(self.x.frame_extents(window)), "the frame")
        picture = self.x.still_window(window, frame=True)
        keep(picture, f"{self.id()}-{self.x.prop(window, 'WM_NAME')}")
        # Inside the frame's rounded corners, which show the desktop behind.
        strip = picture.rows(left + frame_left + 4, top + 4, 28, frame_top - 6)
        return [(x, y) for y, row in enumerate(strip) for x, pixel in enumerate(row) if max(pixel) - min(pixel) > 40]

    @needs("pictures", "dialogs_without_icon")
    def test_the_dialog_frames_show_no_icon(self):
        main = self.icon_pixels(self.app.main)
        for form, open_it in (("configure", self.open_configure), ("about", self.open_about)):
            title = TITLES[form]
            with self.subTest(window=form):
                window = open_it()
                self.x.activate(window)
                found = self.icon_pixels(window)
                self.assertEqual(found[:8], [], f"{len(found)} coloured pixels where the icon goes in {title}'s "
                                                f"title bar (the main window's shows {len(main)})")

    def test_a_main_window_on_top_covers_a_dialog_dragged_beneath_it(self):
        app = self.app
        configure = self.open_configure()
        app.click(configure, ALWAYS_ON_TOP)
        app.click(configure, CONFIGURE_OK)
        self.assertEventually(lambda: app.window("configure") is None, "the dialog to close")
        main = app.refresh_main()
        self.assertEventually(lambda: ABOVE in self.x.net_wm_state(main), "the main window to stay on top")

        # The About box first: a Configure dialog left beneath the main
        # window comes back there, with its About button covered.
        for form, open_it in (("about", lambda: (self.open_configure(), self.open_about())[1]),
                              ("configure", self.open_configure)):
            title = TITLES[form]
            with self.subTest(dialog=form):
                dialog = open_it()
                self.assertEventually(lambda: self.x.active_window() == dialog, f"{title} to be active")
                # The main window as it looks while the dialog is active,
                # with the dialog still beside it (once it has drawn itself
                # without the focus).
                seen = self.x.still_window(main).rgb if self.served("pictures", f"{title}: the main window whole") else None
                left, top, _, _ = self.x.outer_geometry(main)
                self.x.drag(dialog, left + 30, top + 20)
                self.assertEventually(lambda: self.x.active_window() == dialog, f"{title} to stay active")
                stack = self.x.stacking()
                self.assertGreater(stack.index(main), stack.index(dialog), f"{title} was raised over the main window")
                if seen is not None:
                    width = self.x.client_geometry(main)[2]
                    self.assertEventually(lambda: self.x.client_pixels(main) == seen,
                                          f"the main window to show whole over {title} (pixels that differ, "
                                          f"x, y: {differing(seen, self.x.client_pixels(main), width)[:8]})")
                for shown in ("about", "configure"):
                    if app.window(shown):
                        self.x.close_window(app.window(shown))
                        self.assertEventually(lambda: app.window(shown) is None, f"{TITLES[shown]} to close")


if __name__ == "__main__":
    unittest.main()
