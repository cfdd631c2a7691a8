"""What a desktop reads from the program's windows: every X property of the
main window through AlwaysOnTop and back, and which windows ask to stay
off the taskbar and the pager."""

import unittest

from designed import ABOUT, ABOUT_OK, ALWAYS_ON_TOP, CANCEL, CONFIGURE_OK, OPTIONS
from desktop_test_case import DesktopTestCase, needs
from quentro_desktop import ABOVE, TITLE

SKIP = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}

# Properties that change on any user action, whatever the program does:
# - _NET_WM_USER_TIME: Qt stamps it with the time of every key press and
#   click the window receives, and the test clicks.
# _NET_WM_STATE is compared on its own: AlwaysOnTop changes exactly its
# ABOVE.
VOLATILE = {"_NET_WM_USER_TIME", "_NET_WM_STATE"}

# What a taskbar, a pager and the window manager read from the main window:
# each must be there before the change (so that "equal after" means kept).
# WM_TRANSIENT_FOR is absent on a main window, and must stay absent.
EXPECTED = ("_NET_WM_ICON", "_NET_WM_ICON_NAME", "WM_NAME", "_NET_WM_NAME", "WM_CLASS", "WM_HINTS",
            "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS", "WM_CLIENT_LEADER", "_NET_WM_WINDOW_TYPE", "WM_PROTOCOLS",
            "_NET_WM_PID")


class WindowPropertiesTest(DesktopTestCase):
    program_per_test = True

    def configure(self, *clicks):
        app = self.app
        app.click(app.wait_window("main"), OPTIONS)
        dialog = app.wait_window("configure")
        for place in clicks:
            app.click(dialog, place)
        self.assertEventually(lambda: app.window("configure") is None, "the dialog to close")
        # Found again by name and program rather than assumed the same.
        return app.refresh_main()

    def assertSameExcept(self, before, after, ignored):
        """Every property equal but the ignored ones; a failure lists each
        property that differs with its value before and after."""
        names = (set(before) | set(after)) - ignored
        changed = {name: (before.get(name, "(absent)"), after.get(name, "(absent)"))
                   for name in sorted(names) if before.get(name) != after.get(name)}
        if changed:
            self.fail("changed:\n" + "\n".join(f"{name}: {was!r} -> {now!r}" for name, (was, now) in changed.items()))

    def states(self, properties):
        return set(properties.get("_NET_WM_STATE", "").replace("(ATOM)", "").replace(",", " ").split())

    def test_always_on_top_keeps_every_property_but_the_above_state(self):
        before = self.x.properties(self.app.main)
        for name in EXPECTED:
            self.assertIn(name, before)
        self.assertNotIn("WM_TRANSIENT_FOR", before)
        self.assertEqual(before["_NET_WM_ICON_NAME"], f'(UTF8_STRING) "{TITLE}"')
        self.assertNotIn(ABOVE, before["_NET_WM_STATE"])

        with self.subTest("ticked, OK"):
            after = self.x.properties(self.configure(ALWAYS_ON_TOP, CONFIGURE_OK))
            self.assertSameExcept(before, after, VOLATILE)
            # KWin adds its older name for the same state.
            self.assertIn(self.states(after) - self.states(before), ({ABOVE}, {ABOVE, "_NET_WM_STATE_STAYS_ON_TOP"}))
            self.assertEqual(self.states(before) - self.states(after), set())
        with self.subTest("unticked, OK"):
            after = self.x.properties(self.configure(ALWAYS_ON_TOP, CONFIGURE_OK))
            self.assertSameExcept(before, after, VOLATILE - {"_NET_WM_STATE"})

    @needs("dialogs_skip_taskbar")
    def test_the_dialogs_stay_off_the_taskbar_and_pager_each_time_they_are_shown(self):
        app = self.app
        self.assertFalse(self.x.net_wm_state(app.main) & SKIP, "the main window has a taskbar entry")

        # Each dialog is shown once after each way of closing it, and once more.
        dialogs = [
            ("configure", lambda: app.click(app.wait_window("main"), OPTIONS),
             [("OK", lambda d: app.click(d, CONFIGURE_OK)), ("Cancel", lambda d: app.click(d, CANCEL)),
              ("close box", self.x.click_close_box)]),
            ("about", lambda: app.click(app.wait_window("configure"), ABOUT),
             [("OK", lambda a: app.click(a, ABOUT_OK)), ("close box", self.x.click_close_box)]),
        ]
        for form, open_it, closings in dialogs:
            for shown, (how, close) in enumerate(closings + [("nothing", None)], start=1):
                with self.subTest(window=form, shown=shown):
                    open_it()
                    dialog = app.wait_window(form)
                    self.assertEventually(lambda: SKIP <= self.x.net_wm_state(dialog), "SKIP_TASKBAR and SKIP_PAGER")
                if close:
                    close(dialog)
                    self.assertEventually(lambda: app.window(form) is None, f"{how} to close {form}")

        self.assertFalse(self.x.net_wm_state(app.refresh_main()) & SKIP, "the main window has a taskbar entry")


if __name__ == "__main__":
    unittest.main()
