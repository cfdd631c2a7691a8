"""A desktop of the table, driven as a user drives it.

XSession starts one desktop (desktop_table.under_test() unless told
another), starts programs on it and stops every process it started. What
it reads and does there is in the parts it is made of, each given the
session's one X connection (x_connection) and the parts it builds on:
the windows (x_windows), the requests a desktop's own controls send the
window manager (x_requests), input (x_input) and the screen's pixels
(x_screen), each through what a user's desktop offers, nothing that
looks inside the program.
"""

import os
import shutil
import signal
import subprocess
import tempfile

from desktop import NOT_INHERITED
import desktop_table
from x_connection import XConnection
from x_input import XInput
from x_requests import XRequests
from x_screen import XScreen
from x_windows import XWindows


class XSession:
    """A desktop on a display of its own; a context manager. Once started,
    it answers for its parts' public names the session itself lacks, the
    first of PARTS that has one: x.click(...) is its input's, x.prop(...)
    its windows'."""

    PARTS = ("windows", "requests", "input", "screen")

    def __init__(self, width=1024, height=768, window_manager_keys=True, desktop=None, x11=True):
        self.width, self.height = width, height
        # Window managers take some modified keys for themselves (openbox's
        # Alt+Escape lowers the active window): tests of what the program
        # does with such keys turn the window manager's shortcuts off.
        self.window_manager_keys = window_manager_keys
        # Without x11 a Wayland desktop has no XWayland: only Wayland clients.
        self.x11 = x11
        self.desktop = desktop_table.named(desktop) if desktop else desktop_table.under_test()
        self.desktop_name = self.desktop.name
        self.scratch = tempfile.mkdtemp(prefix="quentro-x-")
        self._processes = []
        self.connection = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        desktop_env = self.desktop.start(self.scratch, self.width, self.height, shortcuts=self.window_manager_keys,
                                         x11=self.x11)
        self.display = desktop_env.get("DISPLAY")
        # The desktop's own session bus, for tests that give a program one.
        self.session_bus = desktop_env["DBUS_SESSION_BUS_ADDRESS"]
        self.env = {name: value for name, value in os.environ.items() if name not in NOT_INHERITED}
        # Programs get the desktop's display, runtime folder and session
        # type, but not its session bus: nothing may wake the program up
        # through a bus unless a test gives it one.
        self.env.update((name, value) for name, value in desktop_env.items() if name != "DBUS_SESSION_BUS_ADDRESS")
        self.env["QT_ENABLE_HIGHDPI_SCALING"] = "0"
        self.connection = XConnection(self.display, self.env)
        self.windows = XWindows(self.connection, self.desktop)
        self.requests = XRequests(self.connection, self.windows)
        self.input = XInput(self.connection, self.windows, self.requests, self.desktop, self.spawn)
        self.screen = XScreen(self.connection, (self.width, self.height), self.windows, self.desktop)

    def __getattr__(self, name):
        # Only for names the session itself lacks: its parts' public ones.
        if not name.startswith("_"):
            for part in self.PARTS:
                if hasattr(self.__dict__.get(part), name):
                    return getattr(self.__dict__[part], name)
        raise AttributeError(f"{type(self).__name__} (or its parts, once started) has no {name!r}")

    def end_session(self, number=signal.SIGTERM):
        """Ends the window manager or compositor and the display with signal
        number, as the end of the user's session does; programs started in
        the session are left to see it."""
        self._let_go_of_the_server()
        self.desktop.end_session(number)

    def skip_unless_served(self, *checks):
        self.desktop.skip_unless_served(*checks)

    def serves(self, check):
        return not self.desktop.skip_reason(check)

    def spawn(self, argv, env=None, **kwargs):
        """Starts a process in the session; stop() ends it. A value of None
        in env drops that variable, as a desktop that never sets it would."""
        environment = dict(self.env)
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=environment, **kwargs)
        self._processes.append(process)
        return process

    def _let_go_of_the_server(self):
        if self.connection:
            self.connection.close()

    def stop(self):
        self._let_go_of_the_server()
        # Newest first, the desktop last.
        for process in reversed(self._processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes.clear()
        self.desktop.stop(check=False)
        shutil.rmtree(self.scratch, ignore_errors=True)

    def run(self, argv, check=True, timeout=10, input=None):
        """Runs an X tool in the session (see XConnection.run)."""
        return self.connection.run(argv, check=check, timeout=timeout, input=input)
