"""The program with all three of its windows open, as the suites about the
program as one thing on the desktop begin: the windows by form ("main",
"configure", "about"), which of them the screen shows, and where they
are."""


FORMS = ("main", "configure", "about")


def open_both_dialogs(test, app):
    """Opens the Configure dialog and the About box as a user does, by their
    buttons; the About box, opened last, is active. The three windows by
    form."""
    configure = app.open_configure()
    about = app.open_about(configure)
    test.assertEventually(lambda: test.x.active_window() == about, "the About box to be active")
    return {"main": app.main, "configure": configure, "about": about}


def shown(x, app, windows):
    """Which of the windows the screen shows, by form."""
    visible = set(x.shown_windows(app.process.pid))
    return {form for form, window in windows.items() if window in visible}


def places(x, windows):
    """The outer corner of each window, by form."""
    return {form: x.outer_geometry(window)[:2] for form, window in windows.items()}
