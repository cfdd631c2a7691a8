"""Runs one desktop suite; exits with 77, which ctest reports as skipped,
when the desktop could serve none of its tests (each skip says why)."""

import sys
import unittest

if __name__ == "__main__":
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        sys.exit(1)
    # Skipped rows of a table do not skip their test; a class the desktop
    # cannot serve at all is one skip and no test run.
    whole = [test for test, _ in result.skipped if type(test).__name__ != "_SubTest"]
    sys.exit(77 if whole and len(whole) >= result.testsRun else 0)
