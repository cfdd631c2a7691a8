"""The states a user leaves the program in at the end of a session: the
steps from a fresh start, and how a user brings the program there."""

from designed import ABOUT, OPTIONS, START_STOP
from processes import wait_for
from quentro_desktop import HIDDEN

# What the user leaves open at the logout: the steps from a fresh start.
STATES = (
    ("the main window only, stopped", ()),
    ("counting, no dialog", ("count",)),
    ("Configure open, stopped", ("configure",)),
    ("the About box over Configure, stopped", ("configure", "about")),
    ("counting, Configure and About open", ("count", "configure", "about")),
    ("counting, minimized with both dialogs", ("count", "configure", "about", "minimize")),
)


def leave_in(app, x, steps):
    """Brings a freshly started program into the state steps describe."""
    for step in steps:
        if step == "count":
            app.click(app.main, START_STOP)
            wait_for(lambda: app.timer_events() >= 2, timeout=10, what="the stopwatch to count")
        elif step == "configure":
            app.click(app.main, OPTIONS)
            app.wait_window("configure")
        elif step == "about":
            app.click(app.wait_window("configure"), ABOUT)
            app.wait_window("about")
        elif step == "minimize":
            x.minimize(app.main)
            wait_for(lambda: HIDDEN in x.net_wm_state(app.main), timeout=10, what="the program to be minimized")
