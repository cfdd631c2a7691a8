"""Quentro on a desktop of the table, driven only as a user would drive it.

Places come from the window descriptions (designed.py); the test desktops
report 96 dpi, so they are the places on the screen too.
"""

import os
import resource
import subprocess
import time

from designed import ABOUT, OPTIONS, TIME_BOX, TITLES
from processes import DesktopError, wait_for, wait_still, where_threads_wait

# A path is made absolute, so that a program started in another folder
# finds it too; a bare name is looked up on PATH.
PROGRAM, OTHER_WINDOW = (os.path.abspath(path) if os.sep in path else path
                         for path in (os.environ.get("QUENTRO", "quentro"),
                                      os.environ.get("OTHER_WINDOW", "other_window")))

ZERO = "00:00:00:00.0"
# The title of the taskbar entry, as the build makes it from the project's
# version (the startup suite holds it to the words the program is to carry).
TITLE = os.environ.get("QUENTRO_TITLE", "")
# The classic face's file, as the build names it: the program draws its
# windows in that face where a package gives it, in the stand-in face
# where none does.
CLASSIC_FACE = os.environ.get("QUENTRO_CLASSIC_FACE", "")


def draws_in_classic_face():
    """Whether the program draws in the classic face here (at 1x)."""
    return os.path.isfile(CLASSIC_FACE)

# What the suites start the program with beyond the session's environment.
# They see the designed pictures in the classic colours: told it runs on
# GNOME or KDE, Qt takes the desktop's platform theme where one is
# installed (Debian 13 recommends GTK's with Qt, Plasma brings its own),
# and the desktop's palette with it, whatever QT_QPA_PLATFORMTHEME names.
# The colour suite asks for those themes by name.
PROGRAM_ENV = {"XDG_CURRENT_DESKTOP": None}
ABOVE = "_NET_WM_STATE_ABOVE"
HIDDEN = "_NET_WM_STATE_HIDDEN"


def other_program(session, left, top, width, height):
    """Another program's plain window ("Other program") at that place, as
    (process, window); it ends with the session, or when terminated. An X
    client in a Wayland session too, so that it stacks in one list with
    ours. It gets the desktop's session bus, as any program there would:
    without one, its Qt would have dbus-launch start a bus for the display
    and note it in the user's home."""
    process = session.spawn([OTHER_WINDOW, str(left), str(top), str(width), str(height)],
                            env={"QT_QPA_PLATFORM": "xcb", "DBUS_SESSION_BUS_ADDRESS": session.session_bus})
    return process, session.wait_window("Other program")


def allow_core_dumps():
    """For preexec_fn: a crash must leave its core where the test can see it."""
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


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
        except DesktopError:
            continue
    focused = x.focused_window()
    raise DesktopError(f"the time could not be copied in 20 tries; the keyboard focus was on "
                       f"{'that window' if focused == window else focused} (the window: {window}); "
                       f"the clipboard held {x.clipboard()!r}")


class Quentro:
    """One run of the program in a session."""

    def __init__(self, session, log_timer_events=False, env=None, argv=None, stderr_path=None, wait=True, **popen):
        """env: more of the program's environment (None drops a variable);
        stderr_path: where its standard error goes (with log_timer_events,
        a file of the session's); argv: what to start, the program itself
        by default; popen: more arguments for subprocess.Popen."""
        self.x = session
        env = dict(PROGRAM_ENV, **(env or {}))
        if log_timer_events:
            env["QT_LOGGING_RULES"] = "quentro.timer.debug=true"
        # Kept in the session's scratch folder, so that a start that fails
        # says what the program said.
        if "stderr" not in popen:
            stderr_path = stderr_path or os.path.join(session.scratch, f"stderr-{time.monotonic_ns()}.log")
        self.log = stderr_path
        if stderr_path:
            with open(stderr_path, "w") as stderr:
                self.process = session.spawn(argv or [PROGRAM], env=env, stderr=stderr, **popen)
        else:
            self.process = session.spawn(argv or [PROGRAM], env=env, **popen)
        if wait:
            self.wait_main()

    def state(self):
        """What the program is at, for a start that showed nothing in time:
        whether it runs and where its threads wait, its windows in any
        state, and what it said."""
        ended = self.process.poll()
        said = self.said()[-2000:] if self.log else "(not kept)"
        if ended is not None:
            return f"the program ended with {ended}; it said: {said}"
        windows = [f"{window} {'shown' if self.x.mapped(window) else 'not shown'} {self.x.prop(window, 'WM_NAME')}"
                   for window in self.x.windows_of(self.process.pid)]
        return (f"the program runs, its threads: {where_threads_wait(self.process.pid)}; "
                f"its windows: {', '.join(windows) or 'none'}; it said: {said}")

    def window(self, form):
        """The visible window of this program for a form ("main",
        "configure", "about"), found by the title its description gives,
        or None."""
        mine = set(self.x.visible_windows(pid=self.process.pid))
        return next((w for w in self.x.visible_windows(TITLES[form]) if w in mine), None)

    def wait_window(self, form, timeout=10):
        """The window of this program for a form once the screen shows it
        and a user could act on it (a user clicks nothing sooner)."""
        mapped = lambda: [w for w in [self.window(form)] if w]  # noqa: E731
        return self.x.ready(self.x.wait_on_screen(mapped, timeout, f'the window "{TITLES[form]}"'))

    def wait_main(self, timeout=15):
        """Waits for the main window of a start, once a user could act on
        it; it becomes self.main."""
        try:
            self.main = self.wait_window("main", timeout)
        except DesktopError as error:
            raise DesktopError(f"{error}; {self.state()}") from None
        return self.main

    def refresh_main(self):
        """The main window found again by title and program rather than
        assumed the same: what a test compares to show it was not replaced."""
        self.main = self.wait_window("main")
        return self.main

    def click(self, window, place):
        self.x.click(window, *place)

    def open_configure(self):
        """Opens the Configure dialog by the main window's options button, as
        a user does; its window, once a user could act on it."""
        self.click(self.main, OPTIONS)
        return self.wait_window("configure")

    def open_about(self, configure):
        """Opens the About box by the Configure dialog's About button; its
        window, once a user could act on it."""
        self.click(configure, ABOUT)
        return self.wait_window("about")

    def said(self):
        """What the program printed on its standard error, where kept."""
        with open(self.log, errors="replace") as log:
            return log.read()

    def said_besides_the_count(self):
        """What it printed on its standard error but the timer events."""
        return "".join(line for line in self.said().splitlines(keepends=True) if "timer event" not in line)

    def timer_events(self):
        return sum(1 for line in self.said().splitlines() if "timer event" in line)

    def wait_stopped(self, timeout=5):
        """Until the count holds still (no timer event comes); the number
        of events."""
        return wait_still(self.timer_events, "the stopwatch to stop", timeout)

    def read_time(self):
        return read_time(self.x, self.main)

    def end(self, timeout=20):
        """Waits for the program to end; its exit code. The wait is long:
        a sanitizer build checks its whole heap for leaks on the way out,
        which on a busy machine takes seconds. One that does not end in
        time says where it is."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DesktopError(f"the program did not end within {timeout} s; {self.state()}") from None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except Exception:
                self.process.kill()
                self.process.wait()
