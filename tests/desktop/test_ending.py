import glob
import os
import resource
import signal
import subprocess
import tempfile
import time
import unittest

from quentro_desktop import OPTIONS, PROGRAM, START_STOP, DesktopTestCase, Quentro
from xsession import XSession, wait_for


def allow_core_dumps():
    # A crash must leave its core where the test can see it.
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def catches(pid, number):
    """Whether the process has installed a handler for the signal."""
    try:
        with open(f"/proc/{pid}/status") as status:
            caught = next(line for line in status if line.startswith("SigCgt:"))
    except (OSError, StopIteration):
        return False
    return bool(int(caught.split()[1], 16) >> (number - 1) & 1)


class EndingTest(DesktopTestCase):
    def test_closing_the_main_window_with_a_dialog_open_ends_with_code_zero(self):
        app = self.start()
        app.click(app.main, OPTIONS)
        app.wait_window("Configure")
        self.x.activate(app.main)
        self.x.key("alt+F4")
        self.assertEqual(app.end(), 0)

    def test_signals_while_counting(self):
        # The end of the user's session (SIGTERM) and of the terminal
        # (SIGHUP) are ordinary endings; Ctrl+C in a terminal keeps its
        # usual meaning.
        for number, code in ((signal.SIGTERM, 0), (signal.SIGHUP, 0), (signal.SIGINT, -signal.SIGINT)):
            with self.subTest(signal=number.name):
                app = self.start(log_timer_events=True)
                app.click(app.main, START_STOP)
                self.assertEventually(lambda: app.timer_events() >= 3, "the stopwatch to count")
                app.process.send_signal(number)
                self.assertEqual(app.end(), code)

    def test_an_ending_signal_during_start_up_ends_with_code_zero(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                process = self.x.spawn([PROGRAM])
                self.addCleanup(lambda p=process: p.poll() is None and p.kill())
                # As early as the program can take it: the moment its
                # handler is in place.
                wait_for(lambda: catches(process.pid, number) or process.poll() is not None, timeout=10,
                         interval=0.001, what=f"a handler for {number.name}")
                process.send_signal(number)
                try:
                    self.assertEqual(process.wait(timeout=10), 0)
                except subprocess.TimeoutExpired:
                    self.fail(f"still running 10 s after {number.name}")

    def test_the_x_server_going_away_ends_the_program_with_code_zero(self):
        # What the end of an X session often looks like: the server ends,
        # or dies, under a program that is counting.
        for number in (signal.SIGTERM, signal.SIGKILL):
            with self.subTest(server_ended_by=number.name), XSession() as session:
                folder = tempfile.mkdtemp(dir=session.scratch)
                app = Quentro(session, log_timer_events=True, cwd=folder, preexec_fn=allow_core_dumps)
                time.sleep(0.3)
                app.click(app.main, START_STOP)
                self.assertEventually(lambda: app.timer_events() >= 3, "the stopwatch to count")
                session.server.send_signal(number)
                try:
                    code = app.end(timeout=10)
                except subprocess.TimeoutExpired:
                    code = "still running after 10 s"
                with open(app.log) as log:
                    said = "".join(line for line in log if "timer event" not in line)
                self.assertEqual(code, 0, f"it said: {said}")
                self.assertEqual(glob.glob(os.path.join(folder, "core*")), [], "it left a core")

    def test_without_a_display_one_line_names_it_and_the_code_is_one(self):
        if os.path.exists("/tmp/.X11-unix/X4242"):
            self.skipTest("display :4242 exists here")
        env = {name: value for name, value in os.environ.items()
               if name not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XAUTHORITY",
                               "DBUS_SESSION_BUS_ADDRESS")}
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
