"""The designed windows, read from the program's own descriptions
(resources/*.toml) and pictures (resources/*.xpm): where each window and
control goes, what each says, and the classic colours they are drawn in.
Pixels at 96 dpi, which is what the test desktops report; a test at
another scale multiplies them itself.

This is the one place the suites learn a designed place or size from.
"""

import os
import re
import tomllib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

# The window descriptions by the name the tests use for each window.
FORM_FILES = {"main": "MainForm", "configure": "ConfigDialog", "about": "AboutBox"}

# The classic colours of the windows where the desktop gives no palette
# (HIGHLIGHT is the light edge of a bevel; SELECTION, selected text's
# background).
FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
HIGHLIGHT = WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SELECTION = (0, 0, 128)


def _load(form):
    with open(os.path.join(RESOURCES, f"{FORM_FILES.get(form, form)}.toml"), "rb") as description:
        return tomllib.load(description)


FORMS = {name: _load(name) for name in FORM_FILES}


def placement(form):
    """(left, top, client width, client height) of a window as designed."""
    description = FORMS[form]
    return (description["Left"], description["Top"], description["ClientWidth"], description["ClientHeight"])


def controls(form):
    """(control, (left, top, width, height) in the window's client area, the
    control that holds it or None) for every placed control of a window."""
    def walk(parent, offset):
        for control in parent.get("Controls", []):
            if "Left" not in control:
                continue
            left, top = offset[0] + control["Left"], offset[1] + control["Top"]
            yield control, (left, top, control["Width"], control["Height"]), \
                parent if parent is not FORMS[form] else None
            yield from walk(control, (left, top))
    yield from walk(FORMS[form], (0, 0))


def caption(form, name=None):
    """The caption of a window, or of one of its controls."""
    if name is None:
        return FORMS[form]["Caption"]
    for control, _, _ in controls(form):
        if control["Name"] == name:
            return control["Caption"]
    raise KeyError(f"{form} has no control {name}")


# What a user reads in each window's title bar.
TITLES = {form: caption(form) for form in FORM_FILES}


def free_spot(form):
    """(x, y) in a window's client area where no control lies: two pixels
    in from its bottom right corner, where the face shows and a click
    presses nothing."""
    _, _, width, height = placement(form)
    return width - 2, height - 2


def bounds(form, name):
    """(left, top, width, height) of a control in its window's client area."""
    for control, rect, _ in controls(form):
        if control["Name"] == name:
            return rect
    raise KeyError(f"{form} has no control {name}")


def centre(form, name):
    """The middle of a control, in its window's client coordinates."""
    left, top, width, height = bounds(form, name)
    return (left + width // 2, top + height // 2)


# Where a user clicks.
TIME_BOX = centre("main", "TimeDisplayEdit")
START_STOP = centre("main", "StartStopButton")
RESET = centre("main", "ResetButton")
OPTIONS = centre("main", "SpeedButton1")
ALWAYS_ON_TOP = centre("configure", "AlwaysOnTopCheck")
CONFIGURE_OK = centre("configure", "OKButton")
CANCEL = centre("configure", "CancelButton")
ABOUT = centre("configure", "AboutButton")
ABOUT_OK = centre("about", "OKButton")


def read_xpm(name):
    """The picture of an XPM resource as rows of (r, g, b); None where it
    is transparent."""
    with open(os.path.join(RESOURCES, name)) as xpm:
        strings = re.findall(r'"([^"]*)"', re.sub(r"/\*.*?\*/", "", xpm.read(), flags=re.S))
    width, height, colours, per_pixel = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for entry in strings[1:1 + colours]:
        key, value = entry[:per_pixel], entry[per_pixel:].split()[-1]
        palette[key] = None if value.lower() == "none" else tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[row[i:i + per_pixel]] for i in range(0, width * per_pixel, per_pixel)] for row in rows]
