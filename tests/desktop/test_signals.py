"""Every end is clean: SIGTERM and SIGHUP end the program with exit code 0
whenever they come, from the first instruction of main to the end, in any
state and with the fewest open files it can start with; SIGINT keeps its
default. It starts wherever a plain Qt 6 window starts, however few files
that may open; with fewer, it ends with one line and exit code 1.

A moment "after start" counts from main: the program is started stopped
(ptrace) at main's first instruction and let go from there, so that no
moment falls into the dynamic loader, where no program can catch a signal.
"""

import ctypes
import os
import random
import resource
import shutil
import signal
import subprocess
import time
import unittest

import designed
from designed import ABOUT, OPTIONS, START_STOP
from processes import DesktopError, wait_for
from desktop_test_case import DesktopTestCase, needs
from quentro_desktop import OTHER_WINDOW, PROGRAM, PROGRAM_ENV, ZERO, Quentro

SEED = int(os.environ.get("QUENTRO_SIGNALS_SEED", "20261216"))
RANDOM_RUNS = 20
RANDOM_RUNS_AT_THE_FILE_LIMIT = 10
# At the lowest limit a start may still find no descriptor left for one
# of its threads' (they open theirs in one order or another, and a busy
# machine, or a desktop that starts its X server as the first client
# comes, changes the order): measured under KWin's Wayland session on two
# busy cores, a third of the starts at the limit the search found. The
# program then says its one line and ends with 1, as it is to where the
# system cannot serve the start; such a run is no run at its moment, which
# is tried again, up to this many times.
TRIES_AT_THE_FILE_LIMIT = 10
ENDING = (signal.SIGTERM, signal.SIGHUP)
# The runs work in a folder of their own (where a core would land).
EXECUTABLE = os.path.abspath(PROGRAM) if os.sep in PROGRAM else shutil.which(PROGRAM)

_libc = ctypes.CDLL(None, use_errno=True)
_libc.ptrace.restype = ctypes.c_long
_libc.ptrace.argtypes = (ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p)
PTRACE_TRACEME, PTRACE_PEEKTEXT, PTRACE_POKETEXT, PTRACE_CONT = 0, 1, 4, 7
PTRACE_GETREGS, PTRACE_SETREGS, PTRACE_DETACH = 12, 13, 17
RIP = 16  # in struct user_regs_struct on x86-64


# What a sanitizer build's runtime needs of the open files: its checks read
# memory through a pipe of their own, opened whenever one checks. A start
# that runs out of descriptors meets such a check before it meets its own
# failure, and the check, finding no descriptor, reports a fault; so does a
# running program with none to spare. A sanitized program runs at the limit
# with room for the pipe.
SANITIZER_PIPE = 2


def sanitized(program):
    """Whether the program links a sanitizer's runtime."""
    libraries = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    return any(name in libraries for name in ("libasan.so", "libubsan.so"))


def ptrace(request, pid, address=0, data=0):
    ctypes.set_errno(0)
    result = _libc.ptrace(request, pid, ctypes.c_void_p(address), ctypes.c_void_p(data))
    if result == -1 and ctypes.get_errno():
        raise OSError(ctypes.get_errno(), f"ptrace {request}: {os.strerror(ctypes.get_errno())}")
    return result


def main_offset(program):
    """main's address in the program file, from its symbol table."""
    symbols = subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True, check=True).stdout
    for line in symbols.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == "main" and fields[1] in "Tt":
            return int(fields[0], 16)
    raise unittest.SkipTest(f"{program} has no symbol main")


def load_address(pid, program):
    real = os.path.realpath(program)
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split()
            if len(fields) >= 6 and fields[5] == real and int(fields[2], 16) == 0:
                return int(fields[0].split("-")[0], 16)
    raise DesktopError(f"{real} is not mapped in process {pid}")


def run_to_main(process, program, offset):
    """Lets a process started under PTRACE_TRACEME run to main's first
    instruction, then lets it go; from here on it runs untraced."""
    pid = process.pid
    _, status = os.waitpid(pid, 0)  # stopped by its exec
    if not os.WIFSTOPPED(status):
        raise DesktopError(f"the program did not stop at its start ({status:#x})")
    main = load_address(pid, program) + offset
    word = ptrace(PTRACE_PEEKTEXT, pid, main) & 0xFFFFFFFFFFFFFFFF
    ptrace(PTRACE_POKETEXT, pid, main, (word & ~0xFF) | 0xCC)
    ptrace(PTRACE_CONT, pid)
    _, status = os.waitpid(pid, 0)
    if not (os.WIFSTOPPED(status) and os.WSTOPSIG(status) == signal.SIGTRAP):
        raise DesktopError(f"the program did not reach main ({status:#x})")
    registers = (ctypes.c_ulonglong * 27)()
    ptrace(PTRACE_GETREGS, pid, 0, ctypes.addressof(registers))
    registers[RIP] = main
    ptrace(PTRACE_POKETEXT, pid, main, word)
    ptrace(PTRACE_SETREGS, pid, 0, ctypes.addressof(registers))
    ptrace(PTRACE_DETACH, pid)


