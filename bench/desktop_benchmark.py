#!/usr/bin/env python3
"""What a stopwatch must be good at, measured on a private X desktop.

    bench/desktop_benchmark.py [--program build/release/src/quentro]
                               [--only fidelity,cpu,idle,startup,memory]
                               [--minutes 10] [--load both|idle|busy] [--runs 7]

Each measurement starts its own Xvfb with openbox, runs the real program and
drives it as a user would (xdotool, the clipboard). It prints a table of the
figures against their targets. Nothing here is a test: it only reports.

- fidelity: tenths shown after counting for --minutes, against the
  monotonic wall time between the two clicks; once with the machine idle,
  once with the other core kept busy.
- cpu: CPU time of all the program's threads while it counts (not the
  clicks), from /proc/PID/task/*/schedstat, in seconds per minute, and
  their voluntary context switches (each a wake-up) per timer event;
  taken from the fidelity runs, one figure per minute.
- idle: voluntary context switches of the program over 10 s stopped,
  after start-up and after a count.
- startup: launch to the mapped window, against xclock, a plain Qt 6
  window and gnome-clocks started the same way, interleaved; the median of
  --runs. Quentro's time is checked to read "00:00:00:00.0" after each.
- memory: resident set one second after start-up, the same programs.
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import designed  # noqa: E402
from designed import START_STOP  # noqa: E402
from processes import wait_for  # noqa: E402
from quentro_desktop import ZERO, read_time, tenths  # noqa: E402
from xsession import XSession  # noqa: E402


def cpu_seconds(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass  # a thread that just ended
    return total / 1e9


def voluntary_switches(pid):
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/status"):
        with open(path) as status:
            for line in status:
                if line.startswith("voluntary_ctxt_switches"):
                    total += int(line.split()[1])
    return total


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def start_program(x, argv, title):
    """Starts a program; (process, window, seconds from launch to mapped)."""
    launched = time.monotonic()
    process = x.spawn(argv)
    window = wait_for(lambda: (x.visible_windows(title) or [None])[0], timeout=30, interval=0.002,
                      what=f'"{title}"')
    return process, window, time.monotonic() - launched


def count_for(program, minutes, loaded):
    """One long count: (fidelity, lost tenths, [CPU seconds per minute],
    [wake-ups per timer event, a minute each])."""
    load = subprocess.Popen(["yes"], stdout=subprocess.DEVNULL) if loaded else None
    try:
        with XSession() as x:
            process, window, _ = start_program(x, [program], designed.TITLES["main"])
            time.sleep(1)
            before = time.monotonic()
            x.click(window, *START_STOP)
            started = (before + time.monotonic()) / 2
            # CPU per minute of counting, away from the clicks.
            time.sleep(2)
            per_minute, wakes = [], []
            measured = 60 - 4 / minutes
            for _ in range(minutes):
                cpu, switches = cpu_seconds(process.pid), voluntary_switches(process.pid)
                time.sleep(measured)
                per_minute.append((cpu_seconds(process.pid) - cpu) * 60 / measured)
                wakes.append((voluntary_switches(process.pid) - switches) / (measured * 10))
            wait_for(lambda: time.monotonic() >= started + 60 * minutes, timeout=120, interval=0.001)
            before = time.monotonic()
            x.click(window, *START_STOP)
            stopped = (before + time.monotonic()) / 2
            time.sleep(0.3)
            counted = tenths(read_time(x, window))
            wall = (stopped - started) * 10
            return counted / wall, wall - counted, per_minute, wakes
    finally:
        if load:
            load.kill()
            load.wait()


def idle_switches(program):
    with XSession() as x:
        process, window, _ = start_program(x, [program], designed.TITLES["main"])
        time.sleep(2)
        first = voluntary_switches(process.pid)
        time.sleep(10)
        after_start = voluntary_switches(process.pid) - first
        x.click(window, *START_STOP)
        time.sleep(2)
        x.click(window, *START_STOP)
        time.sleep(2)
        first = voluntary_switches(process.pid)
        time.sleep(10)
        return after_start, voluntary_switches(process.pid) - first


def startups_and_memory(program, plain_window, runs):
    # The plain window at the main window's designed client size.
    _, _, width, height = designed.placement("main")
    compared = [("quentro", [program], designed.TITLES["main"]), ("xclock", ["xclock"], "xclock"),
                ("plain Qt 6 window", [plain_window, "0", "0", str(width), str(height)], "Other program"),
                ("gnome-clocks", ["gnome-clocks"], "Clocks")]
    times = {name: [] for name, _, _ in compared}
    memory = {name: [] for name, _, _ in compared}
    with XSession() as x:
        for _ in range(runs):
            for name, argv, title in compared:
                process, window, seconds = start_program(x, argv, title)
                if name == "quentro" and read_time(x, window) != ZERO:
                    raise RuntimeError("the window did not show the zero time")
                time.sleep(1)
                times[name].append(seconds)
                memory[name].append(resident_mb(process.pid))
                process.terminate()
                process.wait(timeout=10)
                time.sleep(0.5)
    return ({name: statistics.median(v) for name, v in times.items()},
            {name: statistics.median(v) for name, v in memory.items()})


class Table:
    """Prints each row as soon as it is measured: a long run that fails
    later keeps what it measured."""

    def __init__(self):
        print("| measure | figure | target |")
        print("|---|---|---|", flush=True)

    def append(self, row):
        measure, figure, target = row
        print(f"| {measure} | {figure} | {target} |", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "release", "src", "quentro"))
    parser.add_argument("--plain-window", default=os.path.join(HERE, "..", "build", "release", "tests", "desktop",
                                                               "other_window"),
                        help="a plain Qt 6 window program, for scale")
    parser.add_argument("--only", default="fidelity,cpu,idle,startup,memory")
    parser.add_argument("--minutes", type=int, default=10)
    parser.add_argument("--load", choices=("both", "idle", "busy"), default="both",
                        help="count on an idle machine, with the other core busy, or both")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    wanted = set(args.only.split(","))
    rows = Table()

    if wanted & {"fidelity", "cpu"}:
        for loaded in {"both": (False, True), "idle": (False,), "busy": (True,)}[args.load]:
            fidelity, lost, per_minute, wakes = count_for(args.program, args.minutes, loaded)
            label = "other core busy" if loaded else "idle"
            if "fidelity" in wanted:
                rows.append((f"timer fidelity, {args.minutes} min, {label}",
                             f"{fidelity:.5f} ({lost:.1f} tenths lost)", ">= 0.9995"))
            if "cpu" in wanted:
                rows.append((f"CPU per minute counting, {label} (median of {len(per_minute)} minutes)",
                             f"{statistics.median(per_minute):.3f} s (min {min(per_minute):.3f}, "
                             f"max {max(per_minute):.3f})", "<= 0.2 s"))
                rows.append((f"wake-ups per timer event counting, {label} (median of {len(wakes)} minutes)",
                             f"{statistics.median(wakes):.2f} (min {min(wakes):.2f}, max {max(wakes):.2f})", "1"))
    if "idle" in wanted:
        after_start, after_count = idle_switches(args.program)
        rows.append(("voluntary context switches, 10 s stopped after start-up", str(after_start), "0"))
        rows.append(("voluntary context switches, 10 s stopped after a count", str(after_count), "0"))
    if wanted & {"startup", "memory"}:
        times, memory = startups_and_memory(args.program, args.plain_window, args.runs)
        if "startup" in wanted:
            for name in times:
                rows.append((f"start-up to mapped window, {name} (median of {args.runs})",
                             f"{times[name] * 1000:.0f} ms", "<= 1.3 x xclock" if name == "quentro" else ""))
            rows.append(("start-up, quentro / xclock", f"{times['quentro'] / times['xclock']:.2f}", "<= 1.3"))
        if "memory" in wanted:
            for name in memory:
                rows.append((f"resident set after start-up, {name}", f"{memory[name]:.1f} MB",
                             "<= 30 MB" if name == "quentro" else ""))



if __name__ == "__main__":
    main()
