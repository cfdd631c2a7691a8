"""What a session asks of the window manager as a desktop's own controls
ask it: a taskbar's minimize, restore, activation and Close, the "Show
desktop" button, a pager's workspaces, and the window menu's shading,
keep above and below and "on all workspaces". Each is the client message
(or the xdotool call sending it) that those controls send, from a pager
or taskbar (source 2), unknown to the program."""

import ctypes

from processes import DesktopError, wait_for
from x_library import ClientMessage

# _NET_WM_STATE's actions, and who asks: a pager or taskbar, as a
# desktop's own controls do.
REMOVE, ADD = 0, 1
FROM_PAGER = 2


class XRequests:
    """Part of XSession: the window manager requests, over the session's
    connection; waits for their effect where the desktop's windows show it.
    Reads nothing of the program."""

    def __init__(self, connection, windows):
        self._x, self._windows = connection, windows

    def minimize(self, window):
        """Minimizes window as a taskbar does (WM_CHANGE_STATE, Iconic)."""
        self._x.run(["xdotool", "windowminimize", str(window)], check=False)

    def restore(self, window):
        """Restores the program whose taskbar entry is window, as a taskbar
        does: asks the window manager to activate that window (which
        brings the program's minimized windows back), and returns."""
        self._x.run(["xdotool", "windowactivate", str(window)], check=False)

    def activate(self, window):
        """Activates window as a taskbar does, and waits until it is the
        active one; asks again if the window manager let the request go
        (xdotool's own --sync can wait for ever then)."""
        for attempt in range(3):
            self._x.run(["xdotool", "windowactivate", str(window)], check=False)
            try:
                # Active as the window manager says, and holding the keyboard
                # focus: keys typed next go to it.
                wait_for(lambda: self._windows.active_window() == window and self._windows.focused_window() == window, timeout=3,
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
        self.set_window_state(window, "ABOVE", above)

    def keep_below(self, window, below):
        """Sets or clears the window menu's "Always below" ("Keep below")
        (_NET_WM_STATE_BELOW)."""
        self.set_window_state(window, "BELOW", below)

    def shade(self, window, shaded):
        """Rolls the window up to its title bar, or down again, as the
        window menu's Shade does (_NET_WM_STATE_SHADED)."""
        self.set_window_state(window, "SHADED", shaded)

    def set_window_state(self, window, state, on):
        self._send_to_root(window, b"_NET_WM_STATE", [ADD if on else REMOVE, self._x.atom(f"_NET_WM_STATE_{state}"),
                                                       0, FROM_PAGER])

    def show_desktop(self, on):
        """Turns "Show desktop" on or off, as the desktop's button does
        (_NET_SHOWING_DESKTOP)."""
        self._send_to_root(self._x.root(), b"_NET_SHOWING_DESKTOP", [1 if on else 0])

    def set_workspace_count(self, count):
        """Asks for that many workspaces, as a pager's settings do
        (_NET_NUMBER_OF_DESKTOPS), and waits until there are."""
        self._send_to_root(self._x.root(), b"_NET_NUMBER_OF_DESKTOPS", [count])
        wait_for(lambda: self._windows.workspace_count() == count, what=f"{count} workspaces")

    def switch_workspace(self, number):
        """Switches to workspace number (from 0), as a pager does
        (_NET_CURRENT_DESKTOP), and waits until the desktop says so."""
        self._send_to_root(self._x.root(), b"_NET_CURRENT_DESKTOP", [number, 0])
        wait_for(lambda: self._windows.current_workspace() == number, what=f"workspace {number} to be the current one")

    def send_to_workspace(self, window, number):
        """Puts window on workspace number, or on every workspace with
        x_windows.ALL_WORKSPACES, as the window menu's "Move to workspace" and
        "Always on visible workspace" do (_NET_WM_DESKTOP); the desktop
        stays where it is."""
        self._send_to_root(window, b"_NET_WM_DESKTOP", [number, FROM_PAGER])

    def _send_to_root(self, window, message_type, data):
        xlib, connection = self._x.xlib()
        message = ClientMessage(type=33, send_event=1, window=window, format=32,  # ClientMessage
                                 message_type=xlib.XInternAtom(connection, message_type, 0))
        for i, value in enumerate(data):
            message.data[i] = value
        substructure_notify_and_redirect = (1 << 19) | (1 << 20)
        xlib.XSendEvent(connection, xlib.XDefaultRootWindow(connection), 0, substructure_notify_and_redirect,
                        ctypes.byref(message))
        xlib.XFlush(connection)
