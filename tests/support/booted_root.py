"""This machine's own root booted as a container, for what runs only under
systemd: its changes in memory, its commands run inside through nsenter."""

import ctypes
import os
import re
import signal
import socket
import subprocess

from processes import DesktopError, descendants, read_text, wait_for

# systemd-nspawn boots a root that is a mount point and never / itself: a
# bind of / is booted. It also wants cgroup v2 at /sys/fs/cgroup, where a
# hybrid host keeps it at /sys/fs/cgroup/unified. Both mounts live in the
# mount namespace of the command, made private, and go with it.
BOOT = """set -e
work=$1 nspawn=$2
shift 2
if [ "$(stat -fc %T /sys/fs/cgroup)" != cgroup2fs ] && [ -d /sys/fs/cgroup/unified ]; then
  mount -t cgroup2 cgroup2 /sys/fs/cgroup
fi
mkdir -p "$work/boot"
mount --bind / "$work/boot"
exec "$nspawn" -D "$work/boot" "$@"
"""

# A / that is no mount point (a plain chroot) cannot be made private, nor
# bound: a bind of the whole tree, made private, becomes / first.
SELF_BIND = """set -e
mkdir -p "$1/self"
mount --rbind / "$1/self"
mount --make-rprivate "$1/self"
root=$1/self
shift
exec chroot "$root" "$@"
"""


def ends_with_caller():
    """For preexec_fn of command()'s process: it, and the container with
    it, end with the process that started it, however that ends."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def root_is_a_mount_point():
    # (mountpoint(1) cannot tell: it takes / for one wherever it is.)
    return any(line.split()[4] == "/" for line in read_text("/proc/self/mountinfo").splitlines())


class BootedRoot:
    """This machine's root, booted by systemd-nspawn with its changes in
    memory (--volatile=overlay), so nothing it does outlives it. It boots
    only what a login needs (logind and the buses start on demand), so
    that a machine's own services stay off; it has a network of its own
    and this machine's host name. Folders of the machine it shares are
    named to command(). It does not start itself: the caller spawns
    command() and hands the process to wait_booted(); ending that process
    ends the container and everything in it at once (a clean power-off
    waits for whatever still runs inside: seen, minutes)."""

    PACKAGES = ("systemd-container", "systemd")

    def __init__(self, work):
        self.work = work  # an empty folder of the caller's, for the mounts
        self.init = None  # the container's PID 1, as this machine sees it

    def command(self, shared=(), shared_read_only=(), hidden=()):
        """The command that boots it, sharing the machine's folders shared
        and shared_read_only, and with the files hidden (their paths
        inside) emptied."""
        # This machine's host name: the addresses of its ICE and X sockets
        # name the host, and their clients connect only to their own.
        nspawn = ["systemd-nspawn", "-b", "--volatile=overlay", "--private-network", "--register=no",
                  "--console=pipe", "--quiet", f"--hostname={socket.gethostname()}",
                  *(f"--bind={folder}" for folder in shared),
                  *(f"--bind-ro={folder}" for folder in shared_read_only),
                  *(f"--bind-ro=/dev/null:{path}" for path in hidden)]
        nspawn += ["--keep-unit", "systemd.unit=basic.target", "systemd.wants=systemd-user-sessions.service"]
        boot = ["sh", "-c", BOOT, "sh", self.work, *nspawn]
        if not root_is_a_mount_point():
            boot = ["sh", "-c", SELF_BIND, "sh", self.work, *boot]
        # The container outlives a killed systemd-nspawn: both run in a PID
        # namespace of their own, whose every process ends with unshare.
        command = ["unshare", "--mount", "--propagation", "private" if root_is_a_mount_point() else "unchanged",
                   "--pid", "--fork", "--kill-child", "--mount-proc", *boot]
        # systemd-nspawn keeps to the cgroup it was started in (from its PID
        # namespace it could not name itself to systemd); where systemd runs
        # this machine, that is a scope of its own, handed over to it.
        if os.path.isdir("/run/systemd/system"):
            command = ["systemd-run", "--scope", "--quiet", "--property=Delegate=yes", *command]
        return command

    def wait_booted(self, nspawn, timeout=60):
        """Until the container started by nspawn (a Popen of command()) has
        booted."""
        def booted():
            if nspawn.poll() is not None:
                raise DesktopError(f"systemd-nspawn ended with {nspawn.returncode}")
            self.init = self.init or next((pid for pid, argv in descendants(nspawn.pid)
                                           if os.path.basename(argv[0]) == "systemd"
                                           and re.search(r"^NSpid:.*\s1$", read_text(f"/proc/{pid}/status"), re.M)),
                                          None)
            return self.init and self.run(["systemctl", "is-system-running"], check=False).stdout.strip() in (
                "running", "degraded")
        wait_for(booted, timeout, what="the container to boot", interval=0.05)

    def enter(self, argv, user=None):
        """argv run inside the container: as root, or as user (name, uid,
        gid) with that user's runtime folder and session bus."""
        if user:
            name, uid, gid = user
            argv = ["setpriv", f"--reuid={uid}", f"--regid={gid}", "--init-groups", "--reset-env", "env",
                    f"HOME=/home/{name}", f"USER={name}", f"XDG_RUNTIME_DIR=/run/user/{uid}",
                    f"DBUS_SESSION_BUS_ADDRESS=unix:path=/run/user/{uid}/bus", *argv]
        # (nsenter -a does not change the root folder with every util-linux:
        # each namespace is named.)
        return ["nsenter", "-t", str(self.init), "-m", "-u", "-i", "-n", "-p", "-C", "-r", "-w", *argv]

    def run(self, argv, user=None, check=True, timeout=30):
        done = subprocess.run(self.enter(argv, user), capture_output=True, text=True, timeout=timeout)
        if check and done.returncode:
            raise DesktopError(f"{' '.join(argv)} failed in the container ({done.returncode}): {done.stderr.strip()}")
        return done

    def path(self, inside):
        """The path under which this machine reaches the container's path
        inside."""
        return f"/proc/{self.init}/root{inside}"

    def write(self, inside, text):
        path = self.path(inside)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(text)
