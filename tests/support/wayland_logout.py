"""A GNOME Wayland session's logout as GNOME 50 gives it to a program on
XWayland, without systemd: the end of its display, and SIGTERM where the
program runs in an application's scope."""

import os
import signal
import subprocess

from desktop_processes import StartedProcesses
from wayland_desktops import WaylandDesktop

# Where GNOME's launcher starts a program, and where a terminal does.
APP_SCOPE, NO_SCOPE = "in an application's scope", "outside any application's scope"

# How long the compositor is given to end on its own after the logout.
COMPOSITOR_GRACE = 1.0


class WaylandLogout(WaylandDesktop):
    """The table's GNOME compositor with its XWayland, ended as GNOME 50's
    logout ends it. gnome-session 51 speaks no XSMP to X programs; a logout
    stops the session's units in systemd's user manager: it sends SIGTERM
    to every process of each application's scope (GNOME's launcher starts
    every program in one) and at once to every process of the compositor's
    service, XWayland among them. A program outside any such scope (started
    from a terminal) meets only the end of its display when the compositor
    ends. This plays both, with signals, on the compositor the suites start:
    no session manager, nothing saved, nothing to hear from."""

    logouts = (APP_SCOPE, NO_SCOPE)

    def saves_session(self, how):
        return False

    def _compositor(self):
        return self._processes.named("compositor")

    def log_out(self, how, program):
        """Ends the session as how says, for the program of pid program;
        returns at once."""
        compositor = self._compositor()
        if how == APP_SCOPE:
            os.kill(program, signal.SIGTERM)
            # mutter, its XWayland and their helpers: the compositor's
            # process group, as its service's cgroup.
            StartedProcesses.signal_group(compositor, signal.SIGTERM)
        else:
            compositor.send_signal(signal.SIGTERM)

    def wait_logged_out(self, timeout=20):
        """Until the compositor has ended. mutter 50 given SIGTERM together
        with its XWayland does not end (systemd's user manager kills it
        after its unit's stop timeout; alone, it ends within 50 ms), so it
        is given a moment and then SIGKILL, as that timeout does."""
        compositor = self._compositor()
        try:
            compositor.wait(timeout=COMPOSITOR_GRACE)
        except subprocess.TimeoutExpired:
            StartedProcesses.signal_group(compositor, signal.SIGKILL)
            compositor.wait(timeout=timeout)
