import re
import unittest

from designed import placement
from desktop_test_case import DesktopTestCase
from quentro_desktop import ZERO


class StartupTest(DesktopTestCase):
    def test_one_window_with_its_caption_icon_place_and_zero_time(self):
        app = self.start()
        left, top, width, height = placement("main")
        self.assertEqual(self.x.visible_windows(pid=app.process.pid), [app.main])
        self.assertEqual(self.x.prop(app.main, "WM_NAME"), '"Quentro"')
        # The taskbar entry's title as the program is to carry it.
        self.assertEqual(self.x.prop(app.main, "_NET_WM_ICON_NAME"), '"Quentro 0.9"')
        icons = re.findall(r"Icon \((\d+) x (\d+)\)", self.x.run(["xprop", "-id", str(app.main), "_NET_WM_ICON"]))
        self.assertIn(("32", "32"), icons)
        self.assertEqual(self.x.client_geometry(app.main)[2:], (width, height))
        self.assertEqual(self.x.outer_geometry(app.main)[:2], (left, top))
        self.assertEqual(app.read_time(), ZERO)


if __name__ == "__main__":
    unittest.main()
