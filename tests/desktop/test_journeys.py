"""Journeys: random sequences of what a user does across the three windows,
and with the desktop's own window controls around them (journey_controls),
with what a user relies on checked after every step.

Each run draws its steps from a seed: QUENTRO_JOURNEY_SEED (a number, or
"random" for a fresh one; by default one of each desktop's own, so that
every desktop walks a journey of its own), QUENTRO_JOURNEY_STEPS how many
(200 by default). A failure prints the seed, the steps up to it and what the
screen and the window manager showed against what the program should
show; the same seed replays the same journey.

After every step, a model of the program says, and the desktop must show:
which of the program's windows are on the screen, which one is active (at
most one, the one the program hands the activation to, or where a
control of the desktop's leaves that to the desktop, one of the program's
windows the desktop shows, or none), the main window's stay-on-top state
against the last OK (or the window menu's since), a main window that
stays on top above every dialog, no dialog on the taskbar or pager, the
dialogs where they were left, which windows are rolled up or kept above
or below, the program's windows all on one workspace, and the process
alive. The time, copied as a user copies it, is the number of timer
events since the last Reset: never more, never fewer once stopped, never
going backwards while running.
"""

import os
import random
import time
import unittest
import zlib

from configure_model import ConfigureModel
import designed
from designed import (ABOUT, ABOUT_OK, ALWAYS_ON_TOP, CANCEL, CONFIGURE_OK, OPTIONS, RESET, START_STOP)
from journey_controls import DESKTOPS_CHOICE, USER_PACE, ControlSteps
from processes import DesktopError, wait_for, wait_still
from desktop_test_case import DesktopTestCase
from quentro_desktop import ABOVE, HIDDEN, read_time, tenths
from pictures import keep
from x_windows import ALL_WORKSPACES

SEED = os.environ.get("QUENTRO_JOURNEY_SEED")
STEPS = int(os.environ.get("QUENTRO_JOURNEY_STEPS", "200"))

TITLES = designed.TITLES
DIALOGS = ("configure", "about")
SKIP = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
SHADED = "_NET_WM_STATE_SHADED"
# What the window menu keeps a dialog: above or below the other windows.
KEPT = ("ABOVE", "BELOW")
# The Configure dialog's tab order.
TAB_ORDER = ("OKButton", "CancelButton", "AlwaysOnTopCheck", "AboutButton")
# How long after a step the screen and the window manager may take to show it.
SETTLE = 5.0
# How far from the screen's edges and the other windows a dialog is moved:
# xfwm4 snaps a window that comes within ten pixels of either.
SNAP = 24
# The spots of each window a click presses nothing on, the corner a user
# goes for first: the client area outside every control that takes a click.
PRESSABLE = ("TButton", "TCheckBox", "TEdit", "TSpeedButton")


def free_spots(form):
    _, _, width, height = designed.placement(form)
    taken = [rect for control, rect, _ in designed.controls(form) if control["Class"] in PRESSABLE]
    spots = [designed.free_spot(form)] + [(x, y) for y in range(2, height - 1, 5) for x in range(2, width - 1, 5)]
    return [(x, y) for x, y in spots
            if not any(l - 2 <= x < l + w + 2 and t - 2 <= y < t + h + 2 for l, t, w, h in taken)]


FREE_SPOTS = {form: free_spots(form) for form in TITLES}
# How often a control of the desktop's is taken beside one of the
# program's steps.
CONTROL_WEIGHT = 0.25
# How far beyond its frame a window takes a click: KWin's Breeze lets a
# window be resized from a few pixels outside what it draws.
GRIP = 10


