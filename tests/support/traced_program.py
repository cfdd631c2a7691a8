"""The program under strace, and what a traced session did that a user
would find afterwards: every file opened for writing or created, every
folder made, every socket connected and every process started, by the
program or anything it started."""

import os
import re
import shutil
import signal
import tempfile

from processes import DesktopError, wait_for
from quentro_desktop import PROGRAM, Quentro

# Every call that names a file (opens, creations, renames, removals, links,
# mode changes...), every process and thread call, every socket call and
# System V shared memory.
TRACED = "trace=%file,%process,%network,%ipc"

# Calls that change the file system whatever their flags.
CHANGING_CALLS = {
    "creat", "mkdir", "mkdirat", "mknod", "mknodat", "rename", "renameat", "renameat2",
    "unlink", "unlinkat", "rmdir", "link", "linkat", "symlink", "symlinkat", "truncate",
    "chmod", "fchmodat", "chown", "lchown", "fchownat", "utime", "utimes", "utimensat", "futimesat",
    "setxattr", "lsetxattr", "removexattr", "lremovexattr",
}
OPENS = {"open", "openat", "openat2"}
WRITING_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\b")
STARTS_PROCESS = {"fork", "vfork", "clone", "clone3"}
EXECS = {"execve", "execveat"}
ADDRESSED = {"connect", "sendto", "sendmsg", "sendmmsg"}
LISTENS = {"bind", "listen", "accept", "accept4"}

CALL = re.compile(r"^(\d+) +(\w+)\((.*)$")
ENDED = re.compile(r"^(\d+) +\+\+\+ (?:exited with (\d+)|killed by (SIG\w+))")
ADDRESS = re.compile(r"\{sa_family=[^}]*\}")


def read_trace(path):
    with open(path, errors="replace") as trace:
        return trace.read().splitlines()


def first_path(args):
    match = re.search(r'"((?:[^"\\]|\\.)*)"', args)
    return match.group(1) if match else args.split(",")[0]


class Findings:
    """What one traced session did that a user would find afterwards."""

    def __init__(self, lines, program_pid, display, bus_socket, runtime_dir):
        self.files, self.folders, self.sockets, self.refused_sockets = [], [], [], []
        self.processes, self.threads, self.segments = [], 0, {}
        x_sockets = {f'sun_path=@"/tmp/.X11-unix/X{display}"', f'sun_path="/tmp/.X11-unix/X{display}"'}
        bus = {f'sun_path="{bus_socket}"'} if bus_socket else set()
        first_exec = True
        for line in lines:
            call = CALL.match(line)
            if not call:
                continue
            pid, name, args = int(call.group(1)), call.group(2), call.group(3)
            where = "" if pid == program_pid else f" (in process {pid})"
            if name in EXECS:
                # The program's own start, which strace itself makes.
                if first_exec and pid == program_pid:
                    first_exec = False
                else:
                    self.processes.append(f"{name} {first_path(args)}{where}")
            elif name in STARTS_PROCESS:
                # Threads share the program's memory and end with it; a
                # clone without CLONE_THREAD is a process of its own.
                if "CLONE_THREAD" in args:
                    self.threads += 1
                else:
                    self.processes.append(f"{name}{where}")
            elif name in OPENS:
                flags = WRITING_FLAGS.findall(args.split('", ', 1)[-1])
                if flags and not self.device(first_path(args)):
                    self.files.append(f"{name} {first_path(args)} {'|'.join(flags)}{where}")
            elif name in CHANGING_CALLS:
                path = first_path(args)
                # Qt makes sure the runtime folder it was given exists.
                # The test made that folder before the program started, so
                # this mkdir cannot create anything; and the folder belongs
                # to the login session, which empties it when it ends.
                if name == "mkdir" and path == runtime_dir:
                    continue
                if self.device(path):
                    continue
                (self.folders if name.startswith("mkdir") else self.files).append(f"{name} {path}{where}")
            elif name in ADDRESSED:
                for address in ADDRESS.findall(args):
                    path = re.search(r"sun_path=(@?\"[^\"]*\")", address)
                    path = f"sun_path={path.group(1)}" if path else None
                    if path in x_sockets:
                        self.sockets.append(("the X display", address))
                    elif path in bus:
                        self.sockets.append(("the session bus", address))
                    elif path and path.startswith(f'sun_path="{runtime_dir}/at-spi/'):
                        # A desktop that runs an accessibility bus (GTK's
                        # window managers start one) names it on the root
                        # window, and Qt's bridge connects to it.
                        self.sockets.append(("the desktop's accessibility bus", address))
                    else:
                        self.refused_sockets.append(f"{name} {address}{where}")
            elif name in LISTENS:
                self.refused_sockets.append(f"{name} {args.split(')')[0]}{where}")
            elif name == "shmget" and ("IPC_CREAT" in args or "IPC_PRIVATE" in args):
                self.segments.setdefault(line.rsplit("= ", 1)[-1].strip(), "created")
            elif name == "shmctl" and "IPC_RMID" in args:
                self.segments[args.split(",")[0].strip()] = "removed"
        # A System V segment that is never marked for removal outlives the
        # program until the machine restarts.
        for segment, fate in self.segments.items():
            if fate != "removed" and segment.isdigit():
                self.files.append(f"System V shared memory segment {segment}, never removed")

    @staticmethod
    def device(path):
        # Device nodes store nothing (/dev/null for a child's standard
        # streams, a terminal, a GPU). /dev/shm and /dev/mqueue are
        # file systems whose files outlive the program: not excluded.
        return (path.startswith("/dev/") and not path.startswith("/dev/shm")
                and not path.startswith("/dev/mqueue"))

    def summary(self):
        kinds = sorted({kind for kind, _ in self.sockets})
        sockets = f"{len(self.sockets)} connected ({', '.join(kinds) or 'none'})"
        if self.refused_sockets:
            sockets += f", {len(self.refused_sockets)} elsewhere: " + "; ".join(self.refused_sockets)
        return (f"files written or created: {'; '.join(self.files) or 'none'}; "
                f"folders created: {'; '.join(self.folders) or 'none'}; "
                f"sockets: {sockets}; "
                f"processes started: {'; '.join(self.processes) or 'none'} (threads: {self.threads})")


