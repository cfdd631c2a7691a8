"""The Debian package and the installed layout, checked as a user's system
would check them: lintian, the desktop and AppStream validators, the file
list, and the program started from the unpacked package."""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import designed  # noqa: E402
from processes import wait_for  # noqa: E402
from quentro_desktop import ZERO, read_time  # noqa: E402
from xsession import XSession  # noqa: E402

BUILD = os.environ["QUENTRO_BUILD_DIR"]
CLASSIC_FACE = os.environ["QUENTRO_CLASSIC_FACE"]
# The project's version, the one place it is typed.
VERSION = os.environ["QUENTRO_VERSION"]
APP_ID = "invalid.quentro.Quentro"
ICON_SIZES = (16, 32, 48, 64, 128)

# Relative to the installation prefix.
LAYOUT = {
    "bin/quentro",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    "share/man/man1/quentro.1.gz",
    "share/doc/quentro/copyright",
    "share/doc/quentro/changelog.gz",
} | {f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES}


def files_under(root):
    return {os.path.relpath(os.path.join(folder, name), root)
            for folder, _, names in os.walk(root) for name in names}


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, timeout=300, **kwargs)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="quentro-package-")
        made = run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.scratch], cwd=BUILD)
        if made.returncode != 0:
            raise RuntimeError(f"cpack failed:\n{made.stdout}\n{made.stderr}")
        cls.deb = os.path.join(cls.scratch, [n for n in os.listdir(cls.scratch) if n.endswith(".deb")][0])
        cls.root = os.path.join(cls.scratch, "root")
        run(["dpkg-deb", "-x", cls.deb, cls.root]).check_returncode()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_the_package_is_named_for_its_version_and_holds_exactly_the_layout(self):
        self.assertEqual(os.path.basename(self.deb), f"quentro_{VERSION}_amd64.deb")
        self.assertEqual(files_under(self.root), {"usr/" + path for path in LAYOUT})

    def test_install_to_a_prefix_lays_out_the_same_files(self):
        prefix = os.path.join(self.scratch, "prefix")
        run(["cmake", "--install", BUILD, "--prefix", prefix]).check_returncode()
        self.assertEqual(files_under(prefix), LAYOUT)

    def test_dependencies_come_from_the_binary_plus_the_faces(self):
        depends = run(["dpkg-deb", "-f", self.deb, "Depends"]).stdout
        # The classic face from whichever package gives it on this release
        # (none on some), the stand-in face on every one.
        classic = run(["dpkg-query", "--search", CLASSIC_FACE])
        faces = [classic.stdout.split(":")[0]] if classic.returncode == 0 else []
        for package in faces + ["fonts-dejavu-extra", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6"]:
            self.assertIn(package, depends)

    def test_lintian_finds_nothing(self):
        # Its temporary folder in the suite's own: lintian leaves a database
        # of the ELF files it read behind in it.
        temporary = tempfile.mkdtemp(dir=self.scratch)
        checked = run(["lintian", "--fail-on", "error,warning", "--tag-display-limit", "0", self.deb],
                      env=dict(os.environ, TMPDIR=temporary))
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout.strip(), "", "every tag lintian reports needs a fix or a README entry")

    def test_the_desktop_entry_and_the_metainfo_validate(self):
        entry = run(["desktop-file-validate", os.path.join(self.root, f"usr/share/applications/{APP_ID}.desktop")])
        self.assertEqual((entry.returncode, entry.stdout + entry.stderr), (0, ""))
        metainfo = run(["appstreamcli", "validate", "--no-net", "--pedantic",
                        os.path.join(self.root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")])
        self.assertEqual(metainfo.returncode, 0, metainfo.stdout + metainfo.stderr)

    def test_every_file_that_names_the_version_names_the_project_version(self):
        share = os.path.join(self.root, "usr/share")
        with gzip.open(os.path.join(share, "doc/quentro/changelog.gz"), "rt") as changelog:
            newest = changelog.readline()
        with gzip.open(os.path.join(share, "man/man1/quentro.1.gz"), "rt") as manual:
            title = manual.readline()
        with open(os.path.join(share, f"metainfo/{APP_ID}.metainfo.xml")) as metainfo:
            releases = re.findall(r'<release version="([^"]+)"', metainfo.read())
        control = run(["dpkg-deb", "-f", self.deb, "Version"]).stdout.strip()
        for where, named in (("the changelog's newest entry", re.match(r"quentro \(([^)]+)\)", newest)[1]),
                             ("the manual page's title", re.search(r'"Quentro ([^"]+)"', title)[1]),
                             ("the AppStream metadata's newest release", releases[0]),
                             ("the package's control file", control)):
            with self.subTest(where):
                self.assertEqual(named, VERSION)
        # The About box's description names the version's first two numbers,
        # as the title does, which the build makes from the version.
        with self.subTest("the About box's product line"):
            product = designed.caption("about", "ProductName")
            self.assertEqual(re.fullmatch(r"Quentro v(\d+\.\d+)", product)[1], ".".join(VERSION.split(".")[:2]))

    def test_the_unpacked_program_starts_and_shows_zero(self):
        with XSession() as x:
            program = x.spawn([os.path.join(self.root, "usr/bin/quentro")])
            window = wait_for(lambda: (x.visible_windows(designed.TITLES["main"]) or [None])[0], timeout=15,
                              what="the main window")
            self.assertEqual(read_time(x, window), ZERO)
            program.terminate()
            self.assertEqual(program.wait(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
