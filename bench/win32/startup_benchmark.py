#!/usr/bin/env python3
"""quentro.exe's start-up under Wine, against a bare Win32 window program.

    bench/win32/startup_benchmark.py [--build build/windows] [--runs 15]

Needs the `windows` build (tools/test, or cmake --preset windows && cmake
--build --preset windows). It builds the bare program (BareWindow.cpp, the
same compiler and flags) beside it, starts a private Wine session
(tests/win32/wine_session), and starts each program the same way, through
tests/win32/wine_run, alternating: the time from the start to its window
being mapped on the X display, polled every 5 ms. It prints the median and
the spread of --runs each, and the sizes of the stripped programs with the
DLLs they import. Nothing here is a test: it only reports.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CROSS = "x86_64-w64-mingw32-"
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
import designed  # noqa: E402


def mapped_window(display, title):
    """The id of a mapped window with exactly this title, or None."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                         env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return out.stdout.split()[0] if out.returncode == 0 and out.stdout.strip() else None


def start_once(session, display, program, title):
    env = dict(os.environ, QUENTRO_WINE_SESSION=session, QUENTRO_WINE_TIMEOUT="60")
    begin = time.monotonic()
    process = subprocess.Popen([os.path.join(ROOT, "tests", "win32", "wine_run"), program],
                               cwd=os.path.dirname(program), env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not mapped_window(display, title):
            if time.monotonic() - begin > 30:
                raise SystemExit(f"{program} showed no window titled {title!r}")
            time.sleep(0.005)
        return time.monotonic() - begin
    finally:
        process.terminate()
        process.wait()
        while mapped_window(display, title):
            time.sleep(0.05)


def stripped(program):
    target = program[:-4] + ".stripped.exe"
    subprocess.run([CROSS + "strip", "-o", target, program], check=True)
    dump = subprocess.run([CROSS + "objdump", "-p", target], capture_output=True, text=True, check=True)
    dlls = sorted(line.split(":", 1)[1].strip() for line in dump.stdout.splitlines() if "DLL Name:" in line)
    return os.path.getsize(target), dlls


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "windows"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    quentro = os.path.join(build, "quentro.exe")
    if not os.path.exists(quentro):
        raise SystemExit(f"no {quentro}: build the windows preset first")
    bench_dir = os.path.join(build, "bench")
    os.makedirs(bench_dir, exist_ok=True)
    bare = os.path.join(bench_dir, "bare_window.exe")
    place = ",".join(str(n) for n in designed.placement("main"))
    subprocess.run([CROSS + "g++-posix", "-O2", "-static", "-mwindows", f"-DDESIGNED_WINDOW={place}", "-o", bare,
                    os.path.join(HERE, "BareWindow.cpp")], check=True)

    session = os.path.join(bench_dir, "wine-session")
    wine_session = os.path.join(ROOT, "tests", "win32", "wine_session")
    subprocess.run([wine_session, "start", session], check=True)
    try:
        with open(os.path.join(session, "display")) as f:
            display = f.read().strip()
        # One start of each first: Wine loads and caches its own DLLs.
        start_once(session, display, quentro, designed.TITLES["main"])
        start_once(session, display, bare, "Bare")
        times = {"quentro.exe": [], "bare_window.exe": []}
        for _ in range(args.runs):
            times["quentro.exe"].append(start_once(session, display, quentro, designed.TITLES["main"]))
            times["bare_window.exe"].append(start_once(session, display, bare, "Bare"))
    finally:
        subprocess.run([wine_session, "stop", session], check=False)

    print(f"Start-up to the mapped window under Wine, {args.runs} runs each (ms):")
    for name, values in times.items():
        ms = sorted(v * 1000 for v in values)
        print(f"  {name:16} median {statistics.median(ms):7.1f}   min {ms[0]:7.1f}   max {ms[-1]:7.1f}")
    print("Stripped size and imports:")
    for program in (quentro, bare):
        size, dlls = stripped(program)
        print(f"  {os.path.basename(program):16} {size:>9,} bytes   {', '.join(dlls)}")


if __name__ == "__main__":
    sys.exit(main())
