"""What a screen reader finds in the program, read through AT-SPI on a
private session bus by a real accessibility client (pyatspi), and what the
screen reader users run (Orca) says for it, read from Orca's debug log,
where it writes every utterance whether or not a speech server listens."""

import json
import os
import re
import subprocess
import threading
import tty
import unittest

from designed import START_STOP, TITLES
from processes import DesktopError, wait_for
from desktop_test_case import DesktopTestCase, needs
from quentro_desktop import ZERO

# The tree is read by a script of the support's own, run by Debian's
# python3, where python3-pyatspi is installed.
ATSPI_TREE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "atspi_tree.py")
SYSTEM_PYTHON = "/usr/bin/python3"


class AccessibilityTest(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        # The desktop's session bus: the AT-SPI bus started through it (by
        # the program or by the desktop itself) announces itself on the X
        # root window, for every later program.
        super().setUpClass()
        cls.bus_env = {"DBUS_SESSION_BUS_ADDRESS": cls.x.session_bus}

    def start_program(self):
        self.app = self.start(settle=False, env={**self.bus_env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})

    def tree(self):
        env = {**self.x.env, **self.bus_env}
        read = subprocess.run([SYSTEM_PYTHON, ATSPI_TREE, "quentro"], env=env,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(read.returncode, 0, read.stderr)
        return json.loads(read.stdout)

    def find(self, nodes, role, name):
        return next((n for n in nodes if n["role"] == role and n["name"] == name), None)

    def wait_for_node(self, role, name):
        found = []
        self.assertEventually(lambda: found.append(self.find(self.tree(), role, name)) or found[-1],
                              f"a {role} named {name}", timeout=20)
        return found[-1]

    def test_every_control_has_a_name_and_a_role(self):
        # The windows' words as a screen reader gets them, typed here as the
        # one place that holds the program to them; the other suites read
        # them from the descriptions.
        self.start_program()
        box = self.wait_for_node("text", "Elapsed time")
        self.assertEqual(box["text"], ZERO)
        nodes = self.tree()
        self.assertIsNotNone(self.find(nodes, "frame", TITLES["main"]))
        for name in ("Start/Stop", "Reset", "Options"):
            self.assertIsNotNone(self.find(nodes, "push button", name), name)

        self.app.open_configure()
        self.wait_for_node("check box", "AlwaysOnTop")
        self.assertIsNotNone(self.find(self.tree(), "dialog", TITLES["configure"]))
        for name in ("OK", "Cancel", "About"):
            self.assertIsNotNone(self.find(self.tree(), "push button", name), name)

        self.app.open_about(self.app.wait_window("configure"))
        self.wait_for_node("label", "Quentro v0.9")
        nodes = self.tree()
        self.assertIsNotNone(self.find(nodes, "dialog", TITLES["about"]))
        for text in ("Orbelline", "September 1997", "orbelline.example"):
            self.assertIsNotNone(self.find(nodes, "label", text), text)

    def test_the_time_text_changes_while_it_runs(self):
        self.start_program()
        self.wait_for_node("text", "Elapsed time")
        self.app.click(self.app.main, START_STOP)
        seen = set()
        self.assertEventually(lambda: seen.add(self.find(self.tree(), "text", "Elapsed time")["text"])
                              or len(seen - {ZERO}) >= 2, "two running times", timeout=20)

    def start_with_orca(self):
        """Orca, then the program, as its users start it: Orca hears the
        window come and take the focus. (A window already active when Orca
        starts is not always the one Orca takes for active: under xfwm4 it
        takes a window of xfwm4's own.) Where the window manager keeps the
        focus from a window it did not see the user ask for (xfwm4 4.20),
        the user gives it the focus."""
        orca = Orca(self.x, self.bus_env)
        self.addCleanup(orca.stop)
        # Once Orca runs its main loop: until then it may still take another
        # window for the active one, after the program's has said it is.
        # Where it sees another Orca of the user's running, Orca ends at once
        # (exit 1).
        begun = lambda: orca.process.poll() is not None or any(  # noqa: E731
            re.search(r" - ORCA: Starting (registry|Atspi main event loop)$", line) for line in list(orca.lines))
        try:
            wait_for(begun, timeout=20, what="Orca to start its main loop")
        except DesktopError as error:
            self.fail(f"{error}; its log ended: {list(orca.lines)[-15:]}")
        if orca.process.poll() is not None:
            self.fail(f"Orca ended with {orca.process.poll()}; its log ended: {list(orca.lines)[-15:]}")
        self.start_program()
        self.x.activate(self.app.main)
        return orca

    def heard(self, orca, pattern, what):
        # Orca is slow to take its first events on a loaded machine (seen:
        # only "Screen reader on." after 20 s, with two test runs side by
        # side); the wait costs nothing once it has spoken.
        try:
            wait_for(lambda: any(re.search(pattern, line) for line in orca.spoken()), timeout=45,
                     what=f"Orca to say {what}")
        except DesktopError as error:
            self.fail(f"{error}; it said {orca.spoken()}")

    def test_orca_speaks_the_window_and_its_focused_button(self):
        orca = self.start_with_orca()
        # Each with its role as Orca names it (Orca 43: "push button",
        # later ones "button"; Orca 43 and 48 name the window by its title
        # and "frame", Orca 51 by its title alone).
        title = TITLES["main"]
        self.heard(orca, rf"^{re.escape(title)}( frame)?\.?$", f'the window, "{title} frame" or "{title}"')
        self.heard(orca, r"^Start/Stop (push )?button", '"Start/Stop button"')

    @needs("screen_reader_keys")
    def test_orca_reads_the_running_time(self):
        orca = self.start_with_orca()
        self.heard(orca, r"^Start/Stop (push )?button", '"Start/Stop button"')
        # The time box takes no focus: a user hears it through Orca's flat
        # review, line by line from the focus up (keypad 8, then 7).
        self.app.click(self.app.main, START_STOP)
        for key in ("KP_Up", "KP_Home"):
            before = len(orca.spoken())
            self.x.key(key)
            wait_for(lambda: len(orca.spoken()) > before, timeout=10, what=f"Orca to read a line on {key}")
        times = {t for line in orca.spoken() for t in re.findall(r"\b\d\d:\d\d:\d\d:\d\d\.\d\b", line)}
        self.assertTrue(times - {ZERO}, f"Orca read no running time; it said {orca.spoken()}")

class Orca:
    """The screen reader on the desktop's accessibility bus, told nothing of
    the session but the bus, as at a login; what it would say is read from
    its debug log, where it writes every utterance whether or not a speech
    server listens. The log is a terminal, so that Orca writes it line by
    line rather than when a buffer fills."""

    def __init__(self, session, bus_env):
        self.lines, self._text = [], b""
        self._master, self._terminal = os.openpty()
        tty.setraw(self._terminal)
        home = os.path.join(session.scratch, "orca-home")
        self.process = session.spawn(
            ["orca", "--debug-file", os.ttyname(self._terminal), "--user-prefs", os.path.join(home, "orca")],
            env={**bus_env, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                 "XDG_DATA_HOME": os.path.join(home, "data")})
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:  # every end of the terminal closed
                return
            if not chunk:
                return
            self._text += chunk
            *whole, self._text = self._text.split(b"\n")
            self.lines += [line.decode(errors="replace") for line in whole]

    def spoken(self):
        """What Orca has said so far, utterance by utterance."""
        return [m.group(1) for line in list(self.lines) if (m := re.search(r"SPEECH OUTPUT: '(.*)' ?[\[{]", line))]

    def stop(self):
        # Orca takes its leave on SIGTERM, and may wait on the bus meanwhile.
        self.process.terminate()
        try:
            self.process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._terminal)
        self._reader.join(timeout=5)
        os.close(self._master)

if __name__ == "__main__":
    unittest.main()
