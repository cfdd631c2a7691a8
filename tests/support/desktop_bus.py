"""A desktop's session bus and the settings and daemons that live on it."""

import os
import subprocess

from processes import DesktopError


class DesktopBus:
    """A desktop start's session bus, its GSettings (in the start's own
    dconf database) and its own daemons. Given the start's runtime folder,
    its processes (StartedProcesses), what the environment of its
    processes is now (environment()), and how a command runs as the
    desktop's user (run_as_user(argv), waited for)."""

    def __init__(self, runtime, processes, environment, run_as_user):
        self._runtime, self._processes = runtime, processes
        self._environment, self._run_as_user = environment, run_as_user

    def start(self, label="dbus", services=True, kind="session"):
        """A session bus of this desktop's, stopped with it; returns its
        address and the path of its socket. Services it starts on demand
        (xfconfd, kglobalaccel, the accessibility bus) get the bus's
        environment, not their caller's: it must already hold DISPLAY, or
        be told it. Without services it starts none: a bus that a program
        may use, but that cannot start anything on its behalf; such a bus
        may also stand for the system's (kind "system")."""
        read_end, write_end = os.pipe()
        # Its socket in the runtime folder, which goes with the desktop, but
        # not under the name "bus", which libdbus would find by itself: a
        # program is given this bus only where a test means it to.
        socket = os.path.join(self._runtime, f"{label}-socket")
        if services:
            argv = ["dbus-daemon", "--session", f"--address=unix:path={socket}"]
        else:
            config = os.path.join(self._runtime, f"{label}.conf")
            with open(config, "w") as file:
                file.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                           ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                           f"<busconfig><type>{kind}</type><listen>unix:path={socket}</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                           "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                           "</busconfig>\n")
            argv = ["dbus-daemon", f"--config-file={config}"]
        env = self._environment()
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self._processes.start(label, argv + ["--nofork", f"--print-address={write_end}"], env, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise DesktopError(f"the session bus did not start: {self._processes.log(label)}")
        return address, socket

    def apply(self, settings):
        """GSettings given as (schema, key, value), in this start's own
        dconf database, through its session bus."""
        for schema, key, value in settings:
            self.set_setting(schema, key, value)

    def set_setting(self, schema, key, value):
        """Changes one of the desktop's GSettings, as its settings panel
        does; value None sets the key back to its default."""
        argv = ["gsettings", "reset", schema, key] if value is None else ["gsettings", "set", schema, key, value]
        done = self._run_as_user(argv)
        if done.returncode:
            raise DesktopError(f"{' '.join(argv)} failed: {done.stderr}")

    def start_service(self, label, argv):
        """Starts one of the desktop's own daemons (a settings daemon), with
        the desktop's settings folders and bus; it ends with the desktop."""
        return self._processes.start(label, argv, self._environment())

    def name_owned(self, name):
        """Whether a service on the desktop's session bus holds name."""
        done = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                        "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name],
                              env=self._environment(), capture_output=True, text=True, timeout=5)
        return done.stdout.strip() == "(true,)"
