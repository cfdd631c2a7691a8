"""Both builds draw the same windows, pixel for pixel: the Linux program
and quentro.exe under Wine, one after the other, alone on the Wine
session's X server (no window manager: each draws what it draws, and the
frames around the client areas, Wine's own or none, are left out), both in
the classic colours at 96 dpi. Each is taken through the same steps, as a
user takes it, with xdotool; after each step every window that the step
concerns is read from the screen, its client area only, and the two
builds' pictures must be the same. Where the time box's caret blinks, the
pictures are the set of those the window showed over a while: the caret
on, and off.

The Windows build's controls are the system's, drawn by Wine: the Linux
build's drawing is held to them. With QUENTRO_SHOTS set, every picture
taken is kept there.

    same_pixels.py LINUX_PROGRAM QUENTRO_EXE

It runs in the Wine session that ctest starts (QUENTRO_WINE_SESSION),
in its prefix of classic colours (QUENTRO_WINE_COLOURS=classic).
"""

import os
import re
import signal
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import designed  # noqa: E402
from designed import ABOUT, OPTIONS, TIME_BOX  # noqa: E402
from pictures import keep  # noqa: E402
from processes import DesktopError, STILL_SECONDS, wait_for, wait_still  # noqa: E402
from x_connection import XConnection  # noqa: E402
from x_screen import XScreen  # noqa: E402

SKIPPED = 77
# Long enough for a caret blinking at the desktops' usual rate to show
# itself on and off more than once.
BLINKING_SECONDS = 1.6


class Display:
    """The session's X server: its windows through xdotool and xwininfo,
    its pixels as XScreen reads them."""

    def __init__(self, name):
        self.display = name
        self.env = dict(os.environ, DISPLAY=name)
        self._x = XConnection(name, self.env)
        root = self.run("xwininfo", "-root")
        size = [int(re.search(label + r":\s+(\d+)", root).group(1)) for label in ("Width", "Height")]
        self._pixels = XScreen(self._x, size)

    def run(self, *argv):
        return self._x.run(list(argv), check=False)

    def grab(self, left, top, width, height):
        return self._pixels.grab(left, top, width, height)

    def shown(self, form):
        """The shown windows of a form, found by the title its description
        gives."""
        return [int(w) for w in self.run("xdotool", "search", "--onlyvisible", "--name",
                                         f"^{designed.TITLES[form]}$").split()]

    def window(self, form, timeout=15):
        return wait_for(lambda: self.shown(form)[:1], timeout=timeout,
                        what=f'the window "{designed.TITLES[form]}"')[0]

    def client_area(self, window, form):
        """(x, y, width, height) of the form's client area on the screen. A
        Linux window is its client area; Wine draws the frame of a window
        no window manager frames into the X window itself, as wide at the
        left, right and bottom, the caption above."""
        out = self.run("xwininfo", "-id", str(window))
        if "Absolute upper-left X:" not in out:
            raise DesktopError(f"the {form} window {window} is gone")
        field = lambda label: int(out.split(label + ":")[1].split()[0])  # noqa: E731
        x, y = field("Absolute upper-left X"), field("Absolute upper-left Y")
        width, height = field("Width"), field("Height")
        _, _, client_width, client_height = designed.placement(form)
        border = (width - client_width) // 2
        return x + border, y + height - client_height - border, client_width, client_height

    def mouse_click(self, window, form, place):
        x, y, _, _ = self.client_area(window, form)
        # The pointer goes away again: no tooltip, no hover in the pictures.
        self.run("xdotool", "mousemove", str(x + place[0]), str(y + place[1]), "click", "1", "mousemove", "0", "0")

    def keys(self, *keys):
        for key in keys:
            self.run("xdotool", "key", key)
            time.sleep(0.1)


