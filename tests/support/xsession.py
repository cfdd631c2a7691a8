"""A private X session for driving Quentro as a user would.

XSession starts a desktop of its own (one entry of desktops.DESKTOPS:
openbox unless QUENTRO_DESKTOP names another), starts programs on its X
server, and stops every process it started, by PID. The
helpers read windows through xdotool, xprop and xwininfo, the clipboard
through xclip and pixels through ImageMagick or straight from the X
server: only what a user's desktop offers, nothing that looks inside the
program.
"""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class XSessionError(RuntimeError):
    pass


# What the tests' own session sets that must not reach a program in the
# private one: another display, bus or platform, and scale settings.
_NOT_INHERITED = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM",
                  "QT_SCALE_FACTOR", "QT_FONT_DPI", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_RUNTIME_DIR")


class _XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, up to what grab() reads.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Grab:
    """Raw RGB bytes of a rectangle of the screen."""

    def __init__(self, left, top, width, height, rgb):
        self.left, self.top, self.width, self.height, self.rgb = left, top, width, height, rgb

    def crop(self, x, y, width, height):
        """The bytes of a rectangle given in screen coordinates."""
        if x < self.left or y < self.top or x + width > self.left + self.width or y + height > self.top + self.height:
            raise XSessionError(f"{width}x{height} at {x},{y} lies outside the grab")
        stride, x = self.width * 3, x - self.left
        return b"".join(self.rgb[(y - self.top + row) * stride + x * 3:(y - self.top + row) * stride + (x + width) * 3]
                        for row in range(height))


class _ClientMessage(ctypes.Structure):
    # Xlib's XClientMessageEvent with 32-bit data, padded to an XEvent.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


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
    # Xlib's own handler ends the process on any error; a failed read
    # should only come back empty.
    xlib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
    xlib.XSetErrorHandler(_ignore_x_errors)
    return xlib


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_x_errors = _X_ERROR_HANDLER(lambda display, event: 0)


