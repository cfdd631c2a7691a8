"""The program with all three of its windows open, as the suites about the
program as one thing on the desktop begin: the windows by title, which of
them the screen shows, and where they are."""

from designed import ABOUT, OPTIONS

TITLES = ("Quentro", "Configure", "About Quentro")


def open_both_dialogs(test, app):
    """Opens the Configure dialog and the About box as a user does, by their
    buttons; the About box, opened last, is active. The three windows by
    title."""
    app.click(app.main, OPTIONS)
    configure = app.wait_window("Configure")
    app.click(configure, ABOUT)
    about = app.wait_window("About Quentro")
    test.assertEventually(lambda: test.x.active_window() == about, "the About box to be active")
    return {"Quentro": app.main, "Configure": configure, "About Quentro": about}


def shown(x, app, windows):
    """Which of the windows the screen shows, by title."""
    visible = set(x.shown_windows(app.process.pid))
    return {title for title, window in windows.items() if window in visible}


def places(x, windows):
    """The outer corner of each window, by title."""
    return {title: x.outer_geometry(window)[:2] for title, window in windows.items()}
