"""The end of a session, as a logout brings it: under Xfce's xfce4-session
and GNOME's gnome-session, which the program registers with over XSMP (Qt
does wherever SESSION_MANAGER is set), and as GNOME 50's logout, which
reaches a program on XWayland only as SIGTERM and the end of its display.

In every state a user may leave it in, the program answers the save
request at once, asking nothing and saving nothing, asks not to be started
again at the next login (it keeps nothing a restart could bring back), and
when the session ends leaves through its ending steps with code 0, telling
the session manager so, rather than being given up on; where no session
manager speaks to it, it leaves as cleanly. What the session manager
heard is read from its own verbose log.
"""

import glob
import os
import re
import shutil
import signal
import tempfile
import unittest

import desktop_table
from program_states import STATES, leave_in
from desktop_test_case import DesktopTestCase
from quentro_desktop import allow_core_dumps
from traced_program import Findings, TracedQuentro, read_trace, traced_home
from xsession import XSession

# The fault this guards against came at one logout in several, depending
# on which window Qt asked first: each state is left more than once, the
# logout going one way at some logouts and another at others (the session
# saved or not).
LOGOUTS = 3

# The restart style a program that asks not to be started again sets.
RESTART_NEVER = 3


class SessionManagerTest(DesktopTestCase):
    # Each logout ends a session of the suite's own desktops.
    shared_desktop = False
    # Each with the ways a logout goes there.
    session_managers = [(desktop.name, desktop.logouts) for desktop in desktop_table.SESSION_MANAGERS]

    def start_in_session(self, x, folder):
        """The program as a login starts it: with the session's bus, in
        folder, leaving a core there if it crashes."""
        return self.start(x, log_timer_events=True, cwd=folder, preexec_fn=allow_core_dumps,
                          env={"DBUS_SESSION_BUS_ADDRESS": x.session_bus})

    def test_a_logout_ends_the_program_at_once_in_every_state(self):
        for (name, ways), (state, steps), logout in ((row, state, logout) for row in self.session_managers
                                                     for state in STATES for logout in range(LOGOUTS)):
            how = ways[logout % len(ways)]
            with self.subTest(session_manager=name, state=state, logout=logout, how=how), \
                    XSession(desktop=name) as x:
                folder = tempfile.mkdtemp(dir=x.scratch)
                app = self.start_in_session(x, folder)
                leave_in(app, x, steps)
                x.desktop.log_out(how, app.process.pid)
                self.assertEndedWithZero(app, folder)
                x.desktop.wait_logged_out()
                self.assertEqual(app.said_besides_the_count(), "")
                if self.served("xsmp", "what the session manager heard: every save request answered, no "
                                       "interaction, not to be started again, the session saved without it, "
                                       "its goodbye", x):
                    self.check_heard(x, how)

    def check_heard(self, x, how):
        heard = x.desktop.heard_from("quentro")
        self.assertEqual(len(heard), 1, f"one client of the program's: {heard}")
        heard = heard[0]
        self.assertTrue(heard["save_done"] and all(heard["save_done"]),
                        f"every save request answered as done: {heard}")
        self.assertEqual(heard["interaction"], [], "no interaction asked for")
        self.assertEqual(heard["restart_style"], RESTART_NEVER, "not to be started again")
        if x.desktop.saves_session(how) and self.served("session_saving", "the session saved without it", x):
            saved = x.desktop.saved_session()
            self.assertIn(x.desktop.window_manager_name, saved or [], "the session was saved")
            self.assertNotIn("quentro", saved, "the next login starts no stopwatch")
        with self.subTest("told the session manager that it left"):
            x.skip_unless_served("client_leaving")
            self.assertTrue(heard["closed"])

    def test_a_session_manager_that_goes_away_ends_the_program_with_code_zero(self):
        # Its connection breaks under the program, which libICE would
        # answer by exit(1) from inside the loop.
        for name, _ in self.session_managers:
            with self.subTest(session_manager=name):
                desktop_table.named(name).skip_unless_served("xsmp")
                with XSession(desktop=name) as x:
                    folder = tempfile.mkdtemp(dir=x.scratch)
                    app = self.start_in_session(x, folder)
                    leave_in(app, x, ("count", "configure", "about"))
                    x.desktop.session_manager().send_signal(signal.SIGKILL)
                    self.assertEqual(app.end(), 0, f"it said: {app.said_besides_the_count()}")
                    self.assertEqual(app.said_besides_the_count(), "")
                    self.assertEqual(glob.glob(os.path.join(folder, "core*")), [], "it left a core")

    def test_a_logout_writes_nothing(self):
        if not shutil.which("strace"):
            self.fail("strace is not installed")
        for name, how in ((name, how) for name, ways in self.session_managers for how in ways):
            with self.subTest(session_manager=name, how=how):
                findings, in_home = self.traced_logout(name, how)
                print(f"\n{name}, {how}: {findings.summary()}", flush=True)
                self.assertEqual(findings.files, [], "files written or created")
                self.assertEqual(findings.folders, [], "folders created")
                self.assertEqual(findings.processes, [], "processes started")
                self.assertEqual(in_home, [], "HOME is empty afterwards")

    def traced_logout(self, name, how):
        home, trace = traced_home(self)
        with XSession(desktop=name) as x:
            env = {"HOME": home, "DBUS_SESSION_BUS_ADDRESS": x.session_bus}
            # Whatever a user's programs keep, they keep under HOME.
            app = TracedQuentro(x, trace, env, ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME",
                                               "XDG_STATE_HOME", "AT_SPI_BUS_ADDRESS"))
            leave_in(app, x, ("configure", "about"))
            x.desktop.log_out(how, app.process.pid)
            self.assertEqual(app.process.wait(timeout=20), 0)
            app.tracer.wait(timeout=20)
            x.desktop.wait_logged_out()
            bus_socket = re.search(r"unix:path=([^,]+)", x.session_bus).group(1)
            return (Findings(read_trace(trace), app.process.pid, x.display.lstrip(":"), bus_socket,
                             x.env["XDG_RUNTIME_DIR"]), os.listdir(home))


if __name__ == "__main__":
    unittest.main()
