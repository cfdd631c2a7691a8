"""The desktops the program is tried under, each on a display of its own.

DESKTOPS is the table: one entry per desktop people use, saying how to
start it headless, what the suites can and cannot check under it (the
checks are named in checks.CHECKS), and how they reach its X server. It
is the one owner of starting and stopping a desktop; the suites ask it:

    desktop = desktop_table.named("mutter")    # or under_test()
    desktop.skip_unless_served("input")        # unittest.SkipTest if not
    env = desktop.start(scratch, 1024, 768)    # DISPLAY, XAUTHORITY, ...
    ...                                        # run programs with env
    desktop.stop()                             # every process it spawned

How a desktop starts is in desktop.py and the files of its kind.

Run this file to start each desktop in turn (or those named on the
command line), print what it offers and stop it again; with --names it
prints the names of the desktops every suite runs under (for the build),
with --packages the Debian packages every desktop of the table needs (for
the test command).
"""

import os
import shutil
import sys
import tempfile
import time

from checks import RELEASE
from processes import DesktopError
from session_desktops import GnomeSession, XfceSession
from systemd_gnome_session import SystemdGnomeSession
from wayland_desktops import KWinWayland, WaylandDesktop, Weston
from wayland_logout import WaylandLogout
from x11_desktops import Openbox, XorgDummyDesktop, XvfbDesktop


# The desktop the suites run under when QUENTRO_DESKTOP names none.
DEFAULT = "openbox"

ROOTLESS = ("XWayland runs rootless: the root window holds no picture of the screen "
            "(XGetImage on the root: 'Resource temporarily unavailable')")
WAYLAND_KEYS = ("the compositor takes its shortcuts from its own input devices, never from XWayland's synthetic "
                "keys: close through _NET_CLOSE_WINDOW, as a window list does")
WAYLAND_FRAMES = ("the compositor draws the frames and gets no synthetic clicks: move windows through "
                  "_NET_MOVERESIZE_WINDOW or a configure request")
MINIMIZE_OFFERED = ("openbox offers MINIMIZE on every window but menus and toolbars, whatever its type and "
                    "Motif hints say; a dialog minimized there is shown again at once: the program is minimized "
                    "as a whole, by its main window")
ICON_EVERYWHERE = ("openbox draws an icon in every title bar (the N of its title layout), a generic one for a "
                   "window that has none, whatever the Motif hints say")
OPENBOX_SKIPS = {"dialogs_close_only": MINIMIZE_OFFERED, "dialogs_without_icon": ICON_EVERYWHERE}
MUTTER_FADES_IN = {"13": (0.4, "mutter 48 fades a window in for about 0.3 s after mapping it (measured from "
                                "the screen), whatever enable-animations says, and drops the clicks that come "
                                "meanwhile")}
MUTTER_ALT_ESCAPE = ("mutter takes Alt+Escape for itself (it switches windows directly) and has no option "
                     "to leave it to the programs")
WAYLAND_SWITCHER = ("the compositor takes its shortcuts from its own input devices, never from XWayland's "
                    "synthetic keys: Alt+Tab reaches no window switcher")
WAYLAND_COMMON = {"pictures": ROOTLESS, "window_manager_keys": WAYLAND_KEYS, "window_switcher_keys": WAYLAND_SWITCHER,
                  "frame_clicks": WAYLAND_FRAMES}
# Measured with the desktop's own controls' requests, as a pager or the
# window menu sends them.
MUTTER_NO_SHADING_WHY = ("mutter 48 and later offer no shading: _NET_WM_ALLOWED_ACTIONS lists no SHADE, and a "
                         "request for _NET_WM_STATE_SHADED changes nothing")
MUTTER_NO_SHADING = {"13": {"shading": MUTTER_NO_SHADING_WHY}, "forky": {"shading": MUTTER_NO_SHADING_WHY}}
# Measured: with two workspaces in its own settings (kwinrc), KWin 6.7
# still published one, and took no pager's request for more.
KWIN_67_WAYLAND = {"forky": {
    "workspaces": "KWin 6.7 on Wayland tells XWayland's clients of one workspace only (_NET_NUMBER_OF_DESKTOPS "
                  "stays 1), and takes no pager's request for more",
    "shading": "KWin 6.7 on Wayland offers X windows no shading: _NET_WM_ALLOWED_ACTIONS lists no SHADE, and a "
               "request for _NET_WM_STATE_SHADED changes nothing"}}
KWIN_WAYLAND_DESKTOP = ("KWin on Wayland hides the windows in its compositor while it shows the desktop, and tells "
                        "XWayland's windows nothing of it (they stay Normal and mapped)")