def wait_for(predicate, timeout=5.0, interval=0.02, what="a condition"):
    """Polls predicate until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise XSessionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


class XSession:
    """A desktop on a display of its own; a context manager."""

    def __init__(self, width=1024, height=768, window_manager_keys=True, desktop=None):
        self.width, self.height = width, height
        # Window managers take some modified keys for themselves (openbox's
        # Alt+Escape lowers the active window): tests of what the program
        # does with such keys turn the window manager's shortcuts off.
        self.window_manager_keys = window_manager_keys
        self.desktop_name = desktop or os.environ.get("QUENTRO_DESKTOP") or "openbox"
        self.desktop = None
        self.scratch = tempfile.mkdtemp(prefix="quentro-x-")
        self._processes = []
        self._xlib = self._connection = None

    def __enter__(self):
        # Rarely a fresh Xvfb turns openbox away; a second server has
        # always done.
        for attempt in range(3):
            try:
                self.start()
                return self
            except XSessionError:
                self.stop(keep_scratch=True)
                if attempt == 2:
                    self.stop()
                    raise
            except BaseException:
                self.stop()
                raise

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        # Imported here: the desktop table uses this module's wait_for.
        import desktops
        self.desktop = desktops.named(self.desktop_name)
        try:
            desktop_env = self.desktop.start(self.scratch, self.width, self.height,
                                             shortcuts=self.window_manager_keys)
        except desktops.DesktopError as error:
            raise XSessionError(str(error)) from None
        self.display = desktop_env["DISPLAY"]
        # The desktop's own session bus, for tests that give a program one.
        self.session_bus = desktop_env["DBUS_SESSION_BUS_ADDRESS"]
        self.env = {name: value for name, value in os.environ.items() if name not in _NOT_INHERITED}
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

    def skip_reason(self, check):
        """Why this session's desktop cannot serve check, or None."""
        return self.desktop.skip_reason(check)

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

    def stop(self, keep_scratch=False):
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
        if self.desktop:
            self.desktop.stop(check=False)
            self.desktop = None
        if not keep_scratch:
            shutil.rmtree(self.scratch, ignore_errors=True)

    def run(self, argv, check=True, timeout=10, input=None):
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                timeout=timeout, input=input)
        if check and result.returncode != 0:
            raise XSessionError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    # --- windows -----------------------------------------------------------

    def visible_windows(self, name=None, pid=None):
        argv = ["xdotool", "search", "--onlyvisible"]
        if pid is not None:
            argv += ["--pid", str(pid)]
        if name is not None:
            argv += ["--name", f"^{re.escape(name)}$"]
        return [int(w) for w in self.run(argv, check=False).split()]

    def wait_window(self, name, timeout=10.0):
        return wait_for(lambda: (self.visible_windows(name) or [None])[0], timeout,
                        what=f'a window "{name}"')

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
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def frame_extents(self, window):
        value = self.prop(window, "_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in value.split(",")) if value else (0, 0, 0, 0)

    def outer_geometry(self, window):
        """(left, top, width, height) of the window with its frame."""
        x, y, w, h = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, w + left + right, h + top + bottom)

    # --- input -------------------------------------------------------------

    def click(self, window, x, y, button=1):
        """Clicks at client coordinates of window."""
        self.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y),
                  "click", str(button)])

    def key(self, *keys):
        """Presses keys in the focused window (see the note on --window)."""
        self.run(["xdotool", "key", "--clearmodifiers", *keys])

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
            except XSessionError:
                if attempt == 2:
                    raise

    def clipboard(self):
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False)

    def set_clipboard(self, text):
        # xclip stays, in the foreground, to serve the selection; it ends
        # when the next owner takes over or the session stops. (Not "-loops
        # 1": a window manager that keeps the clipboard, as mutter does,
        # reads it first, and xclip would be gone before the test reads.)
        process = self.spawn(["xclip", "-i", "-selection", "clipboard", "-quiet"],
                             stdin=subprocess.PIPE)
        process.stdin.write(text.encode())
        process.stdin.close()
        wait_for(lambda: self.clipboard() == text, what="the clipboard marker")

    # --- pixels ------------------------------------------------------------

    def screenshot(self, path):
        self.run(["/usr/bin/import", "-window", "root", path])
        return path

    def grab(self, left=0, top=0, width=None, height=None):
        """A rectangle of the screen now (all of it by default). Read
        straight from the server: many times faster than a screenshot
        program, for tests that compare the screen often."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        self._connect()
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self._xlib.XGetImage(self._connection, self._xlib.XDefaultRootWindow(self._connection), left, top,
                                     width, height, all_planes, z_pixmap)
        if not image:
            raise XSessionError(f"the screen has no {width}x{height} rectangle at {left},{top}")
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or info.byte_order != 0:
                raise XSessionError(f"unexpected screen format: {info.bits_per_pixel} bits, order {info.byte_order}")
            stride = info.bytes_per_line
            raw = ctypes.string_at(info.data, stride * info.height)
        finally:
            self._xlib.XDestroyImage(image)
        # Each pixel: blue, green, red, unused.
        pixels = b"".join(raw[row * stride:row * stride + width * 4] for row in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        return Grab(left, top, width, height, bytes(rgb))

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
            raise XSessionError(f"cannot open display {self.display}")

    def click_close_box(self, window):
        """Clicks the close box of window's frame; where the frame takes no
        synthetic clicks, closes it as a window list does."""
        if self.skip_reason("frame_clicks"):
            self.close_window(window)
            return
        # The frame may come a moment after the window.
        wait_for(lambda: self.frame_extents(window)[2], what="the window's frame")
        left, top, width, _ = self.outer_geometry(window)
        self.run(["xdotool", "mousemove", str(left + width - self.desktop.close_box_inset),
                  str(top + self.frame_extents(window)[2] // 2), "click", "1"])

    def close_window(self, window):
        """Asks the window manager to close window, as a taskbar's or window
        list's Close does (_NET_CLOSE_WINDOW)."""
        self._connect()
        xlib, connection = self._xlib, self._connection
        message = _ClientMessage(type=33, send_event=1, window=window, format=32,  # ClientMessage
                                 message_type=xlib.XInternAtom(connection, b"_NET_CLOSE_WINDOW", 0))
        message.data[1] = 2  # the request comes from a pager or taskbar
        substructure_notify_and_redirect = (1 << 19) | (1 << 20)
        xlib.XSendEvent(connection, xlib.XDefaultRootWindow(connection), 0, substructure_notify_and_redirect,
                        ctypes.byref(message))
        xlib.XFlush(connection)

    def client_pixels(self, window, screen=None):
        """The client area of window as raw RGB bytes, row by row, cut from
        screen (a grab() that holds it) or from a fresh grab."""
        x, y, width, height = self.client_geometry(window)
        return (screen or self.grab(x, y, width, height)).crop(x, y, width, height)

    def region(self, path, x, y, width, height):
        """Rows of (r, g, b) of a rectangle of a screenshot."""
        raw = subprocess.run(["/usr/bin/convert", path, "-crop", f"{width}x{height}+{x}+{y}",
                              "+repage", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True, timeout=30).stdout
        if len(raw) != width * height * 3:
            raise XSessionError(f"the screenshot has no {width}x{height} block at {x},{y}")
        return [[tuple(raw[(row * width + col) * 3:(row * width + col) * 3 + 3]) for col in range(width)]
                for row in range(height)]
