"""The desktop's own window controls leave the program as a user expects
it, one thing with nothing lost: "Show desktop" on and off, and left from
the taskbar or by Alt+Tab; shading each window; another workspace and
back, a window sent to another one or to all of them; keep above and below
from the window menu; the taskbar's click on the active program; and a
minimized program under all of these. What the window manager shows is
read after every control, and again once the program is whole again."""

import time
import unittest

from designed import ALWAYS_ON_TOP, CONFIGURE_OK, OPTIONS, START_STOP
from desktop_test_case import DesktopTestCase
from quentro_desktop import ABOVE, HIDDEN
import three_windows
from x_windows import ALL_WORKSPACES

BELOW = "_NET_WM_STATE_BELOW"
SHADED = "_NET_WM_STATE_SHADED"
# How long a user takes at least to see what a control did before going on.
PACE = 0.5
# Who may be active after a control: the main window, the About box (active
# before), the window the control was used on, or whichever of the
# program's windows the desktop chose.
MAIN, BEFORE, USED, ANY = "main", "before", "used", "any"


class WindowControlsTest(DesktopTestCase):
    """Each of the desktop's own window controls, one row each, used on the
    program as a user has it: counting, Configure and the About box open,
    the About box active. Afterwards every window is shown where it was, on
    one workspace, the count goes on, the main window stays on top as the
    last OK said, and the right window is active."""

    needed_checks = ("input", "window_manager_state")

    def setUp(self):
        super().setUp()
        if self.x.serves("workspaces"):
            self.x.set_workspace_count(2)

    def start_program(self, on_top):
        self.on_top = on_top
        self.app = app = self.start(log_timer_events=True)
        if on_top:
            app.click(app.main, OPTIONS)
            app.click(app.wait_window("configure"), ALWAYS_ON_TOP)
            app.click(app.wait_window("configure"), CONFIGURE_OK)
            self.assertEventually(lambda: ABOVE in self.x.net_wm_state(app.main), "the main window to stay on top")
        app.click(app.main, START_STOP)
        self.windows = windows = three_windows.open_both_dialogs(self, app)
        self.x.drag(windows["about"], 600, 420)
        self.x.activate(windows["about"])
        self.places = three_windows.places(self.x, windows)

    def shown(self):
        return three_windows.shown(self.x, self.app, self.windows)

    def assertShown(self, forms, what):
        self.assertEventually(lambda: self.shown() == set(forms),
                              f"{what}: {sorted(forms)} shown (shown: {sorted(self.shown())})", timeout=5)

    def assertWholeAgain(self, active, used, on_top):
        """What every row ends with."""
        app, windows = self.app, self.windows
        self.assertShown(windows, "the program whole again")
        self.assertEventually(lambda: three_windows.places(self.x, windows) == self.places,
                              f"the windows back at {self.places}")
        workspaces = {form: self.x.workspace_of(window) for form, window in windows.items()}
        self.assertEqual(len(set(workspaces.values())), 1, f"the windows on workspaces {workspaces}")
        expected = {MAIN: {windows["main"]}, BEFORE: {windows["about"]},
                    USED: {windows[used]} if used else set(), ANY: set(windows.values())}
        wanted = set().union(*(expected[who] for who in active))
        self.assertEventually(lambda: self.x.active_window() in wanted,
                              f"one of {sorted(active)} to be active (active: {self.x.active_window()})")
        self.assertEqual(ABOVE in self.x.net_wm_state(windows["main"]), on_top, "the stay-on-top state")
        self.assertNotIn(HIDDEN, self.x.net_wm_state(windows["main"]))
        events = app.timer_events()
        self.assertEventually(lambda: app.timer_events() >= events + 3, "the count to go on")

    def hidden_while_the_desktop_shows(self):
        if self.served("show_desktop_hides", "the windows hidden while the desktop is shown"):
            self.assertShown((), "while the desktop is shown")

    # --- the controls, each ending with the program as it was ----------------

    def show_desktop(self):
        self.x.show_desktop(True)
        self.hidden_while_the_desktop_shows()
        time.sleep(PACE)

    def show_desktop_off(self, used):
        self.show_desktop()
        self.x.show_desktop(False)

    def show_desktop_left_from_the_taskbar(self, used):
        self.show_desktop()
        main = self.windows["main"]
        self.x.restore(main)
        self.assertEventually(lambda: self.x.active_window() == main, "the main window, from the taskbar, active")
        self.assertShown(self.windows, "the program back")
        # KWin goes on showing the desktop when a window kept above the
        # others is activated (it never hid that one): the user ends it.
        if self.x.showing_desktop():
            self.x.show_desktop(False)

    def show_desktop_left_by_alt_tab(self, used):
        self.show_desktop()
        self.x.key("alt+Tab")
        self.assertEventually(lambda: not self.x.showing_desktop(), "the desktop to be shown no more")

    def shade_and_unshade(self, used):
        window = self.windows[used]
        self.x.shade(window, True)
        self.assertEventually(lambda: SHADED in self.x.net_wm_state(window), f"{used} rolled up")
        self.assertShown(set(self.windows) - {used}, f"{used} rolled up")
        time.sleep(PACE)
        self.assertShown(set(self.windows) - {used}, f"{used} rolled up, a moment later")
        self.x.shade(window, False)

    def another_workspace_and_back(self, used):
        self.x.switch_workspace(1)
        self.assertShown((), "on another workspace")
        time.sleep(PACE)
        self.x.switch_workspace(0)

    def sent_to_another_workspace(self, used):
        self.x.send_to_workspace(self.windows[used], 1)
        self.assertEventually(lambda: {self.x.workspace_of(w) for w in self.windows.values()} == {1},
                              "the program's windows all on workspace 1")
        self.assertShown((), "the program on another workspace")
        self.x.switch_workspace(1)
        self.assertShown(self.windows, "the program's workspace")
        self.x.send_to_workspace(self.windows[used], 0)
        self.assertEventually(lambda: {self.x.workspace_of(w) for w in self.windows.values()} == {0},
                              "the program's windows all back on workspace 0")
        self.x.switch_workspace(0)

    def on_all_workspaces(self, used):
        self.x.send_to_workspace(self.windows[used], ALL_WORKSPACES)
        self.assertEventually(lambda: {self.x.workspace_of(w) for w in self.windows.values()} == {ALL_WORKSPACES},
                              "the program's windows all on every workspace")
        self.x.switch_workspace(1)
        self.assertShown(self.windows, "on another workspace")
        self.x.switch_workspace(0)
        self.x.send_to_workspace(self.windows[used], 0)
        self.assertEventually(lambda: {self.x.workspace_of(w) for w in self.windows.values()} == {0},
                              "the program's windows all on workspace 0 only")

    def kept_above_and_below(self, used):
        window = self.windows[used]
        for state, keep in ((ABOVE, self.x.keep_above), (BELOW, self.x.keep_below)):
            was = state in self.x.net_wm_state(window)
            keep(window, not was)
            self.assertEventually(lambda: (state in self.x.net_wm_state(window)) != was, f"{state} on {used}")
            self.assertShown(self.windows, f"{state} on {used}")
            keep(window, was)
            self.assertEventually(lambda: (state in self.x.net_wm_state(window)) == was, f"{state} on {used} undone")

    def taskbar_clicks_on_the_active_program(self, used):
        # The taskbar's entry is the main window's: it minimizes the program
        # when that is active, and restores it with the next click.
        self.x.activate(self.windows["main"])
        self.x.minimize(self.windows["main"])
        self.assertShown((), "minimized")
        time.sleep(PACE)
        self.x.restore(self.windows["main"])

    def minimized_under_the_other_controls(self, used):
        main = self.windows["main"]
        self.x.minimize(main)
        self.assertShown((), "minimized")
        controls = [(lambda: self.x.show_desktop(True), lambda: self.x.show_desktop(False))]
        if self.x.serves("workspaces"):
            controls.append((lambda: self.x.switch_workspace(1), lambda: self.x.switch_workspace(0)))
        for control, undo in controls:
            control()
            time.sleep(PACE)
            undo()
            time.sleep(PACE)
            self.assertShown((), "still minimized")
            self.assertIn(HIDDEN, self.x.net_wm_state(main))
        self.x.restore(main)

    ROWS = [
        # control, the window it is used on, AlwaysOnTop, who may be active
        # afterwards, what the desktop must serve for it
        ("show_desktop_off", None, False, (MAIN,), ()),
        ("show_desktop_off", None, True, (MAIN,), ()),
        ("show_desktop_left_from_the_taskbar", None, False, (MAIN,), ()),
        ("show_desktop_left_from_the_taskbar", None, True, (MAIN,), ()),
        ("show_desktop_left_by_alt_tab", None, False, (MAIN,), ("window_switcher_keys",)),
        ("shade_and_unshade", "main", False, (BEFORE, USED), ("shading",)),
        ("shade_and_unshade", "configure", False, (BEFORE, USED), ("shading",)),
        ("shade_and_unshade", "about", True, (BEFORE, USED), ("shading",)),
        ("another_workspace_and_back", None, False, (ANY,), ("workspaces",)),
        ("sent_to_another_workspace", "main", False, (ANY,), ("workspaces",)),
        ("sent_to_another_workspace", "configure", True, (ANY,), ("workspaces",)),
        ("on_all_workspaces", "about", False, (ANY,), ("workspaces",)),
        ("kept_above_and_below", "main", False, (BEFORE,), ()),
        ("kept_above_and_below", "configure", True, (BEFORE,), ()),
        ("taskbar_clicks_on_the_active_program", None, False, (MAIN,), ()),
        ("minimized_under_the_other_controls", None, True, (MAIN,), ()),
    ]

    def test_the_desktops_own_window_controls_leave_the_program_whole(self):
        # One program for the rows while it stays whole, as each row leaves
        # it; a fresh one after a row that failed, and for the rows with the
        # main window on top.
        self.app = None
        for control, used, on_top, active, needs in sorted(self.ROWS, key=lambda row: row[2]):
            with self.subTest(control=control, window=used, always_on_top=on_top):
                self.x.skip_unless_served(*needs)
                whole = False
                try:
                    if self.app is None or self.on_top != on_top:
                        if self.app:
                            self.app.close()
                        self.start_program(on_top)
                    else:
                        self.x.activate(self.windows["about"])
                    getattr(self, control)(used)
                    self.assertWholeAgain(active, used, on_top)
                    whole = True
                finally:
                    if not whole:
                        if self.app:
                            self.app.close()
                        self.app = None
                        self.x.show_desktop(False)
                        self.x.switch_workspace(0)


if __name__ == "__main__":
    unittest.main()
