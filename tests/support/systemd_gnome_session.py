"""GNOME's session manager where it runs only as a service of systemd's
user manager (gnome-session 48): in this machine's root booted as a
container, a user of its own logged in there."""

import os
import re
import shutil
import signal
import subprocess

from booted_root import BootedRoot, ends_with_caller
from desktop_processes import StartedProcesses
from processes import DesktopError, ServiceProcess, alive, descendants, read_text, wait_for
from session_desktops import GnomeSession
from x_displays import X11_SOCKETS

# Where every ICE listener, a session manager's too, puts its socket.
ICE_SOCKETS = "/tmp/.ICE-unix"
# The user who logs in; the container is booted for one login, so the
# user is always a new one.
USER = "quentro-login"
# Where the session manager's debug log goes, in the user's runtime folder.
DEBUG_LOG = "gnome-session-debug.log"


class SystemdGnomeSession(GnomeSession):
    """gnome-session 48 with the suite's session (mutter on X11, on the
    suite's Xvfb), as a login runs it: this machine's root booted as a
    container (booted_root), where a lingering user logs in through PAM and
    the login runs gnome-session, which starts its manager as a service of
    the user's systemd. The program runs here, as on every row, with the
    session's SESSION_MANAGER and its ICE credentials (a copy in the
    program's runtime folder, where libICE looks); what the session manager
    heard is in its debug log, which a drop-in of its unit sends to a file.
    The table's command is the login's, less --builtin, which gnome-session
    48 no longer has."""

    PACKAGES = ("libpam-systemd", "dbus-user-session", "gnome-session-common")

    def __init__(self, name, title, packages, argv, **kwargs):
        # Without the user's bus from its systemd (dbus-user-session) or
        # the session's units (gnome-session-common), gnome-session falls
        # back to starting the session itself, with every autostart entry.
        super().__init__(name, title, [*packages, *BootedRoot.PACKAGES, *self.PACKAGES],
                         [part for part in argv if part != "--builtin"], **kwargs)

    def describe(self):
        return f"Xvfb, then in this root booted as a container a PAM login running {' '.join(self.argv)}"

    def _start(self, width, height, arguments, x11):
        self._root = self._container = self._user = self._manager = None
        self._start_xvfb(width, height)
        self._boot()
        self._add_user()
        self.bus.apply(self.settings)
        name, uid, _ = self._user
        environment = {"XDG_SESSION_TYPE": "x11", "XDG_SESSION_CLASS": "user",
                       "XDG_CURRENT_DESKTOP": self.desktop_name, "DISPLAY": self.env["DISPLAY"],
                       "GNOME_SESSION_DEBUG": "1"}
        login = self._spawn("session", self._root.enter(
            ["systemd-run", "--wait", "--pipe", "--quiet", "--unit=quentro-login", "-p", "PAMName=login",
             "-p", f"User={name}", "-p", "WorkingDirectory=~",
             *(part for item in environment.items() for part in ("-p", "Environment=%s=%s" % item)),
             *self.argv]), self._desktop_env)
        self._wait_for_window_manager(30, "session")
        self.env["SESSION_MANAGER"] = self._announced_address(login, self._container.pid)
        manager = [pid for pid, argv in descendants(self._container.pid) if "--systemd-service" in argv]
        if not manager:
            raise DesktopError("gnome-session's manager service runs nowhere in the container")
        self._manager = ServiceProcess(manager[0])
        # The session manager writes its credentials before it starts the
        # window manager.
        shutil.copyfile(self._root.path(f"/run/user/{uid}/ICEauthority"), os.path.join(self.runtime, "ICEauthority"))

    def _boot(self):
        if os.geteuid() != 0:
            raise DesktopError("a container is booted only as root here")
        work = os.path.join(self.runtime, "container")
        os.makedirs(work)
        if not os.path.isdir(ICE_SOCKETS):
            os.makedirs(ICE_SOCKETS, exist_ok=True)
            os.chmod(ICE_SOCKETS, 0o1777)
        self._root = BootedRoot(work)
        # The container has a network of its own, which the abstract sockets
        # of neither side reach: the X display (the suite's Xvfb) and the
        # session manager's ICE socket meet through their folders, shared.
        # Its systemd would empty those at boot (tmpfiles' x11.conf), and
        # with them the sockets of every X server of this machine: that file
        # is hidden from it. Nothing inside has a display of its own.
        self._container = self._spawn("container", self._root.command(
            shared=[ICE_SOCKETS], shared_read_only=[X11_SOCKETS], hidden=["/etc/tmpfiles.d/x11.conf"]),
            self._desktop_env, preexec_fn=ends_with_caller)
        self._root.wait_booted(self._container)

    def _add_user(self):
        root = self._root
        root.run(["useradd", "--create-home", USER])
        self._user = (USER, int(root.run(["id", "-u", USER]).stdout), int(root.run(["id", "-g", USER]).stdout))
        root.write("/etc/systemd/user/gnome-session-manager@.service.d/quentro-debug-log.conf",
                   f"[Service]\nStandardOutput=append:%t/{DEBUG_LOG}\nStandardError=inherit\n")
        root.write("/usr/local/share/gnome-session/sessions/quentro.session", self.SESSION)
        root.write("/usr/local/share/applications/quentro-mutter.desktop", self.WINDOW_MANAGER)
        # A lingering user's manager runs before the login, and its bus with
        # it: the session's settings are given there first.
        root.run(["loginctl", "enable-linger", USER])
        wait_for(lambda: os.path.exists(root.path(f"/run/user/{self._user[1]}/bus")), 20,
                 what="the user's session bus")

    def _as_desktop_user(self, argv):
        return self._root.run(argv, user=self._user, check=False, timeout=20)

    def _as_session_user(self, argv):
        return subprocess.Popen(self._root.enter(argv, self._user), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def _debug_log(self):
        return read_text(self._root.path(f"/run/user/{self._user[1]}/{DEBUG_LOG}"))

    def _config_home(self):
        return self._root.path(f"/home/{self._user[0]}/.config")

    def session_manager(self):
        return self._manager

    def said(self, limit=3000):
        said = super().said(limit)
        if getattr(self, "_user", None) and self._root.init:
            said += f"\n--- gnome-session's manager said:\n{self._debug_log()[-limit:] or '(nothing)'}"
        return said

    def _end_group(self, process):
        container = process is getattr(self, "_container", None)
        if container:
            # Nothing in it is kept: it is ended outright.
            StartedProcesses.signal_group(process, signal.SIGKILL)
        super()._end_group(process)
        if container and self._root.init:
            wait_for(lambda: not alive(self._root.init), 10, what="the container to end")

    def _end_all(self, check):
        strays = super()._end_all(check)
        # A session manager that was killed leaves its socket behind.
        found = re.search(r"unix/[^:]*:(/tmp/\.ICE-unix/\d+)", (self.env or {}).get("SESSION_MANAGER", ""))
        if found and os.path.exists(found.group(1)):
            os.remove(found.group(1))
        return strays
