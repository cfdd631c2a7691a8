"""Runs the stopwatch once where there is no display, for tools/run: on a
private openbox desktop of the test support's, it presses Start/Stop,
stops it again two seconds later, saves the screen to the path given and
prints that path and the time shown, read as a user reads it (selected
and copied).

    python3 tools/lib/run_headless.py PROGRAM SCREENSHOT
"""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
program, screenshot = sys.argv[1:3]
os.environ["QUENTRO"] = os.path.abspath(program)

from designed import START_STOP  # noqa: E402
from quentro_desktop import Quentro  # noqa: E402
from xsession import XSession  # noqa: E402


def main():
    with XSession(width=800, height=600, desktop="openbox") as x:
        app = Quentro(x)
        app.click(app.main, START_STOP)
        time.sleep(2)
        app.click(app.main, START_STOP)
        time.sleep(0.2)
        x.grab().save(screenshot)
        shown = app.read_time()
        app.close()
    print(f"Screenshot: {screenshot}")
    print(f"Time shown: {shown}")


if __name__ == "__main__":
    main()
