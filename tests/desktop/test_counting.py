import time
import unittest

from designed import RESET, START_STOP, TIME_BOX
from desktop_test_case import DesktopTestCase
from quentro_desktop import ZERO, tenths


class CountingTest(DesktopTestCase):
    def test_the_copied_time_is_the_timer_events_the_program_received(self):
        # Counted, not measured: what is shown is the number of timer events
        # that came, however late; the wall clock says nothing about it.
        app = self.start(log_timer_events=True)
        app.click(app.main, START_STOP)
        self.assertEventually(lambda: app.timer_events() >= 5, "five timer events")
        running = tenths(app.read_time())
        self.assertGreaterEqual(running, 1, "the time advances while running")
        app.click(app.main, START_STOP)
        app.wait_stopped()
        shown = app.read_time()
        self.assertGreaterEqual(tenths(shown), running)
        self.assertEqual(tenths(shown), app.timer_events())
        # Stopped means stopped: no event comes, and nothing moves.
        time.sleep(0.5)
        self.assertEqual(app.read_time(), shown)
        self.assertEqual(app.timer_events(), tenths(shown))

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
        self.x.run(["xdotool", "mousemove", "--window", str(app.main), *(str(v) for v in TIME_BOX),
                    "click", "--repeat", "2", "1"])
        self.assertEventually(lambda: self.x.run(["xclip", "-o", "-selection", "primary"], check=False) == ZERO,
                              "the time as the primary selection")


if __name__ == "__main__":
    unittest.main()
