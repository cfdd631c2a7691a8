import time
import unittest

from designed import ABOUT, ABOUT_OK, CANCEL, OPTIONS, TITLES, placement
from processes import DesktopError, wait_for
from desktop_test_case import DesktopTestCase, needs
from quentro_desktop import ABOVE, other_program
from pictures import keep

# The hints' classic colour, and how long after one hint the next is
# shown without the pause (Qt's default).
HINT_FACE = (255, 255, 225)
HINTS_FALL_ASLEEP = 2.1


class DialogsTest(DesktopTestCase):
    program_per_test = True

    def open_configure(self):
        return self.app.open_configure()

    def press(self, window, *keys):
        # Activated first and typed without --window: see XSession.key.
        self.x.activate(window)
        self.x.key(*keys)

    def closed(self, form):
        self.assertEventually(lambda: self.app.window(form) is None, f'"{TITLES[form]}" to close')

    def test_the_dialogs_title_bars_say_configure_and_about_quentro(self):
        # The one place these words are typed: every other test finds the
        # dialogs by the titles their descriptions give, and this holds
        # those to what the title bars say.
        self.app.click(self.open_configure(), ABOUT)
        for form, words in (("configure", "Configure"), ("about", "About Quentro")):
            dialog = self.app.wait_window(form)
            for name in ("WM_NAME", "_NET_WM_NAME"):
                with self.subTest(window=form, property=name):
                    self.assertEqual(self.x.prop(dialog, name), f'"{words}"')

    def test_configure_opens_at_its_designed_place(self):
        dialog = self.open_configure()
        left, top, width, height = placement("configure")
        self.assertEqual(self.x.outer_geometry(dialog)[:2], (left, top))
        self.assertEqual(self.x.client_geometry(dialog)[2:], (width, height))

    def test_the_about_box_is_centred_first_then_stays_where_it_was_dragged(self):
        dialog = self.open_configure()
        about = self.app.open_about(dialog)
        left, top, width, height = self.x.outer_geometry(about)
        self.assertEqual((left, top), ((self.x.width - width) // 2, (self.x.height - height) // 2))

        self.x.drag(about, left + 120, top + 80)
        self.app.click(about, ABOUT_OK)
        self.closed("about")

        about = self.app.open_about(dialog)
        self.assertEqual(self.x.outer_geometry(about)[:2], (left + 120, top + 80))

    def test_enter_and_escape_in_the_configure_dialog(self):
        # Enter with the box focused presses OK.
        dialog = self.open_configure()
        self.press(dialog, "Tab", "Tab", "space", "Return")
        self.closed("configure")
        main = self.app.refresh_main()
        self.assertIn(ABOVE, self.x.net_wm_state(main))

        # The focus comes back to the box; Escape with About focused
        # presses Cancel, not About.
        dialog = self.open_configure()
        self.press(dialog, "Tab", "Escape")
        self.closed("configure")
        time.sleep(0.3)
        self.assertIsNone(self.app.window("about"))
        self.assertEqual(self.app.refresh_main(), main, "Cancel replaces no window")

        # Enter with About focused, as it was left, opens the About box.
        dialog = self.open_configure()
        self.press(dialog, "Return")
        self.app.wait_window("about")
        self.assertIsNotNone(self.app.window("configure"))

    def test_cancel_clicked_in_an_inactive_configure_dialog(self):
        # The click activates Configure before it closes it, as a click
        # does on every desktop: the activation goes back to the About box,
        # and Configure comes back with Cancel focused, where the click left
        # the focus (Wayland sessions say a click activated its window only
        # after the click).
        dialog = self.open_configure()
        about = self.app.open_about(dialog)
        self.assertEventually(lambda: self.x.active_window() == about, "the About box to be active")
        self.app.click(dialog, CANCEL)
        self.closed("configure")
        self.assertEventually(lambda: self.x.active_window() == about, "the About box to be active again")

        # From Cancel, Tab goes on to the box: ticked, and Enter there
        # presses OK.
        dialog = self.open_configure()
        self.press(dialog, "Tab", "space", "Return")
        self.closed("configure")
        self.assertIn(ABOVE, self.x.net_wm_state(self.app.refresh_main()))

    def test_the_about_box_ignores_escape_and_closes_with_enter(self):
        dialog = self.open_configure()
        about = self.app.open_about(dialog)
        self.press(about, "Escape")
        time.sleep(0.3)
        self.assertEqual(self.app.window("about"), about)
        self.press(about, "Tab", "Return")
        self.closed("about")
        self.assertIsNotNone(self.app.window("configure"))

    def hint_shown(self):
        """Whether the options button's hint ("Options", 53x18 at 96 dpi)
        shows in the stretch of screen below and right of the button, where
        hints open beside the pointer."""
        left, top, _, _ = self.x.client_geometry(self.app.main)
        picture = self.x.grab(left + OPTIONS[0], top + OPTIONS[1], 120, 60)
        face = sum(1 for y in range(60) for x in range(120) if picture.pixel(picture.left + x, picture.top + y) == HINT_FACE)
        return face >= 40 * 12

    def hover_options(self):
        """The pointer off the window, then brought onto the options button
        as a hand moves it, in more than one step, and left there."""
        self.x.run(["xdotool", "mousemove", str(self.x.width - 1), str(self.x.height - 1)])
        self.assertEventually(lambda: not self.hint_shown(), "the hint to go")
        # For two seconds after a hint Qt shows the next one at the first
        # motion, where the pointer's next steps can take it away again
        # (seen over an inactive window): each case waits for the pause.
        time.sleep(HINTS_FALL_ASLEEP)
        for step in (-2, -1, 0):
            self.x.run(["xdotool", "mousemove", "--window", str(self.app.main), *(str(v + step) for v in OPTIONS)])

    @needs("pictures")
    def test_the_options_hint_shows_whichever_window_is_active(self):
        main = self.app.main
        other_process, other = other_program(self.x, self.x.width - 200, self.x.height - 150, 150, 100)
        self.addCleanup(other_process.terminate)

        def main_active():
            self.x.activate(main)

        def configure_active():
            self.x.activate(self.open_configure())

        def other_active():
            if self.app.window("configure"):
                self.press(self.app.window("configure"), "Escape")
                self.closed("configure")
            self.x.activate(other)

        for name, make_active in (("main window", main_active), ("configure dialog", configure_active),
                                  ("another program", other_active)):
            with self.subTest(active=name):
                make_active()
                self.hover_options()
                try:
                    wait_for(self.hint_shown, timeout=5, what="the hint to show")
                except DesktopError as error:
                    keep(self.x.grab(), f"{self.id()}-{name}")
                    self.fail(str(error))


if __name__ == "__main__":
    unittest.main()
