"""The desktop's own window controls as steps of a journey: "Show desktop"
and its ways back (its toggle, the taskbar, Alt+Tab), rolling a window up
and down, another workspace, a window sent to another workspace or to all
of them, the window menu's keep above and below, and the taskbar's click
on the program. Each step asks the window manager as the desktop's
control does, and tells the model what the program makes of it: the
program stays one thing, on one workspace, and comes back whole.

Where a control leaves the activation to the desktop (which window it
focuses after a workspace switch, an unshading), the model takes the
desktop's choice among the program's windows it shows, once it holds.
A desktop that does not offer a control never takes its steps, and says
why in a skipped subtest."""

import time

from processes import wait_for
from x_windows import ALL_WORKSPACES

# How long a user takes at least to see what a control did before going
# on: the program, too, goes by what the desktop shows once it has done.
# And before and after minimizing or restoring a window: openbox animates
# both, and a click into a window it is still restoring leaves no window
# focused.
USER_PACE = 0.4
# The active window where a control leaves it to the desktop.
DESKTOPS_CHOICE = "the desktop's choice"


class ControlSteps:
    """Part of a Journey: the steps of the desktop's own controls. Uses the
    journey's session (x), model, random, window() and minimize()."""

    def prepare_controls(self, test):
        self.shading = test.served("shading", "steps that roll a window up and down")
        self.alt_tab = test.served("window_switcher_keys", "steps that leave the shown desktop with Alt+Tab")
        # Two workspaces, as a desktop's pager sets them: one to go to and
        # the program's own.
        self.workspaces = 2
        self.workspace_steps = test.served("workspaces", "steps that switch workspaces or send a window to another")
        if self.workspace_steps:
            self.x.set_workspace_count(self.workspaces)
        self.model.workspace = self.model.where = self.x.current_workspace()

    def control_steps(self):
        m = self.model
        any_usable = any(m.usable(w) for w in m.shown)
        # "Show desktop" from where the program is: xfwm4 hides the windows
        # of every workspace then, the others those of the current one.
        return [("show_desktop", m.here()), ("switch_workspace", self.workspace_steps),
                ("send_to_workspace", self.workspace_steps and any_usable), ("shade", self.shading and any_usable),
                ("keep_above_or_below", any_usable), ("taskbar_click", m.usable("main"))]

    def ways_back(self):
        m = self.model
        if m.shaded:
            return ["unshade"] + (["shade"] if any(m.usable(w) for w in m.shown) else [])
        return ["show_desktop_off"] + (["leave_desktop_by_taskbar"] if m.here() else []) + \
            (["leave_desktop_by_alt_tab"] if self.alt_tab and m.here() and not m.minimized else [])

    def desktops_choice(self):
        """Where the desktop chooses the active window: among the windows of
        the program it shows, or none."""
        self.model.active = DESKTOPS_CHOICE

    def back_from_the_desktop(self):
        """The program as the desktop shows its windows again: the main window
        active, as the program makes it, where the program is on this
        workspace and not minimized."""
        m = self.model
        m.desktop_shown = False
        if m.minimized or not m.here():
            m.active = None
        else:
            m.activate("main")

    # --- "Show desktop" and its ways back ----------------------------------

    def show_desktop(self):
        m = self.model
        self.x.show_desktop(True)
        time.sleep(USER_PACE)
        m.desktop_shown = True
        if m.hidden_for_the_desktop():
            # The dialogs go with the main window, and the window manager
            # forgets what its menu set on them.
            m.active = None
            m.kept.clear()

    def show_desktop_off(self):
        self.x.show_desktop(False)
        time.sleep(USER_PACE)
        self.back_from_the_desktop()

    def leave_desktop_by_taskbar(self):
        """The program's taskbar entry clicked: the main window activated from
        a pager, which brings the program back and ends showing the
        desktop."""
        self.x.restore(self.window("main"))
        time.sleep(USER_PACE)
        self.model.minimized = False
        self.back_from_the_desktop()
        self.end_showing_the_desktop()

    def leave_desktop_by_alt_tab(self):
        """Alt+Tab: the window switcher's first window, the program's main
        window, the only one of the program's it lists."""
        self.x.key("alt+Tab")
        time.sleep(USER_PACE)
        self.back_from_the_desktop()
        self.end_showing_the_desktop()

    def end_showing_the_desktop(self):
        """Where the desktop goes on saying it shows the desktop once the
        program is back (KWin where it hid nothing and the main window,
        kept above, was active already; xfwm4 for a program minimized
        before), the user's next click on "Show desktop" ends that, and the
        desktop gives the activation to whichever window it likes (xfwm4
        to none)."""
        if not self.x.showing_desktop():
            return
        main = self.window("main")
        wait_for(lambda: self.x.active_window() == main, timeout=3, what="the main window to be active")
        self.x.show_desktop(False)
        time.sleep(USER_PACE)
        self.desktops_choice()

    # --- shading -------------------------------------------------------------

    def shade(self):
        m = self.model
        window = self.random.choice([w for w in m.shown if m.usable(w)])
        self.x.shade(self.window(window), True)
        time.sleep(USER_PACE)
        m.shaded.add(window)
        self.desktops_choice()

    def unshade(self):
        m = self.model
        window = self.random.choice(sorted(m.shaded))
        self.x.shade(self.window(window), False)
        time.sleep(USER_PACE)
        m.shaded.discard(window)
        self.desktops_choice()

    # --- workspaces ----------------------------------------------------------

    def switch_workspace(self):
        m = self.model
        # At a hand's pace after what came before: mutter fades a window in
        # after mapping it, and a workspace switch meanwhile leaves it drawn
        # half transparent, once even taking no clicks any more.
        time.sleep(USER_PACE)
        m.workspace = self.random.choice([w for w in range(self.workspaces) if w != m.workspace])
        self.x.switch_workspace(m.workspace)
        time.sleep(USER_PACE)
        self.shown_after_a_move()

    def send_to_workspace(self):
        """A window sent to another workspace, or to all of them, by the
        window menu: the program goes there whole."""
        m = self.model
        time.sleep(USER_PACE)  # as for a workspace switch
        window = self.random.choice([w for w in m.shown if m.usable(w)])
        m.where = self.random.choice([w for w in list(range(self.workspaces)) + [ALL_WORKSPACES] if w != m.where])
        self.x.send_to_workspace(self.window(window), m.where)
        time.sleep(USER_PACE)
        self.shown_after_a_move()

    def shown_after_a_move(self):
        if self.model.here() and not self.model.minimized:
            self.desktops_choice()
        else:
            self.model.active = None

    # --- the window menu's keep above and below ------------------------------

    def keep_above_or_below(self):
        """Keep above or below, set or cleared from a window's menu. On the
        main window only keep above: how a window manager mixes the menu's
        keep below with the program's own keep above differs."""
        m = self.model
        window = self.random.choice([w for w in m.shown if m.usable(w)])
        if window == "main":
            m.setting.keep_above(not m.setting.above)
            self.x.keep_above(self.window(window), m.setting.above)
            return
        kept = m.kept.get(window)
        state = kept or self.random.choice(("ABOVE", "BELOW"))
        self.x.set_window_state(self.window(window), state, not kept)
        if kept:
            del m.kept[window]
        else:
            m.kept[window] = state
