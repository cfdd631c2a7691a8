import glob
import os
import signal
import subprocess
import tempfile
import unittest

from designed import OPTIONS, START_STOP
from desktop import NOT_INHERITED
from processes import DesktopError
from quentro_desktop import PROGRAM, DesktopTestCase, allow_core_dumps, needs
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
                app.wait_window("Configure")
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
                try:
                    code = app.end()
                except DesktopError as error:
                    code = str(error)
                self.assertEqual(code, 0, f"it said: {app.said_besides_the_count()}")
                self.assertEqual(glob.glob(os.path.join(folder, "core*")), [], "it left a core")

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
        app.wait_window("Configure")
        self.assertEventually(lambda: app.timer_events() >= 3, "the stopwatch to count")
        app.process.send_signal(signal.SIGUSR1)
        self.assertEqual(app.end(), 3, f"it said: {app.said_besides_the_count()}")
        self.assertEqual(glob.glob(os.path.join(folder, "core*")), [], "it left a core")

    def test_without_a_display_one_line_names_it_and_the_code_is_one(self):
        if os.path.exists(os.path.join(X11_SOCKETS, "X4242")):
            self.skipTest("display :4242 exists here")
        env = {name: value for name, value in os.environ.items() if name not in NOT_INHERITED}
        env["DISPLAY"] = ":4242"
        with tempfile.TemporaryDirectory() as runtime:
            env["XDG_RUNTIME_DIR"] = runtime
            result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
        lines = [line for line in result.stderr.splitlines() if line.strip()]
        self.assertEqual(len(lines), 1, f"stderr: {result.stderr!r}")
        self.assertIn(":4242", lines[0])
        self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    unittest.main()
