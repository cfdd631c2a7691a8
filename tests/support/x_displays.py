"""The X servers' files in /tmp: the sockets folder every server needs, and
the lock files and sockets a server killed outright leaves behind."""

import os
import re

from processes import DesktopError, read_text, wait_for


# Where every X server, XWayland too, puts its socket. The first X server a
# machine starts makes the folder; weston's XWayland does not, and on a
# machine where no X server has run yet it fails to listen ("failed to bind
# to /tmp/.X11-unix/X0: No such file or directory") and never starts.
X11_SOCKETS = "/tmp/.X11-unix"


def ensure_x11_sockets_folder():
    if not os.path.isdir(X11_SOCKETS):
        os.makedirs(X11_SOCKETS, exist_ok=True)
        try:
            os.chmod(X11_SOCKETS, 0o1777)
        except PermissionError:
            pass


def display_files():
    """The display numbers that have a lock file or a socket in /tmp."""
    names = os.listdir("/tmp") + (os.listdir(X11_SOCKETS) if os.path.isdir(X11_SOCKETS) else [])
    return {match[1] for name in names if (match := re.fullmatch(r"\.?X(\d+)(-lock)?", name))}


def forget_dead_displays(numbers):
    """An X server killed outright (the end of a session, as some suites
    play it; a compositor that held its XWayland's displays) leaves its lock
    file and socket behind. Those whose server no longer runs are removed,
    as the next server on the display would remove them."""
    def holder(number):
        return int(read_text(f"/tmp/.X{number}-lock").strip() or 0)

    def gone(pid):
        return not pid or read_text(f"/proc/{pid}/stat").split(")")[-1].split()[:1] in ([], ["Z"])
    # A server the compositor started ends a moment after it.
    try:
        wait_for(lambda: all(gone(holder(n)) for n in numbers), timeout=2)
    except DesktopError:
        pass
    for number in numbers:
        if not gone(holder(number)):
            continue
        for path in (f"/tmp/.X{number}-lock", os.path.join(X11_SOCKETS, f"X{number}")):
            try:
                os.remove(path)
            except FileNotFoundError:
                pass