class TracedProcess:
    """The traced program, answering what Quentro's helpers ask of a process."""

    def __init__(self, tracer, trace):
        self.tracer, self.trace = tracer, trace
        self.pid = wait_for(self.started, timeout=10, what="strace to start the program")

    def started(self):
        # The program's own exec is the trace's first call. (strace starts
        # short-lived probe processes of its own: its children are no guide.)
        if self.tracer.poll() is not None:
            raise DesktopError(f"strace ended with {self.tracer.returncode} before the program started")
        lines = read_trace(self.trace) if os.path.exists(self.trace) else []
        call = CALL.match(lines[0]) if lines else None
        return int(call.group(1)) if call and call.group(2) == "execve" else None

    def returncode(self):
        """The program's status as Popen gives it, from the trace; None while it runs."""
        if not os.path.exists(self.trace):
            return None
        for line in read_trace(self.trace):
            ended = ENDED.match(line)
            if ended and int(ended.group(1)) == self.pid:
                return int(ended.group(2)) if ended.group(2) else -getattr(signal, ended.group(3))
        return None

    def poll(self):
        return self.returncode()

    def wait(self, timeout=None):
        return wait_for(lambda: (lambda code: (code,) if code is not None else None)(self.returncode()),
                        timeout=timeout or 30, what="the program to end")[0]

    def send_signal(self, number):
        if self.returncode() is None:
            os.kill(self.pid, number)

    def terminate(self):
        self.send_signal(signal.SIGTERM)


class TracedQuentro(Quentro):
    """The program started under strace, which writes every traced call to
    trace; unset names variables of the session it does not get."""

    def __init__(self, session, trace, env, unset):
        unsetting = [arg for name in unset for arg in ("-u", name)]
        env = dict(env)
        # Leak checking cannot stop the world under ptrace; the other suites
        # check leaks.
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"].replace("detect_leaks=1", "detect_leaks=0")
        super().__init__(session, env=env, wait=False,
                         argv=["env", *unsetting, "strace", "-f", "-y", "-s", "1024", "-o", trace, "-e", TRACED,
                               PROGRAM])
        self.tracer = self.process
        self.process = TracedProcess(self.tracer, trace)
        self.wait_main(timeout=30)


def traced_home(test):
    """(home, trace): an empty HOME for a traced session, and where its
    trace goes, in a scratch folder that goes when the test does."""
    scratch = tempfile.mkdtemp(prefix="quentro-traced-")
    test.addCleanup(shutil.rmtree, scratch, ignore_errors=True)
    home = os.path.join(scratch, "home")
    os.mkdir(home)
    return home, os.path.join(scratch, "trace")