# Orca 43 hears keys through the toolkits, Orca 48 and later in a Wayland
# session from the compositor only.
ORCA_KEYS_FROM_COMPOSITOR = {"screen_reader_keys": "Orca in a Wayland session takes its keys from the compositor, "
                                                   "which never sees XWayland's synthetic keys (the keypad's flat "
                                                   "review said nothing)"}
WAYLAND_ORCA_KEYS = {"13": ORCA_KEYS_FROM_COMPOSITOR, "forky": ORCA_KEYS_FROM_COMPOSITOR}


def per_release(*tables):
    """One release -> {check: why} table of several."""
    merged = {}
    for table in tables:
        for release, skips in table.items():
            merged.setdefault(release, {}).update(skips)
    return merged


KWIN_SHORTCUTS_DAEMON = ("KWin 6 on X11 takes its shortcuts through kglobalacceld, which is not installed here: "
                         "Alt+Tab from xdotool reached no window switcher (KWin 6.3: 0 of 12 tries)")

# Debian 12's Qt 6.4 and Plasma 5.27 give a Qt 6 program no colours of the
# desktop's.
NOT_GNOME = "GNOME's colour settings are checked under GNOME's own window manager"
NOT_PLASMA = "Plasma's colour schemes are checked under Plasma's own window manager"
NO_GTK_PALETTE = {"12": {"gnome_colours": "Qt 6.4's GTK platform theme gives programs no palette (Fusion's stays)"}}
# GNOME 50 runs on Wayland only: its X11 session is gone, and GNOME's row
# there is its Wayland session's.
NO_MUTTER_X11 = {"forky": {"runs": "mutter 50 has no X11 backend (removed in 50.beta: 'Unknown option --x11'): "
                                   "GNOME is proven in its Wayland session, mutter-wayland"}}
NO_PLASMA_QT6 = {"12": {"plasma_colours": "Plasma 5.27's platform theme (plasma-integration) is for Qt 5 only"}}
# mutter always composites, and fades every window in as it is shown: a
# picture taken meanwhile, on a busy machine, shows the window half dark.
NO_ANIMATIONS = [("org.gnome.desktop.interface", "enable-animations", "false")]
# Seen under load (the other release's tests beside): the program had moved
# the focus and drawn it (the window's own contents showed it), while the
# screen still showed the old focus mark 20 s later; a second drawing of the
# window brought the screen up to date.
MUTTER_MISSES_REPAINTS = ("mutter on Xvfb, with software rendering, now and then misses a window's repaint "
                          "and shows its old picture until the window changes again")
# GNOME's compositor on Wayland, headless, with its XWayland.
MUTTER_WAYLAND_PACKAGES = ["mutter", "libglib2.0-bin", "xwayland"]
MUTTER_WAYLAND = ["mutter", "--wayland", "--headless", "--virtual-monitor", "{width}x{height}",
                  "--wayland-display={socket}"]


