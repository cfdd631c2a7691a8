"""What a session asks of the window manager as a desktop's own controls
ask it: a taskbar's minimize, restore, activation and Close, and the
window menu's keep above. Each is the client message (or the xdotool call
sending it) that those controls send, from a pager or taskbar (source 2),
unknown to the program."""

import ctypes

from processes import DesktopError, wait_for
from x_library import ClientMessage

# _NET_WM_STATE's actions, and who asks: a pager or taskbar, as a
# desktop's own controls do.
REMOVE, ADD = 0, 1
FROM_PAGER = 2


class XRequests:
    """Part of XSession: the window manager requests. Uses the session's
    run(), its X connection and what it reads of the windows."""

    def minimize(self, window):
        """Minimizes window as a taskbar does (WM_CHANGE_STATE, Iconic)."""
        self.run(["xdotool", "windowminimize", str(window)], check=False)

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

    def close_window(self, window):
        """Asks the window manager to close window, as a taskbar's or window
        list's Close does (_NET_CLOSE_WINDOW)."""
        self._send_to_root(window, b"_NET_CLOSE_WINDOW", [0, FROM_PAGER])

    def keep_above(self, window, above):
        """Sets or clears "Always on top" ("Keep above") as the window
        manager's own window menu does, unknown to the program
        (_NET_WM_STATE_ABOVE)."""
        self._connect()
        state = self._xlib.XInternAtom(self._connection, b"_NET_WM_STATE_ABOVE", 0)
        self._send_to_root(window, b"_NET_WM_STATE", [ADD if above else REMOVE, state, 0, FROM_PAGER])

    def _send_to_root(self, window, message_type, data):
        self._connect()
        xlib, connection = self._xlib, self._connection
        message = ClientMessage(type=33, send_event=1, window=window, format=32,  # ClientMessage
                                 message_type=xlib.XInternAtom(connection, message_type, 0))
        for i, value in enumerate(data):
            message.data[i] = value
        substructure_notify_and_redirect = (1 << 19) | (1 << 20)
        xlib.XSendEvent(connection, xlib.XDefaultRootWindow(connection), 0, substructure_notify_and_redirect,
                        ctypes.byref(message))
        xlib.XFlush(connection)
