import time
import unittest

import designed
from configure_model import ConfigureModel
from designed import ALWAYS_ON_TOP, CANCEL, CONFIGURE_OK, OPTIONS, START_STOP
from desktop_test_case import DesktopTestCase
from quentro_desktop import ABOVE, other_program, tenths


class AlwaysOnTopTest(DesktopTestCase):
    """The main window stacked as the setting's model says after each way
    out of Configure and the window menu's "Always on top"."""

    program_per_test = True

    def setUp(self):
        super().setUp()
        self.model = ConfigureModel()
        # Another program's window, a little larger than ours and over it.
        self.other_process, self.other = other_program(self.x, 180, 100, 300, 200)
        self.addCleanup(self.other_process.terminate)
        self.bring_forward(self.app.main)

    def bring_forward(self, window):
        """Activates window as a taskbar does, and waits until it is also
        over the other program's window where the options button is, as a
        user sees it come forward before clicking it: mutter 48 calls it
        active, and lists it on top, a moment before the X server has it
        there, and a click meanwhile lands on the other window."""
        self.x.activate(window)
        self.assertEventually(lambda: self.x.reaches(window, *OPTIONS),
                              "the window to come forward")

    def configure(self, tick, leave=CONFIGURE_OK):
        app = self.app
        dialog = app.open_configure()
        if tick:
            app.click(dialog, ALWAYS_ON_TOP)
            self.model.tick()
        self.model.ok() if leave == CONFIGURE_OK else self.model.leave()
        if leave == "Escape":
            self.x.activate(dialog)
            self.x.key("Escape")
        else:
            app.click(dialog, leave)
        self.assertEventually(lambda: app.window("configure") is None, "the dialog to close")
        return app.refresh_main()

    def is_above_other(self, main):
        stack = self.x.stacking()
        return stack.index(main) > stack.index(self.other)

    def test_ok_puts_the_window_above_others_and_back(self):
        app = self.app
        app.click(app.main, START_STOP)
        place = self.x.outer_geometry(app.main)
        shown = tenths(app.read_time())

        main = self.configure(tick=True)
        self.assertEqual(ABOVE in self.x.net_wm_state(main), self.model.above)
        self.assertEqual(self.x.outer_geometry(main), place)
        self.assertEqual(self.x.active_window(), main)
        self.assertEventually(lambda: tenths(app.read_time()) > shown, "the count to go on")

        self.x.activate(self.other)
        self.assertEventually(lambda: self.x.active_window() == self.other, "the other program to be active")
        self.assertEqual(self.is_above_other(main), self.model.above, "ours stays above the active program")

        main = self.configure(tick=True)  # clears the box
        self.assertEqual(ABOVE in self.x.net_wm_state(main), self.model.above)
        self.assertEqual(self.x.outer_geometry(main), place)
        self.x.activate(self.other)
        self.assertEventually(lambda: self.is_above_other(main) == self.model.above, "the other window to cover ours")

    def test_ok_stacks_the_window_as_the_box_says_whatever_the_window_menu_set(self):
        # The window menu's "Always on top" ("Keep above"): the user's own
        # request, which the program never sees. First the box clear and the menu putting the window on top; then
        # the box ticked (and applied) and the menu taking it off.
        app = self.app
        first = app.main
        for ticked in (False, True):
            with self.subTest(box_ticked=ticked, window_menu="off" if ticked else "on"):
                if ticked:
                    self.configure(tick=True)
                self.x.keep_above(first, not ticked)
                self.model.keep_above(not ticked)
                self.assertEventually(lambda: (ABOVE in self.x.net_wm_state(first)) == self.model.above,
                                      "the window menu to take effect")
                main = self.configure(tick=False)
                self.assertEqual(main, first, "the window is not re-created")
                self.assertEventually(lambda: (ABOVE in self.x.net_wm_state(main)) == self.model.above,
                                      "the window to stack as the box says")
                self.x.activate(self.other)
                self.assertEventually(lambda: self.is_above_other(main) == self.model.above,
                                      "the other program's window to stack as the box says")
                self.bring_forward(main)

    def test_an_ok_after_a_visit_to_the_about_box_leaves_the_main_window_active(self):
        # Configure, the About box over it, a click back into Configure: the
        # OK that changes the style hands the activation to the main window,
        # never to the About box left open, both ticking and unticking.
        app = self.app
        for ticked in (True, False):
            with self.subTest(ticked=ticked):
                dialog = app.open_configure()
                about = app.open_about(dialog)
                self.assertEventually(lambda: self.x.active_window() == about, "the About box to be active")
                self.x.click_to_activate(dialog, *designed.free_spot("configure"))
                app.click(dialog, ALWAYS_ON_TOP)
                self.model.tick()
                app.click(dialog, CONFIGURE_OK)
                self.assertTrue(self.model.ok(), "the style changes")
                self.assertEventually(lambda: app.window("configure") is None, "the dialog to close")
                main = app.refresh_main()
                self.assertEqual(ABOVE in self.x.net_wm_state(main), self.model.above)
                self.assertEventually(lambda: self.x.active_window() == main, "the main window to be active")
                # Nothing hands the activation on a moment later either.
                time.sleep(0.5)
                self.assertEqual(self.x.active_window(), main, "the activation moved on after the OK")
                self.assertTrue(self.x.mapped(about), "the About box stays open")
                app.click(about, designed.ABOUT_OK)
                self.assertEventually(lambda: app.window("about") is None, "the About box to close")

    def test_cancel_and_escape_change_nothing_and_keep_the_box(self):
        app = self.app
        first = app.main
        for leave in (CANCEL, "Escape"):
            main = self.configure(tick=leave == CANCEL, leave=leave)
            self.assertEqual(main, first, "the window is not re-created")
            self.assertEqual(ABOVE in self.x.net_wm_state(main), self.model.above)
        # The box stayed ticked through both: OK alone now applies it.
        main = self.configure(tick=False)
        self.assertEqual(ABOVE in self.x.net_wm_state(main), self.model.above)


if __name__ == "__main__":
    unittest.main()
