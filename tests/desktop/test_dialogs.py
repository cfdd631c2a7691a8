import time
import unittest

from designed import ABOUT, ABOUT_OK, OPTIONS, window
from quentro_desktop import ABOVE, DesktopTestCase


class DialogsTest(DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.app = self.start()

    def open_configure(self):
        self.app.click(self.app.main, OPTIONS)
        return self.app.wait_window("Configure")

    def press(self, window, *keys):
        # Activated first and typed without --window: see XSession.key.
        self.x.activate(window)
        self.x.key(*keys)

    def closed(self, title):
        self.assertEventually(lambda: self.app.window(title) is None, f'"{title}" to close')

    def test_configure_opens_at_its_designed_place(self):
        dialog = self.open_configure()
        left, top, width, height = window("configure")
        self.assertEqual(self.x.outer_geometry(dialog)[:2], (left, top))
        self.assertEqual(self.x.client_geometry(dialog)[2:], (width, height))

    def test_the_about_box_is_centred_first_then_stays_where_it_was_dragged(self):
        dialog = self.open_configure()
        self.app.click(dialog, ABOUT)
        about = self.app.wait_window("About Quentro")
        left, top, width, height = self.x.outer_geometry(about)
        self.assertEqual((left, top), ((self.x.width - width) // 2, (self.x.height - height) // 2))

        self.x.drag(about, left + 120, top + 80)
        self.app.click(about, ABOUT_OK)
        self.closed("About Quentro")

        self.app.click(dialog, ABOUT)
        about = self.app.wait_window("About Quentro")
        self.assertEqual(self.x.outer_geometry(about)[:2], (left + 120, top + 80))

    def test_enter_and_escape_in_the_configure_dialog(self):
        # Enter with the box focused presses OK.
        dialog = self.open_configure()
        self.press(dialog, "Tab", "Tab", "space", "Return")
        self.closed("Configure")
        main = self.app.refresh_main()
        self.assertIn(ABOVE, self.x.net_wm_state(main))

        # The focus comes back to the box; Escape with About focused
        # presses Cancel, not About.
        dialog = self.open_configure()
        self.press(dialog, "Tab", "Escape")
        self.closed("Configure")
        time.sleep(0.3)
        self.assertIsNone(self.app.window("About Quentro"))
        self.assertEqual(self.app.refresh_main(), main, "Cancel replaces no window")

        # Enter with About focused, as it was left, opens the About box.
        dialog = self.open_configure()
        self.press(dialog, "Return")
        self.app.wait_window("About Quentro")
        self.assertIsNotNone(self.app.window("Configure"))

    def test_the_about_box_ignores_escape_and_closes_with_enter(self):
        dialog = self.open_configure()
        self.app.click(dialog, ABOUT)
        about = self.app.wait_window("About Quentro")
        self.press(about, "Escape")
        time.sleep(0.3)
        self.assertEqual(self.app.window("About Quentro"), about)
        self.press(about, "Tab", "Return")
        self.closed("About Quentro")
        self.assertIsNotNone(self.app.window("Configure"))


if __name__ == "__main__":
    unittest.main()