class Model:
    """What the program should show, step by step."""

    def __init__(self, hides_for_the_desktop):
        self.shown = {"main": True, "configure": False, "about": False}
        self.minimized = False
        self.hidden_by_minimizing = []
        self.active = "main"
        self.recent = ["main"]          # most recently active first
        self.setting = ConfigureModel()  # the check box, the style, and the window manager's "above"
        self.running = False
        self.focus = "OKButton"         # the Configure dialog's focused control
        self.places = {}                # dialog -> outer corner where it was left
        # The desktop's own controls: "Show desktop" on, and whether the
        # desktop hides the windows then; the windows rolled up; the dialogs
        # kept above or below by the window menu; the current workspace,
        # and the program's (ALL_WORKSPACES: on every one).
        self.desktop_shown = False
        self.hides_for_the_desktop = hides_for_the_desktop
        self.shaded = set()
        self.kept = {}                  # dialog -> "ABOVE" or "BELOW"
        self.workspace = 0
        self.where = 0

    def here(self):
        """Whether the program is on the current workspace."""
        return self.where in (self.workspace, ALL_WORKSPACES)

    def hidden_for_the_desktop(self):
        """Whether the desktop hides the program while it shows the desktop:
        one on this workspace and not minimized."""
        return self.desktop_shown and self.hides_for_the_desktop and self.here() and not self.minimized

    def on_screen(self, window):
        """Whether the desktop shows the window, whole."""
        return (self.shown[window] and not self.minimized and self.here() and window not in self.shaded
                and not self.hidden_for_the_desktop())

    def mapped(self, window):
        """Whether the program has the window on the desktop (not closed, not
        hidden with the main window): the window manager says where it is."""
        return window == "main" or (self.shown[window] and not self.minimized and not self.hidden_for_the_desktop())

    def usable(self, window):
        """Whether the user can reach the window now."""
        return self.on_screen(window) and not self.desktop_shown

    def activate(self, window):
        self.active = window
        self.recent = [window] + [w for w in self.recent if w != window]

    def hide(self, window):
        """A dialog closes: the program hands the activation on when it had
        it, preferring a window that is not top-most. The window manager
        forgets what its window menu set on it."""
        self.shown[window] = False
        self.kept.pop(window, None)
        if self.active != window:
            return
        candidates = [w for w in self.recent if w != window and self.shown[w]]
        normal = [w for w in candidates if not (w == "main" and self.setting.on_top)]
        self.active = (normal or candidates or [None])[0]
        if self.active:
            self.activate(self.active)


