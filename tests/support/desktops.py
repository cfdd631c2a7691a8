"""The desktops the program is tried under, each on a display of its own.

DESKTOPS is the table: one entry per desktop people use, saying how to
start it headless, what the suites can and cannot check under it, and how
they reach its X server. It is the one owner of starting and stopping a
desktop; the suites ask it:

    desktop = desktops.named("mutter")         # or under_test()
    desktop.skip_unless_served("input")        # unittest.SkipTest if not
    env = desktop.start(scratch, 1024, 768)    # DISPLAY, XAUTHORITY, ...
    ...                                        # run programs with env
    desktop.stop()                             # every process it spawned

Each start gets its own runtime folder (XDG_RUNTIME_DIR, mode 0700), its
own session bus, and folders of its own for the desktop's settings, so
neither the user's desktop nor an earlier run changes what a test sees.
Every process is started in a process group of its own; stop() ends the
groups and then looks for anything else still carrying this start's
runtime folder in its environment (helpers that daemonise or are started
through D-Bus activation), ends those by PID and fails if any survives.
A start that fails is tried once more on a fresh display; what failed says
what each process of the desktop printed.

Run this file to start each desktop in turn (or those named on the
command line), print what it offers and stop it again.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

# The desktop the suites run under when QUENTRO_DESKTOP names none.
DEFAULT = "openbox"


class DesktopError(RuntimeError):
    pass


def wait_for(predicate, timeout=5.0, interval=0.02, what="a condition"):
    """Polls predicate until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _read_bytes(path):
    try:
        with open(path, "rb") as data:
            return data.read()
    except OSError:
        return b""


def _read(path):
    try:
        with open(path, errors="replace") as text:
            return text.read()
    except OSError:
        return ""


# What a desktop session sets for its programs, and what must not leak in
# from the session the tests themselves were started in: another display,
# bus or platform, the desktop's identity, and scale settings.
NOT_INHERITED = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                 "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                 "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "SESSION_MANAGER", "GNOME_SETUP_DISPLAY",
                 "KDE_FULL_SESSION", "QT_SCALE_FACTOR", "QT_FONT_DPI", "GDK_SCALE", "GDK_DPI_SCALE",
                 "AT_SPI_BUS_ADDRESS")

# Where every X server, XWayland too, puts its socket. The first X server a
# machine starts makes the folder; weston's XWayland does not, and on a
# machine where no X server has run yet it fails to listen ("failed to bind
# to /tmp/.X11-unix/X0: No such file or directory") and never starts.
X11_SOCKETS = "/tmp/.X11-unix"

def _debian_release():
    """The major version of the Debian this runs on ("12", "13"), or None."""
    found = re.search(r'^VERSION_ID="?(\d+)', _read("/etc/os-release"), re.M)
    return found.group(1) if found else None


# The Debian release the suites run on; a desktop's version, and what it
# can serve, goes with it.
RELEASE = _debian_release()

# Checks a desktop may be unable to serve: the keys of Desktop.skips.
CHECKS = {
    "runs": "the desktop running headless on this machine at all",
    "pictures": "the whole screen read through the root window (XGetImage on the root)",
    "window_manager_keys": "the window manager's shortcuts pressed with xdotool (Alt+F4 closes the active window)",
    "frame_clicks": "clicks and drags with xdotool on the frame the window manager draws",
    "alt_escape": "Alt+Escape left to the program, not a shortcut of the window manager's",
    "input": "xdotool's clicks and keys reaching the program's windows",
    "placement": "the window manager putting a window's outer corner where the program asked",
    "dialogs_skip_taskbar": "_NET_WM_STATE_SKIP_TASKBAR on the dialogs as the window manager publishes it",
    "dialogs_close_only": "_NET_WM_ALLOWED_ACTIONS of the dialogs offering no MINIMIZE",
    "dialogs_without_icon": "dialog frames drawn without an icon",
    "client_leaving": "the session manager telling that a client left the session (XSMP's CLOSE CONNECTION)",
    "screen_reader_keys": "Orca's own keys (its flat review on the keypad) pressed with xdotool",
    "window_manager_state": "_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS, _NET_FRAME_EXTENTS, _NET_ACTIVE_WINDOW and "
                            "_NET_CLIENT_LIST_STACKING kept by the window manager (stay on top, activation, "
                            "stacking, closing through _NET_CLOSE_WINDOW)",
    "gnome_colours": "GNOME's colour settings (gsettings, handed to GTK by gsd-xsettings) in a Qt program through "
                     "Qt's GTK platform theme",
    "plasma_colours": "KDE Plasma's colour schemes (kdeglobals) in a Qt program through Plasma's Qt 6 platform theme",
}

ROOTLESS = ("XWayland runs rootless: the root window holds no picture of the screen "
            "(XGetImage on the root: 'Resource temporarily unavailable')")
WAYLAND_KEYS = ("the compositor takes its shortcuts from its own input devices, never from XWayland's synthetic "
                "keys: close through _NET_CLOSE_WINDOW, as a window list does")
WAYLAND_FRAMES = ("the compositor draws the frames and gets no synthetic clicks: move windows through "
                  "_NET_MOVERESIZE_WINDOW or a configure request")
MINIMIZE_OFFERED = ("openbox offers MINIMIZE on every window but menus and toolbars, whatever its type and "
                    "Motif hints say; minimizing a dialog there minimizes the program as a whole")