DESKTOPS = [
    Openbox("openbox", "Openbox on X11", ["openbox"], ["openbox", "--sm-disable"], skips=OPENBOX_SKIPS),
    XvfbDesktop("xfwm4", "Xfce (xfwm4) on X11", ["xfwm4"], ["xfwm4", "--compositor=off"],
                desktop_name="XFCE"),
    # GNOME's settings are given with gsettings, which mutter brings along
    # on Debian 12 only.
    XvfbDesktop("mutter", "GNOME (mutter) on X11", ["mutter", "libglib2.0-bin"],
                ["mutter", "--x11", "--replace", "--sm-disable"],
                desktop_name="GNOME", close_box_inset=18, settings=NO_ANIMATIONS, fades_in=MUTTER_FADES_IN,
                misses_repaints=MUTTER_MISSES_REPAINTS,
                releases=per_release(NO_GTK_PALETTE, NO_MUTTER_X11, MUTTER_NO_SHADING),
                skips={"window_manager_keys": "Alt+F4 from xdotool closed the active window in one try of four: "
                                              "close through _NET_CLOSE_WINDOW, which never failed",
                       "alt_escape": MUTTER_ALT_ESCAPE}),
    # Without QT_QPA_PLATFORM KWin's Qt may look for a Wayland session. Its
    # compositor is off, as xfwm4's is: on Xvfb it drew windows that had
    # just been shown again a shade darker for seconds (white as fafafa),
    # which the checks that read pixels would take for the program's.
    XvfbDesktop("kwin", "KDE Plasma (KWin) on X11", ["kwin-x11", "kwin-style-breeze"], ["kwin_x11"],
                extra_env={"QT_QPA_PLATFORM": "xcb", "KWIN_COMPOSE": "N"}, desktop_name="KDE",
                releases=per_release(NO_PLASMA_QT6, {
                    "12": {"show_desktop_hides": "KWin 5.27 shows the desktop by raising the desktop's own window "
                                                 "over the others, and no Plasma shell here gives one: the windows "
                                                 "stay as they were"},
                    "13": {"window_switcher_keys": KWIN_SHORTCUTS_DAEMON},
                    "forky": {"window_switcher_keys": KWIN_SHORTCUTS_DAEMON}}),
                skips={"window_manager_keys": "Alt+F4 from xdotool closed the active window in one try of four "
                                              "(kglobalaccel5 running): close through _NET_CLOSE_WINDOW, which "
                                              "never failed",
                       "frame_clicks": "Breeze fills the title bars of these narrow windows with its buttons (a "
                                       "press at the middle of Configure's lands on the minimize box): move "
                                       "windows through a configure request, close them through "
                                       "_NET_CLOSE_WINDOW"}),
    WaylandDesktop("mutter-wayland", "GNOME (mutter) on Wayland, through XWayland",
                   MUTTER_WAYLAND_PACKAGES, MUTTER_WAYLAND, desktop_name="GNOME", settings=NO_ANIMATIONS,
                   skips=WAYLAND_COMMON,
                   releases=per_release(WAYLAND_ORCA_KEYS, NO_GTK_PALETTE, MUTTER_NO_SHADING)),
    KWinWayland("kwin-wayland", "KDE Plasma (KWin) on Wayland, through XWayland",
                ["kwin-wayland", "kwin-style-breeze", "xwayland"],
                ["kwin_wayland", "--virtual", "--xwayland", "--socket={socket}", "--width={width}",
                 "--height={height}", "--no-lockscreen"],
                desktop_name="KDE",
                skips=dict(WAYLAND_COMMON, show_desktop_hides=KWIN_WAYLAND_DESKTOP),
                releases=per_release(WAYLAND_ORCA_KEYS, NO_PLASMA_QT6, KWIN_67_WAYLAND)),
    # weston's X window manager is a small one: it places windows itself,
    # keeps no stacking list, no allowed actions and no active window, and
    # XWayland under it moves no pointer for xdotool.
    Weston("weston", "weston on Wayland, through XWayland", ["weston", "xwayland"],
           ["weston", "--backend=headless-backend.so", "--socket={socket}", "--width={width}",
            "--height={height}", "--idle-time=0", "--xwayland"],
           skips=dict(WAYLAND_COMMON,
                      input="xdotool's pointer does not move under weston's XWayland (it stays at the centre), "
                            "so no click reaches a window",
                      placement="weston's shell places X windows itself (the main window came up at 38,59)",
                      dialogs_skip_taskbar="the dialogs cannot be opened without input",
                      dialogs_close_only="weston publishes no _NET_WM_ALLOWED_ACTIONS",
                      window_manager_state="weston publishes no frame extents, allowed actions, stacking list "
                                           "or active window, and ignores _NET_CLOSE_WINDOW")),
]


# Not among the desktops every suite runs under: where the primary monitor
# is not at the screen's corner, for the suite about that.
TWO_MONITORS = XorgDummyDesktop(
    "two-monitors", "Openbox on X11 with two monitors, the primary right of a larger one",
    ["openbox", "xserver-xorg-core", "xserver-xorg-video-dummy"], ["openbox", "--sm-disable"],
    monitors=[("LEFT", (0, 0, 1920, 1200), False), ("RIGHT", (1920, 0, 1280, 1024), True)], skips=OPENBOX_SKIPS)


