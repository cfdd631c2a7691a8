"""A private X session for driving Quentro as a user would.

XSession starts its own Xvfb on a free display with openbox managing it,
starts programs there, and stops every process it started, by PID. The
helpers read windows through xdotool, xprop and xwininfo, the clipboard
through xclip and pixels through ImageMagick: only what a user's desktop
offers, nothing that looks inside the program.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class XSessionError(RuntimeError):
    pass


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
    """Xvfb plus openbox on a display of their own; a context manager."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.scratch = tempfile.mkdtemp(prefix="quentro-x-")
        self.env = dict(os.environ)
        # A private runtime folder, no inherited desktop settings, and no
        # accessibility bus or session bus to wake the program up.
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM",
                     "QT_SCALE_FACTOR", "QT_FONT_DPI", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.scratch
        self.env["QT_ENABLE_HIGHDPI_SCALING"] = "0"
        self._processes = []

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
        read_end, write_end = os.pipe()
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                    "-screen", "0", f"{self.width}x{self.height}x24"],
                   pass_fds=(write_end,), with_display=False)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise XSessionError("Xvfb did not report a display")
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display
        log_path = os.path.join(self.scratch, "openbox.log")
        with open(log_path, "w") as log:
            self.spawn(["openbox", "--sm-disable"], stdout=log, stderr=log)
        # A window mapped while openbox is still starting can stay
        # unmanaged: wait until it announces itself.
        try:
            wait_for(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                     check=False),
                     timeout=20, what="openbox to start")
        except XSessionError as error:
            with open(log_path) as log:
                raise XSessionError(f"{error}; openbox said: {log.read().strip()}") from None

    def spawn(self, argv, env=None, with_display=True, **kwargs):
        """Starts a process in the session; stop() ends it."""
        environment = dict(self.env if with_display else os.environ)
        environment.update(env or {})
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=environment, **kwargs)
        self._processes.append(process)
        return process

    def stop(self, keep_scratch=False):
        # Newest first, the X server last.
        for process in reversed(self._processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes.clear()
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

    def net_wm_state(self, window):
        return set(re.findall(r"_NET_WM_STATE_\w+", self.prop(window, "_NET_WM_STATE") or ""))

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
        self.run(["xdotool", "windowactivate", "--sync", str(window)])

    def clipboard(self):
        return self.run(["xclip", "-o", "-selection", "clipboard"], check=False)

    def set_clipboard(self, text):
        # xclip stays to serve the selection; it ends when the next owner
        # takes over or the session stops.
        process = self.spawn(["xclip", "-i", "-selection", "clipboard", "-loops", "1"],
                             stdin=subprocess.PIPE)
        process.stdin.write(text.encode())
        process.stdin.close()
        wait_for(lambda: self.clipboard() == text, what="the clipboard marker")

    # --- pixels ------------------------------------------------------------

    def screenshot(self, path):
        self.run(["/usr/bin/import", "-window", "root", path])
        return path

    def region(self, path, x, y, width, height):
        """Rows of (r, g, b) of a rectangle of a screenshot."""
        raw = subprocess.run(["/usr/bin/convert", path, "-crop", f"{width}x{height}+{x}+{y}",
                              "+repage", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True, timeout=30).stdout
        if len(raw) != width * height * 3:
            raise XSessionError(f"the screenshot has no {width}x{height} block at {x},{y}")
        return [[tuple(raw[(row * width + col) * 3:(row * width + col) * 3 + 3]) for col in range(width)]
                for row in range(height)]
