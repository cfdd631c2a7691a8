"""A desktop of the table, started headless on a display of its own: the
machinery every kind of desktop shares (its runtime folder, the waits
for its window manager; its processes in desktop_processes, its session
bus and settings in desktop_bus). The kinds are in x11_desktops,
session_desktops and wayland_desktops; the table, in desktop_table.

Each start gets its own runtime folder (XDG_RUNTIME_DIR, mode 0700), its
own session bus, and folders of its own for the desktop's settings, so
neither the user's desktop nor an earlier run changes what a test sees.
Every process is started in a process group of its own; stop() ends the
groups and then looks for anything else still carrying this start's
runtime folder in its environment (helpers that daemonise or are started
through D-Bus activation), ends those by PID and fails if any survives.
A start that fails is tried once more on a fresh display; what failed says
what each process of the desktop printed.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest

from checks import CHECKS, RELEASE
from desktop_bus import DesktopBus
from desktop_processes import StartedProcesses
from processes import DesktopError, end_processes, processes_carrying, wait_for
from x_displays import display_files, ensure_x11_sockets_folder, forget_dead_displays


# What a desktop session sets for its programs, and what must not leak in
# from the session the tests themselves were started in: another display,
# bus or platform, the desktop's identity, and scale settings.
NOT_INHERITED = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR",
                 "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                 "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "SESSION_MANAGER", "GNOME_SETUP_DISPLAY",
                 "KDE_FULL_SESSION", "QT_SCALE_FACTOR", "QT_FONT_DPI", "GDK_SCALE", "GDK_DPI_SCALE",
                 "AT_SPI_BUS_ADDRESS")


class Desktop:
    """One entry of the table; a fresh copy (named()) is started once."""

    # "x11": a window manager on Xvfb; "wayland": a compositor whose
    # XWayland the suites talk to.
    session = "x11"

    # Where the close box's middle is, in pixels from the frame's right edge.
    close_box_inset = 10

    def __init__(self, name, title, packages, argv, skips=None, desktop_name=None, close_box_inset=None,
                 extra_env=None, settings=(), releases=None, fades_in=None, misses_repaints=None):
        self.name = name                  # for test names: desktop.always_on_top.NAME
        self.title = title                # for people
        self.packages = tuple(packages)   # Debian packages it needs beyond Xvfb/XWayland and dbus
        self.argv = list(argv)            # the window manager or compositor
        self.skips = dict(skips or {})    # check -> why this desktop cannot serve it
        # What this desktop's version on a Debian release cannot serve
        # besides: release -> {check: why}.
        self.skips.update((releases or {}).get(RELEASE, {}))
        # How long the desktop, on this Debian release, fades a window in
        # after mapping it, dropping the clicks that come meanwhile, and why
        # that is known (release -> (seconds, why)); a user acts on a new
        # window after that. None where it shows windows at once.
        self.fades_in = (fades_in or {}).get(RELEASE)
        # Why the desktop's compositor now and then goes on showing a
        # window's old picture after the program drew a new one; None where
        # the screen always shows what was drawn.
        self.misses_repaints = misses_repaints
        self.desktop_name = desktop_name  # XDG_CURRENT_DESKTOP in a real session of it
        self.extra_env = dict(extra_env or {})
        # (schema, key, value) of GSettings given before the desktop starts.
        self.settings = list(settings)
        if close_box_inset is not None:
            self.close_box_inset = close_box_inset
        self._processes = StartedProcesses()
        self.bus = None                   # the start's session bus (DesktopBus)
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
        copy._processes, copy.bus = StartedProcesses(), None
        copy.runtime, copy.env, copy.start_seconds = None, None, None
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
        if self._processes:
            raise DesktopError(f"{self.name} is already running")
        began = time.monotonic()
        ensure_x11_sockets_folder()
        self._displays_before = display_files()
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
        self._first_key()
        self.start_seconds = time.monotonic() - began
        return dict(self.env)

    def _first_key(self):
        """Presses and lets go of Shift, which nothing takes. The first key
        xdotool sends on a fresh X server switches the server's keyboard to
        the XTEST device, and now and then the window manager's grab misses
        that one press: Alt+F4 as the session's first key reached the
        program instead of openbox in 1 start of 12 (sanitizer build, busy
        machine), and never once the session had seen a key. A user's
        keyboard switches no devices."""
        if "DISPLAY" in self.env:
            self._x(["xdotool", "key", "shift"])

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
        self._processes.runtime = self.runtime
        self.bus = DesktopBus(self.runtime, self._processes, self._process_env, self._as_desktop_user)
        self.env = {"XDG_RUNTIME_DIR": self.runtime, "XDG_SESSION_TYPE": self.session}
        if self.desktop_name:
            self.env["XDG_CURRENT_DESKTOP"] = self.desktop_name

    def without_shortcuts(self):
        """Arguments that make the window manager leave every key to the
        programs. One that cannot be told so keeps its shortcuts, and its
        skips name those that matter to a test ("alt_escape")."""
        return []

    def _spawn(self, label, argv, env, pass_fds=(), preexec_fn=None):
        """Starts one of the desktop's processes (StartedProcesses.start)."""
        return self._processes.start(label, argv, env, pass_fds=pass_fds, preexec_fn=preexec_fn)

    def log(self, label):
        return self._processes.log(label)

    def said(self, limit=3000):
        return self._processes.said(limit)

    def ended(self):
        return self._processes.ended()

    def waiting(self):
        return self._processes.waiting()

    def _process_env(self):
        """The environment of the desktop's own processes: its settings
        folders, and what its programs get."""
        return dict(self._desktop_env, **self.env)

    def _as_desktop_user(self, argv):
        """Runs a command as the desktop's user, with its settings and
        bus; waits for it."""
        return self._x(argv, timeout=20)

    def _x(self, argv, timeout=5):
        return subprocess.run(argv, env=self._process_env(), capture_output=True, text=True, timeout=timeout)

    def _wait_for_window_manager(self, timeout, label):
        """Until the window manager has put its check window on the root
        window and that window names itself: then it manages new windows."""
        leader = self._processes.last()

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
        self._processes.end_all(self._end_group)
        # A desktop the table skipped never started: no display of its own.
        if self._displays_before is not None:
            forget_dead_displays(display_files() - self._displays_before)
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
        self._processes.signal_all(number, sparing=("dbus",))

    def _end_group(self, process):
        self._processes.end_group(process)

    def processes(self):
        """(pid, name) of every live process of this start: they carry its
        runtime folder in their environment."""
        if not self.runtime:
            return []
        return processes_carrying(f"XDG_RUNTIME_DIR={self.runtime}".encode())
