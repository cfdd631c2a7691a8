"""The processes of one desktop start, each in a process group of its own."""

import os
import signal
import subprocess

from processes import DesktopError, read_text, where_threads_wait


class StartedProcesses:
    """Starts a start's processes, each the leader of a new process group
    (and session), so that it and whatever it starts end together, its
    output in a log in the start's runtime folder; tells what they printed,
    which ended and where they wait; ends them. Knows nothing of what the
    processes are, nor of processes that left their groups (Desktop looks
    for those)."""

    def __init__(self):
        self.runtime = None
        self._groups = []                 # (label, Popen), in start order

    def __bool__(self):
        return bool(self._groups)

    def start(self, label, argv, env, pass_fds=(), preexec_fn=None):
        with open(os.path.join(self.runtime, f"{label}.log"), "w") as log:
            process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                       pass_fds=pass_fds, start_new_session=True, preexec_fn=preexec_fn)
        self._groups.append((label, process))
        return process

    def named(self, label):
        """The process started with that label (the first, where several)."""
        return next(process for name, process in self._groups if name == label)

    def last(self):
        return self._groups[-1][1]

    def log(self, label):
        return read_text(os.path.join(self.runtime, f"{label}.log")) if self.runtime else ""

    def said(self, limit=3000):
        """What each process printed, its last limit characters each: for
        the message of a failure."""
        return "\n".join(f"--- {label} ({' '.join(process.args)}) said:\n{self.log(label)[-limit:] or '(nothing)'}"
                         for label, process in self._groups)

    def ended(self):
        """Which processes have ended, with their exit codes and last words:
        for the message of a wait that timed out, where a window manager
        that died explains a window never shown."""
        return "; ".join(f"{label} ({process.args[0]}) ended with {process.returncode}: {self.log(label)[-1500:]!r}"
                         for label, process in self._groups if process.poll() is not None)

    def waiting(self):
        """Where the threads of the processes wait: for the same message,
        where a window manager that hangs explains it."""
        return "; ".join(f"{label}: {where_threads_wait(process.pid)}" for label, process in self._groups)

    def signal_all(self, number, sparing=()):
        """Sends signal number to every group, newest first, but to those
        whose label starts with one of sparing."""
        for label, process in reversed(self._groups):
            if not label.startswith(tuple(sparing)):
                self.signal_group(process, number)

    def end_all(self, end_group=None):
        """Ends every group, newest first, each with end_group(process)
        where given (a desktop that ends one of its own otherwise), else
        end_group below."""
        for _, process in reversed(self._groups):
            (end_group or self.end_group)(process)
        self._groups.clear()

    @staticmethod
    def signal_group(process, number):
        try:
            os.killpg(process.pid, number)
        except ProcessLookupError:
            pass

    def end_group(self, process):
        """SIGTERM to the group, then SIGKILL for the helpers a gone leader
        left."""
        self.signal_group(process, signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
        # The leader may be gone while helpers of its group linger.
        self.signal_group(process, signal.SIGKILL)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            raise DesktopError(f"{process.args[0]} ({process.pid}) did not end")