# Nor these: desktops whose session ends with a logout, for the suite about
# that end. GNOME's logout, release by release:
# - Debian 12: gnome-session 43 runs the session itself (--builtin); the
#   program registers with it over XSMP, which gnome-session proves.
# - Debian 13: gnome-session 48 runs only as a service of systemd's user
#   manager, which this machine's root booted as a container gives; the
#   same XSMP checks there, but that it saves no session.
# - Debian testing: gnome-session 51 speaks no XSMP; a logout reaches the
#   program as the end of its display and SIGTERM, which
#   gnome-wayland-logout plays. That row runs on every release: a program
#   outside gnome-session meets the same on each, through the XWayland code
#   of each one's Qt.
NO_XSMP = "gnome-session 51 speaks no XSMP to X programs (it links neither libSM nor libICE)"
GNOME_SESSION_KINDS = {"13": SystemdGnomeSession}
SESSION_MANAGERS = [
    XfceSession("xfce-session", "Xfce's session manager (xfce4-session) on X11", ["xfce4-session", "xfwm4", "xfconf"],
                ["xfce4-session"], desktop_name="XFCE"),
    GNOME_SESSION_KINDS.get(RELEASE, GnomeSession)(
        "gnome-session", "GNOME's session manager (gnome-session) on X11, mutter its window manager",
        ["gnome-session-bin", "mutter", "libglib2.0-bin"],
        ["gnome-session", "--builtin", "--session=quentro", "--disable-acceleration-check", "--debug"],
        desktop_name="GNOME", settings=NO_ANIMATIONS, fades_in=MUTTER_FADES_IN,
        skips={"client_leaving": "gnome-session ends at once after telling its clients to die, and says "
                                 "nothing of a client that closes its connection after that"},
        releases={"13": {"session_saving": "gnome-session 48 saves no session at a logout: it clears the saved "
                                           "one, auto-save-session on or off ('GsmSessionSave: Clearing saved "
                                           "session')"},
                  "forky": {"runs": f"{NO_XSMP}, nor has it --builtin: GNOME's logout there is "
                                    "gnome-wayland-logout's"}}),
    WaylandLogout("gnome-wayland-logout", "GNOME 50's logout (no XSMP) of a program on mutter's XWayland: SIGTERM "
                  "with the compositor's end, or the compositor's end alone", MUTTER_WAYLAND_PACKAGES, MUTTER_WAYLAND,
                  desktop_name="GNOME", settings=NO_ANIMATIONS,
                  skips=dict(WAYLAND_COMMON, xsmp=NO_XSMP, session_saving=NO_XSMP, client_leaving=NO_XSMP)),
]

# The desktops' own colour settings are checked under the desktop they
# belong to.
for _desktop in DESKTOPS + [TWO_MONITORS] + SESSION_MANAGERS:
    if _desktop.desktop_name != "GNOME":
        _desktop.skips.setdefault("gnome_colours", NOT_GNOME)
    if _desktop.desktop_name != "KDE":
        _desktop.skips.setdefault("plasma_colours", NOT_PLASMA)


def named(name):
    """A fresh, not yet started copy of the entry called name."""
    for desktop in DESKTOPS + [TWO_MONITORS] + SESSION_MANAGERS:
        if desktop.name == name:
            return desktop.fresh()
    raise KeyError(f"no desktop {name!r}; there are {', '.join(d.name for d in DESKTOPS)}")


def under_test():
    """A fresh copy of the desktop the suites run under: QUENTRO_DESKTOP,
    or the default."""
    return named(os.environ.get("QUENTRO_DESKTOP") or DEFAULT)


def _show(desktop):
    scratch = tempfile.mkdtemp(prefix=f"quentro-{desktop.name}-")
    try:
        env = desktop.start(scratch)
        print(f"{desktop.name}: {desktop.title}")
        print(f"  started by: {desktop.describe()}, ready in {desktop.start_seconds:.2f} s")
        print(f"  window manager: {desktop.window_manager}")
        for key in sorted(env):
            print(f"  {key}={env[key]}")
        print(f"  processes: {', '.join(f'{name} ({pid})' for pid, name in desktop.processes())}")
        print(f"  root screenshots: {'yes' if desktop.root_screenshots else 'no'}")
        print(f"  Debian packages: {' '.join(desktop.packages)}")
        for check, why in desktop.skips.items():
            print(f"  skips {check}: {why}")
    finally:
        began = time.monotonic()
        strays = desktop.stop()
        print(f"  stopped in {time.monotonic() - began:.2f} s; ended by PID after their groups: "
              f"{', '.join(f'{name} ({pid})' for pid, name in strays) or 'none'}")
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["--names"]:
        print(";".join(desktop.name for desktop in DESKTOPS))
        sys.exit(0)
    if sys.argv[1:] == ["--packages"]:
        print(" ".join(sorted({package for desktop in DESKTOPS + [TWO_MONITORS] + SESSION_MANAGERS
                               for package in desktop.packages})))
        sys.exit(0)
    wanted = sys.argv[1:] or [desktop.name for desktop in DESKTOPS + [TWO_MONITORS] + SESSION_MANAGERS]
    failed = []
    for name in wanted:
        try:
            _show(named(name))
        except (DesktopError, OSError) as error:
            failed.append(name)
            print(f"{name}: FAILED: {error}")
    sys.exit(1 if failed else 0)
