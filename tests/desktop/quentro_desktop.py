"""Quentro on a private X desktop, driven only as a user would drive it.

Places are client coordinates of each window, from the form descriptions
at 96 dpi, which is what Xvfb reports.
"""

import os
import sys
import time
import tomllib
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from xsession import XSession, XSessionError, wait_for  # noqa: E402

# A path is made absolute, so that a program started in another folder
# finds it too; a bare name is looked up on PATH.
PROGRAM, OTHER_WINDOW = (os.path.abspath(path) if os.sep in path else path
                         for path in (os.environ.get("QUENTRO", "quentro"),
                                      os.environ.get("OTHER_WINDOW", "other_window")))
RESOURCES = os.path.join(os.path.dirname(__file__), "..", "..", "resources")

ZERO = "00:00:00:00.0"
ABOVE = "_NET_WM_STATE_ABOVE"

# Main window
TIME_BOX = (50, 15)
START_STOP = (34, 42)
RESET = (95, 42)
OPTIONS = (113, 15)
# Configure dialog
ALWAYS_ON_TOP = (14, 16)
CONFIGURE_OK = (20, 48)
CANCEL = (56, 48)
ABOUT = (101, 48)
# About box
ABOUT_OK = (90, 106)


def control_bounds(form, name):
    """(left, top, width, height) of a control in its window's client area,
    from the window's description (form is its file name without .toml)."""
    with open(os.path.join(RESOURCES, f"{form}.toml"), "rb") as description:
        controls = [(0, 0, control) for control in tomllib.load(description).get("Controls", [])]
    while controls:
        left, top, control = controls.pop()
        if control["Name"] == name:
            return (left + control["Left"], top + control["Top"], control["Width"], control["Height"])
        controls += [(left + control["Left"], top + control["Top"], child)
                     for child in control.get("Controls", [])]
    raise KeyError(f"{form} has no control {name}")


def tenths(text):
    """The tenths of a second a time text stands for."""
    clock, tenth = text.split(".")
    days, hours, minutes, seconds = (int(part) for part in clock.split(":"))
    return (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 10 + int(tenth)


def read_time(x, window, place=TIME_BOX):
    """Selects the display's text in window and copies it, as a user would.

    A tick between the selection and the copy replaces the text and drops
    the selection, so the copy copies nothing: a marker on the clipboard
    shows that, and the read is tried again.
    """
    for attempt in range(20):
        marker = f"marker-{attempt}-{time.monotonic_ns()}"
        x.set_clipboard(marker)
        x.click(window, *place)
        x.key("ctrl+a", "ctrl+c")
        try:
            return wait_for(lambda: (lambda text: text if text != marker else None)(x.clipboard()),
                            timeout=0.5, what="the copied time")
        except XSessionError:
            continue
    raise XSessionError("the time could not be copied")


class Quentro:
    """One run of the program in a session."""

    def __init__(self, session, log_timer_events=False, env=None, **popen):
        """popen: more arguments for subprocess.Popen (cwd, preexec_fn, ...)."""
        self.x = session
        env = dict(env or {})
        self.log = None
        if log_timer_events:
            env["QT_LOGGING_RULES"] = "quentro.timer.debug=true"
            self.log = os.path.join(session.scratch, f"timer-{time.monotonic_ns()}.log")
        stderr = open(self.log, "w") if self.log else None
        self.process = session.spawn([PROGRAM], env=env, **({"stderr": stderr} if stderr else {}), **popen)
        if stderr:
            stderr.close()
        self.main = wait_for(lambda: self.window("Quentro"), timeout=15, what="the main window")

    def window(self, title):
        """The visible window of this program with that title, or None."""
        mine = set(self.x.visible_windows(pid=self.process.pid))
        return next((w for w in self.x.visible_windows(title) if w in mine), None)

    def wait_window(self, title):
        return wait_for(lambda: self.window(title), timeout=10, what=f'the window "{title}"')

    def refresh_main(self):
        # Changing the stay-on-top style gives the main window a new X window.
        self.main = wait_for(lambda: self.window("Quentro"), timeout=10, what="the main window")
        return self.main

    def click(self, window, place):
        self.x.click(window, *place)

    def timer_events(self):
        with open(self.log) as log:
            return sum(1 for line in log if "timer event" in line)

    def read_time(self):
        return read_time(self.x, self.main)

    def end(self, timeout=20):
        """Waits for the program to end; its exit code. The wait is long:
        a sanitizer build checks its whole heap for leaks on the way out,
        which on a busy machine takes seconds."""
        return self.process.wait(timeout=timeout)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=5)