ICON_EVERYWHERE = ("openbox draws an icon in every title bar (the N of its title layout), a generic one for a "
                   "window that has none, whatever the Motif hints say")
OPENBOX_SKIPS = {"dialogs_close_only": MINIMIZE_OFFERED, "dialogs_without_icon": ICON_EVERYWHERE}
MUTTER_FADES_IN = {"13": (0.4, "mutter 48 fades a window in for about 0.3 s after mapping it (measured from "
                                "the screen), whatever enable-animations says, and drops the clicks that come "
                                "meanwhile")}
MUTTER_ALT_ESCAPE = ("mutter takes Alt+Escape for itself (it switches windows directly) and has no option "
                     "to leave it to the programs")
WAYLAND_COMMON = {"pictures": ROOTLESS, "window_manager_keys": WAYLAND_KEYS, "frame_clicks": WAYLAND_FRAMES}
# Orca 43 hears keys through the toolkits, Orca 48 in a Wayland session
# from the compositor only.
WAYLAND_ORCA_KEYS = {"13": {"screen_reader_keys": "Orca 48 in a Wayland session takes its keys from the compositor, "
                                                  "which never sees XWayland's synthetic keys (the keypad's flat "
                                                  "review said nothing)"}}
# The desktops' own colour settings are checked under the desktop they
# belong to; Debian 12's Qt 6.4 and Plasma 5.27 give a Qt 6 program none.
NOT_GNOME = "GNOME's colour settings are checked under GNOME's own window manager"
NOT_PLASMA = "Plasma's colour schemes are checked under Plasma's own window manager"
NO_GTK_PALETTE = {"12": {"gnome_colours": "Qt 6.4's GTK platform theme gives programs no palette (Fusion's stays)"}}
NO_PLASMA_QT6 = {"12": {"plasma_colours": "Plasma 5.27's platform theme (plasma-integration) is for Qt 5 only"}}
# mutter always composites, and fades every window in as it is shown: a
# picture taken meanwhile, on a busy machine, shows the window half dark.
NO_ANIMATIONS = [("org.gnome.desktop.interface", "enable-animations", "false")]


def processes_carrying(marker, besides=()):
    """(pid, name) of the live processes whose environment holds marker
    (b"NAME=value"); zombies have none left to hold."""
    marker = marker + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid() or int(entry) in besides:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if marker not in environ.read() + b"\0":
                    continue
        except OSError:
            continue
        stat = _read(f"/proc/{entry}/stat")
        name, state = re.match(r"\d+ \((.*)\) (\S)", stat).groups() if stat else ("?", "?")
        if state not in "ZX":
            found.append((int(entry), name))
    return found


def end_processes(find):
    """Ends what find() returns, (pid, name) pairs, with SIGTERM and then
    SIGKILL, each given three seconds; returns what is left."""
    for number in (signal.SIGTERM, signal.SIGKILL):
        for pid, _ in find():
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass
        try:
            wait_for(lambda: not find(), 3, what="the processes to end", interval=0.05)
            break
        except DesktopError:
            continue
    return find()


def _ensure_x11_sockets_folder():
    if not os.path.isdir(X11_SOCKETS):
        os.makedirs(X11_SOCKETS, exist_ok=True)
        try:
            os.chmod(X11_SOCKETS, 0o1777)
        except PermissionError:
            pass


def _display_files():
    """The display numbers that have a lock file or a socket in /tmp."""
    names = os.listdir("/tmp") + (os.listdir(X11_SOCKETS) if os.path.isdir(X11_SOCKETS) else [])
    return {match[1] for name in names if (match := re.fullmatch(r"\.?X(\d+)(-lock)?", name))}


def _forget_dead_displays(numbers):
    """An X server killed outright (the end of a session, as some suites
    play it; a compositor that held its XWayland's displays) leaves its lock
    file and socket behind. Those whose server no longer runs are removed,
    as the next server on the display would remove them."""
    def holder(number):
        return int(_read(f"/tmp/.X{number}-lock").strip() or 0)

    def gone(pid):
        return not pid or _read(f"/proc/{pid}/stat").split(")")[-1].split()[:1] in ([], ["Z"])
    # A server the compositor started ends a moment after it.
    try:
        wait_for(lambda: all(gone(holder(n)) for n in numbers), timeout=2)
    except DesktopError:
        pass
    for number in numbers:
        if not gone(holder(number)):
            continue
        for path in (f"/tmp/.X{number}-lock", os.path.join(X11_SOCKETS, f"X{number}")):
            try:
                os.remove(path)
            except FileNotFoundError:
                pass