class Journey(ControlSteps):
    """One journey: the steps, the model, and the checks against the screen."""

    def __init__(self, test, seed):
        self.test, self.x, self.seed = test, test.x, seed
        self.random = random.Random(seed)
        self.app = test.start(log_timer_events=True)
        self.model = Model(test.served("show_desktop_hides", "the windows hidden while the desktop is shown"))
        self.alt_f4 = test.served("window_manager_keys", "steps that close a dialog with Alt+F4")
        self.prepare_controls(test)
        self.windows = {"main": self.app.main}
        self.log = []
        # Timer events counted up to the last Reset; the last time copied.
        self.base = 0
        self.last_copied = 0

    # --- the steps ---------------------------------------------------------

    def steps(self):
        m = self.model
        # While the desktop is shown, or a window rolled up, only the ways
        # back are taken: a user goes on with the program once it is back.
        if m.desktop_shown or m.shaded:
            return [(name, 1) for name in self.ways_back()]
        steps = [("restore", m.minimized and m.here())]
        if m.usable("main"):
            steps += [("start_stop", True), ("reset", True), ("copy_time", True), ("open_configure", True),
                      ("minimize", True), ("activate", True)]
        if m.usable("configure"):
            steps += [("about_by_button", True), ("about_by_key", True), ("tick_by_click", True),
                      ("tick_by_space", True), ("ok_by_click", True), ("ok_by_enter", True),
                      ("cancel_by_click", True), ("cancel_by_escape", True), ("close_configure", True),
                      ("move_configure", True)]
        if m.usable("about"):
            steps += [("about_ok_by_click", True), ("about_ok_by_enter", True), ("close_about", True),
                      ("move_about", True)]
        if m.usable("configure") or m.usable("about"):
            steps += [("close_with_alt_f4", self.alt_f4)]
        # The program's own steps, and now and then one of the desktop's.
        return ([(name, 1) for name, possible in steps if possible] +
                [(name, CONTROL_WEIGHT) for name, possible in self.control_steps() if possible])

    def window(self, name):
        """The X window of one of the program's windows, found when first
        shown; a window that is only hidden and shown again keeps it."""
        if name not in self.windows:
            self.windows[name] = self.app.wait_window(name)
        return self.windows[name]

    def click(self, name, place):
        """A click where the user aims. A spot another window covers is
        first uncovered, as a user does: by a click on a free, visible part
        of its window, which brings it forward."""
        if not self.reachable(name, place):
            self.click_to_activate(name)
            self.wait_until_shown()
        self.x.click(self.window(name), *place)

    def click_to_activate(self, name):
        """A click on a free spot of the window that no other window
        covers: the window manager activates it, and nothing of the
        program's is pressed."""
        spot = self.free_spot(name)
        # Wholly covered, it is uncovered as a user would: the dialogs over
        # it dragged aside first.
        for cover in (d for d in DIALOGS if d != name and self.model.usable(d)):
            if spot is None:
                self.move(cover)
                self.wait_until_shown()
                spot = self.free_spot(name)
        if spot is None:
            raise DesktopError(f"no free spot of the {name} window is uncovered; the windows stack "
                               f"{[(w, self.x.outer_geometry(w)) for w in self.x.stacking()]}")
        self.x.click(self.window(name), *spot)
        self.model.activate(name)

    def free_spot(self, name):
        return next((spot for spot in FREE_SPOTS[name] if self.reachable(name, spot)), None)

    def reachable(self, name, place):
        """Whether a click at place, in the window's client coordinates,
        lands on that window."""
        left, top, _, _ = self.x.client_geometry(self.window(name))
        return self.reachable_on_screen(name, left + place[0], top + place[1])

    def reachable_on_screen(self, name, x, y):
        """Whether a press at x, y on the screen lands on the window: read
        from the desktop's stacking, no window shown above it holds the
        spot, nor comes within GRIP of it."""
        window = self.window(name)
        stacking = self.x.stacking()
        # xfwm4 publishes no list until it first restacks a window: till
        # then the program's first window is the only one.
        if not stacking:
            return True
        for other in reversed(stacking):
            if other == window:
                return True
            o_left, o_top, o_width, o_height = self.x.outer_geometry(other)
            if (o_left - GRIP <= x < o_left + o_width + GRIP and o_top - GRIP <= y < o_top + o_height + GRIP
                    and self.x.on_screen(other)):
                return False
        return False

    def keys_into(self, name, *keys):
        if self.model.active != name:
            self.click_to_activate(name)
        self.wait_until_shown()
        self.x.key(*keys)

    def start_stop(self):
        self.click("main", START_STOP)
        m = self.model
        m.activate("main")
        m.running = not m.running
        if not m.running:
            self.settle_count()

    def reset(self):
        self.click("main", RESET)
        self.model.activate("main")
        self.model.running = False
        self.settle_count()
        self.base = self.app.timer_events()
        self.last_copied = 0

    def copy_time(self):
        before = self.app.timer_events()
        shown = tenths(read_time(self.x, self.window("main")))
        after = self.app.timer_events()
        self.model.activate("main")
        counted = (before - self.base, after - self.base)
        if self.model.running:
            ok = counted[0] <= shown <= counted[1] and shown >= self.last_copied
        else:
            ok = shown == counted[0] == counted[1]
        self.check(ok, f"the time shown, {shown} tenths, against {counted} timer events since the last Reset "
                       f"({'running' if self.model.running else 'stopped'}; {self.last_copied} copied before)")
        self.last_copied = shown

    def open_configure(self):
        # The click activates the main window before the dialog takes over.
        self.click("main", OPTIONS)
        self.model.activate("main")
        self.shown("configure")

    def shown(self, dialog):
        m = self.model
        window = self.window(dialog)
        m.shown[dialog] = True
        m.activate(dialog)
        self.wait_until_shown()
        if dialog not in m.places:
            # The first showing: Configure at its designed place, the About
            # box centred on the screen.
            left, top, width, height = self.x.outer_geometry(window)
            first = (designed.placement("configure")[:2] if dialog == "configure"
                     else ((self.x.width - width) // 2, (self.x.height - height) // 2))
            self.check((left, top) == first, f"{dialog} first shown at {left},{top}, not at {first}")
            m.places[dialog] = first

    def about_by_button(self):
        self.click("configure", ABOUT)
        self.model.activate("configure")
        self.model.focus = "AboutButton"
        self.shown("about")

    def tab_to(self, control):
        m = self.model
        tabs = (TAB_ORDER.index(control) - TAB_ORDER.index(m.focus)) % len(TAB_ORDER)
        if tabs:
            self.keys_into("configure", *(["Tab"] * tabs))
        elif m.active != "configure":
            self.click_to_activate("configure")
            self.wait_until_shown()
        m.focus = control

    def about_by_key(self):
        self.tab_to("AboutButton")
        self.x.key("Return")
        self.shown("about")

    def tick_by_click(self):
        self.click("configure", ALWAYS_ON_TOP)
        self.model.activate("configure")
        self.model.focus = "AlwaysOnTopCheck"
        self.model.setting.tick()

    def tick_by_space(self):
        self.tab_to("AlwaysOnTopCheck")
        self.x.key("space")
        self.model.setting.tick()

    def apply(self):
        """OK: as the setting's model says; a change of style leaves the
        main window active."""
        m = self.model
        if m.setting.ok():
            m.activate("main")
        m.hide("configure")

    def ok_by_click(self):
        self.click("configure", CONFIGURE_OK)
        self.model.activate("configure")
        self.model.focus = "OKButton"
        self.apply()

    def ok_by_enter(self):
        # Enter presses OK from the button itself or from the check box.
        self.tab_to(self.random.choice(("OKButton", "AlwaysOnTopCheck")))
        self.x.key("Return")
        self.apply()

    def cancel_by_click(self):
        self.click("configure", CANCEL)
        self.model.activate("configure")
        self.model.focus = "CancelButton"
        self.model.setting.leave()
        self.model.hide("configure")

    def cancel_by_escape(self):
        self.keys_into("configure", "Escape")
        self.model.setting.leave()
        self.model.hide("configure")

    def close(self, dialog):
        """The close box, or Close in a window list: the dialog first
        activated by a click, as a user's first click on it would."""
        if self.model.active != dialog:
            self.click_to_activate(dialog)
            self.wait_until_shown()
        self.x.click_close_box(self.window(dialog))
        self.model.hide(dialog)

    def close_configure(self):
        self.close("configure")

    def close_about(self):
        self.close("about")

    def close_with_alt_f4(self):
        dialog = self.random.choice([d for d in DIALOGS if self.model.usable(d)])
        self.keys_into(dialog, "alt+F4")
        self.model.hide(dialog)

    def about_ok_by_click(self):
        self.click("about", ABOUT_OK)
        self.model.activate("about")
        self.model.hide("about")

    def about_ok_by_enter(self):
        self.keys_into("about", "Return")
        self.model.hide("about")

    def move(self, dialog):
        """Drags the dialog to a free place: clear of the other windows, so
        that every later click lands where it is meant to, and away from the
        edges that window managers snap windows to."""
        m = self.model
        _, _, width, height = self.x.outer_geometry(self.window(dialog))
        others = [self.x.outer_geometry(self.window(w)) for w in ("main",) + DIALOGS if w != dialog and m.shown[w]]
        for _ in range(50):
            left = self.random.randrange(SNAP, self.x.width - width - SNAP)
            top = self.random.randrange(SNAP, self.x.height - height - SNAP)
            if all(left + width + SNAP <= o[0] or o[0] + o[2] + SNAP <= left or top + height + SNAP <= o[1]
                   or o[1] + o[3] + SNAP <= top for o in others):
                break
        else:
            return
        # A title bar that another window covers is first uncovered, as a
        # user does: the dialog brought forward by a click.
        grip = self.x.title_grip(self.window(dialog))
        if self.x.serves("frame_clicks") and not self.reachable_on_screen(dialog, *grip):
            self.click_to_activate(dialog)
            self.wait_until_shown()
        self.x.drag(self.window(dialog), left, top)
        m.places[dialog] = (left, top)
        # Dragged by its title bar or moved as a window list moves it, the
        # dialog is then clicked, as a user goes on with it.
        self.click_to_activate(dialog)

    def move_configure(self):
        self.move("configure")

    def move_about(self):
        self.move("about")

    def minimize(self):
        """Minimized as a taskbar minimizes: the program as a whole."""
        m = self.model
        time.sleep(USER_PACE)
        self.x.minimize(self.window("main"))
        time.sleep(USER_PACE)
        m.minimized = True
        m.active = None
        # The dialogs go with it, and the window manager forgets what its
        # window menu set on them.
        m.kept.clear()

    def restore(self):
        """Restored as a taskbar restores it: every window back where it
        was, the main window, which the taskbar activates, active."""
        m = self.model
        time.sleep(USER_PACE)
        self.x.restore(self.window("main"))
        time.sleep(USER_PACE)
        m.minimized = False
        m.activate("main")

    def activate(self):
        self.click_to_activate(self.random.choice([w for w in TITLES if self.model.usable(w)]))

    def taskbar_click(self):
        """A click on the program's taskbar entry, the main window's: where
        that is active it minimizes the program, as most taskbars do;
        otherwise it activates it."""
        if self.model.active == "main":
            self.minimize()
        else:
            self.x.restore(self.window("main"))
            self.model.activate("main")

    # --- the checks --------------------------------------------------------

    def settle_count(self):
        self.app.wait_stopped()

    def observe(self):
        """What the desktop shows of the program now."""
        x, m = self.x, self.model
        visible = set(x.shown_windows(self.app.process.pid))
        found = {name: window in visible for name, window in self.windows.items()}
        main = self.windows["main"]
        state = x.net_wm_state(main)
        stacking = x.stacking()
        # What the window manager says of the windows the program has on the
        # desktop: their states and workspaces.
        mapped = {name: x.states_and_workspace(window) for name, window in self.windows.items() if m.mapped(name)}
        # The window manager's active window, if it is on the screen: openbox
        # leaves a window it has just let go of named active.
        active = x.active_window()
        seen = {
            "shown": {name: found.get(name, False) for name in TITLES},
            "active": next((name for name, window in self.windows.items()
                            if window == active and found.get(name)), None),
            "above": ABOVE in state,
            # While the desktop is shown a taskbar may show the program
            # minimized or not: the desktop's business.
            "minimized": None if m.desktop_shown else HIDDEN in state and x.iconic(main),
            "rolled up": sorted(name for name, (states, _) in mapped.items() if SHADED in states),
            "kept above or below": {name: next((k for k in KEPT if f"_NET_WM_STATE_{k}" in states), None)
                                    for name, (states, _) in mapped.items() if name in DIALOGS},
            "workspaces": {name: workspace for name, (_, workspace) in mapped.items()},
            "dialogs on the taskbar": sorted(name for name in DIALOGS if found.get(name)
                                             and not SKIP <= x.net_wm_state(self.windows[name])),
            "dialogs above a top-most main window": sorted(
                name for name in DIALOGS if found.get(name) and m.setting.above and name not in m.kept and main in stacking
                and self.windows[name] in stacking and stacking.index(self.windows[name]) > stacking.index(main)),
            "places": {name: x.outer_geometry(self.windows[name])[:2] for name in DIALOGS
                       if found.get(name) and name in m.places},
            "alive": self.app.process.poll() is None,
        }
        return seen

    def expected(self):
        m = self.model
        return {
            "shown": {name: m.on_screen(name) for name in TITLES},
            "active": m.active,
            "above": m.setting.above,
            "minimized": None if m.desktop_shown else m.minimized,
            "rolled up": sorted(m.shaded),
            "kept above or below": {name: m.kept.get(name) for name in DIALOGS
                                    if m.mapped(name) and name in self.windows},
            "workspaces": {name: m.where for name in self.windows if m.mapped(name)},
            "dialogs on the taskbar": [],
            "dialogs above a top-most main window": [],
            "places": {name: m.places[name] for name in DIALOGS if m.on_screen(name) and name in m.places},
            "alive": True,
        }

    def wait_until_shown(self):
        """Until the desktop shows what the model says; fails with the
        difference when it does not within SETTLE seconds."""
        seen = [None]
        choice = self.model.active == DESKTOPS_CHOICE

        def expected():
            wanted = self.expected()
            if choice and (seen[0]["active"] is None or seen[0]["shown"].get(seen[0]["active"])):
                wanted["active"] = seen[0]["active"]
            return wanted

        def agrees():
            seen[0] = self.observe()
            return seen[0] == expected()
        try:
            wait_for(agrees, timeout=SETTLE, interval=0.05, what="the desktop to show the step")
            if choice:
                # The desktop's choice once it has made it: the program's
                # bookkeeping follows every activation, and so does the model.
                chosen = wait_still(lambda: self.observe()["active"], "the desktop to choose the active window")
                self.model.active = chosen
                if chosen:
                    self.model.activate(chosen)
                wait_for(agrees, timeout=SETTLE, interval=0.05, what="the desktop to show the step")
        except DesktopError:
            wanted = expected()
            differences = [f"{key}: {seen[0][key]!r}, expected {wanted[key]!r}" for key in wanted
                           if seen[0][key] != wanted[key]]
            self.fail("; ".join(differences))

    def check(self, ok, what):
        if not ok:
            self.fail(what)

    def fail(self, what):
        steps = "\n".join(f"  {i + 1}. {step}" for i, step in enumerate(self.log))
        names = {window: name for name, window in self.windows.items()}
        try:
            stacking = ", ".join(f"{names.get(w, w)} at {self.x.outer_geometry(w)}" for w in self.x.stacking())
        except DesktopError as error:
            stacking = f"not read: {error}"
        if self.x.serves("pictures"):
            keep(self.x.grab(), f"journey-{self.x.desktop_name}-{self.seed}-step-{len(self.log)}")
        self.test.fail(f"seed {self.seed}, step {len(self.log)} ({self.log[-1] if self.log else 'start'}): "
                       f"{what}\nthe windows stack, bottom first: {stacking}\nthe steps:\n{steps}\n"
                       f"(QUENTRO_JOURNEY_SEED={self.seed} replays them)")

    def run(self, steps):
        self.wait_until_shown()
        for _ in range(steps):
            names, weights = zip(*self.steps())
            self.log.append(self.random.choices(names, weights)[0])
            try:
                getattr(self, self.log[-1])()
            except DesktopError as error:
                self.fail(str(error))
            self.wait_until_shown()


class JourneysTest(DesktopTestCase):
    needed_checks = ("input", "window_manager_state")

    def test_random_journeys_across_the_three_windows(self):
        if SEED == "random":
            seed = str(random.SystemRandom().randrange(10 ** 9))
        else:
            seed = SEED or str(20261216 + zlib.crc32(self.x.desktop_name.encode()) % 10 ** 6)
        print(f"\njourney seed {seed}, {STEPS} steps (QUENTRO_JOURNEY_SEED and QUENTRO_JOURNEY_STEPS set others)",
              flush=True)
        journey = Journey(self, seed)
        journey.run(STEPS)
        taken = {step: journey.log.count(step) for step in sorted(set(journey.log))}
        print(f"steps taken: {taken}", flush=True)


if __name__ == "__main__":
    unittest.main()
