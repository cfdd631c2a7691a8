#!/usr/bin/env python3
"""How the program meets the end of a session under the desktops' session
managers, and under GNOME 50's logout, which has none for it.

    bench/logout_benchmark.py [--program build/release/src/quentro]
                              [--logouts 20] [--only STATE]...
                              [--session-managers xfce-session,gnome-session,gnome-wayland-logout]

For each session manager of the table (tests/support/desktop_table.py),
each way a logout goes there (the session saved or not; GNOME 50's with the
program in an application's scope or outside any) and each state the
session-manager suite leaves the program in, starts that many sessions,
brings the program into the state and logs out. It prints the exit codes
and the time from the logout to the program's end. Nothing here is a test:
it only reports.
"""

import argparse
import collections
import os
import select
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
    import desktop_table  # noqa: E402
    from program_states import STATES, leave_in  # noqa: E402
    from quentro_desktop import Quentro  # noqa: E402 (reads QUENTRO)
    from xsession import XSession  # noqa: E402

    wanted = [state for state in STATES if not options.only or state[0] in options.only]
    names = (options.session_managers.split(",") if options.session_managers
             else [desktop.name for desktop in desktop_table.SESSION_MANAGERS])
    print("| session manager | logout | state at logout | logouts | exit codes | logout to exit: min, median, max |")
    print("|---|---|---|---|---|---|")
    for name in names:
        table = desktop_table.named(name)
        if table.skip_reason("runs"):
            print(f"| {name} | | | | not here: {table.skip_reason('runs')} | |", flush=True)
            continue
        for how, (state, steps) in ((how, state) for how in table.logouts for state in wanted):
            codes, seconds = collections.Counter(), []
            for _ in range(options.logouts):
                with XSession(desktop=name) as x:
                    app = Quentro(x, log_timer_events=True, env={"DBUS_SESSION_BUS_ADDRESS": x.session_bus})
                    time.sleep(0.3)
                    leave_in(app, x, steps)
                    # Readable once the program has ended.
                    ended = os.pidfd_open(app.process.pid)
                    began = time.monotonic()
                    x.desktop.log_out(how, app.process.pid)
                    gone = select.select([ended], [], [], 20)[0]
                    seconds.append(time.monotonic() - began)
                    os.close(ended)
                    codes[app.process.wait() if gone else "still running after 20 s"] += 1
                    x.desktop.wait_logged_out()
            listed = ", ".join(f"{code} ×{count}" for code, count in codes.items())
            print(f"| {name} | {how} | {state} | {options.logouts} | {listed} | {min(seconds) * 1000:.0f} ms, "
                  f"{statistics.median(seconds) * 1000:.0f} ms, {max(seconds) * 1000:.0f} ms |", flush=True)


if __name__ == "__main__":
    main()
