"""Bad environments: locales whose numbers differ from the C locale's, a
fontconfig with no fonts, small screens and a large scale. In each the
program starts, shows the time in ASCII digits with a decimal point,
counts, keeps its main window wholly on the screen, and ends with 0 on
SIGTERM."""

import os
import re
import shutil
import signal
import subprocess
import unittest

from designed import START_STOP, TIME_BOX
from processes import DesktopError, wait_for
from desktop_test_case import DesktopTestCase
from quentro_desktop import CLASSIC_FACE, PROGRAM, ZERO, Quentro, draws_in_classic_face, read_time, tenths
from xsession import XSession

ASCII_TIME = re.compile(r"\d\d:\d\d:\d\d:\d\d\.\d", re.ASCII)
CLASSIC_FONT_FOLDER = os.path.dirname(CLASSIC_FACE)
# The one line the program says when it has no font at all.
NO_FONT = "no font to draw the windows' texts with"

# Locales: the decimal point and language glibc must report once the
# locale is really in effect, so that a missing locale cannot pass as C.
LOCALES = {
    "de_DE.UTF-8": (",", "German"),
    "tr_TR.UTF-8": (",", "Turkish"),
    "ar_EG.UTF-8": (".", "Arabic"),
    "C": (".", ""),
}


def run(session, env, argv=None):
    """The program with its standard error kept."""
    return Quentro(session, env=env, argv=argv, stderr_path=os.path.join(session.scratch, "stderr"))


