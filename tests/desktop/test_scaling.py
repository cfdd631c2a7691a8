"""The three windows at the scales desktops set, read from screenshots.

Each row starts the program the way a desktop at that scale would (Qt's
scale factor, Qt's font DPI, or the Xft.dpi resource with Qt's own
high-DPI scaling left on), opens Configure and the About box by clicking,
and measures every caption, the pictures and the windows' places against
the same program at 96 dpi. With QUENTRO_SHOTS set, the picture of each
window at each scale is kept.
"""

import functools
import math
import unittest

from designed import ABOUT, FACE, FORMS, OPTIONS, WHITE, controls, read_xpm
from processes import wait_for
from desktop_test_case import DesktopTestCase
from quentro_desktop import ZERO, Quentro, other_program
from scaling_support import capture, edges, grown, scaled, size, strictly_inside

SCREEN = (2048, 1536)

# name, the scale the desktop asks for, what the program's environment
# gets (None drops a variable), the Xft.dpi resource or None.
ROWS = (
    ("at_96_dpi", 1.0, {}, None),
    ("qt_scale_factor_1_25", 1.25, {"QT_SCALE_FACTOR": "1.25"}, None),
    ("qt_scale_factor_1_5", 1.5, {"QT_SCALE_FACTOR": "1.5"}, None),
    ("qt_scale_factor_2", 2.0, {"QT_SCALE_FACTOR": "2"}, None),
    ("qt_font_dpi_120", 1.25, {"QT_FONT_DPI": "120"}, None),
    ("qt_font_dpi_144", 1.5, {"QT_FONT_DPI": "144"}, None),
    ("qt_font_dpi_192", 2.0, {"QT_FONT_DPI": "192"}, None),
    ("xft_dpi_120", 1.25, {"QT_ENABLE_HIGHDPI_SCALING": None}, 120),
    ("xft_dpi_192", 2.0, {"QT_ENABLE_HIGHDPI_SCALING": None}, 192),
)

# How far a window's scale may stray from the one asked for: the program
# rounds the font to whole pixels and takes its scale from the height of
# that font, which lands a few per cent off (at 120 dpi an 11-pixel font
# becomes 14 pixels, 27 per cent larger, not 25).
SCALE_SLACK = 0.08
# Sizes and places computed from one scale, each rounded on its own.
PLACE_SLACK = 3
# A caption's height against the 96-dpi one times its window's scale (the
# program scales each window by its text's height, a few per cent off the
# scale asked for). The face that stands in for the classic bitmap one at
# other sizes has capitals about a tenth shorter at the same size; where no
# package gives the classic face the stand-in draws at 96 dpi too, and its
# hinting at that small size rounds letters down, so that they grow up to
# an eighth more than their window (1.13 at 144 dpi). And a few pixels of
# smoothing at the top and bottom fall either side of the half-dark mark:
# a quarter for one caption, which tells a 1x caption at 1.5x and 2x but
# not at 1.25x (20 per cent apart); so the captions of each window are also
# summed, which evens out the rounding of each, and held to 15 per cent.
CAPTION_HEIGHT_SLACK = 0.25
WINDOW_HEIGHT_SLACK = 0.15
# Width grows with height, give or take the face's own proportions (the
# faces that can stand in for the classic one run up to a fifth wider);
# letters spread apart double the width at 2x with the height unchanged.
WIDTH_SLACK = 0.30


def placed(window):
    """designed.controls with each rectangle as edges."""
    for control, rect, parent in controls(window):
        yield control, edges(rect), parent


def captions(window):
    """(what it says, kind, rectangle, parent) for each text of a window."""
    for control, rect, parent in placed(window):
        if control["Class"] == "TEdit":
            yield ZERO, "TEdit", rect, parent
        elif "Caption" in control:
            yield control["Caption"], control["Class"], rect, parent


def rect_of(window, name):
    return next(rect for control, rect, _ in placed(window) if control["Name"] == name)


