"""The windows in the desktop's colours, read from the screen: the classic
colours where the desktop gives no palette, the desktop's where its Qt
platform theme does (Debian's qt6ct with its "darker" scheme, and two
high-contrast schemes written here; GNOME's styles through Qt's GTK theme;
Plasma's schemes through Plasma's theme), readable whatever the scheme, and
repainted when the scheme changes while the program runs.

A platform theme is asked for through the program's environment alone (its
name, and for qt6ct and Plasma a configuration folder of the test's), as a
desktop that uses it sets them for every program."""

import os
import shutil
import subprocess
import tempfile
import unittest

import designed
from designed import BLACK, FACE, SHADOW, START_STOP, TIME_BOX, WHITE, bounds, read_xpm
from processes import wait_for
from desktop_test_case import DesktopTestCase, needs
from quentro_desktop import OTHER_WINDOW, draws_in_classic_face
from pictures import keep

QT6CT_SCHEMES = "/usr/share/qt6ct/colors"
# The order qt6ct lists a scheme's colours in: QPalette's roles.
ROLES = ("WindowText", "Button", "Light", "Midlight", "Dark", "Mid", "Text", "BrightText", "ButtonText", "Base",
         "Window", "Shadow", "Highlight", "HighlightedText", "Link", "LinkVisited", "AlternateBase", "NoRole",
         "ToolTipBase", "ToolTipText", "PlaceholderText")
# High contrast as such schemes are made: two colours, and some frames given
# in the face colour, which the program must not draw frames in.
WHITE_ON_BLACK = dict(WindowText=WHITE, Button=BLACK, Light=WHITE, Midlight=BLACK, Dark=BLACK, Mid=BLACK, Text=WHITE,
                      BrightText=WHITE, ButtonText=WHITE, Base=BLACK, Window=BLACK, Shadow=BLACK, Highlight=WHITE,
                      HighlightedText=BLACK, ToolTipBase=BLACK, ToolTipText=WHITE)
BLACK_ON_WHITE = {role: (BLACK if colour == WHITE else WHITE) for role, colour in WHITE_ON_BLACK.items()}
# The options glyph's normal face (its first 16 columns; the button's face
# shows through the colour of its bottom-left pixel) and the program's
# icon, which the About box shows stretched two by two.
GLYPH = [row[:16] for row in read_xpm("OptionsGlyph.xpm")]
SEE_THROUGH = GLYPH[-1][0]
ICON = read_xpm("MainIcon.xpm")
# How far towards its colour a smoothed letter's strongest pixel comes at
# least, from what it is drawn on: the stand-in face at 11 pixels has no
# stroke wide enough to fill a pixel (black on the classic face came within
# 8 of 192, white on the navy selection within 32 of 255).
SMOOTHED = 0.75


def drawn_in(colour, pixels, background):
    """Whether a text whose pixels these are, drawn on background, is drawn
    in colour. The classic bitmap face draws every pixel of its letters in
    it; the stand-in face, where no package gives the classic one, smooths
    their edges into the background, and only its strongest pixels come
    near the colour."""
    if draws_in_classic_face():
        return colour in pixels
    reach = max(abs(a - b) for a, b in zip(background, colour)) * (1 - SMOOTHED)
    return any(max(abs(a - b) for a, b in zip(pixel, colour)) <= reach for pixel in pixels)


def read_scheme(path):
    """role -> (r, g, b) of a qt6ct scheme's active colours."""
    with open(path) as scheme:
        line = next(line for line in scheme if line.startswith("active_colors="))
    values = [v.strip() for v in line.split("=", 1)[1].split(",")]
    return {role: tuple(int(v[i:i + 2], 16) for i in (3, 5, 7)) for role, v in zip(ROLES, values)}


def write_scheme(path, colours):
    row = ", ".join("#ff" + "".join(f"{c:02x}" for c in colours.get(role, BLACK)) for role in ROLES)
    with open(path, "w") as scheme:
        scheme.write(f"[ColorScheme]\nactive_colors={row}\ndisabled_colors={row}\ninactive_colors={row}\n")


