"""What a session does as a user's hand does: the mouse, the keys and the
clipboard."""

import re
import subprocess
import time

from processes import DesktopError, wait_for

# The least time between two presses of the mouse button on different
# places: a hand takes longer to move the pointer. mutter 43 drops a click
# on another window that comes within about a quarter of a second of the
# one that activated a window (measured: lost at 0.14 s, taken at 0.29 s),
# neither activating the window nor passing the press on.
PRESS_PACE = 0.4


class XInput:
    """Part of XSession: input, as xdotool and xclip give it over the
    session's connection, at a hand's pace. It finds where to press from
    the windows part, and where the desktop's frames take no synthetic
    clicks, moves and closes windows as a window list does (the requests
    part). spawn starts a process in the session (xclip, serving the
    clipboard)."""

    def __init__(self, connection, windows, requests, desktop, spawn):
        self._x, self._windows, self._requests = connection, windows, requests
        self._desktop, self._spawn = desktop, spawn
        self._last_press = 0.0

    def _at_hands_pace(self):
        """Waits until a hand could press the button again (PRESS_PACE)."""
        time.sleep(max(0.0, self._last_press + PRESS_PACE - time.monotonic()))
        self._last_press = time.monotonic()

    def click(self, window, x, y, button=1):
        """Clicks at client coordinates of window."""
        self._at_hands_pace()
        self._x.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", str(button)])

    def reaches(self, window, x, y):
        """Whether a click at client coordinates (x, y) of window reaches
        window: what the X server has under the pointer there, moved
        there. xdotool names the client window, or under openbox its frame,
        the top-level window the client was put into."""
        self._x.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y)])
        under = int(re.search(r"window:(\d+)", self._x.run(["xdotool", "getmouselocation"])).group(1))
        if under == window:
            return True
        top = window
        while True:
            tree = self._x.run(["xwininfo", "-tree", "-id", str(top)])
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
            if re.search(r"Parent window id: 0x[0-9a-f]+ \(the root window\)", tree):
                return under == top
            top = parent

    def key(self, *keys):
        """Presses keys in the focused window. Not with --window: a key that
        closes the window it was sent to leaves xdotool's key release
        nowhere to go, and the key repeats in the next window."""
        self._x.run(["xdotool", "key", "--clearmodifiers", *keys])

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
        self.click_until(window, x, y, lambda: self._windows.active_window() == window,
                         f"window {window} to be active after a click")

    def clipboard(self):
        return self._x.run(["xclip", "-o", "-selection", "clipboard"], check=False)

    def set_clipboard(self, text):
        # xclip stays, in the foreground, to serve the selection; it ends
        # when the next owner takes over or the session stops. (Not "-loops
        # 1": a window manager that keeps the clipboard, as mutter does,
        # reads it first, and xclip would be gone before the test reads.)
        process = self._spawn(["xclip", "-i", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE)
        process.stdin.write(text.encode())
        process.stdin.close()
        wait_for(lambda: self.clipboard() == text, what="the clipboard marker")

    def click_close_box(self, window):
        """Clicks the close box of window's frame until the window goes (a
        second time, as a user would, where mutter took the first click
        on a frame just shown for nothing); where the frame takes no
        synthetic clicks, closes it as a window list does."""
        if not not self._desktop.skip_reason("frame_clicks"):
            self._requests.close_window(window)
            return
        # The frame may come a moment after the window.
        wait_for(lambda: self._windows.frame_extents(window)[2], what="the window's frame")
        for attempt in (1, 2):
            left, top, width, _ = self._windows.outer_geometry(window)
            self._at_hands_pace()
            self._x.run(["xdotool", "mousemove", str(left + width - self._desktop.close_box_inset),
                      str(top + self._windows.frame_extents(window)[2] // 2), "click", "1"])
            try:
                wait_for(lambda: not self._windows.mapped(window), timeout=1.5, what="the window to close")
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
            was_left, was_top, _, _ = self._windows.outer_geometry(window)
            if not not self._desktop.skip_reason("frame_clicks"):
                self._x.run(["xdotool", "windowmove", "--sync", str(window), str(left), str(top)], check=False)
            else:
                grip = self.title_grip(window)
                self._at_hands_pace()
                self._x.run(["xdotool", "mousemove", str(grip[0]), str(grip[1]), "mousedown", "1"])
                for step in range(1, 6):
                    time.sleep(0.05)
                    self._x.run(["xdotool", "mousemove", str(grip[0] + (left - was_left) * step // 5),
                              str(grip[1] + (top - was_top) * step // 5)])
                self._x.run(["xdotool", "mouseup", "1"])
                # The pointer, left where the drag ended, is no part of any
                # window's picture.
                self._x.run(["xdotool", "mousemove", "0", "0"])
                self._wait_pointer_let_go()
            try:
                wait_for(lambda: self._windows.outer_geometry(window)[:2] == (left, top), timeout=3,
                         what=f"the drag from {was_left},{was_top} to {left},{top}")
                return
            except DesktopError:
                if attempt == 2 or self._windows.outer_geometry(window)[:2] != (was_left, was_top):
                    raise

    def _wait_pointer_let_go(self):
        """Until no program holds the pointer grabbed. mutter 48 keeps the
        grab of a move for a few milliseconds after the button came up,
        and the press of a click that comes meanwhile is its, not the
        window's: a user's next click never comes that soon."""
        xlib, connection = self._x.xlib()
        root = self._x.root()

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
        left, top, width, _ = self._windows.outer_geometry(window)
        return left + width // 2, top + self._windows.frame_extents(window)[2] // 2
