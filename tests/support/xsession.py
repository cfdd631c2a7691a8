"""A desktop of the table, driven as a user drives it.

XSession starts one desktop (desktop_table.under_test() unless told
another), starts programs on it and stops every process it started. What
it reads and does there is in the parts it is made of: the windows (x_windows),
input (x_input), the requests a desktop's own controls send the window
manager (x_requests) and the screen's pixels (x_screen), each through
what a user's desktop offers, nothing that looks inside the program.
"""

import os
import shutil
import signal
import subprocess
import tempfile

from desktop import NOT_INHERITED
import desktop_table
from processes import DesktopError
import x_library
from x_input import XInput
from x_requests import XRequests
from x_screen import XScreen
from x_windows import XWindows


class XSession(XWindows, XInput, XRequests, XScreen):
    """A desktop on a display of its own; a context manager."""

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
        self._xlib = self._connection = None
        self._last_press = 0.0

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
        # Xlib ends the whole test process when a server it is connected
        # to goes away.
        if self._connection:
            self._xlib.XCloseDisplay(self._connection)
            self._connection = None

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
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout, input=input)
        if check and result.returncode != 0:
            raise DesktopError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def _connect(self):
        if self._connection is not None:
            return
        self._xlib = self._xlib or x_library.load()
        # Xlib reads the server's authority file from this process's own
        # environment.
        saved = os.environ.get("XAUTHORITY")
        if "XAUTHORITY" in self.env:
            os.environ["XAUTHORITY"] = self.env["XAUTHORITY"]
        try:
            self._connection = self._xlib.XOpenDisplay(self.display.encode())
        finally:
            if saved is None:
                os.environ.pop("XAUTHORITY", None)
            else:
                os.environ["XAUTHORITY"] = saved
        if not self._connection:
            raise DesktopError(f"cannot open display {self.display}")
