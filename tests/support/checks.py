"""What the table of desktops speaks of: the checks a desktop may be unable
to serve, and the Debian release the suites run on."""

import re

from processes import read_text


def debian_release():
    """The Debian release this runs on, as it names itself: its major
    version ("12", "13"), or its code name where it has no version yet
    (testing and unstable: "forky"); None where it says neither."""
    release = read_text("/etc/os-release")
    found = (re.search(r'^VERSION_ID="?(\d+)', release, re.M)
             or re.search(r'^VERSION_CODENAME="?([a-z]+)', release, re.M))
    return found.group(1) if found else None


# The Debian release the suites run on; a desktop's version, and what it
# can serve, goes with it.
RELEASE = debian_release()

# Checks a desktop may be unable to serve: the keys of Desktop.skips.
CHECKS = {
    "runs": "the desktop running headless on this machine at all",
    "pictures": "the whole screen read through the root window (XGetImage on the root)",
    "window_pictures": "a window's own pixels, read through the root window or the window itself",
    "window_manager_keys": "the window manager's shortcuts pressed with xdotool (Alt+F4 closes the active window)",
    "window_switcher_keys": "Alt+Tab pressed with xdotool reaching the window manager's window switcher",
    "frame_clicks": "clicks and drags with xdotool on the frame the window manager draws",
    "alt_escape": "Alt+Escape left to the program, not a shortcut of the window manager's",
    "input": "xdotool's clicks and keys reaching the program's windows",
    "placement": "the window manager putting a window's outer corner where the program asked",
    "dialogs_skip_taskbar": "_NET_WM_STATE_SKIP_TASKBAR on the dialogs as the window manager publishes it",
    "dialogs_close_only": "_NET_WM_ALLOWED_ACTIONS of the dialogs offering no MINIMIZE",
    "dialogs_without_icon": "dialog frames drawn without an icon",
    "workspaces": "a second workspace as a pager asks for it (_NET_NUMBER_OF_DESKTOPS), switched to, and windows sent "
                  "there or to every workspace (_NET_CURRENT_DESKTOP, _NET_WM_DESKTOP)",
    "shading": "a window rolled up to its title bar and down again, as the window menu's Shade asks "
               "(_NET_WM_STATE_SHADED)",
    "show_desktop_hides": "the windows hidden while the desktop is shown (\"Show desktop\", _NET_SHOWING_DESKTOP), as "
                          "the window manager tells an X client (WM_STATE, the windows' mapping)",
    "xsmp": "the session manager speaking XSMP with the program: its save requests, and what it heard in reply "
            "(the saves done, no interaction, the restart style), read from its own log",
    "session_saving": "the session manager saving the session at a logout, for the next login to restore",
    "client_leaving": "the session manager telling that a client left the session (XSMP's CLOSE CONNECTION)",
    "screen_reader_keys": "Orca's own keys (its flat review on the keypad) pressed with xdotool",
    "window_manager_state": "_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS, _NET_FRAME_EXTENTS, _NET_ACTIVE_WINDOW and "
                            "_NET_CLIENT_LIST_STACKING kept by the window manager (stay on top, activation, "
                            "stacking, closing through _NET_CLOSE_WINDOW)",
    "gnome_colours": "GNOME's colour settings (gsettings, handed to GTK by gsd-xsettings) in a Qt program through "
                     "Qt's GTK platform theme",
    "plasma_colours": "KDE Plasma's colour schemes (kdeglobals) in a Qt program through Plasma's Qt 6 platform theme",
}
