"""The program is one thing to the desktop: a taskbar minimizes it as a
whole, the open dialogs with the main window, and restoring it brings them
all back where they were, the main window active, the count undisturbed. A
dialog is never minimized alone: it has no taskbar entry to come back by."""

import time
import unittest

from designed import START_STOP
from desktop_test_case import DesktopTestCase
from quentro_desktop import HIDDEN
import three_windows
from three_windows import FORMS


class MinimizingTest(DesktopTestCase):
    needed_checks = ("input", "window_manager_state")

    def setUp(self):
        super().setUp()
        self.app = self.start(log_timer_events=True)

    def shown(self, windows):
        return three_windows.shown(self.x, self.app, windows)

    def places(self, windows):
        return three_windows.places(self.x, windows)

    def restore(self, windows):
        self.x.restore(windows["main"])
        self.assertEventually(lambda: self.shown(windows) == set(FORMS), "all three windows back", timeout=5)

    def test_the_taskbar_minimizes_and_restores_the_program_as_a_whole(self):
        app = self.app
        app.click(app.main, START_STOP)
        windows = three_windows.open_both_dialogs(self, self.app)
        self.x.drag(windows["about"], 600, 420)
        self.x.activate(windows["about"])
        places = self.places(windows)

        self.x.minimize(app.main)
        self.assertEventually(lambda: not self.shown(windows), "every window of the program to go", timeout=5)
        self.assertIn(HIDDEN, self.x.net_wm_state(app.main))
        # Counting goes on while the program is minimized.
        events = app.timer_events()
        self.assertEventually(lambda: app.timer_events() >= events + 5, "the count to go on while minimized")
        time.sleep(0.3)
        self.assertEqual(self.shown(windows), set(), "a window came back on its own")

        self.restore(windows)
        # Once the window manager has done animating them.
        self.assertEventually(lambda: self.places(windows) == places,
                              f"the windows back at {places} (they are at {self.places(windows)})")
        self.assertNotIn(HIDDEN, self.x.net_wm_state(app.main))
        self.assertEventually(lambda: self.x.active_window() == app.main,
                              "the main window, which the taskbar restored, to be active")
        events = app.timer_events()
        self.assertEventually(lambda: app.timer_events() >= events + 3, "the count to go on")

    def test_a_dialog_is_never_minimized_alone(self):
        # Where the window manager minimizes a dialog at all (some offer it
        # on every window), the program goes as a whole; where it refuses,
        # nothing changes.
        windows = three_windows.open_both_dialogs(self, self.app)
        for form in ("configure", "about"):
            with self.subTest(dialog=form):
                self.x.minimize(windows[form])
                time.sleep(0.5)
                self.assertIn(self.shown(windows), (set(), set(FORMS)),
                              f"only {self.shown(windows)} shown after {form} was minimized")
                if not self.shown(windows):
                    self.assertIn(HIDDEN, self.x.net_wm_state(windows["main"]))
                    self.restore(windows)




if __name__ == "__main__":
    unittest.main()
