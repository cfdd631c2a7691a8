"""The test case every desktop suite is: a desktop of the table for the
class, the program for a test, the table's skips for what a desktop cannot
serve, and the checks every suite makes alike of the program's end."""

import glob
import os
import shutil
import tempfile
import time
import unittest

import desktop_table
from processes import DesktopError, wait_for
from quentro_desktop import Quentro
from xsession import XSession


def needs(*checks):
    """Marks a test (or a test class) as needing checks the desktop may be
    unable to serve (checks.CHECKS); under a desktop that cannot, it is
    skipped with the desktop table's reason."""
    def mark(test):
        test.needed_checks = tuple(getattr(test, "needed_checks", ())) + checks
        return test
    return mark


class DesktopTestCase(unittest.TestCase):
    """A desktop of the table for the test class, a fresh program for each
    test. A class whose tests start desktops of their own (another screen
    size, a desktop they end) sets shared_desktop to False: it gets none,
    only the skips. One whose every test starts with the program shown
    sets program_per_test: the program is self.app."""

    # Keyword arguments for the class's XSession.
    session_options = {}
    shared_desktop = True
    program_per_test = False
    # Every test here clicks and types into the program's windows.
    needed_checks = ("input",)

    @classmethod
    def setUpClass(cls):
        desktop_table.under_test().skip_unless_served(*cls.needed_checks)
        cls.x = None
        if cls.shared_desktop:
            cls.x = XSession(**cls.session_options)
            cls.x.__enter__()

    @classmethod
    def class_folder(cls, name):
        """A scratch folder for the class's tests, removed after the class,
        whether or not its set-up got through."""
        folder = tempfile.mkdtemp(prefix=f"quentro-{name}-")
        cls.addClassCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def setUp(self):
        test = getattr(self, self._testMethodName)
        desktop_table.under_test().skip_unless_served(*getattr(test, "needed_checks", ()))
        if self.program_per_test:
            self.app = self.start()

    @classmethod
    def tearDownClass(cls):
        if cls.x:
            cls.x.stop()

    def start(self, session=None, settle=True, **kwargs):
        app = Quentro(session or self.x, **kwargs)
        self.addCleanup(app.close)
        # Let the start-up activation settle before the first input.
        if settle:
            time.sleep(0.3)
        return app

    def served(self, check, part, session=None):
        """Whether the desktop serves check. Where it does not, the part of
        the test that needs it is reported as a skipped subtest with the
        table's reason, so a test that checks less never passes silently."""
        session = session or self.x
        desktop = session.desktop if session else desktop_table.under_test()
        reason = desktop.skip_reason(check)
        if reason:
            with self.subTest(part):
                self.skipTest(f"{desktop.name}: {reason}")
        return not reason

    def assertEndedWithZero(self, app, folder):
        """That the program ends by itself with exit code 0, leaving no core
        in its working folder."""
        try:
            code = app.end()
        except DesktopError as error:
            code = str(error)
        self.assertEqual(code, 0, f"it said: {app.said_besides_the_count()}")
        self.assertEqual(glob.glob(os.path.join(folder, "core*")), [], "it left a core")

    def assertEventually(self, predicate, what, timeout=3.0):
        try:
            return wait_for(predicate, timeout=timeout, what=what)
        except DesktopError as error:
            self.fail(str(error))
