"""Enter and Escape, plain and with Shift, Ctrl or Alt held, in each window
with each control that can take the focus: real keys through the X server,
what happened read from the screen, the window manager and the timer log.

A modified Enter or Escape must change nothing at all; the plain keys are
the control group, proving that keys typed this way do arrive.
"""

import time
import unittest

import designed
from designed import ABOUT, OPTIONS, START_STOP, TIME_BOX, bounds, centre
from processes import DesktopError, wait_for, wait_still
from desktop_test_case import DesktopTestCase
from quentro_desktop import ABOVE, ZERO, tenths

MODIFIERS = ("shift", "ctrl", "alt")
KEYS = ("Return", "Escape")
# How long a key that should do nothing is given to do something anyway:
# a started stopwatch ticks, a window closes or opens well within it.
SETTLE = 0.3
# A blink of the time box's caret, on and off, at the desktops' usual
# rate: within it a focused box shows again what it showed before.
CARET_BLINK = 1.2


def empty_spot(form):
    """A spot in the window where no control lies (its bottom right
    corner): a button pressed and then released there takes the focus
    without being clicked."""
    return designed.free_spot(form)


class KeysTest(DesktopTestCase):
    # openbox would take Alt+Escape for itself; a desktop that does so
    # spares the program, but this suite is about what the program does.
    session_options = {"window_manager_keys": False}
    needed_checks = DesktopTestCase.needed_checks + ("pictures",)

    def setUp(self):
        super().setUp()
        self.names = {}

    # --- what the user sees ------------------------------------------------

    def observe(self, app):
        """Everything a modified key could change: which windows the desktop
        shows and in what order, their pixels, the main window's stacking
        state, the timer events."""
        windows = self.x.stacking()
        places = {window: self.x.client_geometry(window) for window in windows}
        if places:
            left, top = min(x for x, _, _, _ in places.values()), min(y for _, y, _, _ in places.values())
            right = max(x + width for x, _, width, _ in places.values())
            bottom = max(y + height for _, y, _, height in places.values())
            screen = self.x.grab(left, top, right - left, bottom - top)
        return {
            "windows": [self.name(app, window) for window in windows],
            "window ids": windows,
            "places": places,
            "pixels": {window: screen.crop(*place) for window, place in places.items()},
            "above": ABOVE in self.x.net_wm_state(app.main),
            "timer events": app.timer_events(),
        }

    def name(self, app, window):
        # A window of a program keeps its title: read each once.
        key = (app.process.pid, window)
        if key not in self.names:
            self.names[key] = self.x.prop(window, "WM_NAME")
        return self.names[key]

    def steady(self, app):
        """An observation once it holds still: the last repaint is done."""
        return wait_still(lambda: self.observe(app), "the windows to settle", timeout=5)

    def after_the_key(self, app, before):
        """An observation once a key has had SETTLE to act: the first that
        shows what before showed within a blink of the caret, which comes
        and goes in a focused time box on its own; else the last."""
        time.sleep(SETTLE)
        until = time.monotonic() + CARET_BLINK
        after = self.observe(app)
        while after != before and time.monotonic() < until:
            time.sleep(0.05)
            after = self.observe(app)
        return after

    def assertUnchanged(self, before, after):
        changes = [f"{name}: {before[name]} -> {after[name]}" for name in ("windows", "above", "timer events")
                   if before[name] != after[name]]
        if before["window ids"] != after["window ids"]:
            changes.append(f"window ids: {before['window ids']} -> {after['window ids']}")
        else:
            if before["places"] != after["places"]:
                changes.append(f"places: {before['places']} -> {after['places']}")
            for window, name in zip(before["window ids"], before["windows"]):
                was, now = before["pixels"][window], after["pixels"][window]
                if was != now:
                    differing = sum(1 for i in range(0, len(was), 3) if was[i:i + 3] != now[i:i + 3])
                    changes.append(f"{differing} pixels of {name} changed")
        if changes:
            self.fail("the key did something: " + "; ".join(changes))

    def box_ticked(self, dialog):
        # The check mark is black on the indicator's white square.
        left, top, _, _ = bounds("configure", "AlwaysOnTopCheck")
        width = self.x.client_geometry(dialog)[2]
        at = [((top + 3 + row) * width + left + 2 + col) * 3 for row in range(9) for col in range(9)]
        # A window just shown may not have drawn itself yet (under a
        # compositing window manager for a while): read it once the
        # indicator's white square is there.
        seen = []
        try:
            pixels = wait_for(lambda: (lambda p: seen.append(p) or (p if any(p[i:i + 3] == b"\xff\xff\xff" for i in at)
                                                                     else None))(self.x.client_pixels(dialog)),
                              what="the check box to be drawn")
        except DesktopError:
            colours = sorted({seen[-1][i:i + 3].hex() for i in at})
            raise DesktopError(f"the check box was not drawn: its indicator shows {colours}; the dialog is at "
                                f"{self.x.client_geometry(dialog)}, the windows stack {self.x.stacking()}") from None
        return any(pixels[i:i + 3] == b"\0\0\0" for i in at)

    # --- what the user does ------------------------------------------------

    def focus(self, app, form, control):
        """Gives control the focus the way a user can without pressing it: a
        click into the time box; on a button or the check box, the mouse
        pressed on it and released off it."""
        window = app.wait_window(form)
        if control == "TimeDisplayEdit":
            app.click(window, TIME_BOX)
            return
        x, y = centre(form, control)
        self.x.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "mousedown", "1",
                    "mousemove", "--window", str(window), *(str(v) for v in empty_spot(form)), "mouseup", "1"])

    def press(self, keys):
        self.x.key(keys)

    # --- programs opened to each window ------------------------------------

    def main_window_with_time_shown(self):
        """A program whose stopwatch has counted a little and is stopped, so
        that Reset and Start/Stop both show on the screen."""
        app = self.start(log_timer_events=True)
        app.click(app.main, START_STOP)
        self.assertEventually(lambda: app.timer_events() >= 5, "half a second of counting")
        app.click(app.main, START_STOP)
        self.stopped(app)
        return app

    def stopped(self, app):
        app.wait_stopped()

    def configure_open(self, app=None):
        app = app or self.start(log_timer_events=True)
        if app.window("configure") is None:
            app.click(app.wait_window("main"), OPTIONS)
        # Active and holding the keyboard before the first click or key:
        # some window managers take a moment to hand a new window the focus.
        self.x.activate(app.wait_window("configure"))
        return app

    def about_open(self):
        app = self.configure_open()
        app.click(app.window("configure"), ABOUT)
        app.wait_window("about")
        return app

    # --- the table ---------------------------------------------------------

    def modified_keys_do_nothing(self, form, controls, prepare):
        """Each control × each modifier × Enter and Escape. One program serves
        every row until a row changes something; the next row starts over."""
        app = None
        for control in controls:
            focused = False
            for modifier in MODIFIERS:
                for key in KEYS:
                    with self.subTest(window=form, focus=control, keys=f"{modifier}+{key}"):
                        if (modifier, key) == ("alt", "Escape"):
                            self.x.skip_unless_served("alt_escape")
                        if app is None:
                            app, focused = prepare(), False
                        if not focused:
                            self.focus(app, form, control)
                            focused = True
                            before = self.steady(app)
                        self.press(f"{modifier}+{key}")
                        after = self.after_the_key(app, before)
                        if after != before:
                            app.close()
                            app = None
                        self.assertUnchanged(before, after)
        return app

    def test_main_window(self):
        controls = ("TimeDisplayEdit", "StartStopButton", "ResetButton")
        app = self.modified_keys_do_nothing("main", controls, self.main_window_with_time_shown)
        app = app or self.main_window_with_time_shown()

        # The control group: Enter presses the focused push button; Escape,
        # and Enter in the time box, do nothing.
        for control, key in [(c, "Escape") for c in controls] + [("TimeDisplayEdit", "Return")]:
            with self.subTest(window="main", focus=control, keys=key):
                self.focus(app, "main", control)
                before = self.steady(app)
                self.press(key)
                self.assertUnchanged(before, self.after_the_key(app, before))

        with self.subTest(window="main", focus="StartStopButton", keys="Return"):
            self.focus(app, "main", "StartStopButton")
            events = app.timer_events()
            self.press("Return")
            self.assertEventually(lambda: app.timer_events() >= events + 3, "the stopwatch to start")
            self.press("Return")
            self.stopped(app)
            self.assertGreater(tenths(app.read_time()), 0)

        with self.subTest(window="main", focus="ResetButton", keys="Return"):
            self.focus(app, "main", "ResetButton")
            self.press("Return")
            self.assertEventually(lambda: app.read_time() == ZERO, "the time to be reset")

    def test_main_window_while_counting(self):
        # A modified Enter or Escape on Start/Stop does not stop a running
        # stopwatch either.
        app = self.start(log_timer_events=True)
        app.click(app.main, START_STOP)
        for modifier in MODIFIERS:
            for key in KEYS:
                with self.subTest(window="main", focus="StartStopButton", keys=f"{modifier}+{key}"):
                    self.focus(app, "main", "StartStopButton")
                    self.press(f"{modifier}+{key}")
                    time.sleep(SETTLE)
                    events = app.timer_events()
                    try:
                        wait_for(lambda: app.timer_events() >= events + 3, timeout=5, what="more timer events")
                    except DesktopError:
                        app.click(app.main, START_STOP)
                        self.fail("the stopwatch stopped")

    def test_configure_dialog(self):
        controls = ("OKButton", "CancelButton", "AlwaysOnTopCheck", "AboutButton")
        app = self.modified_keys_do_nothing("configure", controls, self.configure_open)
        app = app or self.start(log_timer_events=True)

        # The control group. The box is set the other way from the main
        # window's state first, so that OK shows by changing it and Cancel
        # by leaving it.
        for control in controls:
            for key in KEYS:
                with self.subTest(window="configure", focus=control, keys=key):
                    self.configure_open(app)
                    dialog = app.window("configure")
                    above = ABOVE in self.x.net_wm_state(app.wait_window("main"))
                    if self.box_ticked(dialog) == above:
                        self.x.click_until(dialog, *centre("configure", "AlwaysOnTopCheck"),
                                           lambda: self.box_ticked(dialog) != above, "the box to change")
                    self.focus(app, "configure", control)
                    self.press(key)
                    if control == "AboutButton" and key == "Return":
                        about = app.wait_window("about")
                        self.assertIsNotNone(app.window("configure"))
                        app.click(about, centre("about", "OKButton"))
                        self.assertEventually(lambda: app.window("about") is None, "the About box to close")
                        continue
                    self.assertEventually(lambda: app.window("configure") is None, "the dialog to close")
                    applied = key == "Return" and control in ("OKButton", "AlwaysOnTopCheck")
                    main = app.wait_window("main")
                    self.assertEqual(ABOVE in self.x.net_wm_state(main), above != applied,
                                     "OK applies the box, Cancel does not")
                    self.assertIsNone(app.window("about"))

    def test_about_box(self):
        app = self.modified_keys_do_nothing("about", ("OKButton",), self.about_open)
        app = app or self.about_open()

        with self.subTest(window="about", focus="OKButton", keys="Escape"):
            self.focus(app, "about", "OKButton")
            before = self.steady(app)
            self.press("Escape")
            time.sleep(SETTLE)
            self.assertUnchanged(before, self.observe(app))

        with self.subTest(window="about", focus="OKButton", keys="Return"):
            self.focus(app, "about", "OKButton")
            self.press("Return")
            self.assertEventually(lambda: app.window("about") is None, "the About box to close")
            self.assertIsNotNone(app.window("configure"))


if __name__ == "__main__":
    unittest.main()
