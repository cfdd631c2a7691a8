"""The program in a Wayland session, on the table's weston run headless:
through XWayland when there is an X server, natively when there is none."""

import os
import re
import signal
import time
import unittest

from designed import TITLES
from processes import DesktopError, wait_for
from desktop_test_case import DesktopTestCase
from xsession import XSession


class WaylandTest(DesktopTestCase):
    # Each test starts weston as it needs it, with or without XWayland.
    shared_desktop = False
    needed_checks = ()

    def session(self, x11):
        session = XSession(desktop="weston", x11=x11)
        session.__enter__()
        self.addCleanup(session.stop)
        return session

    def start_quentro(self, session):
        """The program, saying what it says on Wayland (WAYLAND_DEBUG)."""
        app = self.start(session, settle=False, wait=False, env={"WAYLAND_DEBUG": "1"},
                         stderr_path=os.path.join(session.scratch, "quentro.log"))
        return app

    def test_with_xwayland_it_runs_through_x(self):
        session = self.session(x11=True)
        app = self.start_quentro(session)
        wait_for(lambda: session.visible_windows(TITLES["main"]), timeout=30, what="the window on XWayland")
        app.close()
        self.assertNotIn("wl_display", app.said(), "it spoke Wayland itself")

    def test_the_compositor_going_away_ends_the_native_program_with_code_zero(self):
        session = self.session(x11=False)
        app = self.start_quentro(session)
        wait_for(lambda: f'set_title("{TITLES["main"]}")' in app.said(), timeout=30, what="the window on Wayland")
        session.end_session(signal.SIGKILL)
        try:
            code = app.end(timeout=10)
        except DesktopError as error:
            code = str(error)
        said = [line for line in app.said().splitlines(keepends=True) if not re.match(r"\[\s*\d+\.\d+\]", line)]
        self.assertEqual(code, 0, f"it said: {''.join(said)[-2000:]}")

    def test_without_x_it_runs_natively(self):
        session = self.session(x11=False)
        self.assertNotIn("DISPLAY", session.env)
        app = self.start_quentro(session)
        time.sleep(3)
        self.assertIsNone(app.process.poll(), "the program ended")
        self.assertIn(f'set_title("{TITLES["main"]}")', app.said())


if __name__ == "__main__":
    unittest.main()
