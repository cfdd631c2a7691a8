import time
import unittest

from quentro_desktop import RESET, START_STOP, ZERO, DesktopTestCase, tenths


class CountingTest(DesktopTestCase):
    def test_the_copied_time_is_the_timer_events_seen_and_close_to_the_wall_time(self):
        app = self.start(log_timer_events=True)
        before = time.monotonic()
        app.click(app.main, START_STOP)
        started = (before + time.monotonic()) / 2
        time.sleep(3.0)
        before = time.monotonic()
        app.click(app.main, START_STOP)
        stopped = (before + time.monotonic()) / 2
        time.sleep(0.3)
        shown = app.read_time()
        self.assertEqual(tenths(shown), app.timer_events())
        self.assertAlmostEqual(tenths(shown) / 10, stopped - started, delta=0.3)
        # Stopped means stopped.
        time.sleep(0.5)
        self.assertEqual(app.read_time(), shown)

    def test_reset_while_running_shows_zero_and_stays_there(self):
        app = self.start(log_timer_events=True)
        app.click(app.main, START_STOP)
        self.assertEventually(lambda: app.timer_events() >= 12, "a second of counting")
        app.click(app.main, RESET)
        self.assertEqual(app.read_time(), ZERO)
        events = app.timer_events()
        time.sleep(0.5)
        self.assertEqual(app.read_time(), ZERO)
        self.assertEqual(app.timer_events(), events)

    def test_a_double_click_offers_the_time_as_the_primary_selection(self):
        app = self.start()
        self.x.run(["xdotool", "mousemove", "--window", str(app.main), "50", "15", "click", "--repeat", "2", "1"])
        self.assertEventually(lambda: self.x.run(["xclip", "-o", "-selection", "primary"], check=False) == ZERO,
                              "the time as the primary selection")


if __name__ == "__main__":
    unittest.main()
