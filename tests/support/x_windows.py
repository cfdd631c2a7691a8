"""What a session reads of the windows, as a desktop's own tools show them
(xdotool, xprop, xwininfo): which windows are shown, their properties, the
window manager's state and the windows' places."""

import re
import time

from processes import DesktopError, wait_for

# _NET_WM_DESKTOP of a window on every workspace.
ALL_WORKSPACES = 0xFFFFFFFF


class XWindows:
    """Part of XSession: its windows as the desktop shows them, read with
    the desktop's own tools over the session's connection. Asks the window
    manager for nothing."""

    def __init__(self, connection, desktop):
        self._x, self.desktop = connection, desktop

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
        return [int(w) for w in self._x.run(argv, check=False).split()]

    def shown_windows(self, pid):
        """The windows of process pid the screen shows whole: mapped, not
        minimized (mutter keeps a minimized window mapped, and only marks
        it hidden), not rolled up to their title bars and on the current
        workspace (KWin on Wayland keeps the X windows of other workspaces
        mapped)."""
        current = self.current_workspace()
        shown = []
        for window in self.visible_windows(pid=pid):
            states, workspace = self.states_and_workspace(window)
            if ({"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SHADED"} & states or
                    workspace not in (None, current, ALL_WORKSPACES)):
                continue
            shown.append(window)
        return shown

    def states_and_workspace(self, window):
        """The window's _NET_WM_STATE and its _NET_WM_DESKTOP (see
        workspace_of), read at once."""
        said = self._x.run(["xprop", "-id", str(window), "_NET_WM_STATE", "_NET_WM_DESKTOP"], check=False)
        workspace = re.search(r"_NET_WM_DESKTOP\(CARDINAL\) = (\d+)", said)
        return set(re.findall(r"_NET_WM_STATE_\w+", said)), int(workspace.group(1)) if workspace else None

    def on_screen(self, window):
        """Whether the window manager shows window, in its normal state
        (ICCCM's WM_STATE) and not hidden. A window just mapped need not be
        shown yet: mutter 48 keeps it hidden, below a window of its own that
        takes every click, until its frame is drawn."""
        said = self._x.run(["xprop", "-id", str(window), "WM_STATE", "_NET_WM_STATE"], check=False)
        return "window state: Normal" in said and "_NET_WM_STATE_HIDDEN" not in said

    def iconic(self, window):
        """Whether the window manager keeps the window iconic (ICCCM's
        WM_STATE), for whatever reason: minimized, rolled up, on another
        workspace or hidden while the desktop is shown."""
        return "window state: Iconic" in self._x.run(["xprop", "-id", str(window), "WM_STATE"], check=False)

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
            states = [self._x.run(["xprop", "-id", str(w), "WM_STATE", "_NET_WM_STATE"], check=False).replace("\n", " ")
                      for w in candidates()]
            ended = self.desktop.ended() or f"the desktop still runs, {self.desktop.waiting()}"
            raise DesktopError(f"{error}; mapped: {states or 'none'}; {ended}") from None

    def prop(self, window, name):
        """The value of one property as xprop prints it, or None."""
        out = self._x.run(["xprop", "-id", str(window), name], check=False)
        if "not found" in out or "no such atom" in out or "=" not in out and ":" not in out:
            return None
        return out.split("=", 1)[1].strip() if "=" in out else out.split(":", 1)[1].strip()

    def properties(self, window):
        """Every property of window as xprop prints it: name -> value text."""
        found = {}
        name = None
        for line in self._x.run(["xprop", "-id", str(window)]).splitlines():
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
            found["_NET_WM_ICON"] = self._x.run(["xprop", "-id", str(window), "-f", "_NET_WM_ICON", "32c",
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
        return "IsViewable" in self._x.run(["xwininfo", "-id", str(window)], check=False)

    def focused_window(self):
        return int(self._x.run(["xdotool", "getwindowfocus"], check=False).strip() or 0)

    def active_window(self):
        return int(self._x.run(["xdotool", "getactivewindow"], check=False).strip() or 0)

    def stacking(self):
        """Managed windows, bottom to top."""
        value = self._x.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False)
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", value)]

    def client_geometry(self, window):
        """(x, y, width, height) of the client area on the screen."""
        out = self._x.run(["xwininfo", "-id", str(window)])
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

    def _root_cardinal(self, name):
        value = self._x.run(["xprop", "-root", name], check=False)
        found = re.search(r"= (\d+)", value)
        return int(found.group(1)) if found else None

    def workspace_count(self):
        return self._root_cardinal("_NET_NUMBER_OF_DESKTOPS")

    def current_workspace(self):
        """The current workspace (from 0); the first where the window
        manager names none (mutter on Wayland does not until the first
        switch)."""
        return self._root_cardinal("_NET_CURRENT_DESKTOP") or 0

    def showing_desktop(self):
        """Whether the desktop says it is showing the desktop."""
        return bool(self._root_cardinal("_NET_SHOWING_DESKTOP"))

    def workspace_of(self, window):
        """The workspace the window is on (from 0), ALL_WORKSPACES where it
        is on every one, or None where the window manager says nothing."""
        value = self.prop(window, "_NET_WM_DESKTOP")
        return int(value) if value and value.isdigit() else None
