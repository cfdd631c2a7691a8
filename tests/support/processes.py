"""Waiting and processes, for the desktops and the suites alike: the one
wait_for every test polls with, reading /proc, and finding and ending the
processes a run left behind."""

import os
import re
import signal
import time


class DesktopError(RuntimeError):
    pass


def wait_for(predicate, timeout=5.0, interval=0.02, what="a condition"):
    """Polls predicate until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DesktopError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


# How long something shown or counted must hold unchanged before a test
# takes it as still: the last repaint done, the stopwatch stopped. mutter
# shows a window's old picture blended with the new one, unchanged over
# several reads, for about a tenth of a second after a raise.
STILL_SECONDS = 0.3


def wait_still(observe, what, timeout=15, key=lambda value: value):
    """Polls observe until what it returns (compared through key) has held
    for STILL_SECONDS; returns that."""
    held = [None, None, 0.0]  # the value, its key, and since when it holds

    def still():
        now = observe()
        if held[2] == 0.0 or key(now) != held[1]:
            held[:] = [now, key(now), time.monotonic()]
            return None
        # Wrapped: what holds may be 0 or empty, which wait_for takes for
        # not yet.
        return [now] if time.monotonic() - held[2] >= STILL_SECONDS else None
    return wait_for(still, timeout=timeout, interval=0.05, what=what)[0]


def read_bytes(path):
    try:
        with open(path, "rb") as data:
            return data.read()
    except OSError:
        return b""


def read_text(path):
    try:
        with open(path, errors="replace") as text:
            return text.read()
    except OSError:
        return ""


def processes_carrying(marker, besides=()):
    """(pid, name) of the live processes whose environment holds marker
    (b"NAME=value"); zombies have none left to hold."""
    marker = marker + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid() or int(entry) in besides:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if marker not in environ.read() + b"\0":
                    continue
        except OSError:
            continue
        stat = read_text(f"/proc/{entry}/stat")
        name, state = re.match(r"\d+ \((.*)\) (\S)", stat).groups() if stat else ("?", "?")
        if state not in "ZX":
            found.append((int(entry), name))
    return found


def end_processes(find):
    """Ends what find() returns, (pid, name) pairs, with SIGTERM and then
    SIGKILL, each given three seconds; returns what is left."""
    for number in (signal.SIGTERM, signal.SIGKILL):
        for pid, _ in find():
            try:
                os.kill(pid, number)
            except ProcessLookupError:
                pass
        try:
            wait_for(lambda: not find(), 3, what="the processes to end", interval=0.05)
            break
        except DesktopError:
            continue
    return find()


def alive(pid):
    """Whether process pid runs (a zombie has ended)."""
    stat = read_text(f"/proc/{pid}/stat")
    return bool(stat) and stat.rsplit(")", 1)[1].split()[0] not in ("Z", "X")


class ServiceProcess:
    """A process that a service manager started, not this test, known by
    its pid: as much of Popen as the suites ask of one. Its exit code is
    its parent's to hear."""

    def __init__(self, pid):
        self.pid = pid

    def wait(self, timeout):
        wait_for(lambda: not alive(self.pid), timeout, what=f"process {self.pid} to end", interval=0.02)

    def send_signal(self, number):
        try:
            os.kill(self.pid, number)
        except ProcessLookupError:
            pass


def descendants(root):
    """(pid, argv) of every live descendant of process root."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = read_text(f"/proc/{entry}/stat")
            if stat:
                parent = int(stat.rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
    found, todo = [], list(children.get(root, []))
    while todo:
        pid = todo.pop()
        argv = read_text(f"/proc/{pid}/cmdline").split("\0")[:-1]
        if argv:
            found.append((pid, argv))
        todo += children.get(pid, [])
    return found


def where_threads_wait(pid):
    """Each thread of process pid as "name state wchan" (the kernel's
    word for what a sleeping thread waits in): what a start that shows
    nothing was doing."""
    threads = []
    for task in sorted(os.listdir(f"/proc/{pid}/task") if os.path.isdir(f"/proc/{pid}/task") else [], key=int):
        stat = read_text(f"/proc/{pid}/task/{task}/stat")
        if stat:
            name, state = re.match(r"\d+ \((.*)\) (\S)", stat).groups()
            threads.append(f"{name} {state} {read_text(f'/proc/{pid}/task/{task}/wchan') or '-'}")
    return ", ".join(threads) or "none left"
