"""What the window manager makes of the windows: the frames offer only
what the windows allow, and a main window that stays on top covers a
dialog dragged beneath it."""

import time
import unittest

from quentro_desktop import ABOUT, ABOVE, ALWAYS_ON_TOP, CONFIGURE_OK, OPTIONS, DesktopTestCase

ACTION = "_NET_WM_ACTION_"


def differing(before, after, width):
    """(x, y) of each pixel that differs between two RGB byte strings."""
    return [(i // 3 % width, i // 3 // width) for i in range(0, len(before), 3) if before[i:i + 3] != after[i:i + 3]]


class WindowManagerTest(DesktopTestCase):
    needed_checks = DesktopTestCase.needed_checks + ("window_manager_state",)

    def setUp(self):
        super().setUp()
        self.app = self.start()

    def open_configure(self):
        self.app.click(self.app.wait_window("Quentro"), OPTIONS)
        return self.app.wait_window("Configure")

    def open_about(self):
        self.app.click(self.app.wait_window("Configure"), ABOUT)
        return self.app.wait_window("About Quentro")

    def actions(self, window):
        value = self.x.prop(window, "_NET_WM_ALLOWED_ACTIONS") or ""
        return {name.strip()[len(ACTION):] for name in value.split(",") if name.strip().startswith(ACTION)}

    def test_the_frames_offer_only_what_the_windows_allow(self):
        # Fixed-size windows: nothing to maximize or resize; the dialogs can
        # only be closed (and moved).
        never = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"}
        windows = [("Quentro", lambda: self.app.main, never),
                   ("Configure", self.open_configure, never | {"MINIMIZE"}),
                   ("About Quentro", self.open_about, never | {"MINIMIZE"})]
        for title, open_it, refused in windows:
            with self.subTest(window=title):
                window = open_it()
                offered = self.assertEventuallyValue(lambda: self.actions(window), f"{title}'s allowed actions")
                self.assertIn("CLOSE", offered)
                if title != "Quentro" and self.x.skip_reason("dialogs_close_only"):
                    refused = refused - {"MINIMIZE"}
                self.assertEqual(offered & refused, set(), f"{title} offers {sorted(offered)}")

    def test_a_main_window_on_top_covers_a_dialog_dragged_beneath_it(self):
        app = self.app
        configure = self.open_configure()
        app.click(configure, ALWAYS_ON_TOP)
        app.click(configure, CONFIGURE_OK)
        self.assertEventually(lambda: app.window("Configure") is None, "the dialog to close")
        main = app.refresh_main()
        self.assertEventually(lambda: ABOVE in self.x.net_wm_state(main), "the main window to stay on top")

        # The About box first: a Configure dialog left beneath the main
        # window comes back there, with its About button covered.
        for title, open_it in (("About Quentro", lambda: (self.open_configure(), self.open_about())[1]),
                               ("Configure", self.open_configure)):
            with self.subTest(dialog=title):
                dialog = open_it()
                self.assertEventually(lambda: self.x.active_window() == dialog, f"{title} to be active")
                # The main window as it looks while the dialog is active,
                # with the dialog still beside it (once it has drawn itself
                # without the focus).
                seen = self.still_pixels(main) if self.x.desktop.root_screenshots else None
                left, top, _, _ = self.x.outer_geometry(main)
                self.drag(dialog, left + 30, top + 20)
                self.assertEventually(lambda: self.x.active_window() == dialog, f"{title} to stay active")
                stack = self.x.stacking()
                self.assertGreater(stack.index(main), stack.index(dialog), f"{title} was raised over the main window")
                if seen is not None:
                    width = self.x.client_geometry(main)[2]
                    self.assertEventually(lambda: self.x.client_pixels(main) == seen,
                                          f"the main window to show whole over {title} (pixels that differ, "
                                          f"x, y: {differing(seen, self.x.client_pixels(main), width)[:8]})")
                for shown in ("About Quentro", "Configure"):
                    if app.window(shown):
                        self.x.close_window(app.window(shown))
                        self.assertEventually(lambda: app.window(shown) is None, f"{shown} to close")

    def still_pixels(self, window):
        shots = [self.x.client_pixels(window)]

        def unchanged():
            time.sleep(0.1)
            shots.append(self.x.client_pixels(window))
            return shots[-1] == shots[-2]
        self.assertEventually(unchanged, "the main window to stop changing")
        return shots[-1]

    def assertEventuallyValue(self, produce, what):
        values = []
        self.assertEventually(lambda: values.append(produce()) or values[-1], what)
        return values[-1]


if __name__ == "__main__":
    unittest.main()