class Desktop:
    """One entry of the table; a fresh copy (named()) is started once."""

    # "x11": a window manager on Xvfb; "wayland": a compositor whose
    # XWayland the suites talk to.
    session = "x11"

    # Where the close box's middle is, in pixels from the frame's right edge.
    close_box_inset = 10

    def __init__(self, name, title, packages, argv, skips=None, desktop_name=None, close_box_inset=None,
                 extra_env=None, settings=(), releases=None, fades_in=None):
        self.name = name                  # for test names: desktop.always_on_top.NAME
        self.title = title                # for people
        self.packages = tuple(packages)   # Debian packages it needs beyond Xvfb/XWayland and dbus
        self.argv = list(argv)            # the window manager or compositor
        self.skips = dict(skips or {})    # check -> why this desktop cannot serve it
        # What this desktop's version on a Debian release cannot serve
        # besides: release -> {check: why}.
        self.skips.update((releases or {}).get(RELEASE, {}))
        if desktop_name != "GNOME":
            self.skips.setdefault("gnome_colours", NOT_GNOME)
        if desktop_name != "KDE":
            self.skips.setdefault("plasma_colours", NOT_PLASMA)
        # How long the desktop, on this Debian release, fades a window in
        # after mapping it, dropping the clicks that come meanwhile, and why
        # that is known (release -> (seconds, why)); a user acts on a new
        # window after that. None where it shows windows at once.
        self.fades_in = (fades_in or {}).get(RELEASE)
        self.desktop_name = desktop_name  # XDG_CURRENT_DESKTOP in a real session of it
        self.extra_env = dict(extra_env or {})
        # (schema, key, value) of GSettings given before the desktop starts.
        self.settings = list(settings)
        if close_box_inset is not None:
            self.close_box_inset = close_box_inset
        self._groups = []                 # (label, Popen), in start order
        self.runtime = self.env = None
        self._displays_before = None
        self.start_seconds = None

    # --- facts -------------------------------------------------------------

    @property
    def root_screenshots(self):
        """Whether the whole screen can be read from the root window."""
        return "pictures" not in self.skips

    def skip_reason(self, check):
        """Why this desktop cannot serve check, or None."""
        if check not in CHECKS:
            raise KeyError(f"no check {check!r}")
        return self.skips.get(check)

    def skip_unless_served(self, *checks):
        """Skips the running test (or class, or table row) where this
        desktop cannot serve one of checks, naming the desktop and why."""
        for check in checks:
            reason = self.skip_reason(check)
            if reason:
                raise unittest.SkipTest(f"{self.name}: {reason}")

    def fresh(self):
        copy = object.__new__(type(self))
        copy.__dict__.update({k: v for k, v in self.__dict__.items() if not k.startswith("_")})
        copy.skips, copy.argv, copy.extra_env = dict(self.skips), list(self.argv), dict(self.extra_env)
        copy.settings = list(self.settings)
        copy._groups, copy.runtime, copy.env, copy.start_seconds = [], None, None, None
        copy._displays_before = None
        return copy

    def describe(self):
        return " ".join(self.argv)

    def __repr__(self):
        return f"<Desktop {self.name}>"

    # --- starting and stopping ---------------------------------------------

    def start(self, scratch, width=1024, height=768, shortcuts=True, x11=True):
        """Starts the desktop; returns the environment for programs on it:
        DISPLAY, XAUTHORITY and WAYLAND_DISPLAY where there are such,
        XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS, XDG_SESSION_TYPE and
        XDG_CURRENT_DESKTOP (what a real session of this desktop sets).
        Returns once the window manager has announced itself. Without
        shortcuts the window manager takes no keys for itself, where it can
        be told so (see without_shortcuts); without x11 a compositor starts
        no XWayland, and programs on it find only Wayland."""
        self.skip_unless_served("runs")
        if self._groups:
            raise DesktopError(f"{self.name} is already running")
        began = time.monotonic()
        _ensure_x11_sockets_folder()
        self._displays_before = _display_files()
        # A display number another session is just giving up can turn the
        # window manager away (seen once: kwin_x11 "could not connect to
        # display"): one more start, on a fresh display.
        for attempt in (1, 2):
            self._prepare(scratch, attempt)
            try:
                self._start(width, height, (self.without_shortcuts() if not shortcuts else []), x11)
                break
            except DesktopError as error:
                said = self.said()
                self._end_all(check=False)
                self._remove_runtime()
                if attempt == 2:
                    raise DesktopError(f"{self.name} did not start: {error}\n{said}") from None
                print(f"{self.name} did not start, trying once more: {error}\n{said}", file=sys.stderr, flush=True)
            except BaseException:
                self.stop(check=False)
                raise
        self.start_seconds = time.monotonic() - began
        return dict(self.env)

    def _prepare(self, scratch, attempt):
        self.runtime = os.path.join(scratch, f"{self.name}-runtime-{attempt}")
        os.makedirs(self.runtime, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        base = {k: v for k, v in os.environ.items() if k not in NOT_INHERITED}
        base["XDG_RUNTIME_DIR"] = self.runtime
        # The desktop's own settings live in folders of this start: a
        # developer's kwinrc, xfconf or dconf must not change what the
        # tests see, nor the tests write into them. (Not GSettings' memory
        # backend: under it mutter binds no Alt+F4.)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                                 ("XDG_CACHE_HOME", "cache"), ("XDG_STATE_HOME", "state")):
            base[variable] = os.path.join(self.runtime, folder)
            os.makedirs(base[variable], exist_ok=True)
        self._desktop_env = base
        self.env = {"XDG_RUNTIME_DIR": self.runtime, "XDG_SESSION_TYPE": self.session}
        if self.desktop_name:
            self.env["XDG_CURRENT_DESKTOP"] = self.desktop_name

    def without_shortcuts(self):
        """Arguments that make the window manager leave every key to the
        programs. One that cannot be told so keeps its shortcuts, and its
        skips name those that matter to a test ("alt_escape")."""
        return []

    def _spawn(self, label, argv, env, pass_fds=()):
        """Starts a process as the leader of a new process group (and
        session), so that it and whatever it starts end together; what it
        prints goes to its log in the runtime folder."""
        with open(os.path.join(self.runtime, f"{label}.log"), "w") as log:
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                       pass_fds=pass_fds, start_new_session=True)
        self._groups.append((label, process))
        return process

    def log(self, label):
        return _read(os.path.join(self.runtime, f"{label}.log")) if self.runtime else ""

    def said(self, limit=3000):
        """What each process of this start printed, its last limit
        characters each: for the message of a failure."""
        return "\n".join(f"--- {label} ({' '.join(process.args)}) said:\n{self.log(label)[-limit:] or '(nothing)'}"
                         for label, process in self._groups)

    def ended(self):
        """Which of this start's processes have ended, with their exit codes
        and last words: for the message of a wait that timed out, where a
        window manager that died explains a window never shown."""
        return "; ".join(f"{label} ({process.args[0]}) ended with {process.returncode}: {self.log(label)[-1500:]!r}"
                         for label, process in self._groups if process.poll() is not None)

    def start_bus(self, label="dbus", services=True, kind="session"):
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
        socket = os.path.join(self.runtime, f"{label}-socket")
        if services:
            argv = ["dbus-daemon", "--session", f"--address=unix:path={socket}"]
        else:
            config = os.path.join(self.runtime, f"{label}.conf")
            with open(config, "w") as file:
                file.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                           ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                           f"<busconfig><type>{kind}</type><listen>unix:path={socket}</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
                           "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                           "</busconfig>\n")
            argv = ["dbus-daemon", f"--config-file={config}"]
        env = dict(self._desktop_env, **self.env)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self._spawn(label, argv + ["--nofork", f"--print-address={write_end}"], env, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise DesktopError(f"the session bus did not start: {self.log(label)}")
        return address, socket

    def _apply_settings(self):
        """The desktop's GSettings, in this start's own dconf database,
        through its session bus."""
        for schema, key, value in self.settings:
            self.set_setting(schema, key, value)

    def set_setting(self, schema, key, value):
        """Changes one of the desktop's GSettings, as its settings panel
        does; value None sets the key back to its default."""
        argv = ["gsettings", "reset", schema, key] if value is None else ["gsettings", "set", schema, key, value]
        done = self._x(argv, timeout=20)
        if done.returncode:
            raise DesktopError(f"{' '.join(argv)} failed: {done.stderr}")

    def start_service(self, label, argv):
        """Starts one of the desktop's own daemons (a settings daemon), with
        the desktop's settings folders and bus; it ends with the desktop."""
        return self._spawn(label, argv, dict(self._desktop_env, **self.env))

    def bus_name_owned(self, name):
        """Whether a service on the desktop's session bus holds name."""
        done = self._x(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                        "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name])
        return done.stdout.strip() == "(true,)"

    def _x(self, argv, timeout=5):
        env = dict(self._desktop_env, **self.env)
        return subprocess.run(argv, env=env, capture_output=True, text=True, timeout=timeout)

    def _wait_for_window_manager(self, timeout, label):
        """Until the window manager has put its check window on the root
        window and that window names itself: then it manages new windows."""
        leader = self._groups[-1][1]

        def announced():
            if leader.poll() is not None:
                raise DesktopError(f"{leader.args[0]} ended with {leader.returncode}")
            root = self._x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout
            found = re.search(r"window id # (0x[0-9a-f]+)", root)
            if not found:
                return None
            own = self._x(["xprop", "-id", found.group(1), "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME"]).stdout
            return found.group(1) in own and (re.search(r'_NET_WM_NAME\(\w+\) = "(.*)"', own) or [None, "?"])[1]
        self.window_manager = wait_for(announced, timeout, what=f"{self.name} to manage the display", interval=0.05)

    def stop(self, check=True):
        """Ends every process of this start; with check, fails if any
        process that carries this start's runtime folder survives. Returns
        those that had left the process groups and were ended by PID."""
        try:
            return self._end_all(check)
        finally:
            self._remove_runtime()

    def _remove_runtime(self):
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)

    def _end_all(self, check):
        for _, process in reversed(self._groups):
            self._end_group(process)
        self._groups.clear()
        # A desktop the table skipped never started: no display of its own.
        if self._displays_before is not None:
            _forget_dead_displays(_display_files() - self._displays_before)
        # Whatever left its group (a daemon that started a session of its
        # own, a service the bus started) still carries the runtime folder.
        strays = self.processes()
        left = end_processes(self.processes)
        if check and left:
            raise DesktopError(f"{self.name} left processes running: {left}")
        return strays

    def end_session(self, number=signal.SIGTERM):
        """What the end of the user's session looks like to a program: the
        window manager or compositor and the display go away. Programs
        started on it are left running to see that; stop() ends the rest."""
        for label, process in reversed(self._groups):
            if not label.startswith("dbus"):
                self._signal_group(process, number)

    @staticmethod
    def _signal_group(process, number):
        try:
            os.killpg(process.pid, number)
        except ProcessLookupError:
            pass

    def _end_group(self, process):
        self._signal_group(process, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        # The leader may be gone while helpers of its group linger.
        self._signal_group(process, signal.SIGKILL)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            raise DesktopError(f"{process.args[0]} ({process.pid}) did not end")

    def processes(self):
        """(pid, name) of every live process of this start: they carry its
        runtime folder in their environment."""
        if not self.runtime:
            return []
        return processes_carrying(f"XDG_RUNTIME_DIR={self.runtime}".encode())


class XvfbDesktop(Desktop):
    """A window manager on Xvfb."""

    def _start_x_server(self, label, argv):
        """Starts an X server on a display it chooses (and names on a pipe);
        the programs of this start get it as DISPLAY."""
        read_end, write_end = os.pipe()
        # Without -noreset the server resets when its last client leaves,
        # here the probe below, and drops a client that connects meanwhile
        # (seen on a busy machine: xfwm4 and xfce4-session "cannot open
        # display"). A display manager starts its X server so too.
        self._spawn(label, [argv[0], "-displayfd", str(write_end), "-noreset", *argv[1:]], self._desktop_env,
                    pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise DesktopError(f"{label} did not report a display")
        self.env["DISPLAY"] = f":{number}"
        # A server of an earlier start on the same number may still hold
        # its abstract socket while it ends; clients try that socket first
        # (seen: kwin_x11 and mutter "could not connect to display :0").
        # The display is the new server's once a client gets an answer.
        wait_for(lambda: self._x(["xprop", "-root", "-len", "0", "RESOURCE_MANAGER"]).returncode == 0, timeout=5,
                 what=f"{label} to answer on :{number}", interval=0.05)

    def describe(self):
        return f"Xvfb, then {' '.join(self.argv)}"

    def _start(self, width, height, arguments, x11):
        self._start_x_server("Xvfb", ["Xvfb", "-nolisten", "tcp", "-screen", "0", f"{width}x{height}x24"])
        # DISPLAY before the bus: what the bus starts on demand inherits it.
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.start_bus()
        self._apply_settings()
        self._spawn("wm", self.argv + arguments, dict(self._desktop_env, **self.env, **self.extra_env))
        self._wait_for_window_manager(30, "wm")


class XorgDummyDesktop(XvfbDesktop):
    """A window manager on an Xorg server with the dummy video driver, whose
    screen is cut into monitors (RandR 1.5): where a primary monitor can lie
    elsewhere than at the screen's top-left corner. Xvfb has one monitor
    and refuses more (xrandr --setmonitor: BadValue)."""

    def __init__(self, name, title, packages, argv, monitors, **kwargs):
        super().__init__(name, title, packages, argv, **kwargs)
        # (name, (left, top, width, height), primary)
        self.monitors = list(monitors)

    def describe(self):
        layout = ", ".join(f"{name} {w}x{h}+{x}+{y}{' (primary)' if primary else ''}"
                           for name, (x, y, w, h), primary in self.monitors)
        return f"Xorg with the dummy driver, monitors {layout}, then {' '.join(self.argv)}"

    def primary(self):
        """(left, top, width, height) of the primary monitor."""
        return next(box for _, box, primary in self.monitors if primary)

    def _start(self, width, height, arguments, x11):
        if os.geteuid() != 0:
            raise DesktopError("Xorg with the dummy driver runs only as root here")
        width = max(x + w for _, (x, y, w, h), _ in self.monitors)
        height = max(y + h for _, (x, y, w, h), _ in self.monitors)
        config = os.path.join(self.runtime, "xorg.conf")
        with open(config, "w") as out:
            out.write(f"""Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "screen" 100.0 {width} {width + 10} {width + 20} {width + 30} {height} {height + 1} {height + 2} {height + 3}
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "screen"
    Virtual {width} {height}
  EndSubSection
EndSection
""")
        empty = os.path.join(self.runtime, "xorg.conf.d")
        os.makedirs(empty, exist_ok=True)
        self._start_x_server("Xorg", ["Xorg", "-config", config, "-configdir", empty, "-nolisten", "tcp",
                                      "-novtswitch", "-sharevts", "-logfile", os.path.join(self.runtime, "Xorg.log")])
        # The one output goes to the primary monitor; the others have none.
        output = re.search(r"^(\S+) connected", self._x(["xrandr"]).stdout, re.M)
        if not output:
            raise DesktopError("Xorg's dummy driver offers no output")
        for name, (x, y, w, h), primary in self.monitors:
            # Sizes in millimetres at 96 dpi.
            geometry = f"{w}/{round(w * 25.4 / 96)}x{h}/{round(h * 25.4 / 96)}+{x}+{y}"
            done = self._x(["xrandr", "--setmonitor", name, geometry, output.group(1) if primary else "none"])
            if done.returncode:
                raise DesktopError(f"xrandr --setmonitor {name} failed: {done.stderr}")
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.start_bus()
        self._spawn("wm", self.argv + arguments, dict(self._desktop_env, **self.env, **self.extra_env))
        self._wait_for_window_manager(30, "wm")


class SessionManagedDesktop(XvfbDesktop):
    """A desktop's session manager on Xvfb, starting the window manager as
    the first client of its session and handing its programs
    SESSION_MANAGER, as a real login does. The suites start the program
    with it, so that Qt registers over XSMP, end the session as the logout
    dialog does, and read what the session manager heard from the program
    in its own log."""

    window_manager_name = None  # the client whose environment names the session manager

    def describe(self):
        return f"Xvfb, then {' '.join(self.argv)}"

    def _start(self, width, height, arguments, x11):
        self._start_x_server("Xvfb", ["Xvfb", "-nolisten", "tcp", "-screen", "0", f"{width}x{height}x24"])
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.start_bus()
        # A home of this start's own: no saved session of an earlier run is
        # restored, and what the session manager keeps is the test's to read.
        self.home = os.path.join(self.runtime, "home")
        os.makedirs(self.home, exist_ok=True)
        env = dict(self._desktop_env, **self.env, **self._session_env(), HOME=self.home)
        self._apply_settings()
        session = self._spawn("session", self.argv, env)
        self._wait_for_window_manager(30, "session")

        def announced():
            if session.poll() is not None:
                raise DesktopError(f"{self.argv[0]} ended with {session.returncode}")
            for pid, argv in _descendants(session.pid):
                if os.path.basename(argv[0]) == self.window_manager_name:
                    found = re.search(rb"(?:^|\0)SESSION_MANAGER=([^\0]*)", _read_bytes(f"/proc/{pid}/environ"))
                    return found and found.group(1).decode()
            return None
        self.env["SESSION_MANAGER"] = wait_for(announced, 30, what=f"{self.argv[0]}'s address", interval=0.05)

    def _session_env(self):
        """More of the session manager's environment."""
        return {}

    def session_manager(self):
        """The session manager's process."""
        return next(process for label, process in self._groups if label == "session")

    def _client(self, clients, key):
        return clients.setdefault(key, {"program": None, "save_done": [], "interaction": [],
                                        "restart_style": None, "closed": False})


class XfceSession(SessionManagedDesktop):
    """Xfce's xfce4-session: its failsafe session, xfwm4 first. Verbose,
    it writes down every message of its clients."""

    window_manager_name = "xfwm4"

    def _session_env(self):
        return {"XFSM_VERBOSE": "1"}

    def log_out(self, save):
        """Log Out without the dialog, saving the session for the next
        login or not (--fast), as the user's setting to save it
        automatically says (off by default since Xfce 4.20); returns at
        once."""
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
        for line in _read(os.path.join(self.home, ".xfce4-session.verbose-log")).splitlines():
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
        text = "".join(_read(os.path.join(folder, name)) for name in sorted(os.listdir(folder))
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
        _, socket = self.start_bus("system-bus", services=False, kind="system")
        return {"DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={socket}"}

    def log_out(self, save):
        """Log Out without the dialog; saving the session for the next login
        or not, as the user's setting to save it automatically says."""
        value = "true" if save else "false"
        self._x(["gsettings", "set", "org.gnome.SessionManager", "auto-save-session", value], timeout=20)
        return subprocess.Popen(["gnome-session-quit", "--logout", "--no-prompt"],
                                env=dict(self._desktop_env, **self.env),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def heard_from(self, program):
        """As XfceSession.heard_from; gnome-session stops at once after its
        Die, and says nothing of a client's CLOSE CONNECTION after that:
        closed is None there unless it did."""
        clients, setting = {}, None
        for line in self.log("session").splitlines():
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
        folder = os.path.join(self._desktop_env["XDG_CONFIG_HOME"], "gnome-session", "saved-session")
        names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        programs = [re.search(r"^Exec=(\S+)", _read(os.path.join(folder, name)), re.M) for name in names]
        return [os.path.basename(found.group(1)) for found in programs if found] or None


class Openbox(XvfbDesktop):
    def without_shortcuts(self):
        with open("/etc/xdg/openbox/rc.xml") as default:
            config = re.sub(r"<keyboard>.*?</keyboard>", "<keyboard></keyboard>", default.read(), flags=re.S)
        path = os.path.join(self.runtime, "openbox-rc.xml")
        with open(path, "w") as out:
            out.write(config)
        return ["--config-file", path]


class WaylandDesktop(Desktop):
    """A Wayland compositor, headless, with XWayland: the suites reach
    the XWayland display, as a program that prefers X does in a real
    Wayland session."""

    session = "wayland"
    socket = "quentro-wayland"
    xwayland_argument = "--xwayland"

    def describe(self):
        return " ".join(self._command(1024, 768, True)[0])

    def _command(self, width, height, x11):
        argv = [part.format(width=width, height=height, socket=self.socket) for part in self.argv]
        return (argv if x11 else [a for a in argv if a != self.xwayland_argument]), {}

    def _start(self, width, height, arguments, x11):
        self.env["DBUS_SESSION_BUS_ADDRESS"], _ = self.start_bus()
        self._apply_settings()
        argv, extra = self._command(width, height, x11)
        compositor = self._spawn("compositor", argv + arguments, dict(self._desktop_env, **self.env, **extra))
        socket = os.path.join(self.runtime, self.socket)

        def running(condition):
            if compositor.poll() is not None:
                raise DesktopError(f"{argv[0]} ended with {compositor.returncode}")
            return condition()
        wait_for(lambda: running(lambda: os.path.exists(socket)), 30, what="the Wayland socket")
        self.env["WAYLAND_DISPLAY"] = self.socket
        if not x11:
            return
        display, authority = wait_for(lambda: running(lambda: self._xwayland(compositor)), 30,
                                      what="XWayland's display")
        self.env["DISPLAY"] = display
        if authority:
            self.env["XAUTHORITY"] = authority
        self._wait_for_window_manager(30, "compositor")
        # The bus started before the display was known: what it starts on
        # demand from now on must find the display too.
        subprocess.run(["dbus-update-activation-environment", "DISPLAY", "WAYLAND_DISPLAY",
                        *(["XAUTHORITY"] if authority else [])],
                       env=dict(self._desktop_env, **self.env), capture_output=True, timeout=10, check=True)

    def _xwayland(self, compositor):
        """(":N", Xauthority file or None) of the XWayland the compositor
        started, read from that process's own command line."""
        for pid, argv in _descendants(compositor.pid):
            if os.path.basename(argv[0]) != "Xwayland":
                continue
            display = next((a for a in argv[1:] if re.fullmatch(r":\d+", a)), None)
            authority = argv[argv.index("-auth") + 1] if "-auth" in argv[:-1] else None
            if display and os.path.exists(f"{X11_SOCKETS}/X{display[1:]}"):
                return display, authority
        return None


class KWinWayland(WaylandDesktop):
    def _command(self, width, height, x11):
        argv, extra = super()._command(width, height, x11)
        # Debian gives kwin_wayland the file capability CAP_SYS_RESOURCE. A
        # container whose bounding set lacks it refuses to execute the file
        # at all (EPERM); through the dynamic loader it runs without the
        # capability, which it only wants for a higher priority. KWin loads
        # its own Qt platform plugin only for a program path ending in
        # kwin_wayland, unless told to.
        try:
            subprocess.run([argv[0], "--version"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=10)
        except PermissionError:
            return [_loader(), shutil.which(argv[0]) or argv[0], *argv[1:]], {"KWIN_FORCE_OWN_QPA": "1"}
        return argv, extra


    def _xwayland(self, compositor):
        # KWin 5.27 starts XWayland at once. KWin 6 listens on the display
        # itself (its lock file names kwin) and starts XWayland for the
        # first X client, with no authority file.
        started = super()._xwayland(compositor)
        if started:
            return started
        for number in _display_files() - self._displays_before:
            if _read(f"/tmp/.X{number}-lock").strip() == str(compositor.pid) and \
                    os.path.exists(f"{X11_SOCKETS}/X{number}"):
                return f":{number}", None
        return None


class Weston(WaylandDesktop):
    def _xwayland(self, compositor):
        # weston starts XWayland only when the first X client connects; it
        # names the display it listens on in its log.
        listening = re.search(r"xserver listening on display (:\d+)", self.log("compositor"))
        return (listening.group(1), None) if listening else None


def _loader():
    for path in ("/lib64/ld-linux-x86-64.so.2", "/lib/ld-linux-aarch64.so.1"):
        if os.path.exists(path):
            return path
    raise DesktopError("no dynamic loader found to start kwin_wayland through")


def _descendants(root):
    """(pid, argv) of every live descendant of process root."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = _read(f"/proc/{entry}/stat")
            if stat:
                parent = int(stat.rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
    found, todo = [], list(children.get(root, []))
    while todo:
        pid = todo.pop()
        argv = _read(f"/proc/{pid}/cmdline").split("\0")[:-1]
        if argv:
            found.append((pid, argv))
        todo += children.get(pid, [])
    return found


DESKTOPS = [
    Openbox("openbox", "Openbox on X11", ["openbox"], ["openbox", "--sm-disable"], skips=OPENBOX_SKIPS),
    XvfbDesktop("xfwm4", "Xfce (xfwm4) on X11", ["xfwm4"], ["xfwm4", "--compositor=off"],
                desktop_name="XFCE"),
    XvfbDesktop("mutter", "GNOME (mutter) on X11", ["mutter"], ["mutter", "--x11", "--replace", "--sm-disable"],
                desktop_name="GNOME", close_box_inset=18, settings=NO_ANIMATIONS, fades_in=MUTTER_FADES_IN,
                releases=NO_GTK_PALETTE,
                skips={"window_manager_keys": "Alt+F4 from xdotool closed the active window in one try of four: "
                                              "close through _NET_CLOSE_WINDOW, which never failed",
                       "alt_escape": MUTTER_ALT_ESCAPE}),
    # Without QT_QPA_PLATFORM KWin's Qt may look for a Wayland session. Its
    # compositor is off, as xfwm4's is: on Xvfb it drew windows that had
    # just been shown again a shade darker for seconds (white as fafafa),
    # which the checks that read pixels would take for the program's.
    XvfbDesktop("kwin", "KDE Plasma (KWin) on X11", ["kwin-x11", "kwin-style-breeze"], ["kwin_x11"],
                extra_env={"QT_QPA_PLATFORM": "xcb", "KWIN_COMPOSE": "N"}, desktop_name="KDE",
                releases=NO_PLASMA_QT6,
                skips={"window_manager_keys": "Alt+F4 from xdotool closed the active window in one try of four "
                                              "(kglobalaccel5 running): close through _NET_CLOSE_WINDOW, which "
                                              "never failed",
                       "frame_clicks": "Breeze fills the title bars of these narrow windows with its buttons (a "
                                       "press at the middle of Configure's lands on the minimize box): move "
                                       "windows through a configure request, close them through "
                                       "_NET_CLOSE_WINDOW"}),
    WaylandDesktop("mutter-wayland", "GNOME (mutter) on Wayland, through XWayland", ["mutter", "xwayland"],
                   ["mutter", "--wayland", "--headless", "--virtual-monitor", "{width}x{height}",
                    "--wayland-display={socket}"],
                   desktop_name="GNOME", settings=NO_ANIMATIONS, skips=WAYLAND_COMMON, releases=WAYLAND_ORCA_KEYS),
    KWinWayland("kwin-wayland", "KDE Plasma (KWin) on Wayland, through XWayland",
                ["kwin-wayland", "kwin-style-breeze", "xwayland"],
                ["kwin_wayland", "--virtual", "--xwayland", "--socket={socket}", "--width={width}",
                 "--height={height}", "--no-lockscreen"],
                desktop_name="KDE",
                skips=WAYLAND_COMMON, releases=WAYLAND_ORCA_KEYS),
    # weston's X window manager is a small one: it places windows itself,
    # keeps no stacking list, no allowed actions and no active window, and
    # XWayland under it moves no pointer for xdotool.
    Weston("weston", "weston on Wayland, through XWayland", ["weston", "xwayland"],
           ["weston", "--backend=headless-backend.so", "--socket={socket}", "--width={width}",
            "--height={height}", "--idle-time=0", "--xwayland"],
           skips=dict(WAYLAND_COMMON,
                      input="xdotool's pointer does not move under weston's XWayland (it stays at the centre), "
                            "so no click reaches a window",
                      placement="weston's shell places X windows itself (the main window came up at 38,59)",
                      dialogs_skip_taskbar="the dialogs cannot be opened without input",
                      dialogs_close_only="weston publishes no _NET_WM_ALLOWED_ACTIONS",
                      window_manager_state="weston publishes no frame extents, allowed actions, stacking list "
                                           "or active window, and ignores _NET_CLOSE_WINDOW")),
]


# Not among the desktops every suite runs under: where the primary monitor
# is not at the screen's corner, for the suite about that.
TWO_MONITORS = XorgDummyDesktop(
    "two-monitors", "Openbox on X11 with two monitors, the primary right of a larger one",
    ["openbox", "xserver-xorg-core", "xserver-xorg-video-dummy"], ["openbox", "--sm-disable"],
    monitors=[("LEFT", (0, 0, 1920, 1200), False), ("RIGHT", (1920, 0, 1280, 1024), True)], skips=OPENBOX_SKIPS)


# Nor these: desktops whose session manager the program registers with,
# for the suite about the end of such a session.
SESSION_MANAGERS = [
    XfceSession("xfce-session", "Xfce's session manager (xfce4-session) on X11", ["xfce4-session", "xfwm4", "xfconf"],
                ["xfce4-session"], desktop_name="XFCE"),
    GnomeSession("gnome-session", "GNOME's session manager (gnome-session) on X11, mutter its window manager",
                 ["gnome-session-bin", "mutter", "libglib2.0-bin"],
                 ["gnome-session", "--builtin", "--session=quentro", "--disable-acceleration-check", "--debug"],
                 desktop_name="GNOME", settings=NO_ANIMATIONS,
                 skips={"client_leaving": "gnome-session ends at once after telling its clients to die, and says "
                                          "nothing of a client that closes its connection after that"},
                 releases={"13": {"runs": "gnome-session 48 runs only as a service of systemd's user manager (its "
                                          "--builtin mode is gone), and none runs here"}}),
]


def named(name):
    """A fresh, not yet started copy of the entry called name."""
    for desktop in DESKTOPS + [TWO_MONITORS] + SESSION_MANAGERS:
        if desktop.name == name:
            return desktop.fresh()
    raise KeyError(f"no desktop {name!r}; there are {', '.join(d.name for d in DESKTOPS)}")


def under_test():
    """A fresh copy of the desktop the suites run under: QUENTRO_DESKTOP,
    or the default."""
    return named(os.environ.get("QUENTRO_DESKTOP") or DEFAULT)


def _show(desktop):
    import tempfile
    scratch = tempfile.mkdtemp(prefix=f"quentro-{desktop.name}-")
    try:
        env = desktop.start(scratch)
        print(f"{desktop.name}: {desktop.title}")
        print(f"  started by: {desktop.describe()}, ready in {desktop.start_seconds:.2f} s")
        print(f"  window manager: {desktop.window_manager}")
        for key in sorted(env):
            print(f"  {key}={env[key]}")
        print(f"  processes: {', '.join(f'{name} ({pid})' for pid, name in desktop.processes())}")
        print(f"  root screenshots: {'yes' if desktop.root_screenshots else 'no'}")
        print(f"  Debian packages: {' '.join(desktop.packages)}")
        for check, why in desktop.skips.items():
            print(f"  skips {check}: {why}")
    finally:
        began = time.monotonic()
        strays = desktop.stop()
        print(f"  stopped in {time.monotonic() - began:.2f} s; ended by PID after their groups: "
              f"{', '.join(f'{name} ({pid})' for pid, name in strays) or 'none'}")
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    wanted = sys.argv[1:] or [desktop.name for desktop in DESKTOPS + [TWO_MONITORS] + SESSION_MANAGERS]
    failed = []
    for name in wanted:
        try:
            _show(named(name))
        except (DesktopError, OSError) as error:
            failed.append(name)
            print(f"{name}: FAILED: {error}")
    sys.exit(1 if failed else 0)