class Qt6ct:
    """A qt6ct configuration of the test's own, and the environment that
    makes a program use it."""

    def __init__(self, folder):
        self.config = os.path.join(folder, "config")
        os.makedirs(os.path.join(self.config, "qt6ct"))
        self.env = {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": self.config}

    def choose(self, scheme):
        """Makes scheme the one in use, as qt6ct's own dialog does: the file
        written anew in the folder qt6ct watches."""
        path = os.path.join(self.config, "qt6ct", "qt6ct.conf")
        with open(path + ".new", "w") as conf:
            conf.write(f"[Appearance]\ncolor_scheme_path={scheme}\ncustom_palette=true\n")
        os.replace(path + ".new", path)


def plain_palette(session, env):
    """role -> (r, g, b): the colours Qt gives a plain program started in
    the session with env, beside ours."""
    process = session.spawn([OTHER_WINDOW, "--palette"], env=dict(env, QT_QPA_PLATFORM="xcb"), stdout=subprocess.PIPE,
                            text=True)
    printed, _ = process.communicate(timeout=30)
    return {role: tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
            for role, value in (line.split() for line in printed.splitlines())}


class GnomeSettings:
    """GNOME's styles as programs on its X11 desktop get them: GNOME's
    settings daemon (gsd-xsettings, on the desktop's bus and settings)
    hands them to GTK, and GTK to Qt's GTK platform theme; a style is
    chosen with gsettings, as GNOME's Settings chooses it."""

    env = {"QT_QPA_PLATFORMTHEME": "gtk3"}
    # The keys GNOME sets for each style; the others keep their defaults.
    # Its dark style alone changes no GTK 3 theme (gsd-xsettings still hands
    # out "Adwaita"): GTK 3 programs, and so Qt's GTK theme, turn dark with
    # the dark legacy theme, set beside it as Tweaks sets it.
    STYLES = {"light": {},
              "dark": {("org.gnome.desktop.interface", "color-scheme"): "prefer-dark",
                       ("org.gnome.desktop.interface", "gtk-theme"): "Adwaita-dark"},
              "high contrast": {("org.gnome.desktop.a11y.interface", "high-contrast"): "true"}}

    def __init__(self, test):
        """The daemon for test, from GNOME's default (light) style; it ends
        with the test, the desktop's settings back at their defaults."""
        self.session, self.desktop = test.x, test.x.desktop
        self._set("light")
        daemon = self.desktop.bus.start_service("gsd-xsettings", ["/usr/libexec/gsd-xsettings"])
        test.addCleanup(self._end, daemon)
        wait_for(lambda: self.desktop.bus.name_owned("org.gnome.SettingsDaemon.XSettings"), timeout=15,
                 what="GNOME's settings daemon on the bus")
        self.palette = plain_palette(self.session, self.env)
        self.palettes = [self.palette]

    def _set(self, style):
        keys = {key for keys in self.STYLES.values() for key in keys}
        for schema, key in sorted(keys):
            self.desktop.bus.set_setting(schema, key, self.STYLES[style].get((schema, key)))

    def _end(self, daemon):
        self._set("light")
        daemon.terminate()
        daemon.wait(timeout=10)
        wait_for(lambda: not self.desktop.bus.name_owned("org.gnome.SettingsDaemon.XSettings"), timeout=10,
                 what="GNOME's settings daemon to leave the bus")

    def choose(self, style):
        """Chooses style and returns the palette a plain program then gets,
        once it differs from those of the styles chosen before (the daemon
        hands a change on when it has seen it)."""
        self._set(style)
        self.palette = wait_for(lambda: (lambda now: now if now not in self.palettes else None)(
            plain_palette(self.session, self.env)), timeout=15, what=f"GNOME's {style} style to reach programs")
        self.palettes.append(self.palette)
        return self.palette


PLASMA_SCHEMES = "/usr/share/color-schemes"
# What each of Plasma's colour sets paints: its background and its text.
PLASMA_SETS = ("Window", "Button", "View", "Selection", "Tooltip", "Complementary", "Header")


class PlasmaScheme:
    """A colour scheme chosen as Plasma's settings choose one: its colour
    sets written into kdeglobals, in a configuration folder of the test's
    own, where Plasma's platform theme reads them."""

    def __init__(self, folder):
        self.config = os.path.join(folder, "config")
        os.makedirs(self.config)
        self.env = {"QT_QPA_PLATFORMTHEME": "kde", "XDG_CONFIG_HOME": self.config}

    def choose(self, scheme):
        shutil.copy(scheme, os.path.join(self.config, "kdeglobals"))

    @staticmethod
    def write(path, background, text):
        """A two-colour scheme: every set text on background, the selection
        the other way round."""
        def rgb(colour):
            return ",".join(str(c) for c in colour)
        with open(path, "w") as scheme:
            scheme.write("[General]\nName=Two colours\nColorScheme=TwoColours\n")
            for name in PLASMA_SETS:
                back, fore = (text, background) if name == "Selection" else (background, text)
                scheme.write(f"\n[Colors:{name}]\n")
                for role in ("BackgroundNormal", "BackgroundAlternate"):
                    scheme.write(f"{role}={rgb(back)}\n")
                for role in ("ForegroundNormal", "ForegroundActive", "ForegroundInactive", "ForegroundLink",
                             "ForegroundVisited", "DecorationFocus", "DecorationHover"):
                    scheme.write(f"{role}={rgb(fore)}\n")


class Windows:
    """The three windows open side by side, the time selected, and what
    their pixels show."""

    def __init__(self, test, env):
        self.test, self.x = test, test.x
        app = self.app = test.start(env=env, log_timer_events=True)
        configure = app.open_configure()
        about = app.open_about(configure)
        self.x.drag(about, 560, 300)
        self.windows = {"main": app.main, "configure": configure, "about": about}
        # The time selected, as a user selects it to copy.
        app.click(app.main, TIME_BOX)
        self.x.key("ctrl+a")

    def places(self):
        return {name: self.x.outer_geometry(window) for name, window in self.windows.items()}

    def pictures(self, name):
        """Each window as the screen shows it, once still; kept for people."""
        shots = {}
        for form, window in self.windows.items():
            shots[form] = self.x.still_window(window)
            keep(shots[form], f"{self.test.id()}-{name}-{form}")
        return shots

    def colours(self, name):
        """What a user sees of the colours, read from the screen."""
        shots = self.pictures(name)
        seen = {}
        for form, shot in shots.items():
            x, y, _, _ = self.x.client_geometry(self.windows[form])
            free_x, free_y = designed.free_spot(form)
            seen[f"{form} face"] = shot.pixel(x + free_x, y + free_y)

        def control(form, control_name):
            left, top, width, height = bounds(form, control_name)
            x, y, _, _ = self.x.client_geometry(self.windows[form])
            return shots[form], x + left, y + top, width, height

        # Start/Stop: its raised edge (the light top, the shadow's right
        # end) and its caption's colours inside it.
        shot, left, top, width, height = control("main", "StartStopButton")
        seen["button light edge"] = shot.pixel(left + width // 2, top)
        seen["button shadow edge"] = shot.pixel(left + width - 1, top + height // 2)
        seen["button caption"] = {pixel for row in shot.rows(left + 3, top + 3, width - 6, height - 6) for pixel in row}
        # Configure's About, pressed last and so the button Enter presses,
        # wears the default frame.
        shot, left, top, width, height = control("configure", "AboutButton")
        seen["default frame"] = {shot.pixel(left, top + height // 2), shot.pixel(left + width // 2, top + height - 1)}
        # The time box: its field right of the text, and the selected text.
        shot, left, top, width, height = control("main", "TimeDisplayEdit")
        seen["time box field"] = shot.pixel(left + width - 5, top + height // 2)
        seen["time text"] = {pixel for row in shot.rows(left + 4, top + 4, width // 2, height - 8) for pixel in row}
        # The glyph, two pixels in from the button's top left (its bevel and
        # a pixel of face), and the icon, a pixel of each 2 x 2 block.
        shot, left, top, _, _ = control("main", "SpeedButton1")
        seen["glyph"] = shot.rows(left + 2, top + 2, 16, 16)
        shot, left, top, _, _ = control("about", "ProgramIcon")
        seen["icon"] = [row[::2] for row in shot.rows(left, top, 64, 64)[::2]]
        # The About box's panel: its lowered edge's top line.
        shot, left, top, width, height = control("about", "Panel1")
        seen["panel edge"] = shot.pixel(left + width // 2, top)
        # The label "Orbelline" on the panel.
        shot, left, top, width, height = control("about", "Comments")
        seen["label"] = {pixel for row in shot.rows(left, top, width, height) for pixel in row}
        return seen


class ColoursTest(DesktopTestCase):
    # Each window's own pixels: the desktops' colours matter most in their
    # Wayland sessions, whose XWayland has no picture of the whole screen.
    needed_checks = ("input", "window_pictures")

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(dir=self.x.scratch)

    def assertColours(self, seen, face, caption, light, shadow, field, text, selection, label):
        """Each window in the face colour; captions, edges, the time box
        and the selection as given (colours that must appear among a
        caption's pixels: it is drawn in them)."""
        for form in designed.FORM_FILES:
            self.assertEqual(seen[f"{form} face"], face, f"the {form} window's face")
        self.assertEqual(seen["button light edge"], light)
        self.assertEqual(seen["button shadow edge"], shadow)
        self.assertTrue(drawn_in(caption, seen["button caption"], face),
                        f"the button's caption in {caption}: {seen['button caption']}")
        self.assertEqual(seen["time box field"], field)
        self.assertTrue(selection in seen["time text"] and drawn_in(text, seen["time text"], selection),
                        f"the selected time in {selection}, its text in {text}: {seen['time text']}")
        self.assertTrue(drawn_in(label, seen["label"], face), f"the label in {label}: {seen['label']}")
        self.assertPictures(seen)

    def assertPictures(self, seen):
        """The pictures in their own colours, whatever the scheme; the
        glyph's transparent pixels show the face in use."""
        face = seen["main face"]
        self.assertEqual(seen["glyph"], [[face if pixel == SEE_THROUGH else pixel for pixel in row] for row in GLYPH])
        self.assertEqual(seen["icon"], ICON)

    def assertTheDesktopsColours(self, seen, palette):
        """The windows in the colours a plain program gets beside them: each
        window in the button face, the caption in the button text, the time
        box in the field colour, and everything readable."""
        for form in designed.FORM_FILES:
            self.assertEqual(seen[f"{form} face"], palette["Button"], f"the {form} window's face")
        self.assertTrue(drawn_in(palette["ButtonText"], seen["button caption"], palette["Button"]),
                        f"the button's caption in {palette['ButtonText']}: {seen['button caption']}")
        self.assertEqual(seen["time box field"], palette["Base"])
        self.assertReadable(seen)
        self.assertPictures(seen)

    def assertReadable(self, seen):
        """Nothing a user reads or looks for drawn in the face colour."""
        face = seen["main face"]
        self.assertGreater(len(seen["button caption"] - {face}), 0, "the caption is lost in the face")
        self.assertNotIn(face, seen["default frame"], "the default frame is drawn in the face colour")
        self.assertNotEqual(seen["button light edge"], face)
        self.assertNotEqual(seen["button shadow edge"], face)
        self.assertNotEqual(seen["panel edge"], face, "the panel's edge is lost in the face")
        self.assertGreater(len(seen["time text"]), 1, "the time is lost in its box")
        self.assertGreater(len(seen["label"] - {face}), 0, "the label is lost in the face")

    def test_the_classic_colours_where_the_desktop_gives_none(self):
        seen = Windows(self, {}).colours("classic")
        self.assertColours(seen, face=FACE, caption=BLACK, light=WHITE, shadow=BLACK, field=WHITE, text=WHITE,
                           selection=(0, 0, 128), label=BLACK)
        self.assertEqual(seen["default frame"], {BLACK})
        self.assertEqual(seen["panel edge"], SHADOW)

    def test_the_desktops_darker_scheme(self):
        qt6ct = Qt6ct(self.folder)
        scheme = os.path.join(QT6CT_SCHEMES, "darker.conf")
        qt6ct.choose(scheme)
        c = read_scheme(scheme)
        seen = Windows(self, qt6ct.env).colours("darker")
        # One face for every window, the button face, as on Windows.
        self.assertColours(seen, face=c["Button"], caption=c["ButtonText"], light=c["Light"], shadow=c["Shadow"],
                           field=c["Base"], text=c["HighlightedText"], selection=c["Highlight"],
                           label=c["WindowText"])
        self.assertReadable(seen)

    def test_high_contrast_schemes_stay_readable(self):
        for name, colours in (("white on black", WHITE_ON_BLACK), ("black on white", BLACK_ON_WHITE)):
            with self.subTest(scheme=name):
                qt6ct = Qt6ct(tempfile.mkdtemp(dir=self.folder))
                scheme = os.path.join(self.folder, f"{name.replace(' ', '-')}.conf")
                write_scheme(scheme, colours)
                qt6ct.choose(scheme)
                windows = Windows(self, qt6ct.env)
                seen = windows.colours(name)
                self.assertEqual(seen["main face"], colours["Button"])
                self.assertReadable(seen)
                self.assertPictures(seen)
                # The frames the scheme gives in the face colour are drawn in
                # the caption's.
                self.assertEqual(seen["default frame"], {colours["ButtonText"]})
                self.assertEqual(seen["button shadow edge"], colours["ButtonText"])
                windows.app.close()

    def test_a_scheme_changed_while_the_program_runs_repaints_every_window(self):
        qt6ct = Qt6ct(self.folder)
        qt6ct.choose(os.path.join(QT6CT_SCHEMES, "darker.conf"))
        windows = Windows(self, qt6ct.env)
        app = windows.app
        # Some time on the clock, stopped, and selected by copying it.
        app.click(app.main, START_STOP)
        self.assertEventually(lambda: app.timer_events() >= 5, "the count to run")
        app.click(app.main, START_STOP)
        app.wait_stopped()
        shown = app.read_time()
        before = windows.colours("before the change")
        places = windows.places()

        scheme = os.path.join(self.folder, "white-on-black.conf")
        write_scheme(scheme, WHITE_ON_BLACK)
        qt6ct.choose(scheme)
        # qt6ct reads its folder again a few seconds after it changes.
        seen = []
        self.assertEventually(lambda: seen.append(windows.colours("after the change")) or
                              all(seen[-1][f"{form} face"] == BLACK for form in designed.FORM_FILES),
                              f"every window black (they were {before['main face']})", timeout=15)
        after = seen[-1]
        self.assertReadable(after)
        self.assertPictures(after)
        self.assertTrue(WHITE in after["time text"] and drawn_in(BLACK, after["time text"], WHITE),
                        "the time still selected, in the new colours")
        self.assertEqual(windows.places(), places, "a window moved")
        self.assertEqual(app.read_time(), shown, "the time shown changed")
        events = app.timer_events()
        app.click(app.main, START_STOP)
        self.assertEventually(lambda: app.timer_events() >= events + 5, "the count to go on from there")

    @needs("gnome_colours")
    def test_gnomes_styles_through_its_gtk_theme(self):
        # Each style reaches programs with a palette of its own (the
        # high-contrast theme keeps the light face, and differs in its
        # text and edges); ours shows it.
        gnome = GnomeSettings(self)
        for style in GnomeSettings.STYLES:
            with self.subTest(style=style):
                palette = gnome.choose(style) if style != "light" else gnome.palette
                windows = Windows(self, gnome.env)
                self.assertTheDesktopsColours(windows.colours(f"GNOME {style}"), palette)
                windows.app.close()

    @needs("gnome_colours")
    def test_gnomes_style_changed_while_the_program_runs(self):
        gnome = GnomeSettings(self)
        windows = Windows(self, gnome.env)
        before = windows.colours("GNOME before the change")
        self.assertTheDesktopsColours(before, gnome.palette)
        places = windows.places()

        dark = gnome.choose("dark")
        seen = []
        self.assertEventually(lambda: seen.append(windows.colours("GNOME after the change")) or
                              all(seen[-1][f"{form} face"] == dark["Button"] for form in designed.FORM_FILES),
                              f"every window in GNOME's dark face {dark['Button']} (they were "
                              f"{before['main face']})", timeout=15)
        self.assertTheDesktopsColours(seen[-1], dark)
        self.assertEqual(windows.places(), places, "a window moved")

    @needs("plasma_colours")
    def test_plasmas_colour_schemes_through_its_qt_theme(self):
        white_on_black = os.path.join(self.folder, "WhiteOnBlack.colors")
        PlasmaScheme.write(white_on_black, BLACK, WHITE)
        faces = {}
        for name, path in (("Breeze", os.path.join(PLASMA_SCHEMES, "BreezeLight.colors")),
                           ("Breeze Dark", os.path.join(PLASMA_SCHEMES, "BreezeDark.colors")),
                           ("white on black", white_on_black)):
            with self.subTest(scheme=name):
                plasma = PlasmaScheme(tempfile.mkdtemp(dir=self.folder))
                plasma.choose(path)
                palette = plain_palette(self.x, plasma.env)
                windows = Windows(self, plasma.env)
                seen = windows.colours(f"Plasma {name}")
                self.assertTheDesktopsColours(seen, palette)
                faces[name] = seen["main face"]
                windows.app.close()
        self.assertEqual(len(set(faces.values())), len(faces), f"two of Plasma's schemes look the same: {faces}")


if __name__ == "__main__":
    unittest.main()
