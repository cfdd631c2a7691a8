"""What a session reads of the screen's pixels, straight from the X server,
as a screenshot does."""

import ctypes

from pictures import Picture
from processes import DesktopError, wait_still


class XScreen:
    """Part of XSession: the screen's pixels, read over the session's
    connection. A window's pixels it finds where the windows part places
    the window, and reads as the desktop lets them be read (through the
    root, or from the window itself); without those, only the screen's
    rectangles (grab)."""

    def __init__(self, connection, size, windows=None, desktop=None):
        self._x, (self.width, self.height) = connection, size
        self._windows, self._desktop = windows, desktop

    def grab(self, left=0, top=0, width=None, height=None):
        """A rectangle of the screen now (all of it by default), read
        straight from the server."""
        width = self.width - left if width is None else width
        height = self.height - top if height is None else height
        return self._read(self._x.root(), left, top, width, height, left, top)

    def _read(self, drawable, x, y, width, height, left, top):
        """The pixels of a rectangle of a window (the root: the screen), as
        a picture placed at left, top on the screen."""
        xlib, connection = self._x.xlib()
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = xlib.XGetImage(connection, drawable, x, y, width, height, all_planes, z_pixmap)
        if not image:
            raise DesktopError(f"window {drawable:#x} has no {width}x{height} rectangle at {x},{y}")
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or info.byte_order != 0:
                raise DesktopError(f"unexpected screen format: {info.bits_per_pixel} bits, order {info.byte_order}")
            stride = info.bytes_per_line
            raw = ctypes.string_at(info.data, stride * info.height)
        finally:
            xlib.XDestroyImage(image)
        # Each pixel: blue, green, red, unused.
        pixels = b"".join(raw[row * stride:row * stride + width * 4] for row in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        return Picture(left, top, width, height, bytes(rgb))

    def grab_window(self, window, frame=False):
        """The window's client area (with its frame where asked) as the
        screen shows it. Where the root holds no picture of the screen (a
        rootless XWayland), the client area is read from the window itself,
        which keeps its own: what the screen shows of it where nothing
        covers it."""
        self._redamage(window)
        x, y, width, height = self._windows.outer_geometry(window) if frame else self._windows.client_geometry(window)
        if self._desktop.root_screenshots:
            return self.grab(x, y, width, height)
        if frame:
            raise DesktopError(f"{self._desktop.name} draws the frames where nothing reads them: "
                               f"{self._desktop.skips['pictures']}")
        return self._read(window, 0, 0, width, height, x, y)

    def still_window(self, window, frame=False, timeout=15):
        """The window once the screen shows it still (wait_still)."""
        return wait_still(lambda: self.grab_window(window, frame), "the window to stop changing", timeout,
                          key=lambda picture: picture.rgb)

    def client_pixels(self, window, screen=None):
        """The client area of window as raw RGB bytes, row by row, cut from
        screen (a grab that holds it) or from a fresh grab."""
        if not screen:
            self._redamage(window)
        x, y, width, height = self._windows.client_geometry(window)
        return (screen or self.grab(x, y, width, height)).crop(x, y, width, height)

    def _redamage(self, window):
        """Where the desktop misses repaints (see the table), tells its
        compositor that all of window changed, so that the next frame it
        shows holds what the program last drew. Copying the window onto
        itself changes none of its pixels: whatever the program failed to
        draw stays undrawn."""
        if not self._desktop.misses_repaints:
            return
        _, _, width, height = self._windows.client_geometry(window)
        xlib, connection = self._x.xlib()
        context = xlib.XCreateGC(connection, window, 0, None)
        xlib.XSetGraphicsExposures(connection, context, 0)
        xlib.XCopyArea(connection, window, window, context, 0, 0, width, height, 0, 0)
        xlib.XFreeGC(connection, context)
        xlib.XSync(connection, 0)