class Build:
    """One build's run through the steps: its pictures by step and form."""

    def __init__(self, screen, name, argv, env, log):
        self.screen, self.name, self.log = screen, name, log
        with open(log, "w") as said:
            self.process = subprocess.Popen(argv, env=dict(screen.env, **env), start_new_session=True,
                                            stdout=said, stderr=subprocess.STDOUT)
        self.pictures = {}

    def state(self):
        """Whether the program still runs, and what it said."""
        with open(self.log, errors="replace") as said:
            return (f"the {self.name} build {'runs' if self.process.poll() is None else 'ended'}; "
                    f"it said: {said.read()[-2000:]!r}")

    def still(self, window, form):
        area = self.screen.client_area(window, form)
        return wait_still(lambda: self.screen.grab(*area), f"the {form} window of the {self.name} build to hold still",
                          key=lambda picture: picture.rgb)

    def blinking(self, window, form):
        area = self.screen.client_area(window, form)
        shown, until = [], time.monotonic() + BLINKING_SECONDS
        while time.monotonic() < until:
            picture = self.screen.grab(*area)
            if all(picture.rgb != seen.rgb for seen in shown):
                shown.append(picture)
            time.sleep(0.02)
        return shown

    def take(self, step, form, pictures):
        self.pictures[(step, form)] = pictures
        for i, picture in enumerate(pictures):
            keep(picture, f"same-pixels-{self.name}-{step}-{form}-{i}")

    def walk(self):
        """The steps; each window read once what the step did has shown."""
        s = self.screen
        main = s.window("main")
        time.sleep(STILL_SECONDS)
        self.take("at-start", "main", [self.still(main, "main")])
        s.mouse_click(main, "main", TIME_BOX)
        self.take("time-box-clicked", "main", self.blinking(main, "main"))
        s.keys("Home", "shift+End")
        self.take("time-selected", "main", self.blinking(main, "main"))
        s.mouse_click(main, "main", OPTIONS)
        configure = s.window("configure")
        time.sleep(STILL_SECONDS)
        self.take("configure-opened", "main", [self.still(main, "main")])
        self.take("configure-opened", "configure", [self.still(configure, "configure")])
        s.keys("Tab", "Tab")
        self.take("check-box-focused", "configure", [self.still(configure, "configure")])
        s.keys("space", "Tab")
        self.take("check-box-ticked-about-focused", "configure", [self.still(configure, "configure")])
        s.mouse_click(configure, "configure", ABOUT)
        about = s.window("about")
        time.sleep(STILL_SECONDS)
        self.take("about-opened", "about", [self.still(about, "about")])
        # OK, then Cancel: the main window active again, the selection with it.
        s.keys("Return")
        wait_for(lambda: not s.shown("about"), what="the About box to close")
        time.sleep(STILL_SECONDS)
        s.keys("Escape")
        wait_for(lambda: not s.shown("configure"), what="the Configure dialog to close")
        time.sleep(STILL_SECONDS)
        self.take("back-in-the-main-window", "main", self.blinking(main, "main"))

    def session(self):
        """The processes of the run's own session: wine_run's timeout puts
        Wine in a process group of its own."""
        found = []
        for entry in os.listdir("/proc"):
            try:
                if entry.isdigit() and os.getsid(int(entry)) == self.process.pid:
                    found.append(int(entry))
            except OSError:
                pass  # gone meanwhile
        return found

    def end(self, close):
        """Ends the program with close() as a user would, and where it is
        still there after that, every process of its run. (Wine's desktop
        process, which the program may have started, is left to its
        prefix, as the other tests leave it.)"""
        close()
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            for number in (signal.SIGTERM, signal.SIGKILL):
                for pid in self.session():
                    try:
                        os.kill(pid, number)
                    except OSError:
                        pass
                try:
                    self.process.wait(timeout=15)
                    break
                except subprocess.TimeoutExpired:
                    continue
        # Until its windows are gone from the screen.
        wait_for(lambda: not self.screen.run("xdotool", "search", "--onlyvisible", "--name", "^Quentro$").strip(),
                 timeout=15, what=f"the {self.name} build's windows to go")


def differences(linux, wine):
    """Where two pictures of one size differ: [(x, y, linux, wine)]."""
    found = []
    for i in range(0, len(linux.rgb), 3):
        if linux.rgb[i:i + 3] != wine.rgb[i:i + 3]:
            found.append((i // 3 % linux.width, i // 3 // linux.width, tuple(linux.rgb[i:i + 3]),
                          tuple(wine.rgb[i:i + 3])))
    return found


class SamePixelsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        session = os.environ["QUENTRO_WINE_SESSION"]
        with open(os.path.join(session, "display")) as display:
            cls.screen = Display(display.read().strip())
        runtime = os.path.join(session, "tmp", "linux-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        linux_env = {"QT_QPA_PLATFORM": "xcb", "QT_ENABLE_HIGHDPI_SCALING": "0", "XDG_RUNTIME_DIR": runtime,
                     "XDG_CURRENT_DESKTOP": "", "QT_QPA_PLATFORMTHEME": ""}
        wine_env = {"QUENTRO_WINE_COLOURS": "classic"}
        # The Linux program ends on SIGTERM, as at the end of a session; a
        # Windows one, with no window manager here, on Alt+F4 in its
        # active window, which Wine takes as Windows does.
        cls.builds = {}
        for name, argv, env, close in (
                ("linux", [LINUX], linux_env, lambda build: build.process.terminate()),
                ("wine", [os.path.join(HERE, "wine_run"), EXE], wine_env, lambda build: cls.screen.keys("alt+F4"))):
            build = Build(cls.screen, name, argv, env, os.path.join(session, "tmp", f"same-pixels-{name}.log"))
            try:
                build.walk()
            except Exception as error:
                raise DesktopError(f"{error}; {build.state()}") from error
            finally:
                build.end(lambda: close(build))
            cls.builds[name] = build

    def test_each_window_shows_the_same_pixels_in_both_builds(self):
        linux, wine = self.builds["linux"].pictures, self.builds["wine"].pictures
        self.assertEqual(list(linux), list(wine), "both builds were read in the same steps")
        for (step, form), pictures in wine.items():
            with self.subTest(step=step, window=form):
                theirs = linux[(step, form)]
                print(f"{step}, {form} window: {len(pictures)} picture(s) under Wine, {len(theirs)} on Linux",
                      flush=True)
                self.assertEqual(len(theirs), len(pictures), "as many different pictures (a blinking caret "
                                                             "shows two)")
                for wine_picture in pictures:
                    nearest = min((differences(picture, wine_picture) for picture in theirs), key=len)
                    if nearest:
                        xs, ys = [d[0] for d in nearest], [d[1] for d in nearest]
                        self.fail(f"{len(nearest)} pixels differ, within x {min(xs)}..{max(xs)}, y {min(ys)}.."
                                  f"{max(ys)}; the first (x, y, Linux, Wine): {nearest[:8]}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    LINUX, EXE = sys.argv[1], sys.argv[2]
    if not os.access(LINUX, os.X_OK):
        print(f"skipped: no Linux build at {LINUX} (build the release preset first)")
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
