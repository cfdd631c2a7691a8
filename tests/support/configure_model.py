"""What the user should see of AlwaysOnTop, as the Configure dialog and
the window menu leave it."""


class ConfigureModel:
    """The box as the user ticks it, the main window's style as the last OK
    applied it, and whether the window manager keeps the window above the
    others (_NET_WM_STATE_ABOVE: the last OK's, or the window menu's since).
    The one statement of that rule for the desktop suites that check the
    program against it; it drives nothing."""

    def __init__(self):
        self.box = False
        self.on_top = False
        self.above = False

    def tick(self):
        self.box = not self.box

    def ok(self):
        """OK applies the box, whatever the window menu set; whether the
        style changed (the program then activates its main window)."""
        changed = self.box != self.on_top
        self.on_top = self.above = self.box
        return changed

    def leave(self):
        """Cancel, Escape or the close box: nothing changes, and the box
        keeps what the user left in it, for the next OK to apply."""

    def keep_above(self, above):
        """The window menu's "Always on top", which the program never sees."""
        self.above = above