class EnvironmentsTest(DesktopTestCase):
    # Each environment has a screen of its own.
    shared_desktop = False
    needed_checks = ("input", "placement")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = cls.class_folder("environments")
        cls.locales = os.path.join(cls.folder, "locales")
        os.mkdir(cls.locales)
        for name in LOCALES:
            if name != "C":
                language, charset = name.split(".")
                subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(cls.locales, name)],
                               check=True, capture_output=True, timeout=120)
        # A fontconfig that knows no folder of fonts at all.
        cls.no_fonts = os.path.join(cls.folder, "fonts.conf")
        with open(cls.no_fonts, "w") as config:
            config.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                         f"<fontconfig><cachedir>{cls.folder}/fontconfig-cache</cachedir></fontconfig>\n")

    def locale_env(self, name):
        env = {"LOCPATH": self.locales, "LANG": name, "LC_ALL": name}
        shown = subprocess.run(["locale", "-k", "decimal_point", "language"], env={**os.environ, **env},
                               capture_output=True, text=True)
        self.assertEqual(shown.stderr, "", f"{name} is in effect")
        point, language = LOCALES[name]
        self.assertEqual(shown.stdout.split(), [f'decimal_point="{point}"', f'language="{language}"'])
        return env

    def environments(self):
        """(what, screen size, environment, scale)."""
        rows = [(f"locale {name}", (1024, 768), self.locale_env(name), 1) for name in LOCALES]
        if shutil.which("fc-list"):
            listed = subprocess.run(["fc-list"], env={**os.environ, "FONTCONFIG_FILE": self.no_fonts},
                                    capture_output=True, text=True).stdout
            self.assertEqual(listed, "", "the empty fontconfig offers no font")
        rows += [
            ("a fontconfig with no fonts", (1024, 768), {"FONTCONFIG_FILE": self.no_fonts}, 1),
            ("a 320 x 240 screen", (320, 240), {}, 1),
            # Qt's high-DPI scaling as a user has it: not turned off.
            ("2x scale on a 640 x 480 screen", (640, 480), {"QT_SCALE_FACTOR": "2",
                                                          "QT_ENABLE_HIGHDPI_SCALING": None}, 2),
        ]
        return rows

    def check(self, screen, env, scale):
        """What went wrong in one environment, as a list of sentences."""
        problems = []
        with XSession(*screen) as x:
            app = run(x, env)
            try:
                left, top, width, height = x.outer_geometry(app.main)
                if left < 0 or top < 0 or left + width > screen[0] or top + height > screen[1]:
                    problems.append(f"the main window ({width} x {height} at {left},{top}) is not wholly "
                                    f"on the {screen[0]} x {screen[1]} screen")
                # Clicks land on the control wherever the window is, as long
                # as that part of it is on the screen.
                box = (TIME_BOX[0] * scale, TIME_BOX[1] * scale)
                shown = read_time(x, app.main, box)
                if shown != ZERO:
                    problems.append(f"at start it shows {shown!r}, not {ZERO!r}")
                app.click(app.main, (START_STOP[0] * scale, START_STOP[1] * scale))
                texts = []

                def counted_a_few_tenths():
                    texts.append(read_time(x, app.main, box))
                    return ASCII_TIME.fullmatch(texts[-1]) and tenths(texts[-1]) >= 3

                try:
                    wait_for(counted_a_few_tenths, timeout=10, what="a few tenths")
                except DesktopError:
                    problems.append(f"while counting it showed {texts[-5:]!r}")
                app.click(app.main, (START_STOP[0] * scale, START_STOP[1] * scale))
                stopped = read_time(x, app.main, box)
                if not ASCII_TIME.fullmatch(stopped) or stopped == ZERO:
                    problems.append(f"stopped, it shows {stopped!r}")
                lines = [line for line in app.said().splitlines() if NO_FONT in line]
                if draws_in_classic_face() and lines:
                    problems.append(f"it reports a missing font that is there: {lines}")
                app.process.send_signal(signal.SIGTERM)
                code = app.end(timeout=10)
                if code != 0:
                    problems.append(f"SIGTERM ended it with {code}")
            finally:
                app.close()
        return problems

    def test_the_program_works_in_every_environment(self):
        for what, screen, env, scale in self.environments():
            with self.subTest(what):
                problems = self.check(screen, dict(env), scale)
                print(f"\n{what}: {'; '.join(problems) or 'fine'}", flush=True)
                self.assertEqual(problems, [])

    def test_no_usable_font_at_all_is_reported_in_one_line_and_the_program_goes_on(self):
        if os.geteuid() != 0:
            self.skipTest("hiding the classic font takes a private mount namespace, which needs root")
        if not shutil.which("unshare"):
            self.skipTest("unshare is not installed")
        empty = os.path.join(self.folder, "no-fonts")
        os.makedirs(empty, exist_ok=True)
        permitted = subprocess.run(["unshare", "-m", "true"], capture_output=True, text=True)
        if permitted.returncode != 0:
            self.skipTest(f"unshare -m is not permitted here: {permitted.stderr.strip()}")
        program = os.path.abspath(PROGRAM) if os.sep in PROGRAM else shutil.which(PROGRAM)
        # The classic face's folder hidden by an empty one, in a mount
        # namespace of the program's own; fontconfig offers nothing either.
        argv = ["unshare", "-m", "--propagation", "private", "sh", "-c",
                'if [ -d "$1" ]; then mount --bind "$0" "$1" || exit 97; fi; exec "$2"',
                empty, CLASSIC_FONT_FOLDER, program]
        with XSession() as x:
            app = run(x, {"FONTCONFIG_FILE": self.no_fonts}, argv=argv)
            try:
                if os.path.isdir(CLASSIC_FONT_FOLDER):
                    with open(f"/proc/{app.process.pid}/mountinfo") as mounts:
                        self.assertIn(CLASSIC_FONT_FOLDER, [line.split()[4] for line in mounts],
                                      "the program runs with the classic font's folder hidden")
                self.assertEqual(read_time(x, app.main), ZERO, "the program goes on")
                app.process.send_signal(signal.SIGTERM)
                self.assertEqual(app.end(timeout=10), 0)
            finally:
                app.close()
            lines = app.said().splitlines()
        print(f"\nits standard error: {lines}", flush=True)
        self.assertEqual(len([line for line in lines if NO_FONT in line]), 1, lines)


if __name__ == "__main__":
    unittest.main()
