"""Runs one desktop suite; exits with 77, which ctest reports as skipped,
when the desktop could serve none of its tests (each skip says why)."""

import os
import sys
import unittest

# The test support (the table of desktops, the session, the program's
# driver, the designed places), on the one path every user of it takes.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

if __name__ == "__main__":
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        sys.exit(1)
    # Skipped rows of a table do not skip their test; a class the desktop
    # cannot serve at all is one skip and no test run.
    whole = [test for test, _ in result.skipped if type(test).__name__ != "_SubTest"]
    sys.exit(77 if whole and len(whole) >= result.testsRun else 0)
