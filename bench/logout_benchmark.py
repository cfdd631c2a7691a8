#!/usr/bin/env python3
"""How the program meets the end of a session under the desktops' session
managers.

    bench/logout_benchmark.py [--program build/release/src/quentro]
                              [--logouts 20] [--only STATE]...
                              [--session-managers xfce-session,gnome-session]

For each session manager of the table (tests/support/desktops.py) and each
state the session-manager suite leaves the program in, starts that many sessions,
brings the program into the state and logs out (every other logout saving
the session, as the suite does). It prints the exit codes and the time from
the logout to the program's end. Nothing here is a test: it only reports.
"""

import argparse
import collections
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "release", "src", "quentro"))
    parser.add_argument("--logouts", type=int, default=20)
    parser.add_argument("--only", action="append", default=[], help="a state, by its name; more than once for more")
    parser.add_argument("--session-managers", default="")
    options = parser.parse_args()
    os.environ["QUENTRO"] = os.path.abspath(options.program)
    import desktops  # noqa: E402
    from program_states import STATES, leave_in  # noqa: E402
    from quentro_desktop import Quentro  # noqa: E402 (reads QUENTRO)
    from xsession import XSession  # noqa: E402

    wanted = [state for state in STATES if not options.only or state[0] in options.only]
    managers = (options.session_managers.split(",") if options.session_managers
                else [desktop.name for desktop in desktops.SESSION_MANAGERS])
    print("| session manager | state at logout | logouts | exit codes | logout to exit: median, max |")
    print("|---|---|---|---|---|")
    for manager, (state, steps) in ((manager, state) for manager in managers for state in wanted):
        codes, seconds = collections.Counter(), []
        for logout in range(options.logouts):
            with XSession(desktop=manager) as x:
                app = Quentro(x, log_timer_events=True)
                time.sleep(0.3)
                leave_in(app, x, steps)
                began = time.monotonic()
                x.desktop.log_out(save=logout % 2 == 0)
                while app.process.poll() is None and time.monotonic() - began < 20:
                    time.sleep(0.005)
                code = app.process.poll()
                codes["still running after 20 s" if code is None else code] += 1
                seconds.append(time.monotonic() - began)
        listed = ", ".join(f"{code} ×{count}" for code, count in codes.items())
        print(f"| {manager} | {state} | {options.logouts} | {listed} | {statistics.median(seconds):.2f} s, "
              f"{max(seconds):.2f} s |", flush=True)


if __name__ == "__main__":
    main()
