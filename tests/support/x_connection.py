"""The session's one way to its X server: the desktop's own X tools
(xdotool, xprop, xwininfo, xclip) run with the session's environment, and
a connection of the test's own through Xlib for the few calls no tool
makes (x_library)."""

import os
import subprocess

from processes import DesktopError
import x_library


class XConnection:
    """Runs X tools on one display, and holds the test's own Xlib
    connection to it: opened at the first call that needs it, let go with
    close() before the server goes (Xlib ends the whole test process when a
    server it is connected to goes away). Knows nothing of windows."""

    def __init__(self, display, env):
        self.display, self.env = display, env
        self._xlib = self._connection = None

    def run(self, argv, check=True, timeout=10, input=None):
        """What an X tool prints; where check is set, a tool that fails
        fails the caller with what it said."""
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout, input=input)
        if check and result.returncode != 0:
            raise DesktopError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def xlib(self):
        """(the Xlib library, the open connection), for an Xlib call."""
        if self._connection is None:
            self._open()
        return self._xlib, self._connection

    def root(self):
        xlib, connection = self.xlib()
        return xlib.XDefaultRootWindow(connection)

    def atom(self, name):
        xlib, connection = self.xlib()
        return xlib.XInternAtom(connection, name.encode(), 0)

    def close(self):
        if self._connection:
            self._xlib.XCloseDisplay(self._connection)
            self._connection = None

    def _open(self):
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
