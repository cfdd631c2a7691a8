import contextlib
import glob
import os
import signal
import struct
import subprocess
import tempfile
import unittest

from designed import OPTIONS, START_STOP
from desktop import NOT_INHERITED
from processes import DesktopError
from desktop_test_case import DesktopTestCase, needs
from quentro_desktop import PROGRAM, allow_core_dumps
from x_displays import X11_SOCKETS
from xsession import XSession


class EndingTest(DesktopTestCase):
    # Ending the session needs no input: under any desktop.
    needed_checks = ()

    @needs("input", "window_manager_state")
    def test_closing_the_main_window_with_a_dialog_open_ends_with_code_zero(self):
        def alt_f4(main):
            self.x.activate(main)
            self.x.key("alt+F4")

        for how, needed, close in (("Alt+F4", ("window_manager_keys",), alt_f4),
                                   ("a window list's Close", (), self.x.close_window)):
            with self.subTest(closed_by=how):
                self.x.skip_unless_served(*needed)
                app = self.start()
                app.click(app.main, OPTIONS)
                app.wait_window("configure")
                close(app.main)
                self.assertEqual(app.end(), 0)

    @needs("input")
    def test_sigterm_and_sighup_while_counting_end_with_code_zero(self):
        # The end of the user's session and the end of the terminal the
        # program was started from.
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                app = self.start(log_timer_events=True)
                app.click(app.main, START_STOP)
                self.assertEventually(lambda: app.timer_events() >= 3, "the stopwatch to count")
                app.process.send_signal(number)
                self.assertEqual(app.end(), 0)

    def test_the_end_of_the_session_ends_the_program_with_code_zero(self):
        # What the end of a desktop session often looks like: the window
        # manager or compositor and the display end, or die, under a
        # program that is counting.
        for number in (signal.SIGTERM, signal.SIGKILL):
            with self.subTest(session_ended_by=number.name), XSession() as session:
                folder = tempfile.mkdtemp(dir=session.scratch)
                app = self.start(session, log_timer_events=True, cwd=folder, preexec_fn=allow_core_dumps)
                if self.served("input", "counting before the end", session):
                    app.click(app.main, START_STOP)
                    self.assertEventually(lambda: app.timer_events() >= 3, "the stopwatch to count")
                session.end_session(number)
                self.assertEndedWithZero(app, folder)

    @needs("input")
    def test_an_exit_from_inside_a_library_ends_with_its_code_and_no_crash(self):
        # libICE's and Xlib's handlers call exit() from whatever callback is
        # reading at the time; the exit handlers must not take the
        # application down from under the loop.
        folder = tempfile.mkdtemp(dir=self.x.scratch)
        env = {"LD_PRELOAD": os.environ["EXIT_FROM_LIBRARY"]}
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":verify_asan_link_order=0"
        app = self.start(log_timer_events=True, cwd=folder, preexec_fn=allow_core_dumps, env=env)
        app.click(app.main, START_STOP)
        app.click(app.main, OPTIONS)
        app.wait_window("configure")
        self.assertEventually(lambda: app.timer_events() >= 3, "the stopwatch to count")
        app.process.send_signal(signal.SIGUSR1)
        self.assertEqual(app.end(), 3, f"it said: {app.said_besides_the_count()}")
        self.assertEqual(glob.glob(os.path.join(folder, "core*")), [], "it left a core")

    def test_a_display_it_cannot_open_is_named_in_one_line_with_why_and_the_code_is_one(self):
        if os.path.exists(os.path.join(X11_SOCKETS, "X4242")):
            self.skipTest("display :4242 exists here")
        env = {name: value for name, value in os.environ.items() if name not in NOT_INHERITED}
        with tempfile.TemporaryDirectory() as scratch:
            no_cookie = os.path.join(scratch, "no-cookie")
            open(no_cookie, "w").close()
            # (display, the user's authority file, what the line says besides
            # the display's name)
            for case, display, authority, why in (
                    ("no server there", contextlib.nullcontext(":4242"), no_cookie, None),
                    ("the server wants a cookie the user lacks", display_wanting_a_cookie(scratch), no_cookie,
                     "Authorization required"),
            ):
                with self.subTest(case), display as name, tempfile.TemporaryDirectory() as runtime:
                    result = subprocess.run([PROGRAM], env=dict(env, DISPLAY=name, XAUTHORITY=authority,
                                                                XDG_RUNTIME_DIR=runtime),
                                            capture_output=True, text=True, timeout=30)
                    lines = [line for line in result.stderr.splitlines() if line.strip()]
                    self.assertEqual(len(lines), 1, f"stderr: {result.stderr!r}")
                    self.assertIn(f'cannot open display "{name}"', lines[0])
                    if why:
                        self.assertIn(why, lines[0])
                    self.assertEqual(result.returncode, 1)


@contextlib.contextmanager
def display_wanting_a_cookie(scratch):
    """An X server of its own that lets in only the holders of a cookie
    (as every desktop session's server does), on a display it chooses."""
    cookies = os.path.join(scratch, "server-cookies")
    with open(cookies, "wb") as file:
        # One Xauthority entry (family, address, display, name, data; each
        # counted in two bytes), any address, for the server to accept.
        def counted(data):
            return struct.pack(">H", len(data)) + data
        file.write(struct.pack(">H", 0xFFFF) + b"".join(
            counted(field) for field in (b"", b"", b"MIT-MAGIC-COOKIE-1", os.urandom(16))))
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-auth", cookies, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise DesktopError("Xvfb named no display")
        yield f":{number}"
    finally:
        server.terminate()
        server.wait(timeout=10)

if __name__ == "__main__":
    unittest.main()
