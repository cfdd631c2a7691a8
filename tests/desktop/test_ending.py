import signal
import time
import unittest

from quentro_desktop import OPTIONS, START_STOP, DesktopTestCase


class EndingTest(DesktopTestCase):
    def test_closing_the_main_window_with_a_dialog_open_ends_with_code_zero(self):
        app = self.start()
        app.click(app.main, OPTIONS)
        app.wait_window("Configure")
        self.x.activate(app.main)
        self.x.key("alt+F4")
        self.assertEqual(app.end(), 0)

    def test_sigterm_while_running_ends_with_code_zero(self):
        app = self.start()
        app.click(app.main, START_STOP)
        time.sleep(0.5)
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.end(), 0)


if __name__ == "__main__":
    unittest.main()
