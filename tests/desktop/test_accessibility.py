"""What a screen reader finds in the program, read through AT-SPI on a
private session bus by a real accessibility client (pyatspi)."""

import json
import os
import subprocess
import unittest

from designed import ABOUT, OPTIONS, START_STOP
from quentro_desktop import ZERO, DesktopTestCase

HERE = os.path.dirname(os.path.abspath(__file__))
# Debian's python3, where python3-pyatspi is installed.
SYSTEM_PYTHON = "/usr/bin/python3"


class AccessibilityTest(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        # The desktop's session bus: the AT-SPI bus started through it (by
        # the program or by the desktop itself) announces itself on the X
        # root window, for every later program.
        super().setUpClass()
        cls.bus_env = {"DBUS_SESSION_BUS_ADDRESS": cls.x.session_bus}

    def setUp(self):
        super().setUp()
        self.app = self.start(settle=False, env={**self.bus_env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})

    def tree(self):
        env = {**self.x.env, **self.bus_env}
        read = subprocess.run([SYSTEM_PYTHON, os.path.join(HERE, "atspi_tree.py"), "quentro"], env=env,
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
        box = self.wait_for_node("text", "Elapsed time")
        self.assertEqual(box["text"], ZERO)
        nodes = self.tree()
        self.assertIsNotNone(self.find(nodes, "frame", "Quentro"))
        for name in ("Start/Stop", "Reset", "Options"):
            self.assertIsNotNone(self.find(nodes, "push button", name), name)

        self.app.click(self.app.main, OPTIONS)
        self.app.wait_window("Configure")
        self.wait_for_node("check box", "AlwaysOnTop")
        self.assertIsNotNone(self.find(self.tree(), "dialog", "Configure"))
        for name in ("OK", "Cancel", "About"):
            self.assertIsNotNone(self.find(self.tree(), "push button", name), name)

        self.app.click(self.app.wait_window("Configure"), ABOUT)
        self.app.wait_window("About Quentro")
        self.wait_for_node("label", "Quentro v0.9")
        nodes = self.tree()
        self.assertIsNotNone(self.find(nodes, "dialog", "About Quentro"))
        for text in ("Orbelline", "September 1997", "orbelline.example"):
            self.assertIsNotNone(self.find(nodes, "label", text), text)

    def test_the_time_text_changes_while_it_runs(self):
        self.wait_for_node("text", "Elapsed time")
        self.app.click(self.app.main, START_STOP)
        seen = set()
        self.assertEventually(lambda: seen.add(self.find(self.tree(), "text", "Elapsed time")["text"])
                              or len(seen - {ZERO}) >= 2, "two running times", timeout=20)


if __name__ == "__main__":
    unittest.main()
