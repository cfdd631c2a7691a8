"""The program in a Wayland session, with Debian's weston compositor run
headless: through XWayland when there is an X server, natively when
there is none."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from quentro_desktop import PROGRAM
from xsession import wait_for

SOCKET = "quentro-wayland"


def read_text(path):
    with open(path) as text:
        return text.read()


class WaylandTest(unittest.TestCase):
    def start_weston(self, xwayland):
        runtime = tempfile.mkdtemp(prefix="quentro-wayland-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        log = os.path.join(runtime, "weston.log")
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
        env["XDG_RUNTIME_DIR"] = runtime
        argv = ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0", f"--log={log}"]
        if xwayland:
            argv.append("--xwayland")
        weston = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, weston)
        self.weston = weston
        wait_for(lambda: os.path.exists(os.path.join(runtime, SOCKET)), timeout=20, what="weston's socket")
        env["WAYLAND_DISPLAY"] = SOCKET
        env["XDG_SESSION_TYPE"] = "wayland"
        if xwayland:
            listening = wait_for(lambda: re.search(r"xserver listening on display (:\d+)", read_text(log)),
                                 timeout=20, what="XWayland's display")
            env["DISPLAY"] = listening.group(1)
        return env

    def stop(self, process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def start_quentro(self, env):
        program = subprocess.Popen([PROGRAM], env={**env, "WAYLAND_DEBUG": "1"}, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE, text=True)
        self.addCleanup(program.stderr.close)
        self.addCleanup(self.stop, program)
        return program

    def test_with_xwayland_it_runs_through_x(self):
        env = self.start_weston(xwayland=True)
        program = self.start_quentro(env)
        find = ["xdotool", "search", "--onlyvisible", "--name", "^Quentro$"]
        wait_for(lambda: subprocess.run(find, env=env, capture_output=True, text=True, timeout=10).stdout.strip(),
                 timeout=30, what="the window on XWayland")
        self.stop(program)
        self.assertNotIn("wl_display", program.stderr.read(), "it spoke Wayland itself")

    def test_the_compositor_going_away_ends_the_native_program_with_code_zero(self):
        env = self.start_weston(xwayland=False)
        weston = self.weston
        log = os.path.join(env["XDG_RUNTIME_DIR"], "quentro.log")
        with open(log, "w") as stderr:
            program = subprocess.Popen([PROGRAM], env={**env, "WAYLAND_DEBUG": "1"}, stdout=subprocess.DEVNULL,
                                       stderr=stderr)
        self.addCleanup(self.stop, program)
        wait_for(lambda: 'set_title("Quentro")' in read_text(log), timeout=30, what="the window on Wayland")
        weston.kill()
        try:
            code = program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            code = "still running after 10 s"
        said = [line for line in read_text(log).splitlines(keepends=True)
                if not re.match(r"\[\s*\d+\.\d+\]", line)]
        self.assertEqual(code, 0, f"it said: {''.join(said)[-2000:]}")

    def test_without_x_it_runs_natively(self):
        env = self.start_weston(xwayland=False)
        program = self.start_quentro(env)
        time.sleep(3)
        self.assertIsNone(program.poll(), "the program ended")
        self.stop(program)
        self.assertRegex(program.stderr.read(), r'set_title\("Quentro"\)')


if __name__ == "__main__":
    unittest.main()
