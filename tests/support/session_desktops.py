"""Desktops whose session manager runs the session: Xfce's and GNOME's,
each on Xvfb, starting the window manager as its first client."""

import os
import re
import subprocess

from processes import DesktopError, descendants, read_bytes, read_text, wait_for
from x11_desktops import XvfbDesktop

# The two ways a logout goes under a session manager: the session saved
# for the next login, or not.
SAVING, NOT_SAVING = "saving the session", "not saving the session"


class SessionManagedDesktop(XvfbDesktop):
    """A desktop's session manager on Xvfb, starting the window manager as
    the first client of its session and handing its programs
    SESSION_MANAGER, as a real login does. The suites start the program
    with it, so that Qt registers over XSMP, end the session as the logout
    dialog does, and read what the session manager heard from the program
    in its own log."""

    window_manager_name = None  # the client whose environment names the session manager
    # The ways a logout goes here, which the suites take in turn.
    logouts = (SAVING, NOT_SAVING)

    def _start(self, width, height, arguments, x11):
        self._start_xvfb(width, height)
        # A home of this start's own: no saved session of an earlier run is
        # restored, and what the session manager keeps is the test's to read.
        self.home = os.path.join(self.runtime, "home")
        os.makedirs(self.home, exist_ok=True)
        env = dict(self._desktop_env, **self.env, **self._session_env(), HOME=self.home)
        self.bus.apply(self.settings)
        session = self._spawn("session", self.argv, env)
        self._wait_for_window_manager(30, "session")
        self.env["SESSION_MANAGER"] = self._announced_address(session, session.pid)

    def _announced_address(self, session, ancestor):
        """SESSION_MANAGER as the session manager handed it to the window
        manager, a descendant of process ancestor, while process session
        runs."""
        def announced():
            if session.poll() is not None:
                raise DesktopError(f"{self.argv[0]} ended with {session.returncode}")
            for pid, argv in descendants(ancestor):
                if os.path.basename(argv[0]) == self.window_manager_name:
                    found = re.search(rb"(?:^|\0)SESSION_MANAGER=([^\0]*)", read_bytes(f"/proc/{pid}/environ"))
                    return found and found.group(1).decode()
            return None
        return wait_for(announced, 30, what=f"{self.argv[0]}'s address", interval=0.05)

    def _session_env(self):
        """More of the session manager's environment."""
        return {}

    def session_manager(self):
        """The session manager's process."""
        return self._processes.named("session")

    def saves_session(self, how):
        """Whether a logout that goes as how saves the session."""
        return how == SAVING

    def wait_logged_out(self, timeout=20):
        """Until the session manager has ended, and its log is complete."""
        self.session_manager().wait(timeout=timeout)

    def _client(self, clients, key):
        return clients.setdefault(key, {"program": None, "save_done": [], "interaction": [],
                                        "restart_style": None, "closed": False})