def label_lines(window, panel_name):
    """Where the labels of a panel begin (halfway between the picture and
    them) and, for each, the top and bottom of its line: its rectangle
    grown by half the gap between lines, so that it holds that line and
    nothing of the next."""
    labels = [(control, rect) for control, rect, parent in placed(window)
              if control["Class"] == "TLabel" and parent and parent["Name"] == panel_name]
    tops = sorted(rect[1] for _, rect in labels)
    height = min(rect[3] - rect[1] for _, rect in labels)
    half_gap = min(b - a for a, b in zip(tops, tops[1:])) - height
    image = next(rect for control, rect, parent in placed(window)
                 if control["Class"] == "TImage" and parent and parent["Name"] == panel_name)
    split = (image[2] + min(rect[0] for _, rect in labels)) / 2
    return split, {control["Caption"]: (rect[1] - half_gap / 2, rect[3] + half_gap / 2) for control, rect in labels}


def glyph_face():
    """The options glyph's normal face, its transparent colour shown as
    the button's face, cut to the part that is not transparent."""
    glyph = [row[:16] for row in read_xpm("OptionsGlyph.xpm")]
    transparent = glyph[-1][0]
    cols = [c for c in range(16) if any(row[c] != transparent for row in glyph)]
    rows = [r for r in range(16) if any(pixel != transparent for pixel in glyph[r])]
    return [[FACE if pixel == transparent else pixel for pixel in glyph[r][cols[0]:cols[-1] + 1]]
            for r in range(rows[0], rows[-1] + 1)]


def repeated_blocks(shot, box, k, background):
    """The share of the k x k blocks of the text in box that hold smoothed
    (neither background nor black) pixels and are all one colour, at the
    best of the k x k ways to lay the grid. Text drawn at the screen's
    size has almost none; text drawn at 1x and enlarged has nothing else."""
    brightest = max(background)
    best = 0.0
    for oy in range(k):
        for ox in range(k):
            blocks = uniform = 0
            for y in range(box[1] - 1 + oy, box[3] + 1 - k + 1, k):
                for x in range(box[0] - 1 + ox, box[2] + 1 - k + 1, k):
                    pixels = [shot.pixel(x + i, y + j) for j in range(k) for i in range(k)]
                    if any(8 <= max(p) < brightest - 8 for p in pixels):
                        blocks += 1
                        uniform += all(p == pixels[0] for p in pixels)
            if blocks:
                best = max(best, uniform / blocks)
    return best


