"""A desktop of the table, driven as a user drives it.

XSession starts one desktop (desktops.under_test() unless told another),
starts programs on it and stops every process it started. Its helpers
read windows through xdotool, xprop and xwininfo, the clipboard through
xclip and pixels straight from the X server (grab): only what a user's
desktop offers, nothing that looks inside the program.

Pictures a test looks at can be kept for people: set QUENTRO_SHOTS to a
folder and every picture a suite keeps (keep()) is saved there as PNG.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

from desktop import NOT_INHERITED
import desktops
from processes import DesktopError, wait_for, wait_still

# The least time between two presses of the mouse button on different
# places: a hand takes longer to move the pointer. mutter 43 drops a click
# on another window that comes within about a quarter of a second of the
# one that activated a window (measured: lost at 0.14 s, taken at 0.29 s),
# neither activating the window nor passing the press on.
PRESS_PACE = 0.4


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to what grab() reads.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _ClientMessage(ctypes.Structure):
    # Xlib's XClientMessageEvent with 32-bit data, padded to an XEvent.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_x_errors = _X_ERROR_HANDLER(lambda display, event: 0)


def _xlib():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.POINTER(_XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_ClientMessage)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCreateGC.restype = ctypes.c_void_p
    xlib.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
    xlib.XSetGraphicsExposures.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
    xlib.XCopyArea.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int,
                               ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
    xlib.XFreeGC.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    # Xlib's own handler ends the process on any error; a failed read
    # should only come back empty.
    xlib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
    xlib.XSetErrorHandler(_ignore_x_errors)
    return xlib


class Picture:
    """A rectangle of the screen as it was when grabbed: raw RGB bytes,
    addressed in screen coordinates."""

    def __init__(self, left, top, width, height, rgb):
        self.left, self.top, self.width, self.height, self.rgb = left, top, width, height, rgb

    def pixel(self, x, y):
        """(r, g, b) at screen coordinates x, y."""
        at = ((y - self.top) * self.width + x - self.left) * 3
        return tuple(self.rgb[at:at + 3])

    def crop(self, x, y, width, height):
        """The bytes of a rectangle given in screen coordinates, row by row."""
        if x < self.left or y < self.top or x + width > self.left + self.width or y + height > self.top + self.height:
            raise DesktopError(f"{width}x{height} at {x},{y} lies outside the picture")
        stride, x = self.width * 3, x - self.left
        return b"".join(self.rgb[(y - self.top + row) * stride + x * 3:(y - self.top + row) * stride + (x + width) * 3]
                        for row in range(height))

    def rows(self, x, y, width, height):
        """Rows of (r, g, b) of a rectangle given in screen coordinates."""
        raw = self.crop(x, y, width, height)
        return [[tuple(raw[(row * width + col) * 3:(row * width + col) * 3 + 3]) for col in range(width)]
                for row in range(height)]

    def save(self, path):
        """The picture as a PNG file, for people to look at."""
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[row * stride:(row + 1) * stride] for row in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        return path


def keep(picture, name):
    """Saves picture as NAME.png in the folder QUENTRO_SHOTS names, if any;
    returns the path or None."""
    folder = os.environ.get("QUENTRO_SHOTS")
    if not folder:
        return None
    os.makedirs(folder, exist_ok=True)
    return picture.save(os.path.join(folder, re.sub(r"[^\w.-]+", "-", name).strip("-") + ".png"))


class XSession:
    """A desktop on a display of its own; a context manager."""

    def __init__(self, width=1024, height=768, window_manager_keys=True, desktop=None, x11=True):
        self.width, self.height = width, height
        # Window managers take some modified keys for themselves (openbox's
        # Alt+Escape lowers the active window): tests of what the program
        # does with such keys turn the window manager's shortcuts off.
        self.window_manager_keys = window_manager_keys
        # Without x11 a Wayland desktop has no XWayland: only Wayland clients.
        self.x11 = x11
        self.desktop = desktops.named(desktop) if desktop else desktops.under_test()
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

    # --- windows -----------------------------------------------------------

    def visible_windows(self, name=None, pid=None):
        return self._search(["--onlyvisible"], name, pid)

    def windows_of(self, pid):
        """Every window process pid names itself the owner of, shown or not."""
        return self._search([], None, pid)

    def _search(self, options, name, pid):
        argv = ["xdotool", "search", *options]
        if pid is not None:
            argv += ["--pid", str(pid)]
        if name is not None:
            argv += ["--name", f"^{re.escape(name)}$"]
        return [int(w) for w in self.run(argv, check=False).split()]

    def shown_windows(self, pid):
        """The windows of process pid the screen shows: mapped and not
        minimized (mutter keeps a minimized window mapped, and only marks
        it hidden)."""
        return [w for w in self.visible_windows(pid=pid) if "_NET_WM_STATE_HIDDEN" not in self.net_wm_state(w)]

    def on_screen(self, window):
        """Whether the window manager shows window, in its normal state
        (ICCCM's WM_STATE) and not hidden. A window just mapped need not be
        shown yet: mutter 48 keeps it hidden, below a window of its own that
        takes every click, until its frame is drawn."""
        said = self.run(["xprop", "-id", str(window), "WM_STATE", "_NET_WM_STATE"], check=False)
        return "window state: Normal" in said and "_NET_WM_STATE_HIDDEN" not in said

    def ready(self, window):
        """Returns window once a user could act on it: on a desktop that
        fades new windows in, once the fade is over."""
        if self.desktop.fades_in:
            time.sleep(self.desktop.fades_in[0])
        return window

    def wait_window(self, name, timeout=10.0):
        """The first window called name that the screen shows, once a user
        could act on it."""
        return self.ready(self.wait_on_screen(lambda: self.visible_windows(name), timeout, f'a window "{name}"'))

    def wait_on_screen(self, candidates, timeout, what):
        """The first of the candidates() that the screen shows, waited for.
        Where none is shown in time, the message says what the window
        manager made of each and which of the desktop's processes ended."""
        try:
            return wait_for(lambda: next((w for w in candidates() if self.on_screen(w)), None), timeout,
                            what=f"{what} on the screen")
        except DesktopError as error:
            states = [self.run(["xprop", "-id", str(w), "WM_STATE", "_NET_WM_STATE"], check=False).replace("\n", " ")
                      for w in candidates()]
            ended = self.desktop.ended() or f"the desktop still runs, {self.desktop.waiting()}"
            raise DesktopError(f"{error}; mapped: {states or 'none'}; {ended}") from None

    def prop(self, window, name):
        """The value of one property as xprop prints it, or None."""
        out = self.run(["xprop", "-id", str(window), name], check=False)
        if "not found" in out or "no such atom" in out or "=" not in out and ":" not in out:
            return None
        return out.split("=", 1)[1].strip() if "=" in out else out.split(":", 1)[1].strip()

    def properties(self, window):
        """Every property of window as xprop prints it: name -> value text."""
        found = {}
        name = None
        for line in self.run(["xprop", "-id", str(window)]).splitlines():
            match = re.match(r"([A-Za-z_][\w]*)(\([^)]*\))?(\s*=\s*|:)(.*)", line)
            if match and not line[0].isspace():
                name = match.group(1)
                # The type is part of the value: a name given as STRING
                # where it was UTF8_STRING is a change too.
                found[name] = f"{match.group(2) or ''} {match.group(4).strip()}".strip()
            elif name is not None:
                found[name] += "\n" + line.strip()
        if "_NET_WM_ICON" in found:
            # xprop draws icons as text art, which can hide a changed pixel:
            # the numbers themselves.
            found["_NET_WM_ICON"] = self.run(["xprop", "-id", str(window), "-f", "_NET_WM_ICON", "32c",
                                              "_NET_WM_ICON"]).split("=", 1)[1].strip()
        return found

    def net_wm_state(self, window):
        return set(re.findall(r"_NET_WM_STATE_\w+", self.prop(window, "_NET_WM_STATE") or ""))

    def allowed_actions(self, window):
        value = self.prop(window, "_NET_WM_ALLOWED_ACTIONS") or ""
        return {name.strip()[len("_NET_WM_ACTION_"):] for name in value.split(",")
                if name.strip().startswith("_NET_WM_ACTION_")}

    def mapped(self, window):
        """Whether the window is on the screen (not withdrawn or iconified)."""
        return "IsViewable" in self.run(["xwininfo", "-id", str(window)], check=False)

    def focused_window(self):
        return int(self.run(["xdotool", "getwindowfocus"], check=False).strip() or 0)

    def active_window(self):
        return int(self.run(["xdotool", "getactivewindow"], check=False).strip() or 0)

    def stacking(self):
        """Managed windows, bottom to top."""
        value = self.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", value)]

    def client_geometry(self, window):
        """(x, y, width, height) of the client area on the screen."""
        out = self.run(["xwininfo", "-id", str(window)])
        field = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def frame_extents(self, window):
        value = self.prop(window, "_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in value.split(",")) if value else (0, 0, 0, 0)

    def outer_geometry(self, window):
        """(left, top, width, height) of the window with its frame."""
        x, y, w, h = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    # --- input -------------------------------------------------------------

    def _at_hands_pace(self):
        """Waits until a hand could press the button again (PRESS_PACE)."""
        time.sleep(max(0.0, self._last_press + PRESS_PACE - time.monotonic()))
        self._last_press = time.monotonic()

    def click(self, window, x, y, button=1):
        """Clicks at client coordinates of window."""
        self._at_hands_pace()
        self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", str(button)])

    def key(self, *keys):
        """Presses keys in the focused window. Not with --window: a key that
        closes the window it was sent to leaves xdotool's key release
        nowhere to go, and the key repeats in the next window."""
        self.run(["xdotool", "key", "--clearmodifiers", *keys])

    def restore(self, window):
        """Restores the program whose taskbar entry is window, as a taskbar
        does: asks the window manager to activate that window (which
        brings the program's minimized windows back), and returns."""
        self.run(["xdotool", "windowactivate", str(window)], check=False)

    def activate(self, window):
        """Activates window as a taskbar does, and waits until it is the
        active one; asks again if the window manager let the request go
        (xdotool's own --sync can wait for ever then)."""
        for attempt in range(3):
            self.run(["xdotool", "windowactivate", str(window)], check=False)
            try:
                # Active as the window manager says, and holding the keyboard
                # focus: keys typed next go to it.
                wait_for(lambda: self.active_window() == window and self.focused_window() == window, timeout=3,
                         what=f"window {window} to be active")
                return
            except DesktopError:
                if attempt == 2:
                    raise

    def click_until(self, window, x, y, done, what, again=None):
        """Clicks at client coordinates of window and waits until done()
        says the click did its work; clicks once more, as a user would,
        where nothing changed (mutter lets a synthetic click go now and
        then), after again() where given. Only for clicks whose missing
        effect done() sees: a second click after a slow first one would
        undo it."""
        for attempt in (1, 2):
            if attempt == 2 and again:
                again()
            self.click(window, x, y)
            try:
                return wait_for(done, timeout=3, what=what)
            except DesktopError:
                if attempt == 2:
                    raise

    def click_to_activate(self, window, x, y):
        """Clicks a free spot of window, as a user brings a window forward,
        and waits until the window manager has made it the active one."""
        self.click_until(window, x, y, lambda: self.active_window() == window,
                         f"window {window} to be active after a click")

    def minimize(self, window):
        """Minimizes window as a taskbar does (WM_CHANGE_STATE, Iconic)."""
        self.run(["xdotool", "windowminimize", str(window)], check=False)

    def clipboard(self):
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False)

    def set_clipboard(self, text):
        # xclip stays, in the foreground, to serve the selection; it ends
        # when the next owner takes over or the session stops. (Not "-loops
        # 1": a window manager that keeps the clipboard, as mutter does,
        # reads it first, and xclip would be gone before the test reads.)
        process = self.spawn(["xclip", "-i", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE)
        process.stdin.write(text.encode())
        process.stdin.close()
        wait_for(lambda: self.clipboard() == text, what="the clipboard marker")

    def click_close_box(self, window):
        """Clicks the close box of window's frame until the window goes (a
        second time, as a user would, where mutter took the first click
        on a frame just shown for nothing); where the frame takes no
        synthetic clicks, closes it as a window list does."""
        if not self.serves("frame_clicks"):
            self.close_window(window)
            return
        # The frame may come a moment after the window.
        wait_for(lambda: self.frame_extents(window)[2], what="the window's frame")
        for attempt in (1, 2):
            left, top, width, _ = self.outer_geometry(window)
            self._at_hands_pace()
            self.run(["xdotool", "mousemove", str(left + width - self.desktop.close_box_inset),
                      str(top + self.frame_extents(window)[2] // 2), "click", "1"])
            try:
                wait_for(lambda: not self.mapped(window), timeout=1.5, what="the window to close")
                return
            except DesktopError:
                if attempt == 2:
                    return

    def drag(self, window, left, top):
        """Drags window by its title bar until its outer corner is at
        left, top; where the frame takes no synthetic clicks, moves it as a
        window list would. Waits until it is there. A drag the window
        manager took for a click (mutter, now and then, just after another
        program's windows went) is made once more, as a user would."""
        for attempt in (1, 2):
            was_left, was_top, _, _ = self.outer_geometry(window)
            if not self.serves("frame_clicks"):
                self.run(["xdotool", "windowmove", "--sync", str(window), str(left), str(top)], check=False)
            else:
                grip = self.title_grip(window)
                self._at_hands_pace()
                self.run(["xdotool", "mousemove", str(grip[0]), str(grip[1]), "mousedown", "1"])
                for step in range(1, 6):
                    time.sleep(0.05)
                    self.run(["xdotool", "mousemove", str(grip[0] + (left - was_left) * step // 5),
                              str(grip[1] + (top - was_top) * step // 5)])
                self.run(["xdotool", "mouseup", "1"])
                # The pointer, left where the drag ended, is no part of any
                # window's picture.
                self.run(["xdotool", "mousemove", "0", "0"])
                self._wait_pointer_let_go()
            try:
                wait_for(lambda: self.outer_geometry(window)[:2] == (left, top), timeout=3,
                         what=f"the drag from {was_left},{was_top} to {left},{top}")
                return
            except DesktopError:
                if attempt == 2 or self.outer_geometry(window)[:2] != (was_left, was_top):
                    raise

    def _wait_pointer_let_go(self):
        """Until no program holds the pointer grabbed. mutter 48 keeps the
        grab of a move for a few milliseconds after the button came up,
        and the press of a click that comes meanwhile is its, not the
        window's: a user's next click never comes that soon."""
        self._connect()
        xlib, connection = self._xlib, self._connection
        root = xlib.XDefaultRootWindow(connection)

        def free():
            grab_success, asynchronous, current_time = 0, 1, 0
            grabbed = xlib.XGrabPointer(connection, root, 0, 0, asynchronous, asynchronous, 0, 0, current_time)
            if grabbed != grab_success:
                return False
            xlib.XUngrabPointer(connection, current_time)
            xlib.XSync(connection, 0)
            return True
        wait_for(free, timeout=3, what="the window manager to let go of the pointer after the drag")

    def title_grip(self, window):
        """Where a user takes the window to drag it, in screen coordinates:
        the middle of its title bar."""
        left, top, width, _ = self.outer_geometry(window)
        return left + width // 2, top + self.frame_extents(window)[2] // 2

    def close_window(self, window):
        """Asks the window manager to close window, as a taskbar's or window
        list's Close does (_NET_CLOSE_WINDOW)."""
        self._send_to_root(window, b"_NET_CLOSE_WINDOW", [0, 2])  # 2: from a pager or taskbar

    def keep_above(self, window, above):
        """Sets or clears "Always on top" ("Keep above") as the window
        manager's own window menu does, unknown to the program
        (_NET_WM_STATE_ABOVE, asked for as by a pager)."""
        self._connect()
        state = self._xlib.XInternAtom(self._connection, b"_NET_WM_STATE_ABOVE", 0)
        self._send_to_root(window, b"_NET_WM_STATE", [1 if above else 0, state, 0, 2])  # 1 add, 0 remove

    def _send_to_root(self, window, message_type, data):
        self._connect()
        xlib, connection = self._xlib, self._connection
        message = _ClientMessage(type=33, send_event=1, window=window, format=32,  # ClientMessage
                                 message_type=xlib.XInternAtom(connection, message_type, 0))
        for i, value in enumerate(data):
            message.data[i] = value
        substructure_notify_and_redirect = (1 << 19) | (1 << 20)
        xlib.XSendEvent(connection, xlib.XDefaultRootWindow(connection), 0, substructure_notify_and_redirect,
                        ctypes.byref(message))
        xlib.XFlush(connection)

    # --- pixels ------------------------------------------------------------

    def grab(self, left=0, top=0, width=None, height=None):
        """A rectangle of the screen now (all of it by default), read
        straight from the server."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        self._connect()
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self._xlib.XGetImage(self._connection, self._xlib.XDefaultRootWindow(self._connection), left, top,
                                     width, height, all_planes, z_pixmap)
        if not image:
            raise DesktopError(f"the screen has no {width}x{height} rectangle at {left},{top}")
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or info.byte_order != 0:
                raise DesktopError(f"unexpected screen format: {info.bits_per_pixel} bits, order {info.byte_order}")
            stride = info.bytes_per_line
            raw = ctypes.string_at(info.data, stride * info.height)
        finally:
            self._xlib.XDestroyImage(image)
        # Each pixel: blue, green, red, unused.
        pixels = b"".join(raw[row * stride:row * stride + width * 4] for row in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        return Picture(left, top, width, height, bytes(rgb))

    def grab_window(self, window, frame=False):
        """The window's client area (with its frame where asked) as the
        screen shows it."""
        self._redamage(window)
        x, y, width, height = self.outer_geometry(window) if frame else self.client_geometry(window)
        return self.grab(x, y, width, height)

    def still_window(self, window, frame=False, timeout=15):
        """The window once the screen shows it still (wait_still)."""
        return wait_still(lambda: self.grab_window(window, frame), "the window to stop changing", timeout,
                          key=lambda picture: picture.rgb)

    def client_pixels(self, window, screen=None):
        """The client area of window as raw RGB bytes, row by row, cut from
        screen (a grab that holds it) or from a fresh grab."""
        if not screen:
            self._redamage(window)
        x, y, width, height = self.client_geometry(window)
        return (screen or self.grab(x, y, width, height)).crop(x, y, width, height)

    def _redamage(self, window):
        """Where the desktop misses repaints (see the table), tells its
        compositor that all of window changed, so that the next frame it
        shows holds what the program last drew. Copying the window onto
        itself changes none of its pixels: whatever the program failed to
        draw stays undrawn."""
        if not self.desktop.misses_repaints:
            return
        _, _, width, height = self.client_geometry(window)
        self._connect()
        context = self._xlib.XCreateGC(self._connection, window, 0, None)
        self._xlib.XSetGraphicsExposures(self._connection, context, 0)
        self._xlib.XCopyArea(self._connection, window, window, context, 0, 0, width, height, 0, 0)
        self._xlib.XFreeGC(self._connection, context)
        self._xlib.XSync(self._connection, 0)

    def _connect(self):
        if self._connection is not None:
            return
        self._xlib = self._xlib or _xlib()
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