def needs(*checks):
    """Marks a test (or a test class) as needing checks the desktop may be
    unable to serve (desktops.CHECKS); under a desktop that cannot, it is
    skipped with the desktop table's reason."""
    def mark(test):
        test.needed_checks = tuple(getattr(test, "needed_checks", ())) + checks
        return test
    return mark


def skip_unless_served(session, checks):
    """Skips the running test if session's desktop cannot serve a check."""
    for check in checks:
        reason = session.skip_reason(check)
        if reason:
            raise unittest.SkipTest(f"{session.desktop_name}: {reason}")


def skip_unless_the_desktop_serves(*checks):
    """The same, before any session is started: for tests that start
    sessions of their own, on the desktop the suites are run under."""
    import desktops
    name = os.environ.get("QUENTRO_DESKTOP") or "openbox"
    for check in checks:
        reason = desktops.named(name).skip_reason(check)
        if reason:
            raise unittest.SkipTest(f"{name}: {reason}")


class DesktopTestCase(unittest.TestCase):
    """A private desktop for the test class, a fresh program for each test."""

    # Keyword arguments for the class's XSession.
    session_options = {}
    # Every test here clicks and types into the program's windows.
    needed_checks = ("input",)

    @classmethod
    def setUpClass(cls):
        cls.x = XSession(**cls.session_options)
        cls.x.__enter__()
        try:
            skip_unless_served(cls.x, cls.needed_checks)
        except unittest.SkipTest:
            cls.x.stop()
            raise

    def setUp(self):
        skip_unless_served(self.x, getattr(getattr(self, self._testMethodName), "needed_checks", ()))

    @classmethod
    def tearDownClass(cls):
        cls.x.stop()

    def start(self, **kwargs):
        app = Quentro(self.x, **kwargs)
        self.addCleanup(app.close)
        # Let the start-up activation settle before the first input.
        time.sleep(0.3)
        return app

    def drag(self, window, left, top):
        """Drags window by its title bar until its outer corner is at
        left, top; where the frame takes no synthetic clicks, moves it as a
        window list would."""
        was_left, was_top, width, _ = self.x.outer_geometry(window)
        if self.x.skip_reason("frame_clicks"):
            self.x.run(["xdotool", "windowmove", "--sync", str(window), str(left), str(top)], check=False)
        else:
            grip = (was_left + width // 2, was_top + self.x.frame_extents(window)[2] // 2)
            self.x.run(["xdotool", "mousemove", str(grip[0]), str(grip[1]), "mousedown", "1"])
            for step in range(1, 6):
                time.sleep(0.05)
                self.x.run(["xdotool", "mousemove", str(grip[0] + (left - was_left) * step // 5),
                            str(grip[1] + (top - was_top) * step // 5)])
            self.x.run(["xdotool", "mouseup", "1"])
            # The pointer, left where the drag ended, is no part of any
            # window's picture.
            self.x.run(["xdotool", "mousemove", "0", "0"])
        self.assertEventually(lambda: self.x.outer_geometry(window)[:2] == (left, top),
                              f"the drag from {was_left},{was_top} to {left},{top} (at {self.x.outer_geometry(window)})")

    def assertEventually(self, predicate, what, timeout=3.0):
        try:
            wait_for(predicate, timeout=timeout, what=what)
        except XSessionError as error:
            self.fail(str(error))