def picture_mismatches(shot, box, source):
    """Where the picture shown in box differs from source stretched over
    it pixel by pixel. At a whole multiple each source pixel must fill its
    block exactly. Between them blocks are one or two screen pixels wide
    by turns, wherever the picture's first block happened to start, so a
    source pixel need only show somewhere in the stretch it covers."""
    rows, cols = len(source), len(source[0])
    width, height = size(box)
    whole = width % cols == 0 and height % rows == 0
    found = []
    for r in range(rows):
        for c in range(cols):
            if whole:
                xs = range(c * width // cols, (c + 1) * width // cols)
                ys = range(r * height // rows, (r + 1) * height // rows)
            else:
                xs = range(int(c * width / cols), min(width, math.ceil((c + 1) * width / cols)))
                ys = range(int(r * height / rows), min(height, math.ceil((r + 1) * height / rows)))
            seen = {shot.pixel(box[0] + x, box[1] + y) for x in xs for y in ys}
            if (seen != {source[r][c]}) if whole else (source[r][c] not in seen):
                found.append(f"source pixel {c},{r} is {sorted(seen)}, not {source[r][c]}")
    return found


class Row:
    """One start of the program at one scale: its windows' places and a
    still screenshot of each window."""

    def __init__(self, suite, name, scale, env, xft_dpi):
        self.name, self.scale = name, scale
        x = suite.x
        # Left in place while the program runs: Qt follows changes to it.
        if xft_dpi:
            x.run(["xrdb", "-nocpp", "-merge"], input=f"Xft.dpi:\t{xft_dpi}\n")
        self.others = []
        try:
            app = Quentro(x, env=env)
            try:
                self.measure(x, app, f"scaling-{x.desktop_name}-{name}")
            finally:
                app.close()
        finally:
            for process in self.others:
                process.terminate()
                process.wait()
            x.run(["xrdb", "-remove"], check=False)

    def measure(self, x, app, stem):
        main = app.main
        factor = x.client_geometry(main)[2] / FORMS["main"]["ClientWidth"]
        app.click(main, tuple(round(v * factor) for v in OPTIONS))
        configure = app.wait_window("configure")
        factor = x.client_geometry(configure)[2] / FORMS["configure"]["ClientWidth"]
        app.click(configure, tuple(round(v * factor) for v in ABOUT))
        about = app.wait_window("about")
        windows = {"main": main, "configure": configure, "about": about}
        self.client = {name: x.client_geometry(w) for name, w in windows.items()}
        self.outer = {name: x.outer_geometry(w) for name, w in windows.items()}

        # Each window over the others and inactive, so that no focus box
        # stands around a caption: another program holds the focus while
        # the About box is taken (not Configure: Qt hands the focus of a
        # window the About box blocks straight back to it), the About box
        # while the other two are. The About box goes first, still over
        # the windows it was opened from: mutter raises no inactive window
        # above the active one.
        wait_for(lambda: x.active_window() == about, what="the About box to take the focus")
        other = self.other_program(x)
        self.shots = {}
        for name in ("about", "main", "configure"):
            x.activate(other if name == "about" else about)
            x.run(["xdotool", "windowraise", str(windows[name])])
            # Only the other program's window, clear of ours, may be above.
            wait_for(lambda: set(above(x.stacking(), windows[name])) <= {other},
                     what=f"the {name} window over the others")
            self.shots[name] = capture(x, windows[name], f"{stem}-{name}")

    def other_program(self, x):
        """Another program's small window in the screen's far corner, clear
        of the three, for as long as this row runs."""
        process, window = other_program(x, SCREEN[0] - 60, SCREEN[1] - 60, 40, 40)
        self.others.append(process)
        return window

    def factor(self, window):
        """The scale the window was drawn at, from its width."""
        return self.client[window][2] / FORMS[window]["ClientWidth"]

    @functools.cached_property
    def caption_boxes(self):
        """For each caption: the dark-pixel box of its text, the areas it
        must keep clear inside and the sides where its control's edge is
        not drawn; or why there is none."""
        found = {}
        for window in FORMS:
            shot, f = self.shots[window], self.factor(window)
            for text, kind, rect, parent in captions(window):
                place = scaled(rect, f)
                key = (window, text)
                if kind in ("TButton", "TEdit"):
                    background = FACE if kind == "TButton" else WHITE
                    areas = shot.control_area(grown(place, margin(f)), background, f)
                    if areas is None:
                        found[key] = f"no {kind} at {place}"
                        continue
                    outer, area = areas
                    if any(abs(a - b) > PLACE_SLACK for a, b in zip(outer, place)):
                        found[key] = f"the {kind} is at {outer}, not at its scaled place {place}"
                        continue
                    bounds = [area]
                    broken = shot.broken_sides(outer)
                elif kind == "TCheckBox":
                    background = FACE
                    square = shot.runs(place, WHITE)
                    if not square:
                        found[key] = f"no check box square in {place}"
                        continue
                    # The caption's clip edge is the control's own, which
                    # nothing draws: the scaled rectangle stands for it.
                    area = (square[0][1], place[1], place[2], place[3])
                    bounds = [area]
                    broken = []
                else:
                    background = FACE
                    panel = self.panel_inside(window, parent["Name"])
                    if isinstance(panel, str):
                        found[key] = panel
                        continue
                    split, lines = label_lines(window, parent["Name"])
                    top, bottom = lines[text]
                    area = (max(round(split * f), panel[0]), round(top * f), panel[2], round(bottom * f))
                    bounds = [panel, area]
                    broken = []
                box = shot.ink(area, background, dots=kind != "TButton")
                found[key] = (box, bounds, broken) if box else f"no text in {area}"
        return found

    def panel_inside(self, window, name):
        """The inside of a bevelled panel, or why it cannot be found."""
        f = self.factor(window)
        panel = scaled(rect_of(window, name), f)
        areas = self.shots[window].control_area(grown(panel, margin(f)), FACE, f)
        if areas is None or any(abs(a - b) > PLACE_SLACK for a, b in zip(areas[0], panel)):
            return f"no panel at {panel}: {areas and areas[0]}"
        return areas[1]


def above(stacking, window):
    """The windows stacked above window, bottom first."""
    return stacking[stacking.index(window) + 1:]


def margin(factor):
    """How far beyond its scaled rectangle a control's edge may lie: the
    rounding, and never as far as the next control."""
    return max(1, round(factor))


class ScalingTest(DesktopTestCase):
    session_options = {"width": SCREEN[0], "height": SCREEN[1]}
    needed_checks = ("input", "pictures", "placement")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.rows = {}
        cls.reference = None
        try:
            cls.reference = cls.row(ROWS[0])
        except Exception as error:  # each row's test reports it
            cls.reference_error = error

    @classmethod
    def row(cls, entry):
        if entry[0] not in cls.rows:
            cls.rows[entry[0]] = Row(cls, *entry)
        return cls.rows[entry[0]]

    def check(self, entry):
        if self.reference is None:
            self.fail(f"the 96-dpi reference could not be taken: {self.reference_error}")
        row = self.row(entry)
        self.check_places(row)
        self.check_captions(row)
        self.check_pictures(row)

    def check_captions(self, row):
        reference = self.reference.caption_boxes
        heights = {window: [0, 0] for window in FORMS}
        for (window, text), value in row.caption_boxes.items():
            ref = reference[(window, text)]
            if row is not self.reference and not isinstance(value, str) and not isinstance(ref, str):
                heights[window][0] += size(value[0])[1]
                heights[window][1] += size(ref[0])[1]
            with self.subTest(window=window, caption=text):
                self.assertNotIsInstance(value, str, value)
                box, bounds, broken = value
                self.assertEqual(broken, [], "the control's edge is missing on these sides")
                for bound in bounds:
                    self.assertTrue(strictly_inside(box, bound),
                                    f"the text {box} touches or crosses the edge of {bound}: cut")
                if row is self.reference:
                    continue
                self.assertNotIsInstance(ref, str, f"at 96 dpi: {ref}")
                (width, height), (ref_width, ref_height) = size(box), size(ref[0])
                expected = ref_height * row.factor(window)
                self.assertLessEqual(abs(height - expected), CAPTION_HEIGHT_SLACK * expected,
                                     f"{height} pixels tall, {ref_height} at 96 dpi: expected about {expected:.1f}")
                growth = (width / ref_width) / (height / ref_height)
                self.assertLessEqual(abs(growth - 1), WIDTH_SLACK,
                                     f"{width}x{height}, {ref_width}x{ref_height} at 96 dpi: the width grew "
                                     f"{width / ref_width:.2f} times, the height {height / ref_height:.2f} times")
                if row.scale == int(row.scale):
                    share = repeated_blocks(row.shots[window], box, int(row.scale),
                                            WHITE if text == ZERO else FACE)
                    self.assertLess(share, 0.5, f"{share:.0%} of its smoothed edges are {int(row.scale)}x"
                                                f"{int(row.scale)} blocks of one colour: drawn small and enlarged")
        for window, (height, ref_height) in heights.items():
            if ref_height:
                with self.subTest(window=window, captions="all"):
                    self.assertLessEqual(abs(height / ref_height / row.factor(window) - 1), WINDOW_HEIGHT_SLACK,
                                         f"the captions are {height / ref_height:.2f} times as tall as at 96 dpi, "
                                         f"their window {row.factor(window):.2f} times as large")

    def check_places(self, row):
        f = row.factor("main")
        with self.subTest(check="scale"):
            self.assertLessEqual(abs(f / row.scale - 1), SCALE_SLACK,
                                 f"the main window is {row.client['main'][2:]}: scale {f:.3f}, not {row.scale}")
        for window in FORMS:
            with self.subTest(check="client size", window=window):
                designed = (FORMS[window]["ClientWidth"], FORMS[window]["ClientHeight"])
                expected = tuple(round(v * f) for v in designed)
                actual = row.client[window][2:]
                self.assertTrue(all(abs(a - e) <= PLACE_SLACK for a, e in zip(actual, expected)),
                                f"{actual}, expected {expected} ({designed} at scale {f:.3f})")
        for window in ("main", "configure"):
            with self.subTest(check="place", window=window):
                designed = (FORMS[window]["Left"], FORMS[window]["Top"])
                expected = tuple(round(v * f) for v in designed)
                actual = row.outer[window][:2]
                self.assertTrue(all(abs(a - e) <= PLACE_SLACK for a, e in zip(actual, expected)),
                                f"outer corner {actual}, expected {expected} ({designed} at scale {f:.3f})")
        with self.subTest(check="side by side"):
            main, configure = row.outer["main"], row.outer["configure"]
            self.assertGreaterEqual(configure[0], main[0] + main[2],
                                    f"Configure {configure} overlaps the main window {main}")
        with self.subTest(check="About centred"):
            left, top, width, height = row.outer["about"]
            expected = ((SCREEN[0] - width) / 2, (SCREEN[1] - height) / 2)
            self.assertTrue(abs(left - expected[0]) <= 2 and abs(top - expected[1]) <= 2,
                            f"outer corner {(left, top)}, centred is {expected}")

    def check_pictures(self, row):
        with self.subTest(picture="About box clock"):
            f = row.factor("about")
            shot = row.shots["about"]
            inner = row.panel_inside("about", "Panel1")
            self.assertNotIsInstance(inner, str, inner)
            split, _ = label_lines("about", "Panel1")
            box = shot.not_colour((inner[0], inner[1], round(split * f), inner[3]), FACE)
            self.assertIsNotNone(box, "no picture in the panel")
            width, height = size(box)
            self.assertEqual(width, height, f"the clock is {width}x{height}")
            designed = size(rect_of("about", "ProgramIcon"))[0]
            self.assertLessEqual(abs(width - designed * f), 2,
                                 f"the clock is {width} wide, expected about {designed * f:.1f}")
            mismatches = picture_mismatches(shot, box, read_xpm("MainIcon.xpm"))
            self.assertEqual(mismatches[:5], [], f"{len(mismatches)} of 1024 pixels differ")
        with self.subTest(picture="options glyph"):
            f = row.factor("main")
            shot = row.shots["main"]
            button = scaled(rect_of("main", "SpeedButton1"), f)
            areas = shot.control_area(grown(button, margin(f)), FACE, f)
            self.assertIsNotNone(areas, f"no options button at {button}")
            outer, inner = areas
            self.assertTrue(all(abs(a - b) <= PLACE_SLACK for a, b in zip(outer, button)),
                            f"the options button is at {outer}, not at its scaled place {button}")
            self.assertEqual(shot.broken_sides(outer), [], "the options button's edge is missing on these sides")
            box = shot.not_colour(inner, FACE)
            self.assertIsNotNone(box, "no glyph on the options button")
            self.assertTrue(strictly_inside(box, inner), f"the glyph {box} touches the button's edge {inner}")
            source = glyph_face()
            expected = (len(source[0]) * f, len(source) * f)
            self.assertTrue(all(abs(a - e) <= 1.5 for a, e in zip(size(box), expected)),
                            f"the glyph is {size(box)}, expected about {expected} (scaled with the button)")
            mismatches = picture_mismatches(shot, box, source)
            self.assertEqual(mismatches[:5], [], f"{len(mismatches)} of {len(source) * len(source[0])} "
                                                 "pixels differ")


for _entry in ROWS:
    setattr(ScalingTest, f"test_{_entry[0]}", lambda self, entry=_entry: self.check(entry))


if __name__ == "__main__":
    unittest.main()
