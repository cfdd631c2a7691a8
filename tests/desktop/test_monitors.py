"""On a screen of two monitors whose primary lies right of a larger one,
as a laptop's panel beside a desktop monitor often does: the windows open
at their designed places on the primary monitor, and the About box centred
on it, not on the whole screen."""

import unittest

from designed import placement
from desktop_test_case import DesktopTestCase
from xsession import XSession


class MonitorsTest(DesktopTestCase):
    # The suite's own desktop, whatever the others run under.
    shared_desktop = False
    needed_checks = ()

    def test_the_windows_open_on_the_primary_monitor(self):
        with XSession(desktop="two-monitors") as x:
            left, top, width, height = x.desktop.primary()
            self.assertGreater(left, 0, "the primary monitor lies right of the other")
            listed = x.run(["xrandr", "--listmonitors"])
            self.assertIn(f"{width}/", listed)
            app = self.start(x)
            configure_place = placement("configure")[:2]
            self.assertEqual(x.outer_geometry(app.main)[:2], (left + placement("main")[0], top + placement("main")[1]))

            configure = app.open_configure()
            self.assertEqual(x.outer_geometry(configure)[:2], (left + configure_place[0], top + configure_place[1]))

            about = app.open_about(configure)
            at_x, at_y, outer_width, outer_height = x.outer_geometry(about)
            self.assertEqual((at_x, at_y), (left + (width - outer_width) // 2, top + (height - outer_height) // 2))


if __name__ == "__main__":
    unittest.main()