def limits(open_files, trace):
    """What the child sets up before its exec."""
    def set_up():
        # Cores allowed, so that a crash leaves one to find.
        resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
        if open_files is not None:
            resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))
        if trace:
            ptrace(PTRACE_TRACEME, 0)
    return set_up


class Started(Quentro):
    """One run of the program, its clock started at main."""

    def __init__(self, session, folder, offset, open_files=None, show=True, from_main=True):
        super().__init__(session, argv=[EXECUTABLE], wait=False, cwd=folder, preexec_fn=limits(open_files, from_main))
        if from_main:
            run_to_main(self.process, EXECUTABLE, offset)
        self.started = time.monotonic()
        if show:
            self.wait_main(timeout=15)

    def close(self):
        # A run that ignored its signal is already a failure: just end it.
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class SignalsTest(DesktopTestCase):
    # Signals need no input; only the test that opens the dialogs clicks.
    needed_checks = ()

    @classmethod
    def setUpClass(cls):
        # Before the desktop starts: a class that fails to set up is not
        # torn down.
        cls.offset = main_offset(EXECUTABLE)
        # The runs' working folder, where a core would land.
        cls.folder = cls.class_folder("signals")
        with open("/proc/sys/kernel/core_pattern") as pattern:
            cls.core_pattern = pattern.read().strip()
        print(f"\nseed {SEED} (QUENTRO_SIGNALS_SEED sets another); core pattern {cls.core_pattern!r}", flush=True)
        super().setUpClass()

    def setUp(self):
        super().setUp()
        self.random = random.Random(f"{SEED}-{self.id()}")

    def tearDown(self):
        # Where the core pattern pipes cores elsewhere, the exit codes
        # still show a crash.
        self.assertEqual(os.listdir(self.folder), [], "no core file (nor anything else) in the working folder")

    def start(self, **options):
        app = Started(self.x, self.folder, self.offset, **options)
        self.addCleanup(app.close)
        return app

    def end_with(self, app, number, timeout=15):
        app.process.send_signal(number)
        try:
            return app.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return "still running"

    def random_runs(self, runs, open_files=None):
        """Signals at random moments in the first second; the runs that did
        not end with 0, as (signal, moment, result, what it said)."""
        failed = []
        for _ in range(runs):
            number = self.random.choice(ENDING)
            moment = self.random.uniform(0, 1)

            def run():
                app = self.start(open_files=open_files, show=False)
                time.sleep(max(0.0, app.started + moment - time.monotonic()))
                return app, self.end_with(app, number)
            app, code = self.served_run(run, open_files)
            if code != 0:
                failed.append((number.name, round(moment, 3), code, app.said().strip()))
        return failed

    def served_run(self, run, open_files):
        """run() -> (app, exit code), tried again while the system did not
        serve its start (only where the open files are limited)."""
        for _ in range(TRIES_AT_THE_FILE_LIMIT if open_files else 1):
            app, code = run()
            said = app.said().strip()
            if not (code == 1 and len(said.splitlines()) == 1 and said.startswith("quentro: cannot start: ")):
                break
        return app, code

    def shown_then_ended(self, open_files, number):
        """A start shown, then ended with the signal: (app, exit code)."""
        app = self.start(open_files=open_files, show=False)
        try:
            wait_for(lambda: app.window("main") or app.process.poll() is not None, timeout=15,
                     what="the main window, or the program's end")
        except DesktopError as error:
            return app, str(error)
        if app.process.poll() is not None:
            return app, app.process.returncode
        return app, self.end_with(app, number)

    def lowest_open_file_limit(self):
        """The lowest RLIMIT_NOFILE the program still shows its window with,
        every time (found once per run)."""
        cls = type(self)
        if getattr(cls, "lowest", None) is None:
            cls.lowest = self.search_open_file_limit([EXECUTABLE], PROGRAM_ENV)
        return cls.lowest

    def search_open_file_limit(self, argv, env):
        """The lowest RLIMIT_NOFILE with which argv shows a window every
        time: halved until it fails, then raised one by one from there. At
        the edge a start may need a descriptor more or not, as its threads
        open theirs in one order or another, so a limit serves once it
        served three starts in a row."""
        def starts(open_files):
            return all(starts_once(open_files) for _ in range(3))

        def starts_once(open_files):
            process = self.x.spawn(argv, env=env, cwd=self.folder, preexec_fn=self.probe_limits(open_files))
            try:
                wait_for(lambda: self.x.visible_windows(pid=process.pid) or process.poll() is not None,
                         timeout=10, what="the probe to show its window or end")
                return process.poll() is None
            except DesktopError:
                return False
            finally:
                if process.poll() is None:
                    process.kill()
                process.wait()

        working = 64
        self.assertTrue(starts(working), f"{argv[0]} starts with {working} files")
        while working > 1 and starts(working // 2):
            working //= 2
        failing = working // 2
        while failing + 1 < working and not starts(failing + 1):
            failing += 1
        return failing + 1

    @staticmethod
    def probe_limits(open_files):
        def set_up():
            # A probe that cannot start may abort; no core for that.
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))
        return set_up

    def test_sigterm_and_sighup_at_random_moments_of_the_first_second_end_with_zero(self):
        failed = self.random_runs(RANDOM_RUNS)
        self.assertEqual(failed, [], f"seed {SEED}: signal, seconds after main, exit code")

    def test_the_program_starts_wherever_a_plain_qt_window_starts(self):
        if sanitized(EXECUTABLE):
            self.skipTest("the sanitizers' runtime holds descriptors of its own, which no plain window has")
        # A plain window of the main window's size, in the program's
        # environment: no desktop named, and no session bus, as the program
        # goes without one here.
        _, _, width, height = designed.placement("main")
        plain = self.search_open_file_limit([OTHER_WINDOW, "0", "0", str(width), str(height)],
                                            dict(PROGRAM_ENV, QT_QPA_PLATFORM="xcb",
                                                 DBUS_SESSION_BUS_ADDRESS="disabled:"))
        lowest = self.lowest_open_file_limit()
        print(f"\nopen files a start needs at least: the program {lowest}, a plain Qt window {plain}", flush=True)
        self.assertLessEqual(lowest, plain, "the program needs no more open files than a plain Qt window")

    def test_a_start_below_the_lowest_open_file_limit_ends_with_one_line_and_one(self):
        # Below 4 the dynamic loader fails to open the libraries, before
        # any of the program runs.
        if sanitized(EXECUTABLE):
            self.skipTest("the sanitizers' runtime tests memory through a pipe of its own and, with no "
                          "descriptor left for it, reports a virtual call as a fault before the start fails")
        lowest = self.lowest_open_file_limit()
        for open_files in range(4, lowest):
            with self.subTest(open_files=open_files):
                process = self.x.spawn([EXECUTABLE], env=PROGRAM_ENV, cwd=self.folder, stderr=subprocess.PIPE,
                                       text=True, preexec_fn=limits(open_files, trace=False))
                try:
                    _, said = process.communicate(timeout=15)
                except subprocess.TimeoutExpired:
                    process.kill()
                    _, said = process.communicate()
                self.assertEqual(process.returncode, 1, said)
                lines = said.splitlines()
                self.assertEqual(len(lines), 1, said)
                self.assertTrue(lines[0].startswith("quentro: cannot start: "), said)

    def test_sigterm_and_sighup_at_the_lowest_open_file_limit_end_with_zero(self):
        lowest = self.lowest_open_file_limit()
        print(f"\nthe program starts with open files limited to {lowest}, not fewer", flush=True)
        if sanitized(EXECUTABLE):
            lowest += SANITIZER_PIPE
        failed = self.random_runs(RANDOM_RUNS_AT_THE_FILE_LIMIT, open_files=lowest)
        for number in ENDING:
            app, code = self.served_run(lambda: self.shown_then_ended(lowest, number), lowest)
            failed += [] if code == 0 else [(number.name, "shown", code, app.said().strip())]
        self.assertEqual(failed, [], f"seed {SEED}, {lowest} open files: signal, seconds after main, exit code")

    @needs("input")
    def test_sigterm_and_sighup_while_counting_and_with_each_dialog_open_end_with_zero(self):
        def counting(app):
            app.click(app.main, START_STOP)
            wait_for(lambda: app.read_time() != ZERO, timeout=5, what="the count to start")

        def configure_open(app):
            app.click(app.main, OPTIONS)
            app.wait_window("configure")

        def about_open(app):
            configure_open(app)
            app.click(app.window("configure"), ABOUT)
            app.wait_window("about")

        for state in (counting, configure_open, about_open):
            for number in ENDING:
                with self.subTest(state=state.__name__, signal=number.name):
                    app = self.start(from_main=False)
                    state(app)
                    self.assertEqual(self.end_with(app, number), 0)

    def test_sigint_keeps_its_default(self):
        for moment in (0, None):
            with self.subTest(moment="at main" if moment == 0 else "window shown"):
                app = self.start(show=moment is None)
                self.assertEqual(self.end_with(app, signal.SIGINT), -signal.SIGINT)


if __name__ == "__main__":
    unittest.main()