class XfceSession(SessionManagedDesktop):
    """Xfce's xfce4-session: its failsafe session, xfwm4 first. Verbose,
    it writes down every message of its clients."""

    window_manager_name = "xfwm4"

    def _session_env(self):
        return {"XFSM_VERBOSE": "1"}

    def log_out(self, how, program):
        """Log Out without the dialog, saving the session for the next
        login or not (--fast), as the user's setting to save it
        automatically says (off by default since Xfce 4.20); returns at
        once. The program (pid program) hears of it from the session manager."""
        save = self.saves_session(how)
        self._x(["xfconf-query", "-c", "xfce4-session", "-p", "/general/SaveOnExit", "-n", "-t", "bool",
                 "-s", "true" if save else "false"], timeout=20)
        return subprocess.Popen(["xfce4-session-logout", "--logout", *([] if save else ["--fast"])],
                                env=dict(self._desktop_env, **self.env),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def heard_from(self, program):
        """What the session manager heard over XSMP from the clients whose
        Program is program, one dict each: save_done (the Success of each
        SAVE YOURSELF DONE), interaction (each INTERACT REQUEST's dialog
        type), restart_style (the last RestartStyleHint: 0 if running, 1
        anyway, 2 immediately, 3 never) and closed (whether it sent CLOSE
        CONNECTION, as a client that leaves does)."""
        clients, setting = {}, None
        for line in read_text(os.path.join(self.home, ".xfce4-session.verbose-log")).splitlines():
            said = re.search(r"Client Id = (\S+), received (.*)", line)
            if said:
                setting = self._client(clients, said.group(1))
                message = said.group(2)
                if message.startswith("SAVE YOURSELF DONE"):
                    setting["save_done"].append(message.endswith("[Success = True]"))
                elif message.startswith("INTERACT REQUEST"):
                    setting["interaction"].append(message.split("= ")[-1].rstrip("]"))
                elif message.startswith("CLOSE CONNECTION"):
                    setting["closed"] = True
                continue
            value = re.search(r"-> Set \w+ \((Program|RestartStyleHint), (.*)\)$", line)
            if value and setting is not None:
                name, text = value.groups()
                if name == "Program":
                    setting["program"] = os.path.basename(text)
                else:
                    setting["restart_style"] = int(text)
        return [heard for heard in clients.values() if heard["program"] == program]

    def saved_session(self):
        """The programs the session saved for the next login lists, or None
        where it saved none."""
        folder = os.path.join(self._desktop_env["XDG_CACHE_HOME"], "sessions")
        text = "".join(read_text(os.path.join(folder, name)) for name in sorted(os.listdir(folder))
                       if name.startswith("xfce4-session-")) if os.path.isdir(folder) else ""
        return [os.path.basename(p) for p in re.findall(r"^Client\d+_Program=(.*)$", text, re.M)] or None


class GnomeSession(SessionManagedDesktop):
    """GNOME's gnome-session in its builtin mode, with a session of its own
    whose one required component is mutter on X11. It wants a system bus
    (it gives up without one): a private one, that starts nothing. With
    --debug it writes down every message of its clients."""

    window_manager_name = "mutter"
    SESSION = "[GNOME Session]\nName=Quentro's tests\nRequiredComponents=quentro-mutter;\n"
    WINDOW_MANAGER = ("[Desktop Entry]\nType=Application\nName=Mutter\nExec=mutter --x11 --replace\n"
                      "NoDisplay=true\nX-GNOME-Autostart-Phase=WindowManager\nX-GNOME-Provides=windowmanager\n"
                      "X-GNOME-Autostart-Notify=true\n")

    def _session_env(self):
        for folder, name, text in (("XDG_CONFIG_HOME", "gnome-session/sessions/quentro.session", self.SESSION),
                                   ("XDG_DATA_HOME", "applications/quentro-mutter.desktop", self.WINDOW_MANAGER)):
            path = os.path.join(self._desktop_env[folder], name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(text)
        _, socket = self.bus.start("system-bus", services=False, kind="system")
        return {"DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={socket}"}

    def log_out(self, how, program):
        """Log Out without the dialog; saving the session for the next login
        or not, as the user's setting to save it automatically says. The
        program (pid program) hears of it from the session manager."""
        self.bus.set_setting("org.gnome.SessionManager", "auto-save-session",
                         "true" if self.saves_session(how) else "false")
        return self._as_session_user(["gnome-session-quit", "--logout", "--no-prompt"])

    def _as_session_user(self, argv):
        """Starts a command of the session's user; returns at once."""
        return subprocess.Popen(argv, env=dict(self._desktop_env, **self.env),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _debug_log(self):
        """What gnome-session wrote down with --debug."""
        return self.log("session")

    def _config_home(self):
        """The session's user's XDG_CONFIG_HOME, as this machine reaches it."""
        return self._desktop_env["XDG_CONFIG_HOME"]

    def heard_from(self, program):
        """As XfceSession.heard_from; gnome-session stops at once after its
        Die, and says nothing of a client's CLOSE CONNECTION after that:
        closed is None there unless it did."""
        clients, setting = {}, None
        for line in self._debug_log().splitlines():
            said = re.search(r"GsmXSMPClient: (?:Set properties from client|Client) '0x[0-9a-f]+ \[(\S+) (\S+)\]'"
                             r"(?: received (.*))?", line)
            if said:
                setting = self._client(clients, said.group(2))
                setting["program"], message = said.group(1), said.group(3) or ""
                if message.startswith("SaveYourselfDone"):
                    setting["save_done"].append(message.endswith("(success = True)"))
                elif message.startswith("InteractRequest"):
                    setting["interaction"].append(message)
                elif message.startswith("CloseConnection"):
                    setting["closed"] = True
                continue
            value = re.search(r"GsmXSMPClient:   RestartStyleHint = (\d+)", line)
            if value and setting is not None:
                setting["restart_style"] = int(value.group(1))
        for heard in clients.values():
            heard["closed"] = heard["closed"] or None
        return [heard for heard in clients.values() if heard["program"] == program]

    def saved_session(self):
        folder = os.path.join(self._config_home(), "gnome-session", "saved-session")
        names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        programs = [re.search(r"^Exec=(\S+)", read_text(os.path.join(folder, name)), re.M) for name in names]
        return [os.path.basename(found.group(1)) for found in programs if found] or None
