"""Nothing persists: a whole session of the program leaves no file, folder,
socket or process behind it.

The program runs under `strace -f` with an empty HOME and no session bus
(as after `ssh -X` or in a bare X session), and once more with a private
session bus that it may use. The trace is read for every file opened for
writing or created, every folder made, every socket connected and every
process started, by the program or anything it started.
"""

import os
import shutil
import signal
import subprocess
import unittest

from designed import ABOUT_OK, ALWAYS_ON_TOP, CANCEL, CONFIGURE_OK, START_STOP
from processes import end_processes, processes_carrying, wait_for
from desktop_test_case import DesktopTestCase
from quentro_desktop import ABOVE, ZERO
from traced_program import Findings, TracedQuentro, read_trace, traced_home
from xsession import XSession


class PersistenceTest(DesktopTestCase):
    # Each session is traced on a desktop of its own.
    shared_desktop = False

    def setUp(self):
        super().setUp()
        if not shutil.which("strace"):
            self.fail("strace is not installed")

    def session(self, app, x):
        """Start, count, Configure, AlwaysOnTop on and off, About."""
        app.click(app.main, START_STOP)
        wait_for(lambda: app.read_time() != ZERO, timeout=10, what="the count to start")
        app.click(app.main, START_STOP)

        for tick_on in (True, False):
            dialog = app.open_configure()
            app.click(dialog, ALWAYS_ON_TOP)
            app.click(dialog, CONFIGURE_OK)
            wait_for(lambda: app.window("configure") is None, timeout=10, what="Configure to close")
            main = app.refresh_main()
            wait_for(lambda: (ABOVE in x.net_wm_state(main)) == tick_on, timeout=10,
                     what=f"AlwaysOnTop {'on' if tick_on else 'off'}")

        dialog = app.open_configure()
        about = app.open_about(dialog)
        app.click(about, ABOUT_OK)
        wait_for(lambda: app.window("about") is None, timeout=10, what="About to close")
        app.click(dialog, CANCEL)
        wait_for(lambda: app.window("configure") is None, timeout=10, what="Configure to close")

    def close_box(self, app, x):
        x.click_close_box(app.main)

    def sigterm(self, app, x):
        app.process.send_signal(signal.SIGTERM)

    def run_session(self, with_bus, end):
        home, trace = traced_home(self)
        with XSession() as x:
            env = {"HOME": home}
            bus_socket = None
            if with_bus:
                # A bus the program may use, but that starts no service.
                env["DBUS_SESSION_BUS_ADDRESS"], bus_socket = x.desktop.bus.start("private-bus", services=False)
            else:
                self.assertFalse(os.path.exists(os.path.join(x.env["XDG_RUNTIME_DIR"], "bus")))
            # Whatever a user's programs may keep, they keep under HOME. A
            # session manager or accessibility bus inherited from the
            # desktop the tests were started from is not this session's.
            unset = ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                     "SESSION_MANAGER", "AT_SPI_BUS_ADDRESS")

            app = TracedQuentro(x, trace, env, unset)
            try:
                self.session(app, x)
                end(app, x)
                code = app.process.wait(timeout=20)
            finally:
                if app.process.returncode() is None:
                    os.kill(app.process.pid, signal.SIGKILL)
                # What the program left running, found by the HOME it
                # handed down; ended here so that it cannot outlive the test.
                carrying_home = lambda: processes_carrying(b"HOME=" + home.encode(), besides={app.tracer.pid})
                left = carrying_home()
                end_processes(carrying_home)
                try:
                    app.tracer.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    app.tracer.kill()

            findings = Findings(read_trace(trace), app.process.pid, x.display.lstrip(":"), bus_socket,
                                x.env["XDG_RUNTIME_DIR"])
        in_home = sorted(os.listdir(home))
        return code, findings, left, in_home

    def test_a_whole_session_leaves_nothing_behind(self):
        for with_bus, end, ending in ((False, self.close_box, "the close box"), (False, self.sigterm, "SIGTERM"),
                                      (True, self.close_box, "the close box")):
            what = f"{'a private' if with_bus else 'no'} session bus, ended by {ending}"
            with self.subTest(what):
                code, findings, left, in_home = self.run_session(with_bus, end)
                print(f"\n{what}: {findings.summary()}; left in HOME: {in_home or 'nothing'}; "
                      f"processes left running: {left or 'none'}; exit code {code}", flush=True)
                self.assertEqual(findings.files, [], "files written or created")
                self.assertEqual(findings.folders, [], "folders created")
                self.assertEqual(findings.refused_sockets, [], "sockets other than the display's and the bus's")
                self.assertEqual(findings.processes, [], "processes started")
                self.assertEqual(in_home, [], "HOME is empty afterwards")
                self.assertEqual(left, [], "no process outlives the program")
                # The trace saw the program's own threads and display.
                self.assertGreater(findings.threads, 0)
                self.assertIn("the X display", {kind for kind, _ in findings.sockets})
                if with_bus:
                    self.assertIn("the session bus", {kind for kind, _ in findings.sockets},
                                  "a session bus that is there is used")
                self.assertEqual(code, 0)


if __name__ == "__main__":
    unittest.main()
